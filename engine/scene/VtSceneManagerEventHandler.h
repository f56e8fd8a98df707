#pragma once
// The scene manager seen as a scene: it receives every engine event and forwards it to the
// stacked scenes. It owns the frame mutex: a frame holds it from the start of its update
// to the end of its draw; touches, input and the application events take it on the main
// thread, so they run between frames. Lock order: touch, then frame, then queue.

#include "engine/platform/device/VtNotificationManager.h"
#include "engine/scene/VtScene.h"

#include <atomic>
#include <mutex>

class VtSceneManager;
class VtSceneManagerLog;
class VtSceneStack;
struct TAG_VtSceneManager_Event;

class VtSceneManagerEventHandler : public VtScene, public VtNotificationCallback {
  public:
    // Registers itself with the notification manager for platform notifications.
    VtSceneManagerEventHandler(VtSceneStack* stack, VtSceneManagerLog* log, VtSceneManager* manager);
    ~VtSceneManagerEventHandler() override;

    // The top scene, unless it already is (not) initialised. No lock: they run while the
    // requests are applied inside a frame.
    void Event_Initialize() override;
    void Event_Finalize() override;
    // Main thread; they take the frame mutex and reach only the top scene.
    void Event_Input() override;
    void Event_Touch() override;
    // Requests, timer tick, then every stacked scene bottom to top. Inside a frame.
    void Event_Update() override;
    void Event_Draw() override;
    // No lock: a main-thread sender wraps it (or DispatchNotification) in RunLocked.
    void Event_Notification(VtNotification_Callback_Type code, VtNotificationData* data) override;
    // Main thread; they take the frame mutex themselves (never call them inside RunLocked).
    void Event_WillResignActive() override;
    void Event_DidBecomeActive() override;
    void Event_DidEnterBackground() override;
    void Event_WillEnterForeground() override;

    // One frame on the frame thread: nothing while paused; otherwise the touch table's frame
    // copy, then under the frame mutex the GL context, the update and the draw bracket.
    void UpdateFrame();
    // Applies the queued stack requests, oldest first, until none is left.
    void ProcessEvents();
    // Delivers the notification, then destroys `data` when `deleteData` is 1.
    void DispatchNotification(VtNotification_Callback_Type code, int deleteData, VtNotificationData* data);
    void OnEvent(VtNotification_Callback_Type code, int deleteData, VtNotificationData* data) override;

    // Runs `fn` between frames, holding the frame mutex: for main-thread deliveries that reach
    // engine or game objects (HTTP statuses, views, alerts), not for the events above.
    template <typename Fn> void RunLocked(Fn&& fn)
    {
        std::lock_guard<std::mutex> lock(m_frameMutex);
        fn();
    }

    bool IsPaused() const { return m_paused; }

  private:
    template <typename Call> void Deliver(VtScene* scene, int eventType, Call call);
    template <typename Call> void DeliverToStack(int eventType, Call call);
    void RunFrame();
    void ApplyPush(const TAG_VtSceneManager_Event& record);
    void ApplyPop(const TAG_VtSceneManager_Event& record);
    void LogStackChange(int eventType, const char* change, const VtScene* scene);
    void Pause(int eventType, void (VtScene::*event)());

    VtSceneStack* m_pStack;
    VtSceneManagerLog* m_pLog;
    VtSceneManager* m_pManager;
    std::mutex m_frameMutex;
    std::atomic<bool> m_paused{false};
};
