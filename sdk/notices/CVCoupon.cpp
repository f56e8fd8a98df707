/*
 * Opens coupon pages in two ways. The createCouponView calls meet in one method that gets the page
 * and log addresses, then the page keys, and puts up a CVCouponView; a failure on the way reaches
 * the caller as a code. A CVCoupon made by initWithParent is itself the view: it asks for the keys
 * first, then the address, sets the cookies and loads the page. Its parent, when it is a
 * CVCouponDelegate, hears of failure, reward and close.
 */
#include "sdk/notices/CVCoupon.h"

#include "port/app/MainThreadQueue.h"
#include "port/ui/views/Application.h"
#include "port/ui/views/Button.h"
#include "port/ui/views/Image.h"
#include "port/ui/views/ViewController.h"
#include "port/ui/web/WebView.h"
#include "sdk/core/Custom.h"
#include "sdk/core/DIV2Controller.h"
#include "sdk/notices/CVAchievement.h"
#include "sdk/notices/CVCouponDelegate.h"
#include "sdk/notices/CVCouponView.h"
#include "sdk/notices/CVOverlayCaller.h"
#include "sdk/notices/CVOverlayGeometry.h"
#include "sdk/notices/CVOverlayLinks.h"
#include "sdk/notices/CVPageKeys.h"

using port::ui::Application;
using port::ui::Button;
using port::ui::Rect;

namespace {

// The version getVersion reports; the page is sent kCouponVersion instead, which lacks the suffix.
constexpr const char* kVersion = "1.2.3_r1";
constexpr const char* kCouponVersion = "1.2.3";
constexpr const char* kPageUrl = "coupon_url";
constexpr const char* kLogUrl = "game_log_url";
constexpr double kCloseWidth = 36;
constexpr double kCloseHeight = 35;

using Text = CVCoupon::Text;

using Caller = CVOverlayCaller;

// A missing configuration name, missing addresses and missing keys all end here, so the caller
// gets the same code for each.
void Fail(const Caller& caller)
{
    caller.Report(CVCoupon::kNotOpened, &CVCouponDelegate::callbackCoupon);
}

// Works on a copy, and starts from an empty object when the parameters are none. A gameCode from
// the caller wins over the configured one, while the other values set here overwrite the caller's.
Json::Value PageParameters(const Text& configurationName, const Json::Value& parameters, const std::string& key,
                           const std::string& vector)
{
    Json::Value completed = parameters.isObject() ? parameters : Json::Value(Json::objectValue);
    // A gameCode that is present but null still counts as given. Without a configured code the
    // member stays absent.
    if (!completed.isMember("gameCode"))
        if (const Text gameCode = CVAchievement::getGameCode(configurationName))
            completed["gameCode"] = *gameCode;
    completed["couponVersion"] = kCouponVersion;
    completed["cryptoKey"] = key;
    completed["cryptoVector"] = vector;
    completed["marketType"] = "AppStore";
    completed["timeZone"] = CVAchievement::getTimeZone();
    return completed;
}

} // namespace

std::string CVCoupon::getVersion()
{
    return kVersion;
}

// Passes false and no handler, so results are meant for the parent; the handler form below passes
// true and no parent.
void CVCoupon::createCouponView_parameters_parent(const Text& configurationName, const Json::Value& parameters,
                                                  const ViewControllerPtr& parent)
{
    createCouponView_parameters_parent_isCompletion_couponHandler(configurationName, parameters, parent, false,
                                                                  nullptr);
}

void CVCoupon::createCouponView_parameters_couponHandler(const Text& configurationName, const Json::Value& parameters,
                                                         Handler handler)
{
    createCouponView_parameters_parent_isCompletion_couponHandler(configurationName, parameters, nullptr, true,
                                                                  std::move(handler));
}

