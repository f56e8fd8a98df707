/*
 * Runs a battle on the base scene's frame steps, with its own view, wave drops and end rules. A
 * playing frame updates the interface, then, if the clock runs, the world, the fixed view and the
 * waves, in that order. The battle phase steers the rest: waves are polled and the end is tested
 * while fighting, and a loss or a win stores the base's hit points and hands over to the result.
 * Enemies go into one object layer, which the win test reads to see whether one is left.
 */
#include "game/battle/SceneGameDefenceMode.h"

#include "engine/platform/system/VtRand.h"
#include "game/battle/GameCamera.h"
#include "game/battle/hud/InterfaceGameDefenceMode.h"
#include "game/battle/terrain/Terrain.h"
#include "game/foundation/maps/StageMapData.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/resources/SpriteDataManagerAtlas.h"
#include "game/foundation/resources/SpriteSheet.h"
#include "game/foundation/tables/StageWaveRecord.h"
#include "game/foundation/ui/TimeManager.h"
#include "game/units/UnitCharacter.h"
#include "game/units/states/StateDrop.h"

namespace {

constexpr int kNoFollow = 2;
// Asked for every frame; the camera keeps the view at its smallest zoom, 1.
constexpr float kViewZoom = 0.8f;

} // namespace

SceneGameDefenceMode::SceneGameDefenceMode(int layerCount, float gravityX, float gravityY, VtRect worldRect)
    : SceneGame(layerCount, gravityX, gravityY, worldRect)
{
    SetBattleMode(1);
    GameCamera::GetInstance()->SetFollow(kNoFollow);
}

void SceneGameDefenceMode::Init()
{
    InitWith(std::make_unique<InterfaceGameDefenceMode>(this, IsInfinityMode()));
}

InterfaceGameDefenceMode* SceneGameDefenceMode::GetDefenceHud() const
{
    // The cast is unchecked and relies on Init, which hands an InterfaceGameDefenceMode to the
    // base scene. Call it after Init.
    return static_cast<InterfaceGameDefenceMode*>(GetHud());
}

void SceneGameDefenceMode::UpdatePlaying()
{
    if (!BeginPlayingFrame())
        return;
    UpdateInterface();
    if (GetBattlePhase() == kFighting)
        GetDefenceHud()->UpdateIntro();
    // With the clock stopped the interface has still been updated, but the world, the waves and
    // the closing steps wait.
    if (!TimeManager::GetInstance()->IsRunning())
        return;
    StepWorld();
    // Set after StepWorld, so the fixed offset and zoom replace whatever that step left.
    FixView();
    SpawnWave();
    FinishPlayingFrame();
}

void SceneGameDefenceMode::FixView()
{
    SetDrawOffsetX(kViewOffsetX);
    GameCamera::GetInstance()->SetZoom(kViewZoom);
}

int SceneGameDefenceMode::DropX(int mapWidth)
{
    // Gives 300 to 958. On a map 800 wide a draw of 900 is too far, and the second draw gives 300
    // to 799.
    const int x = kFirstDropX + VtRand_Next() % kDropSpread;
    if (x <= mapWidth)
        return x;
    // A map no wider than the first drop x leaves no room to draw from.
    if (mapWidth <= kFirstDropX)
        return kFirstDropX;
    return kFirstDropX + VtRand_Next() % (mapWidth - kFirstDropX);
}

void SceneGameDefenceMode::SpawnWave()
{
    // Tested before the poll, so no trigger is taken while spawning is held back or outside the
    // fighting.
    if (!IsSpawningEnabled() || GetBattlePhase() != kFighting)
        return;
    double x = 0.0;
    double y = 0.0;
    const StageWaveRecord* wave = StageMapData::GetInstance()->PollWaveTrigger(&x, &y);
    if (!wave)
        return;
    // Counted even when the wave brings nobody, as with a friendly wave off a defence stage.
    CountWaveFired();
    if (wave->enemyCharacter > UnitCharacter::kLastArmyId)
        DropEnemy(*wave);
    else if (UserDataManager::GetInstance()->IsDefenceStage())
        SummonWaveFriend(wave->enemyCharacter);
}

void SceneGameDefenceMode::DropEnemy(const StageWaveRecord& wave)
{
    const int x = DropX(StageMapData::GetInstance()->GetMapWidth());
    SpriteDataManager* sprite = SpriteDataManagerAtlas::GetInstance()->Get(kSheetArmy);
    auto* unit = new UnitCharacter(this, sprite, wave.enemyCharacter, static_cast<float>(x), 0.0f, 1, wave.costume, 0);
    unit->ApplyStatScale(wave);
    // The unit is scaled and put in its drop state before it joins the layer.
    unit->GetFSM()->ChangeState(StateDrop::Instance());
    AddObject(kEnemyLayer, unit);
}

void SceneGameDefenceMode::CheckBattleEnd()
{
    switch (GetBattlePhase()) {
    case kIntro:
        RunIntro(kIntroZoom);
        break;
    case kFighting:
        CheckDefence();
        break;
    case kLost:
    case kWon:
        // Stored before FinishBattle, which hands over to the result that needs these values.
        StoreBaseHp();
        FinishBattle();
        break;
    default:
        break;
    }
}

// No clock limit and no enemy base: the player's base falls or the waves run out.
void SceneGameDefenceMode::CheckDefence()
{
    // The hero is tested first, so when hero and base go in the same frame LoseHero decides what
    // follows.
    if (!GetHero()) {
        LoseHero();
        return;
    }
    if (!GetTerrain()->GetPlayerBaseUnit()) {
        SetBattlePhase(kLost);
        return;
    }
    StageMapData* map = StageMapData::GetInstance();
    map->UpdatePlayTime();
    // Both tests are needed: after the last wave has dropped, the battle goes on until its enemies
    // are gone.
    if (map->AreWavesExhausted() && !GetObject(kEnemyLayer, 0)) {
        SetBattlePhase(kWon);
        VictoryPose();
    }
}

void SceneGameDefenceMode::StoreBaseHp() const
{
    BattleRecord* record = UserDataManager::GetInstance()->GetBattle();
    record->defenceMaxHp = GetDefenceHud()->GetBaseMaxHp();
    record->defenceHp = GetDefenceHud()->GetBaseHp();
}
