#pragma once
// The navigations of one web view. Every load, reload, back step, link and redirect hop
// is offered to the delegate first; an allowed one ends the pending load with -999, then
// gets did-start and exactly one did-finish or did-fail. Loads, reloads, back steps,
// links and stops asked for while any web-view callback runs wait for a later main-loop
// turn, so no callback re-enters. A finished load becomes the page and a history entry;
// a back step aims one entry behind the one shown, or behind the entry a pending back
// step aims at, so back steps asked one after another keep going back. A failed load
// leaves the page and the history as they were and writes one log line; so does a page
// the view could not show (the line is its painter's).
// Contract: main thread; the web view outlives it.

#include "port/ui/web/WebHistory.h"
#include "port/ui/web/WebPage.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace port {
namespace ui {

class WebPageLoader;
class WebView;
class WebViewDelegate;
enum class WebNavigationType : int;

class WebNavigator {
  public:
    explicit WebNavigator(WebView& view);
    // A pending load is dropped without a report.
    ~WebNavigator();
    WebNavigator(const WebNavigator&) = delete;
    WebNavigator& operator=(const WebNavigator&) = delete;

    void Load(const std::string& url);
    // Loads the page shown again (or the last address asked for when none is shown).
    void Reload();
    void GoBack();
    bool CanGoBack() const;
    // Offers the address as a clicked link and loads it when allowed; the decision (false
    // when asked inside a callback: the link then waits for a later turn).
    bool FollowLink(const std::string& url);
    // Ends a pending load with -999.
    void Stop();
    // The page shown could not be kept on screen (its renderer failed, with its own line):
    // unless a load is pending, whose outcome follows, its failure is reported as a load's.
    void FailShownPage();

    bool IsLoading() const { return m_pending.has_value(); }
    // The address being requested (the current hop); "" when nothing loads.
    std::string PendingUrl() const;
    // The pending request's address, else the page's, else the last one asked for.
    std::string RequestUrl() const;
    // The page shown; null before the first finished load.
    const WebPage* Page() const { return m_page ? &*m_page : nullptr; }
    // Counts the pages shown, so that a painter sees a new one.
    uint64_t PageNumber() const { return m_pageNumber; }
    const WebHistory& History() const { return m_history; }
    // The fetch of the pending load; null when nothing loads.
    WebPageLoader* PendingLoader() const { return m_loader.get(); }

  private:
    struct Navigation {
        std::string url;
        WebNavigationType type;
        // The history entry the load shows again; kNewEntry for a new page.
        int historyTarget;
    };
    static constexpr int kNewEntry = -1;

    // True when the request was put off to a later turn.
    bool Defer(std::function<void(WebNavigator&)> request);
    void Request(const Navigation& navigation);
    void Begin(const Navigation& navigation);
    bool Offer(const std::string& url, WebNavigationType type);
    bool OfferRedirect(const std::string& url);
    // The page arrived: the view prepares it, and the load finishes once it can be shown.
    void OnFetched(WebPage page);
    // The view could not show the page (its painter wrote the log line).
    void OnNotShown();
    void OnFinished();
    void OnFailed(int errorCode);
    void EndPending(int errorCode);
    // The entry back steps count from.
    int BackBase() const;
    // Calls the delegate, if any, as one callback.
    void Tell(const std::function<void(WebViewDelegate&)>& call);

    WebView& m_view;
    WebHistory m_history;
    std::optional<WebPage> m_page;
    // The page fetched for the pending load, kept for its scripts once it is shown.
    std::optional<WebPage> m_fetched;
    uint64_t m_pageNumber = 0;
    std::optional<Navigation> m_pending;
    std::shared_ptr<WebPageLoader> m_loader;
    std::string m_lastRequested;
};

} // namespace ui
} // namespace port
