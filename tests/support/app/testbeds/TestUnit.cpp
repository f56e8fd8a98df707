/*
 * Stands in for a battle unit: it starts with full hit points, reports a set position before its
 * body's, and logs contacts in call order.
 */
#include "tests/support/app/testbeds/TestUnit.h"

namespace testsupport {

TestUnit::TestUnit() : UnitBox2dObject(nullptr, nullptr)
{
    SetHpAndMax(100);
}

TestUnit::~TestUnit()
{
    // Detached before the base destructor runs, which therefore finds no body to handle.
    m_body = nullptr;
}

void TestUnit::OnContact(UnitBasic* other, bool touching, bool sensor)
{
    m_contacts.push_back(ContactCall{other, touching, sensor});
}

VtPoint TestUnit::GetPosition() const
{
    return m_position ? *m_position : UnitBox2dObject::GetPosition();
}

} // namespace testsupport
