/*
 * Works out how much soul a player regained while away. Apply copies the saved values, then turns
 * the time since the save's date stamp into charges, with the bonus soul counted against the
 * maximum. Dates are compared field by field rather than through a calendar.
 */
#include "game/foundation/player/SoulRestore.h"

#include "game/foundation/player/CurrentDate.h"
#include "game/foundation/player/PlayerValues.h"
#include "game/foundation/saves/PlayerSaveRecord.h"

#include <algorithm>

namespace {

constexpr int kFullRechargeDays = 5;
constexpr int kDaysPerMonth = 30;
constexpr double kLongestSpan = 1e12;

// Truncated toward zero; values from a file that no clock produces (not a number, huge)
// are held to a bounded range.
int64_t WholeSeconds(double seconds)
{
    // Only a not-a-number value differs from itself; casting it, or a huge value, to an integer
    // would be undefined.
    if (!(seconds == seconds))
        return 0;
    return static_cast<int64_t>(std::clamp(seconds, -kLongestSpan, kLongestSpan));
}

} // namespace

bool SoulRestore::IsFreshStart(const PlayerValues& values)
{
    return values.soul <= 0 && values.bonusSoul <= 0 && values.soulChargeInterval <= 0.0 &&
           values.nextSoulChargeTime <= 0.0;
}

int64_t SoulRestore::ElapsedSeconds(const CurrentDate& then, const CurrentDate& now, bool* longAgo)
{
    int64_t years = static_cast<int64_t>(now.year) - then.year;
    int64_t months = static_cast<int64_t>(now.month) - then.month;
    int64_t days = static_cast<int64_t>(now.day) - then.day;
    // Borrows a month of 30 days: 28 March to 2 April gives 1 month and -26 days, which becomes 0
    // months and 4 days.
    if (days < 0) {
        months -= 1;
        days += kDaysPerMonth;
    }
    *longAgo = years > 0 || months > 0 || days > kFullRechargeDays;
    // Negative differences cancel on the way down: 23:50 to 00:10 the next day is 1 hour, then 20
    // minutes.
    const int64_t hours = days * 24 + (static_cast<int64_t>(now.hour) - then.hour);
    const int64_t minutes = hours * 60 + (static_cast<int64_t>(now.minute) - then.minute);
    const int64_t seconds = minutes * 60 + WholeSeconds(now.second - then.second);
    return std::max<int64_t>(seconds, 0);
}

void SoulRestore::Apply(const PlayerSaveRecord& file, const CurrentDate& now, PlayerValues* values)
{
    if (!IsFreshStart(*values))
        return;
    values->soul = file.soul;
    values->bonusSoul = file.bonusSoul;
    values->soulChargeInterval = file.chargeInterval;
    values->nextSoulChargeTime = file.nextChargeTime;
    const int64_t room = static_cast<int64_t>(values->maxSoul) - file.bonusSoul;
    if (static_cast<int64_t>(file.soul) + file.bonusSoul >= values->maxSoul)
        return;
    bool longAgo = false;
    const int64_t elapsed = ElapsedSeconds(file.date, now, &longAgo);
    if (longAgo) {
        values->soul = static_cast<int32_t>(room);
        values->nextSoulChargeTime = 0.0;
        return;
    }
    const int64_t interval = WholeSeconds(file.chargeInterval);
    if (interval < 1)
        return;
    int64_t charges = elapsed / interval;
    // With an interval of 600, 1500 elapsed seconds give 2 charges and a remainder of 300; a saved
    // next charge time of 200 fits in that remainder and adds a third.
    if (WholeSeconds(file.nextChargeTime) <= elapsed % interval)
        charges += 1;
    values->soul = static_cast<int32_t>(std::min(room, static_cast<int64_t>(file.soul) + charges));
    values->nextSoulChargeTime = 0.0;
}
