/*
 * Removes the target of a flyer's attack in one bite and scatters what it was worth. Strike passes
 * a character target to Swallow, which takes it out of the fight and calls DropRewards. That rolls
 * the drop from the stage data and adds items to the dropper's scene. Recover then steps the
 * attacker from the strike pose through digesting to cooling.
 */
#include "game/units/states/attacks/StateAttackEat.h"

#include "game/battle/Scene.h"
#include "game/foundation/managers/OnedayMissionProcess.h"
#include "game/foundation/maps/StageMapData.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/units/UnitCharacter.h"
#include "game/units/UnitItem.h"
#include "game/units/states/StateCommon.h"

#include <algorithm>
#include <box2d/box2d.h>

namespace {

// After the swallow (the strike pose).
constexpr int kDigest = 4;
constexpr int kItemLayer = 0;
constexpr double kNoDropsAfter = 900.0;
constexpr int kInfinityWorld = 100;
constexpr int kKillMission = 0;
constexpr int kMultiplierUnit = 10000;
constexpr int kBonusPieces = 10;

// The item is deleted here if the scene does not accept it. The two parameters carry the level
// range for an item drop, or the piece's index and 0 for blue.
void AddItem(UnitCharacter* dropper, int blue, int grade, int parameter1, int parameter2)
{
    Scene* scene = dropper->GetParentsScene();
    auto* item = new UnitItem(scene, dropper, blue, grade, parameter1, parameter2);
    if (!scene->AddObject(kItemLayer, item))
        delete item;
}

// Without a multiplier the pieces grow with the amount: one below 150, up to four from 450.
int PieceCount(int blue)
{
    if (blue < 150)
        return 1;
    if (blue < 300)
        return 2;
    if (blue < 450)
        return 3;
    return 4;
}

// Splits the amount into equal pieces. 200 without a multiplier falls as 2 pieces of 100. A bonus
// code of 20000 gives multiplier 2, so 100 becomes 200 in 10 pieces of 20. Codes below 10000
// divide to 0 and count as no multiplier.
void DropBlue(UnitCharacter* dropper, int blue)
{
    const int multiplier = dropper->GetDropBonusCode() / kMultiplierUnit;
    int pieces = PieceCount(blue);
    if (multiplier > 0) {
        blue *= multiplier;
        pieces = kBonusPieces;
    }
    const int piece = blue / pieces;
    for (int i = 0; i < pieces; ++i) {
        const int amount = std::min(blue, piece);
        blue -= piece;
        // A share that rounds down to zero ends the loop, so no empty piece is created.
        if (amount < 1)
            break;
        AddItem(dropper, amount, 0, i, 0);
    }
}

// Takes the target out without its own death handling, so the mission count and the rewards have
// to be given here. Kills in world 100 do not count for the mission.
void Swallow(UnitCharacter* target)
{
    if (StageMapData::GetInstance()->GetWorld() != kInfinityWorld)
        OnedayMissionProcess::GetInstance()->AddProgress(kKillMission, target->GetId(), 1);
    // A disabled body takes no further part in collisions.
    if (b2Body* body = target->GetPhysicsBody())
        body->SetEnabled(false);
    target->SetAlive(false);
    StateAttackEat::DropRewards(target);
}

} // namespace

StateAttackEat* StateAttackEat::Instance()
{
    static StateAttackEat instance;
    return &instance;
}

// The checks run from cheap to specific: play time, then the roll, then the item limit. One roll
// can yield both an item and blue. At exactly 900 s nothing drops any more.
void StateAttackEat::DropRewards(UnitCharacter* unit)
{
    const StageMapData* map = StageMapData::GetInstance();
    if (map->GetPlayTime() >= kNoDropsAfter)
        return;
    StageMapData::EnemyDrop drop;
    if (!map->RollEnemyDrop(unit->GetId(), unit->GetDropBonusCode(), &drop))
        return;
    if (drop.dropType != 0) {
        const UserDataManager* user = UserDataManager::GetInstance();
        if (user->GetDroppedItemCount() >= user->GetDroppedItemLimit())
            return;
        AddItem(unit, 0, drop.dropType, drop.dropLevelMinimum, drop.dropLevelMaximum);
    }
    if (drop.blue >= 1)
        DropBlue(unit, drop.blue);
}

void StateAttackEat::Strike(UnitCharacter* /*unit*/, UnitBasic* target)
{
    // A target that is not a character, or a null one, fails the cast and is left alone.
    if (auto* character = dynamic_cast<UnitCharacter*>(target))
        Swallow(character);
}

// The strike pose ends by its own length, but digesting lasts until the cool-down is over, however
// long that is.
void StateAttackEat::Recover(UnitCharacter* unit)
{
    if (unit->GetAnimation() == kStrike) {
        if (StateCommon::StartTimedOver(unit, kStrike))
            StateCommon::NextAnimation(unit, kDigest);
    } else if (unit->GetAnimation() == kDigest && StateCommon::MayAttackAgain(unit)) {
        StateCommon::NextAnimation(unit, kCooling);
    }
}
