#pragma once
// The daily missions: "oneday_mission.php" hands out the sample game's board (the missions
// of its nine slots and the rewards of its four lines) for the day, with the rewards the
// account took that day; "oneday_rewardslot.php" and "oneday_rewardline.php" give a slot's
// or a line's reward once a day. Reward type 1 is blue, 2 leaf, 3 bonus soul and, for a
// line, 4 uses of the skill its sub-type names. "ret" 0 means success for these scripts.
// The missions' progress is the game's own: the world takes a claim as it comes.

#include "tests/support/tables/DailyMissionFiles.h"

#include <cstdint>

namespace testsupport {
class XmlReply;
}

namespace localworld {

struct AccountRecord;
struct DailyRecord;
struct PlayerRecord;
class ScriptParams;
class WorldStore;

class DailyMissionScripts {
  public:
    explicit DailyMissionScripts(WorldStore& store);

    void Board(const AccountRecord& account, const ScriptParams& params, testsupport::XmlReply* reply);
    void ClaimSlot(const AccountRecord& account, const ScriptParams& params, testsupport::XmlReply* reply);
    void ClaimLine(const AccountRecord& account, const ScriptParams& params, testsupport::XmlReply* reply);

  private:
    // The account's rewards of today; none when the stored ones are of another day.
    DailyRecord Today(int seq);
    // Adds a reward of type 1 to 3 to the player; false for another type.
    static bool AddCurrency(int64_t type, int64_t value, PlayerRecord* player);
    static void AddBalances(const DailyRecord& daily, const PlayerRecord& player, testsupport::XmlReply* reply);

    WorldStore& m_store;
    testsupport::DailyMissionFiles m_board;
};

} // namespace localworld
