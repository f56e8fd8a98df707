#pragma once
// Reads and drives the recorded dialog layer the way a player would: what the
// indicator, alerts, web views, store sheets and URL hand-offs show, and the answers
// (an alert button, a finished or failed load, the close button). Answers go through
// the main-thread queue, so a test pumps it (TestAppHost::RunPendingMainTasks) before
// it looks for their effect. Starts from an empty layer.

#include "port/ui/DialogOverlays.h"

#include <string>
#include <vector>

namespace testsupport {

class UiScript {
public:
    UiScript();

    port::IndicatorOverlay Indicator() const;
    std::vector<port::AlertOverlay> Alerts() const;
    // The views that are shown.
    std::vector<port::WebViewOverlay> ShownWebViews() const;
    std::vector<port::StoreSheetRequest> StoreSheets() const;
    std::vector<port::UrlHandOff> HandOffs() const;

    // Picks a button of the newest alert; false when there is none.
    bool AnswerAlert(int buttonIndex) const;
    // Reports to the newest shown web view; false when none is shown.
    bool FinishLoad(const std::string& url, const std::string& outerHtml) const;
    bool FailLoad() const;
    bool PressCloseButton() const;

private:
    int NewestShownWebView() const;
};

} // namespace testsupport
