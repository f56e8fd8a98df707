/*
 * Forwards a test's questions and answers to the process-wide DialogLayer, keeping no state of its
 * own. The answers pick their target at the moment of the call: the last alert, or the last web
 * view that is active. Constructing a second UiScript therefore also clears what the first one
 * could see.
 */
#include "tests/support/app/UiScript.h"

#include "port/ui/DialogLayer.h"

namespace testsupport {

using port::DialogLayer;

UiScript::UiScript()
{
    DialogLayer::SetBackend(DialogLayer::Backend::Recorded);
    DialogLayer::Reset();
}

port::IndicatorOverlay UiScript::Indicator() const { return DialogLayer::Indicator(); }

std::vector<port::AlertOverlay> UiScript::Alerts() const { return DialogLayer::Alerts(); }

std::vector<port::WebViewOverlay> UiScript::ShownWebViews() const
{
    std::vector<port::WebViewOverlay> shown;
    // Filtering keeps the layer's order, on which NewestShownWebView relies when it takes the last
    // entry.
    for (const port::WebViewOverlay& view : DialogLayer::WebViews())
        if (view.active)
            shown.push_back(view);
    return shown;
}

std::vector<port::StoreSheetRequest> UiScript::StoreSheets() const { return DialogLayer::StoreSheets(); }

std::vector<port::UrlHandOff> UiScript::HandOffs() const { return DialogLayer::HandOffs(); }

bool UiScript::AnswerAlert(int buttonIndex) const
{
    const std::vector<port::AlertOverlay> alerts = Alerts();
    // With no alert the layer is not called at all.
    return !alerts.empty() && DialogLayer::AnswerAlert(alerts.back().id, buttonIndex);
}

int UiScript::NewestShownWebView() const
{
    const std::vector<port::WebViewOverlay> shown = ShownWebViews();
    // Id 0 stands for no shown view; the load and close answers pass it on unchecked and return
    // the layer's verdict.
    return shown.empty() ? 0 : shown.back().id;
}

bool UiScript::FinishLoad(const std::string& url, const std::string& outerHtml) const
{
    return DialogLayer::FinishLoad(NewestShownWebView(), url, outerHtml);
}

bool UiScript::FailLoad() const { return DialogLayer::FailLoad(NewestShownWebView()); }

bool UiScript::PressCloseButton() const { return DialogLayer::PressCloseButton(NewestShownWebView()); }

} // namespace testsupport
