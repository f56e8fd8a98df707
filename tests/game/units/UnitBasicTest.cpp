/*
 * Tests what units have in common (the age clock, the side, timed modifiers and serials), then the
 * animation end and the drawing of a simple sprite unit. The plain tests build units without a
 * sprite, and those about time move it by hand through FrameClock, as age and modifiers follow the
 * game clock. The fixture adds a graphics environment and a sprite set of coloured boxes, so that
 * a pixel's colour tells which box was drawn and where.
 */
#include "game/units/UnitBasic.h"

#include "engine/graphics/Vtgraphic.h"
#include "game/battle/Scene.h"
#include "game/foundation/resources/SpriteDataManagerAtlas.h"
#include "game/foundation/tables/GameDataTable.h"
#include "game/units/UnitSimpleObject.h"
#include "tests/support/app/FrameClock.h"
#include "tests/support/app/testbeds/SpriteTestEnvironment.h"
#include "tests/support/sprites/BattleSprites.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

using testsupport::BattleSprites;

TEST(UnitBasic, AgeRunsOnTheGameClockTimesTheTimeScale)
{
    testsupport::FrameClock clock;
    UnitSimpleObject unit(nullptr, nullptr);
    clock.Frame(1.0);
    EXPECT_DOUBLE_EQ(1.0, unit.GetAge());
    // The scale applies to the whole time since the last reset, not just to the time after this
    // call: 1.0 s at 0.5 gives an age of 0.5 at once.
    unit.SetTimeScale(0.5f);
    EXPECT_DOUBLE_EQ(0.5, unit.GetAge());
    unit.ResetTime(0.0);
    EXPECT_DOUBLE_EQ(0.0, unit.GetAge());
    clock.Frame(0.5);
    EXPECT_DOUBLE_EQ(0.25, unit.GetAge());
    // The delay is scaled as well: one second still to go reads as -0.5 at scale 0.5.
    unit.ResetTime(1.0);
    EXPECT_DOUBLE_EQ(-0.5, unit.GetAge()) << "a positive reset delays the clock";
}

TEST(UnitBasic, TheSideSetsTheFacing)
{
    UnitSimpleObject unit(nullptr, nullptr);
    unit.SetEnemy(1);
    EXPECT_TRUE(unit.IsEnemy());
    EXPECT_EQ(0, unit.GetDirection());
    unit.SetEnemy(0);
    EXPECT_FALSE(unit.IsEnemy());
    EXPECT_EQ(1, unit.GetDirection());
}

TEST(UnitBasic, ModifiersHoldForTheirTime)
{
    struct Row {
        const char* name;
        bool (UnitBasic::*set)(float, double);
        float (UnitBasic::*get)() const;
        // Whether the value still holds at exactly its duration; the attack boost has ended by
        // then, the other two end just after.
        bool heldAtTheEnd;
    };
    const Row rows[] = {
        {"attack boost", &UnitBasic::SetAttackBoost, &UnitBasic::GetAttackBoost, false},
        {"guard", &UnitBasic::SetGuard, &UnitBasic::GetGuard, true},
        {"speed boost", &UnitBasic::SetSpeedBoost, &UnitBasic::GetSpeedBoost, true},
    };
    for (const Row& row : rows) {
        testsupport::FrameClock clock;
        UnitSimpleObject unit(nullptr, nullptr);
        EXPECT_EQ(0.0f, (unit.*row.get)()) << row.name;
        EXPECT_TRUE((unit.*row.set)(0.3f, 1.0)) << row.name;
        EXPECT_EQ(0.3f, (unit.*row.get)()) << row.name;
        // Two halves add up to exactly 1.0 in floating point, so the check below hits the very end
        // of the duration.
        clock.Frame(0.5);
        clock.Frame(0.5);
        EXPECT_EQ(row.heldAtTheEnd ? 0.3f : 0.0f, (unit.*row.get)()) << row.name << " at its end";
        clock.Frame(0.001);
        EXPECT_EQ(0.0f, (unit.*row.get)()) << row.name << " after its end";
    }
}

TEST(UnitBasic, SerialsCountFromOneInEveryNewScene)
{
    auto first = std::make_unique<Scene>(4);
    UnitSimpleObject effect(first.get(), nullptr);
    UnitSimpleObject hero(first.get(), nullptr);
    UnitSimpleObject army(first.get(), nullptr);
    hero.AssignSerial();
    army.AssignSerial();
    // Construction gives no number: the effect was built first but never asked for one, so it
    // keeps 0 and leaves no gap before the hero's 1.
    EXPECT_EQ(0, effect.GetSerial());
    EXPECT_EQ(1, hero.GetSerial());
    EXPECT_EQ(2, army.GetSerial());

    // The first scene is still alive here, so a fresh count does not depend on the old scene being
    // gone.
    auto second = std::make_unique<Scene>(1);
    UnitSimpleObject nextHero(second.get(), nullptr);
    nextHero.AssignSerial();
    EXPECT_EQ(1, nextHero.GetSerial());
}

