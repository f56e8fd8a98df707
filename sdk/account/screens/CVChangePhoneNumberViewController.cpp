/*
 * Runs the phone-number page and reads the outcome from the address the page ends on. Requests
 * pass through shouldStartLoad, which remembers the current address for Close and, on the
 * completion address, has resultCode extract the number that picks the success or failure alert
 * and report.
 */
#include "sdk/account/screens/CVChangePhoneNumberViewController.h"

#include "port/core/PlatformLog.h"
#include "port/ui/web/WebView.h"
#include "sdk/core/Custom.h"
#include "sdk/core/net/CVResult.h"

#include <cctype>
#include <cstring>

namespace {

constexpr const char* kCVChangePhoneNumberViewControllerClassName = "CVChangePhoneNumberViewController";
constexpr const char* kResultField = "result=";

// An optional sign and at least one digit, up to the field's end.
bool IsWholeNumber(const std::string& field)
{
    // Index of the first digit, past an optional sign. It equals the size when no digit follows,
    // so "" (0 of 0) and "-" (1 of 1) are both refused, while "-12" goes on from index 1.
    size_t digits = !field.empty() && (field[0] == '-' || field[0] == '+') ? 1 : 0;
    if (digits == field.size())
        return false;
    for (size_t i = digits; i < field.size(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(field[i])))
            return false;
    return true;
}

} // namespace

CVChangePhoneNumberViewController::CVChangePhoneNumberViewController()
    : CVReportingViewController(kCVChangePhoneNumberViewControllerClassName)
{
}

std::shared_ptr<CVChangePhoneNumberViewController>
CVChangePhoneNumberViewController::initWithDictionary_title(const Json::Value& urls, const std::string& title)
{
    if (urls.isNull())
        return nullptr;
    auto screen = std::make_shared<CVChangePhoneNumberViewController>();
    screen->setUrls(urls);
    // The title, like the addresses, must precede build, since the navigation bar is made from it
    // there.
    screen->m_title = title;
    screen->build();
    return screen;
}

std::shared_ptr<CVChangePhoneNumberViewController> CVChangePhoneNumberViewController::init()
{
    auto screen = std::make_shared<CVChangePhoneNumberViewController>();
    screen->build();
    return screen;
}

void CVChangePhoneNumberViewController::initNavigationBar()
{
    setUpNavigationBarTitled(m_title);
}

void CVChangePhoneNumberViewController::loadViewData()
{
    // Joined with "&" because the configured address already has a query of its own.
    loadPage("modify_phone_number_url", "&" + localeAndTrackingId());
}

int CVChangePhoneNumberViewController::resultCode(const std::string& url)
{
    const size_t mark = url.find(kResultField);
    if (mark == std::string::npos) {
        port::PlatformLog::Write("CVChangePhoneNumberViewController : the catch address carries no result code");
        // Being non-zero, this value takes the failure branch in shouldStartLoad.
        return kMissingResultCode;
    }
    const std::string rest = url.substr(mark + strlen(kResultField));
    const int code = Custom::intValue(Json::Value(rest));
    // The check only decides whether to log and leaves the code as read. It looks at the field
    // alone: "result=12&a=1" leaves "12&a=1", is cut to "12" and passes without a log line.
    if (!IsWholeNumber(rest.substr(0, rest.find_first_of("&#"))))
        port::PlatformLog::Write(("CVChangePhoneNumberViewController : the catch address carries no whole result "
                                  "code; it reads as " +
                                  std::to_string(code))
                                     .c_str());
    return code;
}

bool CVChangePhoneNumberViewController::shouldStartLoad(const std::string& url)
{
    // Let through before the address is recorded, so a blank page never replaces the last real
    // address that closePressed compares.
    if (url == "about:blank")
        return true;
    m_currentUrl = url;
    if (!isCaughtBy(url, "modify_phone_number_complete_url"))
        return true;
    const int code = resultCode(url);
    if (code != 0)
        finishAfterAlert("CVPhoneNumberUpdated", "CVFailPhoneNumberHasUpdated",
                         makeResult(CVResult::kRequestFailed, "ErrorCode: " + std::to_string(code)));
    else
        finishAfterAlert("CVPhoneNumberUpdated", "CVPhoneNumberHasUpdated", makeResult(CVResult::kSuccess, "Success"));
    // Refuses the request, so the completion address serves only as a signal and is not loaded as
    // a page.
    return false;
}

void CVChangePhoneNumberViewController::closePressed()
{
    // Goes back only from a page other than the start page. On the start page, or before any
    // address was recorded, Close leaves the screen even if there is history.
    if (contentView()->CanGoBack() && m_currentUrl && !isCaughtBy(*m_currentUrl, "modify_phone_number_url"))
        contentView()->GoBack();
    else
        close();
}
