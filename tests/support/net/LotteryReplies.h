#pragma once
// Replies of the game server's lottery scripts: "gochadata.php" (the prize list) and
// "gochaspin.php" (one spin). No GoogleTest here.

#include "tests/support/net/XmlReply.h"

#include <string>
#include <vector>

namespace testsupport {

class LotteryReplies {
  public:
    struct Card {
        int rank = 1;
        int remaingoods = 5;
        int goodstype = 0;
        int data1 = 10;
        int data2 = 0;
        int data3 = 0;
        int data4 = 0;
        std::string text = "prize";
    };
    struct Spin {
        int ret = 0;
        std::string retmsg;
        int rank = 1;
        int blue = 100;
        int leaf = 50;
        int exp = 0;
        int goodstype = 0;
        int data1 = 10;
        int data2 = 0;
        int data3 = 0;
        int data4 = 0;
        int itemDbSeq = 0;
        int ticketTotal = 100;
        int ticketOut = 1;
        // "v_ticketremain0".. in order.
        std::vector<int> ticketRemain;
        // -1 leaves out "socialpoint".
        int myPoint = -1;
    };

    // `count` cards of ranks 1..count (blue prizes of 10 × rank), time index 3.
    static std::vector<Card> Cards(int count);
    static XmlReply PrizeList(const std::vector<Card>& cards, int leafPrice);
    static XmlReply SpinReply(const Spin& spin);
};

} // namespace testsupport
