// The dispatcher's Kakao entry points, each turning the Kakao adapter's answer into a
// result ("KAKAO_SDK" with the package's code and text for its errors), and the support
// entry points that hand over to the sign-in engine and the customer-support screens.
#include "port/app/MainThreadQueue.h"
#include "port/clients/KakaoClient.h"
#include "sdk/account/CVSign.h"
#include "sdk/community/CVKakaoAdapter.h"
#include "sdk/core/CVJson.h"
#include "sdk/core/Custom.h"
#include "sdk/core/log/CVDebugLog.h"
#include "sdk/core/log/CVExceptionHandler.h"
#include "sdk/core/net/CVResult.h"
#include "sdk/session/CVManager.h"
#include "sdk/session/CVManagerShared.h"
#include "sdk/support/CVCustomerSupport.h"

namespace {

using port::KakaoClient;

// Calls the Kakao adapter and the support screens and reshapes their answers for the game. Each
// adapter callback tests the error before building a result from it, because KakaoResult reads the
// code and text through it; an absent error means success. Both ways of signing in run in two
// steps, the sign-in and then the user request, and end in OnKakaoSignedIn, which sets the user
// key. The support screens get the pin and, for reviews in Kakao mode, the Kakao session's values.
CVManager::ResultPtr KakaoResult(const KakaoClient::Error& error)
{
    return CVResult::initWithDomain_response_message(std::string(CVResult::kKakaoDomain), error->code,
                                                     error->description);
}

CVManager::ResultPtr Success()
{
    return CVManager::result(CVResult::kSuccess, "Success");
}

// {"accessToken", "refreshToken"}: empty without an access token, only it without a refresh token.
Json::Value TokenDictionary(const CVKakaoAdapter& adapter)
{
    Json::Value tokens(Json::objectValue);
    // The access token decides whether there is anything to report: a refresh token alone still
    // gives an empty object.
    if (!adapter.accessToken())
        return tokens;
    tokens["accessToken"] = *adapter.accessToken();
    if (adapter.refreshToken())
        tokens["refreshToken"] = *adapter.refreshToken();
    return tokens;
}

// Fits a dictionary completion to the one-argument form kakaoOrFail takes, adding JSON null, the
// same value a Kakao error gives.
CVManager::Completion DictionaryFailure(const CVManager::KakaoDictionaryCompletion& completion)
{
    return [completion](const CVManager::ResultPtr& missing) { completion(missing, Json::Value()); };
}

// The support screens lend their result by reference, while the completion takes a shared one, so
// a new result is built from the domain, response and message. An empty completion is accepted and
// ignored.
void PassOn(const CVManager::Completion& completion, const CVResult& outcome)
{
    if (completion)
        completion(CVResult::initWithDomain_response_message(outcome.domain(), outcome.response(), outcome.message()));
}

} // namespace

// A successful adapter sign-in is not yet the answer: the caller hears of success only once the
// user has been fetched too.
void CVManager::signInWithKakao(KakaoSignInCompletion completion)
{
    CVDebugLog(kCVManagerClassName, __LINE__, "signInWithKakao");
    std::shared_ptr<CVKakaoAdapter> adapter =
        kakaoOrFail([completion](const ResultPtr& missing) { completion(missing, std::nullopt, Json::Value()); });
    if (!adapter)
        return;
    // The callback holds the adapter, which keeps it alive until the sign-in has answered and lets
    // the tokens be read from it.
    adapter->internal_signIn([this, adapter, completion](const KakaoClient::Error& error) {
        if (error)
            return completion(KakaoResult(error), std::nullopt, Json::Value());
        // The tokens are collected before the user request starts and travel with it, so the
        // caller gets those of this moment.
        OnKakaoSignedIn(TokenDictionary(*adapter), completion);
    });
}

void CVManager::persistedSignInWithKakao(KakaoSignInCompletion completion)
{
    CVDebugLog(kCVManagerClassName, __LINE__, "persistedSignInWithKakao");
    std::shared_ptr<CVKakaoAdapter> adapter =
        kakaoOrFail([completion](const ResultPtr& missing) { completion(missing, std::nullopt, Json::Value()); });
    if (!adapter)
        return;
    adapter->internal_persistedSignIn([this, adapter, completion](bool signedIn) {
        // The adapter answers this one with a plain yes or no, so there is no Kakao code or text
        // to pass on and a general failure is made up here.
        if (!signedIn)
            return completion(result(CVResult::kUnknown, "persistedSignInWithKakao failed"), std::nullopt,
                              Json::Value());
        OnKakaoSignedIn(TokenDictionary(*adapter), completion);
    });
}

// The Kakao user decides the user key, which the exception reporter learns too.
void CVManager::OnKakaoSignedIn(const Json::Value& tokens, const KakaoSignInCompletion& completion)
{
    // Uses the member without a test, so it must run only while the adapter is set; both callers
    // come here after kakaoOrFail has given them one.
    m_kakaoAdapter->internal_getUser(
        [this, tokens, completion](const KakaoClient::Error& error, const Json::Value& user) {
            // Failing to fetch the user fails the whole sign-in: the tokens are withheld and the
            // earlier user key stays in place.
            if (error)
                return completion(KakaoResult(error), std::nullopt, Json::Value());
            // Set before the completion runs, so a caller who reads the user key there sees the
            // new one. A user without a usable "user_id" leaves the key absent, yet the sign-in
            // still answers success.
            m_userKey = Custom::textForm(CVJson::Member(user, "user_id"));
            CVExceptionHandler::sharedExceptionHandler()->setUserKey(m_userKey);
            completion(Success(), m_userKey, tokens);
        });
}

