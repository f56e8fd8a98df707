/*
 * Answers the account requests sent to the fake publisher and records what they carried. Take
 * picks a handler by method and path; the handler deciphers the hex value in the path or form,
 * looks it up among the accounts the test added where a lookup is needed, and returns a ready
 * reply, while requests it does not know go on to FakeAccountPages. One mutex guards the cipher,
 * the accounts and the records. It is not recursive, so handlers call Decipher before they lock.
 * The test has to call SetCipher before enciphered requests arrive, since reading and replying use
 * the same key and vector.
 */
#include "tests/support/net/publisher/FakeAccountService.h"

#include "tests/support/net/publisher/FakePublisher.h"
#include "tests/support/net/publisher/PublisherCipher.h"
#include "tests/support/net/publisher/PublisherConfiguration.h"
#include "tests/support/net/publisher/RequestText.h"
#include "tools/local_world/publisher/AccountReplies.h"

#include <json/json.h>

namespace testsupport {
namespace {

constexpr const char* kDeviceUserInfix = "/device/user/";
constexpr const char* kUsersInfix = "/v2-2/users/";

std::string Profile(const char* path)
{
    return std::string(FakeAccountService::kProfilePath) + path;
}

} // namespace

Json::Value FakeAccountService::Configuration()
{
    using Pages = FakeAccountPages;
    // The second member is a std::string rather than a pointer because several paths are joined
    // here, and a pointer into such a temporary would dangle.
    const std::pair<const char*, std::string> addresses[] = {
        {"signup_url", Pages::kSignUpPath},
        {"agreement_url", Pages::kAgreementPath},
        {"login_url", Pages::kLoginPath},
        {"signin_url", kSignInPath},
        {"channel_signin_url", kChannelSignInPath},
        {"find_login_id_url", Pages::kFindLoginIdPath},
        {"find_password_url", Pages::kFindPasswordPath},
        {"find_no_url", Pages::kFindNoPath},
        {"modify_password_url", Pages::kModifyPasswordPath},
        {"mobile_confirm_url", "/mobile/confirm"},
        {"nation_list_url", "/nations"},
        {"mobile_auth_url", Pages::kMobileAuthPath},
        {"login_result_url", Pages::kLoginResultPath},
        {"login_complete_url", Pages::kLoginCompletePath},
        {"fb_signin_catch_url", Pages::kFacebookCatchPath},
        {"modify_id_url", Pages::kModifyIdPath},
        {"modify_id_complete_url", std::string(Pages::kModifyIdPath) + Pages::kCompleteSuffix},
        {"modify_password_complete_url", std::string(Pages::kModifyPasswordPath) + Pages::kCompleteSuffix},
        // The phone page's address carries its own query.
        {"modify_phone_number_url", std::string(Pages::kModifyPhonePath) + "?step=1"},
        {"modify_phone_number_complete_url", std::string(Pages::kModifyPhonePath) + Pages::kCompleteSuffix},
        {"set_profile_url", Pages::kSetProfilePath},
        {"set_profile_complete_url", std::string(Pages::kSetProfilePath) + Pages::kCompleteSuffix},
        {"add_info_url", Pages::kAddInfoPath},
        {"add_info_complete_url", std::string(Pages::kAddInfoPath) + Pages::kCompleteSuffix},
        {"policy_url", Pages::kPolicyPath},
        {"stipulation_url", Pages::kStipulationPath},
        {"profile_url", kProfilePath},
        {"refresh_token_url", kRefreshPath},
    };
    Json::Value configuration(Json::objectValue);
    for (const auto& address : addresses)
        configuration[address.first] = FakePublisher::HttpUrl(address.second);
    return configuration;
}

Json::Value FakeAccountService::CommonCsList()
{
    // Built from Configuration, so the list form and the object form cannot name different
    // addresses.
    return PublisherConfiguration::EntryList(Configuration());
}

std::string FakeAccountService::LoginCompleteTarget()
{
    return FakeAccountPages::LoginCompleteTarget();
}

void FakeAccountService::SetCipher(const std::string& keyHex, const std::string& ivHex)
{
    // Key and vector change under one lock, so no reader pairs a new key with an old vector.
    std::lock_guard<std::mutex> lock(m_mutex);
    m_keyHex = keyHex;
    m_ivHex = ivHex;
}

void FakeAccountService::AddDevice(const std::string& deviceKey, const FakeAccount& account)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Adding the same device key again replaces its account.
    m_accounts[deviceKey] = account;
}

void FakeAccountService::AddFacebookAccount(const FakeAccount& account)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_facebookAccounts.push_back(account);
}

