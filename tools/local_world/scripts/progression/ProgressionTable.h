#pragma once
// The sample tables' rows that price the player's progression: the character records (army
// units' level-up and awakening prices and caps), the skill records, the hero upgrade rows
// and the achievements, each by its id.

#include "tests/support/tables/AchievementFileRow.h"
#include "tests/support/tables/CharacterFileRow.h"
#include "tests/support/tables/LevelUpFileRow.h"
#include "tests/support/tables/SkillFileRow.h"

#include <cstdint>

namespace localworld {

class ProgressionTable {
  public:
    // Each null when the tables have no row of that id.
    static const testsupport::CharacterFileRow* Character(int64_t id);
    static const testsupport::SkillFileRow* Skill(int64_t id);
    static const testsupport::LevelUpFileRow* Upgrade(int64_t key);
    static const testsupport::AchievementFileRow* Achievement(int64_t id);
};

} // namespace localworld