// The adapter's optional error maps straight to the answer, and nothing of the dispatcher's own
// state is changed here.
void CVManager::signOutWithKakao(Completion completion)
{
    CVDebugLog(kCVManagerClassName, __LINE__, "signOutWithKakao");
    std::shared_ptr<CVKakaoAdapter> adapter = kakaoOrFail(completion);
    if (!adapter)
        return;
    adapter->internal_signOut(
        [completion](const KakaoClient::Error& error) { completion(error ? KakaoResult(error) : Success()); });
}

// Only reads the user; unlike the sign-in it does not set the user key.
void CVManager::getUserWithKakao(KakaoDictionaryCompletion completion)
{
    CVDebugLog(kCVManagerClassName, __LINE__, "getUserWithKakao");
    std::shared_ptr<CVKakaoAdapter> adapter = kakaoOrFail(DictionaryFailure(completion));
    if (!adapter)
        return;
    adapter->internal_getUser([completion](const KakaoClient::Error& error, const Json::Value& user) {
        if (error)
            return completion(KakaoResult(error), Json::Value());
        completion(Success(), user);
    });
}

// Also the source for the buddy list methods in Kakao mode. It writes no event itself, since those
// callers write their own and a second one would count the request twice.
void CVManager::getBuddyListWithKakao(KakaoDictionaryCompletion completion)
{
    CVDebugLog(kCVManagerClassName, __LINE__, "getBuddyListWithKakao");
    std::shared_ptr<CVKakaoAdapter> adapter = kakaoOrFail(DictionaryFailure(completion));
    if (!adapter)
        return;
    adapter->internal_getBuddyList([completion](const KakaoClient::Error& error, const Json::Value& friends) {
        if (error)
            return completion(KakaoResult(error), Json::Value());
        completion(Success(), friends);
    });
}

void CVManager::executeWithKakao_parameters_metaInfo_completion(int kind, const Json::Value& parameters,
                                                                const Json::Value& metaInfo,
                                                                KakaoExecuteCompletion completion)
{
    CVDebugLog(kCVManagerClassName, __LINE__, "executeWithKakao");
    // One wrapper for the two early failures, an unsupported kind and a missing adapter; neither
    // has a Kakao error to describe, so the second value is JSON null.
    const Completion withoutError = [completion](const ResultPtr& failure) { completion(failure, Json::Value()); };
    // The adapter never answers other kinds.
    if (kind < 0 || kind > 2)
        return completeLater(
            withoutError, result(CVResult::kInvalidArgument, std::to_string(kind) + " is not supported execute type"));
    std::shared_ptr<CVKakaoAdapter> adapter = kakaoOrFail(withoutError);
    if (!adapter)
        return;
    adapter->internal_execute_parameters_metaInfo_completion(kind, parameters, metaInfo,
                                                             [completion](const KakaoClient::Error& error) {
                                                                 if (!error)
                                                                     return completion(Success(), Json::Value());
                                                                 // The same code and text go out twice, in the result
                                                                 // and as an object with "code" and "description";
                                                                 // the first execute method forwards that object to
                                                                 // the game as its error value.
                                                                 Json::Value described(Json::objectValue);
                                                                 described["code"] = error->code;
                                                                 described["description"] = error->description;
                                                                 completion(KakaoResult(error), described);
                                                             });
}

// The engine answers the caller's completion itself; nothing is translated in between.
void CVManager::getModifyUser(Completion completion)
{
    CVDebugLog(kCVManagerClassName, __LINE__, "getModifyUser");
    std::shared_ptr<CVSign> sign = signOrFail(completion);
    if (sign)
        sign->getModifyUser(completion);
}

void CVManager::showConsult_completion(const std::string& configurationName, Completion completion)
{
    Json::Value parameters(Json::objectValue);
    // An absent pin is sent as an empty string, so the key is present in every request. There is
    // no test of mode or component here.
    parameters["pinId"] = getPinId().value_or("");
    CVCustomerSupport::showConsult_params_completion(
        configurationName, parameters, [completion](const CVResult& outcome) { PassOn(completion, outcome); });
}

void CVManager::showReview_completion(const std::string& configurationName, Completion completion)
{
    Json::Value parameters(Json::objectValue);
    parameters["pinId"] = getPinId().value_or("");
    // Adds the Kakao session to the pin. Outside Kakao mode these three keys are left out
    // altogether.
    if (isKakaoMode()) {
        // Kakao mode does not guarantee an adapter, and the review screen opens without one: the
        // token and client id are then empty strings, as they are when the adapter has no value
        // for them.
        const bool adapter = m_kakaoAdapter != nullptr;
        parameters["accessToken"] = adapter ? m_kakaoAdapter->accessToken().value_or("") : "";
        parameters["client_id"] = adapter ? m_kakaoAdapter->clientId().value_or("") : "";
        // The version belongs to the client class and not to the adapter, so it is filled in even
        // when the adapter is missing.
        parameters["sdkver"] = KakaoClient::Version();
    }
    CVCustomerSupport::showReview_params_completion(
        configurationName, parameters, [completion](const CVResult& outcome) { PassOn(completion, outcome); });
}
