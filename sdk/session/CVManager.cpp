/*
 * Brings a game session up and down around one m_state, which most of the session areas are
 * constructed with. initialize_pushRegistrationId_completion loads the configuration, clears the
 * previous session, obtains the common list, builds modules from it, obtains the security key and
 * vector, and then reports the game start. A stage that fails ends this chain and hands its result
 * to the completion. The modules depend on the mode: sign and community in one, the Kakao adapter
 * in the other, the push connector in both. Once signed in,
 * isAccessPermission_isCheckValidAuth_completion can renew an ageing sign-in before it answers.
 */
#include "sdk/session/CVManager.h"

#include "port/app/Application.h"
#include "port/app/MainThreadQueue.h"
#include "port/clients/KakaoClient.h"
#include "port/core/Clock.h"
#include "port/net/CookieStore.h"
#include "port/plist/UserDefaults.h"
#include "port/ui/views/AlertView.h"
#include "sdk/account/CVSign.h"
#include "sdk/community/CVCommunity.h"
#include "sdk/community/CVKakaoAdapter.h"
#include "sdk/core/CVAppDelegate.h"
#include "sdk/core/CVConfiguration.h"
#include "sdk/core/CVJson.h"
#include "sdk/core/Custom.h"
#include "sdk/core/DIV2Controller.h"
#include "sdk/core/device/CVKeychainItem.h"
#include "sdk/core/log/CVDebugLog.h"
#include "sdk/core/log/CVExceptionHandler.h"
#include "sdk/core/log/CorvaneLog.h"
#include "sdk/core/net/CVChannelAvailableAPI.h"
#include "sdk/core/net/CVResult.h"
#include "sdk/notices/CVAchievement.h"
#include "sdk/notices/CVCoupon.h"
#include "sdk/notices/CVPopup.h"
#include "sdk/notices/banner/CVBanner.h"
#include "sdk/push/QCMConnector.h"
#include "sdk/session/CVManagerShared.h"
#include "sdk/session/CVSessionAccount.h"
#include "sdk/session/CVSessionBuddies.h"
#include "sdk/session/CVSessionGameLog.h"
#include "sdk/session/CVSessionImages.h"
#include "sdk/session/CVSessionKakao.h"
#include "sdk/session/CVSessionMessages.h"
#include "sdk/session/CVSessionPush.h"
#include "sdk/session/CVSessionSignIn.h"
#include "sdk/session/CVSessionTokens.h"
#include "sdk/session/CVSessionUserConversions.h"
#include "sdk/session/CVSessionUsers.h"
#include "sdk/session/CVSessionViews.h"
#include "sdk/support/CVCustomerSupport.h"

#include <strings.h>

namespace {

// Ages of the sign-in, in units of port::Clock::RealTime, that choose the renewal. At 9900 nothing
// is done, at 9901 the token is refreshed, and from 10500 on a full sign-in is made.
constexpr double kRefreshAfter = 9900;
constexpr double kSignInAgainAfter = 10500;
// QCMConnector's allow flag: 0 means push messages are allowed, 1 refused.
constexpr int kAllowPush = 0;

std::string Described(const CVManager::ResultPtr& result)
{
    return result ? result->description() : "(null)";
}

// Logs a failed stage and calls the completion directly, not through the queue. The log entry
// carries this function's own line number, so the text in line has to tell which stage failed.
void Fail(const char* line, const CVManager::ResultPtr& result, const CVManager::Completion& completion)
{
    CVDebugLog(kCVManagerClassName, __LINE__, std::string(line) + Described(result));
    if (completion)
        completion(result);
}

CVManager::Text AuthType()
{
    return CVConfiguration::sharedConfiguration()->auth();
}

// Device tokens never reach the log: only their length does.
std::string RedactedToken(const CVManager::Text& token)
{
    // A token of 64 characters is logged as "(64 characters)", an absent one as "(null)".
    return token ? "(" + std::to_string(token->size()) + " characters)" : "(null)";
}

} // namespace

