/*
 * Builds the notice overlay, starts its web view and turns page navigation into SDK actions. An
 * init factory fills the board through Make and stores the cookies; showModalView then lays out
 * the controls, becomes the web view's delegate and requests the list. From there the web view
 * drives the board: ShouldStartLoad sorts an address into list, run link, outside link or article,
 * and the load events switch the back button and the error view. The board must already be owned
 * by a shared_ptr when it is shown, since its callbacks are made from Self().
 */
#include "sdk/notices/CVModalView.h"

#include "port/plist/ResourceBundle.h"
#include "port/ui/views/Application.h"
#include "port/ui/views/ViewController.h"
#include "port/ui/web/WebNavigator.h"
#include "port/ui/web/WebView.h"
#include "sdk/core/CVJson.h"
#include "sdk/core/Custom.h"
#include "sdk/core/log/CVDebugLog.h"
#include "sdk/notices/CVGameInfoLookup.h"
#include "sdk/notices/CVModalViewDelegate.h"
#include "sdk/notices/CVOverlayCookies.h"
#include "sdk/notices/CVOverlayLinks.h"
#include "sdk/notices/CVPopupErrorView.h"
#include "sdk/notices/CVPopupLog.h"

using port::ui::Application;
using port::ui::Rect;
using port::ui::WebView;

namespace {

constexpr double kBarHeight = CVTopBarControls::kBarHeight;

using CVJson::MemberText;

// The address of the page the web view shows; "" before the first.
std::string CurrentPageUrl(const WebView& webView)
{
    const port::ui::WebPage* page = webView.Navigation().Page();
    return page ? page->url : "";
}

} // namespace

CVModalView::CVModalView(const Rect& frame) : View(frame) {}

std::shared_ptr<CVModalView>
CVModalView::initWithGameCode_titleText_urlValues_cryptoKey_cryptoInitVector_clientId_channel_parent_popupHandler(
    const Text& gameCode, const Text& titleText, const Json::Value& urlValues, const Text& cryptoKey,
    const Text& cryptoInitVector, const Text& clientId, int channel, const ViewControllerPtr& parent,
    Handler popupHandler)
{
    std::shared_ptr<CVModalView> view = Make(gameCode, titleText, urlValues, clientId, parent, std::move(popupHandler));
    // The cookies come after Make because they take the board's address as origin, and before the
    // board is shown so that they are in the store when the list is requested.
    CVOverlayCookies::setCookie_key_vector(CVOverlayCookies::channelCookies(gameCode, channel), cryptoKey,
                                           cryptoInitVector, view->m_url);
    return view;
}

std::shared_ptr<CVModalView> CVModalView::
    initWithGameCode_titleText_urlValues_cryptoKey_cryptoInitVector_clientId_extraData_channel_parent_popupHandler(
        const Text& gameCode, const Text& titleText, const Json::Value& urlValues, const Text& cryptoKey,
        const Text& cryptoInitVector, const Text& clientId, const Json::Value& extraData, int,
        const ViewControllerPtr& parent, Handler popupHandler)
{
    std::shared_ptr<CVModalView> view = Make(gameCode, titleText, urlValues, clientId, parent, std::move(popupHandler));
    // clientId serves twice: Make keeps it for the logs, and extraDataCookies stores it as
    // "userId".
    CVOverlayCookies::setCookie_key_vector(CVOverlayCookies::extraDataCookies(extraData, gameCode, clientId), cryptoKey,
                                           cryptoInitVector, view->m_url);
    return view;
}

