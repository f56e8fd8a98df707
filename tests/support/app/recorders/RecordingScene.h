#pragma once
// A scene that records every event it receives in a SceneEventLog (kind and frame number).
// Tests can refuse touches and attach an action to an event kind (for instance a stack
// change requested from the scene's own initialise).

#include "engine/scene/VtScene.h"

#include <functional>
#include <map>

namespace testsupport {

class SceneEventLog;

class RecordingScene : public VtScene {
  public:
    RecordingScene(SceneEventLog* log, int id, const char* name);

    // What IsEventAccepted answers for the touch event type.
    void AcceptTouches(bool accept) { m_acceptTouches = accept; }
    // Runs after the event of `kind` is recorded, each time it arrives.
    void OnEvent(int kind, std::function<void()> action) { m_actions[kind] = std::move(action); }

    void Event_Initialize() override;
    void Event_Finalize() override;
    void Event_Input() override;
    void Event_Touch() override;
    void Event_Update() override;
    void Event_Draw() override;
    void Event_Notification(VtNotification_Callback_Type code, VtNotificationData* data) override;
    void Event_WillResignActive() override;
    void Event_DidBecomeActive() override;
    void Event_DidEnterBackground() override;
    void Event_WillEnterForeground() override;
    bool IsEventAccepted(int eventType) override;

    int LastNotificationCode() const { return m_lastNotificationCode; }

  private:
    void Received(int kind);

    SceneEventLog* m_pLog;
    bool m_acceptTouches = true;
    int m_lastNotificationCode = -1;
    std::map<int, std::function<void()>> m_actions;
};

} // namespace testsupport
