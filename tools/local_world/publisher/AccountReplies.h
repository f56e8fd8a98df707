#pragma once
// The account service's reply bodies, as the world and the tests' account fake send them.
// Enciphered values are AES-128-CBC under the configuration service's key and vector, as
// upper-case hex.

#include "tools/local_world/publisher/AccountSession.h"
#include "tools/local_world/publisher/PublisherAccount.h"

#include <string>

namespace localworld {

class AccountReplies {
  public:
    // What a lookup of an unknown device, Facebook id or user answers.
    static constexpr const char* kNotFound = "{\"code\":404}";

    // The device-user lookup: "encryptedCn", "encryptedEmailId", "encryptedFacebookId",
    // "encryptedMobileNumber" and the three setting flags.
    static std::string DeviceUser(const PublisherAccount& account, const std::string& keyHex, const std::string& ivHex);
    // The user read: {"userId","mobileNumber"} enciphered as a whole.
    static std::string ModifiedUser(const PublisherAccount& account, const std::string& keyHex,
                                    const std::string& ivHex);
    // <response> with "errorCode" 0 and the session's "clients", "cookies" and "servers".
    static std::string SignIn(const AccountSession& session);
    // <response> with the error code alone.
    static std::string SignInRefused(int errorCode);
    // <refreshToken><publicToken>...</publicToken></refreshToken>
    static std::string Refreshed(const std::string& publicToken);
};

} // namespace localworld
