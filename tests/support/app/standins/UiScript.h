#pragma once
// Reads and drives the recorded dialog layer the way a player would: what the
// indicator, alerts, store sheets and URL hand-offs show, and alert answers. Answers go
// through the main-thread queue, so a test pumps it (TestAppHost::RunPendingMainTasks)
// before it looks for their effect. Starts from an empty layer. Web views: WebScript.

#include "port/ui/DialogOverlays.h"

#include <string>
#include <vector>

namespace testsupport {

class UiScript {
  public:
    UiScript();

    port::IndicatorOverlay Indicator() const;
    std::vector<port::AlertOverlay> Alerts() const;
    std::vector<port::StoreSheetRequest> StoreSheets() const;
    std::vector<port::UrlHandOff> HandOffs() const;

    // Picks a button of the newest alert; false when there is none.
    bool AnswerAlert(int buttonIndex) const;
};

} // namespace testsupport
