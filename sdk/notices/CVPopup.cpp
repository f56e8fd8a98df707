/*
 * Turns a request for the notice board or the event popups into a chain of callbacks that ends in
 * a view on screen or in a result code. Both chains begin in NameGiven and Open, then take the
 * remote configuration, its URL entries and the security key and vector; a failed step ends the
 * chain, except that a board can be allowed to open without the configuration. The board may then
 * ask for the notice count, while the popups fetch and sort an event list. Nothing is kept here
 * between calls: the request's data travels by copy inside the callbacks. Preloading shares the
 * configuration and event-list steps but fills the page cache instead.
 */
#include "sdk/notices/CVPopup.h"

#include "port/core/Paths.h"
#include "port/plist/PropertyList.h"
#include "port/ui/views/View.h"
#include "port/ui/views/ViewController.h"
#include "port/ui/views/Window.h"
#include "sdk/core/CVJson.h"
#include "sdk/core/Custom.h"
#include "sdk/core/DIV2Controller.h"
#include "sdk/core/log/CVDebugLog.h"
#include "sdk/core/net/CVRequest.h"
#include "sdk/core/net/CVURLConnection.h"
#include "sdk/notices/CVCPDataManager.h"
#include "sdk/notices/CVModalView.h"
#include "sdk/notices/CVOverlayCaller.h"
#include "sdk/notices/CVOverlayCookies.h"
#include "sdk/notices/CVPopupView.h"
#include "sdk/notices/CheckInfo.h"

#include <algorithm>

#include <system_error>
#include <thread>
#include <vector>

