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
#include "sdk/support/CVCustomerSupport.h"

#include <strings.h>

namespace {

constexpr double kRefreshAfter = 9900;
constexpr double kSignInAgainAfter = 10500;
constexpr int kAllowPush = 0;

std::string Described(const CVManager::ResultPtr& result)
{
    return result ? result->description() : "(null)";
}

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
    return token ? "(" + std::to_string(token->size()) + " characters)" : "(null)";
}

} // namespace

CVManager& CVManager::sharedInstance()
{
    static CVManager manager;
    return manager;
}

CVManager::CVManager() : m_cvAppDelegate(CVAppDelegate::init()) {}

CVManager::ResultPtr CVManager::result(int32_t code, const std::string& message)
{
    return CVResult::initWithDomain_response_message(std::string(CVResult::kDomain), code, message);
}

void CVManager::completeLater(const Completion& completion, const ResultPtr& result)
{
    if (!completion)
        return;
    port::MainThreadQueue::Post([completion, result] { completion(result); });
}

bool CVManager::isKakaoMode() const
{
    return AuthType() == std::optional<std::string>("kakao");
}

void CVManager::initialize_pushRegistrationId_completion(const std::string& configurationName,
                                                         const Text& pushRegistrationId, Completion completion)
{
    std::shared_ptr<CVConfiguration> configuration = CVConfiguration::sharedConfiguration();
    configuration->loadFromFile(configurationName);
    CVDebugLog(kCVManagerClassName, __LINE__, "CVConfiguration:" + configuration->description());
    port::CookieStore::DeleteAll();
    ResetSession();
    m_configurationName = configurationName;
    makeImageData();
    CVDebugLog(kCVManagerClassName, __LINE__, "Device Token : " + RedactedToken(m_deviceToken));
    StorePushToken(pushRegistrationId);
    DIV2Controller::getCommonCs_completion(
        configurationName, [this, configurationName, completion](bool success, const Json::Value& list) {
            OnCommonCs(configurationName, success, list, completion);
        });
}

void CVManager::ResetSession()
{
    m_commonCs = Json::Value(Json::objectValue);
    m_userKey = std::string();
    m_nickname.clear();
    m_profileImage.clear();
    m_thumbnailImage.clear();
    m_introduceText.clear();
    m_facebookId.clear();
    m_loginDate.reset();
    m_channelAvailableAPI = CVChannelAvailableAPI::initWithAuthType(AuthType());
    m_isFirstLaunching = false;
}

void CVManager::StorePushToken(const Text& pushRegistrationId)
{
    const Text token = m_deviceToken && !m_deviceToken->empty() ? m_deviceToken : pushRegistrationId;
    if (!token || token->empty()) {
        m_pushController.reset();
        return;
    }
    if (port::UserDefaults::Text(kPushIdKey).value_or("").empty())
        m_isFirstLaunching = true;
    port::UserDefaults::Set(kPushIdKey, *token);
    port::UserDefaults::Synchronize();
}

void CVManager::OnCommonCs(const std::string& configurationName, bool success, const Json::Value& list,
                           Completion completion)
{
    const Text gameCode = CVConfiguration::sharedConfiguration()->gameCode();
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
    m_commonCs = list;
    CVDebugLog(kCVManagerClassName, __LINE__, "getCommonCs:" + Custom::getJsonString(list).value_or(""));
    if (ResultPtr failure = CreateModules())
        return Fail("getCommonCs failed. - ", failure, completion);
    getSecurityKey_completion(configurationName,
                              [this, completion](const ResultPtr& security) { OnSecurity(security, completion); });
}

CVManager::ResultPtr CVManager::CreateModules()
{
    const Text gameCode = CVConfiguration::sharedConfiguration()->gameCode();
    if (isKakaoMode()) {
        // A run in the other mode may have left its modules.
        m_sign.reset();
        m_community.reset();
        m_kakaoAdapter = CVKakaoAdapter::init();
        CVDebugLog(kCVManagerClassName, __LINE__, "KAKAO SDK Version:" + port::KakaoClient::Version());
    } else {
        m_kakaoAdapter.reset();
        m_sign = CVSign::initWithDictionary_gameCode_authType(m_commonCs, gameCode, AuthType().value_or(""));
        if (!m_sign)
            return result(CVResult::kRequestFailed, "Sign Component is nil");
        m_community = CVCommunity::initWithDictionary_gameCode(m_commonCs, gameCode);
        if (!m_community)
            return result(CVResult::kRequestFailed, "Community Component is nil");
    }
    if (!m_pushController)
        m_pushController =
            QCMConnector::initWithDictionary_gameCode_launchOptions(m_commonCs, gameCode, m_launchOptions);
    if (!m_pushController)
        return result(CVResult::kRequestFailed, "Push Component is nil");
    m_launchOptions = Json::Value();
    m_corvaneLog = CorvaneLog::initWithDictionary_gameCode(m_commonCs, gameCode);
    return nullptr;
}