CVManager& CVManager::sharedInstance()
{
    // Built on first use and kept until the program exits, which lets the callbacks below capture
    // a plain this.
    static CVManager manager;
    return manager;
}

CVManager::CVManager()
    : m_cvAppDelegate(CVAppDelegate::init()), m_signIn(std::make_unique<CVSessionSignIn>(*this, m_state)),
      m_account(std::make_unique<CVSessionAccount>(*this, m_state)),
      m_tokens(std::make_unique<CVSessionTokens>(*this, m_state)),
      m_push(std::make_unique<CVSessionPush>(*this, m_state)), m_gameLog(std::make_unique<CVSessionGameLog>(m_state)),
      m_kakao(std::make_unique<CVSessionKakao>(*this, m_state)),
      m_conversions(std::make_unique<CVSessionUserConversions>(*this)),
      m_users(std::make_unique<CVSessionUsers>(*this, m_state)),
      m_messages(std::make_unique<CVSessionMessages>(*this, m_state)),
      m_buddies(std::make_unique<CVSessionBuddies>(*this, m_state)),
      m_views(std::make_unique<CVSessionViews>(*this, m_state)), m_images(std::make_unique<CVSessionImages>())
{
}

// Defined here because destroying the unique_ptr members needs the complete area classes, which
// the includes above provide.
CVManager::~CVManager() = default;

CVManager::ResultPtr CVManager::result(int32_t code, const std::string& message)
{
    return CVResult::initWithDomain_response_message(std::string(CVResult::kDomain), code, message);
}

// Posts the completion instead of calling it, so a caller gets its return value before its
// completion runs. An empty completion is dropped.
void CVManager::completeLater(const Completion& completion, const ResultPtr& result)
{
    if (!completion)
        return;
    port::MainThreadQueue::Post([completion, result] { completion(result); });
}

bool CVManager::isKakaoMode() const
{
    // An absent auth type compares unequal to "kakao" and so counts as the other mode.
    return AuthType() == std::optional<std::string>("kakao");
}

void CVManager::initialize_pushRegistrationId_completion(const std::string& configurationName,
                                                         const Text& pushRegistrationId, Completion completion)
{
    std::shared_ptr<CVConfiguration> configuration = CVConfiguration::sharedConfiguration();
    // Must come first: ResetSession reads the auth type from the loaded configuration.
    configuration->loadFromFile(configurationName);
    CVDebugLog(kCVManagerClassName, __LINE__, "CVConfiguration:" + configuration->description());
    port::CookieStore::DeleteAll();
    // Must precede StorePushToken, which may set isFirstLaunching; resetting afterwards would lose
    // the first push registration.
    ResetSession();
    m_views->setConfigurationName(configurationName);
    makeImageData();
    CVDebugLog(kCVManagerClassName, __LINE__, "Device Token : " + RedactedToken(m_state.deviceToken));
    StorePushToken(pushRegistrationId);
    DIV2Controller::getCommonCs_completion(
        configurationName, [this, configurationName, completion](bool success, const Json::Value& list) {
            OnCommonCs(configurationName, success, list, completion);
        });
}

// Clears what belongs to the previous player and configuration. The device token, launch options,
// modules and security values stay; CreateModules and getSecurityKey_completion replace or reuse
// them.
void CVManager::ResetSession()
{
    m_state.commonCs = Json::Value(Json::objectValue);
    m_state.userKey = std::string();
    m_state.nickname.clear();
    m_state.profileImage.clear();
    m_state.thumbnailImage.clear();
    m_state.introduceText.clear();
    m_state.facebookId.clear();
    // Without a login date checkValidAuth answers success and starts no renewal.
    m_state.loginDate.reset();
    m_state.channelAvailableAPI = CVChannelAvailableAPI::initWithAuthType(AuthType());
    m_state.isFirstLaunching = false;
}

