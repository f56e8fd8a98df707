/*
 * Switches the static dialog layer to its recording backend and empties it, then answers each
 * query straight from that layer, so all instances see the same records.
 */
#include "tests/support/app/standins/UiScript.h"

#include "port/ui/DialogLayer.h"

namespace testsupport {

using port::DialogLayer;

UiScript::UiScript()
{
    DialogLayer::SetBackend(DialogLayer::Backend::Recorded);
    DialogLayer::Reset();
}

port::IndicatorOverlay UiScript::Indicator() const
{
    return DialogLayer::Indicator();
}

std::vector<port::AlertOverlay> UiScript::Alerts() const
{
    return DialogLayer::Alerts();
}

std::vector<port::StoreSheetRequest> UiScript::StoreSheets() const
{
    return DialogLayer::StoreSheets();
}

std::vector<port::UrlHandOff> UiScript::HandOffs() const
{
    return DialogLayer::HandOffs();
}

bool UiScript::AnswerAlert(int buttonIndex) const
{
    const std::vector<port::AlertOverlay> alerts = Alerts();
    // The emptiness test comes first because back() on an empty vector is undefined; with alerts 4
    // and 7, the answer goes to 7.
    return !alerts.empty() && DialogLayer::AnswerAlert(alerts.back().id, buttonIndex);
}

} // namespace testsupport
