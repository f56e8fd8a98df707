/*
 * Stands a decoration on a ground segment and plays it open or closed according to the hero's
 * position. The constructor fixes place, slope and lift; each update advances the tilt, lets
 * FollowHero call Open or Close, and then moves the animation step. m_closed gives the direction
 * in which Step walks, while objects with fewer than two steps use the tilt tween instead. The
 * unit's age is restarted for each step, so it measures the time on the current step and not the
 * object's lifetime.
 */
#include "game/units/UnitTerrainNormalObject.h"

#include "engine/platform/system/VtRand.h"
#include "engine/sprite/VtSpriteNAnimation.h"
#include "engine/sprite/VtSpriteNFrame.h"
#include "game/battle/SceneGame.h"
#include "game/foundation/events/EventQueue.h"
#include "game/foundation/resources/SpriteDataManager.h"
#include "game/units/PhysicsScale.h"
#include "game/units/UnitCharacter.h"
#include "game/units/states/StateCommon.h"

#include <cmath>

namespace {

constexpr float kVerticalDegrees = 90.0f;
// The hero opens an object from this many pixels before its segment's end.
constexpr double kReach = 128.0;
constexpr float kTiltBack = 80.0f;
constexpr float kTiltSeconds = 0.5f;
constexpr int kLinear = 5;
constexpr int kMostLift = 30;
constexpr int32_t kManaOrbEvent = 5;

} // namespace

UnitTerrainNormalObject::UnitTerrainNormalObject(Scene* scene, SpriteDataManager* sprite, float x,
                                                 const GroundPoint& groundStart, const GroundPoint& groundEnd,
                                                 int animation)
    : UnitSimpleObject(scene, sprite), m_groundStart(groundStart), m_groundEnd(groundEnd)
{
    ShowAnimation(animation);
    m_stepIndex = m_stepCount > 0 ? 0 : -1;
    // Starts in the closed pose: with fewer than two steps the object leans back by 80 degrees,
    // otherwise it stands untilted on its first step.
    m_tiltTween.SetCurrent(m_stepCount < 2 ? kTiltBack : 0.0f, 0.0);
    PlaceOnGround(x);
    // The lift has to be added after PlaceOnGround, which sets the cached position anew.
    m_lift = static_cast<float>(-(VtRand_Next() % kMostLift));
    m_positionCache.y += m_lift;
}

const VtSpriteNAnimation* UnitTerrainNormalObject::CurrentAnimation() const
{
    return GetSprite() ? GetSprite()->GetAnimation(GetDrawIndex()) : nullptr;
}

void UnitTerrainNormalObject::ShowAnimation(int animation)
{
    SetSprite(kDrawAnimation, animation);
    const VtSpriteNAnimation* shown = CurrentAnimation();
    // Callers set m_stepIndex afterwards, since an index from the previous animation may lie
    // beyond the end of this one.
    m_stepCount = shown ? static_cast<int>(shown->steps.size()) : 0;
}

void UnitTerrainNormalObject::PlaceOnGround(float x)
{
    const double dx = m_groundEnd.x - m_groundStart.x;
    const double dy = m_groundEnd.y - m_groundStart.y;
    // A vertical segment would divide by zero below; a share of 0 puts the object on groundEnd.
    if (dx == 0.0) {
        m_slopeT = 0.0f;
        m_slopeAngle = kVerticalDegrees;
    } else {
        // The share counts back from the end: on a segment from x 100 to 300, x 250 gives 0.25,
        // and 300 - 200 * 0.25 is 250 again. It is not clamped, so an x outside the segment
        // continues its line.
        m_slopeT = static_cast<float>((m_groundEnd.x - x) / dx);
        m_slopeAngle = static_cast<float>(std::atan2(dy, dx)) * kDegreesPerRadianF;
    }
    m_positionCache.Set(m_groundEnd.x - dx * m_slopeT, m_groundEnd.y - dy * m_slopeT);
}

int UnitTerrainNormalObject::Update()
{
    m_tiltTween.Update();
    FollowHero();
    if (m_stepCount >= 2 && m_stepIndex >= 0)
        Step();
    return 0;
}

