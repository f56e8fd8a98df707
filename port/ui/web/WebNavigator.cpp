/*
 * Takes each navigation through the delegate's consent, the fetch, the view's preparation and the
 * final report. The pending navigation marks a load from its start until its outcome, even after
 * the loader is gone, and is cleared before that outcome is told, so a delegate asking for the
 * state sees the settled one. Requests made inside a callback are posted to the main queue by a
 * depth count shared by all web views.
 */
#include "port/ui/web/WebNavigator.h"

#include "port/app/MainThreadQueue.h"
#include "port/core/PlatformLog.h"
#include "port/net/UrlError.h"
#include "port/net/UrlText.h"
#include "port/ui/web/WebPageLoader.h"
#include "port/ui/web/WebView.h"
#include "port/ui/web/WebViewDelegate.h"

#include <utility>

namespace port {
namespace ui {
namespace {

// Web-view callbacks running now, over every web view.
int g_callbackDepth = 0;

// Counts instead of setting a flag, so that when callbacks nest, the end of an inner one does not
// let requests through while the outer one still runs.
class CallbackScope {
  public:
    CallbackScope() { ++g_callbackDepth; }
    ~CallbackScope() { --g_callbackDepth; }
    CallbackScope(const CallbackScope&) = delete;
    CallbackScope& operator=(const CallbackScope&) = delete;
};

void LogFailure(const std::string& url, int errorCode)
{
    const std::string line =
        "WebView : load of " + UrlText::WithoutQuery(url) + " failed (" + std::to_string(errorCode) + ")";
    PlatformLog::Write(line.c_str());
}

} // namespace

WebNavigator::WebNavigator(WebView& view) : m_view(view) {}

WebNavigator::~WebNavigator()
{
    if (m_loader)
        m_loader->Cancel();
}

void WebNavigator::Load(const std::string& url)
{
    if (!Defer([url](WebNavigator& navigator) { navigator.Load(url); }))
        Request({url, WebNavigationType::Other, kNewEntry});
}

void WebNavigator::Reload()
{
    if (Defer([](WebNavigator& navigator) { navigator.Reload(); }))
        return;
    // Reloading a shown page aims at its present history entry, so no entry is added. Without a
    // page there is no entry to reuse, and the last address is loaded as a new one.
    if (m_page)
        Request({m_page->url, WebNavigationType::Reload, m_history.Index()});
    else if (!m_lastRequested.empty())
        Request({m_lastRequested, WebNavigationType::Reload, kNewEntry});
}

void WebNavigator::GoBack()
{
    if (Defer([](WebNavigator& navigator) { navigator.GoBack(); }))
        return;
    const int target = BackBase() - 1;
    if (target >= 0)
        Request({m_history.At(target), WebNavigationType::BackForward, target});
}

bool WebNavigator::CanGoBack() const
{
    return BackBase() > 0;
}

bool WebNavigator::FollowLink(const std::string& url)
{
    if (Defer([url](WebNavigator& navigator) { navigator.FollowLink(url); }))
        return false;
    // The delegate may release the view during the callback; this reference keeps the view, and
    // with it the navigator, alive until the method returns.
    std::shared_ptr<View> keep = m_view.weak_from_this().lock();
    if (!Offer(url, WebNavigationType::LinkClicked))
        return false;
    Begin({url, WebNavigationType::LinkClicked, kNewEntry});
    return true;
}

void WebNavigator::Stop()
{
    if (Defer([](WebNavigator& navigator) { navigator.Stop(); }))
        return;
    std::shared_ptr<View> keep = m_view.weak_from_this().lock();
    if (m_pending)
        EndPending(kUrlErrorCancelled);
}

std::string WebNavigator::PendingUrl() const
{
    return m_pending ? m_pending->url : "";
}

std::string WebNavigator::RequestUrl() const
{
    if (m_pending)
        return m_pending->url;
    return m_page ? m_page->url : m_lastRequested;
}

bool WebNavigator::Defer(std::function<void(WebNavigator&)> request)
{
    if (g_callbackDepth == 0)
        return false;
    // The posted request holds the view weakly: if the view is gone by then, the request is
    // dropped and the navigator is not touched.
    std::weak_ptr<View> view = m_view.weak_from_this();
    MainThreadQueue::Post([view, request, this] {
        if (view.lock())
            request(*this);
    });
    return true;
}

void WebNavigator::Request(const Navigation& navigation)
{
    std::shared_ptr<View> keep = m_view.weak_from_this().lock();
    if (Offer(navigation.url, navigation.type))
        Begin(navigation);
}

void WebNavigator::Begin(const Navigation& navigation)
{
    // The old load's failure is reported before the new one is recorded, so the delegate gets the
    // reports in order and the new state is not wiped by EndPending.
    if (m_pending)
        EndPending(kUrlErrorCancelled);
    m_pending = navigation;
    m_lastRequested = navigation.url;
    WebPageLoader::Handlers handlers;
    handlers.followRedirect = [this](const std::string& url) { return OfferRedirect(url); };
    handlers.finished = [this](WebPage page) { OnFetched(std::move(page)); };
    handlers.failed = [this](int errorCode) { OnFailed(errorCode); };
    m_loader = WebPageLoader::Start(navigation.url, std::move(handlers));
    Tell([this](WebViewDelegate& delegate) { delegate.DidStartLoad(m_view); });
}

bool WebNavigator::Offer(const std::string& url, WebNavigationType type)
{
    // Stays true when there is no delegate, so everything is then allowed.
    bool allowed = true;
    Tell([&](WebViewDelegate& delegate) { allowed = delegate.ShouldStartLoad(m_view, url, type); });
    return allowed;
}

bool WebNavigator::OfferRedirect(const std::string& url)
{
    std::shared_ptr<View> keep = m_view.weak_from_this().lock();
    if (!Offer(url, WebNavigationType::Other))
        return false;
    // Just the address moves on to the new hop; the type and history target stay, so a redirected
    // back step still lands on its entry.
    if (m_pending)
        m_pending->url = url;
    return true;
}

void WebNavigator::OnFetched(WebPage page)
{
    // The load is still pending here: the view has yet to prepare the page, and the navigation is
    // needed to know its history target.
    m_loader.reset();
    // The renderer takes the body; this copy answers the page's scripts.
    m_fetched = page;
    m_view.PreparePage(std::move(page), [this](bool shown) {
        if (shown)
            OnFinished();
        else
            OnNotShown();
    });
}

void WebNavigator::OnNotShown()
{
    std::shared_ptr<View> keep = m_view.weak_from_this().lock();
    m_pending.reset();
    m_fetched.reset();
    Tell([this](WebViewDelegate& delegate) { delegate.DidFailLoad(m_view, kUrlErrorUnknown); });
}

void WebNavigator::FailShownPage()
{
    if (Defer([](WebNavigator& navigator) { navigator.FailShownPage(); }))
        return;
    std::shared_ptr<View> keep = m_view.weak_from_this().lock();
    if (!m_pending)
        Tell([this](WebViewDelegate& delegate) { delegate.DidFailLoad(m_view, kUrlErrorUnknown); });
}

void WebNavigator::OnFinished()
{
    std::shared_ptr<View> keep = m_view.weak_from_this().lock();
    // Copied because the pending state is cleared before the history target is read. A load must
    // be pending when this runs.
    const Navigation done = *m_pending;
    m_pending.reset();
    m_loader.reset();
    m_page = std::move(m_fetched);
    // Moving from an optional leaves it holding a moved-from page, so it is emptied explicitly.
    m_fetched.reset();
    if (done.historyTarget == kNewEntry)
        m_history.Push(m_page->url);
    else
        m_history.MoveTo(done.historyTarget, m_page->url);
    ++m_pageNumber;
    View::Changed();
    Tell([this](WebViewDelegate& delegate) { delegate.DidFinishLoad(m_view); });
}

void WebNavigator::OnFailed(int errorCode)
{
    std::shared_ptr<View> keep = m_view.weak_from_this().lock();
    // Logged before the loader is released, as the address comes from it. A cancelled load is
    // reported to the delegate but not logged.
    if (errorCode != kUrlErrorCancelled)
        LogFailure(m_loader ? m_loader->Url() : PendingUrl(), errorCode);
    m_pending.reset();
    m_loader.reset();
    Tell([errorCode, this](WebViewDelegate& delegate) { delegate.DidFailLoad(m_view, errorCode); });
}

void WebNavigator::EndPending(int errorCode)
{
    if (m_loader)
        m_loader->Cancel();
    // The fetch may already be over and the view busy preparing the page; cancelling a loader
    // would then stop nothing, so the prepared page is dropped as well.
    m_view.DropPreparedPage();
    m_fetched.reset();
    m_pending.reset();
    m_loader.reset();
    Tell([errorCode, this](WebViewDelegate& delegate) { delegate.DidFailLoad(m_view, errorCode); });
}

int WebNavigator::BackBase() const
{
    // With entry 3 shown and a back step to 2 pending, this gives 2, so another GoBack aims at 1
    // instead of asking for 2 again.
    if (m_pending && m_pending->type == WebNavigationType::BackForward)
        return m_pending->historyTarget;
    return m_history.Index();
}

void WebNavigator::Tell(const std::function<void(WebViewDelegate&)>& call)
{
    WebViewDelegate* delegate = m_view.Delegate();
    if (!delegate)
        return;
    // Opened around the delegate's call, so that Defer sees a depth above zero for whatever the
    // delegate asks for during it.
    CallbackScope scope;
    call(*delegate);
}

} // namespace ui
} // namespace port
