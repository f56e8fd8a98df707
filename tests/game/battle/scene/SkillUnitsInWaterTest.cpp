// Hero skill units that come down in the battle's water: a shard fades in half a second
// instead of two, and a fire patch goes out without burning anyone.

#include "game/battle/SceneGame.h"
#include "game/foundation/resources/SpriteDataManagerAtlas.h"
#include "game/units/UnitCharacter.h"
#include "game/units/skills/UnitBlaze.h"
#include "game/units/skills/UnitSkillBlizzard.h"
#include "game/units/states/reactions/StatePress.h"
#include "tests/game/battle/BattleTestValues.h"
#include "tests/game/battle/scene/BattleSceneTest.h"
#include "tests/support/sprites/BattleSprites.h"

#include <box2d/box2d.h>

namespace {

using testsupport::MapFileWriter;

// Puts a unit into a running battle, once in the pool and once on dry ground, and tells the two
// cases apart by how long the unit stays in its layer. Fighting() writes the map, opens the stage
// and runs on to the fighting phase. SecondsUntilGone() then steps the world frame by frame while
// Count() looks through the layer by type. Time is the number of frames stepped, not a clock
// reading, so the limits in the tests do not depend on the machine's speed.
constexpr int kUnitLayer = 0;
constexpr int kFireLayer = 3;
constexpr double kPixels = 32.0;
constexpr double kFrame = 1.0 / 60;
// A pool: the ground lies at y 380 but dips to 440 between x 750 and 900, under water.
constexpr float kWetX = 820.0f;
constexpr float kDryX = 550.0f;

// The exact comparison works because the tests pass kWetX itself. Another x gives 380, even one
// inside the pool.
float GroundAt(float x)
{
    return x == kWetX ? 440.0f : 380.0f;
}

class SkillUnitsInWater : public BattleSceneTest {
  protected:
    SceneGame* Fighting()
    {
        MapFileWriter map;
        // Each ground piece starts where the one before ends: the second falls 60 from 380 to 440
        // at x 750, the fourth climbs back to 380 at x 950.
        map.SetSize(1200, 480)
            .Add(MapFileWriter::GroundPiece(0, 380, 700, 0))
            .Add(MapFileWriter::GroundPiece(700, 380, 50, 60))
            .Add(MapFileWriter::GroundPiece(750, 440, 150, 0))
            .Add(MapFileWriter::GroundPiece(900, 440, 50, -60))
            .Add(MapFileWriter::GroundPiece(950, 380, 250, 0))
            .Add(MapFileWriter::Water(700, 390, 250, 60))
            .Add(MapFileWriter::PlayerBase(150, 360))
            .Add(MapFileWriter::EnemyBase(1050, 360));
        WriteMap(map, "stage_1_6");
        AddStage(1, 6, "stage_1_6");
        SceneGame* battle = PlayStage(1, 6);
        return battle && RunToFighting() ? battle : nullptr;
    }

    // The cast also counts classes derived from T, and a null entry adds nothing.
    template <class T> static int Count(SceneGame* battle, int layer)
    {
        int count = 0;
        for (int i = 0; i < battle->GetObjectCount(layer); ++i)
            count += dynamic_cast<T*>(battle->GetObject(layer, i)) ? 1 : 0;
        return count;
    }

    // Seconds of battle frames until no unit of type T is left in the layer, at most `limit`.
    template <class T> double SecondsUntilGone(SceneGame* battle, int layer, double limit)
    {
        double seconds = 0.0;
        // The limit ends the loop for a unit that never leaves; the result is then about `limit`,
        // which the caller's upper bound has to reject.
        while (Count<T>(battle, layer) > 0 && seconds < limit) {
            m_world.Frame();
            seconds += kFrame;
        }
        return seconds;
    }
};

TEST_F(SkillUnitsInWater, AShardLandingInWaterFadesInHalfASecond)
{
    SceneGame* battle = Fighting();
    ASSERT_NE(nullptr, battle);
    const struct {
        float x;
        double low;
        // In frames of 1/60 s the wet shard has 27 to 36 and the dry one 117 to 126, so the two
        // ranges cannot be mixed up.
        double high;
    } cases[] = {{kWetX, 0.45, 0.6}, {kDryX, 1.95, 2.1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        auto* shard = new UnitSkillBlizzard(battle, nullptr, VtPoint{c.x, GroundAt(c.x)}, 10.0f, 0);
        ASSERT_TRUE(battle->AddObject(kUnitLayer, shard));
        // Bodies are placed in metres: 5 pixels above the pool floor is (440 - 5) / 32, about
        // 13.59.
        shard->GetPhysicsBody()->SetTransform(b2Vec2(static_cast<float>(c.x / kPixels), (GroundAt(c.x) - 5) / kPixels),
                                              0.0f);
        // The landing is reported by hand, with no other unit, so the fade starts at a known
        // moment and not when physics finds a contact.
        shard->OnContact(nullptr, true, false);
        const double gone = SecondsUntilGone<UnitSkillBlizzard>(battle, kUnitLayer, 3.0);
        EXPECT_GE(gone, c.low);
        EXPECT_LE(gone, c.high);
    }
}

TEST_F(SkillUnitsInWater, AFirePatchInWaterGoesOutWithoutBurning)
{
    SceneGame* battle = Fighting();
    ASSERT_NE(nullptr, battle);
    SpriteDataManager* sprite = SpriteDataManagerAtlas::GetInstance()->Get(testsupport::BattleSprites::kCharacterSet);
    for (float x : {kWetX, kDryX}) {
        SCOPED_TRACE(x);
        auto* enemy = new UnitCharacter(battle, sprite, 12, x, GroundAt(x), 1, 1, 0);
        ASSERT_TRUE(battle->AddObject(kEnemyLayer, enemy));
        enemy->SetHp(1000, 1000);
        m_world.Frames(30);
        enemy->GetFSM()->ChangeState(StatePress::Instance());
        ASSERT_TRUE(battle->AddObject(kFireLayer, new UnitBlaze(battle, nullptr, VtPoint{x, GroundAt(x) - 10})));
        // The 8 second limit leaves room well beyond the 2 seconds the dry patch has to outlast.
        const double out = SecondsUntilGone<UnitBlaze>(battle, kFireLayer, 8.0);
        if (x == kWetX) {
            EXPECT_LE(out, 1.1) << "it fades out at once";
            EXPECT_EQ(1000, enemy->GetHp());
        } else {
            EXPECT_GT(out, 2.0);
            EXPECT_LT(enemy->GetHp(), 1000) << "on dry ground it burns";
        }
    }
}

} // namespace
