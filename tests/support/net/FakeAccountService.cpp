/*
 * Plays the publisher's account web service: Configuration hands out the addresses, and Take
 * matches each incoming request to a device lookup, a device sign-in, the login page or its
 * submission. Device keys and account details travel enciphered under the key and IV given to
 * SetCipher, so these must match the client's before its first request. Lookups and sign-ins are
 * recorded for the tests to read. One mutex guards the cipher settings, the accounts and both
 * records.
 */
#include "tests/support/net/FakeAccountService.h"

#include "tests/support/net/FakePublisher.h"
#include "tests/support/net/PublisherCipher.h"

#include <json/json.h>

namespace testsupport {
namespace {

constexpr const char* kDeviceUserInfix = "/device/user/";

std::string Compact(const Json::Value& value)
{
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "";
    return Json::writeString(builder, value);
}

std::string SessionCookie(const char* name, const char* value)
{
    // The domain attribute makes the cookie valid for that domain and its subdomains, and "Path=/"
    // for every path there, not just the one that set it.
    return std::string(name) + "=" + value + "; Domain=" + FakeAccountService::kCookieDomain + "; Path=/";
}

} // namespace

Json::Value FakeAccountService::Configuration()
{
    const std::pair<const char*, std::string> addresses[] = {
        {"signup_url", "/signup"},
        {"login_url", kLoginPath},
        {"signin_url", kSignInPath},
        {"channel_signin_url", kChannelSignInPath},
        {"find_login_id_url", "/find/id"},
        {"find_password_url", "/find/password"},
        {"find_no_url", "/find/none"},
        {"modify_password_url", "/modify/password"},
        {"mobile_confirm_url", "/mobile/confirm"},
        {"nation_list_url", "/nations"},
        {"mobile_auth_url", kMobileAuthPath},
        {"login_result_url", "/login/result"},
        {"login_complete_url", kLoginCompletePath},
        {"fb_signin_catch_url", kFacebookCatchPath},
        {"modify_id_url", "/modify/id"},
        {"modify_id_complete_url", "/modify/id/complete"},
        {"modify_password_complete_url", "/modify/password/complete"},
        {"modify_phone_number_url", "/modify/phone"},
        {"modify_phone_number_complete_url", "/modify/phone/complete"},
        {"set_profile_url", "/profile/set"},
        {"set_profile_complete_url", "/profile/set/complete"},
        {"policy_url", "/policy"},
        {"stipulation_url", "/stipulation"},
        {"profile_url", kProfilePath},
        {"refresh_token_url", "/token/refresh"},
    };
    // Every address is turned into a full plain-HTTP URL on the fake publisher. The constants are
    // the same ones Take and the login page use, so an advertised address and the path served for
    // it stay in step.
    Json::Value configuration(Json::objectValue);
    for (const auto& address : addresses)
        configuration[address.first] = FakePublisher::HttpUrl(address.second);
    return configuration;
}

Json::Value FakeAccountService::CommonCsList()
{
    // The same addresses in a second shape: an array of objects with "key" and "value" instead of
    // one object with a member per address. Deriving it from Configuration keeps the two from
    // drifting apart.
    const Json::Value configuration = Configuration();
    Json::Value list(Json::arrayValue);
    for (const std::string& key : configuration.getMemberNames()) {
        Json::Value entry(Json::objectValue);
        entry["key"] = key;
        entry["value"] = configuration[key];
        list.append(entry);
    }
    return list;
}

std::string FakeAccountService::LoginCompleteTarget()
{
    // Unlike the configured addresses this one is HTTPS, and it carries a query, so it is not
    // identical to the configured "login_complete_url".
    return FakePublisher::HttpsUrl(std::string(kLoginCompletePath) + "?session=web");
}

void FakeAccountService::SetCipher(const std::string& keyHex, const std::string& ivHex)
{
    // Both halves change under one lock, so no request sees a new key with an old IV. Device keys
    // already recorded keep the result they had under the former pair.
    std::lock_guard<std::mutex> lock(m_mutex);
    m_keyHex = keyHex;
    m_ivHex = ivHex;
}

void FakeAccountService::AddDevice(const std::string& deviceKey, const FakeAccount& account)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // The key is stored in plain form, since DeviceUser looks it up after deciphering. Adding the
    // same device again replaces its account.
    m_accounts[deviceKey] = account;
}

std::optional<FakeAccountService::Answer> FakeAccountService::Take(const FakeRequestRecord& record)
{
    // The device's enciphered key is the last part of the path, so this is a prefix match and the
    // remainder is passed on as hex. The other routes compare the whole path.
    const std::string deviceUser = std::string(kProfilePath) + kDeviceUserInfix;
    if (record.method == "GET" && record.path.compare(0, deviceUser.size(), deviceUser) == 0)
        return DeviceUser(record.path.substr(deviceUser.size()));
    if (record.method == "POST" && (record.path == std::string(kSignInPath) + "ByDevice" ||
                                    record.path == std::string(kChannelSignInPath) + "WithDevice"))
        return SignIn(record);
    if (record.method == "GET" && record.path == kLoginPath)
        return LoginPage();
    if (record.method == "GET" && record.path == kLoginSubmitPath)
        return LoginSubmit();
    // An empty result means the request is not an account request, leaving the caller to answer it
    // some other way.
    return std::nullopt;
}

