// A character's drawing, layer by layer, in battle-world pixels (y down).

#include "engine/graphics/StringManager.h"
#include "engine/graphics/VtGraphic_Color.h"
#include "engine/graphics/Vtgraphic.h"
#include "engine/sprite/VtSpriteNAnimation.h"
#include "engine/sprite/VtSpriteNFrame.h"
#include "engine/sprite/VtSpriteNSymbol.h"
#include "game/foundation/player/SocialUser.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/resources/SpriteDataManager.h"
#include "game/foundation/resources/SpriteDataManagerAtlas.h"
#include "game/foundation/resources/SpriteSheet.h"
#include "game/foundation/ui/TimeManager.h"
#include "game/units/PhysicsScale.h"
#include "game/units/UnitCharacter.h"
#include "game/units/UnitKind.h"
#include "game/units/states/StateDrop.h"

#include <box2d/box2d.h>

#include <cmath>
#include <vector>

namespace {

constexpr int kPetAuraAnimation = 17;
constexpr int kPetRingAnimation = 18;
constexpr int kPlateRing = 407;
constexpr int kPlateSway = 406;
constexpr int kPlateName = 408;
constexpr int kPetMark = 404;
constexpr int kDropMark = 413;
constexpr int kCriticalMark = 392;
constexpr double kHpBarDrop = 25.0;
constexpr int kIceAnimation = 12;
constexpr int kWaterIceAnimation = 14;
constexpr double kLargeIceFactor = 1.5;
// Status icons, in the order they stand in their row; the first gives every icon's width.
constexpr int kAttackIcon = 23;
constexpr int kGuardIcon = 22;
constexpr int kSpeedIcon = 72;
constexpr int kHealIcon = 101;
constexpr int kAttackSpeedIcon = 102;

bool IsFlyerId(int id)
{
    // Both ranges include their ends. These ids get no lift in PlaceForDrawing and no shadow
    // symbol.
    return (id >= 8 && id <= 11) || (id >= 20 && id <= 23);
}

SpriteDataManager* SpriteSet(int spriteId)
{
    return SpriteDataManagerAtlas::GetInstance()->Get(spriteId);
}

double SinDegrees(double degrees)
{
    return std::sin(degrees * kRadiansPerDegree);
}

// Starts a 0-359 loop again once it has run out.
void Loop(Tween* tween, float seconds)
{
    // A tween that is not running is started here as well, so callers need no separate start.
    // `seconds` is the time of one full turn.
    tween->Update();
    if (!tween->IsActive())
        tween->Start(0.0f, 0.0f, 359.0f, 0.0f, seconds, 0);
}

// Opens a drawing frame with its origin at x, y; the caller has to close it with
// Vtgraphic_State_Pop. The turn is negated on the way in, so callers pass the negative body angle
// to make the frame follow the body.
void PushFrame(double x, double y, double turn)
{
    Vtgraphic_State_Push();
    Vtgraphic_Translate_Set(x, y);
    Vtgraphic_RotateCenter_Set(0, 0);
    Vtgraphic_Rotate_Set(0.0, 0.0, -turn);
}

} // namespace

// Body place in pixels and degrees; `lift` is the sprite's height over the body centre.
struct UnitCharacter::DrawPlace {
    double x;
    double y;
    double angle;
    double lift;
    bool rolling;
    // The unit in its lane.
    double laneX;
    double laneY;
};

// Needs a physics body, which Draw checks first. A walker of size 40 gets a lift of 20 and a flyer
// 0. During a roll the tween's angle is added to the body's and the lift drops to 0, so the sprite
// turns about the body centre.
UnitCharacter::DrawPlace UnitCharacter::PlaceForDrawing() const
{
    const b2Body* body = GetPhysicsBody();
    DrawPlace place{};
    place.x = body->GetPosition().x * kPixelsPerMetre;
    place.y = body->GetPosition().y * kPixelsPerMetre;
    place.angle = body->GetAngle() * kDegreesPerRadian;
    place.lift = IsFlyerId(GetId()) ? 0.0 : GetSize() / 2.0;
    place.rolling = m_rolling && m_rotationTween.IsActive();
    if (place.rolling) {
        place.angle += m_rotationTween.GetX();
        place.lift = 0.0;
    }
    place.laneX = place.x + m_laneOffset.x;
    place.laneY = place.y + m_laneOffset.y;
    return place;
}

