/*
 * Runs particle emitters and the rain frame by frame and checks their counters, positions, alphas
 * and pixels. The first fixture needs no graphics context: it sets a measured frame rate, creates
 * an emitter from a descriptor and reads its state after each update. The frame rate has to be
 * settled first, because the emitter derives from it how many updates make one step. The second
 * fixture writes sprites, loads the particle sheet and draws to a GL surface to count inked pixels
 * and draw calls.
 */
#include "game/foundation/ui/Particle.h"

#include "engine/graphics/Vtgraphic.h"
#include "engine/platform/input/VtTimer.h"
#include "engine/sprite/VtSpriteNSymbol.h"
#include "game/foundation/resources/SpriteDataManager.h"
#include "game/foundation/resources/SpriteDataManagerAtlas.h"
#include "game/foundation/resources/SpriteSheet.h"
#include "game/foundation/tables/GameDataTable.h"
#include "game/foundation/ui/ParticleEmitter.h"
#include "game/foundation/ui/ParticleEmitterDesc.h"
#include "game/foundation/ui/ParticleManager.h"
#include "game/foundation/ui/ParticleObject.h"
#include "game/foundation/ui/ParticleRain.h"
#include "port/core/Clock.h"
#include "tests/support/app/FrameClock.h"
#include "tests/support/app/testbeds/SpriteTestEnvironment.h"
#include "tests/support/render/GlCallCounter.h"
#include "tests/support/render/GlTestContext.h"
#include "tests/support/sprites/ParticleSpriteFixture.h"

#include <algorithm>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Indexes into ParticleEmitterDesc::kStored: the first record emits a few particles a step, the
// second fills its 32 slots in one step.
constexpr int kStream = 0;
constexpr int kBurst = 1;

class Particle : public ::testing::Test {
  protected:
    Particle()
    {
        // The real time stands still for the whole test. The destructor hands over an empty
        // source, so the constant does not outlive the fixture.
        port::Clock::SetRealTimeSource([] { return 1700000000.0; });
        symbol.sourceRect = VtRect::Make(0, 0, 16, 8);
        symbol.BuildTexturePoints();
    }
    ~Particle() override { port::Clock::SetRealTimeSource({}); }

    // Runs frames of 1 / fps until the frame timer has measured that rate over a window.
    void SetFrameRate(double fps)
    {
        // Gives up after 4 * fps frames, which is four seconds of game time: 40 frames at 10 fps.
        for (int i = 0; i < 4 * fps && std::abs(VtTimer::GetFps() - fps) > 0.01; ++i)
            clock.Frame(1.0 / fps);
        // An ASSERT in a helper leaves the helper alone. The calling test is marked as failed but
        // runs on.
        ASSERT_NEAR(fps, VtTimer::GetFps(), 0.01);
    }

    static ParticleEmitterDesc Stored(int n)
    {
        // n must be below kStoredCount; nothing checks it here.
        return ParticleEmitterDesc::FromBytes(ParticleEmitterDesc::kStored[n].data());
    }

    // One particle flying straight right at `speed` / 8 units a step.
    static ParticleEmitterDesc Single(int life, int speed)
    {
        // With one slot, the particle that leaves at creation is the whole burst, so
        // GetParticle(0) is the one to watch. Fields not set here keep the descriptor's defaults,
        // and tests change single fields on the returned copy.
        ParticleEmitterDesc desc;
        desc.slotCount = 1;
        desc.burstSize = 1;
        desc.life = static_cast<int16_t>(life);
        desc.speed = static_cast<int16_t>(speed);
        desc.startAlpha = 80;
        return desc;
    }

    testsupport::FrameClock clock;
    VtSpriteNSymbol symbol;
    // The emitter is given the address of symbol. Declared after it, the emitter is destroyed
    // first.
    ParticleEmitter emitter;
};