// Takes no lock itself, because the handlers lock on their own and a second lock of the same mutex
// in one thread would hang.
std::optional<FakeAccountService::Answer> FakeAccountService::Take(const FakeRequestRecord& record)
{
    const std::string& path = record.path;
    const std::string deviceUser = Profile(kDeviceUserInfix);
    const std::string users = Profile(kUsersInfix);
    // The prefix ends in a slash, so "/profile/device/user/AB12" leaves "AB12" as the enciphered
    // text.
    if (record.method == "GET" && RequestText::StartsWith(path, deviceUser))
        return DeviceUser(path.substr(deviceUser.size()));
    // Three exact paths share one handler: "/signinByDevice", "/channel/signinWithDevice" and
    // "/signin". SignIn keeps the path, so a test can tell them apart.
    if (record.method == "POST" && (path == std::string(kSignInPath) + "ByDevice" ||
                                    path == std::string(kChannelSignInPath) + "WithDevice" || path == kSignInPath))
        return SignIn(record);
    if (record.method == "GET" && path == kRefreshPath)
        return Answer{localworld::AccountReplies::Refreshed(kRefreshedToken), {}};
    if (record.method == "PUT" && path == Profile("/device/user"))
        return LinkFacebookId(record);
    // Both disconnect requests are only acknowledged: no account changes and no linked id is
    // dropped.
    if (record.method == "PUT" &&
        (path == Profile("/device/user/disconnect/facebook") || path == Profile("/device/disconnect")))
        return Answer{"{\"result\":true}", {}};
    if (record.method == "GET" && path == Profile("/device/count"))
        return Answer{"{\"deviceCount\":" + std::to_string(kDeviceCount) + "}", {}};
    if (record.method == "GET" && path == Profile("/v2-1/access/last-login"))
        return Answer{kLastLoginReply, {}};
    if (record.method == "GET" && RequestText::StartsWith(path, users))
        return ModifiedUser(path.substr(users.size()));
    // Tried last, so a page can never take over a path handled above.
    return FakeAccountPages::Take(record);
}

// The caller must hold m_mutex, and the returned pointer may be used only while it does, since it
// points into the containers. Device keys are searched first, then the ids of the Facebook
// accounts; null means neither has it.
const FakeAccount* FakeAccountService::FindAccount(const std::string& deviceKeyOrFacebookId) const
{
    auto device = m_accounts.find(deviceKeyOrFacebookId);
    if (device != m_accounts.end())
        return &device->second;
    for (const FakeAccount& account : m_facebookAccounts)
        if (account.facebookId == deviceKeyOrFacebookId)
            return &account;
    return nullptr;
}

FakeAccountService::Answer FakeAccountService::DeviceUser(const std::string& hex)
{
    // Has to come before the lock, because Decipher locks the same mutex.
    const std::optional<std::string> key = Decipher(hex);
    std::lock_guard<std::mutex> lock(m_mutex);
    // Recorded before the lookup, so failed lookups and undecipherable keys (as an absent value)
    // show up in DeviceLookups too.
    m_deviceLookups.push_back(key);
    const FakeAccount* account = key ? FindAccount(*key) : nullptr;
    if (!account)
        return Answer{localworld::AccountReplies::kNotFound, {}};
    return Answer{localworld::AccountReplies::DeviceUser(*account, m_keyHex, m_ivHex), {}};
}

// Gives the same successful reply to each sign-in, whatever its fields hold; a missing or
// undecipherable device key just leaves deviceKey absent in the record.
FakeAccountService::Answer FakeAccountService::SignIn(const FakeRequestRecord& record)
{
    FakeSignIn signIn;
    signIn.path = record.path;
    signIn.fields = record.params;
    auto key = record.params.find("encryptedDeviceKey");
    if (key != record.params.end())
        signIn.deviceKey = Decipher(key->second);
    std::lock_guard<std::mutex> lock(m_mutex);
    m_signIns.push_back(signIn);
    return Answer{kSignInReply, {}};
}

FakeAccountService::Answer FakeAccountService::LinkFacebookId(const FakeRequestRecord& record)
{
    auto field = record.params.find("encryptedFacebookId");
    const std::optional<std::string> facebookId = field != record.params.end() ? Decipher(field->second) : std::nullopt;
    // An absent field and one that does not decipher end in the same refusal, and neither is
    // recorded.
    if (!facebookId)
        return Answer{"{\"result\":false,\"msg\":\"undecipherable id\"}", {}};
    std::lock_guard<std::mutex> lock(m_mutex);
    // The id counts as taken when it is a key given to AddDevice or the facebookId of an account
    // given to AddFacebookAccount. Ids linked here join neither store, so linking the same id
    // twice succeeds twice and is listed twice.
    if (FindAccount(*facebookId))
        return Answer{"{\"code\":3,\"msg\":\"FAIL_ALREADYUSED_ANOTHERACCOUNT\"}", {}};
    m_linkedFacebookIds.push_back(*facebookId);
    return Answer{"{\"result\":true,\"msg\":\"ok\"}", {}};
}

FakeAccountService::Answer FakeAccountService::ModifiedUser(const std::string& hex)
{
    const std::optional<std::string> cn = Decipher(hex);
    std::lock_guard<std::mutex> lock(m_mutex);
    m_userReads.push_back(cn);
    // Accounts are stored by device key, so finding a user number takes a scan. When two devices
    // share a number, the one whose key sorts first answers. Accounts from AddFacebookAccount are
    // not searched.
    for (const auto& device : m_accounts) {
        if (cn && device.second.cn == *cn)
            return Answer{localworld::AccountReplies::ModifiedUser(device.second, m_keyHex, m_ivHex), {}};
    }
    return Answer{localworld::AccountReplies::kNotFound, {}};
}

// Locks m_mutex for itself, so it must not be called with the lock held. The result is absent when
// the text does not decipher under the current key and vector.
std::optional<std::string> FakeAccountService::Decipher(const std::string& hex) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return PublisherCipher::DecipherHex(hex, m_keyHex, m_ivHex);
}

// Returns a copy made under the lock, so the caller can walk it while further requests are
// recorded. The other record getters do the same.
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

std::vector<std::string> FakeAccountService::LinkedFacebookIds() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_linkedFacebookIds;
}

std::vector<std::optional<std::string>> FakeAccountService::UserReads() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_userReads;
}

} // namespace testsupport
