// CVManager's session half: sign-in and log-in, the account, the identity and tokens,
// push registration, the game log and the Kakao entry points, each forwarded to the area
// that owns it.
#include "sdk/session/CVManager.h"
#include "sdk/session/CVSessionAccount.h"
#include "sdk/session/CVSessionGameLog.h"
#include "sdk/session/CVSessionKakao.h"
#include "sdk/session/CVSessionPush.h"
#include "sdk/session/CVSessionSignIn.h"
#include "sdk/session/CVSessionTokens.h"

// Like the forwarders below, this takes the completion by value and moves it on, which spares a
// copy. The area pointers are dereferenced untested here and throughout, so the areas must be in
// place before the first call.
void CVManager::signUp(SignInCompletion completion)
{
    m_signIn->signUp(std::move(completion));
}

void CVManager::signIn(SignInCompletion completion)
{
    m_signIn->signIn(std::move(completion));
}

// The channel code goes on as it came, absent included; whether it suits the game's mode is
// decided behind this call.
void CVManager::channelSignIn_completion(const Text& channelCode, SignInCompletion completion)
{
    m_signIn->channelSignIn_completion(channelCode, std::move(completion));
}

void CVManager::persistedSignIn(SignInCompletion completion)
{
    m_signIn->persistedSignIn(std::move(completion));
}

void CVManager::signOut_completion(const Text& option, Completion completion)
{
    m_signIn->signOut_completion(option, std::move(completion));
}

void CVManager::login(UserKeyCompletion completion)
{
    m_signIn->login(std::move(completion));
}

void CVManager::persistedLogin(UserKeyCompletion completion)
{
    m_signIn->persistedLogin(std::move(completion));
}

void CVManager::unregister(Completion completion)
{
    m_signIn->unregister(std::move(completion));
}

// The account area lets "1" and "facebook" in any case through to the sign-in engine. Other codes,
// and an absent one, are answered with kInvalidArgument, through a completion that must be set.
void CVManager::disconnectFromChannel_completionHandler(const Text& channelCode, Completion completion)
{
    m_account->disconnectFromChannel_completionHandler(channelCode, std::move(completion));
}

// The sole answer is kNotSupported; the account is left as it was.
void CVManager::withDraw(Completion completion)
{
    m_account->withDraw(std::move(completion));
}

void CVManager::modifyId(Completion completion)
{
    m_account->modifyId(std::move(completion));
}

void CVManager::modifyPassword(Completion completion)
{
    m_account->modifyPassword(std::move(completion));
}

void CVManager::modifyPhoneNumber(Completion completion)
{
    m_account->modifyPhoneNumber(std::move(completion));
}

// There is no nickname argument: the area starts the engine's profile call and passes its outcome
// back.
void CVManager::setNickname(Completion completion)
{
    m_account->setNickname(std::move(completion));
}

// Unlike setNickname, this needs the community client and not the sign-in engine.
void CVManager::setProfile_completion(const Json::Value& profile, Completion completion)
{
    m_account->setProfile_completion(profile, std::move(completion));
}

// Without a sign-in engine nothing is shown, and as there is no completion the caller is not told.
// showStipulation behaves the same.
void CVManager::showPolicy()
{
    m_account->showPolicy();
}

void CVManager::showStipulation()
{
    m_account->showStipulation();
}

// The count means something only beside a success; the failures come with 0, which must not be
// read as no devices.
void CVManager::getDeviceCountConnectedThisAccount(CountCompletion completion)
{
    m_account->getDeviceCountConnectedThisAccount(std::move(completion));
}

void CVManager::disconnectOtherDevice(Completion completion)
{
    m_account->disconnectOtherDevice(std::move(completion));
}

// A success also updates the nickname in the shared session state. The completion's second value
// is absent on success as well as on failure, so callers should rely on the result and the third.
void CVManager::access(AccessCompletion completion)
{
    m_account->access(std::move(completion));
}

// The type reaches the engine unchanged; the account event uses a numbering of its own, in which
// type 0 becomes 2.
void CVManager::setUser_completion(int32_t type, Completion completion)
{
    m_account->setUser_completion(type, std::move(completion));
}

// Needs both the community client and the sign-in engine. On failure the state handed to the
// completion is null, so the result has to be tested before the state is used.
void CVManager::getUserLinkedState(LinkedStateCompletion completion)
{
    m_account->getUserLinkedState(std::move(completion));
}

// Absent without a sign-in engine, so an empty answer alone does not prove that the account has no
// address. The same goes for getPhoneNumber.
CVManager::Text CVManager::getEmail() const
{
    return m_account->getEmail();
}

CVManager::Text CVManager::getPhoneNumber() const
{
    return m_account->getPhoneNumber();
}

void CVManager::getModifyUser(Completion completion)
{
    m_account->getModifyUser(std::move(completion));
}

