/*
 * Keeps the game's static records in memory and answers lookups by id, key or position. Characters
 * and sprite names sit in maps, skills in a fixed array indexed by id, and upgrade rows, costumes
 * and texts in vectors searched from the front. Records added one at a time are copied in, while
 * the world purchases arrive as a whole array whose ownership moves here. Id and index lookups
 * give null when nothing matches, so callers have to test the result.
 */
#include "game/foundation/tables/GameDataTable.h"

#include "game/foundation/player/WorldBuyRecord.h"
#include "game/foundation/resources/SpriteSheet.h"
#include "game/foundation/tables/CharacterProperty.h"
#include "game/foundation/tables/EnemyCostume.h"
#include "game/foundation/tables/GameTextRecord.h"
#include "game/foundation/tables/LevelUpRow.h"
#include "game/foundation/tables/SkillLevelFloorTable.h"
#include "game/foundation/tables/TableFields.h"

#include <cstdio>

namespace {

// Position decides the id: RegisterSpriteFiles gives the first name kSheetInGameUi and each later
// name the next id, so "item.vt" is kSheetInGameUi + 1. Inserting or removing a name shifts the
// ids of all names behind it.
const char* const kNamedSpriteFiles[] = {
    "ingameui.vt",
    "item.vt",
    "costume.vt",
    "result_board.vt",
    "ui_number.vt",
    "skill_preview1.vt",
    "ui2.vt",
    "stageselect.vt",
    "ui1.vt",
    "itemshop.vt",
    "number.vt",
    "effect1.vt",
    "effect_attack.vt",
    "ui_sng.vt",
    "ui_leafshop.vt",
    "tutorial.vt",
    "opening.vt",
    "ending.vt",
    "cinema_icon.vt",
    "credittext.vt",
    "photo.vt",
    "pause.vt",
    "ko_item_popup.vt",
    "skilleffect.vt",
    "achievement.vt",
    "costume_enemy.vt",
    "loading.vt",
    "lobby_button.vt",
    "pet_ability.vt",
    "title.vt",
    "lottery.vt",
    "ui_sng_list.vt",
    "logo.vt",
    "blueleaf.vt",
    "comingsoon.vt",
    "ui_kakao2.vt",
    "lobby_unit.vt",
    "petface.vt",
    "shop_icon.vt",
    "vs_popup.vt",
    "worldmap_buy.vt",
    "event.vt",
    "in_tutorial.vt",
    "character_select.vt",
    "agree.vt",
    "event_day.vt",
    "Particle.vt",
    "event2.vt",
    "social.vt",
    "skill_icon.vt",
    "evolution_cha.vt",
    "lobby_button1.vt",
    "story_cha.vt",
    "ui_characterlist.vt",
    "ui_charactermix.vt",
    "character_shop.vt",
    "animal2.vt",
};

} // namespace

GameDataTable* GameDataTable::GetInstance()
{
    // Created on the first call and never deleted, so the holder outlives static objects that may
    // still use it during shutdown.
    static GameDataTable* instance = new GameDataTable();
    return instance;
}

GameDataTable::GameDataTable() = default;
// Defaulted here rather than in the header because destroying the unique_ptr members needs the
// complete record types, which the header only forward declares. The move assignment below has the
// same need.
GameDataTable::~GameDataTable() = default;
GameDataTable& GameDataTable::operator=(GameDataTable&&) = default;

int GameDataTable::Initialize()
{
    m_infiniteMode.Clear();
    for (InviteRewardRow& row : m_inviteRewards)
        row = InviteRewardRow();
    m_levelUpRows.clear();
    m_worldBuyRecords.reset();
    // Runs safely a second time without Release, since ids that already have a name are left
    // alone.
    RegisterSpriteFiles();
    return 0;
}

int GameDataTable::Release()
{
    m_characters.clear();
    m_spriteFiles.clear();
    // The skills live in an array inside the holder, so they are reset to defaults instead of
    // freed, and pointers from GetSkill still point at their slots.
    for (SkillProperty& skill : m_skills)
        skill = SkillProperty();
    m_levelUpRows.clear();
    m_worldBuyRecords.reset();
    return 0;
}

// Move-assigns a fresh holder over this one, which frees the old records. The sprite names go too,
// so RegisterSpriteFiles has to run again before GetSpriteFileName finds them.
void GameDataTable::Clear()
{
    *this = GameDataTable();
}

int GameDataTable::AddCharacter(const CharacterProperty* character)
{
    // Assigning to the slot destroys the former record, so a pointer obtained earlier from
    // FindCharacter for this id is no longer valid.
    m_characters[character->id] = std::make_unique<CharacterProperty>(*character);
    return 1;
}

CharacterProperty* GameDataTable::FindCharacter(int id) const
{
    auto found = m_characters.find(id);
    return found == m_characters.end() ? nullptr : found->second.get();
}

int GameDataTable::SetSkill(const SkillProperty* skill)
{
    // The id comes from the record itself and indexes a fixed array, so it is checked before the
    // write.
    if (skill->id < 0 || skill->id >= kSkillCount)
        return 0;
    m_skills[skill->id] = *skill;
    return 1;
}

SkillProperty* GameDataTable::GetSkill(int id)
{
    if (id < 0 || id >= kSkillCount)
        return nullptr;
    return &m_skills[id];
}

