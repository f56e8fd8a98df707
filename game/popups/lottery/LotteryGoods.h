#pragma once
// One prize card of the lottery's strip (one "data" element of the prize list).

#include <cstdint>

enum LotteryGoodsType {
    kLotteryBlue = 0,
    kLotteryLeaf = 1,
    kLotteryHeroExp = 2,
    kLotteryArmyLevelUp = 3,
    kLotterySkillLevelUp = 4,
    kLotteryPet = 5,
    kLotteryItem = 6,
    kLotterySpecial = 7,
};

struct LotteryGoods {
    // The card's identity and its place 1..N in the list.
    int rank = 0;
    int maxgoods = 0;
    // Prizes left; 0 shows the sold-out stamp.
    int remaingoods = 0;
    int goodstype = 0;
    int data1 = 0;
    int data2 = 0;
    int data3 = 0;
    int data4 = 0;
    char text[128] = {};
};
