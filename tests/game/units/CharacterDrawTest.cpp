// A character's layers on the offscreen surface: the HP bar's fill, the shadow and lift of
// ground units and flyers, and the row of status icons.

#include "engine/graphics/Vtgraphic.h"
#include "game/units/UnitCharacter.h"
#include "tests/support/app/testbeds/CharacterTestBed.h"
#include "tests/support/render/ColourArea.h"

#include <box2d/box2d.h>
#include <gtest/gtest.h>

namespace {

using testsupport::BattleSprites;
using testsupport::ColourArea;

constexpr int kEnemyWalker = 12;
constexpr int kEnemyFlyer = 20;
constexpr int kAllyWalker = 1;
// Symbol whose colour marks the enemy HP bar's fill; pixels of that colour are counted to measure
// the bar.
constexpr int kEnemyFill = 393;
// Id 12's shadow.
constexpr int kShadow = 400;
// Width of a full bar, which is 4 pixels high, so 160 pixels in all.
constexpr int kFillWidth = 40;
constexpr int kShadowWidth = 40;

class CharacterDrawTest : public ::testing::Test {
  protected:
    // Clears the surface and draws the unit where it was created.
    void DrawAlone(UnitCharacter* unit)
    {
        // Without the clear, pixels of a unit drawn earlier would be counted as this one's.
        Vtgraphic_Clear(0.0, 0.0, 0.0);
        unit->Draw();
    }

    // Searches the whole 800 x 480 surface unless a smaller area is given. A count of 0 means that
    // the sprite was not drawn or is fully covered.
    ColourArea Find(int spriteId, int symbol, int x = 0, int y = 0, int width = 800, int height = 480)
    {
        return testsupport::FindColour(m_bed.Env().Gl(), x, y, width, height, BattleSprites::Color(spriteId, symbol));
    }

    // The body's box: the colour of the current animation's row.
    ColourArea FindBody(const UnitCharacter* unit)
    {
        // The base shifts the row for units that use another set of animations, so the lookup
        // follows the unit's present form.
        const int row = unit->GetAnimationBase() + unit->GetAnimation();
        return Find(BattleSprites::kCharacterSet, BattleSprites::CharacterBox(row));
    }

    // The physics body works in its own units, 32 pixels to each.
    static double BodyX(const UnitCharacter* unit) { return unit->GetPhysicsBody()->GetPosition().x * 32.0; }
    static double BodyY(const UnitCharacter* unit) { return unit->GetPhysicsBody()->GetPosition().y * 32.0; }

    testsupport::CharacterTestBed m_bed;
};

TEST_F(CharacterDrawTest, TheHpFillLosesTheShareOfItsWidthThatTheUnitLost)
{
    struct Case {
        int hpPercent;
        int fillWidth;
    };
    // At 25 per cent the fill is 40 / 4 = 10 wide, which makes 10 x 4 = 40 pixels.
    const Case cases[] = {{100, kFillWidth}, {50, kFillWidth / 2}, {25, kFillWidth / 4}};
    for (const Case& c : cases) {
        UnitCharacter* unit = m_bed.Add(kEnemyWalker, 300, 300, true);
        unit->SetHp(1000, c.hpPercent * 10);
        DrawAlone(unit);
        const ColourArea fill = Find(BattleSprites::kCharacterSet, kEnemyFill);
        EXPECT_EQ(c.fillWidth * 4, fill.count) << c.hpPercent << "% hp";
        // The fill keeps its left end and loses its right one.
        EXPECT_EQ(static_cast<int>(BodyX(unit)) - kFillWidth / 2, fill.bounds.left) << c.hpPercent << "% hp";
        EXPECT_EQ(fill.bounds.left + c.fillWidth - 1, fill.bounds.right) << c.hpPercent << "% hp";
        // Retired before the next row puts its unit on the same spot.
        unit->SetAlive(false);
    }
}

TEST_F(CharacterDrawTest, ADeadUnitShowsNoHpBar)
{
    UnitCharacter* unit = m_bed.Add(kEnemyWalker, 300, 300, true);
    // Only the hit points are zero; no death is played, so the empty bar alone decides the result.
    unit->SetHp(1000, 0);
    DrawAlone(unit);
    EXPECT_EQ(0, Find(BattleSprites::kCharacterSet, kEnemyFill).count);
}

TEST_F(CharacterDrawTest, AGroundUnitStandsLiftedOnItsShadowAndAFlyerHasNeither)
{
    UnitCharacter* walker = m_bed.Add(kEnemyWalker, 300, 300, true);
    DrawAlone(walker);
    const ColourArea walkerBody = FindBody(walker);
    // Ground units are drawn half their size below the lane, and the shadow's centre lies on that
    // same line.
    const double lift = walker->GetSize() / 2;
    const double laneY = BodyY(walker) + walker->GetHeightOffset();
    // The HP bar covers the body's lower edge; its top tells where it stands.
    EXPECT_NEAR(laneY + lift - BattleSprites::kCharacterSide / 2, walkerBody.bounds.top, 1.0);
    // The 24-pixel body hides the middle of the 40-pixel shadow.
    const ColourArea shadow = Find(BattleSprites::kCharacterSet, kShadow);
    // The part left visible is (40 - 24) x 6 = 96 pixels, the shadow being 6 high.
    EXPECT_EQ((kShadowWidth - BattleSprites::kCharacterSide) * 6, shadow.count);
    EXPECT_NEAR(laneY + lift, shadow.centreY, 1.0);
    walker->SetAlive(false);

    UnitCharacter* flyer = m_bed.Add(kEnemyFlyer, 300, 300, true);
    DrawAlone(flyer);
    EXPECT_NEAR(BodyY(flyer), FindBody(flyer).centreY, 1.0) << "no half-size lift";
    EXPECT_EQ(0, Find(BattleSprites::kCharacterSet, kShadow).count) << "no shadow";
}

TEST_F(CharacterDrawTest, StatusIconsStandInACentredRowOverTheHead)
{
    UnitCharacter* unit = m_bed.Add(kAllyWalker, 300, 300, false);
    const int icons[] = {23, 22, 72, 101, 102};
    // Drawn first without any status, so the icons found later can only come from the calls below.
    DrawAlone(unit);
    for (int icon : icons)
        EXPECT_EQ(0, Find(BattleSprites::kEffectSet, icon).count) << "icon " << icon << " with no status";

    unit->SetAttackBoost(0.1f, 10.0);
    unit->SetGuard(0.1f, 10.0);
    unit->SetSpeedBoost(0.1f, 10.0);
    unit->HealOverTime(true, 5.0, 0.1f);
    unit->SetAttackSpeedSupport(true);
    // No time passes after the statuses are set, so none can run out before the drawing.
    DrawAlone(unit);
    const double centreX = BodyX(unit);
    const double top = BodyY(unit) + unit->GetHeightOffset() + unit->GetSize() / 2 - unit->GetHeadHeight();
    for (int i = 0; i < 5; ++i) {
        const ColourArea area = Find(BattleSprites::kEffectSet, icons[i]);
        // The icons stand 10 pixels apart and each must show all of its 100 pixels, so neighbours
        // may not overlap.
        EXPECT_EQ(100, area.count) << "icon " << icons[i];
        // The third icon sits on the unit's centre: i = 0 lies 20 pixels to the left of it and i =
        // 4 lies 20 to the right.
        EXPECT_NEAR(centreX + 10.0 * (i - 2), area.centreX, 1.0) << "icon " << icons[i];
        EXPECT_NEAR(top, area.centreY, 1.0) << "icon " << icons[i];
    }
}

} // namespace