// The calls run from back to front, so each layer covers the ones before it. DrawHitMarks comes
// before DrawBody and therefore works with the animation frame stored by the previous Draw. Layers
// that need the unit's own sprite stand inside the check; the others test for their own sprite
// sets.
void UnitCharacter::Draw()
{
    if (!GetPhysicsBody())
        return;
    const DrawPlace place = PlaceForDrawing();
    if (m_supportFriend)
        DrawSupporterPlate(place);
    DrawPetAuras();
    if (GetSprite()) {
        DrawAfterimages();
        DrawHitMarks(place);
        DrawShadow(place);
        DrawDropMark(place);
        DrawBody(place);
    }
    DrawCharacterHpBar(place);
    DrawIce(place);
    DrawStatusIcons(place);
    DrawCriticalMark(place);
    DrawEffects(place.laneX, place.laneY + place.lift, place.angle);
}

// The plate stands at the body's place without the lane offset. Its tweens advance only for a
// supporter; otherwise ring and sway keep the angles they have.
void UnitCharacter::DrawSupporterPlate(const DrawPlace& place)
{
    SpriteDataManager* bar = SpriteSet(kSheetArmy);
    if (!bar)
        return;
    if (m_supporter) {
        Loop(&m_plateSway, 1.0f);
        Loop(&m_plateSpin, 6.0f);
    }
    bar->DrawSymbol(kPlateRing, place.x, place.y, 0, 0, m_plateSpin.GetX(), 1.0, 0);
    // The sine turns the 0-359 loop into a swing: 90 gives 10 degrees, 180 gives 0 and 270 gives
    // -10.
    bar->DrawSymbol(kPlateSway, place.x, place.y, 0, 0, 10.0 * SinDegrees(m_plateSway.GetX()), 1.0, 0);
    bar->DrawSymbol(kPlateName, place.x, place.y + 47, 0, 0, 0, 1.0, 0);
    // The text box is 58 wide and starts 29 to the left, which centres it on the plate.
    StringManager::GetInstance()->DrawText(VtRect::Make(place.x - 29, place.y + 38, 58, 18),
                                           m_supportFriend->m_szNickname, 0, VtGraphic_Color::Make(1.0, 1.0, 1.0), 14,
                                           0.0f, false);
}

// The opacities come straight from the fade tweens that RunPetAuras moves, so an aura that has
// just ended stays visible until its fade reaches 0. The frame's origin lies half the unit's size
// below the body centre and turns with the body.
void UnitCharacter::DrawPetAuras()
{
    const float attack = m_auraTween[0].GetX();
    const float defence = m_auraTween[1].GetX();
    const float heal = m_auraTween[2].GetX();
    SpriteDataManager* sprite = GetSprite();
    const b2Body* body = GetPhysicsBody();
    if ((attack <= 0.0f && defence <= 0.0f && heal <= 0.0f) || !sprite || !body)
        return;
    const double now = TimeManager::Now();
    PushFrame(body->GetPosition().x * kPixelsPerMetre, body->GetPosition().y * kPixelsPerMetre + GetSize() / 2.0,
              -body->GetAngle() * kDegreesPerRadian);
    // Defence and heal share one animation, and defence decides the opacity while it is above 0.
    // The attack ring is drawn independently on top.
    const float aura = defence > 0.0f ? defence : heal;
    if (aura > 0.0f)
        sprite->DrawAnimation(kPetAuraAnimation, now, 0, 0, 0, 0, 0, 0, 1, 1, aura, 0);
    if (attack > 0.0f)
        sprite->DrawAnimation(kPetRingAnimation, now, 0, 0, 0, 0, 0, 0, 1, 1, attack, 0);
    Vtgraphic_State_Pop();
}