TEST_F(Particle, StoredDescriptorsDecodeFromTheirBytes)
{
    // Each row lists the 23 values in the order in which `decoded` collects them below, so a new
    // field has to be added at the same place in both.
    const std::vector<int16_t> expected[] = {
        {360, 0, 0, 5, 5, 32, 0, 0, 6, 12, 200, 100, 0, 0, 1, 0, 0, 100, 50, 2, 15, 0, 1},
        {360, 0, 0, 0, 32, 32, 0, 0, 12, 24, 300, 150, 0, 0, 1, 10, 10, 100, 10, 2, 20, 0, 1},
    };
    for (int n = 0; n < ParticleEmitterDesc::kStoredCount; ++n) {
        const ParticleEmitterDesc d = Stored(n);
        const std::vector<int16_t> decoded = {
            d.angleSpread, d.baseAngle,       d.emissionPeriod, d.burstSpread,      d.burstSize,
            d.slotCount,   d.areaWidth,       d.areaHeight,     d.lifeSpread,       d.life,
            d.speed,       d.speedJitter,     d.gravityX,       d.gravityY,         d.fadeMode,
            d.endAlpha,    d.endAlphaSpread,  d.startAlpha,     d.startAlphaSpread, d.spinDirection,
            d.spinSpeed,   d.spinSpeedSpread, d.transformFlag};
        EXPECT_EQ(expected[n], decoded) << "record " << n;
    }
    // The low byte comes first: FE FF is 0xFFFE, which is -2 as a signed 16-bit value. Read the
    // other way round it would be -257, and unsigned 65534. The remaining bytes are zero.
    const uint8_t negative[ParticleEmitterDesc::kByteSize] = {0xFE, 0xFF};
    EXPECT_EQ(-2, ParticleEmitterDesc::FromBytes(negative).angleSpread) << "values are signed little-endian";
}

TEST_F(Particle, TheBurstThrowsAll32OnItsFirstEmissionStep)
{
    SetFrameRate(10);
    emitter.Create(Stored(kBurst), 400, 240, &symbol);
    EXPECT_EQ(1, emitter.GetEmittedCount()) << "the first particle leaves at creation";
    emitter.Update();
    // The record asks for 32 in a burst, but one slot was used at creation, so the step can add
    // just the 31 that are left.
    EXPECT_EQ(32, emitter.GetEmittedCount());
    EXPECT_EQ(32, emitter.GetLiveCount());
    // The bound of 100 updates keeps an emitter that never finishes from hanging the test.
    for (int i = 0; i < 100 && !emitter.IsFinished(); ++i)
        emitter.Update();
    EXPECT_TRUE(emitter.IsFinished());
    EXPECT_EQ(0, emitter.GetLiveCount());
    EXPECT_EQ(32, emitter.GetEmittedCount()) << "never more than its slots";
}

TEST_F(Particle, TheStreamEmitsAboutFiveAStepUntil32HaveFlown)
{
    SetFrameRate(10);
    emitter.Create(Stored(kStream), 400, 240, &symbol);
    std::vector<int> perStep;
    // At 10 fps each update is one step, so an entry in perStep is the number emitted by one step.
    // The size limit ends the loop if emission stalls.
    while (emitter.GetEmittedCount() < 32 && perStep.size() < 100) {
        const int before = emitter.GetEmittedCount();
        emitter.Update();
        perStep.push_back(emitter.GetEmittedCount() - before);
    }
    ASSERT_EQ(32, emitter.GetEmittedCount());
    for (int n : perStep)
        EXPECT_LE(n, 9) << "5 + [-5, 5)";
    // One particle left at creation, so 31 remain, and three steps of at most 9 give 27: four
    // steps are the least possible. The upper limit of 16 is no such hard bound; it relies on the
    // random counts averaging about two a step or more.
    EXPECT_GE(perStep.size(), 4u);
    EXPECT_LE(perStep.size(), 16u);
    // By now particles have had time to die, yet their slots must not be filled again.
    for (int i = 0; i < 50; ++i)
        emitter.Update();
    EXPECT_EQ(32, emitter.GetEmittedCount());
}

TEST_F(Particle, StepsFollowTheFrameRate)
{
    struct Case {
        double fps;
        int updates;
        int steps;
    };
    // Below 13 fps every frame steps; at 60 fps (divisor 4) the first update steps at once.
    const Case cases[] = {{10, 6, 6}, {5, 3, 3}, {30, 6, 3}, {60, 9, 3}};
    // At 30 fps every second update steps, so 6 updates give 3 steps. At 60 fps the steps fall on
    // updates 1, 5 and 9.
    for (const Case& c : cases) {
        SetFrameRate(c.fps);
        // A life of 1000 steps keeps the particle alive through all the updates of a case.
        emitter.Create(Single(1000, 8), 0, 0, &symbol);
        for (int i = 0; i < c.updates; ++i)
            emitter.Update();
        EXPECT_EQ(c.steps, emitter.GetStepCount()) << c.fps << " fps";
    }
}

