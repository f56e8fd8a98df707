// Units that never fight: terrain objects on the ground line, the wave banner and the soul
// icon that flies to the currency bar.
#include "engine/graphics/Vtgraphic.h"
#include "game/foundation/events/EventQueue.h"
#include "game/foundation/resources/SpriteDataManagerAtlas.h"
#include "game/foundation/tables/GameDataTable.h"
#include "game/foundation/ui/MoneyManager.h"
#include "game/foundation/ui/TimeManager.h"
#include "game/units/UnitSoulEffect.h"
#include "game/units/UnitTerrainNormalObject.h"
#include "game/units/UnitWaveEffect.h"
#include "tests/support/app/standins/ScriptedRand.h"
#include "tests/support/app/testbeds/CharacterTestBed.h"
#include "tests/support/render/ColourArea.h"
#include "tests/support/render/InkRow.h"
#include "tests/support/sprites/UiSpriteFixtures.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace {

using testsupport::BattleSprites;
using testsupport::UiSpriteFixtures;

constexpr int kBannerLayer = 3;
// The wave banner's halves in the unit set.
constexpr int kBannerLeftHalf = 75;
constexpr int kBannerRightHalf = 76;

class EffectUnits : public testing::Test {
  protected:
    SpriteDataManager* Sprite(int id) { return SpriteDataManagerAtlas::GetInstance()->Get(id); }
    double Now() const { return TimeManager::GetInstance()->GetTotalTime(); }

    testsupport::CharacterTestBed m_bed;
};

