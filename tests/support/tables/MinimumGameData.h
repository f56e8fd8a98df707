#pragma once
// A consistent minimum set of the thirteen game table files in which every cross-reference
// resolves: army 0-11, enemies 12-14, the hero 30, pets 50-54; one item per kind; skills 0-10;
// upgrade rows 0-5; stages (0, 0), (0, 1), (1, 0) with waves and drops on (0, 0); achievements,
// costumes, infinite mode, hero levels, world purchases and skill floors. Tests change or omit
// single files before writing the set.

#include "tests/support/tables/TableFixtureFile.h"

#include <string>
#include <vector>

namespace testsupport {

class MinimumGameData {
public:
    static constexpr int kHeroId = 30;
    static constexpr int kHeroMaximumLevel = 10;
    // The hero's attack at level 1 and its growth per level, and its critical chance (per mille).
    static constexpr int kHeroAttackMin = 5;
    static constexpr int kHeroAttackMinGrowth = 2;
    static constexpr int kHeroAttackMax = 10;
    static constexpr int kHeroAttackMaxGrowth = 3;
    static constexpr int kHeroCriticalChance = 40;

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
    // Writes every file below the save folder; stops at the first failure.
    bool WriteInto(const std::string& saveFolder, std::string* error) const;

private:
    static TableFixtureFile Characters();
    static TableFixtureFile Items();
    static TableFixtureFile Skills();
    static TableFixtureFile LevelUpRows();
    static TableFixtureFile Stages();
    static TableFixtureFile Waves();
    static TableFixtureFile Achievements();
    static TableFixtureFile Costumes();
    static TableFixtureFile ItemDrops();
    static TableFixtureFile Infinity();
    static TableFixtureFile HeroLevels();
    static TableFixtureFile WorldBuys();
    static TableFixtureFile SkillFloors();

    std::vector<TableFixtureFile> m_files;
};

} // namespace testsupport
