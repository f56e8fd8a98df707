/*
 * Shows the achievement page in a web view under a top bar and acts on the links the player
 * follows. The factory stores addresses, texts and cookies; showModalView later builds the
 * controls, loads the page, reports the opening and logs it. From then on ShouldStartLoad decides
 * for each navigation whether the page loads it or the app handles it. A reward seen there is only
 * remembered, and closeButtonClick reports it before the closing. Codes go to the delegate if it
 * takes them, otherwise to the handler, with one exception in ReportOpened.
 */
#include "sdk/notices/CVAchievementView.h"

#include "port/ui/views/Application.h"
#include "port/ui/views/ViewController.h"
#include "port/ui/web/WebView.h"
#include "sdk/core/CVJson.h"
#include "sdk/core/log/CVDebugLog.h"
#include "sdk/notices/CVAchievementLog.h"
#include "sdk/notices/CVAchievementViewDelegate.h"
#include "sdk/notices/CVGameInfoLookup.h"
#include "sdk/notices/CVOverlayCookies.h"
#include "sdk/notices/CVOverlayLinks.h"

#include <cstdio>

using port::ui::Application;
using port::ui::WebView;

namespace {

using CVJson::MemberText;

CVGameInfoLookup::Texts AchievementDialogTexts()
{
    CVGameInfoLookup::Texts texts;
    texts.bundleName = "CVAchievementResources";
    texts.networkError = "achievement_dialog_network_error";
    texts.installMessage = "achievement_dialog_downloadgame_message";
    texts.installNegative = "achievement_dialog_downloadgame_negative_button_text";
    texts.installPositive = "achievement_dialog_downloadgame_positive_button_text";
    texts.runMessage = "achievement_dialog_startgame_message";
    texts.runNegative = "achievement_dialog_startgame_negative_button_text";
    texts.runPositive = "achievement_dialog_startgame_positive_button_text";
    return texts;
}

} // namespace

CVAchievementView::CVAchievementView(const port::ui::Rect& frame) : View(frame) {}

std::shared_ptr<CVAchievementView> CVAchievementView::initWithUrl_parameters_parent_achievementHandler(
    const Json::Value& urls, const Json::Value& parameters, const ViewControllerPtr& parent, Handler achievementHandler)
{
    // The frame starts empty; the view gets its place in initPosition when it is shown. It has to
    // be owned by a shared pointer, because Self relies on shared_from_this.
    auto view = std::make_shared<CVAchievementView>(port::ui::Rect());
    view->m_handler = std::move(achievementHandler);
    view->m_url = MemberText(urls, "achievement_url");
    view->m_gameLogUrl = MemberText(urls, "game_log_url");
    view->m_gameInfoUrl = MemberText(urls, "game_info_url");
    view->m_gameCode = MemberText(parameters, "gameCode");
    view->m_userKey = MemberText(parameters, "userId");
    view->m_titleText = MemberText(parameters, "titleBar");
    view->setDelegate(parent);

    CVGameInfoLookup::Options options;
    options.ownerName = kClassName;
    options.gameUrl = view->m_gameInfoUrl;
    options.texts = AchievementDialogTexts();
    view->m_gameInfo = CVGameInfoLookup::init(std::move(options));

    Json::Value cookies = parameters.isObject() ? parameters : Json::Value(Json::objectValue);
    // Works on a copy of the parameters. The key and vector are handed to setCookieParams
    // separately and the title serves only the top bar, so none of the three may become a cookie
    // of its own.
    for (const char* hidden : {"cryptoKey", "cryptoVector", "titleBar"})
        cookies.removeMember(hidden);
    CVOverlayCookies::setCookieParams(cookies, MemberText(parameters, "cryptoKey"),
                                      MemberText(parameters, "cryptoVector"), view->m_url);
    return view;
}

void CVAchievementView::setDelegate(const ViewControllerPtr& delegate)
{
    m_delegate = delegate;
    // Remembers that a parent was given, which ReportOpened tests instead of the pointer itself.
    m_hasDelegate = delegate != nullptr;
}

std::shared_ptr<CVAchievementView> CVAchievementView::Self()
{
    return std::static_pointer_cast<CVAchievementView>(shared_from_this());
}

// Differs from Report: once a delegate was given, the handler is not told of the opening, even if
// that delegate does not take achievement codes.
void CVAchievementView::ReportOpened()
{
    if (!m_hasDelegate) {
        if (m_handler)
            m_handler(kOpened);
        return;
    }
    if (auto* receiver = dynamic_cast<CVAchievementViewDelegate*>(delegate().get()))
        receiver->callbackAchievement(kOpened);
}

void CVAchievementView::Report(int code)
{
    // The cast gives null both without a delegate and for one that does not implement the
    // interface; in either case the handler, if set, gets the code.
    if (auto* receiver = dynamic_cast<CVAchievementViewDelegate*>(delegate().get()))
        receiver->callbackAchievement(code);
    else if (m_handler)
        m_handler(code);
}

void CVAchievementView::Log(int line, const std::string& message) const
{
    CVDebugLog(kClassName, line, message);
}

