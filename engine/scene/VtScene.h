#pragma once
// Base of every engine scene. The scene manager keeps scenes by ID and delivers their
// events; a scene gets an event only while initialised and while its enable flag for
// that event type is on (a push switches the covered scene's flags off).

#include "engine/platform/device/VtNotificationManager.h"
#include "engine/scene/VtSceneEvent.h"

#include <cstdint>

class VtScene {
  public:
    VtScene() = default;
    virtual ~VtScene();
    VtScene(const VtScene&) = delete;
    VtScene& operator=(const VtScene&) = delete;

    virtual void Event_Initialize() = 0;
    virtual void Event_Finalize() = 0;
    virtual void Event_Input() = 0;
    virtual void Event_Touch() = 0;
    virtual void Event_Update() = 0;
    virtual void Event_Draw() = 0;
    virtual void Event_Notification(VtNotification_Callback_Type /*code*/, VtNotificationData* /*data*/) {}
    virtual void Event_WillResignActive() = 0;
    virtual void Event_DidBecomeActive() = 0;
    virtual void Event_DidEnterBackground() = 0;
    virtual void Event_WillEnterForeground() = 0;
    virtual bool IsEventAccepted(int /*eventType*/) { return true; }

    // Null until set; the scene keeps a private copy.
    const char* Name_Get() const { return m_pName; }
    void Name_Set(const char* name);
    int ID_Get() const { return m_id; }
    void ID_Set(int id) { m_id = id; }
    bool Initialized_Get() const { return m_initialized != 0; }
    void Initialized_Set(bool initialized) { m_initialized = initialized ? 1 : 0; }

    // Event types 0 to 15; any other type reads as off and is not stored.
    bool EventEnable_Get(int eventType) const;
    void EventEnable_Set(int eventType, bool enabled);
    void EventEnable_SetAll(bool enabled = true);

  private:
    uint8_t m_eventEnable[VtSceneEvent_Type_Count] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    int32_t m_id = 0;
    char* m_pName = nullptr;
    uint8_t m_initialized = 0;
};
