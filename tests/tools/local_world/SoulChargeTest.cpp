// The world's soul recharge on an injected clock: one soul every charge interval, counted
// from the moment the souls fell below the maximum, never past it; every reply that carries
// the seconds to the next charge sends the world's own.

#include "port/core/Clock.h"
#include "tests/tools/local_world/LocalWorld.h"
#include "tools/local_world/store/SoulClock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using localworld::SoulClock;
using localworldtest::RunSql;
using localworldtest::ScriptReply;
using localworldtest::SignedInWorld;

constexpr int kMaxSoul = 10;
constexpr int64_t kInterval = SoulClock::kChargeSeconds;

class SoulCharge : public SignedInWorld {
  protected:
    void SetUp() override
    {
        SignedInWorld::SetUp();
        // Half a second into a whole second, so no reading straddles one.
        m_start = std::floor(port::Clock::RealTime()) + 0.5;
        At(0);
    }
    void TearDown() override { port::Clock::SetRealTimeSource({}); }

    void At(int64_t seconds)
    {
        const double now = m_start + static_cast<double>(seconds);
        port::Clock::SetRealTimeSource([now] { return now; });
    }
    ScriptReply Start() const { return StartStage(Seq() + "&email=" + kEmail, 0, 0); }

    double m_start = 0;
};

TEST_F(SoulCharge, SoulsComeBackOneAnIntervalFromTheFirstSpendUpToTheMaximum)
{
    const ScriptReply first = Start();
    ASSERT_EQ(1, first.Int("ret")) << first.body;
    const int price = kMaxSoul - first.Int("soul");
    ASSERT_GT(price, 0);
    EXPECT_EQ(kInterval, first.Int("soultime")) << "the timer starts at the first spend";

    At(200);
    const ScriptReply second = Start();
    ASSERT_EQ(1, second.Int("ret")) << second.body;
    EXPECT_EQ(kMaxSoul - 2 * price, second.Int("soul"));
    EXPECT_EQ(kInterval - 200, second.Int("soultime")) << "a spend below the maximum keeps the running timer";

    const int spent = kMaxSoul - second.Int("soul");
    struct Reading {
        int64_t at;
        int soul;
        int64_t toNextCharge;
    };
    const Reading readings[] = {
        {kInterval - 1, kMaxSoul - spent, 1},
        {kInterval, kMaxSoul - spent + 1, kInterval},
        {2 * kInterval + 30, std::min(kMaxSoul, kMaxSoul - spent + 2), kInterval - 30},
        {6 * kInterval + 30, kMaxSoul, kInterval},
        {20 * kInterval, kMaxSoul, kInterval},
    };
    for (const Reading& reading : readings) {
        At(reading.at);
        const ScriptReply data = PlayerData(m_seq);
        EXPECT_EQ(reading.soul, data.Int("wMySoul")) << reading.at << " s after the first spend";
        const int64_t expected = data.Int("wMySoul") < kMaxSoul ? reading.toNextCharge : kInterval;
        EXPECT_EQ(expected, data.Int("wMySoulReaminSec")) << reading.at << " s after the first spend";
        EXPECT_EQ(kInterval, data.Int("wSoulChargeSec"));
    }

    At(20 * kInterval + 100);
    const ScriptReply fromFull = Start();
    EXPECT_EQ(kMaxSoul - price, fromFull.Int("soul"));
    EXPECT_EQ(kInterval, fromFull.Int("soultime")) << "a spend from the maximum starts a new timer";
    At(20 * kInterval + 100 + kInterval / 2);
    EXPECT_EQ(kInterval / 2, Call("coop_mysoul.php", Seq() + "&email=" + kEmail).Int("soultime"));
}

// Souls set below the maximum at 0 s, read again later: the bonus souls fill the box too, and a
// reading between two charges keeps the part of the interval already waited.
TEST_F(SoulCharge, ChargesStopWhereSoulsAndBonusSoulsFillTheBoxAndKeepTheTimeWaited)
{
    const struct {
        const char* what;
        int soul, bonus;
        int64_t at;
        int soulThen;
        int64_t toNextCharge;
    } cases[] = {
        {"bonus souls fill the box", 2, 5, 10 * kInterval, kMaxSoul - 5, kInterval},
        {"bonus souls past the maximum", 1, 12, 3 * kInterval, 1, kInterval},
        {"two charges and 30 s", 0, 0, 2 * kInterval + 30, 2, kInterval - 30},
        {"two charges and 30 s beside bonus souls", 0, 4, 2 * kInterval + 30, 2, kInterval - 30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        At(0);
        RunSql(Database(), "DELETE FROM soul_charges");
        RunSql(Database(), "UPDATE players SET soul = " + std::to_string(c.soul) +
                               ", soul_bonus = " + std::to_string(c.bonus) +
                               ", soul_max = " + std::to_string(kMaxSoul) + " WHERE seq = " + std::to_string(m_seq));
        EXPECT_EQ(c.soul, PlayerData(m_seq).Int("wMySoul"));
        At(c.at);
        const ScriptReply data = PlayerData(m_seq);
        EXPECT_EQ(c.soulThen, data.Int("wMySoul"));
        EXPECT_EQ(c.bonus, data.Int("wMySoulBonus"));
        EXPECT_EQ(c.toNextCharge, data.Int("wMySoulReaminSec"));
    }
}

} // namespace
