/*
 * Carries sign-in, user, friend, message, story and unregister requests to the Kakao client
 * package and turns its answers into completions. The public calls wrap an internal_ call and
 * reduce its error to a success flag, and the internal_ calls either read the package's state at
 * once or start a request on it. Requests whose answer changes a field hold a shared_ptr to the
 * adapter until that answer has been handled; the others share OutcomeOnMainThread, which needs no
 * adapter. Tokens are copied only after the package reports that it is authenticated, and a field
 * is written before the completion that may read it.
 */
#include "sdk/community/CVKakaoAdapter.h"

#include "port/app/MainThreadQueue.h"
#include "port/core/PlatformLog.h"
#include "port/plist/UserDefaults.h"
#include "sdk/core/CVJson.h"
#include "sdk/core/log/CVDebugLog.h"

namespace {

using port::KakaoClient;

constexpr const char* kCVKakaoAdapterClassName = "CVKakaoAdapter";
// Callers pass these three numbers as a plain int type, so changing one changes the interface.
constexpr int kLinkMessage = 0;
constexpr int kStoryPost = 1;
constexpr int kUnregister = 2;

using CVJson::MemberText;

// Only receiverId and messageType are checked here. The other texts go on as optionals, so a
// "linkMessage" without templateId still reaches TemplateMessage, with an absent id. Plain
// "message" requests ignore metaInfo.
std::optional<port::KakaoLinkMessage> LinkMessageRequest(const Json::Value& parameters, const Json::Value& metaInfo)
{
    const std::optional<std::string> receiverId = MemberText(parameters, "receiverId");
    const std::optional<std::string> messageType = MemberText(parameters, "messageType");
    if (!receiverId || !messageType)
        return std::nullopt;
    if (*messageType == "message")
        return KakaoClient::TextMessage(*receiverId, MemberText(parameters, "message"),
                                        MemberText(parameters, "executeurl"));
    if (*messageType == "linkMessage")
        return KakaoClient::TemplateMessage(*receiverId, MemberText(parameters, "templateId"), metaInfo);
    if (*messageType == "linkMessageExecuteUrl")
        return KakaoClient::TemplateMessage(*receiverId, MemberText(parameters, "templateId"), metaInfo,
                                            MemberText(parameters, "executeurl"));
    // The comparison is exact, so "Message" with a capital ends here like any unknown type.
    return std::nullopt;
}

// Builds an array of two objects, one for each os value, which differ in their executeurl. It
// takes no input, so every story post carries the same array.
Json::Value StoryMetaInfo()
{
    Json::Value metaInfos(Json::arrayValue);
    Json::Value android(Json::objectValue);
    android["os"] = "android";
    android["executeurl"] = "custum_var=1";
    metaInfos.append(android);
    Json::Value ios(Json::objectValue);
    ios["os"] = "ios";
    ios["executeurl"] = "custum_var=2";
    metaInfos.append(ios);
    return metaInfos;
}

// Completes with the error, written to the system log with the prefix, or with none.
void CompleteOutcome(const CVKakaoAdapter::Error& error, const char* logPrefix,
                     const CVKakaoAdapter::ErrorCompletion& completion)
{
    // The joined text is a temporary that lives until Write returns, which is long enough for the
    // c_str() pointer.
    if (error)
        port::PlatformLog::Write((logPrefix + error->description).c_str());
    // Called without a check, so the completion must hold a function; calling an empty
    // std::function throws std::bad_function_call.
    completion(error);
}

// A package answer (success flag and error) handed to the main thread as an outcome.
KakaoClient::SuccessHandler OutcomeOnMainThread(const char* logPrefix, CVKakaoAdapter::ErrorCompletion completion,
                                                std::function<void()> afterwards = nullptr)
{
    // logPrefix is kept as a bare pointer until the answer comes, so pass a string literal or
    // something that lives as long.
    return [logPrefix, completion, afterwards](bool success, const KakaoClient::Error& error) {
        // error is copied into the posted task because the reference may no longer be valid when
        // the main thread gets to it.
        port::MainThreadQueue::Post([logPrefix, completion, afterwards, success, error] {
            // The flag outranks the error. With success true, an error that came along is dropped;
            // with success false and no error, a default KakaoError stands in, so that callers
            // testing only the error still see a failure.
            const CVKakaoAdapter::Error failure =
                success ? std::nullopt : std::optional<port::KakaoError>(error.value_or(port::KakaoError{}));
            CompleteOutcome(failure, logPrefix, completion);
            // Runs after the completion, on success and failure alike.
            if (afterwards)
                afterwards();
        });
    };
}

// The user id as text: a text, or an integral number in decimal.
std::optional<std::string> UserIdOf(const Json::Value& user)
{
    return CVJson::TextOrWholeNumber(CVJson::Member(user, "user_id"));
}

} // namespace

