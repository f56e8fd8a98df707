/*
 * Runs Facebook sign-in, profile and friend queries, feed posts and game requests through
 * FacebookClient and reports their outcomes as VtFacebook events. Queries, posts and requests
 * share one slot, m_currentRequest: Begin claims it or reports the operation's fail event, and
 * Finish frees it before reporting, so an event handler can start the next operation. Client work
 * is posted to the main queue, and its callbacks capture this object, which therefore has to
 * outlive them. Signing in does not use the slot, while signing out resets it.
 */
#include "engine/ios/VtFacebookIOS.h"

#include "engine/platform/input/VtTimer.h"
#include "engine/platform/system/VtDebug.h"
#include "game/social/bridges/VtFacebook.h"
#include "port/app/MainThreadQueue.h"
#include "port/clients/FacebookClient.h"
#include "port/core/JsonNumber.h"
#include "port/plist/UserDefaults.h"
#include "sdk/core/CVJson.h"
#include "sdk/core/Custom.h"

#include <json/value.h>

#include <cinttypes>
#include <cstdio>
#include <cstdlib>

namespace {

using port::FacebookClient;
using port::FacebookSessionState;

constexpr const char* kMyInfoQuery = "SELECT uid, name, pic_square FROM user WHERE uid = me() ";
// The inner select pages by friend id: %lld takes the last id already seen and %d the page size.
// An id of 0 asks for the first page.
constexpr const char* kFriendQuery = "SELECT uid, name, pic_square, is_app_user FROM user WHERE uid IN ( SELECT uid2 "
                                     "FROM friend WHERE uid1 = me() and uid2 > %lld ORDER BY uid2 limit %d )";
constexpr const char* kTokenKey = "FBAccessTokenKey";
constexpr const char* kExpirationKey = "FBExpirationDateKey";

// Of the events raised here, only the finished friend list passes a flag and data, namely 1 and
// the friend manager. The others use the defaults.
void ReportFacebookEvent(int event, int flag = 0, void* data = nullptr)
{
    VtFacebook::GetInstance()->SystemCallback(event, flag, data);
}

Json::Value FqlParameters(const std::string& query)
{
    Json::Value parameters(Json::objectValue);
    parameters["q"] = query;
    return parameters;
}

// The service sends ids as numbers or as decimal texts.
std::string UidText(const Json::Value& uid)
{
    return CVJson::TextOrWholeNumber(uid).value_or(std::string());
}

std::string TextOf(const Json::Value& value)
{
    // A missing or non-text field becomes empty text, so a user without a picture, for example, is
    // still taken over.
    return value.isString() ? value.asString() : std::string();
}

// Returns a reference into the reply, valid only as long as the reply is; the empty array is
// static so that it can be returned the same way. A malformed reply looks like one with no rows.
const Json::Value& Rows(const Json::Value& result)
{
    static const Json::Value none(Json::arrayValue);
    return result.isObject() && result["data"].isArray() ? result["data"] : none;
}

// The parameters up to the first missing value.
Json::Value FeedParameters(const std::vector<std::pair<const char*, VtFacebookIOS::Text>>& values)
{
    Json::Value parameters(Json::objectValue);
    for (const auto& [name, value] : values) {
        // The order of the list decides what is sent: with a name, no caption and a link, only the
        // name goes out.
        if (!value)
            break;
        parameters[name] = *value;
    }
    return parameters;
}

// An address without '?' gives an empty query, which parseURLParams turns into an empty map.
// "done?post_id=12" gives "post_id=12".
std::string QueryOf(const std::string& url)
{
    const size_t mark = url.find('?');
    return mark == std::string::npos ? std::string() : url.substr(mark + 1);
}

} // namespace

VtFacebookIOS::VtFacebookIOS() : m_permissions{"offline_access"}
{
    // Only queues the start-up work, so the object must still exist when the main queue reaches
    // it.
    requestInit();
}

VtFacebookIOS::~VtFacebookIOS() = default;

