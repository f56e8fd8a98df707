#include "port/ui/DialogLayer.h"

#include "port/app/MainThreadQueue.h"
#include "port/core/PlatformLog.h"
#include "port/core/Screen.h"
#include "port/ui/DesktopOpener.h"
#include "port/ui/OverlayDrawer.h"
#include "port/ui/OverlayLayout.h"
#include "port/ui/TextFieldLayer.h"
#include "port/ui/UrlHandOffPolicy.h"

#include <algorithm>
#include <map>
#include <mutex>

namespace port {
namespace {

struct AlertEntry {
    AlertOverlay overlay;
    DialogLayer::AlertAnswer answer;
};

struct WebViewEntry {
    WebViewOverlay overlay;
    DialogLayer::WebViewListener listener;
};

struct LayerState {
    std::mutex mutex;
    DialogLayer::Backend backend = DialogLayer::Backend::Recorded;
    IndicatorOverlay indicator;
    std::vector<AlertEntry> alerts;
    std::map<int, WebViewEntry> webViews;
    std::vector<StoreSheetRequest> storeSheets;
    std::vector<UrlHandOff> handOffs;
    int nextId = 1;
};

LayerState& State()
{
    static LayerState state;
    return state;
}

using Lock = std::lock_guard<std::mutex>;

// Runs on the main thread: the view must still be there and shown when the report runs.
void PostReport(int webViewId, WebViewReport report, const std::string& url, const std::string& body)
{
    MainThreadQueue::Post([webViewId, report, url, body] {
        DialogLayer::WebViewListener listener;
        {
            LayerState& state = State();
            Lock lock(state.mutex);
            auto found = state.webViews.find(webViewId);
            if (found == state.webViews.end() || !found->second.overlay.active)
                return;
            listener = found->second.listener;
        }
        if (listener)
            listener(report, url, body);
    });
}

void PostAnswer(const DialogLayer::AlertAnswer& answer, int buttonIndex)
{
    if (answer)
        MainThreadQueue::Post([answer, buttonIndex] { answer(buttonIndex); });
}

// Caller holds the lock. True when the press hit the alert's panel or a button.
bool PressAlert(LayerState& state, double x, double y, const OverlayRect& view)
{
    AlertEntry& alert = state.alerts.back();
    const AlertLayout layout = OverlayLayout::Alert(alert.overlay, view.width, view.height);
    for (size_t i = 0; i < layout.buttons.size(); ++i) {
        if (layout.buttons[i].Contains(x, y)) {
            DialogLayer::AlertAnswer answer = alert.answer;
            state.alerts.pop_back();
            PostAnswer(answer, static_cast<int>(i));
            break;
        }
    }
    return true; // modal
}

// Caller holds the lock. The URL to hand off is returned through `handOff`.
bool PressWebView(LayerState& state, double x, double y, std::string* handOff)
{
    for (auto it = state.webViews.rbegin(); it != state.webViews.rend(); ++it) {
        const WebViewOverlay& view = it->second.overlay;
        if (!view.active)
            continue;
        if (view.buttonEnabled && view.buttonFrame.Contains(x, y)) {
            PostReport(view.id, WebViewReport::ClosePressed, "", "");
            return true;
        }
        if (OverlayLayout::BrowserButton(view).Contains(x, y)) {
            *handOff = view.url;
            return true;
        }
        if (view.frame.Contains(x, y))
            return true;
    }
    return false;
}

OverlayRect ViewPoints()
{
    OverlayRect view;
    view.width = Screen::PointWidth();
    view.height = Screen::PointHeight();
    return view;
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

void DialogLayer::Reset()
{
    LayerState& state = State();
    Lock lock(state.mutex);
    state.indicator = IndicatorOverlay();
    state.alerts.clear();
    state.webViews.clear();
    state.storeSheets.clear();
    state.handOffs.clear();
}

void DialogLayer::SetIndicatorFrame(const OverlayRect& frame)
{
    LayerState& state = State();
    Lock lock(state.mutex);
    state.indicator.frame = frame;
}

void DialogLayer::SetIndicatorActive(bool active, int type)
{
    LayerState& state = State();
    Lock lock(state.mutex);
    state.indicator.active = active;
    state.indicator.type = type;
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
    LayerState& state = State();
    Lock lock(state.mutex);
    AlertEntry entry;
    entry.overlay.id = state.nextId++;
    entry.overlay.hasTitle = title != nullptr;
    entry.overlay.title = title ? title : "";
    entry.overlay.message = message;
    entry.overlay.buttons = buttons;
    entry.answer = std::move(answer);
    state.alerts.push_back(entry);
    return entry.overlay.id;
}

std::vector<AlertOverlay> DialogLayer::Alerts()
{
    LayerState& state = State();
    Lock lock(state.mutex);
    std::vector<AlertOverlay> alerts;
    for (const AlertEntry& entry : state.alerts)
        alerts.push_back(entry.overlay);
    return alerts;
}

bool DialogLayer::AnswerAlert(int alertId, int buttonIndex)
{
    LayerState& state = State();
    Lock lock(state.mutex);
    auto found = std::find_if(state.alerts.begin(), state.alerts.end(),
                              [alertId](const AlertEntry& entry) { return entry.overlay.id == alertId; });
    if (found == state.alerts.end() || buttonIndex < 0 ||
        buttonIndex >= static_cast<int>(found->overlay.buttons.size()))
        return false;
    AlertAnswer answer = found->answer;
    state.alerts.erase(found);
    PostAnswer(answer, buttonIndex);
    return true;
}

int DialogLayer::CreateWebView(WebViewListener listener)
{
    LayerState& state = State();
    Lock lock(state.mutex);
    WebViewEntry entry;
    entry.overlay.id = state.nextId++;
    entry.listener = std::move(listener);
    state.webViews[entry.overlay.id] = entry;
    return entry.overlay.id;
}

void DialogLayer::RemoveWebView(int webViewId)
{
    LayerState& state = State();
    Lock lock(state.mutex);
    state.webViews.erase(webViewId);
}

void DialogLayer::ShowWebView(int webViewId, const WebViewOverlay& shown)
{
    LayerState& state = State();
    Lock lock(state.mutex);
    auto found = state.webViews.find(webViewId);
    if (found == state.webViews.end())
        return;
    const int loads = found->second.overlay.loads;
    found->second.overlay = shown;
    found->second.overlay.id = webViewId;
    found->second.overlay.active = true;
    found->second.overlay.loads = loads + 1;
}

void DialogLayer::HideWebView(int webViewId)
{
    LayerState& state = State();
    Lock lock(state.mutex);
    auto found = state.webViews.find(webViewId);
    if (found != state.webViews.end())
        found->second.overlay.active = false;
}

std::vector<WebViewOverlay> DialogLayer::WebViews()
{
    LayerState& state = State();
    Lock lock(state.mutex);
    std::vector<WebViewOverlay> views;
    for (const auto& entry : state.webViews)
        views.push_back(entry.second.overlay);
    return views;
}

namespace {

bool Report(int webViewId, WebViewReport report, const std::string& url, const std::string& body)
{
    LayerState& state = State();
    Lock lock(state.mutex);
    auto found = state.webViews.find(webViewId);
    if (found == state.webViews.end() || !found->second.overlay.active)
        return false;
    PostReport(webViewId, report, url, body);
    return true;
}

} // namespace

bool DialogLayer::FinishLoad(int webViewId, const std::string& url, const std::string& body)
{
    return Report(webViewId, WebViewReport::Finished, url, body);
}

bool DialogLayer::FailLoad(int webViewId) { return Report(webViewId, WebViewReport::Failed, "", ""); }

bool DialogLayer::PressCloseButton(int webViewId) { return Report(webViewId, WebViewReport::ClosePressed, "", ""); }

void DialogLayer::PresentStoreSheet(const std::string& itemId, const std::string& fallbackUrl)
{
    {
        LayerState& state = State();
        Lock lock(state.mutex);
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

bool DialogLayer::PointerPress(double x, double y)
{
    std::string handOff;
    bool taken;
    {
        LayerState& state = State();
        Lock lock(state.mutex);
        taken = !state.alerts.empty() ? PressAlert(state, x, y, ViewPoints()) : PressWebView(state, x, y, &handOff);
    }
    if (!handOff.empty())
        OpenURL(handOff);
    return taken;
}

void DialogLayer::DrawOverlays()
{
    OverlayScene scene;
    {
        LayerState& state = State();
        Lock lock(state.mutex);
        if (state.backend != Backend::Window)
            return;
        scene.indicator = state.indicator;
        for (const auto& entry : state.webViews)
            if (entry.second.overlay.active)
                scene.webViews.push_back(entry.second.overlay);
        for (const AlertEntry& entry : state.alerts)
            scene.alerts.push_back(entry.overlay);
    }
    for (const TextFieldOverlay& field : TextFieldLayer::Fields())
        if (field.attached)
            scene.textFields.push_back(field);
    scene.viewWidth = Screen::PointWidth();
    scene.viewHeight = Screen::PointHeight();
    scene.scale = Screen::Scale();
    OverlayDrawer::Instance().Draw(scene);
}

} // namespace port
