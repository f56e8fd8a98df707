/*
 * Every event handler passes its own kind constant to Received, which logs it under the scene's
 * current name and then runs the action attached to that kind, if there is one. The handlers do
 * not call the VtScene versions. The log is held as a plain pointer and not owned, so it must
 * outlive the events the scene receives.
 */
#include "tests/support/app/recorders/RecordingScene.h"

#include "tests/support/app/recorders/SceneEventLog.h"

namespace testsupport {

RecordingScene::RecordingScene(SceneEventLog* log, int id, const char* name) : m_pLog(log)
{
    ID_Set(id);
    Name_Set(name);
}

void RecordingScene::Received(int kind)
{
    m_pLog->Record(Name_Get(), kind);
    auto action = m_actions.find(kind);
    if (action != m_actions.end())
        action->second();
}

void RecordingScene::Event_Initialize()
{
    Received(VtSceneEvent_Type_Initialize);
}
void RecordingScene::Event_Finalize()
{
    Received(VtSceneEvent_Type_Finalize);
}
void RecordingScene::Event_Input()
{
    Received(VtSceneEvent_Type_Input);
}
void RecordingScene::Event_Touch()
{
    Received(VtSceneEvent_Type_Touch);
}
void RecordingScene::Event_Update()
{
    Received(VtSceneEvent_Type_Update);
}
void RecordingScene::Event_Draw()
{
    Received(VtSceneEvent_Type_Draw);
}

void RecordingScene::Event_Notification(VtNotification_Callback_Type code, VtNotificationData* /*data*/)
{
    // Stored before Received, so that an action on the notification kind already reads this code
    // from LastNotificationCode.
    m_lastNotificationCode = code;
    Received(VtSceneEvent_Type_Notification);
}

void RecordingScene::Event_WillResignActive()
{
    Received(VtSceneEvent_Type_WillResignActive);
}
void RecordingScene::Event_DidBecomeActive()
{
    Received(VtSceneEvent_Type_DidBecomeActive);
}
void RecordingScene::Event_DidEnterBackground()
{
    Received(VtSceneEvent_Type_DidEnterBackground);
}
void RecordingScene::Event_WillEnterForeground()
{
    Received(VtSceneEvent_Type_WillEnterForeground);
}

bool RecordingScene::IsEventAccepted(int eventType)
{
    // Only the touch type follows m_acceptTouches; any other value, even an unknown one, is
    // accepted.
    return eventType == VtSceneEvent_Type_Touch ? m_acceptTouches : true;
}

} // namespace testsupport
