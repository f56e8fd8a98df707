/*
 * Subtracts a two-currency price from a player record in memory; saving the record is left to the
 * caller.
 */
#include "tools/local_world/scripts/Payment.h"

#include "tools/local_world/scripts/ScriptRefusal.h"
#include "tools/local_world/store/WorldRecords.h"

namespace localworld {

void Payment::TakeFrom(PlayerRecord* player) const
{
    // A negative price would pass the balance tests and then add currency when subtracted.
    if (blue < 0 || leaf < 0 || player->blue < blue || player->leaf < leaf)
        throw ScriptRefusal("the price is not paid for");
    player->blue -= blue;
    player->leaf -= leaf;
}

} // namespace localworld
