/*
 * Runs each frame on a detached thread started by a display link tick. m_bUpdateThreadAlive,
 * changed under m_idleMutex, admits one frame at a time and is what WaitFrameIdle waits on.
 */
#include "app/VantrelView.h"

#include "engine/platform/input/VtTouch.h"
#include "engine/platform/system/VtDebug.h"
#include "engine/scene/VantrelSceneManager.h"
#include "port/app/DisplayLink.h"
#include "port/app/TouchPoint.h"

#include <system_error>
#include <thread>

VantrelView::VantrelView(const VtRect& frame) : m_frame(frame) {}

VantrelView::~VantrelView()
{
    // The order matters: no new ticks, then no running frame still using this view, and only then
    // is the scene finalised.
    stopTimer();
    WaitFrameIdle();
    VantrelSceneManager::GetInstance()->Event_Finalize();
}

void VantrelView::setTimer()
{
    if (!m_pDisplayLink)
        m_pDisplayLink = std::make_unique<port::DisplayLink>([this] { UpdateCallback(); });
}

void VantrelView::stopTimer()
{
    m_pDisplayLink.reset();
}

void VantrelView::UpdateCallback()
{
    {
        // Tested and set under one lock, which is released before the catch below, since
        // MarkFrameIdle takes it again.
        std::lock_guard<std::mutex> lock(m_idleMutex);
        if (m_bUpdateThreadAlive)
            return;
        m_bUpdateThreadAlive = true;
    }
    try {
        std::thread(&VantrelView::UpdateThread, this).detach();
    } catch (const std::system_error& error) {
        VtDebug_Log("VantrelView : no frame thread (%s)", error.what());
        // Without this, later ticks would all be dropped and waiters would block forever.
        MarkFrameIdle();
    }
}

void VantrelView::WaitFrameIdle() const
{
    std::unique_lock<std::mutex> lock(m_idleMutex);
    m_frameIdle.wait(lock, [this] { return !m_bUpdateThreadAlive; });
}

void VantrelView::MarkFrameIdle()
{
    // Notified under the lock: a waiter that then frees the view finds the thread done with it.
    std::lock_guard<std::mutex> lock(m_idleMutex);
    m_bUpdateThreadAlive = false;
    m_frameIdle.notify_all();
}

void VantrelView::Touches(int phase, const std::vector<port::TouchPoint>& touches)
{
    VtTouch_Dispatch(phase, touches);
}

void VantrelView::UpdateThread()
{
    VantrelSceneManager::GetInstance()->UpdateFrame();
    // Must come last: the view may be destroyed once the flag clears.
    MarkFrameIdle();
}
