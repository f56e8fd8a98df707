/*
 * Owns the game's loaded sprites in one list, finds some of them through a second table by id, and
 * changes costumes and symbols in the army and pet sheets. Lookups load on demand, and releasing
 * deletes the object, so pointers handed out earlier end with it. A removed object must leave both
 * the list and the id table, or a later Get would return a deleted sprite. SetupHeroSprites runs
 * the whole dressing: remap the army's symbols, place each slot's items, then prepare the pet
 * sheet. Dressing reads the player's data as it is at the call, so later changes need another
 * call.
 */
#include "game/foundation/resources/SpriteDataManagerAtlas.h"

#include "engine/platform/system/VtDebug.h"
#include "engine/sprite/VtSpriteNData.h"
#include "game/foundation/managers/TutorialManager.h"
#include "game/foundation/player/ItemData.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/popups/PopupManager.h"
#include "game/foundation/resources/SpriteDataManager.h"
#include "game/foundation/resources/SpriteSheet.h"
#include "game/foundation/tables/CharacterProperty.h"
#include "game/foundation/tables/GameDataTable.h"
#include "game/foundation/ui/MoneyManager.h"

#include <algorithm>

#include <cstring>
#include <initializer_list>

namespace {

// The layer type whose slots 0 and 1 take the item symbols.
constexpr int kCostumeType = 2;
constexpr int kArmySlots = 12;
// The value each army slot passes to SetCostume: slot 2 passes 3 and slot 3 passes 2.
constexpr int kArmyCostumes[kArmySlots] = {0, 1, 3, 2, 4, 7, 6, 5, 8, 9, 11, 10};
constexpr int kTutorialArmySymbols[kArmySlots] = {491, 486, 487, 484, 483, 482, 485, 486, 489, 485, 490, 489};
constexpr int kTutorialArmyTopSymbol = 488;
constexpr int kTutorialPetTopSymbol = 474;
constexpr int kTutorialPetBottomSymbol = 471;
constexpr int kTutorialPetCostumeType = 4;
// This and the next three kinds are positions in a character's equipment array.
constexpr int kWeaponKind = 6;
constexpr int kHatKind = 5;
constexpr int kHeroTopKind = 2;
constexpr int kHeroBottomKind = 0;
constexpr int kMaleSymbolCount = 23;

// Symbols A of a group that become first B, first B + 1, ... in the army sets 122 and 123.
struct SymbolRemap {
    int group;
    int firstB;
    std::initializer_list<int> symbolsA;
};

// For set 122 the targets lie between 414 and 526. They count by position in the list, not by
// symbol number: in the first row 3 becomes 417 and 6 becomes 418. No target is also a source, so
// one replacement never feeds another.
const SymbolRemap kArmyRemaps[] = {
    {0, 414, {0, 1, 2, 3, 6, 7}},
    {1, 420, {11, 12, 13, 14, 16, 17, 18, 22}},
    {1, 429, {428}},
    {2, 430, {23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 36}},
    {4, 441, {53, 55, 56, 57, 58, 59, 60, 64, 65, 66}},
    {5, 451, {67, 68, 69, 70, 71}},
    {7, 456, {87, 88, 89, 90, 91, 92, 93}},
    {6, 463, {76, 77, 78, 79, 80, 81, 82, 83, 84, 85}},
    {8, 473, {98, 99, 101, 102, 103, 104, 105, 106, 107, 108, 109, 110}},
    {9, 485, {111, 112, 113, 114, 115, 116, 117, 118, 119, 120}},
    {10, 495, {121, 122, 123, 124, 125, 126, 127, 128, 129, 131}},
    {11, 505, {132, 133, 134, 135, 136, 137, 138, 139, 140, 141, 142, 143, 144, 145, 146, 147, 148, 149}},
    {3, 523, {41, 42, 43, 45}},
};

bool IsTutorialStage()
{
    return TutorialManager::GetInstance()->IsTutorialStage();
}

} // namespace

SpriteDataManagerAtlas* SpriteDataManagerAtlas::GetInstance()
{
    static SpriteDataManagerAtlas* instance = new SpriteDataManagerAtlas();
    return instance;
}

// Only a sprite that loaded enters the list. A failure is not remembered, so the next request
// tries the file again.
SpriteDataManager* SpriteDataManagerAtlas::LoadNew(const char* fileName)
{
    SpriteDataManager* object = new SpriteDataManager();
    if (!object->Load(fileName)) {
        delete object;
        return nullptr;
    }
    m_objects.push_back(object);
    return object;
}

// Looks only in the id table: a sprite already loaded by name from the same file is not reused,
// and a second object is made.
SpriteDataManager* SpriteDataManagerAtlas::Get(int spriteId)
{
    if (SpriteDataManager* cached = GetById(spriteId))
        return cached;
    const char* fileName = GameDataTable::GetInstance()->GetSpriteFileName(spriteId);
    if (!fileName)
        return nullptr;
    SpriteDataManager* object = LoadNew(fileName);
    if (object)
        m_byId[spriteId] = object;
    return object;
}

