#pragma once
// The base of every battle unit: its height, its contact operation (called by the
// physics world during a step; it must not create or destroy bodies), its body record
// and its position in pixels.

#include "engine/platform/system/VtPoint.h"
#include "game/units/Property.h"

#include <cstdint>

class Box2dBodyData;

class UnitBasic : public Property {
  public:
    // `touching` is true at a contact's begin; `sensor` when this unit's sensor is the one touching.
    virtual void OnContact(UnitBasic* other, bool touching, bool sensor);
    virtual Box2dBodyData* GetBody() const { return m_body; }
    // The body's centre in pixels, (0, 0) without a body.
    virtual VtPoint GetPosition() const;

    int32_t GetHeight() const { return m_height; }

  protected:
    Box2dBodyData* m_body = nullptr;
    int32_t m_height = 0;
};