namespace {

constexpr const char* kClassName = "CVPopup";
constexpr const char* kNoConfigurationName = "configuration fileName is nil.";
constexpr const char* kEmptyExtraData = "appId or sdkVersion or accessToken is nil.";
constexpr const char* kNoCommonCs = "Get CommonCs is Fail";
constexpr const char* kSecurityFailed = "DIV2 Security fail.";
constexpr const char* kNoEvents = "To show Webview is nil";

// Values of the "channel" parameter that this code branches on. PlatformName also knows 2 and 3,
// which get neither the extra data check nor an account report.
constexpr int kOwnAccounts = 0;
constexpr int kKakaoChannel = 1;
// Values of "locType" for the board only. For the popups the same parameter is a screen location,
// so 1 and 2 have no special meaning there.
constexpr int kBoardWhenNotices = 1;
constexpr int kBoardWithoutConfiguration = 2;

// Entries the remote configuration must hold before the view may open. One missing entry fails the
// opening, even "webview_url" on a board that never asks for the notice count.
const std::vector<const char*> kBoardAddresses = {"notice_url", "game_log_url", "game_info_url", "webview_url"};
const std::vector<const char*> kPopupAddresses = {"corvapop_url", "game_log_url", "game_info_url"};

using Text = CVPopup::Text;
using Handler = CVPopup::Handler;
using ViewControllerPtr = CVPopup::ViewControllerPtr;

// A plain function, so callers pass __LINE__ themselves; taken in here it would give the same
// number for every message.
void Log(int line, const std::string& message)
{
    CVDebugLog(kClassName, line, message);
}

// A dictionary's entry; null for a missing key or anything that is no dictionary.
using CVJson::Member;
using CVJson::MemberText;
using CVJson::TextOf;

bool HasName(const Text& configurationName)
{
    return configurationName && !configurationName->empty();
}

// The SDK configuration list "<name>.plist" of the application bundle; null when it is
// missing or does not parse.
Json::Value ReadConfigurationList(const std::string& name)
{
    // The name comes without its extension: "game" reads "/game.plist" under the bundle path. A
    // list whose root is an array is turned into null below, the same as a missing file.
    std::optional<Json::Value> list = port::PropertyList::ReadFile(port::Paths::Bundle() + "/" + name + ".plist");
    return list && list->isObject() ? *list : Json::Value();
}

// Where an opening call's failure codes go.
using Caller = CVOverlayCaller;

using Failure = void (*)(const Caller& caller);

void FailBoard(const Caller& caller)
{
    // isCompletion decides the route, not the presence of a handler: the parent form passes false
    // with a null handler, the handler form passes true with a null parent.
    if (!caller.isCompletion)
        CVModalView::initWithParent(caller.parent)->sendFailCallback();
    else if (caller.handler)
        caller.handler(CVModalView::kFailed);
}

// The popup counterpart of FailBoard, with the same signature so that either can be passed as the
// Failure of the shared steps.
void FailPopups(const Caller& caller)
{
    if (!caller.isCompletion)
        CVPopupView::initWithParent(caller.parent)->sendFailCallback();
    else if (caller.handler)
        caller.handler(CVPopupView::kNothingToShow);
}

// A code of the notice-count step: to the handler when there is one, else to the parent.
void ReportBoard(int code, const ViewControllerPtr& parent, const Handler& handler)
{
    // The show methods do not receive isCompletion, so from the notice count on the handler's
    // presence picks the route. A completion call without a handler therefore reaches the bare
    // view here, with a null parent, while FailBoard would send nothing.
    if (handler) {
        handler(code);
        return;
    }
    std::shared_ptr<CVModalView> bare = CVModalView::initWithParent(parent);
    // The bare view has a separate sender for closing and for failing, so the code is mapped back
    // to one of them. Any code other than kClosed is sent as a failure.
    if (code == CVModalView::kClosed)
        bare->sendCloseCallback();
    else
        bare->sendFailCallback();
}

// Chooses by the handler as ReportBoard does. The preload passes a null handler, which sends its
// result to the parent.
void ReportNoEvents(const ViewControllerPtr& parent, const Handler& handler)
{
    Log(__LINE__, kNoEvents);
    if (handler)
        handler(CVPopupView::kNothingToShow);
    else
        CVPopupView::initWithParent(parent)->sendFailCallback();
}

// An opening without a configuration name fails at once.
bool NameGiven(const Text& configurationName, const Caller& caller, Failure fail)
{
    // Must run before Open, because both openings dereference the optional name right after this
    // returns true.
    if (HasName(configurationName))
        return true;
    Log(__LINE__, kNoConfigurationName);
    fail(caller);
    return false;
}

// The Kakao channel's extra data must not hold an empty "appId", "sdkVersion" or
// "accessToken"; a missing one passes.
bool ExtraDataAccepted(const Json::Value& extraData)
{
    // Only a text that is present and empty is refused. {"appId": ""} fails, while {} passes, and
    // so does {"appId": 5}, since a number is not a string. Extra data that is no dictionary
    // passes too, as Member then yields null.
    for (const char* key : {"appId", "sdkVersion", "accessToken"}) {
        const Json::Value& value = Member(extraData, key);
        if (value.isString() && value.asString().empty())
            return false;
    }
    return true;
}

// What both openings take from the configuration list and the parameters.
struct Opening {
    // Copied by value into the later callbacks, which run with only this and their own arguments,
    // so whatever a later step needs from the parameters has to be stored here or captured beside
    // it.
    std::string configurationName;
    Caller caller;
    Text gameCode;
    Text clientId;
    int channel = kOwnAccounts;
    // Null unless the channel is Kakao.
    Json::Value extraData;
    // The board reads this as its opening mode, the popups as the screen location.
    int locType = 0;
};

void RunReport(const Opening& opening)
{
    // The client id goes in the second argument for Kakao and in the first for own accounts, with
    // an empty text in the other place. Other channels, such as 2, send no report.
    if (opening.channel == kKakaoChannel)
        CheckInfo::sendUserAccount_kakaoId_gameCode(std::string(), opening.clientId, opening.gameCode);
    else if (opening.channel == kOwnAccounts)
        CheckInfo::sendUserAccount_kakaoId_gameCode(opening.clientId, std::string(), opening.gameCode);
}

// The steps both openings share before the remote configuration: the configuration
// list, the parameters, the Kakao extra data check and the account report. Absent, the
// call failed, when the extra data holds an empty text.
std::optional<Opening> Open(const std::string& configurationName, const Json::Value& parameters, const Caller& caller,
                            Failure fail)
{
    Opening opening;
    opening.configurationName = configurationName;
    opening.caller = caller;
    // A missing list does not fail the opening: it only leaves the game code without a source, and
    // the steps below go on.
    const Json::Value configuration = ReadConfigurationList(configurationName);
    opening.locType = Custom::intValue(Member(parameters, "locType"));
    opening.channel = Custom::intValue(Member(parameters, "channel"));
    if (opening.channel == kKakaoChannel) {
        opening.extraData = Member(parameters, "extraData");
        // Checked before RunReport, so a refused call sends no account report. For other channels
        // extraData stays null and is not looked at.
        if (!ExtraDataAccepted(opening.extraData)) {
            Log(__LINE__, kEmptyExtraData);
            fail(caller);
            return std::nullopt;
        }
    }
    opening.clientId = MemberText(parameters, "clientId");
    opening.gameCode = MemberText(configuration, "gamecode");
    RunReport(opening);
    return opening;
}

// The remote configuration's entries of the keys; null when one is missing.
Json::Value UrlValuesOf(const Json::Value& commonCs, const std::vector<const char*>& keys)
{
    // All or nothing: the result is either an object with every requested key or null, which
    // callers test with isNull. With "game_log_url" missing, the entries already copied are thrown
    // away.
    Json::Value urlValues(Json::objectValue);
    for (const char* key : keys) {
        // This test comes first because it also proves commonCs is an object, which the lookup by
        // key below relies on.
        if (!CVPopup::checkingConfig_objectKey(commonCs, key))
            return Json::Value();
        urlValues[key] = commonCs[key];
    }
    return urlValues;
}

// Requests the key and vector and calls next only when both are present, so next may treat them as
// set. A refused request and a missing value both end in fail and differ only in the logged text.
// missingText is captured as a bare pointer, so it must outlive the callback; the callers pass
// string literals.
void AskSecurity(const Opening& opening, const char* missingText, Failure fail,
                 std::function<void(const Text& key, const Text& iv)> next)
{
    DIV2Controller::getSecurity_completion(
        opening.configurationName,
        [caller = opening.caller, missingText, fail, next](bool success, const Text& key, const Text& iv) {
            if (!success) {
                Log(__LINE__, kSecurityFailed);
                fail(caller);
            } else if (!key || !iv) {
                Log(__LINE__, missingText);
                fail(caller);
            } else {
                next(key, iv);
            }
        });
}

// The parent's view, else the top-most controller's; null when there is neither.
std::shared_ptr<port::ui::View> HostView(const ViewControllerPtr& parent)
{
    // A given parent is final: if its root view is null, the result is null and the top-most
    // controller is not tried.
    if (parent)
        return parent->RootView();
    port::ui::ViewController* top = CVPopup::topMostController();
    return top ? top->RootView() : nullptr;
}

void ShowBoard(const std::shared_ptr<CVModalView>& board, const ViewControllerPtr& parent)
{
    // The board joins the host's views before it is told to show. Without a host it is still told
    // to show, only unattached.
    if (std::shared_ptr<port::ui::View> host = HostView(parent))
        host->AddSubview(board);
    board->showModalView();
}

// Gives the platform text sent with the event-list request. Channel 0 and any unknown number, such
// as 7, fall to the default name.
std::string PlatformName(int channel)
{
    switch (channel) {
    case 1:
        return "kakao";
    case 2:
        return "line";
    case 3:
        return "wechat";
    default:
        return "corvanes";
    }
}

void SortByPriority(CVCPDataManager& manager)
{
    std::vector<CVCorvaPopData> events = manager.webViews_();
    // Lower numbers come first, and the stable sort keeps the received order among equals:
    // priorities 2, 1, 2 become 1, 2, 2 with the two 2s in their old order. The sort works on a
    // copy, so the list has to be set back to take effect.
    std::stable_sort(events.begin(), events.end(),
                     [](const CVCorvaPopData& a, const CVCorvaPopData& b) { return a.priority < b.priority; });
    manager.setWebViews_(std::move(events));
}

// The event popups over the host, sized to it, once the list is in.
struct PopupShowing {
    // Both showPopupView methods fill these fields by position. Several neighbours share a type
    // (the key, the vector and the game code; isPopup and isBlackStyle), so swapping two of them
    // would still compile and silently exchange their values.
    Json::Value urlValues;
    Text cryptoKey;
    Text cryptoInitVector;
    Text gameCode;
    uint32_t location = 0;
    ViewControllerPtr parent;
    bool isPopup = false;
    bool isBlackStyle = false;
    Text clientId;
    // Absent: the channel's cookies.
    std::optional<Json::Value> extraData;
    int channel = kOwnAccounts;
    Handler handler;
};

void ShowPopupsOf(const std::shared_ptr<CVCPDataManager>& manager, const PopupShowing& showing)
{
    // The two initializers differ only in the extra data argument, which is dereferenced solely in
    // the branch where it is present.
    std::shared_ptr<CVPopupView> view =
        showing.extraData
            ? CVPopupView::
                  initWithInfo_urlValues_cryptoKey_cryptoInitVector_gameCode_isPopup_isBlackStyle_clientId_extraData_channel_parent_popupHandler(
                      manager, showing.urlValues, showing.cryptoKey, showing.cryptoInitVector, showing.gameCode,
                      showing.isPopup, showing.isBlackStyle, showing.clientId, *showing.extraData, showing.channel,
                      showing.parent, showing.handler)
            : CVPopupView::
                  initWithInfo_urlValues_cryptoKey_cryptoInitVector_gameCode_isPopup_isBlackStyle_clientId_channel_parent_popupHandler(
                      manager, showing.urlValues, showing.cryptoKey, showing.cryptoInitVector, showing.gameCode,
                      showing.isPopup, showing.isBlackStyle, showing.clientId, showing.channel, showing.parent,
                      showing.handler);
    if (std::shared_ptr<port::ui::View> host = HostView(showing.parent)) {
        // The frame starts at 0, 0 with the host's width and height, since a subview is placed in
        // its parent's own coordinates: a 320 by 480 host gives a popup view of 0, 0, 320, 480. It
        // is set once, before the view is added and shown.
        view->SetFrame(port::ui::Rect::Make(0, 0, host->Frame().width, host->Frame().height));
        host->AddSubview(view);
    }
    view->showPopupView();
}

void FetchAndShowPopups(const PopupShowing& showing)
{
    // showing is captured by copy because the caller's object is a temporary that may be gone when
    // the list arrives. The copy also shares ownership of the parent, which stays alive at least
    // as long as the callback. An absent game code or client id is sent as an empty text.
    CVCPDataManager::init()->responseEventData_gameCode_clientId_platform_location_completion(
        MemberText(showing.urlValues, "corvapop_url"), showing.gameCode.value_or(""), showing.clientId.value_or(""),
        PlatformName(showing.channel), showing.location, [showing](const std::shared_ptr<CVCPDataManager>& manager) {
            if (manager->webViews_().empty()) {
                ReportNoEvents(showing.parent, showing.handler);
                return;
            }
            // Sorted only once the list is known not to be empty, and before the view is built
            // from the manager, so that the view starts from the ordered list.
            SortByPriority(*manager);
            ShowPopupsOf(manager, showing);
        });
}

// Caches the pages one after another on a thread of its own.
void CachePagesInTurn(std::vector<std::string> pages)
{
    if (pages.empty())
        return;
    try {
        // The list is moved into the thread, which is detached and so must own what it uses. One
        // thread walks the pages, so a page starts only after the one before it is done, in the
        // order given.
        std::thread([pages = std::move(pages)] {
            for (const std::string& page : pages)
                CVCPDataManager::saveHtmlToString(page);
        }).detach();
    } catch (const std::system_error& error) {
        // Reached when the system cannot start a thread. The pages then simply stay uncached and
        // the caller goes on.
        Log(__LINE__, std::string("no caching thread : ") + error.what());
    }
}

// Caches the kept events' pages that are not cached yet, then drops every other page.
void PreloadPages(CVCPDataManager& manager)
{
    // Sorting first makes the list of pages to fetch follow priority, so the most urgent ones are
    // cached first.
    SortByPriority(manager);
    std::vector<std::string> names;
    std::vector<std::string> pages;
    for (const CVCorvaPopData& event : manager.webViews_()) {
        Log(__LINE__, event.fileUrl);
        if (event.webViewTypeCd != "0")
            continue;
        const std::string name = CVCPDataManager::fileNameOf(event.fileUrl);
        // The name is kept whether or not the page is cached, as names decides what survives the
        // clean-up below. With A cached, B not cached and C of another type, names holds A and B,
        // pages holds only B, and a cached page of C is dropped.
        names.push_back(name);
        const Text cached = CVCPDataManager::getFileData(name);
        // An empty cached page counts as missing and is fetched again.
        if (!cached || cached->empty())
            pages.push_back(event.fileUrl);
    }
    CachePagesInTurn(std::move(pages));
    // May run while the caching thread is still saving. The pages being fetched are already in
    // names, so they count as kept ones.
    CVCPDataManager::managePreviousFileData(names);
}

} // namespace