TEST_F(Particle, AParticleOfLifeOneMovesOnceAndDies)
{
    SetFrameRate(10);
    emitter.Create(Single(1, 80), 0, 0, &symbol);
    ASSERT_TRUE(emitter.GetParticle(0).alive);
    emitter.Update();
    EXPECT_FALSE(emitter.GetParticle(0).alive);
    // Speed 80 is 80 / 8 = 10 units a step. The last step still moves the particle before it dies.
    EXPECT_EQ(10, emitter.GetParticle(0).x);
    EXPECT_EQ(0, emitter.GetParticle(0).y);
    emitter.Update();
    EXPECT_TRUE(emitter.IsFinished());
    EXPECT_EQ(10, emitter.GetParticle(0).x) << "a dead particle stays";
}

TEST_F(Particle, OnlyFadeModesOneAndTwoFade)
{
    SetFrameRate(10);
    const int fadeModes[] = {0, 1, 2, 3};
    for (int mode : fadeModes) {
        ParticleEmitterDesc desc = Single(8, 8);
        desc.fadeMode = static_cast<int16_t>(mode);
        emitter.Create(desc, 0, 0, &symbol);
        // Four of the eight steps of life run, so a fading particle stands at 80 - 4 * 10 = 40 and
        // the others keep 80.
        for (int i = 0; i < 4; ++i)
            emitter.Update();
        // (80 - 0) / 8 = 10 a step.
        const int expected = (mode == 1 || mode == 2) ? 40 : 80;
        EXPECT_EQ(expected, emitter.GetParticle(0).alpha) << "fade mode " << mode;
    }
}

TEST_F(Particle, GravityPullsFromTheSecondStepOn)
{
    SetFrameRate(10);
    // Speed 0 leaves gravity as the one cause of movement.
    ParticleEmitterDesc desc = Single(10, 0);
    desc.gravityY = 8;
    emitter.Create(desc, 0, 0, &symbol);
    std::vector<int> ys;
    for (int i = 0; i < 4; ++i) {
        emitter.Update();
        ys.push_back(emitter.GetParticle(0).y);
    }
    // Gravity 8 adds 8 / 8 = 1 unit a step to the fall, and the position moves before that takes
    // effect: the steps are 0, 1, 2 and 3 units long, which sum to 0, 1, 3 and 6.
    EXPECT_EQ((std::vector<int>{0, 1, 3, 6}), ys);
}

TEST_F(Particle, ReleaseAndRestart)
{
    SetFrameRate(10);
    emitter.Create(Single(1, 8), 0, 0, &symbol);
    emitter.Update();
    emitter.Update();
    ASSERT_TRUE(emitter.IsFinished());
    // Restart takes no arguments: it reuses the descriptor, position and symbol of the last
    // Create, and the first particle leaves at once as it does there.
    emitter.Restart();
    EXPECT_FALSE(emitter.IsFinished());
    EXPECT_EQ(1, emitter.GetLiveCount());
    emitter.Release();
    EXPECT_EQ(0, emitter.GetSlotCount());
    // After Release there are no slots, and an update must cope with that and still report the
    // emitter as finished.
    emitter.Update();
    EXPECT_TRUE(emitter.IsFinished());
    emitter.Create(Single(1, 8), 0, 0, nullptr);
    EXPECT_TRUE(emitter.IsFinished()) << "no symbol, no burst";
}

TEST_F(Particle, RainKeepsAtMost30DropsUntilCleared)
{
    ParticleManager* particles = ParticleManager::GetInstance();
    // Kinds other than kRain are refused and add no object, so the count stays 0.
    EXPECT_FALSE(particles->AddRain(2));
    EXPECT_FALSE(particles->AddRain(0));
    EXPECT_EQ(0, particles->GetCount());
    ASSERT_TRUE(particles->AddRain(ParticleManager::kRain));
    ASSERT_EQ(1, particles->GetCount());
    ParticleObject* rain = particles->GetObject(0);
    EXPECT_EQ(30, rain->GetMaxCount());
    int most = 0;
    for (int frame = 0; frame < 400; ++frame) {
        clock.Frame(0.05);
        particles->UpdateAll();
        // The highest count over 400 frames (20 s) is kept, because the count in a single frame
        // may be lower. It has to reach 30 and never pass it.
        most = std::max(most, rain->GetElementCount());
    }
    EXPECT_EQ(30, most);
    EXPECT_EQ(1, particles->GetCount()) << "a continuous rain always has drops";
    EXPECT_FALSE(rain->IsDone());
    // `rain` was obtained from the manager and is not used after this call.
    particles->Clear();
    EXPECT_EQ(0, particles->GetCount());
}

} // namespace

