#pragma once
// A small physics-owning unit for tests: settable hit points, maximum, height, body and
// position, recording every contact call it receives.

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

    void OnContact(UnitBasic* other, bool touching, bool sensor) override;
    int32_t GetHp() const override { return m_hp; }
    int32_t GetMaxHp() const override { return m_maxHp; }
    // The set position when there is one, else the body's.
    VtPoint GetPosition() const override;

    void SetHp(int32_t hp) { m_hp = hp; }
    void SetMaxHp(int32_t maxHp) { m_maxHp = maxHp; }
    void SetHeight(int32_t height) { m_height = height; }
    void SetBody(Box2dBodyData* body) { m_body = body; }
    void SetPosition(double x, double y) { m_position = VtPoint{x, y}; }

    const std::vector<ContactCall>& Contacts() const { return m_contacts; }

  private:
    int32_t m_hp = 100;
    int32_t m_maxHp = 100;
    std::optional<VtPoint> m_position;
    std::vector<ContactCall> m_contacts;
};

} // namespace testsupport
