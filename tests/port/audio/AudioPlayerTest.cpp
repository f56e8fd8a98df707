/*
 * Plays short generated tones on the process's audio device and checks looping, resuming, delayed
 * start, rewinding and volume limits. Tone writes a new file and creates a player for it; WaitFor
 * then polls the player, since playback goes on while the test thread sleeps. Most tests measure
 * real time, so their bounds leave room for a slow machine.
 */
#include "port/audio/AudioPlayer.h"

#include "port/audio/AudioDevice.h"
#include "port/core/Clock.h"
#include "tests/support/app/TestRoots.h"
#include "tests/support/app/WaitLimit.h"
#include "tests/support/sounds/WavFixtureWriter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

namespace {

using testsupport::TestRoots;
using testsupport::WavFixture;
using testsupport::WavFixtureWriter;

class AudioPlayerTest : public testing::Test {
  protected:
    // A fatal failure here makes GoogleTest skip the test body, so no test runs without a device.
    void SetUp() override { ASSERT_TRUE(port::AudioDevice::Instance().Open()); }

    std::unique_ptr<port::AudioPlayer> Tone(double seconds, int channels = 1)
    {
        WavFixture f;
        f.seconds = seconds;
        f.channels = channels;
        // The counter gives each tone its own file, so a second one does not overwrite a file that
        // an earlier player may still read.
        const std::string path = m_roots.Base() + "/tone" + std::to_string(m_files++) + ".wav";
        WavFixtureWriter::Write(path, f);
        return port::AudioPlayer::Create(path);
    }

    // Seconds until `done` holds, or -1 after `limit` seconds.
    static double WaitFor(const std::function<bool()>& done, double limit)
    {
        const auto start = std::chrono::steady_clock::now();
        for (;;) {
            // Time is taken before the check, and the check comes before the limit, so a condition
            // that holds at the last look still counts.
            const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            if (done())
                return elapsed;
            if (elapsed > limit)
                return -1;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    TestRoots m_roots;
    int m_files = 0;
};

TEST_F(AudioPlayerTest, LoopCountPlaysThatManyExtraTimesThenEndsAtTimeZero)
{
    auto player = Tone(0.1);
    ASSERT_TRUE(player);
    player->SetNumberOfLoops(2);
    player->Play();
    const double playedFor = WaitFor([&] { return !player->IsPlaying(); }, testsupport::kWaitLimitSeconds);
    // Two extra loops make three passes of 0.1 s, 0.3 s in all. The bound of 0.25 allows some
    // slack but rules out two passes, which take 0.2.
    EXPECT_GE(playedFor, 0.25);
    EXPECT_LT(playedFor, 1.5);
    EXPECT_EQ(0.0, player->CurrentTime());
}

TEST_F(AudioPlayerTest, EndlessLoopKeepsPlayingAndStopRewinds)
{
    auto player = Tone(0.05);
    ASSERT_TRUE(player);
    player->SetNumberOfLoops(-1);
    player->Play();
    // Eight times the length of the tone, so a player that stopped after a few passes would be
    // noticed.
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    EXPECT_TRUE(player->IsPlaying());
    player->Stop();
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_EQ(0.0, player->CurrentTime());
}

TEST_F(AudioPlayerTest, PlayingAgainContinuesInsteadOfRestarting)
{
    auto player = Tone(1.0);
    ASSERT_TRUE(player);
    player->Play();
    ASSERT_GE(WaitFor([&] { return player->CurrentTime() > 0.2; }, testsupport::kWaitLimitSeconds), 0);
    player->Play();
    // A restart would have put the time back to nearly zero.
    EXPECT_GT(player->CurrentTime(), 0.2);
}

// The device time is the monotonic clock, here held still until the start is due.
TEST_F(AudioPlayerTest, DelayedStartWaitsForTheDeviceTime)
{
    // The clock source keeps its own share of the value, which therefore stays valid after the
    // test returns. It is atomic because other threads may read the clock.
    auto now = std::make_shared<std::atomic<double>>(100.0);
    port::Clock::SetMonotonicSource([now] { return now->load(); });
    auto player = Tone(1.0);
    ASSERT_TRUE(player);
    const double start = port::AudioDevice::CurrentTime() + 0.3;
    player->PlayAtTime(start);
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    // A player that ignored the delay would have moved on during the sleep.
    EXPECT_EQ(0.0, player->CurrentTime()) << "the device time has not reached the start";
    now->store(start);
    ASSERT_GE(WaitFor([&] { return player->CurrentTime() > 0.0; }, testsupport::kWaitLimitSeconds), 0);
    EXPECT_GE(port::AudioDevice::CurrentTime(), start);
}

TEST_F(AudioPlayerTest, VolumeIsClampedAndMoreThanStereoIsRefused)
{
    auto player = Tone(0.1);
    ASSERT_TRUE(player);
    player->SetVolume(2.0);
    EXPECT_EQ(1.0, player->Volume());
    player->SetVolume(-1.0);
    EXPECT_EQ(0.0, player->Volume());
    EXPECT_FALSE(Tone(0.1, 6));
}

} // namespace
