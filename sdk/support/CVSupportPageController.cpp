/*
 * Provides a support page made of a web view with a hidden error layer above it, together with the
 * navigation bar's look and its text buttons. makeInterfaceView has to run before loading, going
 * back or rotating, since those use the web view without a null check. All sizes are set in
 * LayoutPage, once when the page is built and again for each rotation.
 */
#include "sdk/support/CVSupportPageController.h"

#include "port/core/DeviceInfo.h"
#include "port/ui/views/Application.h"
#include "port/ui/views/Button.h"
#include "port/ui/views/Image.h"
#include "port/ui/views/ImageView.h"
#include "port/ui/views/Label.h"
#include "port/ui/views/NavigationBar.h"
#include "port/ui/views/NavigationController.h"
#include "port/ui/views/NavigationItem.h"
#include "port/ui/views/TextMeasure.h"
#include "port/ui/web/WebView.h"
#include "sdk/core/CVJson.h"
#include "sdk/support/CVCustomerServiceDataController.h"
#include "sdk/support/CVSupportTexts.h"

#include <cmath>

using port::ui::Application;
using port::ui::Color;
using port::ui::Rect;

namespace {

constexpr double kBarTintVersion = 7.0;
constexpr double kRotationListVersion = 6.0;
constexpr double kBarFontSize = 17;
constexpr double kErrorFontSize = 18;
constexpr double kLabelGap = 10;
constexpr double kLabelHeight = 20;

} // namespace

// The game code is worked out from the parameter rather than from m_fileName, so the order in
// which the members are initialised does not matter.
CVSupportPageController::CVSupportPageController(const Json::Value& urls, const std::string& fileName)
    : m_urls(urls), m_gameCode(CVCustomerServiceDataController::getDIV2GameCode(fileName)), m_fileName(fileName)
{
}

// The web view holds a plain pointer to this controller as its delegate and is shared, so it may
// outlive it; clearing the delegate prevents a call into a destroyed object. The pointer is null
// if the interface was never built.
CVSupportPageController::~CVSupportPageController()
{
    if (m_contentView)
        m_contentView->SetDelegate(nullptr);
}

Color CVSupportPageController::barColor()
{
    return Color::Rgb255(255, 226, 0);
}

Color CVSupportPageController::darkText()
{
    return Color::Rgb255(57, 45, 45);
}

CVSupportPageController::Text CVSupportPageController::UrlOf(const char* key) const
{
    return CVJson::MemberText(m_urls, key);
}

void CVSupportPageController::makeInterfaceView()
{
    const port::ui::Size size = Application::InterfaceSize();
    m_contentView = std::make_shared<port::ui::WebView>(Rect::Make(0, 0, size.width, size.height));
    m_contentView->SetDelegate(this);
    RootView()->AddSubview(m_contentView);
    // Background, icon and label are all children of this one view, so a single hidden flag covers
    // the whole error display. It is added after the web view and therefore lies above it.
    m_errorView = std::make_shared<port::ui::View>();
    m_errorView->SetBackgroundColor(Color::Clear());
    m_errorView->SetHidden(true);
    RootView()->AddSubview(m_errorView);
    m_errorBackgroundView = std::make_shared<port::ui::View>();
    m_errorBackgroundView->SetBackgroundColor(Color::White());
    m_errorBackgroundView->SetAlpha(0.5);
    m_errorView->AddSubview(m_errorBackgroundView);
    std::shared_ptr<const port::ui::Image> icon =
        port::ui::Image::Named(CVCustomerServiceDataController::loadBundleImage("ImageIconNotShow"));
    // An empty image stands in for a missing icon, so the image view is still created and
    // LayoutPage can read its frame.
    m_errorImageView = std::make_shared<port::ui::ImageView>(icon ? icon : port::ui::Image::Empty());
    m_errorView->AddSubview(m_errorImageView);
    m_errorLabel = std::make_shared<port::ui::Label>();
    m_errorLabel->SetBackgroundColor(Color::Clear());
    m_errorLabel->SetText(CVSupportTexts::text("CVStringErrorTitle"));
    m_errorLabel->SetFont(port::ui::Font::System(kErrorFontSize));
    m_errorLabel->SetTextColor(darkText());
    m_errorLabel->SetAlignment(port::ui::TextAlignment::Center);
    m_errorView->AddSubview(m_errorLabel);
    LayoutPage(size.width, size.height);
}

