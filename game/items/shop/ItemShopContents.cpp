#include "game/items/shop/ItemShopContents.h"

#include <limits>

int32_t ItemShopContents::DiscountedPrice(int32_t price, int32_t discount)
{
    // Multiplying before dividing keeps whole products exact (100 at 41 % is 59, not 58).
    const float kept = static_cast<float>(100 - static_cast<int64_t>(discount));
    const float charged = static_cast<float>(price) * kept / 100.0f;
    // 2^31 is the first float past the int32 range; every float below it converts.
    constexpr float kLimit = 2147483648.0f;
    if (charged >= kLimit)
        return std::numeric_limits<int32_t>::max();
    if (charged <= -kLimit)
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(charged);
}

int32_t ItemShopContents::GetChargedPrice(int purchaseGrade, bool* blue) const
{
    constexpr int kFirstArmyKind = 5;
    constexpr int kLeafGrade = 2;
    if (itemKind >= kFirstArmyKind) {
        *blue = armyBluePrice > 0;
        return DiscountedPrice(*blue ? armyBluePrice : armyLeafPrice, GetFirstDiscount());
    }
    *blue = purchaseGrade != kLeafGrade;
    return *blue ? DiscountedPrice(bluePrice, GetFirstDiscount()) : DiscountedPrice(leafPrice, secondDiscount);
}