void CVCoupon::createCouponView_parameters_parent_isCompletion_couponHandler(const Text& configurationName,
                                                                             const Json::Value& parameters,
                                                                             const ViewControllerPtr& parent,
                                                                             bool isCompletion, Handler handler)
{
    // Bundles where results go, so that each later step can report after this method has returned.
    const Caller caller{parent, isCompletion, handler};
    if (!configurationName || configurationName->empty()) {
        Fail(caller);
        return;
    }
    const std::string name = *configurationName;
    // The lambda copies the name, parameters and caller, because the references may be gone by the
    // time it runs.
    DIV2Controller::getCommonCs_completion(name, [=](bool success, const Json::Value& commonCs) {
        // An address that is no text counts as missing.
        const Text page = success ? Custom::textForm(commonCs[kPageUrl]) : std::nullopt;
        const Text log = success ? Custom::textForm(commonCs[kLogUrl]) : std::nullopt;
        // Both addresses are required: a missing log address stops the page as well. This is
        // settled before the keys are asked for.
        if (!page || !log) {
            Fail(caller);
            return;
        }
        CVPageKeys::Ask(
            name, [caller] { Fail(caller); },
            [=](const std::string& key, const std::string& vector) {
                showModalView_logUrl_parameters_parent_couponHandler(
                    page, log, PageParameters(configurationName, parameters, key, vector), caller.parent,
                    caller.handler);
            });
    });
}

void CVCoupon::showModalView_logUrl_parameters_parent_couponHandler(const Text& url, const Text& logUrl,
                                                                    const Json::Value& parameters,
                                                                    const ViewControllerPtr& parent, Handler handler)
{
    std::shared_ptr<CVCouponView> view = CVCouponView::initWithUrl_logUrl_parameters_parent_couponHandler(
        url, logUrl, parameters, parent, std::move(handler));
    // Without a parent the topmost controller hosts the view, so the handler form needs no
    // controller from its caller.
    port::ui::ViewController* host = parent ? parent.get() : CVAchievement::topMostController();
    if (host)
        host->RootView()->AddSubview(view);
    // Comes after the view has been added to its host, so the page opens inside the hierarchy.
    view->showModalView();
}

CVCoupon::CVCoupon(const Rect& frame) : View(frame) {}

// The web view holds a plain pointer to this object and may be kept alive by others, so the
// pointer is cleared first. The web view is absent when only the constructor ran.
CVCoupon::~CVCoupon()
{
    if (m_contentView)
        m_contentView->SetDelegate(nullptr);
}

std::shared_ptr<CVCoupon> CVCoupon::initWithParent(const ViewControllerPtr& parent)
{
    port::ui::Size size = CVOverlayGeometry::SourceSize(parent.get());
    // The size is swapped for landscape: 375 by 667 becomes 667 by 375.
    if (Application::IsLandscape(Application::StatusBarOrientation()))
        size = {size.height, size.width};
    auto coupon = std::make_shared<CVCoupon>(Rect::Make(0, 0, size.width, size.height));
    coupon->m_delegate = parent;
    coupon->SetBackgroundColor(port::ui::Color::White());
    coupon->m_contentView = std::make_shared<port::ui::WebView>(Rect::Make(0, 0, size.width, size.height));
    coupon->m_contentView->SetDelegate(coupon.get());
    coupon->AddSubview(coupon->m_contentView);
    // Sits flush in the top right corner: with a width of 667 it starts at 631 and is 36 wide. It
    // is added after the web view so that it lies above the page and receives the touches.
    coupon->m_closeButton =
        std::make_shared<Button>(Rect::Make(size.width - kCloseWidth, 0, kCloseWidth, kCloseHeight));
    const std::string images = kImages;
    coupon->m_closeButton->SetBackgroundImage(port::ui::Image::Named(images + "modal_close_default.png"),
                                              Button::State::Normal);
    coupon->m_closeButton->SetBackgroundImage(port::ui::Image::Named(images + "modal_close_touch.png"),
                                              Button::State::Highlighted);
    // The coupon owns the button and the button owns its action, so a strong pointer here would
    // keep the coupon alive for good.
    std::weak_ptr<CVCoupon> weak = coupon;
    coupon->m_closeButton->AddAction([weak](Button&) {
        if (std::shared_ptr<CVCoupon> self = weak.lock())
            self->onClickClose();
    });
    coupon->AddSubview(coupon->m_closeButton);
    // Without a parent the coupon is only returned, and the caller has to add it to a view.
    if (parent)
        parent->RootView()->AddSubview(coupon);
    return coupon;
}