// Picks the push token and notes whether it still has to be registered. A device token already in
// the state wins over the id passed in. With neither, the connector is dropped, so CreateModules
// builds a new one, and the stored id is left as it was.
void CVManager::StorePushToken(const Text& pushRegistrationId)
{
    const Text token = m_state.deviceToken && !m_state.deviceToken->empty() ? m_state.deviceToken : pushRegistrationId;
    if (!token || token->empty()) {
        m_state.pushController.reset();
        return;
    }
    // A blank stored id means that none was registered yet, or that the last first registration
    // failed and SendFirstRegistration blanked it. This must be read before the new token
    // overwrites it.
    if (port::UserDefaults::Text(kPushIdKey).value_or("").empty())
        m_state.isFirstLaunching = true;
    port::UserDefaults::Set(kPushIdKey, *token);
    port::UserDefaults::Synchronize();
}

void CVManager::OnCommonCs(const std::string& configurationName, bool success, const Json::Value& list,
                           Completion completion)
{
    const Text gameCode = CVConfiguration::sharedConfiguration()->gameCode();
    // The exception reporter is set up before the list is checked, so saved reports are handed
    // over even when this initialization then fails.
    std::shared_ptr<CVExceptionHandler> reporter = CVExceptionHandler::sharedExceptionHandler();
    CVDebugLog(kCVManagerClassName, __LINE__, "CVExceptionHandler initialize(CVExceptionHandler)");
    reporter->setLogUrl(CVJson::MemberText(list, "game_log_url"));
    reporter->setGameCode(gameCode);
    reporter->reportSavedUnreportedLog();

    if (!success)
        return Fail("getCommonCs failed. - ", result(CVResult::kRequestFailed, "getCommonCs is Fail"), completion);
    if (!list.isObject() || list.empty())
        return Fail("getCommonCs failed. - ", result(CVResult::kRequestFailed, "No const list"), completion);
    CVDebugLog(kCVManagerClassName, __LINE__, "GeoLocation:" + DIV2Controller::getCountryCode().value_or("(null)"));
    // Stored before CreateModules, which builds the modules from this list.
    m_state.commonCs = list;
    CVDebugLog(kCVManagerClassName, __LINE__, "getCommonCs:" + Custom::getJsonString(list).value_or(""));
    // A null result means that the modules were created.
    if (ResultPtr failure = CreateModules())
        return Fail("getCommonCs failed. - ", failure, completion);
    // Comes after CreateModules because the key and vector are handed to the modules that exist
    // when they arrive.
    getSecurityKey_completion(configurationName,
                              [this, completion](const ResultPtr& security) { OnSecurity(security, completion); });
}

// Builds the modules for the current mode and returns null on success or the reason for the
// failure. Modules of the other mode are dropped first, so the checks on m_state.sign and
// m_state.kakaoAdapter also reflect the mode.
CVManager::ResultPtr CVManager::CreateModules()
{
    const Text gameCode = CVConfiguration::sharedConfiguration()->gameCode();
    if (isKakaoMode()) {
        // A run in the other mode may have left its modules.
        m_state.sign.reset();
        m_state.community.reset();
        m_state.kakaoAdapter = CVKakaoAdapter::init();
        CVDebugLog(kCVManagerClassName, __LINE__, "KAKAO SDK Version:" + port::KakaoClient::Version());
    } else {
        m_state.kakaoAdapter.reset();
        m_state.sign =
            CVSign::initWithDictionary_gameCode_authType(m_state.commonCs, gameCode, AuthType().value_or(""));
        if (!m_state.sign)
            return result(CVResult::kRequestFailed, "Sign Component is nil");
        m_state.community = CVCommunity::initWithDictionary_gameCode(m_state.commonCs, gameCode);
        if (!m_state.community)
            return result(CVResult::kRequestFailed, "Community Component is nil");
    }
    // A connector from an earlier run is kept when StorePushToken found a token. Only a newly
    // built one receives the launch options, and it reports a launch from a push message when they
    // hold entries.
    if (!m_state.pushController)
        m_state.pushController =
            QCMConnector::initWithDictionary_gameCode_launchOptions(m_state.commonCs, gameCode, m_state.launchOptions);
    if (!m_state.pushController)
        return result(CVResult::kRequestFailed, "Push Component is nil");
    // Cleared so that a later initialization does not report the same launch again.
    m_state.launchOptions = Json::Value();
    m_state.corvaneLog = CorvaneLog::initWithDictionary_gameCode(m_state.commonCs, gameCode);
    return nullptr;
}

