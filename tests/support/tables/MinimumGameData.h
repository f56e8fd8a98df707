#pragma once
// A consistent minimum set of the thirteen game table files in which every cross-reference
// resolves: army 0-11 (each with its own description text, awakening bonuses 100 / 100, prices and caps below; the
// first lesson's smasher 3 reaching 4 m ahead of itself, its flyers 10 dropping and 11 throwing), enemies 12-24, the
// hero 30, pets 50-54 (regeneration and abilities) and the tutorial pet 140, whose strikes deal 1 to 1.5 times the
// hero's damage, and a boss 1000, every character with a 32-pixel body and a 64-pixel attack range, blockers 2, 5 and
// 17 cutting hits by half; one item per kind; skills 0-10; upgrade rows 0-5 (row 0 gives the player base
// kPlayerBaseHp); stages (0, 0), (0, 1), (1, 0), (1, 1) with waves and drops on (0, 0), soul price 1, target time 60 s
// and an enemy base of kEnemyBaseValue, except the first lesson (0, 0), whose base is kLessonBaseValue, (1, 0), a
// walkover (enemy base value 0), and (1, 1), which allows
// kTimeLimitSeconds and offers no revival, and the fight stage (1, 2): an enemy base of
// kFightBaseValue and timed waves of enemies 12-14 at level 1, no time limit; the defence-type
// stage (1, 3) with timed drop-in waves of weak enemies 12 and 13 around army unit 0 (no stage
// of the special worlds 100 and up, which the lobby looks for); achievements, costumes, infinite
// mode (card weights only for army 0 and skill 3, wave rows with card intervals of 6, 5 and 4 s,
// the first without enemies, and the friend support's base count and divisor), hero levels,
// world purchases and skill floors. Tests change or omit single files before writing the set.

#include "tests/support/tables/TableFixtureFile.h"

#include <string>
#include <vector>

namespace testsupport {

struct AchievementFileRow;
struct CharacterFileRow;
struct InfinityFileRow;
struct ItemFileRow;
struct LevelUpFileRow;
struct SkillFileRow;
struct StageFileRow;
struct WaveFileRow;

class MinimumGameData {
  public:
    static constexpr int kHeroId = 30;
    static constexpr int kHeroMaximumLevel = 10;
    static constexpr int kBodySize = 32;
    static constexpr int kAttackRange = 64;
    static constexpr int kLastEnemy = 24;
    static constexpr int kFirstPet = 50;
    static constexpr int kTutorialPet = 140;
    static constexpr int kBossId = 1000;
    // Pets heal this share (per mille) of their maximum every interval.
    static constexpr int kPetRegen = 50;
    static constexpr int kPetRegenInterval = 2000;
    // Level ground, water, regeneration and every aura.
    static constexpr int kPlayerBaseHp = 1000;
    // Hit points x 100 + level.
    static constexpr int kEnemyBaseValue = 800002;
    // The first lesson's enemy base (stage (0, 0)).
    static constexpr int kLessonBaseValue = 100001;
    static constexpr int kTimeLimitSeconds = 20;
    static constexpr int kFightWorld = 1;
    static constexpr int kFightStage = 2;
    static constexpr int kFightBaseValue = 10001;
    // The defence mode plays a stage of the special worlds after the infinite mode's.
    static constexpr int kDefenceWorld = 101;
    static constexpr int kDefenceStage = 3;
    static constexpr int kDefenceStageType = 2;
    static constexpr int kArmyZeroWeight = 5;
    static constexpr int kSkillThreeWeight = 15;
    // The hero's mana regeneration: 20 every second. Army units cost their level-up price (100).
    static constexpr int kHeroManaField = 1020;
    // Every skill: range (pixels), heal interval and duration (milliseconds).
    static constexpr int kSkillRange = 96;
    static constexpr int kSkillInterval = 1000;
    static constexpr int kSkillDuration = 5000;
    static constexpr int kPetAbilities = 0x1 | 0x8 | 0x40 | 0x200 | 0x2000 | 0x4000 | 0x8000;
    // The hero's attack at level 1 and its growth per level, and its critical chance (per mille).
    static constexpr int kHeroAttackMin = 5;
    static constexpr int kHeroAttackMinGrowth = 2;
    static constexpr int kHeroAttackMax = 10;
    static constexpr int kHeroAttackMaxGrowth = 3;
    static constexpr int kHeroCriticalChance = 40;
    // Friend support: a friend brings this many units plus its level over the divisor.
    static constexpr int kSupportBaseCount = 2;
    static constexpr int kSupportDivisor = 5;
    // Army units awaken twice, each awakening adding ten levels to the cap, for 200 blue per
    // awakening level or 20 leaf.
    static constexpr int kArmyAwakenings = 2;
    static constexpr int kLevelsPerAwakening = 10;
    static constexpr int kAwakeningBluePrice = 200;
    static constexpr int kAwakeningLeafPrice = 20;

    MinimumGameData();

    // In loading order.
    std::vector<TableFixtureFile>& Files() { return m_files; }
    const std::vector<TableFixtureFile>& Files() const { return m_files; }
    // Null when there is no file of that name (e.g. "maplist").
    TableFixtureFile* Find(const std::string& name);
    // Leaves the file out of the set.
    void Omit(const std::string& name);
    // The map names of the stage records, in record order.
    static std::vector<std::string> MapNames();
    // The sample pet's name; its records add their level ("Fox 2").
    static constexpr const char* kPetName = "Fox";
    // The tables' name of army unit `id` (character id 0-11); "" for any other id.
    static std::string ArmyName(int id);
    // The stage records of the "maplist" table, in record order.
    static std::vector<StageFileRow> StageRows();
    // The enemy wave records of the "mapenemy" table, in record order.
    static std::vector<WaveFileRow> WaveRows();
    // The item property records, one per item kind, in record order.
    static std::vector<ItemFileRow> ItemRows();
    // The character records (army units, enemies, the hero, pets, the boss), in record order.
    static std::vector<CharacterFileRow> CharacterRows();
    // The skill records, in record order.
    static std::vector<SkillFileRow> SkillRows();
    // The hero upgrade rows, by key.
    static std::vector<LevelUpFileRow> LevelUpRows();
    // The achievement records, by id.
    static std::vector<AchievementFileRow> AchievementRows();
    // Writes every file below the save folder; stops at the first failure.
    bool WriteInto(const std::string& saveFolder, std::string* error) const;

  private:
    static TableFixtureFile Characters();
    static TableFixtureFile Items();
    static TableFixtureFile Skills();
    static TableFixtureFile LevelUps();
    static TableFixtureFile Stages();
    static TableFixtureFile Waves();
    static TableFixtureFile Achievements();
    static TableFixtureFile Costumes();
    static TableFixtureFile ItemDrops();
    static TableFixtureFile Infinity();
    static void CardWeights(InfinityFileRow* record);
    static std::vector<InfinityFileRow> InfinityWaves();
    static TableFixtureFile HeroLevels();
    static TableFixtureFile WorldBuys();
    static TableFixtureFile SkillFloors();

    std::vector<TableFixtureFile> m_files;
};

} // namespace testsupport
