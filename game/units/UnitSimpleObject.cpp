/*
 * Draws one picture of a sprite set at the sum of a base and a position, and can end itself by
 * age. SetSprite chooses the draw mode and number that Draw and Update read later; DrawSprite does
 * the actual drawing and also serves subclasses that bring their own coordinates.
 */
#include "game/units/UnitSimpleObject.h"

#include "engine/sprite/VtSpriteNAnimation.h"
#include "game/foundation/resources/SpriteDataManager.h"
#include "game/units/UnitKind.h"

UnitSimpleObject::UnitSimpleObject(Scene* scene, SpriteDataManager* sprite) : UnitBasic(scene, sprite) {}

int UnitSimpleObject::Update()
{
    if (!m_removeAtEnd || !GetSprite())
        return 0;
    // Age is in seconds and totalDuration in milliseconds, so a duration of 500 ends the unit once
    // its age passes 0.5. Without an animation for the index the unit stays alive.
    const VtSpriteNAnimation* animation = GetSprite()->GetAnimation(m_drawIndex);
    if (animation && GetAge() * 1000.0 > animation->totalDuration)
        SetAlive(false);
    return 0;
}

void UnitSimpleObject::Draw()
{
    DrawSprite(m_base.x + m_position.x, m_base.y + m_position.y, m_angle, m_scale.x, m_scale.y, 0.0);
}

void UnitSimpleObject::DrawSprite(double x, double y, double angle, double scaleX, double scaleY, double frameOffset)
{
    SpriteDataManager* sprite = GetSprite();
    if (!sprite || m_drawIndex == -1)
        return;
    const int flip = GetDirection();
    switch (m_drawMode) {
    case kDrawAnimation:
        sprite->DrawAnimation(m_drawIndex, GetAge(), 0.0, x, y, 0.0, 0.0, angle, scaleX, scaleY, 1.0, flip);
        break;
    case kDrawFrame:
        // Only this mode uses frameOffset, and only the animation mode uses the scale.
        sprite->DrawFrame(m_drawIndex, frameOffset, x, y, 0.0, 0.0, angle, flip);
        break;
    case kDrawSymbol:
        sprite->DrawSymbol(m_drawIndex, x, y, 0.0, 0.0, angle, 1.0, flip);
        break;
    default:
        break;
    }
}

void UnitSimpleObject::OnContact(UnitBasic* /*other*/, bool /*begin*/, bool /*bySensor*/) {}

void UnitSimpleObject::SetPosition(float x, float y)
{
    m_position.Set(x, y);
}

int UnitSimpleObject::GetKind() const
{
    return UNIT_KIND_NO_BODY;
}

VtPoint UnitSimpleObject::GetPosition() const
{
    m_positionCache.Set(m_base.x + m_position.x, m_base.y + m_position.y);
    return m_positionCache;
}

void UnitSimpleObject::SetSprite(int mode, int index)
{
    m_drawMode = mode;
    m_drawIndex = index;
}