// Last stage of initialization. The first push registration waits until here because the connector
// sends nothing before it has the key and vector.
void CVManager::OnSecurity(const ResultPtr& security, const Completion& completion)
{
    if (!security || !security->isSuccess())
        return Fail("getSecurityKey failed. - ", security, completion);
    if (m_state.isFirstLaunching && m_state.pushController) {
        // Cleared before sending, so the registration goes out once per initialization. A retry
        // comes through the blanked id at the next one.
        m_state.isFirstLaunching = false;
        SendFirstRegistration();
    }
    m_state.corvaneLog->gameStart(isKakaoMode() ? "003" : "001");
    // The caller receives the security result; the outcome of the push registration is not waited
    // for.
    if (completion)
        completion(security);
}

// Registers the stored id as allowed and without a user key, since nobody has signed in at this
// point.
void CVManager::SendFirstRegistration()
{
    const Text registrationId = port::UserDefaults::Text(kPushIdKey);
    if (!registrationId)
        return;
    m_state.pushController->sendUpdatePushInfo_registrationId_pushAllowFlag_userKey_completion(
        pushCookie(), registrationId, kAllowPush, std::nullopt, [](const ResultPtr& outcome) {
            if (outcome && outcome->isSuccess())
                return;
            // A failed or missing outcome blanks the stored id, so the next StorePushToken with a
            // token treats it as a first launch and registers again.
            port::UserDefaults::Set(kPushIdKey, "");
            port::UserDefaults::Synchronize();
        });
}

std::string CVManager::pushCookie() const
{
    // Without a sign module, as in Kakao mode, the cookie is literally "PublicToken=(null)".
    return "PublicToken=" + (m_state.sign ? m_state.sign->publicToken() : std::string("(null)"));
}

// Obtains the key and vector, keeps them in the state and passes them to the modules present. The
// completion runs after the modules have them, so it may start enciphered requests at once.
void CVManager::getSecurityKey_completion(const std::string& configurationName, Completion completion)
{
    CVDebugLog(kCVManagerClassName, __LINE__, "getSecurityKey:" + configurationName);
    DIV2Controller::getSecurity_completion(configurationName,
                                           [this, completion](bool success, const Text& key, const Text& iv) {
                                               // Key and vector are accepted only as a pair. When
                                               // either is absent, the previously stored values
                                               // stay unchanged.
                                               if (!success || !key || !iv) {
                                                   if (completion)
                                                       completion(result(CVResult::kRequestFailed, "No security"));
                                                   return;
                                               }
                                               m_state.cryptoKey = key;
                                               m_state.cryptoInitVector = iv;
                                               if (!isKakaoMode()) {
                                                   if (m_state.community)
                                                       m_state.community->setCryptoOption_initVector(key, iv);
                                                   if (m_state.sign)
                                                       m_state.sign->setCryptoOption_initVector(*key, *iv);
                                               }
                                               if (m_state.pushController)
                                                   m_state.pushController->setCryptoOption_initVector(*key, *iv);
                                               if (completion)
                                                   completion(result(CVResult::kSuccess, "Success"));
                                           });
}

// Gate for a named call: first whether the auth type supports it, then, only when checkValidAuth
// is exactly 1, whether the sign-in is still fresh. Before the first initialization there is no
// channelAvailableAPI, so every name is refused.
void CVManager::isAccessPermission_isCheckValidAuth_completion(const Text& name, int checkValidAuth,
                                                               Completion completion)
{
    if (!m_state.channelAvailableAPI || !m_state.channelAvailableAPI->isAvailable(name)) {
        ResultPtr refused =
            result(CVResult::kNotSupported, "This API funtion(" + name.value_or("(null)") + ") is not supported.");
        CVDebugLog(kCVManagerClassName, __LINE__, "isAccessPermission failed. - " + refused->description());
        completeLater(completion, refused);
        return;
    }
    if (checkValidAuth == 1)
        this->checkValidAuth(completion);
    else
        completeLater(completion, result(CVResult::kSuccess, "Success"));
}

