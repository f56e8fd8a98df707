/*
 * Routes each request by the object's channel code: Facebook goes on to the Facebook client, while
 * another code ends at once with a refusal. The two reads send an FQL query and turn the "data"
 * rows of the answer into records. The two dialogs meet in EndDialog, which maps an error, a
 * cancel or a returned URL to one result. The methods with Facebook in their names do not test the
 * code themselves, so the general ones are the guarded way in. Completions may be empty and are
 * tested before they are called.
 */
#include "sdk/community/CVChannelAccess.h"

#include "port/clients/FacebookClient.h"
#include "sdk/community/CVCommunityReply.h"
#include "sdk/community/CVProfile.h"
#include "sdk/core/CVJson.h"
#include "sdk/core/ChannelCodes.h"
#include "sdk/core/Custom.h"
#include "sdk/core/log/CVDebugLog.h"
#include "sdk/core/net/CVResult.h"

namespace {

constexpr const char* kCVChannelAccessClassName = "CVChannelAccess";
constexpr const char* kGraphPath = "/fql";
constexpr const char* kUserQuery = "SELECT uid, name, pic_square, email FROM user WHERE uid = me()";
// The inner select lists the friends of me() and the outer one fetches their rows. The is_app_user
// column is asked for here because each friend's profile carries it.
constexpr const char* kFriendsQuery =
    "SELECT uid, name, pic_square, is_app_user FROM user WHERE uid IN (SELECT uid2 FROM friend WHERE uid1 = me())";
constexpr const char* kNotAvailable = "This channelCode is not available.";

// What differs between the two dialogs.
struct DialogTexts {
    // Names the parameter of the returned URL whose presence tells a finished dialog from a
    // cancelled one.
    const char* idKey;
    const char* errorMessage;
    const char* cancelMessage;
    // Used only to name the operation in the debug line of a failure.
    const char* operation;
};

constexpr DialogTexts kAppRequestDialog{"request", "Error sending request", "User canceled", "sendMessageFacebook"};
constexpr DialogTexts kFeedDialog{"post_id", "Error publishing story", "User canceled story publishing",
                                  "shareSnsFacebook"};

using Text = CVChannelAccess::Text;
using CVCommunityReply::Result;
using CVJson::TextOf;

// The "data" rows of a Graph result; empty when there are none.
Json::Value Rows(const Json::Value& result)
{
    const Json::Value& rows = CVJson::Member(result, "data");
    // A missing or non-array "data" becomes an empty array, so callers need to test only empty()
    // before they take rows[0] or loop.
    return rows.isArray() ? rows : Json::Value(Json::arrayValue);
}

// A profile from a row: name and square picture, empty thumbnail and phone number.
std::shared_ptr<CVProfile> RowProfile(const Json::Value& row)
{
    auto profile = std::make_shared<CVProfile>();
    profile->setNickname(CVJson::MemberText(row, "name"));
    profile->setProfileImageUrl(CVJson::MemberText(row, "pic_square"));
    profile->setProfileThumbnailImageUrl(std::string());
    profile->setPhoneNumber(std::string());
    return profile;
}

Json::Value FqlParameters(const char* query)
{
    Json::Value parameters(Json::objectValue);
    parameters["q"] = query;
    return parameters;
}

// Percent escapes replaced as UTF-8; the text as it stands when they do not decode.
std::string Unescaped(const std::string& text)
{
    return Custom::stringByReplacingPercentEscapes(text).value_or(text);
}

// The query of a URL (after "?", before "#"); absent when it has none.
Text QueryOf(const std::string& url)
{
    const size_t mark = url.find('?');
    if (mark == std::string::npos)
        return std::nullopt;
    const size_t fragment = url.find('#', mark);
    return url.substr(mark + 1, fragment == std::string::npos ? std::string::npos : fragment - mark - 1);
}

// Decides in a fixed order: an error wins over the outcome, then an outcome other than Completed
// counts as cancelled, and a completed dialog whose URL lacks the id counts as cancelled too. The
// parameters are filled in only for a success and stay null otherwise. Whatever the outcome, the
// completion is called once, after the debug line.
void EndDialog(const CVChannelAccess& access, const DialogTexts& texts, port::FacebookDialogResult outcome,
               const std::string& resultUrl, const std::optional<port::FacebookError>& error,
               const CVChannelAccess::DialogCompletion& completion)
{
    std::shared_ptr<CVResult> result;
    Json::Value params;
    if (error) {
        result = Result(CVResult::kUnknown, texts.errorMessage);
    } else if (outcome != port::FacebookDialogResult::Completed) {
        result = Result(CVResult::kUserCancelled, texts.cancelMessage);
    } else {
        const Text query = QueryOf(resultUrl);
        // Unescaping the whole query first is what decodes the keys, since parseURLParams()
        // decodes values alone: "to%5B0%5D=5" gives the key "to[0]". A URL without a query passes
        // as absent and parses to an empty object.
        const Json::Value parsed = access.parseURLParams(query ? Text(Unescaped(*query)) : std::nullopt);
        // `parsed` is const, so looking up a missing id reads as null and adds no member to the
        // parameters handed on.
        const Text id = TextOf(parsed[texts.idKey]);
        result = id ? Result(CVResult::kSuccess, *id) : Result(CVResult::kUserCancelled, texts.cancelMessage);
        if (id)
            params = parsed;
    }
    if (!result->isSuccess())
        CVDebugLog(kCVChannelAccessClassName, __LINE__,
                   std::string(texts.operation) + " failed. - " + result->description());
    if (completion)
        completion(result, params);
}

} // namespace

