#include "port/core/Clock.h"
#include "port/core/Settings.h"
#include "port/crypto/Sha256.h"
#include "sdk/account/CVSign.h"
#include "sdk/core/MobilePlatform.h"
#include "sdk/core/net/CVResult.h"
#include "sdk/session/CVManager.h"
#include "tests/support/app/TestRoots.h"
#include "tests/support/net/ReplyPump.h"
#include "tests/support/net/publisher/FakeAccountService.h"
#include "tests/support/net/publisher/PublisherCipher.h"
#include "tests/support/sdk/SdkConfigurationList.h"
#include "tests/tools/local_world/LocalWorld.h"
#include "tools/local_world/publisher/AccountReplies.h"
#include "tools/local_world/publisher/AccountService.h"
#include "tools/local_world/publisher/PasswordHash.h"
#include "tools/local_world/publisher/PublisherAccounts.h"
#include "tools/local_world/publisher/SignInThrottle.h"
#include "tools/local_world/store/WorldStore.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <json/json.h>

#include <atomic>
#include <cctype>
#include <chrono>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <signal.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using localworld::AccountService;
using localworld::PasswordHash;
using localworldtest::kIvHex;
using localworldtest::kKeyHex;
using localworldtest::LocalWorld;
using localworldtest::ParseJson;
using localworldtest::ReadAll;
using testsupport::PublisherCipher;

constexpr const char* kAccountEmail = "player@example.test";
constexpr const char* kAccountPassword = "correct horse+battery";
constexpr const char* kSecondEmail = "other@example.test";
constexpr const char* kSecondPassword = "another one";
constexpr const char* kSignInDevice = "device-key-0001";

std::string Enciphered(const std::string& plain)
{
    return PublisherCipher::EncipherHex(plain, kKeyHex, kIvHex);
}

// Every byte but letters, digits and "-._~" as "%XX", as a browser encodes a form's values.
std::string FormEncoded(const std::string& text)
{
    static const char kDigits[] = "0123456789ABCDEF";
    std::string encoded;
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            encoded += static_cast<char>(c);
            continue;
        }
        encoded += '%';
        encoded += kDigits[c >> 4];
        encoded += kDigits[c & 15];
    }
    return encoded;
}

// The percent-encoded form a browser posts.
std::string LoginForm(const std::string& email, const std::string& password, const std::string& device)
{
    return "encryptedDeviceKey=" + Enciphered(device) + "&email=" + FormEncoded(email) +
           "&password=" + FormEncoded(password);
}

// The cookies a reply sets, by name.
std::map<std::string, std::string> SetCookies(const httplib::Response& response)
{
    std::map<std::string, std::string> cookies;
    const size_t count = response.get_header_value_count("Set-Cookie");
    for (size_t i = 0; i < count; ++i) {
        const std::string cookie = response.get_header_value("Set-Cookie", i);
        const size_t equals = cookie.find('=');
        cookies[cookie.substr(0, equals)] = cookie.substr(equals + 1, cookie.find(';') - equals - 1);
    }
    return cookies;
}

// The text of an element of a sign-in reply.
std::string ElementText(const std::string& xml, const std::string& name)
{
    const std::string open = "<" + name + ">";
    const size_t start = xml.find(open);
    if (start == std::string::npos)
        return std::string();
    const size_t from = start + open.size();
    return xml.substr(from, xml.find("</" + name + ">", from) - from);
}

class PublisherSignIn : public LocalWorld {
  protected:
    void SetUp() override
    {
        LocalWorld::SetUp();
        ASSERT_NE(nullptr, m_world) << m_error;
        m_userNumber = m_world->Publisher().Accounts().Add(kAccountEmail, PasswordHash::Make(kAccountPassword));
        ASSERT_FALSE(m_userNumber.empty());
        ASSERT_FALSE(m_world->Publisher().Accounts().Add(kSecondEmail, PasswordHash::Make(kSecondPassword)).empty());
    }

    static std::string Path(const char* servicePath) { return std::string("/publisher") + servicePath; }

    httplib::Result Submit(const std::string& form) const { return Post(Path(AccountService::kLoginSubmitPath), form); }

    // The device lookup's reply, as JSON.
    Json::Value DeviceUser(const std::string& device) const
    {
        httplib::Result result = Get(Path(AccountService::kDeviceUserPath) + Enciphered(device));
        return result ? ParseJson(result->body) : Json::Value();
    }

    std::string SignInByDevice(const std::string& device) const
    {
        httplib::Result result = Post(Path(AccountService::kSignInPath) + std::string("ByDevice"),
                                      "encryptedDeviceKey=" + Enciphered(device) + "&locale=en_US&gameCode=CVTEST01");
        return result ? result->body : std::string();
    }

    // Starts the game's SDK against the world, as SdkStartsAgainstTheWorld does.
    bool StartSdk()
    {
        port::Settings::Set("http_ca_file", Publisher().CertificatePath());
        if (!testsupport::SdkConfigurationList::Write(
                m_roots.Bundle(), testsupport::SdkConfigurationList::kListName,
                testsupport::SdkConfigurationList::Of(Publisher().ConfigurationUrl(), std::string("corvanes"), false)))
            return false;
        std::shared_ptr<CVResult> answer;
        MobilePlatform::initialize_pushRegistrationId_completion(
            testsupport::SdkConfigurationList::kListName, std::nullopt,
            [&answer](const std::shared_ptr<CVResult>& result) { answer = result; });
        return testsupport::ReplyPump::Until([&answer] { return answer != nullptr; }, [] {}) && answer->isSuccess();
    }