void VtFacebookIOS::requestInit()
{
    port::MainThreadQueue::Post([this] { handleInit(); });
}

void VtFacebookIOS::handleInit()
{
    // An open session is left as it is, so a repeated requestInit does not disturb a signed-in
    // player.
    if (FacebookClient::IsActiveSessionOpen())
        return;
    FacebookClient::ClearActiveSession();
    FacebookClient::ActiveSessionState();
}

bool VtFacebookIOS::isLogin() const
{
    // A session whose token was loaded counts as logged in although it is not open yet.
    // handleLogin relies on this to choose how to open it.
    const FacebookSessionState state = FacebookClient::ActiveSessionState();
    return state == FacebookSessionState::Open || state == FacebookSessionState::CreatedTokenLoaded;
}

void VtFacebookIOS::LogIn()
{
    port::MainThreadQueue::Post([this] { handleLogin(); });
}

void VtFacebookIOS::handleLogin()
{
    auto changed = [this](FacebookSessionState state) { sessionStateChanged(state); };
    // A player with a token opens the session without a permission list; one without is asked for
    // "email". Both routes share one state handler, so the game gets the same login event either
    // way.
    if (isLogin())
        FacebookClient::OpenActiveSession({}, false, changed);
    else
        FacebookClient::OpenActiveSession({"email"}, true, changed);
}

void VtFacebookIOS::sessionStateChanged(FacebookSessionState state)
{
    // States other than these three raise no event. A closed session also has its token
    // information cleared, before the game is told.
    switch (state) {
    case FacebookSessionState::Open:
        ReportFacebookEvent(VtFacebookEvent_Login);
        break;
    case FacebookSessionState::ClosedLoginFailed:
        ReportFacebookEvent(VtFacebookEvent_Login_Fail);
        break;
    case FacebookSessionState::Closed:
        FacebookClient::CloseAndClearActiveSessionTokenInformation();
        ReportFacebookEvent(VtFacebookEvent_Closed);
        break;
    default:
        break;
    }
}

void VtFacebookIOS::LogOut()
{
    port::MainThreadQueue::Post([this] { handleLogout(); });
}

void VtFacebookIOS::handleLogout()
{
    FacebookClient::CloseActiveSession();
    FacebookClient::CloseAndClearActiveSessionTokenInformation();
    // Frees the slot even when an operation has not answered yet, so that later ones are not
    // refused after a sign-out.
    m_currentRequest.store(kIdle);
}

bool VtFacebookIOS::Begin(int state, const char* refusal, int refusalEvent)
{
    // Testing and claiming the slot is one atomic step, so of two threads calling at once only one
    // gets it. The exchange overwrites its first argument on failure, hence the local copy of
    // kIdle. If a profile query is running, postToMe gets Post_Fail on the calling thread and the
    // query carries on.
    int idle = kIdle;
    if (m_currentRequest.compare_exchange_strong(idle, state))
        return true;
    VtDebug_Log("%s", refusal);
    ReportFacebookEvent(refusalEvent);
    return false;
}

// Ends an operation that Begin admitted. Every path of such an operation has to come here or free
// the slot itself, as OnFriendPage does; otherwise later operations are refused until a sign-out.
void VtFacebookIOS::Finish(int event, int flag, void* data)
{
    m_currentRequest.store(kIdle);
    ReportFacebookEvent(event, flag, data);
}

void VtFacebookIOS::FacebookMyInfoGet()
{
    if (!Begin(kMyInfo, "cannot process getting Myuser info", VtFacebookEvent_MyInfo_Fail))
        return;
    port::MainThreadQueue::Post([this] { handleMyInfoGet(); });
}

void VtFacebookIOS::handleMyInfoGet()
{
    FacebookClient::StartGraphRequest(
        "/fql", FqlParameters(kMyInfoQuery), "GET",
        [this](const Json::Value& result, const std::optional<port::FacebookError>& error) {
            if (error)
                Finish(VtFacebookEvent_MyInfo_Fail);
            else
                OnMyInfo(result);
        });
}

