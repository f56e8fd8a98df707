/*
 * Works out an offer's discounted prices in two ways that can differ by one, because one truncates
 * the remainder and the other the discount.
 */
#include "game/store/SpecialOffer.h"

#include <limits>

namespace {

// Truncated toward zero and held at the int32 range's ends (2^31 is the first float past it).
int32_t Truncated(float value)
{
    // Casting a float outside the int32 range is undefined, so the ends are handled before the
    // cast.
    constexpr float kLimit = 2147483648.0f;
    if (value >= kLimit)
        return std::numeric_limits<int32_t>::max();
    if (value <= -kLimit)
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

} // namespace

int32_t SpecialOffer::ChargedPrice(int32_t price) const
{
    // Returning early also spares undiscounted prices above 16,777,216 the rounding of a float.
    if (discount == 0 || price <= 0)
        return price;
    const float value = static_cast<float>(price);
    // 99 at 25 %: 99 - 24.75 = 74.25, charged as 74.
    return Truncated(value - value * (static_cast<float>(discount) / 100.0f));
}

int32_t SpecialOffer::ShownPrice(int32_t price) const
{
    // 99 at 25 %: 24.75 becomes 24, so 75 is shown.
    const int64_t off = Truncated(static_cast<float>(price) * static_cast<float>(discount) / 100.0f);
    const int64_t shown = static_cast<int64_t>(price) - off;
    if (shown > std::numeric_limits<int32_t>::max())
        return std::numeric_limits<int32_t>::max();
    if (shown < std::numeric_limits<int32_t>::min())
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(shown);
}