    struct SdkAnswer {
        std::shared_ptr<CVResult> result;
        std::optional<std::string> text;
    };

    // Runs an SDK call that answers a result and a text, until it answers.
    static SdkAnswer Await(void (*call)(MobilePlatform::TextCompletion))
    {
        SdkAnswer answer;
        call([&answer](const std::shared_ptr<CVResult>& result, const std::optional<std::string>& text) {
            answer = SdkAnswer{result, text};
        });
        EXPECT_TRUE(testsupport::ReplyPump::Until([&answer] { return answer.result != nullptr; }, [] {}));
        return answer;
    }

    std::string m_userNumber;
};

// The sign-in page signs the account in with its own password: the redirect to the
// complete address carries the session, the device is tied to the account, and every
// token of the session is honoured.
TEST_F(PublisherSignIn, PasswordSignInOpensASessionAndTiesTheDevice)
{
    EXPECT_EQ(404, DeviceUser(kSignInDevice)["code"].asInt()) << "no account before the sign-in";

    httplib::Result page = Get(Path(AccountService::kLoginPath) +
                               "?gameCode=CVTEST01&locale=en_US&encryptedDeviceKey=" + Enciphered(kSignInDevice) +
                               "&userId=" + FormEncoded(kAccountEmail));
    ASSERT_TRUE(page);
    EXPECT_EQ(200, page->status);
    EXPECT_NE(std::string::npos, page->body.find("<form method=\"post\""));
    EXPECT_NE(std::string::npos, page->body.find("value=\"" + std::string(kAccountEmail) + "\""));

    httplib::Result signedIn = Submit(LoginForm(kAccountEmail, kAccountPassword, kSignInDevice));
    ASSERT_TRUE(signedIn);
    EXPECT_EQ(302, signedIn->status);
    EXPECT_EQ(m_world->BaseUrl() + Path(AccountService::kLoginCompletePath), signedIn->get_header_value("Location"));
    const std::map<std::string, std::string> cookies = SetCookies(*signedIn);
    EXPECT_EQ(6u, cookies.size());
    EXPECT_EQ(m_userNumber, cookies.at("UserNumber"));
    for (const char* token : {"PublicToken", "SecureToken", "PersistentToken", "userToken"})
        EXPECT_EQ(32u, cookies.at(token).size()) << token;
    httplib::Result complete = Get(Path(AccountService::kLoginCompletePath));
    ASSERT_TRUE(complete);
    EXPECT_EQ(200, complete->status);

    const Json::Value user = DeviceUser(kSignInDevice);
    EXPECT_EQ(m_userNumber, PublisherCipher::DecipherHex(user["encryptedCn"].asString(), kKeyHex, kIvHex));
    EXPECT_EQ(kAccountEmail, PublisherCipher::DecipherHex(user["encryptedEmailId"].asString(), kKeyHex, kIvHex));
    EXPECT_TRUE(user["emailIdSettingFlag"].asBool());
    EXPECT_FALSE(user["facebookIdSettingFlag"].asBool());

    const std::string byDevice = SignInByDevice(kSignInDevice);
    EXPECT_EQ("0", ElementText(byDevice, "errorCode"));
    EXPECT_EQ(m_userNumber, ElementText(byDevice, "cn"));
    EXPECT_NE(cookies.at("userToken"), ElementText(byDevice, "userToken")) << "every sign-in opens its own session";

    // A channel's token cannot be checked here: with the tied device it signs in that
    // device's account, without a device it is refused.
    httplib::Result channel = Post(Path(AccountService::kChannelSignInPath) + std::string("WithDevice"),
                                   "encryptedDeviceKey=" + Enciphered(kSignInDevice) + "&accessToken=t&channelCode=1");
    ASSERT_TRUE(channel);
    EXPECT_EQ(m_userNumber, ElementText(channel->body, "cn"));
    httplib::Result noDevice = Post(Path(AccountService::kChannelSignInPath), "accessToken=t&channelCode=1");
    ASSERT_TRUE(noDevice);
    EXPECT_EQ(std::to_string(AccountService::kSignInRefused), ElementText(noDevice->body, "errorCode"));

    httplib::Result persisted = Post(Path(AccountService::kSignInPath),
                                     "persistentSignToken=" + cookies.at("PersistentToken") + "&gameCode=CVTEST01");
    ASSERT_TRUE(persisted);
    EXPECT_EQ(m_userNumber, ElementText(persisted->body, "cn"));

    httplib::Client client("127.0.0.1", m_world->Port());
    httplib::Result count = client.Get(Path(AccountService::kDeviceCountPath).c_str(),
                                       {{"Cookie", "PublicToken=" + cookies.at("PublicToken")}});
    ASSERT_TRUE(count);
    EXPECT_EQ(1, ParseJson(count->body)["deviceCount"].asInt());

    httplib::Result users = Get(Path(AccountService::kUsersPath) + Enciphered(m_userNumber));
    ASSERT_TRUE(users);
    EXPECT_EQ(kAccountEmail,
              ParseJson(PublisherCipher::DecipherHex(users->body, kKeyHex, kIvHex).value_or(""))["userId"].asString());

    const std::string refreshPath = Path(AccountService::kRefreshPath) + "?publicToken=" + cookies.at("PublicToken") +
                                    "&secureToken=" + cookies.at("SecureToken");
    httplib::Result refreshed = Get(refreshPath);
    ASSERT_TRUE(refreshed);
    const std::string newToken = ElementText(refreshed->body, "publicToken");
    EXPECT_EQ(32u, newToken.size());
    EXPECT_NE(cookies.at("PublicToken"), newToken);
    EXPECT_EQ("", ElementText(Get(refreshPath)->body, "publicToken")) << "the old public token no longer counts";
}

