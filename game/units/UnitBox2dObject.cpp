#include "game/units/UnitBox2dObject.h"

#include <algorithm>

void UnitBox2dObject::AddTouchingUnit(UnitBasic* other)
{
    if (std::find(m_touchingUnits.begin(), m_touchingUnits.end(), other) == m_touchingUnits.end())
        m_touchingUnits.push_back(other);
}

void UnitBox2dObject::RemoveTouchingUnit(UnitBasic* other)
{
    m_touchingUnits.erase(std::remove(m_touchingUnits.begin(), m_touchingUnits.end(), other), m_touchingUnits.end());
}
