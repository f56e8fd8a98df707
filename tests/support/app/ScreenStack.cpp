/*
 * Moves a walk between lobby screens while keeping the open ones as a stack, the topmost last.
 * Reach unwinds to the screen the new one opens from, opens it, and pushes it once it has settled;
 * LeaveUpTo pops one screen at a time and waits for the one beneath.
 */
#include "tests/support/app/ScreenStack.h"

#include "tests/support/app/LobbyRoad.h"
#include "tests/support/app/LobbyScreens.h"
#include "tests/support/app/MainRoadApp.h"

#include <algorithm>
#include <gtest/gtest.h>

#include <utility>

namespace testsupport {

ScreenStack::ScreenStack(MainRoadApp& road, std::function<void(const WalkedScreen&)> whileOpening)
    : m_road(road), m_whileOpening(std::move(whileOpening))
{
}

void ScreenStack::Reach(const WalkedScreen& screen)
{
    // A fatal assertion returns only from the function it is in, so this check is what stops Reach
    // when leaving failed.
    ASSERT_NO_FATAL_FAILURE(LeaveUpTo(screen.from));
    ASSERT_TRUE(m_road.RunUntil(LobbyRoad::NothingInFlight, LobbyRoad::kSceneFrames))
        << "requests before " << screen.name;
    screen.open(m_road);
    if (m_whileOpening)
        m_whileOpening(screen);
    ASSERT_TRUE(m_road.RunUntil(screen.shown, LobbyRoad::kSceneFrames)) << screen.name << " did not open";
    ASSERT_TRUE(m_road.RunUntil(LobbyScreens::NoPopupOpening, LobbyRoad::kSceneFrames))
        << screen.name << " kept opening";
    m_road.Refreshes(LobbyRoad::kOpeningRefreshes);
    m_open.push_back(screen);
}

void ScreenStack::LeaveUpTo(const std::string& name)
{
    while (!m_open.empty() && m_open.back().name != name) {
        // Copied, because the pop destroys the entry. With A, B and C open, leaving up to A closes
        // C and waits for B, then closes B and waits for A; a name not on the stack unwinds to the
        // home screen.
        const WalkedScreen screen = m_open.back();
        m_open.pop_back();
        SCOPED_TRACE(std::string("leaving ") + screen.name);
        const VtRect back = screen.wayBack();
        // A panel without a control of its own closes on a tap beside it.
        if (screen.leave)
            screen.leave(m_road);
        else if (!screen.goesByItself)
            m_road.TapCentre(back.width > 0 ? back : VtRect::Make(700, 200, 10, 10));
        const std::function<bool()> returned =
            m_open.empty() ? std::function<bool()>(LobbyScreens::HomeShown) : m_open.back().shown;
        ASSERT_TRUE(
            m_road.RunUntil([&returned] { return returned() && LobbyScreens::LobbyStill(); }, LobbyRoad::kSceneFrames))
            << screen.name << " was not left by its way back";
        m_road.Refreshes(LobbyRoad::kOpeningRefreshes);
    }
}

void ScreenStack::BackHome()
{
    m_open.resize(std::min<size_t>(m_open.size(), 1));
}

} // namespace testsupport