namespace {

using testsupport::ParticleSpriteFixture;
using testsupport::Rgba;

// The order in SetUp matters: the sprite files are written first, then the tables are initialised,
// and then the particle sheet is fetched from the atlas. The fixture does not delete the sheet
// pointer.
class ParticleDrawing : public ::testing::Test {
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(ParticleSpriteFixture::Write(env.Bundle()));
        GameDataTable::GetInstance()->Initialize();
        particles = SpriteDataManagerAtlas::GetInstance()->Get(kSheetParticle);
        ASSERT_NE(nullptr, particles);
        Vtgraphic_Clear(0, 0, 0);
    }

    static bool IsSymbolColor(const Rgba& pixel, int symbol)
    {
        const uint8_t* color = ParticleSpriteFixture::kSymbolColors[symbol];
        // The match is exact, so a pixel blended with the background does not count as the
        // symbol's colour.
        return pixel.r == color[0] && pixel.g == color[1] && pixel.b == color[2];
    }

    int CountInked()
    {
        const std::vector<uint8_t> pixels = env.Gl().ReadPixels();
        int inked = 0;
        // Four bytes make a pixel. Alpha is left out, so a pixel counts as inked when its red,
        // green or blue differs from the black ground.
        for (size_t i = 0; i < pixels.size(); i += 4)
            inked += (pixels[i] | pixels[i + 1] | pixels[i + 2]) != 0;
        return inked;
    }

    testsupport::SpriteTestEnvironment env;
    testsupport::FrameClock clock;
    SpriteDataManager* particles = nullptr;
};

TEST_F(ParticleDrawing, AnEmitterDrawsItsSymbolCentredOnEachParticle)
{
    ParticleEmitterDesc desc;
    desc.slotCount = 1;
    desc.life = 10;
    desc.startAlpha = 100;
    ParticleEmitter emitter;
    // No update follows, so the particle is still at the emitter's position when it is drawn.
    emitter.Create(desc, 400, 240, particles->GetSymbol(1));
    emitter.Draw();
    // An 8 x 8 box turned by the particle's random rotation about its middle.
    EXPECT_TRUE(IsSymbolColor(env.Gl().LogicalPixelAt(400, 240), 1));
    // A box of 8 x 8 reaches at most 4 * sqrt(2), about 5.7 units, from its middle, so a point 7
    // units away is outside at any rotation.
    EXPECT_FALSE(IsSymbolColor(env.Gl().LogicalPixelAt(407, 240), 1));
    EXPECT_FALSE(IsSymbolColor(env.Gl().LogicalPixelAt(400, 233), 1));
    // The area stays 8 * 8 = 64 pixels, but a turned edge covers some more or fewer pixel centres,
    // hence the tolerance of 8.
    EXPECT_NEAR(64, CountInked(), 8);

    Vtgraphic_Clear(0, 0, 0);
    emitter.Release();
    emitter.Draw();
    EXPECT_EQ(0, CountInked());
}

TEST_F(ParticleDrawing, AnEmittersParticlesGoOutInOneDrawCallWhateverTheirAlphas)
{
    // A fading stream: particles of several ages, each with its own alpha.
    ParticleEmitterDesc desc = ParticleEmitterDesc::FromBytes(ParticleEmitterDesc::kStored[kStream].data());
    desc.fadeMode = 1;
    ParticleEmitter emitter;
    emitter.Create(desc, 400, 240, particles->GetSymbol(1));
    // Emission is random: frames go on until several particles live.
    for (int i = 0; i < 40 && (i < 4 || emitter.GetLiveCount() < 2); ++i) {
        clock.Frame(0.1);
        emitter.Update();
    }
    ASSERT_GT(emitter.GetLiveCount(), 1);
    // Reset directly before Draw, so that the clear in SetUp is not counted.
    testsupport::GlCallCounter::Reset();
    emitter.Draw();
    // The particles may lie over one another and fade.
    EXPECT_GT(CountInked(), 0);
    EXPECT_EQ(1, testsupport::GlCallCounter::Read().drawCalls);
}

TEST_F(ParticleDrawing, RainDrawsSymbolsOfTheParticleSet)
{
    ParticleManager* manager = ParticleManager::GetInstance();
    ASSERT_TRUE(manager->AddRain(ParticleManager::kRain));
    // 20 frames of 0.1 s give the rain two seconds to produce drops before the one draw.
    for (int frame = 0; frame < 20; ++frame) {
        clock.Frame(0.1);
        manager->UpdateAll();
    }
    manager->DrawAll();
    EXPECT_GT(CountInked(), 0);
    Vtgraphic_Clear(0, 0, 0);
    // The manager is a singleton, so clearing it also keeps these drops from reaching a later test
    // in the same process.
    manager->Clear();
    manager->DrawAll();
    EXPECT_EQ(0, CountInked());
}

} // namespace
