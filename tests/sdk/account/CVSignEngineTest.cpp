/*
 * Exercises the CVSign engine without its screens: how it is configured, where it keeps a session,
 * and how lookups and sign-in outcomes reach their callers. Session values come in from the
 * keychain item, XML replies and cookies of the web domain, and go out again to the keychain and
 * the cookie store, so most tests seed one of these places and read another. Service calls run
 * against a fake publisher and answer on a later turn, which is why tests pump until a completion
 * has run. The keychain, cookies, user defaults and some static engine values are shared between
 * engines, so the order of steps inside a test matters.
 */
#include "port/clients/FacebookClient.h"
#include "port/keychain/KeychainItems.h"
#include "port/net/CookieStore.h"
#include "port/plist/UserDefaults.h"
#include "port/ui/views/AlertView.h"
#include "port/ui/views/Window.h"
#include "sdk/account/CVSign.h"
#include "sdk/account/CVUserAuth.h"
#include "sdk/core/CVConfiguration.h"
#include "sdk/core/DIV2Controller.h"
#include "sdk/core/XMLtoDictionaryModel.h"
#include "sdk/core/net/CVResult.h"
#include "tests/sdk/account/SignTest.h"
#include "tests/support/app/recorders/LogCapture.h"
#include "tests/support/app/standins/FacebookScript.h"
#include "tests/support/app/standins/ScreenScript.h"
#include "tests/support/net/publisher/PublisherCipher.h"
#include "tests/support/net/publisher/PublisherVectors.h"
#include "tests/support/sdk/SdkFixtures.h"

#include <algorithm>
#include <gtest/gtest.h>

#include <cctype>

namespace {

using signtest::SignInRecorder;
using testsupport::FakeAccount;
using testsupport::FakeAccountService;
using testsupport::SdkFixtures;

namespace vectors = testsupport::publisher_vectors;

std::shared_ptr<CVResult> Result(int32_t code, const std::string& message)
{
    return CVResult::initWithDomain_response_message(std::string(CVResult::kDomain), code, message);
}

// Parses with the SDK's own XML model so that getCookieData receives the structure it works on.
// Text that is no XML goes the same way, and the engine has to cope with whatever comes out.
Json::Value Reply(const std::string& xml)
{
    return XMLtoDictionaryModel::initWithXMLString(xml)->dictionaryFromXML();
}

// Uses the key and IV of the shared vectors. They must match the ones Engine() gives its engine,
// or decryptParam could not restore the text.
std::string Enciphered(const std::string& plain)
{
    return testsupport::PublisherCipher::EncipherHex(plain, vectors::kKeyHex, vectors::kIvHex);
}

class CVSignEngine : public signtest::SignTest {
  protected:
    // (code, record) of one device-user lookup.
    struct Lookup {
        // Tells an answer with code 0 from no answer at all, since the code also starts at 0.
        bool done = false;
        int code = 0;
        std::shared_ptr<CVUserAuth> userAuth;
    };

    static Lookup LookUp(CVSign& sign)
    {
        // Held by shared pointer and captured by value: if Pump gives up first, a late completion
        // still writes to live memory and not to a dead stack frame.
        auto lookup = std::make_shared<Lookup>();
        sign.getUserByDeviceToken([lookup](int code, const std::shared_ptr<CVUserAuth>& userAuth) {
            lookup->done = true;
            lookup->code = code;
            lookup->userAuth = userAuth;
        });
        Pump([lookup] { return lookup->done; });
        return *lookup;
    }

    // Session values as "userKey|pinId|publicToken|secureToken|persistentToken|userToken".
    static std::string Session(const CVSign& sign)
    {
        // Empty values keep their separators, so an engine that knows only its user key reads
        // "1001|||||".
        return sign.userKey() + "|" + sign.pinId() + "|" + sign.publicToken() + "|" + sign.secureToken() + "|" +
               sign.persistentToken() + "|" + sign.userToken();
    }

