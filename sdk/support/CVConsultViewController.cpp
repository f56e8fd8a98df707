/*
 * Builds and runs the customer-support consultation page around a web view. The factory copies the
 * parameters into members, sets up the bar and the views, then builds one long query address from
 * those members and loads it. After that the web-view callbacks drive the screen: load starts and
 * finishes pass through ApplyBackButtonRule, and finishing or failing a load hides or shows the
 * failure layer. m_isFirstLaunch carries the state between these callbacks. Button and tap
 * handlers hold the page weakly, so a late tap on a released page does nothing.
 */
#include "sdk/support/CVConsultViewController.h"

#include "port/core/DeviceInfo.h"
#include "port/ui/views/Application.h"
#include "port/ui/views/BarButtonItem.h"
#include "port/ui/views/Button.h"
#include "port/ui/views/NavigationBar.h"
#include "port/ui/views/NavigationItem.h"
#include "port/ui/views/View.h"
#include "port/ui/web/WebNavigator.h"
#include "port/ui/web/WebView.h"
#include "sdk/core/CVJson.h"
#include "sdk/core/Custom.h"
#include "sdk/core/log/CVDebugLog.h"
#include "sdk/support/CVCustomerServiceDataController.h"
#include "sdk/support/CVSupportTexts.h"

#include <utility>

using Data = CVCustomerServiceDataController;

namespace {

constexpr double kTitleButtonVersion = 6.0;
constexpr double kTitleButtonHeight = 44;
constexpr int kCancelledLoad = -999;

std::string TextParam(const Json::Value& params, const char* key)
{
    return Data::param(params, key).value_or("");
}

// "ko_KR" -> {"ko", "KR"}
std::pair<std::string, std::string> LocaleParts()
{
    const std::string locale = port::DeviceInfo::LocaleIdentifier();
    const size_t split = locale.find('_');
    // Without an underscore the whole text is the language and the country stays empty;
    // "zh-Hant_TW" splits into "zh-Hant" and "TW".
    if (split == std::string::npos)
        return {locale, ""};
    return {locale.substr(0, split), locale.substr(split + 1)};
}

std::string WithoutQuery(const std::string& address)
{
    // With no "?" find gives npos and substr returns the whole address. The query holds the
    // player's ids, e-mail and phone, which this keeps out of the debug log.
    return address.substr(0, address.find('?'));
}

} // namespace

std::shared_ptr<CVConsultViewController>
CVConsultViewController::initWithDictionary_params_fileName(const Json::Value& urls, const Json::Value& params,
                                                            const std::string& fileName)
{
    // These steps cannot move into the constructor: Weakly calls shared_from_this, which needs a
    // shared_ptr that already owns the object. setParams must precede loadViewData, which reads
    // the members, and the bar must exist before a load, since the load callbacks use m_leftButton
    // without a null check.
    auto page = std::make_shared<CVConsultViewController>(urls, fileName);
    page->setParams(params);
    page->initNavigationBar();
    page->makeInterfaceView();
    page->loadViewData();
    return page;
}

CVConsultViewController::CVConsultViewController(const Json::Value& urls, const std::string& fileName)
    : CVSupportPageController(urls, fileName)
{
}

void CVConsultViewController::setParams(const Json::Value& params)
{
    m_consultCn = TextParam(params, "consultCn");
    m_consultUserPinId = TextParam(params, "consultUserPinId");
    // The player id falls back to "pinId", and below the user id falls back to the player id, so
    // the order matters: with only pinId "77" given, both become "77".
    if (m_consultUserPinId.empty())
        m_consultUserPinId = TextParam(params, "pinId");
    m_consultUserId = TextParam(params, "consultUserId");
    if (m_consultUserId.empty())
        m_consultUserId = m_consultUserPinId;
    m_consultUserName = TextParam(params, "consultUserName");
    m_userEmail = TextParam(params, "userEmail");
    m_userSms = TextParam(params, "userSms");
    const int type = Custom::intValue(CVJson::Member(params, "consultType"));
    m_consultType = type == 0 ? kDefaultConsultType : type;
}

void CVConsultViewController::DIV2Setting(const std::string& fileName)
{
    setGameCode(Data::getDIV2GameCode(fileName));
}

std::function<void()> CVConsultViewController::Weakly(void (CVConsultViewController::*step)())
{
    // A strong pointer here would form a cycle, since the page owns the buttons that own these
    // closures.
    std::weak_ptr<port::ui::ViewController> weak = shared_from_this();
    return [weak, step] {
        if (std::shared_ptr<port::ui::ViewController> self = weak.lock())
            (static_cast<CVConsultViewController&>(*self).*step)();
    };
}

