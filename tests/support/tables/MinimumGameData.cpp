/*
 * Builds a small set of thirteen game tables for tests and writes it to a save folder. The
 * constructor makes one file per table, and the builders fill their rows from constants alone,
 * most through a matching row function. A test may change a file through Find or drop it with Omit
 * before WriteInto writes what is left. The tables refer to each other by number: waves name
 * characters and stages, and the costume rows cover the looks those waves use, so a changed id has
 * to be followed through the other tables.
 */
#include "tests/support/tables/MinimumGameData.h"

#include "tests/support/tables/AchievementFileRow.h"
#include "tests/support/tables/CharacterFileRow.h"
#include "tests/support/tables/CostumeFileRow.h"
#include "tests/support/tables/HeroLevelFileRow.h"
#include "tests/support/tables/InfinityFileRow.h"
#include "tests/support/tables/ItemDropFileRow.h"
#include "tests/support/tables/ItemFileRow.h"
#include "tests/support/tables/LevelUpFileRow.h"
#include "tests/support/tables/SkillFileRow.h"
#include "tests/support/tables/SlotFloorFileRow.h"
#include "tests/support/tables/StageFileRow.h"
#include "tests/support/tables/WaveFileRow.h"
#include "tests/support/tables/WorldBuyFileRow.h"

#include <algorithm>