std::shared_ptr<CVKakaoAdapter> CVKakaoAdapter::init()
{
    // The constructor is private, so std::make_shared cannot reach it. The object must be owned by
    // a shared_ptr from the start, because the requests below call shared_from_this().
    return std::shared_ptr<CVKakaoAdapter>(new CVKakaoAdapter());
}

void CVKakaoAdapter::internal_signIn(ErrorCompletion completion)
{
    // The cancel has to come before authenticate(), or it would hit the login that this call is
    // about to start.
    if (m_bProgressLogin)
        KakaoClient::CancelLogin();
    m_bProgressLogin = true;
    // An existing authorisation is enough: no login is shown, and only the fields are refreshed,
    // with nothing written to the user defaults.
    if (KakaoClient::IsAuthenticated()) {
        CopyAuthorization();
        completion(std::nullopt);
        return;
    }
    authenticate(std::move(completion));
}

void CVKakaoAdapter::authenticate(ErrorCompletion completion)
{
    // The captured pointer keeps the adapter alive while the user is still busy with the login,
    // even if its owner lets go of it meanwhile.
    std::shared_ptr<CVKakaoAdapter> self = shared_from_this();
    KakaoClient::Login([self, completion](const Error& error) {
        port::MainThreadQueue::Post([self, completion, error] { self->OnRegistrationEnded(error, completion); });
    });
}

void CVKakaoAdapter::OnRegistrationEnded(const Error& error, const ErrorCompletion& completion)
{
    // The package's state decides, not the error: when it is authenticated the sign-in counts as a
    // success, even if an error came with the answer.
    if (!KakaoClient::IsAuthenticated()) {
        completion(error);
        return;
    }
    CopyAuthorization();
    // Set is called for an absent token too, with a null value, so both keys are written at every
    // successful registration.
    port::UserDefaults::Set("accessToken", m_accessToken ? Json::Value(*m_accessToken) : Json::Value());
    port::UserDefaults::Set("refreshToken", m_refreshToken ? Json::Value(*m_refreshToken) : Json::Value());
    port::UserDefaults::Synchronize();
    // Cleared before the completion, so that a sign-in started from inside it does not begin by
    // cancelling.
    m_bProgressLogin = false;
    completion(std::nullopt);
}

void CVKakaoAdapter::internal_persistedSignIn(FlagCompletion completion)
{
    // Asks only for the package's present state and never opens a login.
    if (!KakaoClient::IsAuthenticated()) {
        completion(false);
        return;
    }
    CopyAuthorization();
    completion(true);
}

void CVKakaoAdapter::internal_signOut(ErrorCompletion completion)
{
    KakaoClient::Logout(OutcomeOnMainThread("signOut error: ", std::move(completion)));
}

void CVKakaoAdapter::internal_getUser(DictionaryCompletion completion)
{
    localUser(std::move(completion));
}

void CVKakaoAdapter::localUser(DictionaryCompletion completion)
{
    std::shared_ptr<CVKakaoAdapter> self = shared_from_this();
    KakaoClient::LoadUser([self, completion](const Json::Value& user, const Error& error) {
        port::MainThreadQueue::Post([self, completion, user, error] {
            // The shape of the answer decides: an object counts as a loaded user and its
            // completion gets no error, even if one was delivered.
            if (!user.isObject()) {
                completion(error, Json::Value());
                return;
            }
            // Comes before the completion, which can therefore already read userId().
            self->KeepUserId(user);
            completion(std::nullopt, user);
        });
    });
}

void CVKakaoAdapter::KeepUserId(const Json::Value& user)
{
    // A user without a usable id leaves the earlier m_userId in place, and the load still
    // completes as a success.
    std::optional<std::string> userId = UserIdOf(user);
    if (!userId) {
        CVDebugLog(kCVKakaoAdapterClassName, __LINE__, "The Kakao user has no user_id; the user id is kept.");
        return;
    }
    m_userId = userId;
}