// Null when the parent is gone, was never given or is not a CVCouponDelegate, so callers test it
// before each use.
CVCouponDelegate* CVCoupon::Delegate() const
{
    return dynamic_cast<CVCouponDelegate*>(m_delegate.lock().get());
}

void CVCoupon::Failed()
{
    if (CVCouponDelegate* delegate = Delegate())
        delegate->authMainViewControllerFailed(*this);
}

// A missing configuration name is looked up as an empty one, not refused at once. Failures go to
// the delegate, not to a result code.
void CVCoupon::showViewWithParameter_DIV2configuration(const Json::Value& parameters, const Text& configurationName)
{
    const std::string name = configurationName.value_or("");
    std::weak_ptr<CVCoupon> weak = std::static_pointer_cast<CVCoupon>(shared_from_this());
    DIV2Controller::getSecurity_completion(name, [=](bool secured, const Text& key, const Text& vector) {
        // The rest continues on the main thread, where views have to be handled.
        port::MainThreadQueue::Post([=] {
            // While the keys are awaited the coupon is held weakly, so one released by then ends
            // the chain without a report. From here the next callback holds it until the address
            // has arrived.
            std::shared_ptr<CVCoupon> self = weak.lock();
            if (!self)
                return;
            if (!secured || !key || !vector) {
                self->Failed();
                return;
            }
            DIV2Controller::getCommonCs_completion(name, [=](bool success, const Json::Value& commonCs) {
                const Text page = success ? Custom::textForm(commonCs[kPageUrl]) : std::nullopt;
                if (!page) {
                    self->Failed();
                    return;
                }
                self->ShowPage(*page, parameters, key, vector);
            });
        });
    });
}

// The parameters come by value, so the additions do not reach the caller's object.
void CVCoupon::ShowPage(const std::string& page, Json::Value parameters, const Text& key, const Text& vector)
{
    if (!parameters.isObject())
        parameters = Json::Value(Json::objectValue);
    parameters["reference"] = page;
    parameters["timeZone"] = CVAchievement::getTimeZone();
    // The cookies have to be set before the load, or the first request would go out without them.
    CVCouponView::setCookieParams(parameters, key, vector, page);
    loadWeb(page);
}

void CVCoupon::loadWeb(const std::string& address)
{
    m_contentView->LoadRequest(address);
}

void CVCoupon::onClickClose()
{
    closeView();
}

void CVCoupon::closeView()
{
    // Leaving the superview may drop the last owner, so this pointer keeps the coupon alive until
    // the delegate has been called with it.
    std::shared_ptr<View> keep = shared_from_this();
    RemoveFromSuperview();
    if (CVCouponDelegate* delegate = Delegate())
        delegate->authMainViewControllerClosed(*this);
}

// Only empty addresses and those on the web domain load here; every other one is handled and
// refused. The order matters: the web domain is tested first, so a page there whose address
// contains "couponinput" loads normally.
bool CVCoupon::ShouldStartLoad(port::ui::WebView& webView, const std::string& url, port::ui::WebNavigationType)
{
    if (url.empty() || CVOverlayLinks::isOnWebDomain(url))
        return true;
    if (url.find("couponinput") != std::string::npos) {
        CVCouponView::pasteCoupon(webView, kClassName);
        return false;
    }
    if (CVOverlayLinks::isRewardAddress(url)) {
        // The delegate hears of the reward before the script runs. A reward address without a
        // script reports nothing but is still refused.
        if (const Text script = CVOverlayLinks::rewardScript(url)) {
            if (CVCouponDelegate* delegate = Delegate())
                delegate->authMainViewControllerReceiveReward(*this);
            webView.EvaluateScript(*script);
        }
        return false;
    }
    // Whatever is left, such as another app's scheme, goes to the system.
    Application::OpenURL(url);
    return false;
}