// The game's SDK against the world: no stored sign-in for a device no account has; once
// the sign-in page (its form posted with the device key the SDK gives the page) signed
// the account in on this device, the device sign-in, the user token and the stored
// sign-in the game's publisher-account button tries first all give that account.
TEST_F(PublisherSignIn, SdkSignsInWithTheDeviceThePageTied)
{
    ASSERT_TRUE(StartSdk());
    const std::shared_ptr<CVSign>& sign = CVManager::sharedInstance().sign();
    ASSERT_TRUE(sign && sign->cryptoDeviceKey());
    EXPECT_FALSE(Await(&MobilePlatform::persistedSignIn).result->isSuccess());

    httplib::Result page =
        Submit("encryptedDeviceKey=" + *sign->cryptoDeviceKey() + "&email=" + FormEncoded(kAccountEmail) +
               "&password=" + FormEncoded(kAccountPassword));
    ASSERT_TRUE(page);
    ASSERT_EQ(302, page->status);

    const SdkAnswer signedIn = Await(&MobilePlatform::signIn);
    ASSERT_TRUE(signedIn.result->isSuccess()) << signedIn.result->description();
    EXPECT_EQ(m_userNumber, signedIn.text);
    const SdkAnswer token = Await(&MobilePlatform::getUserToken);
    ASSERT_TRUE(token.result->isSuccess()) << token.result->description();
    EXPECT_EQ(32u, token.text.value_or("").size());

    const SdkAnswer stored = Await(&MobilePlatform::persistedSignIn);
    ASSERT_TRUE(stored.result->isSuccess()) << stored.result->description();
    EXPECT_EQ(m_userNumber, stored.text);
}

// The SDK's stored sign-in by the persistent token a sign-in gave it still signs the
// account in after the world restarted on the same address.
TEST_F(PublisherSignIn, SdkSignsInByItsPersistentTokenAfterARestart)
{
    ASSERT_TRUE(StartSdk());
    const std::shared_ptr<CVSign> sign = CVManager::sharedInstance().sign();
    ASSERT_TRUE(sign && sign->cryptoDeviceKey());
    httplib::Result page =
        Submit("encryptedDeviceKey=" + *sign->cryptoDeviceKey() + "&email=" + FormEncoded(kAccountEmail) +
               "&password=" + FormEncoded(kAccountPassword));
    ASSERT_TRUE(page);
    ASSERT_TRUE(Await(&MobilePlatform::signIn).result->isSuccess());
    const std::string persistentToken = sign->persistentToken();
    ASSERT_FALSE(persistentToken.empty());

    const int port = m_world->Port();
    m_world.reset();
    m_world = Start(Folder(), 0, localworld::LocalWorldDef().requestDeadline, port);
    ASSERT_NE(nullptr, m_world) << m_error;
    std::shared_ptr<CVResult> result;
    CVSign::Text number;
    sign->persistedSignInNoDevice(
        [&](const std::shared_ptr<CVResult>& answer, const CVSign::Text& cn, const Json::Value&, const Json::Value&) {
            result = answer;
            number = cn;
        });
    ASSERT_TRUE(testsupport::ReplyPump::Until([&result] { return result != nullptr; }, [] {}));
    EXPECT_TRUE(result->isSuccess()) << result->description();
    EXPECT_EQ(m_userNumber, number);
    EXPECT_NE(persistentToken, sign->persistentToken()) << "the sign-in gave a new session";
}

