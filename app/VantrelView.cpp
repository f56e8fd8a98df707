#include "app/VantrelView.h"

#include "engine/platform/system/VtDebug.h"
#include "engine/platform/input/VtTouch.h"
#include "engine/scene/VantrelSceneManager.h"
#include "port/app/DisplayLink.h"
#include "port/app/TouchPoint.h"

#include <system_error>
#include <thread>

VantrelView::VantrelView(const VtRect& frame)
    : m_frame(frame)
{
}

VantrelView::~VantrelView()
{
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
    if (m_bUpdateThreadAlive)
        return;
    m_bUpdateThreadAlive = true;
    try {
        std::thread(&VantrelView::UpdateThread, this).detach();
    } catch (const std::system_error& error) {
        VtDebug_Log("VantrelView : no frame thread (%s)", error.what());
        m_bUpdateThreadAlive = false;
    }
}

void VantrelView::WaitFrameIdle() const
{
    while (m_bUpdateThreadAlive)
        std::this_thread::yield();
}

void VantrelView::Touches(int phase, const std::vector<port::TouchPoint>& touches)
{
    VtTouch_Dispatch(phase, touches);
}

void VantrelView::UpdateThread()
{
    VantrelSceneManager::GetInstance()->UpdateFrame();
    m_bUpdateThreadAlive = false;
}
