/*
 * Turns engine events into calls on the stacked scenes. UpdateFrame drives a frame: under the
 * frame mutex it applies the queued pushes and pops, ticks the timer, updates the scenes and then
 * draws them. Input and touch go to the top scene alone, while notifications and application
 * events go through the whole stack. The resign and background events set a shared paused flag
 * that stops further frames until Event_DidBecomeActive clears it.
 */
#include "engine/scene/VtSceneManagerEventHandler.h"

#include "engine/graphics/VtGraphic2D.h"
#include "engine/platform/input/VtTimer.h"
#include "engine/platform/input/VtTouch.h"
#include "engine/platform/system/VtDebug.h"
#include "engine/scene/VtNotificationData.h"
#include "engine/scene/VtSceneManager.h"
#include "engine/sound/VtOpenAL.h"
#include "port/gl/GlSurface.h"

#include <cstdlib>

VtSceneManagerEventHandler::VtSceneManagerEventHandler(VtSceneStack* stack, VtSceneManagerLog* log,
                                                       VtSceneManager* manager)
    : m_pStack(stack), m_pLog(log), m_pManager(manager)
{
    VtNotificationManager::GetInstance()->Callback_Set(this);
}

VtSceneManagerEventHandler::~VtSceneManagerEventHandler()
{
    VtNotificationManager* notifications = VtNotificationManager::GetInstance();
    // If another callback has been registered since, it stays in place.
    if (notifications->Callback_Get() == this)
        notifications->Callback_Set(nullptr);
}

// The log record is stamped only when a line is due. Stamping it on every call would keep moving a
// rate-limited type's last time forward, and it would never come due again.
template <typename Call> void VtSceneManagerEventHandler::Deliver(VtScene* scene, int eventType, Call call)
{
    call(scene);
    if (m_pLog->IsLogEnabled(eventType))
        m_pLog->SetLogged(eventType);
}

// At counts from the bottom, so a scene is updated and drawn after the ones it covers. Every index
// below the count gives a scene, hence no null test.
template <typename Call> void VtSceneManagerEventHandler::DeliverToStack(int eventType, Call call)
{
    for (int i = 0; i < m_pStack->GetCount(); ++i) {
        VtScene* scene = m_pStack->At(i);
        if (scene->Initialized_Get() && scene->EventEnable_Get(eventType))
            Deliver(scene, eventType, call);
    }
}

void VtSceneManagerEventHandler::Event_Initialize()
{
    VtScene* top = m_pStack->Top();
    // A scene that is already initialised is left alone, so a request may ask for initialisation
    // without knowing the scene's state.
    if (!top || top->Initialized_Get())
        return;
    Deliver(top, VtSceneEvent_Type_Initialize, [](VtScene* scene) { scene->Event_Initialize(); });
    top->Initialized_Set(true);
}

void VtSceneManagerEventHandler::Event_Finalize()
{
    VtScene* top = m_pStack->Top();
    if (!top || !top->Initialized_Get())
        return;
    Deliver(top, VtSceneEvent_Type_Finalize, [](VtScene* scene) { scene->Event_Finalize(); });
    // Cleared so that the same object can be initialised again later.
    top->Initialized_Set(false);
}

void VtSceneManagerEventHandler::Event_Input()
{
    std::lock_guard<std::mutex> lock(m_frameMutex);
    VtScene* top = m_pStack->Top();
    if (top && top->Initialized_Get())
        Deliver(top, VtSceneEvent_Type_Input, [](VtScene* scene) { scene->Event_Input(); });
}

void VtSceneManagerEventHandler::Event_Touch()
{
    // The stack is read under the frame mutex: a frame may be changing it.
    std::lock_guard<std::mutex> lock(m_frameMutex);
    VtScene* top = m_pStack->Top();
    if (!top || !top->IsEventAccepted(VtSceneEvent_Type_Touch) || !top->Initialized_Get())
        return;
    // A touch may open something that makes textures: it borrows the context between frames.
    auto deliver = [this, top] { Deliver(top, VtSceneEvent_Type_Touch, [](VtScene* scene) { scene->Event_Touch(); }); };
    // Without an active surface there is no context to borrow, and the touch is delivered
    // directly.
    if (port::GlSurface* surface = port::GlSurface::Active())
        surface->RunWithContext(deliver);
    else
        deliver();
}

