#pragma once
// The process-wide holder of the static game data: characters, skills, hero upgrade rows,
// enemy costumes, game texts, the infinite-mode block, world purchases, invite rewards and
// the sprite file of every sprite id. It owns every record; callers get plain pointers that
// stay valid until the record is replaced or the holder is released.

#include "game/foundation/tables/InfiniteModeTable.h"
#include "game/foundation/tables/InviteRewardRow.h"
#include "game/foundation/tables/SkillProperty.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CharacterProperty;
class EnemyCostume;
class LevelUpRow;
class WorldBuyRecord;
struct GameTextRecord;

class GameDataTable {
  public:
    static constexpr int kSkillCount = 11;
    static constexpr int kInviteRewardRows = 5;

    static GameDataTable* GetInstance();

    // Clears the infinite-mode block, invite rows, upgrade rows and world purchases, then
    // registers the sprite files.
    int Initialize();
    // Frees characters, sprite names, skills, upgrade rows and world purchases; costumes and
    // game texts are kept.
    int Release();
    // Forgets every record, costumes and texts included: the holder as before the first load.
    void Clear();

    // Stores a copy under its id, replacing (and freeing) any record with that id.
    int AddCharacter(const CharacterProperty* character);
    CharacterProperty* FindCharacter(int id) const;

    // 1 when stored (id 0-10), 0 otherwise.
    int SetSkill(const SkillProperty* skill);
    SkillProperty* GetSkill(int id);

    // A row with an existing key takes the new contents in place; otherwise it is appended.
    int AddLevelUpRow(const LevelUpRow* row);
    // The n-th row in list order.
    LevelUpRow* GetLevelUpRow(int n) const;

    void AddEnemyCostume(const EnemyCostume* costume);
    // The character is compared as an 8-bit value.
    EnemyCostume* FindEnemyCostume(int character, int costume) const;

    // Name cut to 30 bytes, text to 510.
    void SetGameText(int id, const char* name, const char* text);
    GameTextRecord* FindGameText(int id) const;

    // False when the id already has a name.
    bool RegisterSpriteFile(int id, const char* name);
    void RegisterSpriteFiles();
    const char* GetSpriteFileName(int id) const;

    InfiniteModeTable* GetInfiniteModeTable() { return &m_infiniteMode; }

    // Takes the array, links it in order and frees the previous one.
    void SetWorldBuyRecords(std::unique_ptr<WorldBuyRecord[]> records, int count);
    WorldBuyRecord* GetWorldBuyRecords() const { return m_worldBuyRecords.get(); }

    InviteRewardRow* GetInviteRewards() { return m_inviteRewards; }

    // Reads the skill-level floors of the save folder's "/bin/slt.bin". With `apply`, raises
    // owned skills of cleared stages to their floors and returns true once read; without, returns
    // whether the trailer matches the byte sum.
    bool LoadSlotTable(bool apply);

  private:
    // Ids first..last named by `format` with the number id - numberBase.
    void RegisterNumberedSpriteFiles(int firstId, int lastId, const char* format, int numberBase);

    GameDataTable();
    ~GameDataTable();
    GameDataTable& operator=(GameDataTable&&);

    std::map<int, std::unique_ptr<CharacterProperty>> m_characters;
    SkillProperty m_skills[kSkillCount];
    std::map<int, std::string> m_spriteFiles;
    std::vector<std::unique_ptr<LevelUpRow>> m_levelUpRows;
    std::vector<std::unique_ptr<EnemyCostume>> m_enemyCostumes;
    std::vector<std::unique_ptr<GameTextRecord>> m_gameTexts;
    InfiniteModeTable m_infiniteMode;
    std::unique_ptr<WorldBuyRecord[]> m_worldBuyRecords;
    InviteRewardRow m_inviteRewards[kInviteRewardRows];
    uint32_t m_slotTableSum = 0;
};