std::string CVPopup::getVersion()
{
    return CVCPDataManager::kPopupVersion;
}

bool CVPopup::checkingConfig_objectKey(const Json::Value& dictionary, const std::string& key)
{
    // A key stored with null counts as missing, but an empty text counts as present. isObject is
    // tested first because a keyed lookup on a text or number is an error in JsonCpp.
    return dictionary.isObject() && !dictionary.get(key, Json::Value()).isNull();
}

void CVPopup::createModalViewWithConfig_parameters_parent(const Text& configurationName, const Json::Value& parameters,
                                                          const ViewControllerPtr& parent)
{
    createModalViewWithConfig_parameters_parent_isCompletion_popupHandler(configurationName, parameters, parent, false,
                                                                          nullptr);
}

void CVPopup::createModalViewWithConfig_parameters_popupHandler(const Text& configurationName,
                                                                const Json::Value& parameters, Handler popupHandler)
{
    // With a null parent the board goes over the top-most controller, and codes can only reach the
    // handler.
    createModalViewWithConfig_parameters_parent_isCompletion_popupHandler(configurationName, parameters, nullptr, true,
                                                                          std::move(popupHandler));
}

void CVPopup::createModalViewWithConfig_parameters_parent_isCompletion_popupHandler(const Text& configurationName,
                                                                                    const Json::Value& parameters,
                                                                                    const ViewControllerPtr& parent,
                                                                                    bool isCompletion,
                                                                                    Handler popupHandler)
{
    const Caller caller{parent, isCompletion, popupHandler};
    if (!NameGiven(configurationName, caller, &FailBoard))
        return;
    // A stopped opening has already sent its failure code, so the return below must not report
    // again.
    std::optional<Opening> opened = Open(*configurationName, parameters, caller, &FailBoard);
    if (!opened)
        return;
    Text title = MemberText(parameters, "titleText");
    // An empty title is treated as no title, so the board gets either a real text or an absent
    // value.
    if (title && title->empty())
        title.reset();
    DIV2Controller::getCommonCs_completion(*configurationName, [opening = *opened, title](bool success,
                                                                                          const Json::Value& commonCs) {
        const Caller& caller = opening.caller;
        if (!success) {
            // Applies only when the configuration request itself fails. A configuration that
            // arrives without one of its URL entries still fails the board below, even with
            // locType 2. The board opened here gets null URL values, no key or vector and no extra
            // data, whatever the channel.
            if (opening.locType == kBoardWithoutConfiguration) {
                showModalView_cryptoKey_cryptoInitVector_gameCode_titleText_clientId_channel_parent_popupHandler(
                    Json::Value(), std::nullopt, std::nullopt, opening.gameCode, title, opening.clientId,
                    opening.channel, caller.parent, caller.handler);
                return;
            }
            Log(__LINE__, kNoCommonCs);
            FailBoard(caller);
            return;
        }
        const Json::Value urlValues = UrlValuesOf(commonCs, kBoardAddresses);
        if (urlValues.isNull()) {
            Log(__LINE__, "DIV2 Security fail : elements is nil");
            FailBoard(caller);
            return;
        }
        // The callback takes copies of opening, title and urlValues, since the locals of the
        // enclosing callback end before an answer that comes later.
        AskSecurity(
            opening, "DIV2 Security fail. Elements is nil.", &FailBoard,
            [opening, title, urlValues](const Text& key, const Text& iv) {
                showModalView_cryptoKey_cryptoInitVector_gameCode_titleText_clientId_extraData_channel_parent_locType_popupHandler(
                    urlValues, key, iv, opening.gameCode, title, opening.clientId, opening.extraData, opening.channel,
                    opening.caller.parent, opening.locType, opening.caller.handler);
            });
    });
}

