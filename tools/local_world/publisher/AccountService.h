#pragma once
// The publisher's account service and sign-in pages on the wire, over the world's
// accounts (PublisherAccounts); paths are under the services' root. Device keys, Facebook
// ids and user numbers in paths and forms are enciphered (AccountReplies' cipher).
// - GET kDeviceUserPath + "<hex>": the account the device key is tied to
//   (AccountReplies::DeviceUser), or {"code":404};
// - GET kUsersPath + "<hex user number>": AccountReplies::ModifiedUser, or {"code":404};
// - GET kDeviceCountPath with the cookie "PublicToken": {"deviceCount":N}, or {"code":401};
// - POST kSignInPath + "ByDevice" (form "encryptedDeviceKey") and kSignInPath (form
//   "persistentSignToken"): the sign-in reply of a new session, or errorCode
//   kSignInRefused; the world has no channel to check a channel's token with, so the
//   channel sign-in with a device (kChannelSignInPath + "WithDevice") is a sign-in by the
//   device key alone, and the one without (kChannelSignInPath) is refused;
// - GET kRefreshPath?publicToken=..&secureToken=..: a new public token, or an empty
//   <refreshToken>;
// - GET kLoginPath (the SDK's query: "encryptedDeviceKey", "userId", ...): the sign-in
//   page, a form of e-mail id and password posted to kLoginSubmitPath with the device key;
// - POST kLoginSubmitPath: for the account's own password, a 302 to kLoginCompletePath
//   with the session's six cookies, the device tied to the account; else the page again
//   with a notice, which after repeated failures for the e-mail id or the device says how
//   long until the next attempt is taken; GET kLoginCompletePath: a short page.
// Anything else is not found. Thread-safe.

#include "tools/local_world/publisher/PublisherAccounts.h"

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace localworld {

struct AccountRequest {
    std::string method;
    // Under the services' root.
    std::string path;
    // The query as sent, without "?".
    std::string query;
    std::string body;
    // The "Cookie" header; empty when absent.
    std::string cookieHeader;
};

struct AccountAnswer {
    bool found = false;
    int status = 200;
    std::string body;
    std::string contentType;
    // A redirect's target and the cookies it sets.
    std::string location;
    std::vector<std::string> setCookies;
};

class AccountService {
  public:
    static constexpr const char* kDeviceUserPath = "/profile/device/user/";
    static constexpr const char* kUsersPath = "/profile/v2-2/users/";
    static constexpr const char* kDeviceCountPath = "/profile/device/count";
    static constexpr const char* kSignInPath = "/account/signin";
    static constexpr const char* kChannelSignInPath = "/account/channel_signin";
    static constexpr const char* kRefreshPath = "/account/refresh_token";
    static constexpr const char* kLoginPath = "/account/login";
    static constexpr const char* kLoginSubmitPath = "/account/login/submit";
    static constexpr const char* kLoginCompletePath = "/account/login_complete";
    static constexpr int kSignInRefused = 401;

    AccountService(PublisherAccounts& accounts, std::string keyHex, std::string ivHex);

    // The services' root ("http://127.0.0.1:P/publisher"), for the page's form and the
    // redirect's target.
    void SetServiceRoot(const std::string& serviceRoot);

    AccountAnswer Answer(const AccountRequest& request) const;

  private:
    AccountAnswer DeviceUser(const std::string& hex) const;
    AccountAnswer User(const std::string& hex) const;
    AccountAnswer DeviceCount(const AccountRequest& request) const;
    AccountAnswer SignIn(const AccountRequest& request) const;
    // A session of the account tied to the form's "encryptedDeviceKey".
    std::optional<AccountSession> SignInByDevice(const std::map<std::string, std::string>& form) const;
    AccountAnswer Refresh(const AccountRequest& request) const;
    AccountAnswer LoginPage(const std::string& deviceKeyHex, const std::string& emailId,
                            const std::string& notice) const;
    AccountAnswer LoginSubmit(const AccountRequest& request) const;
    // The plain text of upper-case hex enciphered under the service's key; empty when it
    // does not decipher.
    std::string Decipher(const std::string& hex) const;
    std::string ServiceRoot() const;

    PublisherAccounts& m_accounts;
    std::string m_keyHex;
    std::string m_ivHex;
    mutable std::mutex m_mutex;
    std::string m_serviceRoot;
};

} // namespace localworld
