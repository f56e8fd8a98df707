/*
 * Runs the review prompt from the data request to the player's answer. The first layout asks for
 * the data, OnReviewData stores it and checks the show rule, and only then are the dialog's views
 * built, so the button handlers can rely on m_reviewData being set. Each way out either reports
 * through the review block or hands that block to the view that follows, then calls removeView.
 * The store answer is the one that spans two events: OpenMarket sets m_isWentMarket and
 * setApplicationState picks it up on the return.
 */
#include "sdk/support/CVReviewView.h"

#include "port/core/CheckedSum.h"
#include "port/plist/UserDefaults.h"
#include "port/ui/views/Application.h"
#include "port/ui/views/Button.h"
#include "port/ui/views/ImageView.h"
#include "port/ui/views/Label.h"
#include "port/ui/views/NavigationController.h"
#include "port/ui/views/NotificationCenter.h"
#include "port/ui/views/ViewController.h"
#include "sdk/core/CVJson.h"
#include "sdk/core/OptionalText.h"
#include "sdk/core/net/CVResult.h"
#include "sdk/support/CVCustomerServiceDataController.h"
#include "sdk/support/CVCustomerSupportLog.h"
#include "sdk/support/CVFailReviewView.h"
#include "sdk/support/CVGoodReviewViewController.h"
#include "sdk/support/CVReviewData.h"
#include "sdk/support/CVSuccessReviewView.h"
#include "sdk/support/MainScreenFrame.h"

using port::ui::Application;
using port::ui::NotificationCenter;
using port::ui::Rect;
using port::ui::TextAlignment;
using Data = CVCustomerServiceDataController;

namespace {

// Ends the two refusal messages whose cause lies in the service's settings: the store address and
// the open switch.
constexpr const char* kConsoleHint = "Please Check your game config : 'Corvane 관리자 페이지(corva console)'";

} // namespace

// Observing is a separate step after make_shared because it takes a weak pointer to the view,
// which a constructor cannot obtain.
std::shared_ptr<CVReviewView> CVReviewView::initWithFrame_urls_params_fileName_security_initVector(
    const Rect& frame, const Json::Value& urls, const Json::Value& params, const std::string& fileName,
    const Text& securityKey, const Text& vector)
{
    auto view = std::make_shared<CVReviewView>(frame, urls, params, fileName, securityKey, vector);
    view->Observe();
    return view;
}

CVReviewView::CVReviewView(const Rect& frame, const Json::Value& urls, const Json::Value& params,
                           const std::string& fileName, const Text& securityKey, const Text& vector)
    : CVReviewOverlay(frame), m_urls(urls), m_paramsDic(params), m_fileName(fileName), m_securityKey(securityKey),
      m_vector(vector)
{
}

// Covers a view released without removeView. The orientation observer is left to the base
// destructor, which runs after this one.
CVReviewView::~CVReviewView()
{
    NotificationCenter::RemoveObserver(m_backgroundObserver);
    NotificationCenter::RemoveObserver(m_activeObserver);
}

// shared_from_this yields the base View type; the static cast is valid because the object is a
// CVReviewView. Requires a shared_ptr owner.
std::shared_ptr<CVReviewView> CVReviewView::Self()
{
    return std::static_pointer_cast<CVReviewView>(shared_from_this());
}

// One lambda makes both observers, each bound to its notification name so that setApplicationState
// can tell them apart. The weak pointer lets the view be released while it is still registered.
void CVReviewView::Observe()
{
    std::weak_ptr<CVReviewView> weak = Self();
    auto observer = [weak](const char* name) {
        return [weak, name] {
            if (std::shared_ptr<CVReviewView> self = weak.lock())
                self->setApplicationState(name);
        };
    };
    m_backgroundObserver = NotificationCenter::AddObserver(NotificationCenter::kDidEnterBackground,
                                                           observer(NotificationCenter::kDidEnterBackground));
    m_activeObserver = NotificationCenter::AddObserver(NotificationCenter::kDidBecomeActive,
                                                       observer(NotificationCenter::kDidBecomeActive));
    ObserveOrientation();
}

std::shared_ptr<port::ui::Button> CVReviewView::button(ButtonTag tag) const
{
    return m_buttons[tag];
}

CVReviewView::Text CVReviewView::UrlOf(const char* key) const
{
    return CVJson::MemberText(m_urls, key);
}

CVReviewView::Text CVReviewView::LogUserKey() const
{
    return Data::logUserKey(m_fileName, m_paramsDic);
}

void CVReviewView::LayoutSubviews()
{
    SetBackgroundColor(port::ui::Color::Clear());
    // The completion holds a strong pointer, so the view still exists when the reply arrives even
    // if the screen has dropped it by then.
    std::shared_ptr<CVReviewView> self = Self();
    Data::requestGoodReview_initVector_url_params_fileName_completion(
        m_securityKey, m_vector, UrlOf("review_info_url"), m_paramsDic, m_fileName,
        [self](bool success, const Text& message, const std::shared_ptr<CVReviewData>& data) {
            self->OnReviewData(success, message, data);
        });
}