SpriteDataManager* SpriteDataManagerAtlas::GetById(int spriteId) const
{
    auto found = m_byId.find(spriteId);
    return found == m_byId.end() ? nullptr : found->second;
}

// Searches the whole list, so it also finds sprites that Get loaded under an id.
SpriteDataManager* SpriteDataManagerAtlas::GetByName(const char* fileName)
{
    if (SpriteDataManager* cached = GetByExactName(fileName))
        return cached;
    return fileName ? LoadNew(fileName) : nullptr;
}

SpriteDataManager* SpriteDataManagerAtlas::GetByExactName(const char* fileName) const
{
    if (!fileName)
        return nullptr;
    for (SpriteDataManager* object : m_objects) {
        if (object->GetFileName() == fileName)
            return object;
    }
    return nullptr;
}

// Stops at the first match, because Get files each object it makes under one id.
void SpriteDataManagerAtlas::RemoveFromMap(const SpriteDataManager* object)
{
    for (auto it = m_byId.begin(); it != m_byId.end(); ++it) {
        if (it->second == object) {
            m_byId.erase(it);
            return;
        }
    }
}

// Works through the file name, so sprites loaded from the same file by name or under another id
// are deleted too.
void SpriteDataManagerAtlas::Release(int spriteId)
{
    const char* fileName = GameDataTable::GetInstance()->GetSpriteFileName(spriteId);
    if (fileName)
        ReleaseByName(fileName);
}

void SpriteDataManagerAtlas::ReleaseByName(const char* fileName)
{
    if (!fileName)
        return;
    // The name is copied: the objects that own it are deleted on the way.
    const std::string name(fileName);
    for (auto it = m_objects.begin(); it != m_objects.end();) {
        SpriteDataManager* object = *it;
        if (object->GetFileName() != name) {
            ++it;
            continue;
        }
        RemoveFromMap(object);
        delete object;
        it = m_objects.erase(it);
    }
}

void SpriteDataManagerAtlas::Delete(SpriteDataManager* object, bool releaseSet)
{
    if (!object) {
        VtDebug_Log("void SpriteDataManagerAtlas::Delete( SpriteDataManager* is NULL )");
        return;
    }
    RemoveFromMap(object);
    m_objects.erase(std::remove(m_objects.begin(), m_objects.end(), object), m_objects.end());
    // The set can only be given back while the object still exists; without releaseSet just the
    // object goes.
    if (releaseSet)
        object->Release();
    delete object;
}

void SpriteDataManagerAtlas::ReleaseAll()
{
    PopupManager::GetInstance()->Clear();
    MoneyManager::GetInstance()->ReleaseButtons();
    for (int id = 0; id <= kSheetAnimal2; ++id)
        Release(id);
    // Deletes what the ids above did not reach, such as sprites loaded by name from a file outside
    // the sprite list.
    for (SpriteDataManager* object : m_objects)
        delete object;
    m_objects.clear();
    m_byId.clear();
}

void SpriteDataManagerAtlas::SetupHeroSprites()
{
    DressArmySprites();
    const PetRecord* pet = UserDataManager::GetInstance()->GetSelectedPet();
    // Outside the tutorial, having no selected pet means type 0 and level 0: the first pet sheet,
    // without a level costume.
    SetupPetSprite(pet ? pet->petType : 0, pet ? pet->petLevel : 0);
}

void SpriteDataManagerAtlas::PutItemSymbol(int group, int slot, int symbolIndex, SpriteDataManager* items)
{
    VtSpriteNSymbol* symbol = items->GetSymbol(symbolIndex);
    if (!symbol)
        return;
    // Get loads an army sheet that is not cached yet; one that fails to load is passed over.
    for (int id = kSheetArmy; id <= kSheetArmyThird; ++id) {
        if (SpriteDataManager* army = Get(id))
            army->ReplaceLayerSymbol(group, kCostumeType, slot, symbol);
    }
}

