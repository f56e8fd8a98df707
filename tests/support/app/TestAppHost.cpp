/*
 * Stands in for a platform driver by turning each delivery into a direct call that the test makes.
 * The constructor sets up the screen, the queue's thread and the active surface; Run then
 * remembers the client, and later tasks, touches and events go through it. Before Run, tasks and
 * touches take a direct route instead, while an app event fails the test.
 */
#include "tests/support/app/TestAppHost.h"

#include "engine/platform/input/VtTouch.h"
#include "engine/scene/VantrelSceneManager.h"
#include "port/app/AppClient.h"
#include "port/app/DisplayLink.h"
#include "port/app/MainThreadQueue.h"
#include "port/core/Screen.h"
#include "port/gl/EglPbufferContext.h"
#include "port/ui/views/NotificationCenter.h"

#include <gtest/gtest.h>

#include <thread>

namespace testsupport {

TestAppHost::TestAppHost(int width, int height, double scale)
    : m_surface(
          std::make_unique<port::EglPbufferContext>(static_cast<int>(width * scale), static_cast<int>(height * scale)))
{
    EXPECT_TRUE(m_surface->IsValid()) << "no offscreen GL context";
    port::Screen::Set(width, height, scale);
    port::MainThreadQueue::BindToCurrentThread();
    port::GlSurface::SetActive(m_surface.get());
}

TestAppHost::~TestAppHost()
{
    // The frame has to be over before the surface it may draw on stops being the active one.
    WaitFrameIdle();
    port::GlSurface::SetActive(nullptr);
}

int TestAppHost::Run(port::AppClient& client)
{
    // Stored before Launch, so a delivery made during the launch already finds the client.
    m_client = &client;
    m_surface->MakeCurrent();
    client.Launch();
    m_surface->ReleaseCurrent();
    return 0;
}

void TestAppHost::Tick()
{
    port::DisplayLink::TickAll();
}

void TestAppHost::PostToMain(std::function<void()> task)
{
    port::MainThreadQueue::Post(std::move(task));
}

bool TestAppHost::RunPendingMainTasks()
{
    if (!port::MainThreadQueue::HasPending())
        return false;
    if (m_client)
        m_client->RunMainThreadTasks();
    else
        port::MainThreadQueue::RunPending();
    return true;
}

void TestAppHost::InjectTouch(int phase, std::vector<port::TouchPoint> touches)
{
    // Overwrites whatever phase the caller put in the points, so they agree with the event's
    // phase.
    for (port::TouchPoint& t : touches)
        t.phase = phase;
    if (m_client)
        m_client->Touches(phase, touches);
    else
        VtTouch_Dispatch(phase, touches);
}

void TestAppHost::SendAppEvent(port::AppEvent event)
{
    // A fatal assertion returns from this function only; the calling test goes on unless it checks
    // for the failure.
    ASSERT_NE(nullptr, m_client) << "SendAppEvent needs a launched client";
    m_client->HandleAppEvent(event);
    port::ui::NotificationCenter::PostAppEvent(event);
}

void TestAppHost::WaitFrameIdle()
{
    if (m_client)
        m_client->WaitFrameIdle();
}

void TestAppHost::SyncFrame()
{
    std::thread frame([] { VantrelSceneManager::GetInstance()->UpdateFrame(); });
    frame.join();
}

} // namespace testsupport