void CVPopup::
    showModalView_cryptoKey_cryptoInitVector_gameCode_titleText_clientId_extraData_channel_parent_locType_popupHandler(
        const Json::Value& urlValues, const Text& cryptoKey, const Text& cryptoInitVector, const Text& gameCode,
        const Text& titleText, const Text& clientId, const Json::Value& extraData, int channel,
        const ViewControllerPtr& parent, int locType, Handler popupHandler)
{
    // Captures by value: the parameters are references, and show may run from the notice count's
    // callback after this method has returned. The channel picks the overload, so extra data is
    // handed on for Kakao only.
    auto show = [=] {
        if (channel == kKakaoChannel)
            showModalView_cryptoKey_cryptoInitVector_gameCode_titleText_clientId_extraData_channel_parent_popupHandler(
                urlValues, cryptoKey, cryptoInitVector, gameCode, titleText, clientId, extraData, channel, parent,
                popupHandler);
        else
            showModalView_cryptoKey_cryptoInitVector_gameCode_titleText_clientId_channel_parent_popupHandler(
                urlValues, cryptoKey, cryptoInitVector, gameCode, titleText, clientId, channel, parent, popupHandler);
    };
    // Modes other than 1 skip the count request and open the board at once, including 2, whose
    // special case was settled earlier.
    if (locType != kBoardWhenNotices) {
        show();
        return;
    }
    const Text webviewUrl = MemberText(urlValues, "webview_url");
    std::shared_ptr<CVRequest> request = CVRequest::initWithUrl(
        webviewUrl ? Text(*webviewUrl + "/mobileNotice/" + gameCode.value_or("") + "/getNoticeCount") : std::nullopt);
    if (request)
        request->setParams({{"marketType", "AppStore"}});
    CVURLConnection::initWithRequest(request)->setEvent(
        [show, parent, popupHandler](const std::optional<std::vector<uint8_t>>& body, const Json::Value&,
                                     int errorCode) {
            if (errorCode != 0) {
                Log(__LINE__, "[Popup] getNoticeUrl network error");
                ReportBoard(CVModalView::kFailed, parent, popupHandler);
                return;
            }
            const std::string text = body ? std::string(body->begin(), body->end()) : std::string();
            // The body is tested itself because an absent one was turned into an empty text above,
            // which alone would not show the difference. The encoding is checked before the text
            // goes to the JSON parser.
            if (!body || !Custom::isUTF8(text)) {
                Log(__LINE__, "[Popup] getNoticeUrl network error : response is nil");
                ReportBoard(CVModalView::kFailed, parent, popupHandler);
                return;
            }
            const Json::Value reply = Custom::jsonObject(text);
            const int32_t totalCount = Custom::intValue(Member(reply, "totalCount"));
            const int32_t rtnCode = Custom::intValue(Member(reply, "rtnCode"));
            // The return code is judged before the count. Code 0 with count 3 opens the board, -1
            // with count 0 reports kClosed, and 7 reports kFailed whatever the count. Both 0 and
            // -1 let the count decide.
            if (rtnCode != 0 && rtnCode != -1) {
                Log(__LINE__, "[Popup] getNoticeUrl network error : rtnCode(" + std::to_string(rtnCode) + ")");
                ReportBoard(CVModalView::kFailed, parent, popupHandler);
            } else if (totalCount != 0) {
                show();
            } else {
                ReportBoard(CVModalView::kClosed, parent, popupHandler);
            }
        });
}