void UnitCharacter::DrawAfterimages()
{
    const double now = TimeManager::Now();
    SpriteDataManager* sprite = GetSprite();
    // The index moves on only when an image is kept, because erasing shifts the next one into the
    // same slot.
    for (size_t i = 0; i < m_afterimages.size();) {
        const Afterimage& image = m_afterimages[i];
        if (image.endTime <= now) {
            m_afterimages.erase(m_afterimages.begin() + static_cast<long>(i));
            continue;
        }
        // Each image stays at its recorded position and angle while the unit moves on. Its opacity
        // is the remaining time over kAfterimageSeconds and reaches 0 at endTime.
        sprite->DrawAnimation(image.animation, image.age, 0, image.position.x + m_laneOffset.x,
                              image.position.y + m_laneOffset.y, 0, 0, image.angle, m_drawScale, m_drawScale,
                              (image.endTime - now) / kAfterimageSeconds, image.direction);
        ++i;
    }
}

// Marks are stored relative to the unit, so they move and turn with its body. A roll only hides
// them, while HP below 1 removes them for good; the roll is tested first, so a rolling unit keeps
// its marks until the roll ends.
void UnitCharacter::DrawHitMarks(const DrawPlace& place)
{
    if (place.rolling)
        return;
    if (GetHp() < 1) {
        ClearHitMarks();
        return;
    }
    SpriteDataManager* shots = SpriteSet(kSheetCostume);
    const int symbol = UserDataManager::GetInstance()->GetHeroShotSymbol();
    const VtSpriteNSymbol* shot = shots ? shots->GetSymbol(symbol) : nullptr;
    if (!shot || m_hitMarks.empty())
        return;
    // A flyer's marks are measured from the middle of its current frame: bounds with y -40 and
    // height 60 put that at -10. Other units use the lifted point itself.
    double frameCentre = 0.0;
    if (GetKind() & UNIT_KIND_ENEMY_FLYER) {
        const VtRect frame = CurrentFrameRect();
        frameCentre = frame.y + frame.height / 2;
    }
    const double halfWidth = shot->sourceRect.width / 2;
    PushFrame(place.laneX, place.laneY + place.lift + frameCentre, -place.angle);
    for (const HitMark& mark : m_hitMarks) {
        // A state of its own for each mark keeps one mark's offset, mirroring and turn from
        // carrying over to the next.
        Vtgraphic_State_Push();
        Vtgraphic_Translate_Set(mark.x, mark.y);
        // The symbol is mirrored left to right, and its turn goes about a point half its width
        // from its origin.
        Vtgraphic_Scale_Set(-1.0, 1.0);
        Vtgraphic_RotateCenter_Set(-halfWidth, 0.0);
        Vtgraphic_Rotate_Set(0.0, 0.0, -mark.angle);
        shots->DrawSymbol(symbol, 0, 0, 0, 0, 0, 1.0, 0);
        Vtgraphic_State_Pop();
    }
    Vtgraphic_State_Pop();
}

// Relies on a sprite being set, which Draw ensures for its caller. A missing animation, a frame
// index outside the steps or a step without a frame gives a default rectangle instead of an
// out-of-range read.
VtRect UnitCharacter::CurrentFrameRect() const
{
    const VtSpriteNAnimation* animation = GetSprite()->GetAnimation(GetAnimationBase() + GetAnimation());
    if (!animation || m_animationFrame < 0 || m_animationFrame >= static_cast<int>(animation->steps.size()))
        return VtRect{};
    const VtSpriteNFrame* frame = animation->steps[static_cast<size_t>(m_animationFrame)].frame;
    return frame ? frame->bounds : VtRect{};
}

// Returns -1 for flyers, which DrawShadow takes as no shadow. None of the listed ids is a flyer
// id, so the order of the tests does not matter.
int UnitCharacter::ShadowSymbol() const
{
    switch (GetId()) {
    case 0:
    case 5:
    case 6:
    case 12:
    case 14:
    case 18:
        return 400;
    default:
        return IsFlyerId(GetId()) ? -1 : 401;
    }
}

