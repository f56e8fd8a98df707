/*
 * Gives account screens their title style and bar buttons, and decides whether a requested address
 * matches a configured one. The matching runs in two steps: strippedAddress turns configuration
 * into a catch text, then isCaught strips the request in the same way and compares host and
 * remainder separately. Close and Reload presses come back through buttonPressed, which a derived
 * screen supplies.
 */
#include "sdk/account/widgets/CVViewController.h"

#include "port/ui/views/BarButtonItem.h"
#include "port/ui/views/NavigationBar.h"
#include "port/ui/views/NavigationController.h"
#include "port/ui/views/NavigationItem.h"
#include "sdk/account/CVSign.h"
#include "sdk/account/CVSignResources.h"
#include "sdk/account/widgets/JavaScriptAlert.h"

#include <algorithm>

#include <cctype>
#include <utility>

namespace {

constexpr double kBarTitleSize = 16;

std::string WithoutScheme(const std::string& address)
{
    const size_t mark = address.find("://");
    return mark == std::string::npos ? address : address.substr(mark + 3);
}

// (host, the rest from the first "/", "?" or "#") of an address without its scheme.
std::pair<std::string, std::string> SplitHost(const std::string& address)
{
    const size_t end = address.find_first_of("/?#");
    if (end == std::string::npos)
        return {address, ""};
    return {address.substr(0, end), address.substr(end)};
}

bool SameNoCase(const std::string& a, const std::string& b)
{
    // The bytes are taken as unsigned char because std::tolower is undefined for negative values
    // other than EOF.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

} // namespace

CVViewController::CVViewController()
{
    JavaScriptAlert::install();
}

void CVViewController::ViewWillAppear(bool animated)
{
    ViewController::ViewWillAppear(animated);
    port::ui::NavigationController* navigation = GetNavigationController();
    if (!navigation)
        return;
    using port::ui::Color;
    // The current attributes are read first and written back, so those not set here keep their
    // values. A screen outside a navigation controller has no bar and returns above.
    port::ui::NavigationBar::TitleAttributes attributes = navigation->Bar()->TitleTextAttributes();
    attributes.font = port::ui::Font::BoldSystem(kBarTitleSize);
    attributes.color = CVSign::isEveryCorvaneApp() ? Color::White() : Color::DarkText();
    attributes.shadowColor = Color::Clear();
    navigation->Bar()->SetTitleTextAttributes(attributes);
}

std::string CVViewController::strippedAddress(const Json::Value& address)
{
    return address.isString() ? WithoutScheme(address.asString()) : std::string();
}

bool CVViewController::isCaught(const std::string& requestUrl, const std::string& catchText)
{
    if (catchText.empty())
        return false;
    const auto [catchHost, catchRest] = SplitHost(catchText);
    const auto [host, rest] = SplitHost(WithoutScheme(requestUrl));
    // The catch text "host/done" splits into "host" and "/done"; a request for "HOST/done?x=1"
    // matches, one for "host/Done" doesn't, as only the host ignores case. A catch text with
    // nothing after the host matches every address on it.
    return SameNoCase(host, catchHost) && rest.compare(0, catchRest.size(), catchRest) == 0;
}

void CVViewController::setUpNavigationBar(const char* titleKey, const char* className, int line)
{
    const CVSignResources strings(className, line);
    setUpNavigationBarTitled(strings.text(titleKey));
}

void CVViewController::setUpNavigationBarTitled(const std::string& title)
{
    GetNavigationItem()->SetTitle(title);
    GetNavigationItem()->SetLeftBarButtonItem(
        std::make_shared<port::ui::BarButtonItem>(CVButton::initWithType_target(CVButton::kClose, this)));
    GetNavigationItem()->SetRightBarButtonItem(
        std::make_shared<port::ui::BarButtonItem>(CVButton::initWithType_target(CVButton::kReload, this)));
}