// A wrong password, an unknown e-mail id and a token of no session get nothing, and the
// password never reaches the request log.
TEST_F(PublisherSignIn, WrongCredentialsAndUnknownTokensAreRefused)
{
    for (const std::string& form :
         {LoginForm(kAccountEmail, kSecondPassword, kSignInDevice), LoginForm(kAccountEmail, "", kSignInDevice),
          LoginForm("nobody@example.test", kAccountPassword, kSignInDevice)}) {
        httplib::Result refused = Submit(form);
        ASSERT_TRUE(refused);
        EXPECT_EQ(200, refused->status) << form;
        EXPECT_EQ(0u, refused->get_header_value_count("Set-Cookie")) << form;
        EXPECT_NE(std::string::npos, refused->body.find("not right")) << form;
    }
    EXPECT_EQ(404, DeviceUser(kSignInDevice)["code"].asInt()) << "a refused sign-in ties no device";
    EXPECT_EQ(std::to_string(AccountService::kSignInRefused), ElementText(SignInByDevice(kSignInDevice), "errorCode"));

    httplib::Result persisted = Post(Path(AccountService::kSignInPath), "persistentSignToken=ABCDEF&gameCode=CVTEST01");
    ASSERT_TRUE(persisted);
    EXPECT_EQ(std::to_string(AccountService::kSignInRefused), ElementText(persisted->body, "errorCode"));
    httplib::Result channel = Post(Path(AccountService::kChannelSignInPath) + std::string("WithDevice"),
                                   "encryptedDeviceKey=" + Enciphered(kSignInDevice) + "&accessToken=t&channelCode=1");
    ASSERT_TRUE(channel);
    EXPECT_EQ(std::to_string(AccountService::kSignInRefused), ElementText(channel->body, "errorCode"));
    httplib::Result refresh = Get(Path(AccountService::kRefreshPath) + "?publicToken=&secureToken=");
    ASSERT_TRUE(refresh);
    EXPECT_EQ("", ElementText(refresh->body, "publicToken"));
    httplib::Result count = Get(Path(AccountService::kDeviceCountPath));
    ASSERT_TRUE(count);
    EXPECT_EQ(AccountService::kSignInRefused, ParseJson(count->body)["code"].asInt());

    for (const std::string& line : LogLines())
        EXPECT_EQ(std::string::npos, line.find("horse")) << line;
}

// Every account is its own: a device signed in to a second account leaves the first, and
// each account's sessions name only it.
TEST_F(PublisherSignIn, EachAccountKeepsItsOwnDevicesAndSessions)
{
    httplib::Result first = Submit(LoginForm(kAccountEmail, kAccountPassword, kSignInDevice));
    ASSERT_TRUE(first);
    const std::map<std::string, std::string> firstCookies = SetCookies(*first);
    httplib::Result second = Submit(LoginForm(kSecondEmail, kSecondPassword, kSignInDevice));
    ASSERT_TRUE(second);
    const std::map<std::string, std::string> secondCookies = SetCookies(*second);
    ASSERT_EQ(302, second->status);
    EXPECT_NE(firstCookies.at("UserNumber"), secondCookies.at("UserNumber"));

    const Json::Value user = DeviceUser(kSignInDevice);
    EXPECT_EQ(kSecondEmail, PublisherCipher::DecipherHex(user["encryptedEmailId"].asString(), kKeyHex, kIvHex));
    EXPECT_EQ(secondCookies.at("UserNumber"), ElementText(SignInByDevice(kSignInDevice), "cn"));
    httplib::Result persisted =
        Post(Path(AccountService::kSignInPath),
             "persistentSignToken=" + firstCookies.at("PersistentToken") + "&gameCode=CVTEST01");
    ASSERT_TRUE(persisted);
    EXPECT_EQ(m_userNumber, ElementText(persisted->body, "cn")) << "the first account's session stays its own";
}

// The accounts outlive a restart of the world: the device the page tied signs in to its
// account again, the password still signs in and a wrong one still does not, the user
// numbers go on from the last one given, and the database keeps the password only in its
// stored form and the device only as a hash.
TEST_F(PublisherSignIn, AccountsAndTheirDevicesOutliveARestart)
{
    httplib::Result tied = Submit(LoginForm(kAccountEmail, kAccountPassword, kSignInDevice));
    ASSERT_TRUE(tied);
    ASSERT_EQ(302, tied->status);
    m_world.reset();
    m_world = Start(Folder());
    ASSERT_NE(nullptr, m_world) << m_error;

    EXPECT_EQ(m_userNumber, ElementText(SignInByDevice(kSignInDevice), "cn"));
    EXPECT_EQ(kAccountEmail,
              PublisherCipher::DecipherHex(DeviceUser(kSignInDevice)["encryptedEmailId"].asString(), kKeyHex, kIvHex));
    httplib::Result wrong = Submit(LoginForm(kAccountEmail, kSecondPassword, "device-key-0002"));
    ASSERT_TRUE(wrong);
    EXPECT_EQ(200, wrong->status) << "the page again";
    httplib::Result right = Submit(LoginForm(kSecondEmail, kSecondPassword, "device-key-0002"));
    ASSERT_TRUE(right);
    EXPECT_EQ(302, right->status);
    EXPECT_EQ(std::to_string(std::stoi(m_userNumber) + 2),
              m_world->Publisher().Accounts().Add("third@example.test", PasswordHash::Make("third")));

    EXPECT_EQ(0, localworldtest::QueryInt(Database(), std::string("SELECT COUNT(*) FROM publisher_accounts WHERE "
                                                                  "instr(password_hash, 'horse') > 0")));
    EXPECT_EQ(0, localworldtest::QueryInt(Database(), std::string("SELECT COUNT(*) FROM publisher_devices WHERE "
                                                                  "device_hash = '") +
                                                          kSignInDevice + "'"));
    EXPECT_EQ(2, localworldtest::QueryInt(Database(), "SELECT COUNT(*) FROM publisher_devices"));
}