// The shadow takes the same opacity tween as the body, so both fade together, but it is left out
// as soon as the unit is no longer alive.
void UnitCharacter::DrawShadow(const DrawPlace& place)
{
    const int symbol = ShadowSymbol();
    SpriteDataManager* bar = SpriteSet(kSheetArmy);
    if (!IsAlive() || !(GetKind() & UNIT_KIND_WALKERS) || symbol == -1 || !bar)
        return;
    bar->DrawSymbol(symbol, place.laneX, place.laneY + place.lift, 0, 0, place.angle, m_alphaTween.GetX(), 0);
}

// Shown only while a walking enemy is in StateDrop. The tilt depends on the height and not on
// time: it swings 10 degrees either way and repeats every 360 pixels of fall, so it stops when the
// unit stops moving down.
void UnitCharacter::DrawDropMark(const DrawPlace& place)
{
    SpriteDataManager* bar = SpriteSet(kSheetArmy);
    if (!(GetKind() & UNIT_KIND_ENEMY_WALKER) || m_fsm->GetCurrentState() != StateDrop::Instance() || !bar)
        return;
    const double turn = place.angle + 10.0 * SinDegrees(place.laneY);
    bar->DrawSymbolScaled(kDropMark, place.laneX, place.laneY + place.lift, 0, 0, turn,
                          m_scaleTween.GetX() * m_drawScale, m_scaleTween.GetY() * m_drawScale, 1.0, 0);
}

void UnitCharacter::DrawBody(const DrawPlace& place)
{
    // A supporter is drawn at time 0 throughout, which holds its animation still. The frame index
    // that comes back is kept for CurrentFrameRect.
    const double elapsed = m_supporter ? 0.0 : GetAge();
    m_animationFrame = GetSprite()->DrawAnimation(
        GetAnimationBase() + GetAnimation(), elapsed, place.lift, place.laneX, place.laneY, 0.0, 0.0, place.angle,
        m_scaleTween.GetX() * m_drawScale, m_scaleTween.GetY() * m_drawScale, m_alphaTween.GetX(), GetDirection());
}

// Draws nothing for a dead unit, and the test of the maximum keeps the division below valid. With
// 30 of 120 HP the lost share is 0.75, so 45 of a 60-pixel fill are cut off.
void UnitCharacter::DrawCharacterHpBar(const DrawPlace& place)
{
    SpriteDataManager* bar = SpriteSet(kSheetArmy);
    const VtSpriteNSymbol* fill = bar ? bar->GetSymbol(m_hpBarFill) : nullptr;
    if (GetHp() <= 0 || !IsHpBarShown() || !fill || GetMaxHp() <= 0)
        return;
    const double x = place.laneX;
    const double y = place.laneY + kHpBarDrop;
    const double lostShare = 1.0 - static_cast<double>(GetHp()) / GetMaxHp();
    const double lost = fill->sourceRect.width * lostShare;
    bar->DrawSymbol(m_hpBarFrame, x, y, 0, 0, 0, 1.0, 0);
    // In pet form the hero's first bar stays full, and a second one, shifted by 5 and 3 pixels,
    // shows the loss through its own mark. The cut is worked out again there because that mark has
    // its own width.
    if (!(GetId() == kHeroId && m_petForm)) {
        bar->DrawSymbolCut(m_hpBarFill, x, y, lost);
        return;
    }
    bar->DrawSymbol(m_hpBarFill, x, y, 0, 0, 0, 1.0, 0);
    bar->DrawSymbol(m_hpBarFrame, x + 5, y + 3, 0, 0, 0, 1.0, 0);
    if (const VtSpriteNSymbol* mark = bar->GetSymbol(kPetMark))
        bar->DrawSymbolCut(kPetMark, x + 5, y + 3, mark->sourceRect.width * lostShare);
}

