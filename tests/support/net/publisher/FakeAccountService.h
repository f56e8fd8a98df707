#pragma once
// The publisher's account service inside FakePublisher, read on the wire's own terms:
// - GET kProfilePath + "/device/user/<hex>": the account of an enciphered device key, or
//   of an enciphered Facebook id tied to one, as JSON with the hex-enciphered
//   "encryptedCn", "encryptedEmailId", "encryptedFacebookId" and "encryptedMobileNumber"
//   and the three setting flags, or {"code":404} when there is none;
// - POST kSignInPath + "ByDevice", kChannelSignInPath + "WithDevice" and kSignInPath
//   (persistent token): the sign-in reply kSignInReply (XML); an enciphered device key is
//   deciphered and kept;
// - GET kRefreshPath: <refreshToken><publicToken>kRefreshedToken</publicToken></refreshToken>;
// - PUT kProfilePath + "/device/user" (form "encryptedFacebookId"): {"result":true,"msg":"ok"},
//   or {"code":3,"msg":"FAIL_ALREADYUSED_ANOTHERACCOUNT"} for a Facebook id another account has;
// - PUT kProfilePath + "/device/user/disconnect/facebook": {"result":true};
// - GET kProfilePath + "/device/count": {"deviceCount":kDeviceCount};
// - PUT kProfilePath + "/device/disconnect": {"result":true};
// - GET kProfilePath + "/v2-1/access/last-login?cn=...": kLastLoginReply;
// - GET kProfilePath + "/v2-2/users/<enciphered user number>": the account's
//   {"userId","mobileNumber"} as enciphered upper-case hex text, or {"code":404};
// - the account web pages of FakeAccountPages.
// Configuration() is a remote configuration whose keys all point at the fake. The replies
// are the local world's (localworld::AccountReplies), enciphered under the key and vector
// given to SetCipher.
// Scripted replies of FakePublisher take the place of these answers. Thread-safe.

#include "tests/support/net/FakeRequestRecord.h"
#include "tests/support/net/publisher/FakeAccountPages.h"
#include "tools/local_world/publisher/PublisherAccount.h"

#include <json/value.h>

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

using FakeAccount = localworld::PublisherAccount;

struct FakeSignIn {
    std::string path;
    // Form fields as sent.
    std::map<std::string, std::string> fields;
    // The deciphered "encryptedDeviceKey"; absent when there is none or it does not decipher.
    std::optional<std::string> deviceKey;
};

class FakeAccountService {
  public:
    using Answer = FakeAccountAnswer;

    static constexpr const char* kCookieDomain = FakeAccountPages::kCookieDomain;
    static constexpr const char* kProfilePath = "/profile";
    static constexpr const char* kSignInPath = "/signin";
    static constexpr const char* kChannelSignInPath = "/channel/signin";
    static constexpr const char* kRefreshPath = "/token/refresh";
    static constexpr const char* kLoginPath = FakeAccountPages::kLoginPath;
    static constexpr const char* kLoginSubmitPath = FakeAccountPages::kLoginSubmitPath;
    static constexpr const char* kLoginCompletePath = FakeAccountPages::kLoginCompletePath;
    static constexpr const char* kFacebookCatchPath = FakeAccountPages::kFacebookCatchPath;
    static constexpr const char* kMobileAuthPath = FakeAccountPages::kMobileAuthPath;
    // What the sign-in requests answer.
    static constexpr const char* kSignInReply =
        "<response><errorCode>0</errorCode><clients><cn>1001</cn><DisplayCn>P-1001</DisplayCn></clients>"
        "<cookies><PublicToken>pub</PublicToken><SecureToken>sec</SecureToken></cookies><servers>"
        "<PersistentSignToken>pst</PersistentSignToken><userToken>ut</userToken></servers></response>";
    // A sign-in reply that gives no user token: the token request after it fails.
    static constexpr const char* kSignInReplyWithoutToken =
        "<response><errorCode>0</errorCode><clients><cn>1001</cn><DisplayCn>P-1001</DisplayCn></clients>"
        "<cookies><PublicToken>pub</PublicToken><SecureToken>sec</SecureToken></cookies><servers>"
        "<PersistentSignToken>pst</PersistentSignToken></servers></response>";
    static constexpr const char* kRefreshedToken = "NEW+TOKEN";
    static constexpr int kDeviceCount = 2;
    static constexpr const char* kLastLoginReply = "[{\"cn\":\"1001\",\"lastLogin\":\"20231114\"}]";
    static constexpr const char* kWebUserNumber = FakeAccountPages::kWebUserNumber;
    static constexpr const char* kWebDisplayCn = FakeAccountPages::kWebDisplayCn;
    static constexpr const char* kWebPublicToken = FakeAccountPages::kWebPublicToken;
    static constexpr const char* kWebSecureToken = FakeAccountPages::kWebSecureToken;
    static constexpr const char* kWebPersistentToken = FakeAccountPages::kWebPersistentToken;
    static constexpr const char* kWebUserToken = FakeAccountPages::kWebUserToken;

    // Every address an account screen or the sign-in engine reads, on the fake.
    static Json::Value Configuration();
    // The same as the configuration service lists it: {"key", "value"} objects.
    static Json::Value CommonCsList();
    // The address the sign-in page's submit link is sent on to.
    static std::string LoginCompleteTarget();

    void SetCipher(const std::string& keyHex, const std::string& ivHex);
    // The account of a device key (plain).
    void AddDevice(const std::string& deviceKey, const FakeAccount& account);
    // An account that already has the Facebook id (plain); no device is tied to it.
    void AddFacebookAccount(const FakeAccount& account);

    // The service's answer when the request is one of its own.
    std::optional<Answer> Take(const FakeRequestRecord& record);

    // Deciphered keys of the device-user lookups (device keys or Facebook ids), oldest
    // first (absent: did not decipher).
    std::vector<std::optional<std::string>> DeviceLookups() const;
    std::vector<FakeSignIn> SignIns() const;
    // Deciphered Facebook ids the service tied to the signed-in account.
    std::vector<std::string> LinkedFacebookIds() const;
    // Deciphered user numbers of the modified-user reads.
    std::vector<std::optional<std::string>> UserReads() const;

  private:
    Answer DeviceUser(const std::string& hex);
    Answer SignIn(const FakeRequestRecord& record);
    Answer LinkFacebookId(const FakeRequestRecord& record);
    Answer ModifiedUser(const std::string& hex);
    std::optional<std::string> Decipher(const std::string& hex) const;
    const FakeAccount* FindAccount(const std::string& deviceKeyOrFacebookId) const;

    mutable std::mutex m_mutex;
    std::string m_keyHex;
    std::string m_ivHex;
    std::map<std::string, FakeAccount> m_accounts;
    std::vector<FakeAccount> m_facebookAccounts;
    std::vector<std::optional<std::string>> m_deviceLookups;
    std::vector<FakeSignIn> m_signIns;
    std::vector<std::string> m_linkedFacebookIds;
    std::vector<std::optional<std::string>> m_userReads;
};

} // namespace testsupport