int GameDataTable::AddLevelUpRow(const LevelUpRow* row)
{
    for (auto& existing : m_levelUpRows) {
        if (existing->key == row->key) {
            // Copying the row also overwrites its link, so the link is saved first and put back;
            // otherwise the chain behind this row would be lost.
            LevelUpRow* next = existing->next;
            *existing = *row;
            existing->next = next;
            return 1;
        }
    }
    auto copy = std::make_unique<LevelUpRow>(*row);
    copy->next = nullptr;
    // The former last row is linked before the push, while back() still names it. The rows are
    // separate heap objects, so growth of the vector does not move them and the links hold.
    if (!m_levelUpRows.empty())
        m_levelUpRows.back()->next = copy.get();
    m_levelUpRows.push_back(std::move(copy));
    return 1;
}

LevelUpRow* GameDataTable::GetLevelUpRow(int n) const
{
    if (n < 0 || n >= static_cast<int>(m_levelUpRows.size()))
        return nullptr;
    return m_levelUpRows[n].get();
}

void GameDataTable::AddEnemyCostume(const EnemyCostume* costume)
{
    EnemyCostume* existing = FindEnemyCostume(costume->character, costume->costume);
    if (existing) {
        // Updated in place, so pointers from FindEnemyCostume remain valid and see the new
        // symbols.
        existing->firstSymbol = costume->firstSymbol;
        existing->secondSymbol = costume->secondSymbol;
        return;
    }
    m_enemyCostumes.push_back(std::make_unique<EnemyCostume>(*costume));
}

EnemyCostume* GameDataTable::FindEnemyCostume(int character, int costume) const
{
    // Matches the stored width: character 261 is looked up as 5. The costume is compared in full,
    // so a value above 255 cannot match a record read from a file.
    const uint8_t characterByte = static_cast<uint8_t>(character);
    for (const auto& record : m_enemyCostumes) {
        if (record->character == characterByte && record->costume == costume)
            return record.get();
    }
    return nullptr;
}

void GameDataTable::SetGameText(int id, const char* name, const char* text)
{
    GameTextRecord* record = FindGameText(id);
    if (!record) {
        m_gameTexts.push_back(std::make_unique<GameTextRecord>());
        record = m_gameTexts.back().get();
        record->id = id;
    }
    TableFields::CopyText(record->name, sizeof record->name, name ? name : "");
    TableFields::CopyText(record->text, sizeof record->text, text ? text : "");
}

GameTextRecord* GameDataTable::FindGameText(int id) const
{
    for (const auto& record : m_gameTexts) {
        if (record->id == id)
            return record.get();
    }
    return nullptr;
}

bool GameDataTable::RegisterSpriteFile(int id, const char* name)
{
    // emplace leaves an existing entry untouched, so the first name registered for an id wins.
    return m_spriteFiles.emplace(id, name ? name : "").second;
}

// The number in a file name is the id minus the base: id 1 gives "background0.vt", id 21
// "worldmap_0.vt", id 75 "character_05.vt" and id 132 "lobby_2.vt". Ids 121 to 123 share one
// sheet.
void GameDataTable::RegisterSpriteFiles()
{
    RegisterSpriteFile(0, "base1.vt");
    RegisterNumberedSpriteFiles(1, 20, "background%d.vt", 1);
    RegisterSpriteFile(61, "worldmapicon.vt");
    RegisterNumberedSpriteFiles(21, 60, "worldmap_%d.vt", 21);
    RegisterNumberedSpriteFiles(70, 120, "character_%02d.vt", 70);
    RegisterSpriteFile(131, "lobby.vt");
    RegisterNumberedSpriteFiles(132, 150, "lobby_%d.vt", 130);
    for (int id = 121; id <= 123; ++id)
        RegisterSpriteFile(id, "animal.vt");
    int id = kSheetInGameUi;
    for (const char* file : kNamedSpriteFiles)
        RegisterSpriteFile(id++, file);
}

void GameDataTable::RegisterNumberedSpriteFiles(int firstId, int lastId, const char* format, int numberBase)
{
    char name[64];
    for (int id = firstId; id <= lastId; ++id) {
        std::snprintf(name, sizeof name, format, id - numberBase);
        RegisterSpriteFile(id, name);
    }
}

const char* GameDataTable::GetSpriteFileName(int id) const
{
    auto found = m_spriteFiles.find(id);
    return found == m_spriteFiles.end() ? nullptr : found->second.c_str();
}

void GameDataTable::SetWorldBuyRecords(std::unique_ptr<WorldBuyRecord[]> records, int count)
{
    // With three records, 0 points to 1, 1 to 2 and 2 to null. A null array skips the loop, and
    // storing it below leaves no purchases.
    for (int i = 0; records && i < count; ++i)
        records[i].next = i + 1 < count ? &records[i + 1] : nullptr;
    m_worldBuyRecords = std::move(records);
}

bool GameDataTable::LoadSlotTable(bool apply)
{
    SkillLevelFloorTable table;
    const bool read = table.Load();
    // Taken before the result is tested, so the sum is recorded for a failed read as well.
    m_slotTableSum = table.Sum();
    if (!read)
        return false;
    if (apply) {
        table.Apply();
        return true;
    }
    return table.TrailerMatches();
}