    // Entries are "name=value" in the order the store holds them, and callers compare that order
    // too.
    static std::vector<std::string> CookieNames()
    {
        std::vector<std::string> names;
        for (const port::Cookie& cookie : port::CookieStore::All())
            names.push_back(cookie.name + "=" + cookie.value);
        return names;
    }
};

TEST_F(CVSignEngine, IsMadeOnlyFromACompleteConfigurationAndAGameCode)
{
    // The configuration must have each required address as a key, but the value may be empty; the
    // game code must be there and not be empty. A refusal shows as a null engine, not as an error.
    const Json::Value complete = FakeAccountService::Configuration();
    Json::Value missing = complete;
    missing.removeMember("modify_password_complete_url");
    Json::Value empty = complete;
    empty["modify_password_complete_url"] = "";
    const struct {
        const char* name;
        Json::Value configuration;
        std::optional<std::string> gameCode;
        bool made;
    } cases[] = {
        {"complete", complete, std::string(kGameCode), true},
        {"one address missing", missing, std::string(kGameCode), false},
        {"one address empty", empty, std::string(kGameCode), true},
        {"empty game code", complete, std::string(), false},
        {"no game code", complete, std::nullopt, false},
        {"no configuration", Json::Value(), std::string(kGameCode), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::shared_ptr<CVSign> sign = CVSign::initWithDictionary_gameCode_authType(c.configuration, c.gameCode, "");
        EXPECT_EQ(c.made, sign != nullptr);
    }
    // The static check draws the same line by itself: a missing key fails, an empty value passes.
    EXPECT_FALSE(CVSign::checkingConfig(missing));
    EXPECT_TRUE(CVSign::checkingConfig(empty));
}

TEST_F(CVSignEngine, TheCompanionGameCodeSetsTheFlagForTheRestOfTheProcess)
{
    // The order of the three engines is the test. The flag is still false after "GFK01", "oxu"
    // sets it, and "GFK02" does not set it back, because it belongs to the class and not to one
    // engine.
    ASSERT_NE(nullptr, Engine("GFK01"));
    EXPECT_FALSE(CVSign::isEveryCorvaneApp());
    ASSERT_NE(nullptr, Engine("oxu"));
    EXPECT_TRUE(CVSign::isEveryCorvaneApp());
    ASSERT_NE(nullptr, Engine("GFK02"));
    EXPECT_TRUE(CVSign::isEveryCorvaneApp());
}

TEST_F(CVSignEngine, SetsUpFromAConfigurationListAndTheRemoteConfiguration)
{
    const std::string div2 = testsupport::FakePublisher::HttpUrl(testsupport::FakePublisher::kConfigurationPath);
    Json::Value withoutGameCode = SdkFixtures::ConfigurationList(div2);
    // Leaves a list that can be read but names no game, which is reported differently from a
    // missing file name although both carry 86017.
    withoutGameCode.removeMember("gamecode");
    SdkFixtures::WriteConfigurationList("sign_no_game", withoutGameCode);
    SdkFixtures::WriteConfigurationList("sign_list", SdkFixtures::ConfigurationList(div2));
    // Without one of the required addresses.
    Json::Value incomplete(Json::arrayValue);
    // Copies the remote list without channel_signin_url. The fetch itself then succeeds, and
    // set-up fails only at the address check, with 65538.
    for (const Json::Value& entry : FakeAccountService::CommonCsList())
        if (entry["key"].asString() != "channel_signin_url")
            incomplete.append(entry);

    const struct {
        const char* name;
        std::optional<std::string> fileName;
        Json::Value commonCs;
        std::string result;
    } cases[] = {
        {"no file name", std::nullopt, FakeAccountService::CommonCsList(), "86017 Empty file name"},
        {"empty file name", std::string(), FakeAccountService::CommonCsList(), "86017 Empty file name"},
        {"no game code", std::string("sign_no_game"), FakeAccountService::CommonCsList(), "86017 Empty game code"},
        {"incomplete addresses", std::string("sign_list"), incomplete,
         "65538 Fail to get sign url config, has no all urls"},
        {"complete", std::string("sign_list"), FakeAccountService::CommonCsList(), "0 Success"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_publisher.SetCommonCs(SdkFixtures::kChannel, c.commonCs);
        // Drops the list fetched for an earlier case, so the one just set on the fake service is
        // the one that gets used.
        DIV2Controller::clearCommonCs([](bool) {});
        // Marks that no completion has run yet; the wait below ends as soon as the text changes.
        std::string text = "(no completion)";
        std::shared_ptr<CVSign> made;
        CVSign::initWithConfig_completion(
            c.fileName, [&](const std::shared_ptr<CVResult>& result, const std::shared_ptr<CVSign>& sign) {
                text = std::to_string(result->response()) + " " + result->message().value_or("");
                made = sign;
            });
        Pump([&] { return text != "(no completion)"; });
        EXPECT_EQ(c.result, text);
        // An engine is handed over exactly when the result is a success; the failures come with a
        // null one.
        EXPECT_EQ(c.result == "0 Success", made != nullptr);
        if (made) {
            EXPECT_EQ(SdkFixtures::kGameCode, made->gameCode());
            EXPECT_EQ("facebook", made->authType()); // the list has no "auth"
            // The service sends a list of key and value entries; the engine holds them as one flat
            // dictionary, equal to the configuration used elsewhere in these tests.
            EXPECT_EQ(FakeAccountService::Configuration(), made->urlDictionary());
        }
    }
}

TEST_F(CVSignEngine, TheRemoteConfigurationServiceDownFailsTheSetUp)
{
    SdkFixtures::WriteConfigurationList("sign_list", SdkFixtures::ConfigurationList(testsupport::FakePublisher::HttpUrl(
                                                         testsupport::FakePublisher::kConfigurationPath)));
    // Stopped after the list is written but before the set-up starts, so the local part succeeds
    // and the remote fetch is what fails.
    m_publisher.Stop();
    std::string text;
    CVSign::initWithConfig_completion(
        std::string("sign_list"), [&](const std::shared_ptr<CVResult>& result, const std::shared_ptr<CVSign>& sign) {
            // Adds a suffix if an engine came along, so the exact comparison below also proves
            // that there was none.
            text = result->message().value_or("") + (sign ? " with engine" : "");
        });
    Pump([&] { return !text.empty(); });
    EXPECT_EQ("Fail to get config", text);
}

TEST_F(CVSignEngine, TheKeychainItemKeepsOneAccountAndOneFacebookFlagPerGame)
{
    // The item's account is the user key, and its JSON value holds the token shared by the games
    // plus one Facebook flag per game code.
    SdkFixtures::SeedKeychainItem(CVSign::kKeychainIdentifier, kKeychainGroup, "1001",
                                  R"({"persistentToken":"","facebookLogin":{"G1":"1","G2":"0"}})");
    std::shared_ptr<CVSign> sign = Engine("G1");
    ASSERT_NE(nullptr, sign);
    EXPECT_EQ("1001", sign->userKey());
    EXPECT_EQ("1", sign->facebookLogin());
    EXPECT_EQ("", sign->persistentToken()); // an empty token is not taken

    sign->setFacebookLogin("0");
    sign->setPersistentToken("pst");
    sign->saveKeychain();
    // Saving rewrites the item as a merge: G1 goes from "1" to "0", while the entry of G2, a game
    // this engine does not run, is carried over.
    const Json::Value stored = StoredItem();
    EXPECT_EQ("1001", stored["account"].asString());
    EXPECT_EQ("pst", stored["data"]["persistentToken"].asString());
    Json::Value flags(Json::objectValue);
    flags["G1"] = "0";
    flags["G2"] = "0";
    EXPECT_EQ(flags, stored["data"]["facebookLogin"]);

    // Another game on the device shares the account and the token, and keeps its own flag.
    std::shared_ptr<CVSign> other = Engine("G3");
    EXPECT_EQ("1001", other->userKey());
    EXPECT_EQ("pst", other->persistentToken());
    // G3 has no entry in the stored flags, so it gets the default "0" and doesn't inherit a value
    // from G1 or G2.
    EXPECT_EQ("0", other->facebookLogin());
}

TEST_F(CVSignEngine, AGarbledKeychainItemGivesTheAccountOnlyWithOneLogLineAndStaysAsItWas)
{
    SdkFixtures::SeedKeychainItem(CVSign::kKeychainIdentifier, kKeychainGroup, "1001", "{garbled");
    testsupport::LogCapture log;
    std::shared_ptr<CVSign> sign = Engine();
    ASSERT_NE(nullptr, sign);
    // The account sits outside the JSON, so it survives the bad value; the five session values
    // after it stay empty.
    EXPECT_EQ("1001|||||", Session(*sign));
    EXPECT_EQ("0", sign->facebookLogin());
    const std::vector<std::string> lines = log.Lines();
    // Exactly one line: zero would hide the bad item, and more would mean that it is reported
    // repeatedly.
    EXPECT_EQ(1, std::count_if(lines.begin(), lines.end(),
                               [](const std::string& line) { return line.find("CorvaneS") != std::string::npos; }));

    // Reads the item past the engine, to show that loading did not replace the unreadable value
    // with a fresh one.
    port::KeychainQuery query;
    query.generic = CVSign::kKeychainIdentifier;
    port::KeychainItem item;
    ASSERT_EQ(port::KeychainItems::kSuccess, port::KeychainItems::Find(query, &item));
    EXPECT_EQ("{garbled", item.value);
}

TEST_F(CVSignEngine, SignInRepliesStoreTheSessionOnlyForTheErrorCodeZero)
{
    // A value starting with "old-" was left untouched. With error code 0 each value is taken on
    // its own: the reply without cookies replaces the user key, pin and two tokens but keeps
    // old-pub and old-sec. With any other code nothing is taken, even if the reply carries a cn.
    // The code has to be the text "0"; "00" counts as no response although it would read as the
    // number zero.
    const struct {
        const char* name;
        std::string xml;
        int code;
        std::string session;
    } cases[] = {
        {"complete reply", FakeAccountService::kSignInReply, 0, "1001|P-1001|pub|sec|pst|ut"},
        {"no cookies",
         "<response><errorCode>0</errorCode><clients><cn>1001</cn><DisplayCn>P-1001</DisplayCn>"
         "</clients><servers><PersistentSignToken>pst</PersistentSignToken><userToken>ut</userToken>"
         "</servers></response>",
         0, "1001|P-1001|old-pub|old-sec|pst|ut"},
        {"a group that is no group",
         "<response><errorCode>0</errorCode><clients>none</clients>"
         "<servers><userToken>ut</userToken></servers></response>",
         0, "old-cn|old-pin|old-pub|old-sec|old-pst|ut"},
        {"error code 7", "<response><errorCode>7</errorCode><clients><cn>9</cn></clients></response>", 7,
         "old-cn|old-pin|old-pub|old-sec|old-pst|old-ut"},
        {"no response", "<reply><errorCode>0</errorCode></reply>", CVSign::kNoResponse,
         "old-cn|old-pin|old-pub|old-sec|old-pst|old-ut"},
        {"no error code", "<response><clients><cn>9</cn></clients></response>", CVSign::kNoResponse,
         "old-cn|old-pin|old-pub|old-sec|old-pst|old-ut"},
        {"error code reading as zero", "<response><errorCode>00</errorCode><clients><cn>9</cn></clients></response>",
         CVSign::kNoResponse, "old-cn|old-pin|old-pub|old-sec|old-pst|old-ut"},
        {"not XML", "<html><body>Service busy", CVSign::kNoResponse, "old-cn|old-pin|old-pub|old-sec|old-pst|old-ut"},
    };
    std::shared_ptr<CVSign> sign = Engine();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The last check of the loop looks for an empty store, so cookies of an earlier success
        // must go first.
        port::CookieStore::DeleteAll();
        // One engine serves the whole table, so the session is put back to known values before
        // each reply. These setters write no cookies themselves; otherwise the failing cases would
        // find some below.
        sign->setUserKey("old-cn");
        sign->setPinId("old-pin");
        sign->setPublicToken("old-pub");
        sign->setSecureToken("old-sec");
        sign->setPersistentToken("old-pst");
        sign->setUserToken("old-ut");
        EXPECT_EQ(c.code, sign->getCookieData(Reply(c.xml)));
        EXPECT_EQ(c.session, Session(*sign));
        // Cookies appear only together with an accepted reply; a refused one changes neither the
        // session nor the store.
        EXPECT_EQ(c.code == 0, !port::CookieStore::All().empty());
    }
}

TEST_F(CVSignEngine, ARepliedSessionIsMirroredAsCookiesThatLastAMonth)
{
    std::shared_ptr<CVSign> sign = Engine();
    ASSERT_EQ(0, sign->getCookieData(Reply(FakeAccountService::kSignInReply)));
    // Six values give six cookies, in the order in which they are saved; the position is used
    // again at the end of this test.
    EXPECT_EQ((std::vector<std::string>{"UserNumber=1001", "DisplayCn=P-1001", "PublicToken=pub", "SecureToken=sec",
                                        "PersistentToken=pst", "userToken=ut"}),
              CookieNames());
    for (const port::Cookie& cookie : port::CookieStore::All()) {
        SCOPED_TRACE(cookie.name);
        // The leading dot extends the cookie to subdomains, which lets the request to
        // sdk.publisher.test below carry it.
        EXPECT_EQ(".publisher.test", cookie.domain);
        EXPECT_EQ("/", cookie.path);
        ASSERT_TRUE(cookie.expires.has_value());
        // 2629743 seconds are about 30.4 days. The exact comparison works because the tests run at
        // the fixed time kNow.
        EXPECT_DOUBLE_EQ(kNow + 2629743, *cookie.expires);
        EXPECT_FALSE(cookie.secure);
        EXPECT_EQ("http://m.corvane.example", cookie.originUrl);
    }
    // A page of the domain sends them back.
    EXPECT_NE(std::string::npos,
              port::CookieStore::HeaderFor("http://sdk.publisher.test/login").find("PublicToken=pub"));

    sign->saveCookie_value("PublicToken", "newer");
    // Saving under a name already present replaces that cookie in its place: the count stays at
    // six and PublicToken is still the third entry.
    EXPECT_EQ(6u, port::CookieStore::All().size());
    EXPECT_EQ("PublicToken=newer", CookieNames()[2]);
}

TEST_F(CVSignEngine, TheSessionIsReadBackOnlyFromCookiesOfTheWebDomain)
{
    // The order of the rows matters. Both of the first two match UserNumber on the web domain, and
    // the later "222" has to beat "111", while the three after them must not override it from
    // outside the domain.
    const struct {
        const char* name;
        const char* value;
        const char* domain;
    } cookies[] = {
        {"UserNumber", "111", ".publisher.test"},
        {"usernumber", "222", "sdk.publisher.test"}, // later, other letter case: wins
        {"UserNumber", "333", "evil.test"},          // another site
        {"UserNumber", "444", "notpublisher.test"},  // a name that only ends the same
        {"UserNumber", "555", "publisher.test.evil.test"},
        {"PUBLICTOKEN", "pub", "PUBLISHER.TEST"},
        {"Other", "x", ".publisher.test"},
    };
    for (const auto& c : cookies) {
        port::Cookie cookie;
        cookie.name = c.name;
        cookie.value = c.value;
        cookie.domain = c.domain;
        port::CookieStore::Set(cookie);
    }
    std::shared_ptr<CVSign> sign = Engine();
    // Keys come back in the engine's own spelling, whatever letter case the cookie had:
    // "PUBLICTOKEN" is returned as "PublicToken". Cookies with unknown names, such as "Other", are
    // left out.
    Json::Value expected(Json::objectValue);
    expected["UserNumber"] = "222";
    expected["PublicToken"] = "pub";
    EXPECT_EQ(expected, sign->getCookieDataOnHTTPCookie());
    // The call does more than return the values: it also stores them in the engine's session.
    EXPECT_EQ("222", sign->userKey());
    EXPECT_EQ("pub", sign->publicToken());
}

TEST_F(CVSignEngine, DecryptParamGivesTextOrNothing)
{
    std::shared_ptr<CVSign> sign = Engine();
    // Bad input gives an empty string and not an error, so a caller can't tell it from an
    // enciphered empty text. The last case keeps 20 hexadecimal digits, 10 bytes, which is valid
    // hexadecimal but no longer a complete ciphertext.
    const struct {
        const char* name;
        std::optional<std::string> hex;
        std::string plain;
    } cases[] = {
        {"absent", std::nullopt, ""},
        {"empty", std::string(), ""},
        {"enciphered", Enciphered("a@b.c"), "a@b.c"},
        {"not hexadecimal", std::string("ZZZZ"), ""},
        {"cut short", Enciphered("a@b.c").substr(0, 20), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.plain, sign->decryptParam(c.hex));
    }
    // Made directly and not through Engine(), so it has no keys: the same ciphertext that is
    // readable above gives nothing, and there is no device key either.
    std::shared_ptr<CVSign> unkeyed = CVSign::initWithDictionary_gameCode_authType(FakeAccountService::Configuration(),
                                                                                   std::string(kGameCode), "facebook");
    EXPECT_EQ("", unkeyed->decryptParam(Enciphered("a@b.c")));
    EXPECT_FALSE(unkeyed->cryptoDeviceKey().has_value());
}

TEST_F(CVSignEngine, TheDeviceUserLookupDeciphersTheAccount)
{
    FakeAccount account;
    account.cn = "1001";
    account.emailId = "player@mail.test";
    account.facebookId = "100042";
    account.mobileNumber = "01012345678";
    // The Facebook setting is left off although a Facebook id is present. The checks below thus
    // show that an id and its setting are reported independently of each other.
    account.emailIdSetting = true;
    account.mobileNumberSetting = true;
    m_publisher.Accounts().AddDevice(DeviceKey(), account);
    std::shared_ptr<CVSign> sign = Engine();
    // There is no record until a lookup has succeeded.
    EXPECT_EQ(nullptr, sign->getUserAuthState());

    const Lookup first = LookUp(*sign);
    ASSERT_TRUE(first.done);
    EXPECT_EQ(0, first.code);
    ASSERT_NE(nullptr, first.userAuth);
    EXPECT_EQ("1001", first.userAuth->cn().value_or("(absent)"));
    EXPECT_EQ("player@mail.test", first.userAuth->emailId().value_or("(absent)"));
    EXPECT_EQ("100042", first.userAuth->facebookId().value_or("(absent)"));
    EXPECT_EQ("01012345678", first.userAuth->mobileNumber().value_or("(absent)"));
    EXPECT_TRUE(first.userAuth->isEmailIdSetting());
    EXPECT_FALSE(first.userAuth->isFacebookIdSetting());
    EXPECT_TRUE(first.userAuth->isMobileNumberSetting());
    // One lookup makes one request, and that request identifies the device by the enciphered key
    // alone.
    EXPECT_EQ(std::vector<std::optional<std::string>>{DeviceKey()}, m_publisher.Accounts().DeviceLookups());

    // Each lookup overwrites the same record.
    const Lookup second = LookUp(*sign);
    // These compare pointers, not contents. A caller that keeps the record sees it change with the
    // next lookup and must copy the values if it needs them as they were.
    EXPECT_EQ(first.userAuth, second.userAuth);
    EXPECT_EQ(first.userAuth, sign->getUserAuthState());
}

TEST_F(CVSignEngine, TheDeviceUserLookupReportsTheServiceCodeOrAFailedCall)
{
    std::shared_ptr<CVSign> sign = Engine();
    // No device was registered with the fake service, so its own code comes through unchanged and
    // without a record.
    const Lookup unknown = LookUp(*sign);
    EXPECT_EQ(404, unknown.code);
    EXPECT_EQ(nullptr, unknown.userAuth);

    // Not JSON: counts as an account with nothing set.
    m_publisher.QueueReply("GET", "/profile/device/user/" + sign->cryptoDeviceKey().value_or(""), "<html>");
    const Lookup garbled = LookUp(*sign);
    EXPECT_EQ(0, garbled.code);
    ASSERT_NE(nullptr, garbled.userAuth);
    // The fields are present but empty; "(absent)" would appear if they had no value. Callers
    // therefore have to test for empty text too.
    EXPECT_EQ("", garbled.userAuth->cn().value_or("(absent)"));
    EXPECT_FALSE(garbled.userAuth->isEmailIdSetting());

    // Stopped last, as nothing after this can be answered. A call that fails on the way reports
    // -1, which sets it apart from codes sent by the service such as 404.
    m_publisher.Stop();
    const Lookup dead = LookUp(*sign);
    ASSERT_TRUE(dead.done);
    EXPECT_EQ(-1, dead.code);
    EXPECT_EQ(nullptr, dead.userAuth);
}

TEST_F(CVSignEngine, NoLookupLeavesBeforeTheKeysAreSet)
{
    // Logging is switched on before the capture starts, since the reason for the refusal is
    // checked in the log below.
    CVConfiguration::sharedConfiguration()->setUseLog(true);
    testsupport::LogCapture log;
    std::shared_ptr<CVSign> sign = CVSign::initWithDictionary_gameCode_authType(FakeAccountService::Configuration(),
                                                                                std::string(kGameCode), "facebook");
    bool called = false;
    int code = 0;
    // The completion captures locals by reference, so the test has to pump until it has run before
    // leaving this scope.
    sign->getUserByDeviceToken([&](int result, const std::shared_ptr<CVUserAuth>&) {
        called = true;
        code = result;
    });
    EXPECT_FALSE(called); // on a later turn
    Pump([&] { return called; });
    EXPECT_EQ(-1, code);
    EXPECT_TRUE(log.Contains("No security"));
    // The refusal happens before any network traffic; the caller sees the same -1 as for a failed
    // call, and only the log tells them apart.
    EXPECT_TRUE(m_publisher.Requests().empty());
}

TEST_F(CVSignEngine, ASuccessWithoutAPendingCompletionStillRecordsTheSession)
{
    std::shared_ptr<CVSign> sign = Engine();
    // The user number is given only as a cookie: a successful sign-in has to read the session from
    // the store before it saves.
    port::Cookie cookie;
    cookie.name = "UserNumber";
    cookie.value = "2002";
    cookie.domain = ".publisher.test";
    port::CookieStore::Set(cookie);
    sign->setPersistentToken("pst");

    // No completion was set on this engine, so the recording can't depend on having someone to
    // report to.
    sign->onSignIn(Result(0, "Success"));
    EXPECT_EQ("YES", port::UserDefaults::Text(CVSign::kFirstLaunchKey).value_or("(absent)"));
    EXPECT_EQ("2002", sign->userKey());
    // The saved item joins both sources: the account comes from the cookie, the token from the
    // value set on the engine.
    const Json::Value stored = StoredItem();
    EXPECT_EQ("2002", stored["account"].asString());
    EXPECT_EQ("pst", stored["data"]["persistentToken"].asString());
    std::string defaults;
    // Reads the file itself, which shows that the first-launch mark has reached the disk and is
    // not just held in memory.
    EXPECT_TRUE(testsupport::TestRoots::ReadFile(port::UserDefaults::FilePath(), &defaults));
    EXPECT_NE(std::string::npos, defaults.find(CVSign::kFirstLaunchKey));
}

TEST_F(CVSignEngine, OutcomesReachThePendingCompletion)
{
    FakeAccount account;
    account.cn = "1001";
    m_publisher.Accounts().AddDevice(DeviceKey(), account);
    std::shared_ptr<CVSign> sign = Engine();
    // The lookup provides the account record and the reply after it the session tokens; the
    // outcomes below draw on both.
    ASSERT_EQ(0, LookUp(*sign).code);
    ASSERT_EQ(0, sign->getCookieData(Reply(FakeAccountService::kSignInReply)));
    SignInRecorder recorder;
    sign->setSignInBlock(recorder.Block());
    sign->setSignInBlock(nullptr); // keeps the pending one

    // A channel success hands over the user key, the session tokens and a dictionary that
    // describes the channel.
    sign->onChannelSignIn_ChannelCode_accessToken(Result(0, "Success"), "facebook", std::string("fb-token"));
    ASSERT_EQ(1, recorder.Calls());
    EXPECT_EQ("1001", recorder.UserKey().value_or("(absent)"));
    EXPECT_EQ("ut", recorder.Tokens()["userToken"].asString());
    Json::Value channel(Json::objectValue);
    channel["code"] = "facebook";
    channel["accessToken"] = "fb-token";
    channel["isFirstFacebook"] = "0";
    EXPECT_EQ(channel, recorder.Channel());

    // A failure passes on the result and leaves the tokens null, so old tokens can't be mistaken
    // for a new session.
    sign->onChannelSignIn_ChannelCode_accessToken(Result(65538, "ErrorCode: 7"), "facebook", std::nullopt);
    ASSERT_EQ(2, recorder.Calls());
    EXPECT_EQ("65538 ErrorCode: 7", recorder.Text());
    EXPECT_EQ("1001", recorder.UserKey().value_or("(absent)")); // the looked-up account's
    EXPECT_TRUE(recorder.Tokens().isNull());

    // The channel outcomes left it pending; a sign-in outcome takes it.
    sign->onSignIn(Result(77825, "ErrorCode: -1001"));
    ASSERT_EQ(3, recorder.Calls());
    EXPECT_EQ("77825 ErrorCode: -1001", recorder.Text());
    // The failure just before has used up the completion, so this success has nobody to report to
    // and the count stays at three.
    sign->onSignIn(Result(0, "Success"));
    EXPECT_EQ(3, recorder.Calls());
}

TEST_F(CVSignEngine, TheTrackingIdIsMadeOncePerProcess)
{
    const std::string id = CVSign::getTrackingId();
    // 32 hexadecimal digits. The value is kept for the process, and the expected page addresses of
    // the screen tests rely on that.
    EXPECT_EQ(32u, id.size());
    EXPECT_TRUE(std::all_of(id.begin(), id.end(), [](unsigned char c) { return std::isxdigit(c); }));
    EXPECT_EQ(id, CVSign::getTrackingId());
}

TEST_F(CVSignEngine, FacebookLoginOutcomes)
{
    Json::Value me(Json::objectValue);
    me["id"] = "100042";
    // An outcome reads "status token id". A session that was already open leaves facebookLogin at
    // "0", while one opened by this login sets it to "1". A graph error goes to the login's own
    // callback if the session was open before, but to the pending sign-in completion if it is new;
    // in that case the callback is not run and the flag stays "0".
    const struct {
        const char* name;
        std::function<void(testsupport::FacebookScript&)> script;
        std::string outcome;
        std::string facebookLogin;
        std::string pending;
    } cases[] = {
        {"open session",
         [&](testsupport::FacebookScript& fb) {
             fb.StartOpen("open-token");
             fb.GraphResult("me", me);
         },
         "0 open-token 100042", "0", "(no completion)"},
        {"new session",
         [&](testsupport::FacebookScript& fb) {
             fb.LoginOpens("new-token");
             fb.GraphResult("me", me);
         },
         "0 new-token 100042", "1", "(no completion)"},
        {"failed login", [](testsupport::FacebookScript& fb) { fb.LoginFails(); }, "-1 (absent) (absent)", "0",
         "(no completion)"},
        {"graph error on an open session",
         [](testsupport::FacebookScript& fb) {
             fb.StartOpen("open-token");
             fb.GraphError("me", 190, "Session expired");
         },
         "190 (absent) (absent)", "0", "(no completion)"},
        {"graph error on a new session",
         [](testsupport::FacebookScript& fb) {
             fb.LoginOpens("new-token");
             fb.GraphError("me", 190, "Session expired");
         },
         "(no completion)", "0", "190 Session expired"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::FacebookScript facebook;
        // The script has to be in place before the engine starts the login, because an open
        // session and a new one take different paths.
        c.script(facebook);
        std::shared_ptr<CVSign> sign = Engine();
        SignInRecorder pending;
        sign->setSignInBlock(pending.Block());
        std::string outcome = "(no completion)";
        sign->facebookLogin(
            [&](int status, const std::optional<std::string>& token, const std::optional<std::string>& id) {
                outcome = std::to_string(status) + " " + token.value_or("(absent)") + " " + id.value_or("(absent)");
            });
        // Either receiver ends the wait. Watching the callback alone would leave the last case
        // waiting for something that never comes.
        Pump([&] { return outcome != "(no completion)" || pending.Calls() > 0; });
        EXPECT_EQ(c.outcome, outcome);
        EXPECT_EQ(c.facebookLogin, sign->facebookLogin());
        // A recorder that was never called reads "(no completion)", so the first four cases also
        // prove that the pending completion was left alone.
        EXPECT_EQ(c.pending, pending.Text());
    }
}

TEST_F(CVSignEngine, AFacebookIdOtherThanTheAccountsIsRefusedAfterASignIn)
{
    testsupport::ScreenScript screen;
    testsupport::FacebookScript facebook;
    // Facebook will report the id 999, while the account registered below is bound to 100042; this
    // mismatch is what the check has to catch.
    facebook.LoginOpens("fb-token");
    Json::Value me(Json::objectValue);
    me["id"] = "999";
    facebook.GraphResult("me", me);
    FakeAccount account;
    account.cn = "1001";
    account.facebookId = "100042";
    account.facebookIdSetting = true;
    m_publisher.Accounts().AddDevice(DeviceKey(), account);

    // Other sign-in types skip the check.
    Engine(kGameCode, "corvanes")->allSignInCallback();
    std::shared_ptr<CVSign> sign = Engine();
    sign->allSignInCallback();
    // The alert appears only after the login, the graph request and the device lookup have
    // answered, so it has to be waited for.
    ASSERT_TRUE(Pump([&] { return !screen.Alerts().empty(); }));
    EXPECT_EQ(1u, m_publisher.Accounts().DeviceLookups().size());
    const port::AlertOverlay alert = screen.Alerts().back();
    EXPECT_EQ("CVFacebookNoticeUpper", alert.title);
    EXPECT_EQ("CVFacebookCannotUseDesc", alert.message);
    EXPECT_EQ(std::vector<std::string>{"CVStringConfirm"}, alert.buttons);

    // Dismissing it closes the Facebook session and forgets it.
    ASSERT_TRUE(screen.AnswerAlert(0));
    // Lets the work that the dismissal set off finish before the calls are read.
    screen.RunTurn();
    const std::vector<std::string> calls = facebook.Calls();
    // Only the last three calls are compared, as the login itself made some before them. Their
    // order counts: the token information is cleared and the session closed before the active
    // session is dropped.
    EXPECT_EQ((std::vector<std::string>{"closeAndClearTokenInformation", "close", "clearActiveSession"}),
              std::vector<std::string>(calls.end() - 3, calls.end()));
    EXPECT_FALSE(port::FacebookClient::HasActiveSession());
}

} // namespace
