#pragma once
// Replies of the game server's daily-mission scripts: "oneday_mission.php" (the day's
// board), "oneday_rewardslot.php" and "oneday_rewardline.php" (the claims). No GoogleTest here.

#include "tests/support/net/XmlReply.h"

#include <string>
#include <vector>

namespace testsupport {

class DailyMissionReplies {
  public:
    struct Board {
        int dayNumber = 7;
        int slotBits = 0;
        int lineBits = 0;
        // One "data" row each; -1 leaves a cell or line empty.
        std::vector<int> missionIds = {101, 102, 103, 104, 105, 106, 107, 108, 109};
        std::vector<int> lineRewardIds = {1, 2, 3, 4};
        std::string description = "odm_board_desc";
    };

    // ret 0 and the board.
    static XmlReply BoardReply(const Board& board);
    // ret 0: the slot received; the currencies given.
    static XmlReply SlotReward(int dayNumber, int slotBits, int slotIndex, int missionId, int leaf, int blue);
    // ret 0: the line received; leaf and one skill count given.
    static XmlReply LineReward(int dayNumber, int lineIndex, int rewardId, int leaf, int skillIndex, int skillCount);
    // A refusal of any of the three scripts: "ret" and the text key "retmsg".
    static XmlReply Refusal(int ret, const std::string& textKey);
};

} // namespace testsupport
