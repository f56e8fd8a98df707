/*
 * Keeps one locked record of what the engine asked for and turns it into view work, pointer
 * routing, URL hand-offs and drawing. Setters change the record under the lock, release it, then
 * run the view work at once on the main thread or queue it from another. Alerts are not in the
 * record: they are listed, found and removed through the window's own alert list. Drawing gathers
 * the published views and the attached text fields into a scene for the drawer, and does so only
 * with the Window backend.
 */
#include "port/ui/DialogLayer.h"

#include "port/app/MainThreadQueue.h"
#include "port/core/PlatformLog.h"
#include "port/core/Screen.h"
#include "port/ui/DesktopOpener.h"
#include "port/ui/IndicatorViews.h"
#include "port/ui/OverlayDrawer.h"
#include "port/ui/TextFieldLayer.h"
#include "port/ui/UrlHandOffPolicy.h"
#include "port/ui/views/AlertView.h"
#include "port/ui/views/AlertViewDelegate.h"
#include "port/ui/views/Window.h"

#include <memory>
#include <mutex>
#include <optional>

namespace port {
namespace {

// The mutex guards all the other fields. It is held just for copies and small changes, not while
// view code, the log or a process start runs, so those can call back into this class without
// deadlock.
struct LayerState {
    std::mutex mutex;
    DialogLayer::Backend backend = DialogLayer::Backend::Recorded;
    // What the engine asked for; the indicator views follow it on the main thread.
    IndicatorOverlay indicator;
    std::vector<StoreSheetRequest> storeSheets;
    std::vector<UrlHandOff> handOffs;
};

LayerState& State()
{
    static LayerState state;
    return state;
}

using Lock = std::lock_guard<std::mutex>;

// An engine alert: its answer goes to the main-thread queue.
class EngineAlert : public ui::AlertView, private ui::AlertViewDelegate {
  public:
    EngineAlert(const char* title, const std::string& message, const std::vector<std::string>& buttons,
                DialogLayer::AlertAnswer answer)
        : AlertView(title ? std::optional<std::string>(title) : std::nullopt, message, std::nullopt, buttons),
          m_answer(std::move(answer))
    {
        // The alert is its own delegate, so the receiver of the click lives exactly as long as the
        // alert.
        SetDelegate(this);
    }

  private:
    void ClickedButtonAtIndex(ui::AlertView&, int buttonIndex) override
    {
        // The task carries its own copy of the answer, so it can still run after the alert is
        // destroyed. An empty answer posts nothing.
        if (m_answer)
            MainThreadQueue::Post([answer = m_answer, buttonIndex] { answer(buttonIndex); });
    }