namespace testsupport {

namespace {

constexpr int32_t kEveryGroup = 2147483647;
constexpr int kMinimumItemKinds = 7;
constexpr int kSkillCount = 11;
constexpr int kLevelUpRows = 6;
constexpr int kBaseRow = 0;
constexpr int kLuckRow = 4;
// Characters below 12 are army units and enemies start here. The number also sizes kArmyNames and
// offsets kEnemyNames, so id 17 finds enemy name 17 - 12 = 5, the rock troll.
constexpr int kFirstEnemy = 12;
constexpr int kPetLevels = 5;
constexpr int kBlockers[] = {2, 5, 17};
// The names the deck, the rewards and the stage information show; the blockers are the sturdy ones.
constexpr const char* kArmyNames[kFirstEnemy] = {"Swordsman", "Archer", "Shieldman", "Spearman", "Mage", "Golem",
                                                 "Knight",    "Axeman", "Slinger",   "Lancer",   "Monk", "Ranger"};
// The size runs from kFirstEnemy to kLastEnemy inclusive. When kLastEnemy grows, a name has to be
// added too, because a missing one is a null pointer that CharacterRows would turn into a
// std::string.
constexpr const char* kEnemyNames[MinimumGameData::kLastEnemy - kFirstEnemy + 1] = {
    "Slime", "Goblin", "Wolf", "Bat",    "Orc",  "Rock troll", "Skeleton",
    "Ghost", "Spider", "Imp",  "Bandit", "Ogre", "Dark knight"};
// Named after what each skill does in battle (5, 6 and 8 mark an area).
constexpr const char* kSkillNames[kSkillCount] = {"Arrow rain", "Fire field", "Storm",   "Stone fall",
                                                  "Heal",       "Lightning",  "Quake",   "Healing zone",
                                                  "Poison",     "Battle cry", "Blizzard"};
// The hero's pieces (the army's hat and weapon share the tabs of kinds 0 and 2), then the army's.
constexpr const char* kItemNames[kMinimumItemKinds] = {"Helmet", "Armour",   "Sword",     "Boots",
                                                       "Ring",   "Army hat", "Army sword"};
constexpr int kHalf = 500;
constexpr int kPetStrikeMin = 1000;
constexpr int kPetStrikeMax = 1500;
// The first lesson's army units that need more than a close strike: the smasher strikes from
// 2 m behind itself, so its reach runs 4 m ahead of it; the flyers drop on what is below them
// and throw at enemy flyers.
constexpr int kSmasher = 3;
constexpr int kSmashReach = 192;
constexpr int kDropper = 10;
constexpr int kDropAttack = 4;
constexpr int kThrower = 11;
constexpr int kThrowAttack = 1;
// The infinite-mode record of values 36-49, and its fields of the friend support's values.
constexpr int kUpperValuesRecord = 3;
constexpr int kSupportBaseCountField = 1;
constexpr int kSupportDivisorField = 2;
// One stage row and one map name come from each pair of world and stage, in this order. A stage
// used by the waves needs its pair here, or StageRows makes no row for it.
constexpr int kStageKeys[][2] = {{0, 0}, {0, 1}, {1, 0},
                                 {1, 1}, {1, 2}, {MinimumGameData::kDefenceWorld, MinimumGameData::kDefenceStage}};
// The fight stage's enemies: ids, level (their costume number) and the seconds they come at.
constexpr int kFightEnemies[] = {12, 13, 14};
constexpr int kFightLevel = 1;
// Their drop bonus codes: the first drops twice the blue in ten pieces.
constexpr int32_t kFightDropBonus[] = {20000, 0, 0};
// The defence stage's timed waves, a second apart from 1 s: an enemy, army unit 0, an enemy.
constexpr int kDefenceDrops[] = {12, 0, 13};
// Full size, a tenth of the hit points and of the attack.
constexpr int32_t kWeakEnemy = 100101;
constexpr int kCardWeightRecord = 1;
constexpr int kWaveRecord = 2;
// Weights of the army cards fill fields 0 to 11 and those of the skills follow, so skill 3 sits at
// field 12 + 3 = 15.
constexpr int kArmyCards = 12;
// The card interval of each infinity wave row, in milliseconds.
constexpr int kInfinityIntervals[] = {6000, 5000, 4000};

// Names a map for both the stage rows and MapNames, which keeps the two lists equal; world 1,
// stage 2 gives stage_1_2.
std::string MapName(int world, int stage)
{
    return "stage_" + std::to_string(world) + "_" + std::to_string(stage);
}

// Fills a plain fighter that army units, enemies, the hero, the pets and the boss start from.
// Callers overwrite what differs, so a change here reaches each character that does not set the
// field itself; the pets, for one, keep the growth of 10 hit points.
CharacterFileRow Character(int id, const std::string& name)
{
    CharacterFileRow row;
    row.id = id;
    row.hp = 100;
    row.hpGrowth = 10;
    row.nearAttackMin = 5;
    row.nearAttackMax = 10;
    row.longAttackMin = 5;
    row.longAttackMax = 10;
    row.bodySize = MinimumGameData::kBodySize;
    row.moveSpeed = 2000;
    row.attackRange = MinimumGameData::kAttackRange;
    row.attackInterval = 1000;
    row.attackReach = 16;
    row.singleTarget = 3;
    row.levelUpPrice = 100;
    row.coolTime = 1000;
    row.baseMaximumLevel = 20;
    row.name = name;
    return row;
}

// A pet of that level: its hit points a per-mille share of the hero's, its strikes 1 to 1.5
// times the hero's damage (per mille), bonuses growing with the level.
CharacterFileRow Pet(int id, const std::string& name, int level)
{
    CharacterFileRow pet = Character(id, name);
    pet.hp = 1000;
    pet.nearAttackMin = kPetStrikeMin;
    pet.nearAttackMax = kPetStrikeMax;
    pet.petAttackBonus = static_cast<uint16_t>(10 * level);
    pet.petDefenceBonus = static_cast<uint16_t>(10 * level);
    pet.petRegen = MinimumGameData::kPetRegen;
    pet.petRegenInterval = MinimumGameData::kPetRegenInterval;
    pet.petAbilities = static_cast<int16_t>(MinimumGameData::kPetAbilities);
    return pet;
}

} // namespace

// The order of this list is also the order in which Find searches and WriteInto writes. The
// builders run while m_files is still being made, so they must not read it.
MinimumGameData::MinimumGameData()
    : m_files{Characters(), Items(),     Skills(),   LevelUps(),   Stages(),    Waves(),      Achievements(),
              Costumes(),   ItemDrops(), Infinity(), HeroLevels(), WorldBuys(), SkillFloors()}
{
}

// Ids outside 0 to 11, such as an enemy's or a negative one, give an empty name instead of reading
// past kArmyNames.
std::string MinimumGameData::ArmyName(int id)
{
    return id >= 0 && id < kFirstEnemy ? kArmyNames[id] : "";
}

std::vector<std::string> MinimumGameData::MapNames()
{
    std::vector<std::string> names;
    for (const auto& key : kStageKeys)
        names.push_back(MapName(key[0], key[1]));
    return names;
}

// Gives a pointer into m_files, through which a test can alter the table before it is written. The
// object keeps ownership, and a later Omit can shift or remove the file pointed to, so look it up
// again after that. An unknown or omitted name gives null.
TableFixtureFile* MinimumGameData::Find(const std::string& name)
{
    for (TableFixtureFile& file : m_files) {
        if (file.Name() == name)
            return &file;
    }
    return nullptr;
}

void MinimumGameData::Omit(const std::string& name)
{
    m_files.erase(std::remove_if(m_files.begin(), m_files.end(),
                                 [&name](const TableFixtureFile& file) { return file.Name() == name; }),
                  m_files.end());
}

bool MinimumGameData::WriteInto(const std::string& saveFolder, std::string* error) const
{
    // Stops at the first file that fails, so the files written before it stay in the folder.
    for (const TableFixtureFile& file : m_files) {
        if (!file.WriteInto(saveFolder, error))
            return false;
    }
    return true;
}

TableFixtureFile MinimumGameData::Characters()
{
    TableFixtureFile file = TableFixtureFile::Of<CharacterFileRow>();
    for (const CharacterFileRow& row : CharacterRows())
        file.Add(row);
    return file;
}

// Rows come in a fixed order: army units 0 to 11, enemies from 12 on, the hero, five pets, the
// tutorial pet and the boss. Up to the last enemy a row's position equals its id.
std::vector<CharacterFileRow> MinimumGameData::CharacterRows()
{
    std::vector<CharacterFileRow> rows;
    for (int id = 0; id < kFirstEnemy; ++id) {
        CharacterFileRow army = Character(id, kArmyNames[id]);
        // Its description is text "desc_army_<id>".
        army.value1 = id;
        army.awakenHpBonus = 100;
        army.awakenAttackBonus = 100;
        army.maximumEvolutions = kArmyAwakenings;
        army.levelsPerEvolution = kLevelsPerAwakening;
        army.evolutionPrice = kAwakeningBluePrice;
        army.jewelEvolutionPrice = kAwakeningLeafPrice;
        rows.push_back(army);
    }
    for (int id = kFirstEnemy; id <= kLastEnemy; ++id) {
        CharacterFileRow enemy = Character(id, kEnemyNames[id - kFirstEnemy]);
        enemy.blueDropChance = 500;
        enemy.itemDropChance = 300;
        rows.push_back(enemy);
    }
    // Runs before the hero, the pets and the boss are added, so it sees army units and enemies
    // only.
    for (CharacterFileRow& row : rows) {
        if (std::find(std::begin(kBlockers), std::end(kBlockers), row.id) != std::end(kBlockers))
            row.specialFactor = kHalf;
    }
    // These three go by position, not by id, and work because the army rows were pushed first and
    // in id order. Inserting a row in front would change the wrong units.
    rows[kSmasher].attackReach = kSmashReach;
    rows[kDropper].attackType = kDropAttack;
    rows[kThrower].attackType = kThrowAttack;
    CharacterFileRow hero = Character(kHeroId, "hero");
    hero.hp = 1000;
    hero.baseMaximumLevel = kHeroMaximumLevel;
    hero.nearAttackMin = kHeroAttackMin;
    hero.nearAttackMinGrowth = kHeroAttackMinGrowth;
    hero.nearAttackMax = kHeroAttackMax;
    hero.nearAttackMaxGrowth = kHeroAttackMaxGrowth;
    hero.criticalChance = kHeroCriticalChance;
    // The price field carries kHeroManaField for the hero, in place of the 100 that Character
    // sets.
    hero.levelUpPrice = kHeroManaField;
    hero.objectDamageBonus = 1000;
    rows.push_back(hero);
    for (int level = 1; level <= kPetLevels; ++level)
        rows.push_back(Pet(kFirstPet + level - 1, std::string(kPetName) + " " + std::to_string(level), level));
    rows.push_back(Pet(kTutorialPet, "Fox cub", 1));
    rows.push_back(Character(kBossId, "Giant"));
    return rows;
}

TableFixtureFile MinimumGameData::Items()
{
    TableFixtureFile file = TableFixtureFile::Of<ItemFileRow>();
    for (const ItemFileRow& item : ItemRows())
        file.Add(item);
    return file;
}

// One item per kind 0 to 6, the kind also picking its name from kItemNames. The index and both
// option types keep 0, while the four option ranges run from 1 to 5.
std::vector<ItemFileRow> MinimumGameData::ItemRows()
{
    std::vector<ItemFileRow> rows;
    for (int kind = 0; kind < kMinimumItemKinds; ++kind) {
        ItemFileRow item;
        item.kind = kind;
        item.itemLevel = 1;
        item.baseStat = 10;
        item.baseValue = 100;
        item.optionRange1Minimum = 1;
        item.optionRange1Maximum = 5;
        item.optionRange2Minimum = 1;
        item.optionRange2Maximum = 5;
        item.optionRange3Minimum = 1;
        item.optionRange3Maximum = 5;
        item.optionRange4Minimum = 1;
        item.optionRange4Maximum = 5;
        // Kind 5, the army hat, is limited to the lowest group bit; the others carry the full
        // mask, the army sword included.
        item.groupMask = kind == 5 ? 1 : kEveryGroup;
        item.upgradeLimit = 5;
        item.name = kItemNames[kind];
        rows.push_back(item);
    }
    return rows;
}

TableFixtureFile MinimumGameData::Skills()
{
    TableFixtureFile file = TableFixtureFile::Of<SkillFileRow>();
    for (const SkillFileRow& skill : SkillRows())
        file.Add(skill);
    return file;
}

std::vector<SkillFileRow> MinimumGameData::SkillRows()
{
    std::vector<SkillFileRow> rows;
    for (int id = 0; id < kSkillCount; ++id) {
        SkillFileRow skill;
        skill.id = id;
        skill.basePower = 10;
        skill.powerPerLevel = 2;
        skill.coolTime = 5000;
        skill.skillParameter = 1;
        skill.range = kSkillRange;
        skill.interval = kSkillInterval;
        skill.duration = kSkillDuration;
        skill.name = kSkillNames[id];
        rows.push_back(skill);
    }
    return rows;
}

TableFixtureFile MinimumGameData::LevelUps()
{
    TableFixtureFile file = TableFixtureFile::Of<LevelUpFileRow>();
    for (const LevelUpFileRow& row : LevelUpRows())
        file.Add(row);
    return file;
}

// Six rows with keys 0 to 5, alike in price and top level. Key 4 has twice the effect per level of
// the others, and key 0 alone fills value7.
std::vector<LevelUpFileRow> MinimumGameData::LevelUpRows()
{
    std::vector<LevelUpFileRow> rows;
    for (int key = 0; key < kLevelUpRows; ++key) {
        LevelUpFileRow row;
        row.key = key;
        row.maximumLevel = 10;
        row.basePrice = 100;
        row.pricePerLevel = 50;
        row.effectPerLevel = key == kLuckRow ? 20 : 10;
        // The base row: the player base's hit points before its upgrade levels.
        row.value7 = key == kBaseRow ? MinimumGameData::kPlayerBaseHp : 0;
        row.name = "upgrade_" + std::to_string(key);
        row.text = "upgrade text " + std::to_string(key);
        rows.push_back(row);
    }
    return rows;
}

// Every stage starts from the same values, then the checks at the end of the loop adjust single
// stages by key. They run in order, so for a key matched twice the later base value wins.
std::vector<StageFileRow> MinimumGameData::StageRows()
{
    std::vector<StageFileRow> rows;
    for (const auto& key : kStageKeys) {
        StageFileRow stage;
        stage.world = key[0];
        stage.stage = key[1];
        stage.blueMinimum = 1;
        stage.blueMaximum = 5;
        stage.dropWeight1 = 1;
        stage.dropWeight2 = 1;
        stage.dropWeight3 = 1;
        stage.dropLevelMinimum = 1;
        stage.dropLevelMaximum = 5;
        stage.stageRewardKind = -1;
        stage.grade2Chance = 50;
        stage.grade3Factor = 3;
        stage.soulCost = 1;
        stage.defenceBaseValue = MinimumGameData::kEnemyBaseValue;
        stage.mapName = MapName(key[0], key[1]);
        stage.threeStarTime = 60;
        if (key[0] == 0 && key[1] == 0)
            stage.defenceBaseValue = MinimumGameData::kLessonBaseValue;
        if (key[0] == 1 && key[1] == 0)
            stage.defenceBaseValue = 0;
        if (key[0] == 1 && key[1] == 1) {
            stage.flag19 = 1;
            stage.timeLimitSeconds = kTimeLimitSeconds;
        }
        if (key[0] == kFightWorld && key[1] == kFightStage)
            stage.defenceBaseValue = kFightBaseValue;
        // Sets the type only, so the base value from above stays.
        if (key[0] == kDefenceWorld && key[1] == kDefenceStage)
            stage.stageType = kDefenceStageType;
        rows.push_back(stage);
    }
    return rows;
}

TableFixtureFile MinimumGameData::Stages()
{
    TableFixtureFile file = TableFixtureFile::Of<StageFileRow>();
    for (const StageFileRow& stage : StageRows())
        file.Add(stage);
    return file;
}

TableFixtureFile MinimumGameData::Waves()
{
    TableFixtureFile file = TableFixtureFile::Of<WaveFileRow>();
    for (const WaveFileRow& wave : WaveRows())
        file.Add(wave);
    return file;
}

// Nine waves in three groups: one per trigger kind for the row's default world and stage, then the
// fight stage, then the defence stage.
std::vector<WaveFileRow> MinimumGameData::WaveRows()
{
    std::vector<WaveFileRow> rows;
    for (int trigger = 0; trigger < 3; ++trigger) {
        WaveFileRow wave;
        wave.enemyCharacter = kFirstEnemy;
        wave.strengthCode = 101010;
        wave.triggerKind = trigger;
        wave.repeatLimit = 1;
        wave.startTime = 1000;
        wave.healthPercent = 50;
        wave.interval = 5000;
        rows.push_back(wave);
    }
    for (size_t i = 0; i < std::size(kFightEnemies); ++i) {
        WaveFileRow wave;
        wave.world = kFightWorld;
        wave.stage = kFightStage;
        wave.enemyCharacter = kFightEnemies[i];
        // Costumes adds a row with this number for each fight enemy; the two have to change
        // together.
        wave.costume = kFightLevel;
        wave.strengthCode = 101010;
        wave.repeatLimit = 1;
        wave.startTime = static_cast<int32_t>(1000 + 2000 * i);
        wave.interval = 8000;
        wave.dropBonusCode = kFightDropBonus[i];
        rows.push_back(wave);
    }
    for (size_t i = 0; i < std::size(kDefenceDrops); ++i) {
        WaveFileRow wave;
        wave.world = kDefenceWorld;
        wave.stage = kDefenceStage;
        wave.enemyCharacter = static_cast<int16_t>(kDefenceDrops[i]);
        wave.strengthCode = kWeakEnemy;
        wave.repeatLimit = 1;
        wave.startTime = static_cast<int32_t>(1000 + 1000 * i);
        wave.interval = 1000;
        rows.push_back(wave);
    }
    return rows;
}

TableFixtureFile MinimumGameData::Achievements()
{
    TableFixtureFile file = TableFixtureFile::Of<AchievementFileRow>();
    for (const AchievementFileRow& achievement : AchievementRows())
        file.Add(achievement);
    return file;
}

// The condition kind is the id plus one, so ids 0, 1 and 2 ask for kinds 1, 2 and 3, and the texts
// are picked by id. The wording has to follow the target of 10.
std::vector<AchievementFileRow> MinimumGameData::AchievementRows()
{
    // What each condition kind (1 army units, 2 skills, 3 exactly that much blue) asks, in words.
    const char* const names[] = {"Ten strong", "Spellbook", "Exact change"};
    const char* const descriptions[] = {"Have 10 army units.", "Learn 10 skills.", "Hold exactly 10 blue."};
    std::vector<AchievementFileRow> rows;
    for (int id = 0; id < 3; ++id) {
        AchievementFileRow achievement;
        achievement.id = id;
        achievement.conditionKind = id + 1;
        achievement.target = 10;
        achievement.rewardAmount = 100;
        achievement.name = names[id];
        achievement.description = descriptions[id];
        rows.push_back(achievement);
    }
    return rows;
}

// Six rows: enemies 12 and 13 and army unit 0 in the row's default costume, then fight enemies 12,
// 13 and 14 in costume 1. Enemies 12 and 13 thus appear twice, told apart by the costume number.
TableFixtureFile MinimumGameData::Costumes()
{
    TableFixtureFile file = TableFixtureFile::Of<CostumeFileRow>();
    for (int character = kFirstEnemy; character < kFirstEnemy + 2; ++character) {
        CostumeFileRow costume;
        costume.character = character;
        costume.firstSymbol = 1;
        costume.secondSymbol = 2;
        file.Add(costume);
    }
    // The army unit a defence wave brings.
    CostumeFileRow army;
    // Index 1 is the army unit's place in kDefenceDrops; reordering that list would give this row
    // to another character.
    army.character = kDefenceDrops[1];
    file.Add(army);
    for (int character : kFightEnemies) {
        CostumeFileRow costume;
        costume.character = character;
        costume.costume = kFightLevel;
        costume.firstSymbol = 1;
        costume.secondSymbol = 2;
        file.Add(costume);
    }
    return file;
}

TableFixtureFile MinimumGameData::ItemDrops()
{
    TableFixtureFile file = TableFixtureFile::Of<ItemDropFileRow>();
    ItemDropFileRow drop;
    drop.pairs[0][0] = 1;
    drop.pairs[0][1] = 5;
    file.Add(drop);
    return file;
}

// Adds seven records: types 0, 1, 3 and 4 once each and type 2 three times, from InfinityWaves.
TableFixtureFile MinimumGameData::Infinity()
{
    TableFixtureFile file = TableFixtureFile::Of<InfinityFileRow>();
    for (int type = 0; type <= 4; ++type) {
        InfinityFileRow record;
        record.type = type;
        // Field i starts as i + 1, so the 20 fields hold distinct values from 1 to 20 and a
        // mixed-up index shows. The special cases below overwrite some of them, so they have to
        // come after this loop.
        for (int i = 0; i < 20; ++i)
            record.fields[i] = static_cast<uint16_t>(i + 1);
        if (type == kCardWeightRecord)
            CardWeights(&record);
        if (type == kUpperValuesRecord) {
            record.fields[kSupportBaseCountField] = kSupportBaseCount;
            record.fields[kSupportDivisorField] = kSupportDivisor;
        }
        if (type == kWaveRecord) {
            for (const InfinityFileRow& wave : InfinityWaves())
                file.Add(wave);
            // Skips the numbered record, which would otherwise join the waves as a fourth row of
            // type 2.
            continue;
        }
        file.Add(record);
    }
    return file;
}

// Only army 0 and skill 3 weigh (skills 8-10 take the table's own weights).
void MinimumGameData::CardWeights(InfinityFileRow* record)
{
    // Infinity has already filled the fields with 1 to 20, so they must be cleared before the two
    // weights are set.
    for (uint16_t& field : record->fields)
        field = 0;
    record->fields[0] = kArmyZeroWeight;
    record->fields[kArmyCards + 3] = kSkillThreeWeight;
}

// Row 0 is empty, so a defence battle's first wave brings nobody to the far enemy base;
// the later rows bring enemies 12 and 13.
std::vector<InfinityFileRow> MinimumGameData::InfinityWaves()
{
    std::vector<InfinityFileRow> rows;
    for (size_t r = 0; r < std::size(kInfinityIntervals); ++r) {
        InfinityFileRow row;
        row.type = kWaveRecord;
        row.fields[0] = 1;
        row.fields[1] = static_cast<uint16_t>(kInfinityIntervals[r]);
        // Rows 0, 1 and 2 get 0, 2 and 3 here and 0, 1 and 1 in the next field.
        row.fields[3] = static_cast<uint16_t>(r == 0 ? 0 : r + 1);
        row.fields[4] = static_cast<uint16_t>(r == 0 ? 0 : 1);
        rows.push_back(row);
    }
    return rows;
}

TableFixtureFile MinimumGameData::HeroLevels()
{
    TableFixtureFile file = TableFixtureFile::Of<HeroLevelFileRow>();
    for (int level = 0; level < kHeroMaximumLevel; ++level) {
        HeroLevelFileRow row;
        row.index = level;
        // Experience grows by 100 more at each step: levels 0 to 3 give 0, 100, 300 and 600. The
        // division is exact, since level * (level + 1) is even. The int product overflows beyond
        // level 4633.
        row.experience = 100 * level * (level + 1) / 2;
        file.Add(row);
    }
    return file;
}

TableFixtureFile MinimumGameData::WorldBuys()
{
    TableFixtureFile file = TableFixtureFile::Of<WorldBuyFileRow>();
    WorldBuyFileRow purchase;
    purchase.value1 = 1;
    purchase.value2 = 100;
    file.Add(purchase);
    return file;
}

TableFixtureFile MinimumGameData::SkillFloors()
{
    TableFixtureFile file = TableFixtureFile::Of<SlotFloorFileRow>();
    SlotFloorFileRow row;
    // The loop variable is a reference, so the assignment reaches the row; a copy would leave the
    // defaults in place.
    for (uint16_t& level : row.minimumLevels)
        level = 1;
    file.Add(row);
    return file;
}

} // namespace testsupport