void VtFacebookIOS::OnMyInfo(const Json::Value& result)
{
    const Json::Value& rows = Rows(result);
    // No rows is a failure, because the success event implies that MyInfo_Set has been called.
    if (rows.empty()) {
        Finish(VtFacebookEvent_MyInfo_Fail);
        return;
    }
    // The c_str() pointers belong to temporaries and are valid only during the MyInfo_Set call.
    for (const Json::Value& row : rows)
        VtFacebook::GetInstance()->MyInfo_Set(UidText(CVJson::Member(row, "uid")).c_str(),
                                              TextOf(CVJson::Member(row, "name")).c_str(),
                                              TextOf(CVJson::Member(row, "pic_square")).c_str());
    Finish(VtFacebookEvent_MyInfo);
}

void VtFacebookIOS::friendsUpdate()
{
    if (!Begin(kFriends, "cannot process getting FriendsUpdate", VtFacebookEvent_Friends_Fail))
        return;
    // Each update starts again from id 0 with a new manager. Earlier managers stay in
    // m_friendManagers, so a pointer handed out with an earlier event remains valid. The raw
    // pointer survives growth of the container, since the managers live on the heap.
    m_lastFriendId = 0;
    m_friendManagers.push_back(std::make_unique<VtFacebookFriendManager>());
    m_friendManager = m_friendManagers.back().get();
    port::MainThreadQueue::Post([this] { loadFriendsNext(); });
}

void VtFacebookIOS::loadFriendsNext()
{
    // The query is around 150 characters plus two numbers, so it fits; a longer one would be cut
    // by snprintf. The cast makes the id match %lld whatever its integer type.
    char query[512];
    std::snprintf(query, sizeof query, kFriendQuery, static_cast<long long>(m_lastFriendId), kFriendPageSize);
    FacebookClient::StartGraphRequest(
        "/fql", FqlParameters(query), "GET",
        [this](const Json::Value& result, const std::optional<port::FacebookError>& error) {
            if (!error) {
                OnFriendPage(result);
                return;
            }
            VtDebug_Log("VtFacebookIOS : friend list failed (%d) %s", error->code, error->description.c_str());
            // A failed later page fails the whole update. Friends from earlier pages stay in the
            // manager, but no event hands it out.
            Finish(VtFacebookEvent_Friends_Fail);
        });
}

bool VtFacebookIOS::CanLoadNext(int rows)
{
    // True means the page was short of a full one, which OnFriendPage takes as the end of the
    // list. A full page leads to another query.
    return rows < kFullFriendPage;
}

void VtFacebookIOS::OnFriendPage(const Json::Value& result)
{
    const Json::Value& rows = Rows(result);
    // The last row's id is where the next page starts: after a page ending in 905 the query asks
    // for ids above 905. The check for an empty page is needed because size() - 1 is unsigned and
    // would wrap around.
    if (!rows.empty())
        m_lastFriendId = std::strtoll(UidText(CVJson::Member(rows[rows.size() - 1], "uid")).c_str(), nullptr, 10);
    for (const Json::Value& row : rows) {
        auto user = std::make_unique<VtFacebookFriend>();
        user->SetUid(UidText(CVJson::Member(row, "uid")).c_str());
        user->SetName(TextOf(CVJson::Member(row, "name")).c_str());
        user->SetPictureUrl(TextOf(CVJson::Member(row, "pic_square")).c_str());
        // Only a JSON true puts a friend on the playing list; a missing field or the number 1 puts
        // them on the other one.
        const bool plays = CVJson::Member(row, "is_app_user").isBool() && CVJson::Member(row, "is_app_user").asBool();
        m_friendManager->Friend_Add(plays ? VtFacebookFriendManager::kPlayingList : VtFacebookFriendManager::kOtherList,
                                    std::move(user));
    }
    m_currentRequest.store(kIdle);
    // The pages collect in the same manager, and the event goes out once, for the complete list.
    // Until then each full page queues the next query.
    if (CanLoadNext(static_cast<int>(rows.size())))
        ReportFacebookEvent(VtFacebookEvent_Friends, 1, m_friendManager);
    else
        port::MainThreadQueue::Post([this] { loadFriendsNext(); });
}