// A session the page opened outlives a restart of the world: the game server's check of
// its user token, the device count and the refresh of its public token still take it, and
// so does the SDK's stored sign-in by its persistent token; the database keeps each token
// only as its SHA-256.
TEST_F(PublisherSignIn, SessionsOutliveARestartKeptOnlyAsHashes)
{
    httplib::Result page = Submit(LoginForm(kAccountEmail, kAccountPassword, kSignInDevice));
    ASSERT_TRUE(page);
    const std::map<std::string, std::string> cookies = SetCookies(*page);
    m_world.reset();
    m_world = Start(Folder());
    ASSERT_NE(nullptr, m_world) << m_error;

    for (const auto& token :
         {std::make_pair("PublicToken", "public_hash"), std::make_pair("SecureToken", "secure_hash"),
          std::make_pair("PersistentToken", "persistent_hash"), std::make_pair("userToken", "user_hash")}) {
        const std::string plain = cookies.at(token.first);
        EXPECT_EQ(0, localworldtest::QueryInt(Database(), "SELECT COUNT(*) FROM publisher_sessions WHERE '" + plain +
                                                              "' IN (public_hash, secure_hash, persistent_hash,"
                                                              " user_hash)"))
            << token.first;
        EXPECT_EQ(1,
                  localworldtest::QueryInt(Database(), std::string("SELECT COUNT(*) FROM publisher_sessions WHERE ") +
                                                           token.second + " = '" + port::Sha256::LowerHex(plain) + "'"))
            << token.first;
    }

    EXPECT_EQ(1, Call("cs_login.php", "?UserToken=" + cookies.at("userToken") + "&CN=" + m_userNumber).Int("ret"));
    httplib::Client client("127.0.0.1", m_world->Port());
    httplib::Result count = client.Get(Path(AccountService::kDeviceCountPath).c_str(),
                                       {{"Cookie", "PublicToken=" + cookies.at("PublicToken")}});
    ASSERT_TRUE(count);
    EXPECT_EQ(1, ParseJson(count->body)["deviceCount"].asInt());
    httplib::Result refreshed = Get(Path(AccountService::kRefreshPath) + "?publicToken=" + cookies.at("PublicToken") +
                                    "&secureToken=" + cookies.at("SecureToken"));
    ASSERT_TRUE(refreshed);
    EXPECT_EQ(32u, ElementText(refreshed->body, "publicToken").size());
    httplib::Result persisted = Post(Path(AccountService::kSignInPath),
                                     "persistentSignToken=" + cookies.at("PersistentToken") + "&gameCode=CVTEST01");
    ASSERT_TRUE(persisted);
    EXPECT_EQ("0", ElementText(persisted->body, "errorCode"));
    EXPECT_EQ(m_userNumber, ElementText(persisted->body, "cn"));
}

// The game server's check of the publisher sign-in ("cs_login.php") takes the user token of
// the account's latest sign-in alone; any other token gets "ret" 0, on which the game asks
// again.
TEST_F(PublisherSignIn, TheGameServerTakesOnlyTheAccountsCurrentUserToken)
{
    constexpr const char* kSecondDevice = "device-key-0002";
    httplib::Result first = Submit(LoginForm(kAccountEmail, kAccountPassword, kSignInDevice));
    ASSERT_TRUE(first);
    const std::string replaced = SetCookies(*first).at("userToken");
    const std::string current = ElementText(SignInByDevice(kSignInDevice), "userToken");
    httplib::Result second = Submit(LoginForm(kSecondEmail, kSecondPassword, kSecondDevice));
    ASSERT_TRUE(second);
    const std::map<std::string, std::string> secondCookies = SetCookies(*second);
    const std::string otherNumber = secondCookies.at("UserNumber");
    const std::string otherToken = secondCookies.at("userToken");

    const struct {
        const char* what;
        std::string number;
        std::string token;
        int ret;
    } cases[] = {
        {"the current token", m_userNumber, current, 1},
        {"the other account's own", otherNumber, otherToken, 1},
        {"a token never given", m_userNumber, "token", 0},
        {"no such account", "cn", "token", 0},
        {"a token the later sign-in replaced", m_userNumber, replaced, 0},
        {"another account's token", m_userNumber, otherToken, 0},
        {"the token under another account", otherNumber, current, 0},
        {"no token", m_userNumber, "", 0},
        {"no account", "", current, 0},
    };
    for (const auto& each : cases) {
        const localworldtest::ScriptReply reply =
            Call("cs_login.php", "?UserToken=" + each.token + "&CN=" + each.number);
        ASSERT_NE(nullptr, reply.Server()) << each.what << " " << reply.status;
        EXPECT_EQ(each.ret, reply.Int("ret")) << each.what;
    }
}

// The sign-in page over accounts, kept in a store of their own, whose clock stands still:
// what it answers a form, as "signed in", "too many" or "not right".
class SignInPage : public testsupport::TempHomeTest {
  protected:
    void SetUp() override
    {
        ClockAt(0);
        std::string error;
        ASSERT_TRUE(m_store.Open(m_roots.Base() + "/world.sqlite", &error)) << error;
        ASSERT_FALSE(m_accounts.Add(kAccountEmail, PasswordHash::Make(kAccountPassword)).empty());
        ASSERT_FALSE(m_accounts.Add(kSecondEmail, PasswordHash::Make(kSecondPassword)).empty());
    }

    std::string Submit(const std::string& form) const
    {
        const localworld::AccountAnswer answer =
            m_service.Answer(localworld::AccountRequest{"POST", AccountService::kLoginSubmitPath, "", form, ""});
        if (answer.status == 302 && answer.setCookies.size() == 6)
            return "signed in";
        if (!answer.setCookies.empty())
            return "cookies without a sign-in";
        if (answer.body.find("Too many failed sign-ins") != std::string::npos)
            return "too many";
        return answer.body.find("not right") != std::string::npos ? "not right" : answer.body;
    }