std::shared_ptr<CVChannelAccess> CVChannelAccess::initWithChannelCode(const Text& channelCode)
{
    // The constructor is private, so make_shared cannot reach it. The object must be owned by a
    // shared_ptr all the same, because the dialog methods call shared_from_this().
    return std::shared_ptr<CVChannelAccess>(new CVChannelAccess(channelCode));
}

CVChannelAccess::CVChannelAccess(const Text& channelCode) : m_channelCode(channelCode) {}

bool CVChannelAccess::IsFacebook() const
{
    // An absent code compares unequal to the string and so counts as a channel that is not served.
    return m_channelCode == std::string(kFacebookChannelCode);
}

void CVChannelAccess::getChannelUser_completion(const Text& userKey, UserCompletion completion)
{
    if (IsFacebook()) {
        getFacebookUser_completion(userKey, std::move(completion));
        return;
    }
    CVDebugLog(kCVChannelAccessClassName, __LINE__, kNotAvailable);
    // The refusal reaches the completion before this method returns, so a caller must be ready for
    // it during the call.
    if (completion)
        completion(false, nullptr);
}

// The callback captures the key and the completion by value and not the object, so this
// CVChannelAccess may be released while the request is still running.
void CVChannelAccess::getFacebookUser_completion(const Text& userKey, UserCompletion completion)
{
    port::FacebookClient::StartGraphRequest(
        kGraphPath, FqlParameters(kUserQuery), "GET",
        [userKey, completion](const Json::Value& result, const std::optional<port::FacebookError>& error) {
            if (!completion)
                return;
            if (error) {
                CVDebugLog(kCVChannelAccessClassName, __LINE__, "getFacebookUser failed. - " + error->description);
                completion(false, nullptr);
                return;
            }
            const Json::Value rows = Rows(result);
            if (rows.empty()) {
                CVDebugLog(kCVChannelAccessClassName, __LINE__, "channel user is not founded.");
                // True with a null user: callers have to test the pointer as well as the flag.
                completion(true, nullptr);
                return;
            }
            std::shared_ptr<CVChannelUser> user = CVChannelUser::init();
            // The platform key is copied through from the caller; the query knows the person only
            // by the row's "uid", which becomes the channel key.
            user->setUserKey(userKey);
            user->setChannelUserKey(Custom::textForm(CVJson::Member(rows[0], "uid")));
            user->setProfile(RowProfile(rows[0]));
            completion(true, user);
        });
}

void CVChannelAccess::getChannelBuddyList(BuddyListCompletion completion)
{
    if (IsFacebook()) {
        getFacebookBuddyList(std::move(completion));
        return;
    }
    CVDebugLog(kCVChannelAccessClassName, __LINE__, kNotAvailable);
    if (completion)
        completion(false, std::nullopt);
}

void CVChannelAccess::getFacebookBuddyList(BuddyListCompletion completion)
{
    port::FacebookClient::StartGraphRequest(
        kGraphPath, FqlParameters(kFriendsQuery), "GET",
        [completion](const Json::Value& result, const std::optional<port::FacebookError>& error) {
            if (!completion)
                return;
            if (error) {
                CVDebugLog(kCVChannelAccessClassName, __LINE__, "getFacebookBuddyList failed. - " + error->description);
                completion(false, std::nullopt);
                return;
            }
            const Json::Value rows = Rows(result);
            if (rows.empty()) {
                CVDebugLog(kCVChannelAccessClassName, __LINE__, "channel buddies is not founded.");
                // Having no friends is told as an absent list with the flag true, not as an empty
                // list, so callers must not dereference the list on success alone.
                completion(true, std::nullopt);
                return;
            }
            CVChannelUserList friends;
            for (const Json::Value& row : rows) {
                // The userKey stays the empty text that init() gives it, because the query yields
                // channel ids and no platform keys.
                std::shared_ptr<CVChannelUser> user = CVChannelUser::init();
                user->setChannelUserKey(Custom::textForm(CVJson::Member(row, "uid")));
                std::shared_ptr<CVProfile> profile = RowProfile(row);
                profile->setIsAppUser(Custom::textForm(CVJson::Member(row, "is_app_user")));
                user->setProfile(profile);
                friends.push_back(user);
            }
            completion(true, friends);
        });
}