void VtFacebookIOS::postToMe()
{
    // The empty object gives the dialog neither a target nor prepared text.
    if (Begin(kPostToMe, "cannot process getting postToMe", VtFacebookEvent_Post_Fail))
        handlePost(Json::Value(Json::objectValue));
}

void VtFacebookIOS::postToFriend(const std::string& friendId)
{
    if (Begin(kPostToFriend, "cannot process getting PostToFriend", VtFacebookEvent_Post_Fail))
        handlePost(FeedParameters({{"to", friendId}}));
}

void VtFacebookIOS::postToMeWithMessage(const Text& message, const Text& caption, const Text& description,
                                        const Text& imageLink, const Text& linkUrl)
{
    if (Begin(kPostToMeWithMessage, "cannot process getting PostToMeWithMessage", VtFacebookEvent_Post_Fail))
        handlePost(FeedParameters({{"name", message},
                                   {"caption", caption},
                                   {"description", description},
                                   {"picture", imageLink},
                                   {"link", linkUrl}}));
}

void VtFacebookIOS::postToFriendWithMessage(const Text& message, const Text& caption, const Text& description,
                                            const Text& imageLink, const Text& linkUrl, const std::string& friendId)
{
    if (Begin(kPostToFriendWithMessage, "cannot process getting PostToFriendWithMessage", VtFacebookEvent_Post_Fail))
        handlePost(FeedParameters({{"name", message},
                                   {"caption", caption},
                                   {"description", description},
                                   {"picture", imageLink},
                                   {"link", linkUrl},
                                   {"to", friendId}}));
}

void VtFacebookIOS::handlePost(const Json::Value& parameters)
{
    // The parameters are copied into the task because the caller's temporary is gone by the time
    // it runs.
    port::MainThreadQueue::Post([this, parameters] {
        FacebookClient::PresentFeedDialog(parameters, [this](port::FacebookDialogResult kind, const std::string& url,
                                                             const std::optional<port::FacebookError>& error) {
            // A dialog can complete without anything being posted, so the post id in the returned
            // address is the proof. "done?post_id=12" counts as posted, plain "done" as a failure.
            const bool posted = !error && kind == port::FacebookDialogResult::Completed &&
                                parseURLParams(QueryOf(url)).count("post_id") > 0;
            Finish(posted ? VtFacebookEvent_Post : VtFacebookEvent_Post_Fail);
        });
    });
}

void VtFacebookIOS::requestToFriend(const Text& title, const Text& message, const VtFacebookFriend& friendInfo)
{
    if (!Begin(kRequest, "cannot process getting RequestToFriend", VtFacebookEvent_Request_Fail))
        return;
    // Reset before the dialog opens, so a failed request leaves a count of 0 and not the one from
    // the request before.
    m_requestCount.store(0);
    Json::Value parameters(Json::objectValue);
    // A single friend is the fixed target under "to", whereas requestToFriends passes its list
    // under "suggestions".
    parameters["to"] = friendInfo.GetUid();
    handleRequest(title, message, parameters);
}

void VtFacebookIOS::requestToFriends(const Text& title, const Text& message, const VtFacebookFriendsList& friends)
{
    if (!Begin(kRequest, "cannot process getting RequestToFriends", VtFacebookEvent_Request_Fail))
        return;
    m_requestCount.store(0);
    std::string uids;
    // Joins the ids with commas and no trailing one: 11 and 12 give "11,12". An empty list gives
    // empty text, and the dialog is still opened.
    for (const std::unique_ptr<VtFacebookFriend>& user : friends)
        uids += (uids.empty() ? "" : ",") + std::string(user->GetUid());
    Json::Value parameters(Json::objectValue);
    parameters["suggestions"] = uids;
    handleRequest(title, message, parameters);
}