    void TearDown() override { port::Clock::SetRealTimeSource({}); }

    // The real clock, which sessions are kept on, stands at `seconds` after the fixture's
    // start.
    void ClockAt(int64_t seconds)
    {
        m_realNow = kStart + static_cast<double>(seconds);
        port::Clock::SetRealTimeSource([this] { return m_realNow.load(); });
    }

    bool IsCurrentUserToken(const std::string& userNumber, const std::string& userToken)
    {
        bool current = false;
        m_store.InTransaction([&] { current = m_accounts.IsCurrentUserToken(userNumber, userToken); });
        return current;
    }

    static constexpr double kStart = 1700000000.0;
    std::atomic<double> m_realNow{kStart};
    localworld::PublisherAccounts::Clock::time_point m_now{};
    localworld::WorldStore m_store;
    localworld::PublisherAccounts m_accounts{m_store, [this] { return m_now; }};
    AccountService m_service{m_accounts, kKeyHex, kIvHex};
};

// After five failures for an e-mail id or a device, the page takes no attempt of either
// for a while, not even the right password; another account on another device is not held
// up. An e-mail id no account has is slowed down the same way, so the page tells nothing
// of which accounts exist.
TEST_F(SignInPage, RepeatedFailuresSlowItDownForThatEmailOrDevice)
{
    constexpr const char* kOtherDevice = "device-key-0002";
    constexpr const char* kGuessingDevice = "device-key-0003";
    for (const std::string& email : {std::string(kAccountEmail), std::string("nobody@example.test")}) {
        SCOPED_TRACE(email);
        const std::string device = email == kAccountEmail ? kSignInDevice : kGuessingDevice;
        for (int attempt = 1; attempt <= localworld::SignInThrottle::kFreeAttempts; ++attempt)
            EXPECT_EQ("not right", Submit(LoginForm(email, "guess " + std::to_string(attempt), device))) << attempt;
        EXPECT_EQ("too many", Submit(LoginForm(email, "one guess more", device)));
    }
    EXPECT_EQ("too many", Submit(LoginForm(kAccountEmail, kAccountPassword, kSignInDevice)));
    EXPECT_EQ("too many", Submit(LoginForm(kAccountEmail, kAccountPassword, kOtherDevice)));
    EXPECT_EQ("too many", Submit(LoginForm(kSecondEmail, kSecondPassword, kSignInDevice)));
    EXPECT_FALSE(m_accounts.OfDevice(kSignInDevice).has_value()) << "no refused attempt ties the device";
    EXPECT_EQ("signed in", Submit(LoginForm(kSecondEmail, kSecondPassword, kOtherDevice)));

    m_now += std::chrono::seconds(1);
    EXPECT_EQ("signed in", Submit(LoginForm(kAccountEmail, kAccountPassword, kSignInDevice))) << "after the wait";
}

// A throttle over a store of its own, which the test can close and open again as a restart
// of the world does.
class SignInThrottleTest : public testsupport::TempHomeTest {
  protected:
    using Clock = localworld::SignInThrottle::Clock;

    void SetUp() override { ASSERT_NO_FATAL_FAILURE(Reopen()); }

    void Reopen()
    {
        std::string error;
        ASSERT_TRUE(m_store.Open(m_roots.Base() + "/world.sqlite", &error)) << error;
    }

    std::chrono::seconds Admit(const std::vector<std::string>& keys, Clock::time_point now)
    {
        std::chrono::seconds wait{0};
        m_store.InTransaction([&] { wait = localworld::SignInThrottle(m_store).Admit(keys, now); });
        return wait;
    }

    void Succeeded(const std::vector<std::string>& keys)
    {
        m_store.InTransaction([&] { localworld::SignInThrottle(m_store).Succeeded(keys); });
    }

    localworld::WorldStore m_store;
};

// Past the free attempts a key waits 1 s after its last failure, twice as long after each
// further one, never longer than the longest wait; a success or an hour without failures
// starts it afresh.
TEST_F(SignInThrottleTest, TheWaitDoublesUpToItsLongestAndEndsOnSuccessOrAfterAnHour)
{
    using localworld::SignInThrottle;
    using std::chrono::seconds;
    const Clock::time_point start{};
    const std::vector<std::string> keys{"email:a", "device:d"};
    Clock::time_point now = start;
    for (int attempt = 1; attempt <= SignInThrottle::kFreeAttempts; ++attempt)
        EXPECT_EQ(seconds(0), Admit(keys, now)) << attempt;
    for (const seconds wait : {seconds(1), seconds(2), seconds(4), seconds(8)}) {
        EXPECT_EQ(wait, Admit(keys, now));
        EXPECT_EQ(seconds(1), Admit(keys, now + wait - std::chrono::milliseconds(1))) << "a moment early";
        now += wait;
        EXPECT_EQ(seconds(0), Admit(keys, now)) << "on time";
    }
    EXPECT_EQ(seconds(1), Admit({"device:d", "email:other"}, now + seconds(15))) << "the device alone";
    EXPECT_EQ(seconds(0), Admit({"email:other"}, now)) << "another e-mail id from elsewhere";
    for (int failure = 0; failure < 20; ++failure) {
        const seconds wait = Admit(keys, now);
        EXPECT_LE(wait, SignInThrottle::kLongestWait);
        now += wait;
        Admit(keys, now);
    }
    EXPECT_EQ(SignInThrottle::kLongestWait, Admit(keys, now));

    EXPECT_EQ(seconds(0), Admit(keys, now + SignInThrottle::kForgetAfter)) << "forgotten after an hour";
    Succeeded(keys);
    for (int attempt = 1; attempt <= SignInThrottle::kFreeAttempts; ++attempt)
        EXPECT_EQ(seconds(0), Admit(keys, now)) << "afresh after a success: " << attempt;
}

