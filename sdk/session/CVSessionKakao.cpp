// The dispatcher's Kakao entry points, each turning the Kakao adapter's answer into a
// result ("KAKAO_SDK" with the package's code and text for its errors).
#include "sdk/session/CVSessionKakao.h"

#include "port/app/MainThreadQueue.h"
#include "port/clients/KakaoClient.h"
#include "sdk/community/CVKakaoAdapter.h"
#include "sdk/core/CVJson.h"
#include "sdk/core/Custom.h"
#include "sdk/core/log/CVDebugLog.h"
#include "sdk/core/log/CVExceptionHandler.h"
#include "sdk/core/net/CVResult.h"
#include "sdk/session/CVManagerShared.h"
#include "sdk/session/CVSessionState.h"

namespace {

using port::KakaoClient;

// The error is dereferenced without a test, so callers must have checked that there is one.
CVManager::ResultPtr KakaoResult(const KakaoClient::Error& error)
{
    return CVResult::initWithDomain_response_message(std::string(CVResult::kKakaoDomain), error->code,
                                                     error->description);
}

// This is the single success result that the Kakao calls share, so their callers can treat them
// alike.
CVManager::ResultPtr Success()
{
    return CVManager::result(CVResult::kSuccess, "Success");
}

// {"accessToken", "refreshToken"}: empty without an access token, only it without a refresh token.
Json::Value TokenDictionary(const CVKakaoAdapter& adapter)
{
    // The value starts as an object, so a caller without tokens gets {} and not JSON null.
    Json::Value tokens(Json::objectValue);
    if (!adapter.accessToken())
        return tokens;
    tokens["accessToken"] = *adapter.accessToken();
    if (adapter.refreshToken())
        tokens["refreshToken"] = *adapter.refreshToken();
    return tokens;
}

// kakaoOrFail takes a completion with only a result. This wraps a two-argument one, passing the
// failure on with JSON null as the dictionary.
CVManager::Completion DictionaryFailure(const CVManager::KakaoDictionaryCompletion& completion)
{
    return [completion](const CVManager::ResultPtr& missing) { completion(missing, Json::Value()); };
}

} // namespace

CVSessionKakao::CVSessionKakao(CVManager& manager, CVSessionState& state) : m_manager(manager), m_state(state) {}

void CVSessionKakao::signInWithKakao(KakaoSignInCompletion completion)
{
    CVDebugLog(kCVManagerClassName, __LINE__, "signInWithKakao");
    // The failure callback is handed over here, so the early return below must not call completion
    // as well; that would answer the caller twice.
    std::shared_ptr<CVKakaoAdapter> adapter = m_manager.kakaoOrFail(
        [completion](const ResultPtr& missing) { completion(missing, std::nullopt, Json::Value()); });
    if (!adapter)
        return;
    // The lambda holds the shared pointer, which keeps the adapter alive until the answer comes.
    // The tokens are read inside the lambda because they must be the ones in place after the
    // sign-in, not those from when it was started.
    adapter->internal_signIn([this, adapter, completion](const KakaoClient::Error& error) {
        if (error)
            return completion(KakaoResult(error), std::nullopt, Json::Value());
        OnKakaoSignedIn(TokenDictionary(*adapter), completion);
    });
}

void CVSessionKakao::persistedSignInWithKakao(KakaoSignInCompletion completion)
{
    CVDebugLog(kCVManagerClassName, __LINE__, "persistedSignInWithKakao");
    std::shared_ptr<CVKakaoAdapter> adapter = m_manager.kakaoOrFail(
        [completion](const ResultPtr& missing) { completion(missing, std::nullopt, Json::Value()); });
    if (!adapter)
        return;
    // The adapter answers this call with a bare yes or no, so there is no Kakao code or text to
    // pass on and the failure is reported as kUnknown in place of a Kakao domain error.
    adapter->internal_persistedSignIn([this, adapter, completion](bool signedIn) {
        if (!signedIn)
            return completion(CVManager::result(CVResult::kUnknown, "persistedSignInWithKakao failed"), std::nullopt,
                              Json::Value());
        OnKakaoSignedIn(TokenDictionary(*adapter), completion);
    });
}