void CVPopup::showModalView_cryptoKey_cryptoInitVector_gameCode_titleText_clientId_channel_parent_popupHandler(
    const Json::Value& urlValues, const Text& cryptoKey, const Text& cryptoInitVector, const Text& gameCode,
    const Text& titleText, const Text& clientId, int channel, const ViewControllerPtr& parent, Handler popupHandler)
{
    // The view takes the game code and title before the URL values, unlike this method. Game code
    // and title have the same type, so a swapped pair would not be caught by the compiler.
    ShowBoard(CVModalView::
                  initWithGameCode_titleText_urlValues_cryptoKey_cryptoInitVector_clientId_channel_parent_popupHandler(
                      gameCode, titleText, urlValues, cryptoKey, cryptoInitVector, clientId, channel, parent,
                      std::move(popupHandler)),
              parent);
}

void CVPopup::
    showModalView_cryptoKey_cryptoInitVector_gameCode_titleText_clientId_extraData_channel_parent_popupHandler(
        const Json::Value& urlValues, const Text& cryptoKey, const Text& cryptoInitVector, const Text& gameCode,
        const Text& titleText, const Text& clientId, const Json::Value& extraData, int channel,
        const ViewControllerPtr& parent, Handler popupHandler)
{
    ShowBoard(
        CVModalView::
            initWithGameCode_titleText_urlValues_cryptoKey_cryptoInitVector_clientId_extraData_channel_parent_popupHandler(
                gameCode, titleText, urlValues, cryptoKey, cryptoInitVector, clientId, extraData, channel, parent,
                std::move(popupHandler)),
        parent);
}