// The owner's e-mail id waits as long after failures for 20,000 other e-mail ids, and after
// the store is closed and opened again, as before them; the store keeps its keys only
// hashed, and forgets each an hour after its last failure.
TEST_F(SignInThrottleTest, NeitherAFloodOfOtherKeysNorARestartShortensAKeysWait)
{
    using localworld::SignInThrottle;
    constexpr int kOtherEmails = 20000;
    const std::vector<std::string> owner{"email:owner@example.test"};
    Clock::time_point now{std::chrono::hours(24 * 365 * 50)};
    for (int attempt = 0; attempt < SignInThrottle::kFreeAttempts; ++attempt)
        Admit(owner, now);
    for (const std::chrono::seconds wait : {std::chrono::seconds(1), std::chrono::seconds(2)}) {
        now += wait;
        ASSERT_EQ(std::chrono::seconds(0), Admit(owner, now));
    }
    const std::chrono::seconds before = Admit(owner, now);
    ASSERT_EQ(std::chrono::seconds(4), before);
    m_store.InTransaction([&] {
        localworld::SignInThrottle throttle(m_store);
        for (int other = 0; other < kOtherEmails; ++other)
            throttle.Admit({"email:guess-" + std::to_string(other) + "@example.test"}, now);
    });
    EXPECT_EQ(before, Admit(owner, now)) << "after failures for other e-mail ids";
    m_store.Close();
    ASSERT_NO_FATAL_FAILURE(Reopen());
    EXPECT_EQ(before, Admit(owner, now)) << "after a restart";
    const std::string database = m_roots.Base() + "/world.sqlite";
    EXPECT_EQ(kOtherEmails + 1, localworldtest::QueryInt(database, "SELECT COUNT(*) FROM throttle"));
    EXPECT_EQ(0, localworldtest::QueryInt(database, "SELECT COUNT(*) FROM throttle WHERE key_hash LIKE '%owner%'"));
    EXPECT_EQ(1, localworldtest::QueryInt(database, "SELECT COUNT(*) FROM throttle WHERE key_hash = '" +
                                                        port::Sha256::LowerHex(owner[0]) + "'"));
    Admit({"email:later"}, now + SignInThrottle::kForgetAfter);
    EXPECT_EQ(1, localworldtest::QueryInt(database, "SELECT COUNT(*) FROM throttle")) << "all but the latest forgotten";
}

// A session's public, secure and user tokens are honoured for a day after its sign-in, its
// persistent token for a month, on the real clock and across a reopening of the store; on
// the second each ends, it no longer counts.
TEST_F(SignInPage, SessionTokensExpire)
{
    using localworld::PublisherAccounts;
    constexpr int64_t kDay = std::chrono::seconds(PublisherAccounts::kSessionLifetime).count();
    constexpr int64_t kMonth = PublisherAccounts::kPersistentLifetime.count();
    PublisherAccounts& accounts = m_accounts;
    const std::optional<localworld::AccountSession> session =
        accounts.SignInWithPassword(kAccountEmail, kAccountPassword, kSignInDevice).session;
    ASSERT_TRUE(session);
    const std::string number = session->userNumber;
    std::string error;
    ASSERT_TRUE(m_store.Open(m_roots.Base() + "/world.sqlite", &error)) << error;

    ClockAt(kDay - 1);
    EXPECT_TRUE(IsCurrentUserToken(number, session->userToken));
    EXPECT_EQ(1, accounts.DeviceCount(session->publicToken).value_or(0));
    const std::optional<std::string> refreshed = accounts.Refresh(session->publicToken, session->secureToken);
    ASSERT_TRUE(refreshed);

    ClockAt(kDay);
    EXPECT_FALSE(IsCurrentUserToken(number, session->userToken));
    EXPECT_FALSE(accounts.DeviceCount(*refreshed).has_value());
    EXPECT_FALSE(accounts.Refresh(*refreshed, session->secureToken).has_value());

    ClockAt(kMonth - 1);
    EXPECT_TRUE(accounts.SignInByPersistentToken(session->persistentToken).has_value());
    ClockAt(kMonth);
    EXPECT_FALSE(accounts.SignInByPersistentToken(session->persistentToken).has_value());
}

// The sign-in page shows the login id it is given as text, never as markup.
TEST_F(PublisherSignIn, LoginIdOnThePageIsEscaped)
{
    httplib::Result page =
        Get(Path(AccountService::kLoginPath) + "?userId=" + FormEncoded("\"><script>alert(1)</script>"));
    ASSERT_TRUE(page);
    EXPECT_EQ(std::string::npos, page->body.find("<script>"));
    EXPECT_NE(std::string::npos, page->body.find("&quot;&gt;&lt;script&gt;"));
}