std::shared_ptr<CVModalView> CVModalView::Make(const Text& gameCode, const Text& titleText,
                                               const Json::Value& urlValues, const Text& clientId,
                                               const ViewControllerPtr& parent, Handler popupHandler)
{
    auto view = std::make_shared<CVModalView>(Rect());
    view->m_handler = std::move(popupHandler);
    view->m_gameCode = gameCode;
    view->m_url = MemberText(urlValues, "notice_url");
    view->m_gameUrl = MemberText(urlValues, "game_info_url");
    view->m_gameLogUrl = MemberText(urlValues, "game_log_url");
    view->m_clientId = clientId;
    // A null parent, or one of another type, gives a null delegate. The board keeps a plain
    // pointer and does not share ownership of the parent.
    view->m_delegate = dynamic_cast<CVModalViewDelegate*>(parent.get());
    // A title that is present but empty counts as given, so the bundle is asked only when there is
    // no title at all. Without a bundle the title stays absent and initPosition passes "" to the
    // bar.
    if (titleText) {
        view->m_titleText = titleText;
    } else if (std::shared_ptr<port::ResourceBundle> bundle = port::ResourceBundle::Named(kBundleName)) {
        view->m_titleText = bundle->Text("CVPopupNoticeTitle");
    } else {
        view->Log(__LINE__, "CVPopupResources.bundle File is not found.");
    }
    CVGameInfoLookup::Options options;
    options.ownerName = kClassName;
    options.gameUrl = view->m_gameUrl;
    options.runDialogLogsMissingBundle = false;
    view->m_gameInfo = CVGameInfoLookup::init(std::move(options));
    return view;
}

std::shared_ptr<CVModalView> CVModalView::initWithParent(const ViewControllerPtr& parent)
{
    // The handler and addresses stay unset and m_gameInfo stays null, so this board serves the two
    // send callbacks and is not one to show.
    auto view = std::make_shared<CVModalView>(Rect());
    view->m_delegate = dynamic_cast<CVModalViewDelegate*>(parent.get());
    return view;
}

void CVModalView::sendFailCallback()
{
    if (m_delegate)
        m_delegate->callbackCorvaPop(kFailed);
}

void CVModalView::sendCloseCallback()
{
    if (m_delegate)
        m_delegate->callbackCorvaPop(kClosed);
}

std::shared_ptr<CVModalView> CVModalView::Self()
{
    // shared_from_this throws when no shared_ptr owns the view, so this cannot be used on a board
    // made on the stack.
    return std::static_pointer_cast<CVModalView>(shared_from_this());
}

// With both a handler and a delegate set, only the handler gets the code.
void CVModalView::Report(int code)
{
    if (m_handler)
        m_handler(code);
    else if (m_delegate)
        m_delegate->callbackCorvaPop(code);
}

void CVModalView::Log(int line, const std::string& message) const
{
    CVDebugLog(kClassName, line, message);
}

void CVModalView::ClickLog(int noticeKey) const
{
    CVPopupLog::clickNoticeView_game_userKey_url(noticeKey, m_gameCode, m_clientId, m_gameLogUrl);
}

// "x/game/57" has its last slash at 6, so "57" is read and gives 57; "/57" gives 0 because its
// only slash is at 0.
int CVModalView::sequenceOf(const std::string& address)
{
    const size_t slash = address.rfind('/');
    if (slash == std::string::npos || slash == 0)
        return 0;
    return Custom::intValue(Json::Value(address.substr(slash + 1)));
}

void CVModalView::showModalView()
{
    m_bar.ObserveTurns(CVTopBarControls::WhileAlive(Self(), &CVModalView::screenChange));
    initControls();
    initPosition();
    // The delegate is set after initPosition has made m_errorView, which the load events
    // dereference, and before the first request, so that no event of that load is missed.
    m_bar.webView()->SetDelegate(this);
    loadNoticeWeb();
    Report(kShown);
}

void CVModalView::initControls()
{
    m_bar.Build(*this, CVTopBarControls::WhileAlive(Self(), &CVModalView::closeButtonClick),
                CVTopBarControls::WhileAlive(Self(), &CVModalView::backButtonClick));
}

