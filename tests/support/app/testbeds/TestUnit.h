#pragma once
// A small physics unit for tests: 100 hit points of 100, a position that can be set, a body
// record that can be attached (it stays the world's: the unit never removes it), and every
// contact call it receives recorded.

#include "game/units/UnitBox2dObject.h"

#include <optional>
#include <vector>

namespace testsupport {

class TestUnit : public UnitBox2dObject {
  public:
    struct ContactCall {
        UnitBasic* other;
        bool touching;
        bool sensor;
    };

    TestUnit();
    ~TestUnit() override;

    void OnContact(UnitBasic* other, bool touching, bool sensor) override;
    // The set position when there is one, else the body's.
    VtPoint GetPosition() const override;
    void SetPosition(float x, float y) override { m_position = VtPoint{x, y}; }

    void SetBody(Box2dBodyData* body) { m_body = body; }

    const std::vector<ContactCall>& Contacts() const { return m_contacts; }

  private:
    std::optional<VtPoint> m_position;
    std::vector<ContactCall> m_contacts;
};

} // namespace testsupport