void VtFacebookIOS::handleRequest(const Text& title, const Text& message, const Json::Value& parameters)
{
    port::MainThreadQueue::Post([this, title, message, parameters] {
        // The dialog takes the message before the title, the reverse of this method's own order.
        // Both are optional texts, so the compiler would not notice a swap.
        FacebookClient::PresentRequestsDialog(message, title, parameters,
                                              [this](port::FacebookDialogResult kind, const std::string& url,
                                                     const std::optional<port::FacebookError>& error) {
                                                  if (error || kind != port::FacebookDialogResult::Completed) {
                                                      Finish(VtFacebookEvent_Request_Fail);
                                                      return;
                                                  }
                                                  const std::map<std::string, std::string> answer =
                                                      parseURLParams(QueryOf(url));
                                                  // A completed dialog without a request id sent
                                                  // nothing and is reported as a failure.
                                                  if (!answer.count("request")) {
                                                      Finish(VtFacebookEvent_Request_Fail);
                                                      return;
                                                  }
                                                  // The answer holds the request id and one entry per
                                                  // recipient, so the count is the number of entries
                                                  // less one: request, to[0] and to[1] make 2. It is
                                                  // stored before Finish so that the event's handler
                                                  // can read it.
                                                  m_requestCount.store(static_cast<int>(answer.size()) - 1);
                                                  Finish(VtFacebookEvent_Request);
                                              });
    });
}

// Splits at '&' and then at the first '=', so "a=1&b&c=x=y" gives a = 1 and c = x=y, while b is
// skipped for want of '='. A repeated name keeps its last value. Names stay as they came; only
// values are unescaped, and one that cannot be unescaped is kept raw.
std::map<std::string, std::string> VtFacebookIOS::parseURLParams(const std::string& query)
{
    std::map<std::string, std::string> parameters;
    size_t start = 0;
    // With <= an empty query or a trailing '&' yields one empty part, which is skipped. The loop
    // ends once start is past the end, and substr accepts a start equal to the size.
    while (start <= query.size()) {
        size_t end = query.find('&', start);
        if (end == std::string::npos)
            end = query.size();
        const std::string part = query.substr(start, end - start);
        const size_t equals = part.find('=');
        if (equals != std::string::npos) {
            const std::string value = part.substr(equals + 1);
            parameters[part.substr(0, equals)] = Custom::stringByReplacingPercentEscapes(value).value_or(value);
        }
        start = end + 1;
    }
    return parameters;
}

// Moves a token kept in the user defaults into the session client and opens a session with it. The
// two keys are removed whatever the outcome, so this works once per stored token.
void VtFacebookIOS::fbDidLogin()
{
    VtDebug_Log("VtFacebookIOS::fbDidLogin");
    const std::optional<std::string> token = port::UserDefaults::Text(kTokenKey);
    const std::optional<double> expiration = port::JsonNumber::Real(port::UserDefaults::Object(kExpirationKey));
    const double now = VtTimer::GetCurrentTime();
    // Token and date must both be present and the date still ahead. The date is compared directly
    // with VtTimer's time, so the two have to use the same clock and unit.
    if (token && expiration && *expiration > now) {
        // Caching comes before opening, since the session is opened without permissions and has to
        // find the token already there.
        FacebookClient::CacheTokenInformation(*token, *expiration, now);
        FacebookClient::OpenActiveSession({}, false,
                                          [this](FacebookSessionState state) { sessionStateChanged(state); });
    }
    // An expired or incomplete pair is removed as well, so it is not examined again at the next
    // call.
    port::UserDefaults::Remove(kTokenKey);
    port::UserDefaults::Remove(kExpirationKey);
    port::UserDefaults::Synchronize();
}