// Answers at once for Kakao mode, which has no sign module to renew, and for a sign-in that is
// absent or young enough. A blank auth type is an error. Otherwise RenewSession gives the answer.
void CVManager::checkValidAuth(Completion completion)
{
    const Text auth = AuthType();
    if (auth && strcasecmp(auth->c_str(), "kakao") == 0)
        return completeLater(completion, result(CVResult::kSuccess, "Success"));
    if (!auth || auth->empty()) {
        ResultPtr blank = result(CVResult::kUnknown, "Auth data in configuration.plist file is blank");
        CVDebugLog(kCVManagerClassName, __LINE__, "checkValidAuth failed. - " + blank->description());
        return completeLater(completion, blank);
    }
    const double elapsed = m_state.loginDate ? port::Clock::RealTime() - *m_state.loginDate : 0;
    if (!m_state.loginDate || elapsed <= kRefreshAfter)
        return completeLater(completion, result(CVResult::kSuccess, "Success"));
    RenewSession(elapsed, completion);
}

// A renewal that succeeds counts as a new sign-in, so the next one is a whole period away.
void CVManager::RenewSession(double elapsed, const Completion& completion)
{
    // On null, signOrFail has already answered the completion, so answering again here would run
    // it twice.
    std::shared_ptr<CVSign> sign = signOrFail(completion);
    if (!sign)
        return;
    // Shared ending of both renewals. A failure leaves loginDate alone, so the next check tries
    // again and, once the age reaches 10500, moves from refreshing to signing in.
    auto finish = [this, completion](bool renewed, const char* failure) {
        if (renewed)
            m_state.loginDate = port::Clock::RealTime();
        ResultPtr outcome =
            renewed ? result(CVResult::kSuccess, "Success") : result(CVResult::kSessionNotRenewed, failure);
        if (!renewed)
            CVDebugLog(kCVManagerClassName, __LINE__, "checkValidAuth failed. - " + outcome->description());
        if (completion)
            completion(outcome);
    };
    if (elapsed < kSignInAgainAfter)
        sign->refreshToken([finish](bool refreshed) { finish(refreshed, "RefreshToken failed"); });
    else
        sign->signIn([finish](const ResultPtr& signedIn, const Text&, const Json::Value&, const Json::Value&) {
            finish(signedIn && signedIn->isSuccess(), "Re-signIn failed");
        });
}

// Returns the module, or null after posting a failure to the completion; on null the caller must
// return without completing. The three methods after it follow the same contract.
std::shared_ptr<CVSign> CVManager::signOrFail(const Completion& completion) const
{
    if (!m_state.sign)
        completeLater(completion, result(CVResult::kRequestFailed, "Sign Component is nil"));
    return m_state.sign;
}

std::shared_ptr<CVCommunity> CVManager::communityOrFail(const Completion& completion) const
{
    if (!m_state.community)
        completeLater(completion, result(CVResult::kRequestFailed, "Community Component is nil"));
    return m_state.community;
}

std::shared_ptr<QCMConnector> CVManager::pushOrFail(const Completion& completion) const
{
    if (!m_state.pushController)
        completeLater(completion, result(CVResult::kRequestFailed, "Push Component is nil"));
    return m_state.pushController;
}

std::shared_ptr<CVKakaoAdapter> CVManager::kakaoOrFail(const Completion& completion) const
{
    if (!m_state.kakaoAdapter)
        completeLater(completion, result(CVResult::kRequestFailed, "Kakao Component is nil"));
    return m_state.kakaoAdapter;
}

void CVManager::changeDelegate()
{
    port::Application& application = port::Application::sharedApplication();
    // Taking over twice must not make the proxy its own forwarding target.
    if (application.delegate() != m_cvAppDelegate.get())
        m_delegate = application.delegate();
    application.setDelegate(m_cvAppDelegate.get());
}