void UnitTerrainNormalObject::FollowHero()
{
    const SceneGame* battle = GetBattleScene();
    const UnitCharacter* hero = battle ? battle->GetHero() : nullptr;
    // Without a living hero the object stays open or closed as it was.
    if (!hero || !hero->IsAlive())
        return;
    // The segment's end counts here, not the object's own x: with an end at 1000 it opens from
    // hero x 872 and stays open however far the hero goes on.
    if (hero->GetPosition().x + kReach < m_groundEnd.x)
        Close();
    else
        Open();
}

void UnitTerrainNormalObject::Close()
{
    if (m_closed)
        return;
    m_closed = true;
    // The mana loop cannot be folded up itself, so closing goes back to the last step of the
    // unfolding, from where Step walks down to 0.
    if (GetDrawIndex() == kManaAnimation) {
        ShowAnimation(kUnfoldAnimation);
        m_stepIndex = m_stepCount - 1;
    }
    if (m_stepCount < 2)
        m_tiltTween.Start(0.0f, 0.0f, kTiltBack, 0.0f, kTiltSeconds, kLinear);
    else
        ResetTime(0.0);
}

void UnitTerrainNormalObject::Open()
{
    if (!m_closed)
        return;
    m_closed = false;
    if (m_stepCount < 2) {
        m_tiltTween.Start(kTiltBack, 0.0f, 0.0f, 0.0f, kTiltSeconds, kLinear);
        return;
    }
    m_tiltTween.SetCurrent(0.0, 0.0);
    // Restarting the time gives the step now shown its full duration before the walk turns
    // forward.
    ResetTime(0.0);
}

void UnitTerrainNormalObject::Step()
{
    const VtSpriteNAnimation* animation = CurrentAnimation();
    // Durations are in milliseconds and the age in seconds, so a step of 250 is held until the age
    // reaches 0.25.
    if (!animation || static_cast<int>(GetAge() * 1000.0) < animation->steps[m_stepIndex].duration)
        return;
    ResetTime(0.0);
    if (m_closed) {
        if (m_stepIndex > 0)
            --m_stepIndex;
        return;
    }
    StepForward(m_stepCount - 1);
}

void UnitTerrainNormalObject::StepForward(int lastStep)
{
    if (m_stepIndex < lastStep) {
        ++m_stepIndex;
        return;
    }
    // Past the last step, the unfolding passes on to the mana loop, and the loop starts over and
    // releases an orb. Any other animation rests on its last step until the hero falls behind.
    if (GetDrawIndex() == kUnfoldAnimation) {
        ShowAnimation(kManaAnimation);
        m_stepIndex = m_stepCount > 0 ? 0 : -1;
    } else if (GetDrawIndex() == kManaAnimation) {
        m_stepIndex = 0;
        ReleaseManaOrb();
    }
}

void UnitTerrainNormalObject::ReleaseManaOrb()
{
    const VtSpriteNAnimation* animation = CurrentAnimation();
    // The list has entries here, because Update only steps animations of two or more.
    const VtSpriteNFrame* frame = animation ? animation->steps.front().frame : nullptr;
    const double height = frame ? frame->bounds.height : 0.0;
    const VtPoint& at = m_positionCache;
    // The slope is kept in degrees and turned back into radians for the rotation. Without a frame
    // the height is 0 and both points coincide.
    const VtPoint orb = StateCommon::RotatePoint(at.x, at.y, at.x, at.y - height, m_slopeAngle / kDegreesPerRadianF);
    EventQueue::GetInstance()->Push(kManaOrbEvent, static_cast<int32_t>(orb.x), static_cast<int32_t>(orb.y), 0);
}

void UnitTerrainNormalObject::Draw()
{
    const VtSpriteNAnimation* animation = CurrentAnimation();
    if (!animation || m_stepIndex < 0 || m_stepIndex >= static_cast<int>(animation->steps.size()))
        return;
    GetSprite()->DrawFrameRecord(animation->steps[m_stepIndex].frame, 0.0, m_positionCache.x, m_positionCache.y,
                                 m_tiltTween.GetX(), 0.0, m_slopeAngle, GetDirection());
}