void CVManager::OnSecurity(const ResultPtr& security, const Completion& completion)
{
    if (!security || !security->isSuccess())
        return Fail("getSecurityKey failed. - ", security, completion);
    if (m_isFirstLaunching && m_pushController) {
        m_isFirstLaunching = false;
        SendFirstRegistration();
    }
    m_corvaneLog->gameStart(isKakaoMode() ? "003" : "001");
    if (completion)
        completion(security);
}

void CVManager::SendFirstRegistration()
{
    const Text registrationId = port::UserDefaults::Text(kPushIdKey);
    if (!registrationId)
        return;
    m_pushController->sendUpdatePushInfo_registrationId_pushAllowFlag_userKey_completion(
        pushCookie(), registrationId, kAllowPush, std::nullopt, [](const ResultPtr& outcome) {
            if (outcome && outcome->isSuccess())
                return;
            port::UserDefaults::Set(kPushIdKey, "");
            port::UserDefaults::Synchronize();
        });
}

std::string CVManager::pushCookie() const
{
    return "PublicToken=" + (m_sign ? m_sign->publicToken() : std::string("(null)"));
}

void CVManager::getSecurityKey_completion(const std::string& configurationName, Completion completion)
{
    CVDebugLog(kCVManagerClassName, __LINE__, "getSecurityKey:" + configurationName);
    DIV2Controller::getSecurity_completion(configurationName,
                                           [this, completion](bool success, const Text& key, const Text& iv) {
                                               if (!success || !key || !iv) {
                                                   if (completion)
                                                       completion(result(CVResult::kRequestFailed, "No security"));
                                                   return;
                                               }
                                               m_cryptoKey = key;
                                               m_cryptoInitVector = iv;
                                               if (!isKakaoMode()) {
                                                   if (m_community)
                                                       m_community->setCryptoOption_initVector(key, iv);
                                                   if (m_sign)
                                                       m_sign->setCryptoOption_initVector(*key, *iv);
                                               }
                                               if (m_pushController)
                                                   m_pushController->setCryptoOption_initVector(*key, *iv);
                                               if (completion)
                                                   completion(result(CVResult::kSuccess, "Success"));
                                           });
}

void CVManager::isAccessPermission_isCheckValidAuth_completion(const Text& name, int checkValidAuth,
                                                               Completion completion)
{
    if (!m_channelAvailableAPI || !m_channelAvailableAPI->isAvailable(name)) {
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
    const double elapsed = m_loginDate ? port::Clock::RealTime() - *m_loginDate : 0;
    if (!m_loginDate || elapsed <= kRefreshAfter)
        return completeLater(completion, result(CVResult::kSuccess, "Success"));
    RenewSession(elapsed, completion);
}

// A renewal that succeeds counts as a new sign-in, so the next one is a whole period away.
void CVManager::RenewSession(double elapsed, const Completion& completion)
{
    std::shared_ptr<CVSign> sign = signOrFail(completion);
    if (!sign)
        return;
    auto finish = [this, completion](bool renewed, const char* failure) {
        if (renewed)
            m_loginDate = port::Clock::RealTime();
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

std::shared_ptr<CVSign> CVManager::signOrFail(const Completion& completion) const
{
    if (!m_sign)
        completeLater(completion, result(CVResult::kRequestFailed, "Sign Component is nil"));
    return m_sign;
}

std::shared_ptr<CVCommunity> CVManager::communityOrFail(const Completion& completion) const
{
    if (!m_community)
        completeLater(completion, result(CVResult::kRequestFailed, "Community Component is nil"));
    return m_community;
}

std::shared_ptr<QCMConnector> CVManager::pushOrFail(const Completion& completion) const
{
    if (!m_pushController)
        completeLater(completion, result(CVResult::kRequestFailed, "Push Component is nil"));
    return m_pushController;
}

std::shared_ptr<CVKakaoAdapter> CVManager::kakaoOrFail(const Completion& completion) const
{
    if (!m_kakaoAdapter)
        completeLater(completion, result(CVResult::kRequestFailed, "Kakao Component is nil"));
    return m_kakaoAdapter;
}

void CVManager::changeDelegate()
{
    port::Application& application = port::Application::sharedApplication();
    // Taking over twice must not make the proxy its own forwarding target.
    if (application.delegate() != m_cvAppDelegate.get())
        m_delegate = application.delegate();
    application.setDelegate(m_cvAppDelegate.get());
}

void CVManager::shutDown()
{
    port::Application& application = port::Application::sharedApplication();
    if (application.delegate() == m_cvAppDelegate.get())
        application.setDelegate(m_delegate);
    *this = CVManager();
}

void CVManager::clearKeychainData(Completion completion)
{
    CVDebugLog(kCVManagerClassName, __LINE__, "clearKeychainData");
    auto alert =
        std::make_shared<port::ui::AlertView>(std::string("Data clear"), "Do you want to clear the keychain data?",
                                              std::string("Yes"), std::vector<std::string>{"No"});
    alert->SetDelegate(this);
    alert->Show();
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