void UnitCharacter::DrawIce(const DrawPlace& place)
{
    // The tween keeps the ice on screen after the slow has ended, so that the fade begun by
    // ClearStatusBit can be seen.
    const bool slowed = IsAlive() && TimeManager::Now() < m_slowUntil;
    SpriteDataManager* icons = SpriteSet(kSheetEffect);
    if ((!slowed && !m_statusTween.IsActive()) || !icons)
        return;
    int animation = IsInWater() ? kWaterIceAnimation : kIceAnimation;
    // The unit is measured against the first frame of the ice. With a frame 40 wide, a unit 60 or
    // more wide takes the next animation, 13 on land or 15 in water; the height alone can decide
    // it too.
    const VtRect frame = icons->GetAnimationFrameRect(static_cast<uint8_t>(animation), 0, 0);
    if (GetWidth() >= kLargeIceFactor * frame.width || GetHeight() >= kLargeIceFactor * frame.height)
        ++animation;
    const double angle = place.rolling ? 0.0 : place.angle;
    const double alpha = m_statusTween.GetX();
    const double x = place.laneX;
    const double y = place.laneY + place.lift;
    // In water a single piece covers the unit at its centre. On land one is drawn for each shard,
    // at the offsets and the shared angle that ApplySlow picked.
    if (IsInWater()) {
        icons->DrawAnimation(animation, m_statusTime, 0, x, y, 0, 0, angle, 1, 1, alpha, 0);
        return;
    }
    for (const VtPoint& shard : m_iceShards)
        icons->DrawAnimation(animation, m_statusTime, 0, x + shard.x, y + shard.y, 0, 0, angle + m_iceAngle, 1, 1,
                             alpha, 0);
}

// Collects the icons that apply and then lays them out, so the row has no gaps. An icon stands for
// a boost from either source, such as the attack boost or the attack support flag.
void UnitCharacter::DrawStatusIcons(const DrawPlace& place)
{
    SpriteDataManager* icons = SpriteSet(kSheetEffect);
    const VtSpriteNSymbol* widest = icons ? icons->GetSymbol(kAttackIcon) : nullptr;
    if (!widest)
        return;
    std::vector<int> shown;
    if (GetAttackBoost() > 0.0f || m_attackSupportOn)
        shown.push_back(kAttackIcon);
    if (GetGuard() > 0.0f || m_defenceSupportOn)
        shown.push_back(kGuardIcon);
    if (GetSpeedBoost() > 0.0f)
        shown.push_back(kSpeedIcon);
    if (m_healOn)
        shown.push_back(kHealIcon);
    if (m_attackSpeedSupportOn)
        shown.push_back(kAttackSpeedIcon);
    if (shown.empty())
        return;
    const double width = widest->sourceRect.width;
    // Centres the row on the unit: three icons 20 wide start at -30 + 10 = -20 and stand at -20, 0
    // and 20.
    const double first = -width * static_cast<double>(shown.size()) / 2 + width / 2;
    // The row follows the body's slope but stays level during a roll, when it would otherwise spin
    // round the unit. Inside this frame a negative y points towards the head.
    PushFrame(place.laneX, place.laneY + place.lift, place.rolling ? 0.0 : -place.angle);
    for (size_t i = 0; i < shown.size(); ++i)
        icons->DrawSymbol(shown[i], first + width * static_cast<double>(i), -m_headHeight, 0, 0, 0, 1.0, 0);
    Vtgraphic_State_Pop();
}

void UnitCharacter::DrawCriticalMark(const DrawPlace& place)
{
    SpriteDataManager* bar = SpriteSet(kSheetArmy);
    if (!m_criticalTween.IsActive() || !bar)
        return;
    // The tween's x is an angle that drives the size: 0 gives 0.7, 90 gives 1.35 and 180 gives 0.7
    // again. Its y is the mark's turn.
    const double scale = 0.7 + 0.65 * SinDegrees(m_criticalTween.GetX());
    bar->DrawSymbolScaled(kCriticalMark, place.laneX, place.laneY, 0, 0, m_criticalTween.GetY(), scale, scale, 1.0, 0);
}