TEST_F(EffectUnits, TerrainObjectStandsOnItsSegmentRaisedByItsLift)
{
    const struct {
        const char* name;
        GroundPoint start, end;
        float x;
        int roll;
        VtPoint position;
        float angle;
    } cases[] = {
        {"flat", {0, 400}, {100, 400}, 40, 17, {40, 383}, 0.0f},
        {"flat, highest lift", {0, 400}, {100, 400}, 40, 29, {40, 371}, 0.0f},
        {"flat, roll of 30", {0, 400}, {100, 400}, 40, 30, {40, 400}, 0.0f},
        {"rising", {0, 400}, {100, 300}, 25, 0, {25, 375}, -45.0f},
        {"vertical", {100, 400}, {100, 300}, 100, 5, {100, 295}, 90.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::ScriptedRand rolls({c.roll});
        UnitTerrainNormalObject object(&m_bed.Scene(), Sprite(BattleSprites::kPropSet), c.x, c.start, c.end, 4);
        EXPECT_NEAR(c.position.x, object.GetPosition().x, 1e-4);
        EXPECT_NEAR(c.position.y, object.GetPosition().y, 1e-4);
        EXPECT_NEAR(c.angle, object.GetSlopeAngle(), 1e-4);
        EXPECT_EQ(-(c.roll % 30), object.GetHeightOffset());
        EXPECT_EQ(0, object.GetKind());
        EXPECT_EQ(nullptr, object.GetBody());
    }
}

// Outside a battle there is no hero to come near: objects stay closed on their first step,
// one-step objects tilted back, and no mana orb is ever released.
TEST_F(EffectUnits, ObjectsWithoutAHeroStayClosedAndReleaseNoMana)
{
    const struct {
        int sprite, animation;
        float tilt;
    } cases[] = {
        {BattleSprites::kPropSet, 13, 80.0f},     // one step
        {BattleSprites::kCharacterSet, 13, 0.0f}, // five steps of 100 ms
        {BattleSprites::kCharacterSet, 9, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.animation);
        UnitTerrainNormalObject object(&m_bed.Scene(), Sprite(c.sprite), 40, {0, 400}, {100, 400}, c.animation);
        for (int frame = 0; frame < 180; ++frame) {
            m_bed.Clock().Frame(1.0 / 60);
            object.Update();
            object.Draw();
        }
        EXPECT_TRUE(object.IsClosed());
        EXPECT_EQ(0, object.GetStepIndex());
        EXPECT_EQ(c.tilt, object.GetTiltTween().GetX());
        BattleEvent event;
        EXPECT_FALSE(EventQueue::GetInstance()->Pop(&event));
    }
}

TEST_F(EffectUnits, WaveBannerOfKindOneEndsAtOnceKindZeroAfterItsSlideAndFade)
{
    auto* other = new UnitWaveEffect(&m_bed.Scene(), Sprite(BattleSprites::kUnitSet), 1);
    EXPECT_FALSE(other->IsAlive());
    ASSERT_TRUE(m_bed.Scene().AddObject(kBannerLayer, other));
    m_bed.Frame();
    EXPECT_EQ(0, m_bed.Scene().GetObjectCount(kBannerLayer));

    const double start = Now();
    auto* banner = new UnitWaveEffect(&m_bed.Scene(), Sprite(BattleSprites::kUnitSet), 0);
    EXPECT_FLOAT_EQ(400 - 1600, banner->GetSlideTween().GetX());
    EXPECT_FLOAT_EQ(400 + 1600, banner->GetSlideTween().GetY());
    ASSERT_TRUE(m_bed.Scene().AddObject(kBannerLayer, banner));
    double slidIn = 0;
    while (m_bed.Scene().GetObjectCount(kBannerLayer) > 0 && Now() - start < 10) {
        if (slidIn == 0 && banner->GetAlphaTween().GetX() >= 1.0f) {
            slidIn = Now() - start;
            EXPECT_FLOAT_EQ(400, banner->GetSlideTween().GetX());
            EXPECT_FLOAT_EQ(400, banner->GetSlideTween().GetY());
        }
        m_bed.Frame(1.0 / 60, true);
        if (m_bed.Scene().GetObjectCount(kBannerLayer) > 0)
            banner->Draw();
    }
    EXPECT_NEAR(0.75, slidIn, 2.5 / 60);
    EXPECT_NEAR(0.75 + 3.5, Now() - start, 4.0 / 60);
}

// The banner's halves, symbols 75 and 76, slide together a quarter of the screen down while
// they fade in from below zero; at the centre, the right half on top, they shake by up to 5
// points, a sign drawn for each axis every frame, while they fade out. Kind 1 draws nothing.
TEST_F(EffectUnits, WaveBannerDrawsItsHalvesSlidingTogetherThenShakingAsTheyFade)
{
    using testsupport::BoxColor;
    const BoxColor left = BattleSprites::Color(BattleSprites::kUnitSet, kBannerLeftHalf);
    const BoxColor right = BattleSprites::Color(BattleSprites::kUnitSet, kBannerRightHalf);
    auto draw = [](UnitWaveEffect& banner, std::initializer_list<int> rolls) {
        testsupport::ScriptedRand signs(rolls);
        Vtgraphic_Clear(1.0, 1.0, 1.0);
        banner.Draw();
    };
    // The colour drawn at that alpha over another.
    auto over = [](const BoxColor& top, double alpha, const BoxColor& below) {
        auto mix = [alpha](int a, int b) { return static_cast<uint8_t>(a * alpha + b * (1.0 - alpha) + 0.5); };
        return BoxColor{mix(top.r, below.r), mix(top.g, below.g), mix(top.b, below.b)};
    };
    const BoxColor white{255, 255, 255};
    auto find = [this](const BoxColor& colour) {
        return testsupport::FindColour(m_bed.Env().Gl(), 0, 0, 800, 480, colour, 4);
    };
    const int box = BattleSprites::BoxSide(BattleSprites::kUnitSet);

    UnitWaveEffect other(&m_bed.Scene(), Sprite(BattleSprites::kUnitSet), 1);
    draw(other, {});
    EXPECT_EQ(0, find(left).count + find(right).count) << "kind 1";

    UnitWaveEffect banner(&m_bed.Scene(), Sprite(BattleSprites::kUnitSet), 0);
    // 98 % into the slide: the halves 32 points either side of the centre, at alpha 0.96.
    m_bed.Clock().Frame(0.735);
    banner.Update();
    draw(banner, {1, 1});
    const testsupport::ColourArea sliding[] = {find(over(left, 0.96, white)), find(over(right, 0.96, white))};
    for (int half = 0; half < 2; ++half) {
        SCOPED_TRACE(half);
        EXPECT_NEAR(box * box, sliding[half].count, box);
        EXPECT_NEAR(half == 0 ? 368 : 432, sliding[half].centreX, 1.0);
        EXPECT_NEAR(120, sliding[half].centreY, 1.0);
    }

    // The slide has ended: both halves at the centre at full alpha, still.
    m_bed.Clock().Frame(0.02);
    banner.Update();
    ASSERT_FLOAT_EQ(1.0f, banner.GetAlphaTween().GetX());
    draw(banner, {1, 0});
    const testsupport::ColourArea met = find(right);
    EXPECT_NEAR(box * box, met.count, box);
    EXPECT_NEAR(400, met.centreX, 1.0);
    EXPECT_NEAR(120, met.centreY, 1.0);
    EXPECT_EQ(0, find(left).count) << "under the right half";

    // The next update starts the fade: shaken 5 points right and up.
    banner.Update();
    draw(banner, {1, 0});
    const testsupport::ColourArea shaken = find(right);
    EXPECT_NEAR(box * box, shaken.count, box);
    EXPECT_NEAR(405, shaken.centreX, 1.0);
    EXPECT_NEAR(115, shaken.centreY, 1.0);

    // 40 % into the fade: alpha 0.6, the right half over the left one, shaken 3 points left
    // and down.
    m_bed.Clock().Frame(1.4);
    banner.Update();
    draw(banner, {0, 1});
    const testsupport::ColourArea fading = find(over(right, 0.6, over(left, 0.6, white)));
    EXPECT_NEAR(box * box, fading.count, box);
    EXPECT_NEAR(397, fading.centreX, 1.0);
    EXPECT_NEAR(123, fading.centreY, 1.0);
}

TEST_F(EffectUnits, SoulIconModeChoosesItsAnimation)
{
    const struct {
        int mode;
        int animation;
        int modeAfter;
    } cases[] = {{1, 0, 1}, {0, 1, 0}, {2, 2, 2}, {3, 2, 0}, {-1, 2, 0}};
    for (const auto& c : cases) {
        UnitSoulEffect icon(nullptr, nullptr, VtPoint{}, VtPoint{}, 7);
        EXPECT_EQ(7, icon.GetAnimation());
        icon.SetMode(c.mode);
        EXPECT_EQ(c.animation, icon.GetAnimation()) << c.mode;
        EXPECT_EQ(c.modeAfter, icon.GetMode()) << c.mode;
    }
    UnitSoulEffect blue(nullptr, nullptr, VtPoint{}, VtPoint{}, 0);
    blue.SetMode(1);
    blue.SetMode(3);
    EXPECT_EQ(2, blue.GetAnimation());
    EXPECT_EQ(1, blue.GetMode());
}

TEST_F(EffectUnits, SoulIconArrivesAtItsCounterAndMakesItFlash)
{
    ASSERT_TRUE(UiSpriteFixtures::Write(m_bed.Env().Bundle()));
    GameDataTable::GetInstance()->RegisterSpriteFiles();
    ::MoneyManager* bar = ::MoneyManager::GetInstance();
    bar->BuildButtons();
    const struct {
        int mode;
        double x;
        int counter;
    } cases[] = {{UnitSoulEffect::kBlue, 478, 2}, {UnitSoulEffect::kLeaf, 616, 1}, {UnitSoulEffect::kStamina, 781, 0}};
    const int plusAnimation[] = {2, 1, 0};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        UnitSoulEffect icon(nullptr, Sprite(185), VtPoint{100, 300}, VtPoint{0, 20}, 0);
        icon.SetMode(c.mode);
        EXPECT_EQ(100, icon.GetPosition().x);
        const double start = Now();
        while (icon.IsAlive() && Now() - start < 3) {
            m_bed.Clock().Frame(1.0 / 60);
            icon.Update();
            icon.Draw();
        }
        EXPECT_EQ(UnitSoulEffect::kDone, icon.GetState());
        // Two updates to set off, 0.85 s of flight, one to see it end and one to arrive.
        EXPECT_NEAR(0.85 + 4.0 / 60, Now() - start, 1.5 / 60);
        EXPECT_DOUBLE_EQ(c.x, icon.GetPosition().x);
        EXPECT_DOUBLE_EQ(20, icon.GetPosition().y);

        Vtgraphic_Clear(0, 0, 0);
        bar->Draw();
        const testsupport::BoxColor flash = UiSpriteFixtures::FlashColor();
        for (int counter = 0; counter < 3; ++counter) {
            const VtRect rect = bar->GetCounterRect(counter);
            const double x = rect.x - UiSpriteFixtures::FrameWidth(plusAnimation[counter]) - (counter == 0 ? 5 : 0);
            const testsupport::Rgba drawn = m_bed.Env().Gl().LogicalPixelAt(x, rect.y + rect.height / 2);
            EXPECT_EQ(counter == c.counter, testsupport::InkRow::Near(drawn, {flash.r, flash.g, flash.b, 255}))
                << "counter " << counter;
        }
        m_bed.Clock().Frame(1.0); // the flash is over
    }
}

} // namespace