void CVPopup::createPopupViewWithConfig_parameters_parent(const Text& configurationName, const Json::Value& parameters,
                                                          const ViewControllerPtr& parent)
{
    createPopupViewWithConfig_parameters_parent_isCompletion_popupHandler(configurationName, parameters, parent, false,
                                                                          nullptr);
}

void CVPopup::createPopupViewWithConfig_parameters_popupHandler(const Text& configurationName,
                                                                const Json::Value& parameters, Handler popupHandler)
{
    createPopupViewWithConfig_parameters_parent_isCompletion_popupHandler(configurationName, parameters, nullptr, true,
                                                                          std::move(popupHandler));
}

void CVPopup::createPopupViewWithConfig_parameters_parent_isCompletion_popupHandler(const Text& configurationName,
                                                                                    const Json::Value& parameters,
                                                                                    const ViewControllerPtr& parent,
                                                                                    bool isCompletion,
                                                                                    Handler popupHandler)
{
    const Caller caller{parent, isCompletion, popupHandler};
    if (!NameGiven(configurationName, caller, &FailPopups))
        return;
    // Runs before Open, so it happens even when the extra data is then refused, and ahead of the
    // event request. The showPopupView methods do not call it themselves.
    CVCPDataManager::createDB();
    std::optional<Opening> opened = Open(*configurationName, parameters, caller, &FailPopups);
    if (!opened)
        return;
    const bool isPopup = port::PropertyList::IsTrue(Member(parameters, "isPopup"));
    const bool isBlackStyle = port::PropertyList::IsTrue(Member(parameters, "isBlackStyle"));
    DIV2Controller::getCommonCs_completion(*configurationName, [opening = *opened, isPopup, isBlackStyle](
                                                                   bool success, const Json::Value& commonCs) {
        if (!success) {
            Log(__LINE__, kNoCommonCs);
            FailPopups(opening.caller);
            return;
        }
        const Json::Value urlValues = UrlValuesOf(commonCs, kPopupAddresses);
        if (urlValues.isNull()) {
            Log(__LINE__, "DIV2 Security fail : elements is nil.");
            FailPopups(opening.caller);
            return;
        }
        AskSecurity(
            opening, "DIV2 Security fail. elements is nil.", &FailPopups,
            [opening, isPopup, isBlackStyle, urlValues](const Text& key, const Text& iv) {
                const Caller& caller = opening.caller;
                // The conversion wraps a negative number: -1 becomes 4294967295.
                const uint32_t location = static_cast<uint32_t>(opening.locType);
                if (opening.channel == kKakaoChannel)
                    showPopupView_cryptoKey_cryptoInitVector_gameCode_locType_parent_isPopup_isBlackStyle_clientId_extraData_channel_popupHandler(
                        urlValues, key, iv, opening.gameCode, location, caller.parent, isPopup, isBlackStyle,
                        opening.clientId, opening.extraData, opening.channel, caller.handler);
                else
                    showPopupView_cryptoKey_cryptoInitVector_gameCode_locType_parent_isPopup_isBlackStyle_clientId_channel_popupHandler(
                        urlValues, key, iv, opening.gameCode, location, caller.parent, isPopup, isBlackStyle,
                        opening.clientId, opening.channel, caller.handler);
            });
    });
}

