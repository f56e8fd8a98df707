/*
 * Checks the two volley skills, which release their units one at a time into layer 0 of a scene.
 * The first test drives both volleys by hand and counts what they add, the second follows their
 * sounds through update and deletion, and the third measures the damage of a single shard. The
 * tests own the volleys and call their Update themselves, while the test bed supplies the scene
 * and the clock.
 */
#include "game/foundation/player/SkillSlot.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/resources/SoundId.h"
#include "game/foundation/tables/GameDataTable.h"
#include "game/foundation/tables/SkillProperty.h"
#include "game/units/UnitCharacter.h"
#include "game/units/skills/SkillBlizzard.h"
#include "game/units/skills/SkillMultiArow.h"
#include "game/units/skills/UnitSkillBlizzard.h"
#include "game/units/skills/UnitSkillBullet.h"
#include "tests/game/units/UnitTestValues.h"
#include "tests/support/app/testbeds/CharacterTestBed.h"

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <memory>

namespace {

class SkillVolleyTest : public testing::Test {
  protected:
    // Counts the objects of layer 0 whose dynamic type is T or derives from it; a failed cast
    // gives null and adds nothing.
    template <class T> int Count()
    {
        int count = 0;
        for (int i = 0; i < m_bed.Scene().GetObjectCount(0); ++i)
            count += dynamic_cast<T*>(m_bed.Scene().GetObject(0, i)) ? 1 : 0;
        return count;
    }

    testsupport::CharacterTestBed m_bed;
};

TEST_F(SkillVolleyTest, AVolleyReleasesExactlyFiftyUnitsNeverTwoInOneFrame)
{
    SkillMultiArow arrows(&m_bed.Scene(), VtPoint{400, kGroundY});
    SkillBlizzard shards(&m_bed.Scene(), VtPoint{400, kGroundY});
    int arrowCount = 0;
    int shardCount = 0;
    // The bound of 1000 frames ends the loop if a volley stays active; the checks after it then
    // fail instead of the test hanging.
    for (int frame = 0; frame < 1000 && (arrows.IsActive() || shards.IsActive()); ++frame) {
        arrows.Update();
        shards.Update();
        const int nowArrows = Count<UnitSkillBullet>();
        const int nowShards = Count<UnitSkillBlizzard>();
        EXPECT_LE(nowArrows - arrowCount, 1);
        EXPECT_LE(nowShards - shardCount, 1);
        arrowCount = nowArrows;
        shardCount = nowShards;
        // Only the clock moves on here. The scene itself is not stepped, so the running totals can
        // serve as the final counts.
        m_bed.Clock().Frame(testsupport::CharacterTestBed::kFrame);
    }
    EXPECT_FALSE(arrows.IsActive());
    EXPECT_FALSE(shards.IsActive());
    EXPECT_EQ(50, arrowCount);
    EXPECT_EQ(50, shardCount);
}

// Each volley's sound starts with its first update and stops when that volley is deleted,
// also before its last unit.
TEST_F(SkillVolleyTest, DeletingAVolleyStopsItsOwnSound)
{
    m_bed.ListSounds({kSoundBlizzardVolley, kSoundMultiArrowVolley});
    auto arrows = std::make_unique<SkillMultiArow>(&m_bed.Scene(), VtPoint{400, kGroundY});
    auto shards = std::make_unique<SkillBlizzard>(&m_bed.Scene(), VtPoint{400, kGroundY});
    EXPECT_EQ(0, testsupport::CharacterTestBed::Heard(kSoundMultiArrowVolley));
    arrows->Update();
    shards->Update();
    EXPECT_EQ(1, testsupport::CharacterTestBed::Heard(kSoundMultiArrowVolley));
    EXPECT_EQ(1, testsupport::CharacterTestBed::Heard(kSoundBlizzardVolley));
    ASSERT_TRUE(arrows->IsActive());
    arrows.reset();
    EXPECT_EQ(0, testsupport::CharacterTestBed::Heard(kSoundMultiArrowVolley));
    EXPECT_EQ(1, testsupport::CharacterTestBed::Heard(kSoundBlizzardVolley)) << "the other volley plays on";
    shards.reset();
    EXPECT_EQ(0, testsupport::CharacterTestBed::Heard(kSoundBlizzardVolley));
}

TEST_F(SkillVolleyTest, ABlizzardShardDealsThePowerOfTheSkillLevelWithoutReduction)
{
    SkillProperty* record = GameDataTable::GetInstance()->GetSkill(10);
    record->basePower = 40;
    record->powerPerLevel = 5;
    record->range = 0;
    UserDataManager::GetInstance()->GetSkill(10)->level = 3;
    m_bed.AddGround(0, kGroundY, 2000, kGroundY);
    UnitCharacter* enemy = m_bed.Add(12, 600, kGroundY, true);
    enemy->SetHp(1000, 1000);
    m_bed.Frames(70);
    SkillBlizzard shards(&m_bed.Scene(), VtPoint{600, kGroundY});
    // Updates run until the first release, with the clock advanced after each one.
    while (Count<UnitSkillBlizzard>() == 0) {
        shards.Update();
        m_bed.Clock().Frame(testsupport::CharacterTestBed::kFrame);
    }
    UnitSkillBlizzard* shard = nullptr;
    for (int i = 0; i < m_bed.Scene().GetObjectCount(0) && !shard; ++i)
        shard = dynamic_cast<UnitSkillBlizzard*>(m_bed.Scene().GetObject(0, i));
    // The shard is put onto the enemy by hand, so the single update below can hit without a fall.
    shard->GetPhysicsBody()->SetTransform(enemy->GetPhysicsBody()->GetPosition(), 0.0f);
    shard->Update();
    // Level 3 counts in full: 40 + 3 * 5 = 55, so 945 of 1000 hit points remain.
    EXPECT_EQ(1000 - 55, enemy->GetHp());
}

} // namespace