// The record is stored before the show rule is asked, since NotShownReason dereferences
// m_reviewData. A successful reply without data is treated as a failure. The log entry is written
// only for a prompt that is really shown.
void CVReviewView::OnReviewData(bool success, const Text& message, const std::shared_ptr<CVReviewData>& data)
{
    if (!success || !data) {
        Fail(message);
        return;
    }
    m_reviewData = data;
    if (const Text reason = NotShownReason()) {
        Fail(reason);
        return;
    }
    CVCustomerSupportLog::showReviewView_url_userKey(m_fileName, UrlOf("game_log_url"), LogUserKey());
    makeInterfaceView();
}

// The order matters: checkAccessCount comes last because it advances the stored counter, so a
// prompt refused for its address, a closed switch or an earlier reward does not use up a count.
// IsFilled is tested before the address is dereferenced.
CVReviewView::Text CVReviewView::NotShownReason()
{
    const Text& market = m_reviewData->marketUrl;
    if (!IsFilled(market) || !Application::CanOpenURL(*market))
        return "Market url is not supported : " + market.value_or("(null)") + ", " + kConsoleHint;
    if (!m_reviewData->isOpen)
        return std::string("Not Open : ") + kConsoleHint;
    if (m_reviewData->isRewarded)
        return std::string("Rewarded : Already user rewarded");
    if (checkAccessCount())
        return std::nullopt;
    // The second number is the counter after the increase, not the one tested: with a stored 4 and
    // a period of 3 the message says 3 and 5.
    return "Server Access Count : " + std::to_string(m_reviewData->accessCount) +
           ", Review Open Count : " + std::to_string(m_accessCount);
}

void CVReviewView::Fail(const Text& message)
{
    Report(CVResult::kRequestFailed, message);
    removeView();
}

// With a period of 3, stored values 0, 3 and 6 return true while 1, 2, 4 and 5 return false. The
// increased counter is written before the period is looked at, so it moves on whatever the result.
// Testing period > 0 first also keeps the remainder from dividing by zero.
bool CVReviewView::checkAccessCount()
{
    const long long stored = port::UserDefaults::Integer(kAccessCountKey);
    // Both the increase and the narrowing to the int member go through CheckedSum instead of plain
    // arithmetic, as the stored value is wider than an int.
    const int64_t next = port::CheckedSum::Int64(stored, 1, kAccessCountKey);
    m_accessCount = port::CheckedSum::Int32(next, 0, kAccessCountKey);
    port::UserDefaults::Set(kAccessCountKey, Json::Value(static_cast<Json::Int64>(next)));
    port::UserDefaults::Synchronize();
    const int period = m_reviewData ? m_reviewData->accessCount : 0;
    return period > 0 && stored % period == 0;
}

// The base method of the same name is hidden by this one, so it is called with its class name. It
// must run first because labels and buttons are added to the content view it creates, and Layout
// must run last because it dereferences all of them.
void CVReviewView::makeInterfaceView()
{
    CVReviewOverlay::makeInterfaceView("ImageIconQuestionMark");
    setTitleLabel(makeLabel(m_reviewData->title.value_or(""), 18, darkText(), 1));
    m_description = makeLabel(m_reviewData->description.value_or(""), 13, greyText(), 0);
    // The later button takes its second text once the player has chosen later before; DecideLater
    // sets that flag.
    const Text& later = port::UserDefaults::Flag(kLaterKey) ? m_reviewData->buttonLater2 : m_reviewData->buttonLater1;
    m_buttons[kMarketButton] = makeButton(m_reviewData->buttonMarket.value_or(""), true, kMarketButton, darkText());
    m_buttons[kOpinionButton] = makeButton(m_reviewData->buttonOpinion.value_or(""), false, kOpinionButton, darkText());
    m_buttons[kLaterButton] = makeButton(later.value_or(""), false, kLaterButton, darkText());
    Layout(isLandscape());
}

// Title and description are placed from the icon's size and from each other, so a different icon
// moves both. In landscape the text stands to the right of the icon, aligned left; in portrait it
// is centred below it.
void CVReviewView::Layout(bool landscape)
{
    const port::ui::Size box = landscape ? port::ui::Size{360, 180} : port::ui::Size{285, 325};
    PlaceBox(box);
    const Rect icon = characterImageView()->Frame();
    port::ui::Label& titleLabel = *title();
    if (landscape) {
        PlaceIcon(20, 29);
        Place(titleLabel, 20 + icon.width + 5, 39, 250, 20);
        const Rect t = titleLabel.Frame();
        Place(*m_description, t.x, t.y + t.height + 11, 230, 40);
    } else {
        PlaceIcon(100, 29);
        Place(titleLabel, 0, 29 + icon.height + 13, box.width, 20);
        const Rect t = titleLabel.Frame();
        Place(*m_description, 10, t.y + t.height + 6, box.width - 20, 40);
    }
    const TextAlignment alignment = landscape ? TextAlignment::Left : TextAlignment::Center;
    titleLabel.SetAlignment(alignment);
    m_description->SetAlignment(alignment);
    // The tag serves as array index and as position. In landscape the buttons start at x 31, 132
    // and 233, each 97 wide with a gap of 4. In portrait they start at y 198, 235 and 272, and the
    // x of 74 centres a width of 137 in the 285 wide box.
    for (int tag = kMarketButton; tag <= kLaterButton; ++tag) {
        if (landscape)
            Place(*m_buttons[tag], 31 + 101 * tag, 122, 97, 31);
        else
            Place(*m_buttons[tag], 74, 198 + 37 * tag, 137, 31);
    }
}