void CVPopup::
    showPopupView_cryptoKey_cryptoInitVector_gameCode_locType_parent_isPopup_isBlackStyle_clientId_channel_popupHandler(
        const Json::Value& urlValues, const Text& cryptoKey, const Text& cryptoInitVector, const Text& gameCode,
        uint32_t locType, const ViewControllerPtr& parent, bool isPopup, bool isBlackStyle, const Text& clientId,
        int channel, Handler popupHandler)
{
    FetchAndShowPopups(PopupShowing{urlValues, cryptoKey, cryptoInitVector, gameCode, locType, parent, isPopup,
                                    isBlackStyle, clientId, std::nullopt, channel, std::move(popupHandler)});
}

void CVPopup::
    showPopupView_cryptoKey_cryptoInitVector_gameCode_locType_parent_isPopup_isBlackStyle_clientId_extraData_channel_popupHandler(
        const Json::Value& urlValues, const Text& cryptoKey, const Text& cryptoInitVector, const Text& gameCode,
        uint32_t locType, const ViewControllerPtr& parent, bool isPopup, bool isBlackStyle, const Text& clientId,
        const Json::Value& extraData, int channel, Handler popupHandler)
{
    FetchAndShowPopups(PopupShowing{urlValues, cryptoKey, cryptoInitVector, gameCode, locType, parent, isPopup,
                                    isBlackStyle, clientId, extraData, channel, std::move(popupHandler)});
}

