#pragma once
// The publisher's account service inside FakePublisher, read on the wire's own terms:
// - GET kProfilePath + "/device/user/<enciphered device key>": the device's account as
//   JSON with the hex-enciphered "encryptedCn", "encryptedEmailId", "encryptedFacebookId"
//   and "encryptedMobileNumber" and the three setting flags, or {"code":404} when the
//   device has none;
// - POST kSignInPath + "ByDevice" and kChannelSignInPath + "WithDevice": the sign-in
//   reply kSignInReply (XML); the enciphered device key is deciphered and kept;
// - GET kLoginPath: the sign-in page, whose links lead to kLoginSubmitPath (a 302 to the
//   login-complete address under https with a query, setting the six session cookies of
//   the web sign-in on kCookieDomain), the Facebook catch and the find-id and
//   find-password marks.
// Configuration() is a remote configuration whose keys all point at the fake. The device
// key and values are enciphered with the fake's own cipher under the key and vector given
// to SetCipher. Scripted replies of FakePublisher take the place of these answers.
// Thread-safe.

#include "tests/support/net/FakeReplyOptions.h"
#include "tests/support/net/FakeRequestRecord.h"

#include <json/value.h>

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

struct FakeAccount {
    std::string cn;
    std::string emailId;
    std::string facebookId;
    std::string mobileNumber;
    bool emailIdSetting = false;
    bool facebookIdSetting = false;
    bool mobileNumberSetting = false;
};

struct FakeSignIn {
    std::string path;
    // Form fields as sent.
    std::map<std::string, std::string> fields;
    // The deciphered "encryptedDeviceKey"; absent when it does not decipher.
    std::optional<std::string> deviceKey;
};

class FakeAccountService {
  public:
    static constexpr const char* kCookieDomain = "publisher.test";
    static constexpr const char* kProfilePath = "/profile";
    static constexpr const char* kSignInPath = "/signin";
    static constexpr const char* kChannelSignInPath = "/channel/signin";
    static constexpr const char* kLoginPath = "/login";
    static constexpr const char* kLoginSubmitPath = "/login/submit";
    static constexpr const char* kLoginCompletePath = "/login/complete";
    static constexpr const char* kFacebookCatchPath = "/login/facebook";
    static constexpr const char* kMobileAuthPath = "/mobile/auth";
    // What the sign-in requests answer.
    static constexpr const char* kSignInReply =
        "<response><errorCode>0</errorCode><clients><cn>1001</cn><DisplayCn>P-1001</DisplayCn></clients>"
        "<cookies><PublicToken>pub</PublicToken><SecureToken>sec</SecureToken></cookies><servers>"
        "<PersistentSignToken>pst</PersistentSignToken><userToken>ut</userToken></servers></response>";
    // The session the sign-in page's submit link sets as cookies.
    static constexpr const char* kWebUserNumber = "2002";
    static constexpr const char* kWebDisplayCn = "P-2002";
    static constexpr const char* kWebPublicToken = "web-pub";
    static constexpr const char* kWebSecureToken = "web-sec";
    static constexpr const char* kWebPersistentToken = "web-pst";
    static constexpr const char* kWebUserToken = "web-ut";

    struct Answer {
        std::string body;
        FakeReplyOptions options;
    };

    // Every address an account screen or the sign-in engine reads, on the fake.
    static Json::Value Configuration();
    // The same as the configuration service lists it: {"key", "value"} objects.
    static Json::Value CommonCsList();
    // The address the sign-in page's submit link is sent on to.
    static std::string LoginCompleteTarget();

    void SetCipher(const std::string& keyHex, const std::string& ivHex);
    // The account of a device key (plain).
    void AddDevice(const std::string& deviceKey, const FakeAccount& account);

    // The service's answer when the request is one of its own.
    std::optional<Answer> Take(const FakeRequestRecord& record);

    // Deciphered device keys of the device-user lookups, oldest first (absent: did not decipher).
    std::vector<std::optional<std::string>> DeviceLookups() const;
    std::vector<FakeSignIn> SignIns() const;

  private:
    Answer DeviceUser(const std::string& hexKey);
    Answer SignIn(const FakeRequestRecord& record);
    static Answer LoginPage();
    static Answer LoginSubmit();
    std::optional<std::string> Decipher(const std::string& hex) const;

    mutable std::mutex m_mutex;
    std::string m_keyHex;
    std::string m_ivHex;
    std::map<std::string, FakeAccount> m_accounts;
    std::vector<std::optional<std::string>> m_deviceLookups;
    std::vector<FakeSignIn> m_signIns;
};

} // namespace testsupport
