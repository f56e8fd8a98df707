/*
 * Each override pairs a log entry with the PopupWindow step it wraps. Init, update, draw and touch
 * record first and then run the base step; text layout and close run the base step first, so an
 * action attached there runs after it. The log pointer must not be null, since construction
 * already writes to it.
 */
#include "tests/support/app/recorders/RecordingPopup.h"

#include "game/foundation/popups/PopupManager.h"

#include <algorithm>

namespace testsupport {

RecordingPopup::RecordingPopup(std::string name, std::shared_ptr<Log> log)
    : m_name(std::move(name)), m_log(std::move(log))
{
    // No action can be attached yet, so this only logs.
    Record(kConstructed);
}

RecordingPopup::~RecordingPopup()
{
    // The members and the base window still exist in this body, so a kDestroyed action can use the
    // popup.
    Record(kDestroyed);
}

int RecordingPopup::Open(int type, int param, const char* text)
{
    return PopupManager::GetInstance()->AdoptPopup(this, type, param, text);
}

void RecordingPopup::Record(Call call)
{
    m_log->push_back({m_name, call});
    auto found = m_actions.find(call);
    if (found == m_actions.end())
        return;
    // Taken out of the map before it runs, so the action can attach a new one for the same call or
    // cause that call again without running twice.
    const Action action = std::move(found->second);
    m_actions.erase(found);
    action(*this);
}

void RecordingPopup::LayoutText(double x, double y, double width, double height)
{
    PopupWindow::LayoutText(x, y, width, height);
    Record(kLayoutText);
}

bool RecordingPopup::Init(int param, const char* text)
{
    Record(kInit);
    return PopupWindow::Init(param, text);
}

// The action runs before the window's own step, which then reads the popup's buttons: a
// popup deleted by its action would show as a use after free.
void RecordingPopup::OnUpdate()
{
    Record(kUpdate);
    PopupWindow::OnUpdate();
}

void RecordingPopup::OnDraw()
{
    Record(kDraw);
    PopupWindow::OnDraw();
}

bool RecordingPopup::OnTouch()
{
    Record(kTouch);
    return PopupWindow::OnTouch();
}

void RecordingPopup::OnClose()
{
    PopupWindow::OnClose();
    Record(kClose);
}

int RecordingPopup::Count(const Log& log, const std::string& name, Call call)
{
    return static_cast<int>(
        std::count_if(log.begin(), log.end(), [&](const Entry& e) { return e.name == name && e.call == call; }));
}

} // namespace testsupport
