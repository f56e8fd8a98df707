#include "tools/local_world/publisher/AccountReplies.h"

#include "tests/support/net/CompactJson.h"
#include "tests/support/net/publisher/PublisherCipher.h"

#include <json/json.h>

namespace localworld {
namespace {

std::string Element(const std::string& name, const std::string& content)
{
    return "<" + name + ">" + content + "</" + name + ">";
}

} // namespace

std::string AccountReplies::DeviceUser(const PublisherAccount& account, const std::string& keyHex,
                                       const std::string& ivHex)
{
    auto enciphered = [&keyHex, &ivHex](const std::string& plain) {
        return testsupport::PublisherCipher::EncipherHex(plain, keyHex, ivHex);
    };
    Json::Value reply(Json::objectValue);
    reply["encryptedCn"] = enciphered(account.cn);
    reply["encryptedEmailId"] = enciphered(account.emailId);
    reply["encryptedFacebookId"] = enciphered(account.facebookId);
    reply["encryptedMobileNumber"] = enciphered(account.mobileNumber);
    reply["emailIdSettingFlag"] = account.emailIdSetting;
    reply["facebookIdSettingFlag"] = account.facebookIdSetting;
    reply["mobileNumberSettingFlag"] = account.mobileNumberSetting;
    return testsupport::CompactJson::Write(reply);
}

std::string AccountReplies::ModifiedUser(const PublisherAccount& account, const std::string& keyHex,
                                         const std::string& ivHex)
{
    Json::Value user(Json::objectValue);
    user["userId"] = account.emailId;
    user["mobileNumber"] = account.mobileNumber;
    return testsupport::PublisherCipher::EncipherHex(testsupport::CompactJson::Write(user), keyHex, ivHex);
}

std::string AccountReplies::SignIn(const AccountSession& session)
{
    return Element("response",
                   Element("errorCode", "0") +
                       Element("clients", Element("cn", session.userNumber) + Element("DisplayCn", session.displayCn)) +
                       Element("cookies", Element("PublicToken", session.publicToken) +
                                              Element("SecureToken", session.secureToken)) +
                       Element("servers", Element("PersistentSignToken", session.persistentToken) +
                                              Element("userToken", session.userToken)));
}

std::string AccountReplies::SignInRefused(int errorCode)
{
    return Element("response", Element("errorCode", std::to_string(errorCode)));
}

std::string AccountReplies::Refreshed(const std::string& publicToken)
{
    return Element("refreshToken", Element("publicToken", publicToken));
}

} // namespace localworld