void CVChannelAccess::execute_parameters_extra_channelCode_completion(int type, const Json::Value& parameters,
                                                                      const Json::Value& extra, const Text& channelCode,
                                                                      ResultCompletion completion)
{
    execute_parameters_extraInfos_channelCode_completion(
        type, parameters, extra, channelCode,
        [completion](const std::shared_ptr<CVResult>& result, const Json::Value&) {
            if (completion)
                completion(result);
        });
}

void CVChannelAccess::execute_parameters_extraInfos_channelCode_completion(int type, const Json::Value& parameters,
                                                                           const Json::Value& extra, const Text&,
                                                                           DialogCompletion completion)
{
    if (!IsFacebook()) {
        // Refusals complete before the method returns, with a null value in place of the
        // parameters.
        std::shared_ptr<CVResult> result = Result(CVResult::kNotSupported, "This Channel Code is not available");
        CVDebugLog(kCVChannelAccessClassName, __LINE__, "execute failed. - " + result->description());
        if (completion)
            completion(result, Json::Value());
        return;
    }
    if (type == kExecuteFeed)
        shareSnsFacebook_completion(parameters, std::move(completion));
    else if (type == kExecuteAppRequest)
        sendMessageFacebook_title_message_completion(parameters, CVJson::MemberText(extra, "title"),
                                                     CVJson::MemberText(extra, "message"), std::move(completion));
}

void CVChannelAccess::sendMessageFacebook_title_message_completion(const Json::Value& parameters, const Text& title,
                                                                   const Text& message, DialogCompletion completion)
{
    // Throws or fails unless a shared_ptr owns the object. The callback holds this reference
    // because EndDialog needs the object for parseURLParams() after the caller may have let go of
    // it.
    std::shared_ptr<CVChannelAccess> self = shared_from_this();
    port::FacebookClient::PresentRequestsDialog(
        message, title, parameters,
        [self, completion](port::FacebookDialogResult outcome, const std::string& resultUrl,
                           const std::optional<port::FacebookError>& error) {
            EndDialog(*self, kAppRequestDialog, outcome, resultUrl, error, completion);
        });
}

void CVChannelAccess::shareSnsFacebook_completion(const Json::Value& parameters, DialogCompletion completion)
{
    // Held for the same reason as in the app-request dialog: the returned URL is parsed through
    // the object.
    std::shared_ptr<CVChannelAccess> self = shared_from_this();
    port::FacebookClient::PresentFeedDialog(
        parameters, [self, completion](port::FacebookDialogResult outcome, const std::string& resultUrl,
                                       const std::optional<port::FacebookError>& error) {
            EndDialog(*self, kFeedDialog, outcome, resultUrl, error, completion);
        });
}

// Walks the query from "&" to "&" and splits each piece at its first "=". An absent query gives an
// empty object and not null, so the result can be indexed by name.
Json::Value CVChannelAccess::parseURLParams(const Text& query) const
{
    Json::Value params(Json::objectValue);
    if (!query)
        return params;
    size_t start = 0;
    // With "<=" an empty last piece is still visited: for "a=1&" the size is 4 and start becomes
    // 4, where substr() is still valid and gives empty text. That piece has no "=", is skipped,
    // and the missing "&" ends the loop.
    while (start <= query->size()) {
        const size_t end = query->find('&', start);
        const std::string piece = query->substr(start, end == std::string::npos ? std::string::npos : end - start);
        const size_t equals = piece.find('=');
        if (equals != std::string::npos) {
            // In "k=v=w" the signs are at 1 and 3, so the value has 3 - 1 - 1 = 1 character, "v".
            // Without a second sign the value runs to the end of the piece.
            const size_t second = piece.find('=', equals + 1);
            const std::string value =
                piece.substr(equals + 1, second == std::string::npos ? std::string::npos : second - equals - 1);
            params[piece.substr(0, equals)] = Unescaped(value);
        }
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return params;
}