void CVConsultViewController::initNavigationBar()
{
    const std::string title = CVSupportTexts::text("CVStringCustomerService");
    port::ui::NavigationBar* bar = styleNavigationBar(title);
    if (port::DeviceInfo::SystemVersionNumber() >= kTitleButtonVersion) {
        // bar may be null, and then m_barTapAdded stays false so that a later ViewWillAppear tries
        // again. Once set, it keeps further appearances from adding another recognizer, which
        // would handle one tap several times.
        if (bar && !m_barTapAdded) {
            m_barTapAdded = true;
            bar->AddTapRecognizer(Weakly(&CVConsultViewController::navigationBarPressed));
        }
    } else if (!GetNavigationItem()->TitleView()) {
        const double width = port::ui::Application::MainScreenBounds().width;
        auto titleButton = std::make_shared<port::ui::Button>(port::ui::Rect::Make(0, 0, width, kTitleButtonHeight));
        titleButton->SetBackgroundColor(port::ui::Color::Clear());
        titleButton->SetTitle(title, port::ui::Button::State::Normal);
        titleButton->SetTitleFont(port::ui::Font::BoldSystem(17));
        titleButton->SetTitleColor(darkText(), port::ui::Button::State::Normal);
        const std::function<void()> pressed = Weakly(&CVConsultViewController::navigationBarPressed);
        titleButton->AddAction([pressed](port::ui::Button&) { pressed(); });
        GetNavigationItem()->SetTitleView(titleButton);
    }
    // The bar is styled again on each appearance, but the buttons are made once; making them anew
    // would lose the back button's current visibility.
    if (m_leftButton)
        return;
    m_leftButton =
        makeBarButton(CVSupportTexts::text("CVStringBack"), Weakly(&CVConsultViewController::backButtonClick));
    m_leftButton->SetHidden(true);
    GetNavigationItem()->SetLeftBarButtonItem(std::make_shared<port::ui::BarButtonItem>(m_leftButton));
    m_closeButton =
        makeBarButton(CVSupportTexts::text("CVStringClose"), Weakly(&CVConsultViewController::closeButtonClick));
    GetNavigationItem()->SetRightBarButtonItem(std::make_shared<port::ui::BarButtonItem>(m_closeButton));
}

void CVConsultViewController::ViewWillAppear(bool animated)
{
    CVSupportPageController::ViewWillAppear(animated);
    initNavigationBar();
}

std::string CVConsultViewController::PageAddress() const
{
    const auto raw = [](const std::string& value) { return Data::queryValue(value); };
    const auto encoded = [](const std::string& value) { return Custom::stringByURLEncoding(value); };
    const auto [language, country] = LocaleParts();
    // consult_url must carry no query of its own, as the "?" is added here. nickname, userId and
    // pinId all repeat the player id; consultUserId can differ. The type follows fixed zeros, so 3
    // gives "SDTY0003".
    return UrlOf("consult_url").value_or("") + "?urlparam=home" + "&gameCode=" + raw(gameCode().value_or("(null)")) +
           "&consultCn=" + raw(m_consultCn) + "&consultUserId=" + raw(m_consultUserId) +
           "&consultUserPinId=" + raw(m_consultUserPinId) + "&consultUserName=" + encoded(m_consultUserName) +
           "&partnerCode=corvane" + "&lcCountry=" + raw(country) + "&lcLocale=" + raw(language) +
           "&userEmail=" + raw(m_userEmail) + "&userSms=" + encoded(m_userSms) + "&consultType=SDTY000" +
           std::to_string(m_consultType) + "&device=" + encoded(Data::getDeviceName()) + "&osType=DVTY0002" +
           "&osVersion=" + raw(port::DeviceInfo::SystemVersion()) +
           "&gameVersion=" + raw(port::DeviceInfo::AppShortVersion()) + "&nickname=" + raw(m_consultUserPinId) +
           "&userId=" + raw(m_consultUserPinId) + "&pinId=" + raw(m_consultUserPinId) + "&nickNameOpenFlag=1";
}

void CVConsultViewController::loadViewData()
{
    m_fullUrl = PageAddress();
    LoadAddress(m_fullUrl);
}

void CVConsultViewController::navigationBarPressed()
{
    const Text home = UrlOf("consult_home_url");
    if (!home || Custom::isContained(contentView()->RequestUrl(), *home))
        return;
    LoadAddress(*home);
}

void CVConsultViewController::closeButtonClick()
{
    Dismiss(true, nullptr);
}

void CVConsultViewController::ApplyBackButtonRule(const std::string& address, bool loaded)
{
    // Worked through: a first page other than home starts and finishes in the last branch, where
    // the finish sets m_isFirstLaunch; the next page other than home then shows the button as soon
    // as it starts. Home hides the button and leaves the flag alone.
    if (address.empty() || Custom::isContained(address, UrlOf("consult_home_url").value_or(""))) {
        m_leftButton->SetHidden(true);
    } else if (m_isFirstLaunch) {
        m_leftButton->SetHidden(false);
    } else {
        m_leftButton->SetHidden(true);
        m_isFirstLaunch = loaded;
    }
}

bool CVConsultViewController::ShouldStartLoad(port::ui::WebView&, const std::string& url, port::ui::WebNavigationType)
{
    CVDebugLog("CVConsultViewController", __LINE__, "requestString : " + WithoutQuery(url));
    ApplyBackButtonRule(url, false);
    return true;
}

void CVConsultViewController::DidFinishLoad(port::ui::WebView& webView)
{
    const port::ui::WebPage* page = webView.Navigation().Page();
    // With no current page the address is empty, which hides the back button.
    ApplyBackButtonRule(page ? page->url : "", true);
    errorView()->SetHidden(true);
}

void CVConsultViewController::DidFailLoad(port::ui::WebView&, int errorCode)
{
    // A cancelled load, such as one replaced by a new address, is not a failure for the player.
    if (errorCode != kCancelledLoad)
        errorView()->SetHidden(false);
}