void VtSceneManagerEventHandler::Event_Update()
{
    // Requests come first, so a scene pushed since the last frame is updated and drawn in this
    // one. The stack then holds still during the loop, because a push or pop made by a scene only
    // queues a request.
    ProcessEvents();
    VtTimer::Tick();
    DeliverToStack(VtSceneEvent_Type_Update, [](VtScene* scene) { scene->Event_Update(); });
}

void VtSceneManagerEventHandler::Event_Draw()
{
    DeliverToStack(VtSceneEvent_Type_Draw, [](VtScene* scene) { scene->Event_Draw(); });
}

void VtSceneManagerEventHandler::Event_Notification(VtNotification_Callback_Type code, VtNotificationData* data)
{
    DeliverToStack(VtSceneEvent_Type_Notification,
                   [code, data](VtScene* scene) { scene->Event_Notification(code, data); });
}

// Shared by the resign and background events. Taking the frame mutex lets a running frame finish
// before the scenes are told, and setting the flag under it keeps the next frame from starting.
// When both events arrive in turn, the scenes get both and the flag just stays set.
void VtSceneManagerEventHandler::Pause(int eventType, void (VtScene::*event)())
{
    std::lock_guard<std::mutex> lock(m_frameMutex);
    VtTouch_Close();
    DeliverToStack(eventType, [event](VtScene* scene) { (scene->*event)(); });
    VtOpenAL::Suspend();
    m_paused = true;
}

void VtSceneManagerEventHandler::Event_WillResignActive()
{
    Pause(VtSceneEvent_Type_WillResignActive, &VtScene::Event_WillResignActive);
}

void VtSceneManagerEventHandler::Event_DidEnterBackground()
{
    Pause(VtSceneEvent_Type_DidEnterBackground, &VtScene::Event_DidEnterBackground);
}

void VtSceneManagerEventHandler::Event_DidBecomeActive()
{
    // The touch table is reset before the frame mutex is taken (lock order touch, frame).
    VtTouch_Reset();
    std::lock_guard<std::mutex> lock(m_frameMutex);
    // An activation with no pause before it ends here, so the scenes hear of becoming active only
    // after a resign or background event.
    if (!m_paused)
        return;
    m_paused = false;
    // Sound is resumed and the timer reset before the scenes are told, the reverse of Pause, which
    // tells the scenes first and suspends sound after.
    VtOpenAL::Resume();
    VtTimer::Reset();
    DeliverToStack(VtSceneEvent_Type_DidBecomeActive, [](VtScene* scene) { scene->Event_DidBecomeActive(); });
}

void VtSceneManagerEventHandler::Event_WillEnterForeground()
{
    VtTouch_Reset();
    std::lock_guard<std::mutex> lock(m_frameMutex);
    // The paused flag is left as it is here: frames start again only with Event_DidBecomeActive.
    VtOpenAL::Resume();
    VtTimer::Reset();
    DeliverToStack(VtSceneEvent_Type_WillEnterForeground, [](VtScene* scene) { scene->Event_WillEnterForeground(); });
}

void VtSceneManagerEventHandler::UpdateFrame()
{
    if (m_paused)
        return;
    // The touch calls enclose the frame mutex to keep the lock order touch, then frame. Once
    // begun, the touch frame is ended even if the second test finds a pause.
    VtTouch_BeginFrame();
    {
        std::lock_guard<std::mutex> lock(m_frameMutex);
        // A resign event may have slipped in between the first test and the lock.
        if (!m_paused)
            RunFrame();
    }
    VtTouch_EndFrame();
}

void VtSceneManagerEventHandler::RunFrame()
{
    VtGraphicFrameBuffer2D& frameBuffer = VtGraphic2D::GetInstance()->FrameBuffer();
    // Made current before the update, not just before drawing, so that scenes initialised or
    // updated in this frame can already use GL.
    frameBuffer.Context_SetCurrent();
    Event_Update();
    frameBuffer.Draw_Begin();
    Event_Draw();
    frameBuffer.Draw_End();
    // A GL context can be current on only one thread at a time, so the frame thread gives it up
    // here for a touch to borrow.
    if (port::GlSurface* surface = port::GlSurface::Active())
        surface->ReleaseCurrent();
}

