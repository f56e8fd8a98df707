/*
 * Works out soul recharges on demand: no background timer runs, only the time of the next charge
 * is stored. Charge catches up on the intervals passed since then, and SecondsToNextCharge only
 * reads.
 */
#include "tools/local_world/store/SoulClock.h"

#include "tools/local_world/store/SqliteStatement.h"
#include "tools/local_world/store/WorldStore.h"

#include <algorithm>

namespace localworld {

void SoulClock::Charge(int seq, int64_t now)
{
    PlayerRecord player = m_store.LoadPlayer(seq);
    int64_t next = NextCharge(seq);
    if (Full(player)) {
        if (next != 0)
            PutNextCharge(seq, 0);
        return;
    }
    if (next == 0) {
        PutNextCharge(seq, now + kChargeSeconds);
        return;
    }
    if (now < next)
        return;
    // With next at 1000 and now at 2250, 1250 / 600 + 1 gives 3 charges, and next moves to 2800,
    // keeping the part-interval already waited. With 8 of 10 souls and no bonus only 2 are added,
    // and the timer stops. The room is above zero here, as full players returned earlier.
    const int64_t charges = (now - next) / kChargeSeconds + 1;
    player.soul += std::min(charges, player.soulMax - player.soul - player.soulBonus);
    m_store.SavePlayer(seq, player);
    next += charges * kChargeSeconds;
    PutNextCharge(seq, Full(player) ? 0 : next);
}

int64_t SoulClock::SecondsToNextCharge(int seq, const PlayerRecord& player, int64_t now)
{
    const int64_t next = NextCharge(seq);
    if (Full(player) || next == 0)
        return kChargeSeconds;
    return std::max<int64_t>(next - now, 0);
}

bool SoulClock::Full(const PlayerRecord& player)
{
    return player.soul + player.soulBonus >= player.soulMax;
}

int64_t SoulClock::NextCharge(int seq)
{
    SqliteStatement statement(m_store.Connection(), "SELECT next_charge FROM soul_charges WHERE seq = ?");
    statement.Bind(1, seq);
    return statement.Step() ? statement.Int(0) : 0;
}

void SoulClock::PutNextCharge(int seq, int64_t next)
{
    SqliteStatement(m_store.Connection(), "INSERT OR REPLACE INTO soul_charges (seq, next_charge) VALUES (?, ?)")
        .Bind(1, seq)
        .Bind(2, next)
        .Run();
}

} // namespace localworld
