/*
 * Stands in for the server and the finger on live web views. Finishing or failing a load builds
 * HTTP events and passes them to Answer, which cancels the real transfer and feeds the loader
 * directly, while a button press goes through the dialog layer at window coordinates. No state is
 * kept here: views are looked up through WebView::All when asked for, and the raw pointers
 * returned do not keep a view alive.
 */
#include "tests/support/app/standins/WebScript.h"

#include "port/net/HttpClient.h"
#include "port/net/HttpEvent.h"
#include "port/ui/DialogLayer.h"
#include "port/ui/views/Button.h"
#include "port/ui/views/Window.h"
#include "port/ui/web/WebNavigator.h"
#include "port/ui/web/WebPageLoader.h"
#include "port/ui/web/WebView.h"
#include "tests/support/net/ReplyPump.h"

#include <memory>

namespace testsupport {
namespace {

using port::ui::View;
using port::ui::WebView;

// Walks up through the ancestors, so a visible button in a hidden panel does not count as shown.
// Whether the view is attached to a window is not checked.
bool IsShown(const View& view)
{
    for (const View* v = &view; v; v = v->Superview())
        if (v->IsHidden())
            return false;
    return true;
}

// Searches depth first in subview order, testing a child before its own subtree; the root itself
// is not a candidate. A hidden button does not end the search, which goes on below it and then to
// its siblings.
const port::ui::Button* FirstShownButton(const View& tree)
{
    for (const std::shared_ptr<View>& child : tree.Subviews()) {
        if (const auto* button = dynamic_cast<const port::ui::Button*>(child.get()))
            if (IsShown(*button))
                return button;
        if (const port::ui::Button* inside = FirstShownButton(*child))
            return inside;
    }
    return nullptr;
}

// Hands the pending loader the events a server's answer would bring, in place of its
// transfer, which is cancelled.
bool Answer(WebView& view, const std::vector<port::HttpEvent>& events)
{
    port::ui::WebPageLoader* pending = view.Navigation().PendingLoader();
    // A transfer id of 0 counts as no transfer, so there is nothing to replace.
    if (!pending || pending->TransferId() == 0)
        return false;
    // Shared ownership keeps the loader alive through all the events, even if the navigation lets
    // go of it part-way.
    std::shared_ptr<port::ui::WebPageLoader> loader = pending->shared_from_this();
    const uint64_t transfer = loader->TransferId();
    port::HttpClient::Cancel(transfer);
    // Each event is taken by copy so that the transfer id, which the callers leave unset, can be
    // stamped on it.
    for (port::HttpEvent event : events) {
        event.transferId = transfer;
        loader->Receive(event);
    }
    return true;
}

} // namespace

std::vector<WebViewState> WebScript::WebViews() const
{
    std::vector<WebViewState> states;
    for (WebView* view : WebView::All()) {
        WebViewState state;
        state.view = view;
        state.hidden = !IsShown(*view);
        state.pendingUrl = view->Navigation().PendingUrl();
        state.currentUrl = view->Navigation().Page() ? view->Navigation().Page()->url : "";
        state.history = view->Navigation().History().Entries();
        state.historyIndex = view->Navigation().History().Index();
        states.push_back(state);
    }
    return states;
}

WebView* WebScript::Newest() const
{
    const std::vector<WebView*> views = WebView::All();
    return views.empty() ? nullptr : views.back();
}

bool WebScript::ClickLink(WebView& view, const std::string& url) const
{
    return view.FollowLink(url);
}

bool WebScript::FinishPending(WebView& view, const std::string& body, long status) const
{
    port::ui::WebPageLoader* pending = view.Navigation().PendingLoader();
    port::HttpEvent response;
    response.kind = port::HttpEvent::Kind::Response;
    response.httpStatus = status;
    // Without a pending loader the address stays empty, and Answer then returns false before using
    // any event.
    response.effectiveUrl = pending ? pending->Url() : "";
    port::HttpEvent data;
    data.kind = port::HttpEvent::Kind::Data;
    data.bytes = body;
    port::HttpEvent finished;
    finished.kind = port::HttpEvent::Kind::Finished;
    // The whole body travels as one Data event, even when empty, between the status and the end.
    return Answer(view, {response, data, finished});
}

bool WebScript::FailPending(WebView& view, int errorCode) const
{
    port::HttpEvent failed;
    failed.kind = port::HttpEvent::Kind::Failed;
    failed.errorCode = errorCode;
    return Answer(view, {failed});
}

std::vector<std::string> WebScript::ScriptsAsked(const WebView& view) const
{
    return view.ScriptsAsked();
}

void WebScript::SetScriptAnswer(WebView& view, const std::string& script, const std::string& answer) const
{
    view.SetScriptAnswer(script, answer);
}

void WebScript::RaiseScriptAlert(WebView& view, const std::string& message) const
{
    view.ShowScriptAlert(message);
}

bool WebScript::PressButtonIn(const WebView& view) const
{
    const port::ui::Button* button = FirstShownButton(view);
    if (!button)
        return false;
    const port::ui::Rect frame = button->FrameInWindow();
    // The press lands on the centre: a button at x 100 with width 60 is pressed at x 130.
    return port::DialogLayer::PointerPress(frame.x + frame.width / 2, frame.y + frame.height / 2);
}

bool WebScript::Pump(const std::function<bool()>& done, double boundSeconds)
{
    return ReplyPump::Until(
        done, [] { port::ui::Window::EndTurn(); }, boundSeconds);
}

} // namespace testsupport