void VtSceneManagerEventHandler::ProcessEvents()
{
    // Runs until the queue is empty, so a request that a scene adds while being initialised or
    // finalised is applied in the same pass. A record of another type is freed without effect.
    while (TAG_VtSceneManager_Event* record = m_pManager->Take()) {
        if (record->type == VtSceneEvent_Type_SceneStack_Push)
            ApplyPush(*record);
        else if (record->type == VtSceneEvent_Type_SceneStack_Pop)
            ApplyPop(*record);
        std::free(record);
    }
}

void VtSceneManagerEventHandler::ApplyPush(const TAG_VtSceneManager_Event& record)
{
    if (VtScene* covered = m_pStack->Top()) {
        // Everything is switched off first and the kept events are switched on again. With
        // keepDrawing alone, the covered scene is still drawn but no longer updated.
        covered->EventEnable_SetAll(false);
        if (record.keepUpdating)
            for (int type :
                 {VtSceneEvent_Type_Update, VtSceneEvent_Type_WillResignActive, VtSceneEvent_Type_DidBecomeActive,
                  VtSceneEvent_Type_DidEnterBackground, VtSceneEvent_Type_WillEnterForeground})
                covered->EventEnable_Set(type, true);
        if (record.keepDrawing)
            covered->EventEnable_Set(VtSceneEvent_Type_Draw, true);
    }
    // Must come before the insert: Event_Finalize acts on whatever is on top, which afterwards
    // would be the new scene.
    if (record.finalize && !m_pStack->IsEmpty())
        Event_Finalize();
    m_pStack->Insert(0, record.scene);
    if (record.initialize)
        Event_Initialize();
    VtTimer::Reset();
    LogStackChange(VtSceneEvent_Type_SceneStack_Push, "pushed ...... VtSceneEvent_Type_SceneStack_Push", record.scene);
}

void VtSceneManagerEventHandler::ApplyPop(const TAG_VtSceneManager_Event& record)
{
    VtScene* popped = m_pStack->Top();
    // Pops can outnumber the scenes. Two pops queued on a stack of one both pass the check in
    // VtSceneStack::Pop; the second finds the stack empty and ends here.
    if (!popped)
        return;
    // ApplyPush does not set the flags of the scene it pushes, so they are restored here for the
    // next time this one is pushed.
    popped->EventEnable_SetAll(true);
    if (record.finalize)
        Event_Finalize();
    m_pStack->RemoveAt(0);
    // The old top is gone by now, so this reaches the uncovered scene. It has an effect only if
    // that scene is not initialised, for example because the push that covered it finalised it.
    if (record.initialize && !m_pStack->IsEmpty())
        Event_Initialize();
    // Gives the uncovered scene back the events that were switched off when it was covered.
    if (VtScene* top = m_pStack->Top())
        top->EventEnable_SetAll(true);
    VtTimer::Reset();
    LogStackChange(VtSceneEvent_Type_SceneStack_Pop, "popped ...... VtSceneEvent_Type_SceneStack_Pop", popped);
}

void VtSceneManagerEventHandler::LogStackChange(int eventType, const char* change, const VtScene* scene)
{
    if (!m_pLog->IsLogEnabled(eventType))
        return;
    const char* name = scene->Name_Get();
    VtDebug_Log("VtSceneManager < %s > is %s\n", name ? name : "", change);
    m_pStack->Dump();
    m_pLog->SetLogged(eventType);
}

void VtSceneManagerEventHandler::DispatchNotification(VtNotification_Callback_Type code, int deleteData,
                                                      VtNotificationData* data)
{
    Event_Notification(code, data);
    // Deleted after the whole stack has been served, so a scene must not keep the pointer when
    // deleteData is 1.
    if (data && deleteData == 1)
        delete data;
}

void VtSceneManagerEventHandler::OnEvent(VtNotification_Callback_Type code, int deleteData, VtNotificationData* data)
{
    DispatchNotification(code, deleteData, data);
}