    DialogLayer::AlertAnswer m_answer;
};

// Shows what the engine's indicator record asks, on the main thread.
void ApplyIndicator()
{
    // Reads the record when it runs, not when it was queued: after a frame change and an
    // activation from the frame thread, the first of the two queued runs may already show both.
    IndicatorOverlay record;
    {
        LayerState& state = State();
        Lock lock(state.mutex);
        record = state.indicator;
    }
    IndicatorViews::Show(record);
}

// View work asked from another thread (the frame thread) waits for the main loop.
void OnMainThread(MainThreadQueue::Task task)
{
    if (MainThreadQueue::IsMainThread())
        task();
    else
        MainThreadQueue::Post(std::move(task));
}

} // namespace

void DialogLayer::SetBackend(Backend backend)
{
    LayerState& state = State();
    Lock lock(state.mutex);
    state.backend = backend;
}

DialogLayer::Backend DialogLayer::CurrentBackend()
{
    LayerState& state = State();
    Lock lock(state.mutex);
    return state.backend;
}

// Keeps the chosen backend. It touches the views directly instead of queueing, so it belongs on
// the main thread.
void DialogLayer::Reset()
{
    {
        LayerState& state = State();
        Lock lock(state.mutex);
        state.indicator = IndicatorOverlay();
        state.storeSheets.clear();
        state.handOffs.clear();
    }
    IndicatorViews::Remove();
    for (const std::shared_ptr<ui::AlertView>& alert : ui::Window::Alerts())
        ui::Window::RemoveAlert(alert.get());
}

void DialogLayer::SetIndicatorFrame(const OverlayRect& frame)
{
    {
        LayerState& state = State();
        Lock lock(state.mutex);
        state.indicator.frame = frame;
    }
    OnMainThread(ApplyIndicator);
}

void DialogLayer::SetIndicatorActive(bool active, int type)
{
    {
        LayerState& state = State();
        Lock lock(state.mutex);
        // Both fields change under one lock, so a reader never sees the new flag with the old
        // type.
        state.indicator.active = active;
        state.indicator.type = type;
    }
    OnMainThread(ApplyIndicator);
}

IndicatorOverlay DialogLayer::Indicator()
{
    LayerState& state = State();
    Lock lock(state.mutex);
    return state.indicator;
}

int DialogLayer::ShowAlert(const char* title, const std::string& message, const std::vector<std::string>& buttons,
                           AlertAnswer answer)
{
    // The alert is built on the calling thread, so its id can be returned while the showing is
    // still queued; the captured pointer keeps it alive until then.
    auto alert = std::make_shared<EngineAlert>(title, message, buttons, std::move(answer));
    OnMainThread([alert] { alert->Show(); });
    return alert->Id();
}

std::vector<AlertOverlay> DialogLayer::Alerts()
{
    std::vector<AlertOverlay> alerts;
    for (const std::shared_ptr<ui::AlertView>& alert : ui::Window::Alerts())
        alerts.push_back(alert->Overlay());
    return alerts;
}

bool DialogLayer::AnswerAlert(int alertId, int buttonIndex)
{
    std::shared_ptr<ui::AlertView> alert = ui::Window::FindAlert(alertId);
    return alert && alert->ClickButton(buttonIndex);
}

void DialogLayer::PresentStoreSheet(const std::string& itemId, const std::string& fallbackUrl)
{
    {
        LayerState& state = State();
        Lock lock(state.mutex);
        // Recorded before the URL is checked, so the request is listed even when its fallback URL
        // is refused.
        state.storeSheets.push_back({itemId, fallbackUrl});
    }
    OpenURL(fallbackUrl);
}

std::vector<StoreSheetRequest> DialogLayer::StoreSheets()
{
    LayerState& state = State();
    Lock lock(state.mutex);
    return state.storeSheets;
}

bool DialogLayer::OpenURL(const std::string& url)
{
    if (!UrlHandOffPolicy::IsAllowed(url)) {
        PlatformLog::Write("DialogLayer : URL refused (only absolute http or https URLs are handed off)");
        return false;
    }
    Backend backend;
    {
        LayerState& state = State();
        Lock lock(state.mutex);
        // A refused URL has already returned and is not listed. An accepted one is listed on both
        // backends, even if starting the process then fails.
        state.handOffs.push_back({url, {"xdg-open", url}});
        backend = state.backend;
    }
    if (backend == Backend::Window)
        return DesktopOpener::Open(url);
    const std::string line = "DialogLayer : hand-off of " + url + " recorded, nothing started";
    PlatformLog::Write(line.c_str());
    return true;
}

std::vector<UrlHandOff> DialogLayer::HandOffs()
{
    LayerState& state = State();
    Lock lock(state.mutex);
    return state.handOffs;
}

bool DialogLayer::PointerDown(double x, double y)
{
    const ui::Point point{x, y};
    // Views over the game are offered the press only when no alert or presented screen took it.
    return ui::Window::PressModal(point) || ui::Window::PressOverGame(point);
}

void DialogLayer::PointerMove(double x, double y)
{
    ui::Window::MoveTouch({x, y});
}

void DialogLayer::PointerUp(double x, double y)
{
    ui::Window::EndTouch({x, y});
}

bool DialogLayer::PointerPress(double x, double y)
{
    const bool taken = PointerDown(x, y);
    if (taken)
        PointerUp(x, y);
    return taken;
}

bool DialogLayer::PointerWheel(double x, double y, double deltaX, double deltaY)
{
    return ui::Window::ScrollWheel({x, y}, {deltaX, deltaY});
}

void DialogLayer::DrawOverlays()
{
    OverlayScene scene;
    {
        LayerState& state = State();
        Lock lock(state.mutex);
        if (state.backend != Backend::Window)
            return;
    }
    // The state lock is already released here, so gathering and drawing do not hold up the
    // engine's setters.
    scene.views = ui::Window::PublishedDrawList();
    for (const TextFieldOverlay& field : TextFieldLayer::Fields())
        if (field.attached)
            scene.textFields.push_back(field);
    scene.viewWidth = Screen::PointWidth();
    scene.viewHeight = Screen::PointHeight();
    scene.scale = Screen::Scale();
    OverlayDrawer::Instance().Draw(scene);
}

} // namespace port