void CVKakaoAdapter::internal_getBuddyList(DictionaryCompletion completion)
{
    std::shared_ptr<CVKakaoAdapter> self = shared_from_this();
    KakaoClient::LoadFriends([self, completion](const Json::Value& result, const Error& error) {
        port::MainThreadQueue::Post([self, completion, result, error] {
            // Here the error decides, unlike in localUser. A failed load returns before the two
            // lists are touched, so those of the last successful load remain.
            if (error) {
                completion(error, Json::Value());
                return;
            }
            self->m_friends = CVJson::Member(result, "friends_info");
            self->m_appFriends = CVJson::Member(result, "app_friends_info");
            completion(std::nullopt, result);
        });
    });
}

void CVKakaoAdapter::internal_execute_parameters_metaInfo_completion(int type, const Json::Value& parameters,
                                                                     const Json::Value& metaInfo,
                                                                     ErrorCompletion completion)
{
    // Only the link message uses the caller's metaInfo; a story post takes its own from
    // StoryMetaInfo().
    if (type == kUnregister)
        unRegister(std::move(completion));
    else if (type == kStoryPost)
        shareSns_completion(parameters, std::move(completion));
    else if (type == kLinkMessage)
        sendMessage_metaInfo_completion(parameters, metaInfo, std::move(completion));
}

void CVKakaoAdapter::sendMessage_metaInfo_completion(const Json::Value& parameters, const Json::Value& metaInfo,
                                                     ErrorCompletion completion)
{
    KakaoClient::SendLinkMessage(LinkMessageRequest(parameters, metaInfo),
                                 OutcomeOnMainThread("error: ", std::move(completion)));
}

void CVKakaoAdapter::shareSns_completion(const Json::Value& parameters, ErrorCompletion completion)
{
    // CloseStory is passed as the step that follows the completion, so the story view is still
    // open while the completion runs.
    KakaoClient::ShowStory(CVJson::Member(parameters, "image"), MemberText(parameters, "message"), StoryMetaInfo(),
                           OutcomeOnMainThread("error: ", std::move(completion), KakaoClient::CloseStory));
}

void CVKakaoAdapter::unRegister(ErrorCompletion completion)
{
    KakaoClient::Unregister(OutcomeOnMainThread("error: ", std::move(completion)));
}

void CVKakaoAdapter::signIn(FlagCompletion completion)
{
    if (!completion)
        return;
    // An error that is present becomes false, an absent one true.
    internal_signIn([completion](const Error& error) { completion(!error); });
}

void CVKakaoAdapter::persistedSignIn(FlagCompletion completion)
{
    // The inner call answers at once, so the post is what moves the completion to a later turn.
    // The completion is tested only there, so the authorisation is copied even when none was
    // given.
    internal_persistedSignIn([completion](bool flag) {
        port::MainThreadQueue::Post([completion, flag] {
            if (completion)
                completion(flag);
        });
    });
}

void CVKakaoAdapter::signOut(FlagCompletion completion)
{
    if (!completion)
        return;
    internal_signOut([completion](const Error& error) { completion(!error); });
}

void CVKakaoAdapter::getUser(SuccessDictionaryCompletion completion)
{
    if (!completion)
        return;
    internal_getUser([completion](const Error& error, const Json::Value& user) { completion(!error, user); });
}

void CVKakaoAdapter::getBuddyList(SuccessDictionaryCompletion completion)
{
    if (!completion)
        return;
    internal_getBuddyList(
        [completion](const Error& error, const Json::Value& friends) { completion(!error, friends); });
}

void CVKakaoAdapter::execute_parameters_metaInfo_completion(int type, const Json::Value& parameters,
                                                            const Json::Value& metaInfo,
                                                            SuccessErrorCompletion completion)
{
    if (!completion)
        return;
    internal_execute_parameters_metaInfo_completion(type, parameters, metaInfo,
                                                    [completion](const Error& error) { completion(!error, error); });
}

void CVKakaoAdapter::CopyAuthorization()
{
    // All three are replaced together, including values put in through the setters.
    m_accessToken = KakaoClient::AccessToken();
    m_refreshToken = KakaoClient::RefreshToken();
    m_clientId = KakaoClient::ClientId();
}
