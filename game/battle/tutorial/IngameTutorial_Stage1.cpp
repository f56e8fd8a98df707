/*
 * Drives a scripted lesson as a chain of steps that moves only forward. Step advances the tweens
 * and, once the scene has a hero, passes the hero's x to RunStep, which tests the condition of the
 * current step and moves on through SetStep. Paint draws from m_step, the goals, the half-screen
 * rectangles and the tweens. Spawning and the battle-running flag are switched inside particular
 * steps, so skipping or reordering a step also changes when those switches happen.
 */
#include "game/battle/tutorial/IngameTutorial_Stage1.h"

#include "engine/platform/system/VtMath.h"
#include "game/battle/GameCamera.h"
#include "game/battle/SceneGame.h"
#include "game/battle/terrain/Terrain.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/ui/Tween.h"
#include "game/units/UnitBox2dObject.h"
#include "game/units/UnitCharacter.h"

namespace {

constexpr double kIntroSeconds = 2.5;
constexpr double kGoalRightX = 630.0;
constexpr double kGoalLeftX = 430.0;
constexpr double kGoalFinalX = 650.0;
constexpr double kGoalY = 450.0;
constexpr int kHand = 2;
constexpr int kArrow = 6;
constexpr int kMarker = 7;
constexpr double kArrowShownFromOffset = -280.0;
constexpr int kMirrored = 1;

VtPoint CentreOf(const VtRect& rect)
{
    return VtPoint::Make(rect.x + rect.width / 2, rect.y + rect.height / 2);
}

} // namespace

IngameTutorial_Stage1::IngameTutorial_Stage1(SceneGame* scene)
    : IngameTutorial(scene), m_goalRight(VtPoint::Make(kGoalRightX, kGoalY)),
      m_goalLeft(VtPoint::Make(kGoalLeftX, kGoalY)), m_goalFinal(VtPoint::Make(kGoalFinalX, kGoalY))
{
    const double w = GetScreen().width;
    const double h = GetScreen().height;
    // On a screen of 800 by 480 the right half starts at x 400 and is 399 wide and 360 high, so
    // the bottom 120 stay undimmed.
    m_rightHalf = VtRect::Make(w / 2, 0, w / 2 - 1, h - 120);
    m_leftHalf = VtRect::Make(0, 0, w / 2 - 1, h - 120);
}

void IngameTutorial_Stage1::Step()
{
    KeepBobbing(&m_bobTween);
    m_popTween.Update();
    const UnitCharacter* hero = GetScene() ? GetScene()->GetHero() : nullptr;
    // Without a hero only the tweens move. The intro's deadline is not set either, so its 2.5
    // seconds count from the first Step that finds a hero.
    if (!hero)
        return;
    UpdateWarnings();
    RunStep(hero->GetPosition().x);
    // Tested after RunStep, so the Step in which the hero reaches the left goal no longer heals
    // the base. kStarting is -1 and is covered too.
    if (m_step < kReleaseEnemies)
        ProtectEnemyBase();
}

void IngameTutorial_Stage1::RunStep(double heroX)
{
    switch (m_step) {
    case kStarting:
        m_stepTime = Now() + kIntroSeconds;
        GetScene()->SetSpawningEnabled(false);
        UserDataManager::GetInstance()->SetBattleRunning(false);
        SetStep(kIntro);
        break;
    case kIntro:
        if (Now() >= m_stepTime)
            SetStep(kMoveRight);
        break;
    case kMoveRight:
        if (heroX >= m_goalRight.x)
            SetStep(kMoveLeft);
        break;
    case kMoveLeft:
        if (heroX <= m_goalLeft.x)
            SetStep(kReleaseEnemies);
        break;
    case kReleaseEnemies:
        // This step lasts a single Step: it turns spawning on once and passes to the fight. Both
        // steps use panel 4, but SetStep runs for each, so the sound and the pop start twice.
        GetScene()->SetSpawningEnabled(true);
        SetStep(kFightEnemies);
        break;
    case kFightEnemies:
        if (EnemiesCleared())
            SetStep(kAdvance);
        break;
    case kAdvance:
        if (heroX >= m_goalFinal.x) {
            UserDataManager::GetInstance()->SetBattleRunning(true);
            SetStep(kDestroyBase);
        }
        break;
    case kDestroyBase:
        if (EnemyBaseDestroyed())
            SetStep(kDone);
        break;
    default:
        break;
    }
}

