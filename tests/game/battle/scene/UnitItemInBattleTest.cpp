// Dropped items in a battle: the hero's touch hands a pile over once, and the hero in the
// form of a pet with the magnet ability pulls an item it counts as within the pet's range.

#include "game/battle/SceneGame.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/tables/CharacterProperty.h"
#include "game/foundation/tables/GameDataTable.h"
#include "game/units/UnitCharacter.h"
#include "game/units/UnitItem.h"
#include "tests/game/battle/scene/BattleSceneTest.h"
#include "tests/support/player/PlayerStateBuilder.h"

#include <box2d/box2d.h>

namespace {

// The first pet's level-1 record, the form the hero takes with that pet selected.
constexpr int kPetRecord = 50;
constexpr int kItemLayer = 0;

class UnitItemInBattle : public BattleSceneTest {
  protected:
    // A blue pile dropped by the hero, placed `dx`, `dy` metres from the hero's centre, at rest.
    UnitItem* PileBesideHero(SceneGame* battle, float dx, float dy)
    {
        UnitCharacter* hero = battle->GetHero();
        auto* item = new UnitItem(battle, hero, 10, 0, 0, 0);
        EXPECT_TRUE(battle->AddObject(kItemLayer, item));
        b2Body* body = item->GetPhysicsBody();
        body->SetTransform(hero->GetPhysicsBody()->GetPosition() + b2Vec2(dx, dy), 0.0f);
        body->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
        return item;
    }
};

// Touches that begin together hand the pile over once: the battle's blue rises by it once.
TEST_F(UnitItemInBattle, ATouchedPileReachesTheBattleOnce)
{
    SceneGame* battle = PlayStage(1, 0);
    ASSERT_NE(nullptr, battle);
    ASSERT_TRUE(RunToFighting());
    UserDataManager* user = UserDataManager::GetInstance();
    const int blueBefore = user->GetBattleBlue();
    UnitItem* pile = PileBesideHero(battle, 3.0f, -1.0f);
    const int held = pile->GetSouls();
    ASSERT_GT(held, 0);
    pile->OnContact(battle->GetHero(), true, false);
    pile->OnContact(battle->GetHero(), true, false);
    m_world.Frames(2);
    pile->OnContact(battle->GetHero(), true, false);
    m_world.Frames(2);
    EXPECT_EQ(blueBefore + held, user->GetBattleBlue());
}

// The distance counts whole metres only: an item 1.9 m right of the hero and 0.9 m off its
// height counts as 1 m (32 pixels) away, so a range of 33 pulls it and one of 32 does not.
TEST_F(UnitItemInBattle, TheMagnetCountsWholeMetresOnly)
{
    testsupport::PlayerStateBuilder().Pet(1, 1, 0);
    UserDataManager::GetInstance()->SelectPet(1);
    CharacterProperty* pet = GameDataTable::GetInstance()->FindCharacter(kPetRecord);
    ASSERT_NE(nullptr, pet);
    pet->petAbilities = static_cast<int16_t>(pet->petAbilities | UnitItem::kMagnetAbility);
    const struct {
        int range;
        bool pulled;
    } cases[] = {{33, true}, {32, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.range);
        pet->magnetRange = static_cast<int16_t>(c.range);
        SceneGame* battle = PlayStage(1, 0);
        ASSERT_NE(nullptr, battle);
        ASSERT_TRUE(RunToFighting());
        UnitCharacter* hero = battle->GetHero();
        ASSERT_TRUE(hero->HasPetAbility(UnitItem::kMagnetAbility)) << "the hero takes the selected pet's form";
        b2Body* body = PileBesideHero(battle, 1.9f, -0.9f)->GetPhysicsBody();
        m_world.Frames(2);
        EXPECT_EQ(c.pulled, body->GetLinearVelocity().x < -0.01f) << body->GetLinearVelocity().x;
    }
}

} // namespace