// The area adds the player's pin id, which it fetches through getPinId of this class, so the call
// also passes through the token area.
void CVManager::showConsult_completion(const std::string& configurationName, Completion completion)
{
    m_account->showConsult_completion(configurationName, std::move(completion));
}

// Works like showConsult_completion, but in Kakao mode the area adds the adapter's access token
// and client id and the Kakao client's version.
void CVManager::showReview_completion(const std::string& configurationName, Completion completion)
{
    m_account->showReview_completion(configurationName, std::move(completion));
}

CVManager::Text CVManager::findCookieValue(const std::string& lowerCaseName) const
{
    return m_tokens->findCookieValue(lowerCaseName);
}

CVManager::Text CVManager::getPersistentToken() const
{
    return m_tokens->getPersistentToken();
}

// The push cookie is built from this value, with "(null)" written in place of an absent one.
CVManager::Text CVManager::getPublicToken() const
{
    return m_tokens->getPublicToken();
}

CVManager::Text CVManager::getUserToken() const
{
    return m_tokens->getUserToken();
}

CVManager::Text CVManager::getUserTokenForCorvane() const
{
    return m_tokens->getUserTokenForCorvane();
}

CVManager::Text CVManager::getUserKey() const
{
    return m_tokens->getUserKey();
}

// Read by both support screens, which send "" when it is absent.
CVManager::Text CVManager::getPinId() const
{
    return m_tokens->getPinId();
}

bool CVManager::isSigned() const
{
    return m_tokens->isSigned();
}

// The successful sign-ins call this once the new user key is stored; sign-up and sign-out use
// sendPushUpdateDeviceInfo instead.
void CVManager::sendUpdatePush()
{
    m_push->sendUpdatePush();
}

void CVManager::sendUpdatePushInfo(const Text& userKey)
{
    m_push->sendUpdatePushInfo(userKey);
}

void CVManager::sendPushUpdateDeviceInfo(Completion completion)
{
    m_push->sendPushUpdateDeviceInfo(std::move(completion));
}

// pushAllowFlag is 0 to allow and 1 to refuse, so passing a bool would turn the consent round.
void CVManager::sendUpdatePushInfo_pushAllowFlag_completion(const Text& registrationId, int pushAllowFlag,
                                                            Completion completion)
{
    m_push->sendUpdatePushInfo_pushAllowFlag_completion(registrationId, pushAllowFlag, std::move(completion));
}

void CVManager::checkUpdatePush()
{
    m_push->checkUpdatePush();
}

// The completion must be set: a refusal for want of a push connector calls it untested.
void CVManager::enablePushNotification_completion(bool allow, Completion completion)
{
    m_push->enablePushNotification_completion(allow, std::move(completion));
}

void CVManager::getPushNotification(FlagCompletion completion)
{
    m_push->getPushNotification(std::move(completion));
}

// Fields the push code sets itself, such as the user key and the channel, replace entries of the
// same name in the parameters.
void CVManager::sendPush_completion(const Json::Value& parameters, Completion completion)
{
    m_push->sendPush_completion(parameters, std::move(completion));
}

void CVManager::sendGameLog(const Json::Value& record)
{
    m_gameLog->sendGameLog(record);
}

std::string CVManager::getIPAddress() const
{
    return m_gameLog->getIPAddress();
}

void CVManager::initLogTracking(const Json::Value& basicInfo)
{
    m_gameLog->initLogTracking(basicInfo);
}

void CVManager::sendLogTracking(const Json::Value& event)
{
    m_gameLog->sendLogTracking(event);
}

// Static on both sides, so it needs no area object. The account area passes a profile through it
// before the profile reaches the debug log.
std::string CVManager::LoggedJson(const Json::Value& value)
{
    return CVSessionGameLog::LoggedJson(value);
}

void CVManager::signInWithKakao(KakaoSignInCompletion completion)
{
    m_kakao->signInWithKakao(std::move(completion));
}

void CVManager::persistedSignInWithKakao(KakaoSignInCompletion completion)
{
    m_kakao->persistedSignInWithKakao(std::move(completion));
}

void CVManager::signOutWithKakao(Completion completion)
{
    m_kakao->signOutWithKakao(std::move(completion));
}

void CVManager::getUserWithKakao(KakaoDictionaryCompletion completion)
{
    m_kakao->getUserWithKakao(std::move(completion));
}

void CVManager::getBuddyListWithKakao(KakaoDictionaryCompletion completion)
{
    m_kakao->getBuddyListWithKakao(std::move(completion));
}

// Kind, parameters and meta information pass through unchecked; judging them is left to the Kakao
// area.
void CVManager::executeWithKakao_parameters_metaInfo_completion(int kind, const Json::Value& parameters,
                                                                const Json::Value& metaInfo,
                                                                KakaoExecuteCompletion completion)
{
    m_kakao->executeWithKakao_parameters_metaInfo_completion(kind, parameters, metaInfo, std::move(completion));
}