// Gives the application its former delegate back and returns the session to its initial state.
void CVManager::shutDown()
{
    port::Application& application = port::Application::sharedApplication();
    // Restores only while the proxy is still installed, so a delegate set by someone else since
    // then is left in place. This must happen before m_cvAppDelegate is replaced, because the
    // application was given a raw pointer to it.
    if (application.delegate() == m_cvAppDelegate.get())
        application.setDelegate(m_delegate);
    m_delegate = nullptr;
    m_cvAppDelegate = CVAppDelegate::init();
    // Assigned in place, so the areas that are not rebuilt still work on the same state object.
    m_state = CVSessionState();
    // Replies still under way reach the areas that keep no state of their own; the others
    // start afresh.
    m_gameLog = std::make_unique<CVSessionGameLog>(m_state);
    m_views = std::make_unique<CVSessionViews>(*this, m_state);
    m_images = std::make_unique<CVSessionImages>();
}

void CVManager::clearKeychainData(Completion completion)
{
    CVDebugLog(kCVManagerClassName, __LINE__, "clearKeychainData");
    auto alert =
        std::make_shared<port::ui::AlertView>(std::string("Data clear"), "Do you want to clear the keychain data?",
                                              std::string("Yes"), std::vector<std::string>{"No"});
    alert->SetDelegate(this);
    alert->Show();
    // Reports success as soon as the alert is shown, before the player answers, so it does not
    // tell whether anything was cleared. The clearing happens in ClickedButtonAtIndex.
    if (completion)
        completion(result(CVResult::kSuccess, "Success"));
}

void CVManager::ClickedButtonAtIndex(port::ui::AlertView&, int buttonIndex)
{
    if (buttonIndex != kKeychainAlertYes)
        return;
    CVKeychainItem::initWithIdentifier_accessGroup(CVSign::kKeychainIdentifier, CVSign::keychainAccessGroup())->clear();
}

CVManager::Text CVManager::bundleSeedID() const
{
    CVDebugLog(kCVManagerClassName, __LINE__, "bundleSeedID");
    return CVSign::bundleSeedID();
}

Json::Value CVManager::getVersions() const
{
    Json::Value versions(Json::objectValue);
    versions["RevavurI_ZAZ"] = kVersion;
    versions["Lib_CVCommunity"] = CVCommunity::getVersion();
    versions["Lib_CVSign"] = CVSign::getVersion();
    versions["Lib_CVCommon"] = kCommonVersion;
    versions["Lib_CVPush"] = QCMConnector::getVersion();
    versions["Lib_CVBanner"] = CVBanner::getVersion();
    versions["Lib_CVPopup"] = CVPopup::getVersion();
    versions["Lib_CVKakaoAdapter"] = CVKakaoAdapter::getVersion();
    versions["Lib_CVAchievement"] = CVAchievement::getVersion();
    versions["Lib_CVCoupon"] = CVCoupon::getVersion();
    versions["Lib_CVCustomerSupport"] = CVCustomerSupport::getVersion();
    return versions;
}

// Turns a result into a JSON error. The domain is fixed and not taken from the result; a null
// result gives kUnknown with an empty description.
Json::Value CVManager::ErrorValue(const ResultPtr& outcome)
{
    Json::Value error(Json::objectValue);
    error["domain"] = "corvanes";
    error["code"] = outcome ? outcome->response() : CVResult::kUnknown;
    error["description"] = outcome ? outcome->message().value_or("") : "";
    return error;
}

// Absent until getSecurityKey_completion has stored a pair. The log entry names the call and
// leaves the value out.
CVManager::Text CVManager::getCryptoKey() const
{
    CVDebugLog(kCVManagerClassName, __LINE__, "getCryptoKey");
    return m_state.cryptoKey;
}

CVManager::Text CVManager::getCryptoIv() const
{
    CVDebugLog(kCVManagerClassName, __LINE__, "getCryptoIv");
    return m_state.cryptoInitVector;
}