// The slot number serves as character id and as animation group. The costume is set in each case,
// but items go on only for an owned character whose weapon has a symbol; without that weapon the
// hat is left off too.
void SpriteDataManagerAtlas::DressArmySlot(int slot, SpriteDataManager* items)
{
    for (int id = kSheetArmy; id <= kSheetArmyThird; ++id) {
        if (SpriteDataManager* army = Get(id))
            army->SetCostume(kArmyCostumes[slot], kCostumeType);
    }
    if (IsTutorialStage()) {
        // In the tutorial slot 0 gets its costume but no item symbols.
        if (slot != 0) {
            PutItemSymbol(slot, 1, kTutorialArmyTopSymbol, items);
            PutItemSymbol(slot, 0, kTutorialArmySymbols[slot], items);
        }
        return;
    }
    const ArmySlot* army = UserDataManager::GetInstance()->GetArmy(slot);
    const CharacterProperty* character = GameDataTable::GetInstance()->FindCharacter(slot);
    if (!army || !army->owned || !character)
        return;
    const ItemData* weapon = character->equipment[kWeaponKind];
    if (!weapon || !items->GetSymbol(weapon->costumeSymbol))
        return;
    PutItemSymbol(slot, 1, weapon->costumeSymbol, items);
    if (const ItemData* hat = character->equipment[kHatKind])
        PutItemSymbol(slot, 0, hat->costumeSymbol, items);
}

void SpriteDataManagerAtlas::DressArmySprites()
{
    SpriteDataManager* items = Get(kSheetCostume);
    if (!items)
        return;
    // Remapping comes first, so the item symbols placed afterwards do not pass through it.
    RemapArmySymbols();
    for (int slot = 0; slot < kArmySlots; ++slot)
        DressArmySlot(slot, items);
}

void SpriteDataManagerAtlas::PutHeroItems(SpriteDataManager* pet, SpriteDataManager* items)
{
    const CharacterProperty* hero = GameDataTable::GetInstance()->FindCharacter(kHeroCharacterId);
    if (!hero)
        return;
    const int kinds[2] = {kHeroTopKind, kHeroBottomKind};
    for (int slot = 1; slot >= 0; --slot) {
        // Slot 1 reads the top kind and slot 0 the bottom kind. Sequence number -1 is skipped, and
        // the symbol comes from the player's own item record, not from the equipment entry.
        const ItemData* worn = hero->equipment[kinds[1 - slot]];
        if (!worn || worn->databaseSequenceNumber == -1)
            continue;
        const ItemData* owned = UserDataManager::GetInstance()->FindItemBySeq(worn->databaseSequenceNumber);
        if (!owned)
            continue;
        if (VtSpriteNSymbol* symbol = items->GetSymbol(owned->costumeSymbol))
            pet->ReplaceLayerSymbol(SpriteDataManager::kHeroGroup, kCostumeType, slot, symbol);
    }
}

int SpriteDataManagerAtlas::SetupPetSprite(int petType, int petLevel)
{
    const bool tutorial = IsTutorialStage();
    // The tutorial has its own sheet and ignores the pet type; otherwise type 2 picks the second
    // sheet after the first pet's.
    SpriteDataManager* pet = Get(tutorial ? kSheetTutorialPet : kSheetFirstPet + petType);
    SpriteDataManager* items = Get(kSheetCostume);
    if (!pet || !items)
        return 0;
    pet->SetCostume(0, kCostumeType);
    if (tutorial) {
        if (VtSpriteNSymbol* top = items->GetSymbol(kTutorialPetTopSymbol))
            pet->ReplaceLayerSymbol(SpriteDataManager::kHeroGroup, kCostumeType, 1, top);
        if (VtSpriteNSymbol* bottom = items->GetSymbol(kTutorialPetBottomSymbol))
            pet->ReplaceLayerSymbol(SpriteDataManager::kHeroGroup, kCostumeType, 0, bottom);
        pet->SetCostume(1, kTutorialPetCostumeType);
    } else {
        PutHeroItems(pet, items);
        // Levels count from 1 and the value passed from 0, so level 3 passes 2.
        if (petType > 0 && petLevel > 0)
            pet->SetCostume(1, petLevel - 1);
    }
    DressHeroBySex(pet);
    return 1;
}

void SpriteDataManagerAtlas::DressHeroBySex(SpriteDataManager* set)
{
    if (UserDataManager::GetInstance()->GetPlayerValues()->heroSex != 1 || !set->GetData())
        return;
    const int animationCount = set->GetData()->GetAnimationCount();
    // Sources are 0 to 22 and targets 23 to 45, so a replaced symbol is not picked up again later
    // in the loop.
    for (int symbol = 0; symbol < kMaleSymbolCount; ++symbol)
        set->ReplaceSymbol(0, animationCount, symbol, symbol + kMaleSymbolCount);
}

void SpriteDataManagerAtlas::RemapArmySymbols()
{
    const int sets[2] = {122, 123};
    // Set 123 uses the same table moved up by 113, so its targets start at 527, just past the 526
    // where those of set 122 end.
    const int bases[2] = {0, 113};
    for (int i = 0; i < 2; ++i) {
        SpriteDataManager* army = Get(sets[i]);
        if (!army)
            return;
        for (const SymbolRemap& remap : kArmyRemaps) {
            int b = remap.firstB;
            for (int a : remap.symbolsA)
                army->ReplaceSymbol(remap.group, 6, a, bases[i] + b++);
        }
    }
}
