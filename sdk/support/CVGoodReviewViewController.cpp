/*
 * Shows the opinion page in a web view and turns its result navigation into a plain close or a
 * reward request. The factory builds the page and starts loading; the reward flag, review data and
 * review block come through setters afterwards and must be in place before the result navigation
 * arrives. From there control runs from ShouldStartLoad through RequestReward to ShowNotice, which
 * closes the page and hands the block on to the notice.
 */
#include "sdk/support/CVGoodReviewViewController.h"

#include "port/core/DeviceInfo.h"
#include "port/ui/views/Application.h"
#include "port/ui/views/BarButtonItem.h"
#include "port/ui/views/Button.h"
#include "port/ui/views/NavigationController.h"
#include "port/ui/views/NavigationItem.h"
#include "port/ui/views/View.h"
#include "port/ui/views/ViewAnimation.h"
#include "port/ui/web/WebView.h"
#include "sdk/core/CVJson.h"
#include "sdk/core/Custom.h"
#include "sdk/core/net/CVResult.h"
#include "sdk/notices/CVOverlayCookies.h"
#include "sdk/support/CVCustomerServiceDataController.h"
#include "sdk/support/CVCustomerSupportLog.h"
#include "sdk/support/CVFailReviewView.h"
#include "sdk/support/CVReviewData.h"
#include "sdk/support/CVSuccessReviewView.h"
#include "sdk/support/CVSupportTexts.h"
#include "sdk/support/MainScreenFrame.h"

using Data = CVCustomerServiceDataController;

namespace {

constexpr const char* kResultMark = "/result";
constexpr double kNoticeFadeSeconds = 0.3;

void StoreCookie(const char* name, const std::optional<std::string>& value)
{
    // Only an absent value is skipped; an empty text is still stored.
    if (!value)
        return;
    Json::Value cookie(Json::objectValue);
    cookie[name] = *value;
    CVOverlayCookies::storeCookies(cookie);
}

} // namespace

std::shared_ptr<CVGoodReviewViewController>
CVGoodReviewViewController::initWithDictionary_params_fileName_security_initVector(const Json::Value& urls,
                                                                                   const Json::Value& params,
                                                                                   const std::string& fileName,
                                                                                   const Text& securityKey,
                                                                                   const Text& vector)
{
    auto page = std::make_shared<CVGoodReviewViewController>(urls, params, fileName, securityKey, vector);
    // These steps can't move into the constructor: initNavigationBar calls shared_from_this, which
    // works only once a shared_ptr owns the page.
    page->initNavigationBar();
    page->makeInterfaceView();
    page->loadViewData();
    return page;
}

CVGoodReviewViewController::CVGoodReviewViewController(const Json::Value& urls, const Json::Value& params,
                                                       const std::string& fileName, const Text& securityKey,
                                                       const Text& vector)
    : CVSupportPageController(urls, fileName), m_paramsDic(params), m_securityKey(securityKey), m_vector(vector)
{
}

std::string CVGoodReviewViewController::pageAddress() const
{
    // A missing address or game code leaves "(null)" in the text, and loadViewData still tries to
    // load it.
    return UrlOf("review_url").value_or("(null)") + "/reply/" + gameCode().value_or("(null)") + "/99";
}

void CVGoodReviewViewController::setCookie()
{
    const Text pinId = Data::param(m_paramsDic, "pinId");
    StoreCookie("nickName", pinId);
    // The number is always turned into text, so this cookie is written even when the parameters
    // hold no flag.
    StoreCookie("nickNameOpenFlag", std::to_string(Custom::intValue(CVJson::Member(m_paramsDic, "nickNameOpenFlag"))));
    StoreCookie("userId", pinId);
    StoreCookie("device", Custom::stringByURLEncoding(Data::getDeviceName()));
    StoreCookie("osType", std::string("IOS"));
    StoreCookie("pinId", pinId);
    StoreCookie("gameVersion", port::DeviceInfo::AppShortVersion());
    StoreCookie("gameCode", gameCode());
}

void CVGoodReviewViewController::loadViewData()
{
    // The cookies must be stored before the load starts, or the first request could go out without
    // them.
    setCookie();
    LoadAddress(pageAddress());
}