// Centres the icon and hangs the label below it. For a 320 by 568 page and a 60 by 60 icon, the
// icon lies at 130, 254 and the label at y 254 + 60 + 10 = 324, across the full width so that its
// centred text lines up with the icon.
void CVSupportPageController::LayoutPage(double width, double height)
{
    const Rect full = Rect::Make(0, 0, width, height);
    m_contentView->SetFrame(full);
    m_errorView->SetFrame(full);
    m_errorBackgroundView->SetFrame(full);
    const Rect icon = m_errorImageView->Frame();
    const double iconY = std::floor((height - icon.height) / 2);
    m_errorImageView->SetFrame(Rect::Make(std::floor((width - icon.width) / 2), iconY, icon.width, icon.height));
    m_errorLabel->SetFrame(Rect::Make(0, iconY + icon.height + kLabelGap, width, kLabelHeight));
}

// Lays the page out for the side it is turning to, taking the status bar's orientation as the one
// being left; neither argument is read. With bounds of 320 by 568, a page leaving portrait becomes
// 568 wide and 320 high, while one leaving landscape takes the bounds unchanged. An unknown
// orientation gives the page no size.
void CVSupportPageController::WillRotate(int, double)
{
    const int current = Application::StatusBarOrientation();
    const port::ui::Size bounds = Application::MainScreenBounds();
    if (Application::IsLandscape(current))
        LayoutPage(bounds.width, bounds.height);
    else if (current == Application::kPortrait || current == Application::kPortraitUpsideDown)
        LayoutPage(bounds.height, bounds.width);
    else
        LayoutPage(0, 0);
}

// From system version 6 on the answer is true whatever orientation is asked about; only older
// systems have it checked against DeviceInfo.
bool CVSupportPageController::ShouldAutorotate(int orientation)
{
    if (port::DeviceInfo::SystemVersionNumber() >= kRotationListVersion)
        return true;
    return port::DeviceInfo::SupportsOrientation(orientation);
}

void CVSupportPageController::DidStartLoad(port::ui::WebView&) {}

// Returns null when the page is in no navigation controller, so a caller must check before using
// the bar; the title has been set even then.
port::ui::NavigationBar* CVSupportPageController::styleNavigationBar(const std::string& title)
{
    GetNavigationItem()->SetTitle(title);
    port::ui::NavigationController* navigation = GetNavigationController();
    if (!navigation)
        return nullptr;
    port::ui::NavigationBar& bar = *navigation->Bar();
    if (port::DeviceInfo::SystemVersionNumber() >= kBarTintVersion)
        bar.SetBarTintColor(barColor());
    else
        port::ui::NavigationBar::SetBarLook([](port::ui::NavigationBar& any) { any.SetTintColor(barColor()); });
    // The current attributes are read, changed in three places and written back, so the others
    // keep their values.
    port::ui::NavigationBar::TitleAttributes attributes = bar.TitleTextAttributes();
    attributes.color = darkText();
    attributes.shadowColor = Color::Clear();
    attributes.font = port::ui::Font::BoldSystem(kBarFontSize);
    bar.SetTitleTextAttributes(attributes);
    return &bar;
}

// The title is measured in the same font it is drawn in, so the button is exactly as large as its
// text. The action must not be empty, since calling an empty std::function throws. The button
// keeps it, and whatever it captures, for as long as the button lives.
std::shared_ptr<port::ui::Button> CVSupportPageController::makeBarButton(const std::string& title,
                                                                         std::function<void()> action)
{
    const port::ui::Font font = port::ui::Font::System(kBarFontSize);
    const port::ui::Size size = port::ui::TextMeasure::LineSize(title, font);
    auto button = std::make_shared<port::ui::Button>(Rect::Make(0, 0, size.width, size.height));
    button->SetTitle(title, port::ui::Button::State::Normal);
    button->SetTitleColor(darkText(), port::ui::Button::State::Normal);
    button->SetTitleColor(Color::Rgb255(84, 84, 84), port::ui::Button::State::Highlighted);
    button->SetTitleFont(font);
    button->AddAction([action = std::move(action)](port::ui::Button&) { action(); });
    return button;
}

// Goes back within the web view's own history; on the first page it does nothing and does not
// close the controller.
void CVSupportPageController::backButtonClick()
{
    if (m_contentView->CanGoBack())
        m_contentView->GoBack();
}

void CVSupportPageController::LoadAddress(const std::string& address)
{
    m_contentView->LoadRequest(address);
}
