#include "game/units/UnitBasic.h"

#include "engine/scene/Box2dBodyData.h"

void UnitBasic::OnContact(UnitBasic* /*other*/, bool /*touching*/, bool /*sensor*/) {}

VtPoint UnitBasic::GetPosition() const
{
    return m_body ? m_body->GetPosition() : VtPoint{};
}
