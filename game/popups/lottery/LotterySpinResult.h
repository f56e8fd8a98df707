#pragma once
// The spin reply of the lottery, cleared before each spin.

#include <string>

struct LotterySpinResult {
    static constexpr int kTicketRemainCount = 20;

    // 0 success, 1 failure with the server's message, others: not enough to pay.
    int ret = 0;
    std::string message;
    int rank = 0;
    int blue = 0;
    int leaf = 0;
    int exp = 0;
    int goodstype = 0;
    int data1 = 0;
    int data2 = 0;
    int data3 = 0;
    int data4 = 0;
    int itemDbSeq = 0;
    int upgrade = 0;
    int option1 = 0;
    int option2 = 0;
    int optionValue1 = 0;
    int optionValue2 = 0;
    int ticketTotal = 0;
    int ticketOut = 0;
    int ticketRemain[kTicketRemainCount] = {};
};
