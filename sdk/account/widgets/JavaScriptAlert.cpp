/*
 * Registers a static function as the web views' script-alert hook, so no object has to outlive the
 * registration; each script alert then builds and shows a fresh CVAlertView.
 */
#include "sdk/account/widgets/JavaScriptAlert.h"

#include "port/ui/web/WebView.h"
#include "sdk/account/CVSignResources.h"
#include "sdk/account/widgets/CVAlertView.h"

void JavaScriptAlert::install()
{
    port::ui::WebView::SetScriptAlertHook(&JavaScriptAlert::webView_runJavaScriptAlertPanelWithMessage);
}

void JavaScriptAlert::webView_runJavaScriptAlertPanelWithMessage(port::ui::WebView&, const std::string& message)
{
    const CVSignResources strings("JavaScriptAlert", __LINE__);
    // No title and no other buttons are passed; the page's text goes in unchanged as the message.
    std::shared_ptr<CVAlertView> alert = CVAlertView::initWithTitle_message_cancelButtonTitle_otherButtonTitles(
        std::nullopt, message, strings.text("CVStringConfirm"), {});
    alert->setEvent([](int) {});
    alert->show();
}