void CVReviewView::buttonPressed(port::ui::Button& button)
{
    switch (button.Tag()) {
    case kMarketButton:
        OpenMarket();
        break;
    case kOpinionButton:
        OpenOpinion();
        break;
    case kLaterButton:
        DecideLater();
        break;
    default:
        break;
    }
}

// Nothing is reported yet and the prompt stays on screen; the outcome follows from the reward
// request after the player's return. The number logged by each of the three handlers is the
// button's tag plus one.
void CVReviewView::OpenMarket()
{
    CVCustomerSupportLog::clickReviewButton_fileName_url_userKey(1, m_fileName, UrlOf("game_log_url"), LogUserKey());
    Application::OpenURL(m_reviewData->marketUrl.value_or(""));
    m_isWentMarket = true;
}

// The page receives the review block, so this method makes no report of its own. With no
// controller to present on, the prompt stays up. Otherwise it is removed only once the
// presentation has completed, and the captured pointer keeps it alive until then.
void CVReviewView::OpenOpinion()
{
    CVCustomerSupportLog::clickReviewButton_fileName_url_userKey(2, m_fileName, UrlOf("game_log_url"), LogUserKey());
    std::shared_ptr<CVGoodReviewViewController> page =
        CVGoodReviewViewController::initWithDictionary_params_fileName_security_initVector(
            m_urls, m_paramsDic, m_fileName, m_securityKey, m_vector);
    page->setIsShowReward(true);
    page->setReviewData(m_reviewData);
    page->setReviewBlock(reviewBlock());
    port::ui::ViewController* top = Data::topMostController();
    if (!top)
        return;
    std::shared_ptr<CVReviewView> self = Self();
    top->Present(std::make_shared<port::ui::NavigationController>(page), true, [self] { self->removeView(); });
}

// The first later sets kLaterKey, which changes the button text of the next prompt; a later chosen
// in such a prompt sets kWannaStopKey. Removing the view may release its last owner, so the steps
// after it touch only the user defaults and no members.
void CVReviewView::DecideLater()
{
    CVCustomerSupportLog::clickReviewButton_fileName_url_userKey(3, m_fileName, UrlOf("game_log_url"), LogUserKey());
    Report(CVResult::kRequestFailed, std::string("User clicked : later"));
    removeView();
    if (port::UserDefaults::Flag(kLaterKey)) {
        if (!port::UserDefaults::Flag(kWannaStopKey))
            port::UserDefaults::Set(kWannaStopKey, true);
    } else {
        port::UserDefaults::Set(kLaterKey, true);
    }
    port::UserDefaults::Synchronize();
}

// The application also becomes active for reasons other than a return from the store, so
// m_isWentMarket decides. It is cleared before the request is sent, so another activation while
// the reply is pending does not ask for the reward twice.
void CVReviewView::setApplicationState(const std::string& notification)
{
    if (notification != NotificationCenter::kDidBecomeActive || !m_isWentMarket)
        return;
    m_isWentMarket = false;
    std::shared_ptr<CVReviewView> self = Self();
    Data::requestRewardGoodReview_initVector_url_params_fileName_logUrl_completion(
        m_securityKey, m_vector, UrlOf("review_info_url"), m_paramsDic, m_fileName, UrlOf("game_log_url"),
        [self](bool success, const Text& message) { self->OnReward(success, message); });
}

// The notice takes over the review block and reports when the player closes it, so the prompt only
// hands the block on. It is added to the screen before the prompt is removed.
void CVReviewView::OnReward(bool success, const Text& message)
{
    std::shared_ptr<CVReviewOverlay> notice;
    if (success) {
        notice = CVSuccessReviewView::initWithFrame_data(MainScreenFrame(), m_reviewData);
    } else {
        std::shared_ptr<CVFailReviewView> failure = CVFailReviewView::initWithFrame(MainScreenFrame());
        failure->setErrorMessage(message);
        notice = failure;
    }
    notice->setReviewBlock(reviewBlock());
    if (port::ui::ViewController* top = Data::topMostController())
        top->RootView()->AddSubview(notice);
    removeView();
}

// The ids are zeroed so that the destructor does not pass on an id that has already been removed.
void CVReviewView::removeView()
{
    NotificationCenter::RemoveObserver(m_backgroundObserver);
    NotificationCenter::RemoveObserver(m_activeObserver);
    m_backgroundObserver = m_activeObserver = 0;
    StopObservingOrientation();
    RemoveFromSuperview();
}
