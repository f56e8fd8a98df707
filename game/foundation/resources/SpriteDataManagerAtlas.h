#pragma once
// The game's sprite cache: one SpriteDataManager per sprite id (file names from the game
// data tables' sprite list) or per file name, shared by every screen and emptied on each
// game-scene switch. Also dresses the army and pet sets with costumes and item symbols.
// Frame thread only.

#include <map>
#include <vector>

class SpriteDataManager;

class SpriteDataManagerAtlas {
  public:
    // Created on first use, never destroyed.
    static SpriteDataManagerAtlas* GetInstance();
    SpriteDataManagerAtlas(const SpriteDataManagerAtlas&) = delete;
    SpriteDataManagerAtlas& operator=(const SpriteDataManagerAtlas&) = delete;

    // The cached object of the id, else a new one loaded from the sprite list's file; null
    // when the id has no file or the file does not load.
    SpriteDataManager* Get(int spriteId);
    SpriteDataManager* GetById(int spriteId) const;
    // Cached by name (listed only, not under an id).
    SpriteDataManager* GetByName(const char* fileName);
    SpriteDataManager* GetByExactName(const char* fileName) const;
    void Release(int spriteId);
    // Deletes every object of that name; their sets stay until the registry is emptied.
    void ReleaseByName(const char* fileName);
    void Delete(SpriteDataManager* object, bool releaseSet);
    // Closes the popups and drops the currency bar's buttons first (both hold sprites).
    void ReleaseAll();
    int GetCount() const { return static_cast<int>(m_objects.size()); }

    void SetupHeroSprites();
    void DressArmySprites();
    // 0 when the pet set or the item set is missing.
    int SetupPetSprite(int petType, int petLevel);
    void RemapArmySymbols();
    // With the player's hero sex 1, every layer of the set showing symbol i (0-22) shows
    // 23 + i instead; with 0 the set stays as it is.
    static void DressHeroBySex(SpriteDataManager* set);

  private:
    SpriteDataManagerAtlas() = default;
    void DressArmySlot(int slot, SpriteDataManager* items);
    void PutItemSymbol(int group, int slot, int symbolIndex, SpriteDataManager* items);
    void PutHeroItems(SpriteDataManager* pet, SpriteDataManager* items);
    void RemoveFromMap(const SpriteDataManager* object);
    SpriteDataManager* LoadNew(const char* fileName);

    std::vector<SpriteDataManager*> m_objects;
    std::map<int, SpriteDataManager*> m_byId;
};