class UnitSimpleObjectTest : public testing::Test {
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_env.Gl().IsValid());
        // Gives animation 2 a length of 500 ms. The set has to be written before the sprite files
        // are registered and the set is fetched.
        ASSERT_TRUE(BattleSprites::Write(m_env.Bundle(), {{BattleSprites::kUnitSet, {{2, 500}}}}));
        GameDataTable::GetInstance()->RegisterSpriteFiles();
        m_sprite = SpriteDataManagerAtlas::GetInstance()->Get(BattleSprites::kUnitSet);
        ASSERT_NE(nullptr, m_sprite);
    }

    // Whether the unit set's box `index` shows at (x, y) after drawing the unit on black.
    bool Shows(UnitSimpleObject& unit, int index, double x, double y)
    {
        Vtgraphic_Clear(0, 0, 0);
        unit.Draw();
        const testsupport::Rgba pixel = m_env.Gl().LogicalPixelAt(x, y);
        const testsupport::BoxColor box = BattleSprites::Color(BattleSprites::kUnitSet, index);
        return pixel.r == box.r && pixel.g == box.g && pixel.b == box.b;
    }

    bool AnythingDrawn()
    {
        // Reads the picture as last drawn, so it belongs after Shows, which clears and draws. Each
        // pixel takes four bytes; the fourth, alpha, is left out.
        const std::vector<uint8_t> pixels = m_env.Gl().ReadPixels();
        for (size_t i = 0; i < pixels.size(); i += 4) {
            if (pixels[i] || pixels[i + 1] || pixels[i + 2])
                return true;
        }
        return false;
    }

    testsupport::SpriteTestEnvironment m_env;
    testsupport::FrameClock m_clock;
    SpriteDataManager* m_sprite = nullptr;
};

TEST_F(UnitSimpleObjectTest, RemoveAtEndDiesOnTheFirstUpdateAfterItsAnimation)
{
    UnitSimpleObject once(nullptr, m_sprite);
    UnitSimpleObject looping(nullptr, m_sprite);
    once.SetRemoveAtEnd(true);
    for (UnitSimpleObject* unit : {&once, &looping})
        unit->SetSprite(UnitSimpleObject::kDrawAnimation, 2);
    m_clock.Frame(0.25);
    once.Update();
    m_clock.Frame(0.25);
    once.Update();
    EXPECT_TRUE(once.IsAlive()) << "at exactly 500 ms";
    m_clock.Frame(0.01);
    once.Update();
    EXPECT_FALSE(once.IsAlive());

    // Far past the 500 ms of the animation: without SetRemoveAtEnd a unit outlives it.
    m_clock.Frame(10.0);
    looping.Update();
    EXPECT_TRUE(looping.IsAlive());
}

TEST_F(UnitSimpleObjectTest, DrawsTheSelectionAtBasePlusPositionAndNothingForIndexMinusOne)
{
    struct Row {
        int mode;
        int index;
        bool drawn;
    };
    const Row rows[] = {
        {UnitSimpleObject::kDrawSymbol, 3, true},      {UnitSimpleObject::kDrawFrame, 3, true},
        {UnitSimpleObject::kDrawAnimation, 3, true},   {UnitSimpleObject::kDrawNothing, 3, false},
        {UnitSimpleObject::kDrawSymbol, -1, false},    {UnitSimpleObject::kDrawFrame, -1, false},
        {UnitSimpleObject::kDrawAnimation, -1, false},
    };
    for (const Row& row : rows) {
        UnitSimpleObject unit(nullptr, m_sprite);
        unit.SetBase(300.0f, 100.0f);
        unit.SetPosition(100.0f, 100.0f);
        unit.SetSprite(row.mode, row.index);
        EXPECT_EQ(VtPoint::Make(400, 200), unit.GetPosition());
        EXPECT_EQ(row.drawn, Shows(unit, 3, 400, 200)) << "mode " << row.mode << ", index " << row.index;
        // A false from Shows could also mean another colour or another place; this check proves
        // that the picture is empty.
        EXPECT_EQ(row.drawn, AnythingDrawn()) << "mode " << row.mode << ", index " << row.index;
    }
}

} // namespace