void CVPopup::preLoadData_parameters_parent(const Text& configurationName, const Json::Value& parameters,
                                            const ViewControllerPtr& parent)
{
    // The preload only logs here and on a failed configuration, sending no code. It also skips the
    // extra data check, the account report and the security request that an opening makes.
    if (!HasName(configurationName)) {
        Log(__LINE__, kNoConfigurationName);
        return;
    }
    const Json::Value configuration = ReadConfigurationList(*configurationName);
    CVCPDataManager::createDB();
    const int channel = Custom::intValue(Member(parameters, "channel"));
    const uint32_t location = static_cast<uint32_t>(Custom::intValue(Member(parameters, "locType")));
    const std::string clientId = MemberText(parameters, "clientId").value_or("");
    const std::string gameCode = MemberText(configuration, "gamecode").value_or("");
    // Captures copies, because configurationName, parameters and parent are references that may
    // not outlive the request. The values needed were read from them above.
    DIV2Controller::getCommonCs_completion(*configurationName, [=](bool success, const Json::Value& commonCs) {
        if (!success) {
            Log(__LINE__, kNoCommonCs);
            return;
        }
        // Only the event-list address is required, so a preload can succeed with a configuration
        // that lacks the other entries of kPopupAddresses and would fail an opening.
        if (!checkingConfig_objectKey(commonCs, "corvapop_url")) {
            Log(__LINE__, "DIV2 Popup fail : elements is nil.");
            return;
        }
        CVCPDataManager::init()->responseEventData_gameCode_clientId_platform_location_completion(
            TextOf(commonCs["corvapop_url"]), gameCode, clientId, PlatformName(channel), location,
            [parent](const std::shared_ptr<CVCPDataManager>& manager) {
                if (manager->webViews_().empty())
                    ReportNoEvents(parent, nullptr);
                else
                    PreloadPages(*manager);
            });
    });
}

void CVPopup::setCustomCookie(const Json::Value& cookies)
{
    CVOverlayCookies::storeCookies(cookies);
}

port::ui::ViewController* CVPopup::topMostController()
{
    // Hands out a raw pointer without ownership. HostView tests it for null and uses it at once
    // instead of storing it.
    return port::ui::Window::TopMostController();
}