// The Kakao user decides the user key, which the exception reporter learns too.
void CVSessionKakao::OnKakaoSignedIn(const Json::Value& tokens, const KakaoSignInCompletion& completion)
{
    // The tokens were collected before this request and travel in the capture, so the caller
    // receives them as they stood when the sign-in succeeded.
    m_state.kakaoAdapter->internal_getUser(
        [this, tokens, completion](const KakaoClient::Error& error, const Json::Value& user) {
            // A failed user request fails the whole sign-in: the caller gets neither key nor
            // tokens, although the adapter had accepted the sign-in, and the stored user key keeps
            // its former value.
            if (error)
                return completion(KakaoResult(error), std::nullopt, Json::Value());
            // The key is stored, and given to the exception reporter, before completion runs, so
            // code called from completion already finds the new user in the shared state.
            m_state.userKey = Custom::textForm(CVJson::Member(user, "user_id"));
            CVExceptionHandler::sharedExceptionHandler()->setUserKey(m_state.userKey);
            completion(Success(), m_state.userKey, tokens);
        });
}

void CVSessionKakao::signOutWithKakao(Completion completion)
{
    CVDebugLog(kCVManagerClassName, __LINE__, "signOutWithKakao");
    // The caller's completion already has the form kakaoOrFail takes, so it needs no wrapper here.
    std::shared_ptr<CVKakaoAdapter> adapter = m_manager.kakaoOrFail(completion);
    if (!adapter)
        return;
    adapter->internal_signOut(
        [completion](const KakaoClient::Error& error) { completion(error ? KakaoResult(error) : Success()); });
}

void CVSessionKakao::getUserWithKakao(KakaoDictionaryCompletion completion)
{
    CVDebugLog(kCVManagerClassName, __LINE__, "getUserWithKakao");
    std::shared_ptr<CVKakaoAdapter> adapter = m_manager.kakaoOrFail(DictionaryFailure(completion));
    if (!adapter)
        return;
    // Unlike the lookup after a sign-in, this one only reports the user; the stored user key is
    // left as it is.
    adapter->internal_getUser([completion](const KakaoClient::Error& error, const Json::Value& user) {
        if (error)
            return completion(KakaoResult(error), Json::Value());
        completion(Success(), user);
    });
}

void CVSessionKakao::getBuddyListWithKakao(KakaoDictionaryCompletion completion)
{
    CVDebugLog(kCVManagerClassName, __LINE__, "getBuddyListWithKakao");
    std::shared_ptr<CVKakaoAdapter> adapter = m_manager.kakaoOrFail(DictionaryFailure(completion));
    if (!adapter)
        return;
    // The friends value is passed on just as the adapter gave it, and an error replaces it with
    // JSON null.
    adapter->internal_getBuddyList([completion](const KakaoClient::Error& error, const Json::Value& friends) {
        if (error)
            return completion(KakaoResult(error), Json::Value());
        completion(Success(), friends);
    });
}

void CVSessionKakao::executeWithKakao_parameters_metaInfo_completion(int kind, const Json::Value& parameters,
                                                                     const Json::Value& metaInfo,
                                                                     KakaoExecuteCompletion completion)
{
    CVDebugLog(kCVManagerClassName, __LINE__, "executeWithKakao");
    // Both early failures, an unsupported kind and a missing adapter, go through this wrapper and
    // so carry JSON null as their error value.
    const Completion withoutError = [completion](const ResultPtr& failure) { completion(failure, Json::Value()); };
    // The adapter never answers other kinds.
    if (kind < 0 || kind > 2)
        return CVManager::completeLater(
            withoutError,
            CVManager::result(CVResult::kInvalidArgument, std::to_string(kind) + " is not supported execute type"));
    // The adapter is looked up after the kind check, so a bad kind is reported as an invalid
    // argument even when there is no adapter: kind 3 gives "3 is not supported execute type".
    std::shared_ptr<CVKakaoAdapter> adapter = m_manager.kakaoOrFail(withoutError);
    if (!adapter)
        return;
    adapter->internal_execute_parameters_metaInfo_completion(kind, parameters, metaInfo,
                                                             [completion](const KakaoClient::Error& error) {
                                                                 // The second argument describes only an error, so
                                                                 // success passes JSON null. On an error the same
                                                                 // code and text go out twice, in the result and as a
                                                                 // JSON object.
                                                                 if (!error)
                                                                     return completion(Success(), Json::Value());
                                                                 Json::Value described(Json::objectValue);
                                                                 described["code"] = error->code;
                                                                 described["description"] = error->description;
                                                                 completion(KakaoResult(error), described);
                                                             });
}