FakeAccountService::Answer FakeAccountService::DeviceUser(const std::string& hexKey)
{
    // Must come before the lock: Decipher takes the same non-recursive mutex, and calling it with
    // the mutex held would deadlock.
    const std::optional<std::string> deviceKey = Decipher(hexKey);
    std::lock_guard<std::mutex> lock(m_mutex);
    // Recorded before the search, so unknown devices and undecipherable keys, kept as nullopt,
    // show up in DeviceLookups too.
    m_deviceLookups.push_back(deviceKey);
    auto found = deviceKey ? m_accounts.find(*deviceKey) : m_accounts.end();
    if (found == m_accounts.end())
        return Answer{"{\"code\":404}", {}};
    const FakeAccount& account = found->second;
    Json::Value reply(Json::objectValue);
    // The lock is still held here, as both the cipher pair and the account reference into the map
    // need it. Identity values go out enciphered, while the setting flags stay plain.
    reply["encryptedCn"] = PublisherCipher::EncipherHex(account.cn, m_keyHex, m_ivHex);
    reply["encryptedEmailId"] = PublisherCipher::EncipherHex(account.emailId, m_keyHex, m_ivHex);
    reply["encryptedFacebookId"] = PublisherCipher::EncipherHex(account.facebookId, m_keyHex, m_ivHex);
    reply["encryptedMobileNumber"] = PublisherCipher::EncipherHex(account.mobileNumber, m_keyHex, m_ivHex);
    reply["emailIdSettingFlag"] = account.emailIdSetting;
    reply["facebookIdSettingFlag"] = account.facebookIdSetting;
    reply["mobileNumberSettingFlag"] = account.mobileNumberSetting;
    return Answer{Compact(reply), {}};
}

FakeAccountService::Answer FakeAccountService::SignIn(const FakeRequestRecord& record)
{
    FakeSignIn signIn;
    signIn.path = record.path;
    signIn.fields = record.params;
    // The raw fields are kept whatever happens. Without this parameter the recorded device key is
    // left unset, and the sign-in is still stored and answered.
    auto key = record.params.find("encryptedDeviceKey");
    if (key != record.params.end())
        signIn.deviceKey = Decipher(key->second);
    std::lock_guard<std::mutex> lock(m_mutex);
    m_signIns.push_back(signIn);
    // The reply is the same for every sign-in and does not consult m_accounts, so tests check who
    // signed in through SignIns.
    return Answer{kSignInReply, {}};
}

FakeAccountService::Answer FakeAccountService::LoginPage()
{
    // The first link leads to LoginSubmit, which completes the web login. The Facebook and mobile
    // links point at configured addresses that Take does not answer, and the "type" query tells
    // the two mobile searches apart.
    const std::string page = std::string("<html><body><h1>Sign in</h1>") + "<p><a href=\"" + kLoginSubmitPath +
                             "\">Sign in</a></p>" + "<p><a href=\"" + kFacebookCatchPath +
                             "?from=page\">Sign in with Facebook</a></p>" + "<p><a href=\"" + kMobileAuthPath +
                             "?type=findLoginId\">Find my id</a></p>" + "<p><a href=\"" + kMobileAuthPath +
                             "?type=findPassword\">Find my password</a></p></body></html>";
    return Answer{page, {}};
}

FakeAccountService::Answer FakeAccountService::LoginSubmit()
{
    Answer answer;
    // A redirect that sets the session cookies on its way, so a browser already holds all six when
    // it requests the completion address.
    answer.options.status = 302;
    answer.options.location = LoginCompleteTarget();
    answer.options.setCookies = {
        SessionCookie("PersistentToken", kWebPersistentToken),
        SessionCookie("PublicToken", kWebPublicToken),
        SessionCookie("SecureToken", kWebSecureToken),
        SessionCookie("UserNumber", kWebUserNumber),
        SessionCookie("userToken", kWebUserToken),
        SessionCookie("DisplayCn", kWebDisplayCn),
    };
    return answer;
}

std::optional<std::string> FakeAccountService::Decipher(const std::string& hex) const
{
    // Locks for itself, so callers must not hold m_mutex. The pair in force at this moment is
    // used, not the one set when the device was added.
    std::lock_guard<std::mutex> lock(m_mutex);
    return PublisherCipher::DecipherHex(hex, m_keyHex, m_ivHex);
}

std::vector<std::optional<std::string>> FakeAccountService::DeviceLookups() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_deviceLookups;
}

std::vector<FakeSignIn> FakeAccountService::SignIns() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_signIns;
}

} // namespace testsupport
