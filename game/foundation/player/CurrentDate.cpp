/*
 * Hands out one stamp, created on first use and never destroyed, whose fields Refresh overwrites
 * with the timer's local date.
 */
#include "game/foundation/player/CurrentDate.h"

#include "engine/platform/input/VtTimer.h"

CurrentDate* CurrentDate::GetInstance()
{
    static CurrentDate* instance = new CurrentDate();
    return instance;
}

void CurrentDate::Refresh()
{
    VtLocalDate date;
    VtTimer::GetLocalDate(&date);
    year = date.year;
    month = date.month;
    day = date.day;
    hour = date.hour;
    minute = date.minute;
    second = date.second;
}