// The program's environment less the publisher password, plus `extra` when given.
std::vector<std::string> ProgramEnvironment(const std::string& extra)
{
    const std::string variable = "LOCAL_WORLD_PUBLISHER_PASSWORD=";
    std::vector<std::string> entries;
    for (char** entry = environ; *entry; ++entry)
        if (std::strncmp(*entry, variable.c_str(), variable.size()) != 0)
            entries.push_back(*entry);
    if (!extra.empty())
        entries.push_back(variable + extra);
    return entries;
}

std::vector<char*> Pointers(std::vector<std::string>& entries)
{
    std::vector<char*> pointers;
    for (std::string& entry : entries)
        pointers.push_back(entry.data());
    pointers.push_back(nullptr);
    return pointers;
}

// The program makes the publisher account its settings name, with the password of its
// environment, which it will not start without; the password shows in none of its output.
// Once made, the account is kept across starts, and needs the password no more.
TEST_F(LocalWorld, TheProgramMakesThePublisherAccountOfItsSettings)
{
    const std::string home = m_roots.Base() + "/program-home";
    testsupport::TestRoots::WriteFile(home + "/settings.json",
                                      std::string("{\"local_world_publisher_account\": \"") + kAccountEmail + "\"}");
    std::vector<std::string> without = ProgramEnvironment("");
    pid_t pid = SpawnProgram(home, Pointers(without).data());
    ASSERT_NE(0, pid);
    int status = 0;
    ASSERT_EQ(pid, ::waitpid(pid, &status, 0));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
    EXPECT_NE(std::string::npos, ReadAll(ProgramErr()).find("needs its password in LOCAL_WORLD_PUBLISHER_PASSWORD"));

    std::vector<std::string> with = ProgramEnvironment(kAccountPassword);
    pid = SpawnProgram(home, Pointers(with).data());
    ASSERT_NE(0, pid);
    const int port = ProgramPort();
    ASSERT_NE(0, port) << ReadAll(ProgramErr());
    httplib::Client client("127.0.0.1", port);
    const std::string submit = std::string("/publisher") + AccountService::kLoginSubmitPath;
    httplib::Result wrong = client.Post(submit.c_str(), LoginForm(kAccountEmail, kSecondPassword, kSignInDevice),
                                        "application/x-www-form-urlencoded");
    httplib::Result right = client.Post(submit.c_str(), LoginForm(kAccountEmail, kAccountPassword, kSignInDevice),
                                        "application/x-www-form-urlencoded");
    ASSERT_EQ(0, ::kill(pid, SIGTERM));
    ASSERT_EQ(pid, ::waitpid(pid, &status, 0));
    ASSERT_TRUE(wrong && right);
    EXPECT_EQ(0u, wrong->get_header_value_count("Set-Cookie"));
    EXPECT_EQ(302, right->status);
    EXPECT_EQ(std::string::npos, (ReadAll(ProgramOut()) + ReadAll(ProgramErr())).find("horse"));

    // Started again, the program keeps the account its database holds, with its password.
    pid = SpawnProgram(home, Pointers(without).data());
    ASSERT_NE(0, pid);
    const int againPort = ProgramPort();
    ASSERT_NE(0, againPort) << ReadAll(ProgramErr());
    httplib::Client again("127.0.0.1", againPort);
    httplib::Result kept = again.Post(submit.c_str(), LoginForm(kAccountEmail, kAccountPassword, kSignInDevice),
                                      "application/x-www-form-urlencoded");
    ASSERT_EQ(0, ::kill(pid, SIGTERM));
    ASSERT_EQ(pid, ::waitpid(pid, &status, 0));
    ASSERT_TRUE(kept);
    EXPECT_EQ(302, kept->status);
}

// The stored form holds no password, differs for each salt, and only the password it was
// made from matches it; a damaged form matches nothing.
TEST(PasswordHashTest, StoredFormHoldsNoPasswordAndMatchesOnlyIt)
{
    const std::string stored = PasswordHash::Make(kAccountPassword);
    ASSERT_FALSE(stored.empty());
    EXPECT_EQ(std::string::npos, stored.find("horse"));
    EXPECT_NE(stored, PasswordHash::Make(kAccountPassword));
    EXPECT_TRUE(PasswordHash::Matches(stored, kAccountPassword));
    EXPECT_FALSE(PasswordHash::Matches(stored, kSecondPassword));
    EXPECT_FALSE(PasswordHash::Matches(stored, ""));
    const std::string damaged[] = {"", kAccountPassword, stored.substr(0, stored.size() - 2), "md5$1$00$00",
                                   "pbkdf2-sha256$0$00$" + stored.substr(stored.rfind('$') + 1)};
    for (const std::string& form : damaged)
        EXPECT_FALSE(PasswordHash::Matches(form, kAccountPassword)) << form;
}

// The sign-in reply the tests' account fake sends is the world's own format.
TEST(AccountRepliesTest, FakeSignInReplyIsTheWorldsFormat)
{
    const localworld::AccountSession session{"1001", "P-1001", "pub", "sec", "pst", "ut"};
    EXPECT_EQ(testsupport::FakeAccountService::kSignInReply, localworld::AccountReplies::SignIn(session));
}

} // namespace