void IngameTutorial_Stage1::SetStep(int step)
{
    m_step = step;
    PlayHintSound();
    m_popTween.Start(0.0f, 0.5f, 179.0f, 1.0f, 0.12f, Tween::kLinear);
}

bool IngameTutorial_Stage1::EnemiesCleared() const
{
    return GetScene()->GetObjectCount(kEnemyLayer) == 0;
}

bool IngameTutorial_Stage1::EnemyBaseDestroyed() const
{
    // No terrain or no base unit counts as not destroyed, so the lesson waits instead of ending.
    const UnitBox2dObject* base = GetScene()->GetTerrain() ? GetScene()->GetTerrain()->GetEnemyBaseUnit() : nullptr;
    return base && base->GetHp() < 1;
}

// Hits on the enemy base are undone until the lesson reaches the fight.
void IngameTutorial_Stage1::ProtectEnemyBase() const
{
    UnitBox2dObject* base = GetScene()->GetTerrain() ? GetScene()->GetTerrain()->GetEnemyBaseUnit() : nullptr;
    // Adds back exactly what is missing: at 430 of 500 it adds 70, at full strength 0.
    if (base)
        base->AddHp(base->GetMaxHp() - base->GetHp());
}

int IngameTutorial_Stage1::PanelOf(int step)
{
    switch (step) {
    case kIntro:
        return 0;
    case kMoveRight:
        return 1;
    case kMoveLeft:
        return 3;
    case kReleaseEnemies:
    case kFightEnemies:
        return 4;
    case kAdvance:
        return 5;
    case kDestroyBase:
        return 8;
    case kDone:
        return 17;
    default:
        return -1;
    }
}

void IngameTutorial_Stage1::Paint()
{
    const double now = Now();
    switch (m_step) {
    case kIntro:
        Dim(GetScreen());
        break;
    case kMoveRight:
        Dim(m_rightHalf);
        DrawAnimation(kHand, CentreOf(m_rightHalf).x, CentreOf(m_rightHalf).y, now);
        DrawInWorld(kMarker, m_goalRight);
        break;
    case kMoveLeft:
        Dim(m_leftHalf);
        DrawAnimation(kHand, CentreOf(m_leftHalf).x, CentreOf(m_leftHalf).y, now);
        DrawInWorld(kMarker, m_goalLeft);
        break;
    case kAdvance: {
        DrawInWorld(kMarker, m_goalFinal);
        double offsetX = 0.0;
        double offsetY = 0.0;
        double centreX = 0.0;
        double centreY = 0.0;
        GameCamera::GetInstance()->GetDrawOffset(&offsetX, &offsetY, &centreX, &centreY);
        // The arrow depends on the camera's x offset: at -100 it is drawn, at -300 it is not.
        if (offsetX > kArrowShownFromOffset)
            DrawAnimation(kArrow, GetScreen().width - 20, GetScreen().height / 3, now, 1.0, 1.0, kMirrored);
        break;
    }
    default:
        break;
    }
    const int panel = PanelOf(m_step);
    if (panel >= 0) {
        // SetStep sweeps X from 0 to 179. With the sine taken in degrees, X 0 gives scale 1, X 90
        // gives 1.5 and X 179 about 1.01, so the panel swells and settles near its own size.
        const double scale = VtMath::GetInstance()->Sin(m_popTween.GetX()) * 0.5 + 1.0;
        DrawPanel(panel, m_bobTween.GetX(), now, scale, m_popTween.GetY());
    }
    DrawWarnings();
}