// The order matters: the controls are built before they are placed, and the web view gets its
// delegate before the first load, so that this load passes through ShouldStartLoad too.
void CVAchievementView::showModalView()
{
    m_bar.ObserveTurns(CVTopBarControls::WhileAlive(Self(), &CVAchievementView::screenChange));
    initControls();
    initPosition();
    m_bar.webView()->SetDelegate(this);
    loadAchievementWebView();
    ReportOpened();
    CVAchievementLog::showAchievement_userKey_url(m_gameCode, m_userKey, m_gameLogUrl);
}

void CVAchievementView::initControls()
{
    m_bar.Build(*this, CVTopBarControls::WhileAlive(Self(), &CVAchievementView::closeButtonClick),
                CVTopBarControls::WhileAlive(Self(), &CVAchievementView::backButtonClick));
}

void CVAchievementView::initPosition()
{
    const double c = CVTopBarControls::PlaceOverlay(*this);
    m_bar.Style(kImages, m_titleText.value_or(""));
    // The frame's width is read only after PlaceOverlay has worked on this view.
    m_bar.Place(Frame().width, c);
}

void CVAchievementView::loadAchievementWebView()
{
    // Kept as the start address that ShouldStartLoad compares with; an absent address becomes an
    // empty text.
    m_fullURL = m_url.value_or("");
    m_bar.webView()->LoadRequest(m_fullURL);
}

void CVAchievementView::showBackButton()
{
    m_bar.ShowBack(kImages);
}

void CVAchievementView::hideBackButton()
{
    m_bar.HideBack();
}

void CVAchievementView::backButtonClick()
{
    // Returns to the start page instead of going back one step. The address then equals m_fullURL,
    // so ShouldStartLoad can hide the button again.
    if (m_bar.webView()->CanGoBack())
        m_bar.webView()->LoadRequest(m_url.value_or(""));
}

// The order of the tests is the rule: pages on the web domain load at once, and markers are looked
// for only in other addresses. An address that cannot be decoded also loads, since there is no
// text to search. Returning false keeps the web view from loading the address.
bool CVAchievementView::ShouldStartLoad(WebView& webView, const std::string& url, port::ui::WebNavigationType)
{
    const Text decoded = CVOverlayLinks::decoded(url);
    if (!decoded || CVOverlayLinks::isOnWebDomain(url)) {
        // The comparison is on the exact text, so the start address with an added query counts as
        // another page and shows the back button.
        if (url == m_fullURL)
            hideBackButton();
        else
            showBackButton();
        return true;
    }
    if (CVOverlayLinks::isRewardAddress(decoded)) {
        if (const Text script = CVOverlayLinks::rewardScript(url)) {
            // Set only when the address yields a script. It stays set until the page is closed,
            // when it adds the kRewarded code.
            m_webViewRewardFlag = true;
            webView.EvaluateScript(*script);
        }
        return false;
    }
    if (const Text gameCode = CVOverlayLinks::afterMarker(decoded, CVOverlayLinks::kRun)) {
        Log(__LINE__, "Override Url : RUN");
        getGameInfo(*gameCode);
        return false;
    }
    if (const Text address = CVOverlayLinks::afterMarker(decoded, CVOverlayLinks::kBlankLink)) {
        Log(__LINE__, "Override Url : NEW_WINDOW");
        // Opened outside this view, so the achievement page stays where it is.
        Application::OpenURL(*address);
        return false;
    }
    if (const Text address = CVOverlayLinks::afterMarker(decoded, CVOverlayLinks::kUserIdLink)) {
        Log(__LINE__, "Override Url : NEED_USER_ID");
        m_bar.webView()->LoadRequest(CVOverlayLinks::withUserId(*address, m_userKey.value_or("")));
        return true;
    }
    if (const Text address = CVOverlayLinks::afterMarker(decoded, CVOverlayLinks::kSelfLink)) {
        Log(__LINE__, "Override Url : CURRENT_WINDOW");
        m_bar.webView()->LoadRequest(*address);
        return true;
    }
    Log(__LINE__, "Override Url : DEFAULT");
    return true;
}

void CVAchievementView::getGameInfo(const std::string& gameCode)
{
    m_gameInfo->getGameInfo(gameCode);
}

// Holds a reference to the view until the end, since a receiver of the codes or the removal may
// drop the last other one. Turns are no longer observed before anything is reported. After a
// reward the receiver gets two codes, kRewarded and then kClosed.
void CVAchievementView::closeButtonClick()
{
    std::shared_ptr<CVAchievementView> keep = Self();
    m_bar.StopObservingTurns();
    if (m_webViewRewardFlag)
        Report(kRewarded);
    Report(kClosed);
    RemoveFromSuperview();
}

void CVAchievementView::screenChange()
{
    // Places the overlay first, because the width read next is used to lay out the bar.
    const double c = CVTopBarControls::PlaceOverlayTurned(*this);
    const double w = Frame().width;
    char line[64];
    const bool portrait = Application::StatusBarOrientation() == Application::kPortrait;
    // The orientation affects only the log line, not the layout: anything other than kPortrait is
    // logged as "LandScape". A width of 320 in portrait gives "Portrait: width=320.000000".
    std::snprintf(line, sizeof line, portrait ? "Portrait: width=%f" : "LandScape: width=%f", w);
    Log(__LINE__, line);
    m_bar.Place(w, c);
}