void CVModalView::initPosition()
{
    const double c = CVTopBarControls::PlaceOverlay(*this);
    const double w = Frame().width;
    m_bar.Style(kImages, m_titleText.value_or(""));
    m_bar.Place(w, c);
    // The error view starts below the bar, so the close and back buttons stay in reach while it
    // covers the page.
    m_errorView = std::make_shared<CVPopupErrorView>(Rect::Make(0, kBarHeight, w, c - kBarHeight));
    m_errorView->SetHidden(true);
    AddSubview(m_errorView);
}

void CVModalView::loadNoticeWeb()
{
    // Set before the request because ShouldStartLoad compares against it; an empty text there
    // would match every address. "base" and "abc" give "base/abc/list", and with both absent it is
    // still "//list".
    m_fullURL = m_url.value_or("") + "/" + m_gameCode.value_or("") + "/list";
    m_bar.webView()->LoadRequest(m_fullURL);
    CVPopupLog::showNoticeView();
}

void CVModalView::showBackButton()
{
    m_bar.ShowBack(kImages);
}

void CVModalView::hideBackButton()
{
    m_bar.HideBack();
}

void CVModalView::backButtonClick()
{
    m_bar.webView()->GoBack();
}

bool CVModalView::ShouldStartLoad(WebView& webView, const std::string& url, port::ui::WebNavigationType)
{
    const Text decoded = CVOverlayLinks::decoded(url);
    // The list address may stand anywhere in the decoded text, so one with a query after it
    // matches too. An address that does not decode also ends here, which is why the marker steps
    // below always have a value.
    if (!decoded || decoded->find(m_fullURL) != std::string::npos) {
        m_bar.webView()->GoBack();
        hideBackButton();
        return true;
    }
    if (const Text gameCode = CVOverlayLinks::afterMarker(decoded, CVOverlayLinks::kRun)) {
        Log(__LINE__, "Override Url : RUN");
        // A run link carries a game code and no notice key, so the key is read from the page still
        // on show: an article ending in "/57" logs 57. Returning false keeps the web view from
        // loading the pseudo-address.
        ClickLog(sequenceOf(CurrentPageUrl(webView)));
        getGameInfo(*gameCode);
        return false;
    }
    if (const Text address = CVOverlayLinks::afterMarker(decoded, CVOverlayLinks::kBlankLink)) {
        Log(__LINE__, "Override Url : NEW_WINDOW");
        Application::OpenURL(*address);
        ClickLog(sequenceOf(CurrentPageUrl(webView)));
        return false;
    }
    // An ordinary link names the notice itself, so the key comes from the new address. The back
    // button appears at once, and DidFinishLoad later sets it by the real history.
    ClickLog(sequenceOf(url));
    showBackButton();
    return true;
}

void CVModalView::getGameInfo(const std::string& gameCode)
{
    m_gameInfo->getGameInfo(gameCode);
}

void CVModalView::DidStartLoad(WebView&)
{
    m_errorView->SetHidden(true);
}

void CVModalView::DidFinishLoad(WebView& webView)
{
    if (webView.CanGoBack())
        showBackButton();
    else
        hideBackButton();
}

void CVModalView::DidFailLoad(WebView&, int)
{
    m_errorView->SetHidden(false);
}

void CVModalView::closeButtonClick()
{
    // Keeps the board alive to the end of the method, since the handler or the removal may release
    // its last other owner while members are still in use.
    std::shared_ptr<CVModalView> keep = Self();
    m_bar.StopObservingTurns();
    Report(kClosed);
    CVPopupLog::closeNoticeView_userKey_url(m_gameCode, m_clientId, m_gameLogUrl);
    RemoveFromSuperview();
}

void CVModalView::screenChange()
{
    // The width is read after PlaceOverlay so that it belongs to the same layout as the height
    // that call returned.
    const double c = CVTopBarControls::PlaceOverlay(*this);
    const double w = Frame().width;
    m_bar.Place(w, c);
    m_errorView->deviceOrientationDidChange(Rect::Make(0, kBarHeight, w, c - kBarHeight));
}