void CVGoodReviewViewController::initNavigationBar()
{
    styleNavigationBar(CVSupportTexts::text("CVStringCustomerService"));
    // The factory and each appearance of the page both come through here: the bar is styled again
    // every time, but the button is made once.
    if (m_closeButtonMade)
        return;
    m_closeButtonMade = true;
    // The button belongs to this page's own navigation item, so a strong reference in its handler
    // would keep the page alive through itself.
    std::weak_ptr<port::ui::ViewController> weak = shared_from_this();
    GetNavigationItem()->SetRightBarButtonItem(
        std::make_shared<port::ui::BarButtonItem>(makeBarButton(CVSupportTexts::text("CVStringClose"), [weak] {
            if (std::shared_ptr<port::ui::ViewController> self = weak.lock())
                static_cast<CVGoodReviewViewController&>(*self).closeButtonClick();
        })));
}

void CVGoodReviewViewController::ViewWillAppear(bool animated)
{
    CVSupportPageController::ViewWillAppear(animated);
    initNavigationBar();
}

void CVGoodReviewViewController::closeButtonClick()
{
    if (m_reviewBlock)
        CVCustomerServiceManager::Report(m_reviewBlock, CVResult::kRequestFailed, std::string("User clicked : close"));
    Dismiss(true, nullptr);
}

bool CVGoodReviewViewController::ShouldStartLoad(port::ui::WebView&, const std::string& url,
                                                 port::ui::WebNavigationType)
{
    // The mark counts anywhere in the address, so "/result?code=1" matches and so does "/results".
    // Returning false cancels the navigation, and the result page itself is never opened.
    if (url.find(kResultMark) == std::string::npos)
        return true;
    // The flag is false until the caller sets it; on this path neither the log event nor the
    // review block is used.
    if (!m_isShowReward) {
        Dismiss(true, nullptr);
        return false;
    }
    // The good-review event is sent when the result is reached, not when the page appears, and
    // only on the reward path.
    CVCustomerSupportLog::showGoodReviewViewSuccess_url_userKey(fileName(), UrlOf("game_log_url"),
                                                                Data::logUserKey(fileName(), m_paramsDic));
    RequestReward();
    return false;
}

void CVGoodReviewViewController::DidFinishLoad(port::ui::WebView&) {}

void CVGoodReviewViewController::DidFailLoad(port::ui::WebView&, int)
{
    errorView()->SetHidden(false);
}

void CVGoodReviewViewController::RequestReward()
{
    // The strong reference keeps the page and its block alive until the service answers, even if
    // the player closes the page meanwhile.
    auto self = std::static_pointer_cast<CVGoodReviewViewController>(shared_from_this());
    Data::requestRewardGoodReview_initVector_url_params_fileName_logUrl_completion(
        m_securityKey, m_vector, UrlOf("review_info_url"), m_paramsDic, fileName(), UrlOf("game_log_url"),
        [self](bool success, const Text& message) { self->ShowNotice(success, message); });
}

void CVGoodReviewViewController::ShowNotice(bool success, const Text& message)
{
    port::ui::NavigationController* navigation = GetNavigationController();
    // Taken before the dismissal, while the page can still name its navigation controller; the
    // shared_ptr keeps that controller, and so its root view, available for the fade afterwards.
    // Without a navigation controller the page itself serves.
    std::shared_ptr<port::ui::ViewController> holder =
        navigation ? navigation->shared_from_this() : std::shared_ptr<port::ui::ViewController>(shared_from_this());
    auto self = std::static_pointer_cast<CVGoodReviewViewController>(shared_from_this());
    // The notice waits for the dismissal to complete, so that the top-most controller is looked up
    // with this page gone; a notice added to the closing page would vanish with it.
    Dismiss(true, [self, holder, success, message] {
        port::ui::ViewAnimation::CrossDissolve(
            holder->RootView(), kNoticeFadeSeconds,
            [self, success, message] {
                std::shared_ptr<CVReviewOverlay> notice;
                if (success) {
                    notice = CVSuccessReviewView::initWithFrame_data(MainScreenFrame(), self->m_reviewData);
                } else {
                    std::shared_ptr<CVFailReviewView> failure = CVFailReviewView::initWithFrame(MainScreenFrame());
                    failure->setErrorMessage(message);
                    notice = failure;
                }
                // From here the notice answers the caller: its button reports through the same
                // block that the close button would have used.
                notice->setReviewBlock(self->m_reviewBlock);
                if (port::ui::ViewController* top = Data::topMostController())
                    top->RootView()->AddSubview(notice);
            },
            nullptr);
    });
}
