#pragma once
// The player's defence-mode values that the ranking and the step purchase both answer
// with: the currencies and soul, the defence stage of the sample tables with its soul
// price, the seconds left in the week, and the player's grade, level and score. The world
// keeps no defence results: the grade is that of no result and the score 0.

#include <cstdint>

namespace testsupport {
class XmlReply;
}

namespace localworld {

struct PlayerRecord;
class StageRules;

class DefenceModeValues {
  public:
    static void Add(const PlayerRecord& player, int64_t level, const StageRules& rules, testsupport::XmlReply* reply);
};

} // namespace localworld
