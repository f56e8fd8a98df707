/*
 * Drives the account engine's requests against a fake publisher service and checks both ends: what
 * was sent, and what the caller's completion got. A table case may queue a reply for a path before
 * the call; without one the service answers by itself. The call is then pumped until its
 * completion has run, and the last recorded request can be compared. The cases of a table share
 * one service, so state left by one can reach the next. Where the service is stopped to test a
 * lost connection, that comes last.
 */
#include "port/ui/views/Window.h"
#include "sdk/account/CVSign.h"
#include "sdk/account/CVUserAuth.h"
#include "sdk/account/widgets/CVButton.h"
#include "sdk/core/net/CVResult.h"
#include "tests/sdk/account/AccountScreenTest.h"
#include "tests/support/app/recorders/LogCapture.h"
#include "tests/support/app/standins/FacebookScript.h"
#include "tests/support/net/publisher/PublisherCipher.h"
#include "tests/support/net/publisher/PublisherVectors.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <json/reader.h>

#include <functional>

namespace {

using signtest::ResultRecorder;
using signtest::SignInRecorder;
using testsupport::FacebookScript;
using testsupport::FakeAccount;
using testsupport::FakeAccountService;

namespace vectors = testsupport::publisher_vectors;

std::string Profile(const std::string& path)
{
    return std::string(FakeAccountService::kProfilePath) + path;
}

// Starts with the public token "pub" set, which the Cookie expectations below count on. The lookup
// is left to the tests, since some need an engine without an account record.
class CVAccountRequests : public signtest::AccountScreenTest {
  protected:
    CVAccountRequests() { m_sign->setPublicToken("pub"); }

    // The device-user lookup, which gives the engine its account record.
    void LookUp()
    {
        bool done = false;
        m_sign->getUserByDeviceToken([&done](int, const std::shared_ptr<CVUserAuth>&) { done = true; });
        ASSERT_TRUE(Pump([&done] { return done; }));
    }

    testsupport::FakeRequestRecord LastTo(const std::string& path) const
    {
        const std::vector<testsupport::FakeRequestRecord> records = m_publisher.RequestsTo(path);
        return records.empty() ? testsupport::FakeRequestRecord() : records.back();
    }

    static Json::Value Parsed(const std::string& text)
    {
        Json::Value value;
        Json::Reader().parse(text, value);
        return value;
    }
};

TEST_F(CVAccountRequests, UserSetUpOfAnUnknownTypeIsNotSupported)
{
    ResultRecorder result;
    m_sign->setUser_completion(3, result.Block());
    // Read without waiting: the refusal has to arrive before the call returns, with no screen and
    // no request.
    EXPECT_EQ("81921 type '3' is not supported", result.Text());
    EXPECT_FALSE(Presented());
    EXPECT_TRUE(m_publisher.Requests().empty());
}

TEST_F(CVAccountRequests, UserSetUpOpensTheScreenOfItsType)
{
    const struct {
        const char* name;
        int type;
        bool account;
        bool withFacebook;
        std::string title;
    } cases[] = {
        {"publisher-wide id, account with a Facebook id", 0, true, true, "CVStringSignUp"},
        {"publisher-wide id, account without", 0, true, false, "CVStringShowStipulation"},
        {"publisher-wide id, no account record", 0, false, false, "CVStringShowStipulation"},
        {"phone number", 1, true, false, "CVStringVerifyPhoneNumber"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Screens and engine are renewed per case, so a screen left by one case is not the top one
        // in the next. In the third case the lookup is skipped: the service was given the account
        // in the cases before, but the engine has not asked for it.
        port::ui::Window::Reset();
        m_sign = Engine();
        if (c.account) {
            AddAccount(c.withFacebook);
            LookUp();
        }
        SignInRecorder earlier;
        m_sign->setSignInBlock(earlier.Block());
        ResultRecorder result;
        m_sign->setUser_completion(c.type, result.Block());
        EXPECT_EQ(std::vector<std::string>{c.title}, TopTitles());

        ASSERT_TRUE(m_screen.PressButtonWithTag(CVButton::kClose));
        ASSERT_TRUE(result.WaitFor(1));
        EXPECT_EQ("69635 User canceled", result.Text());
        // Only the sign-up takes the pending sign-in completion, which is then lost.
        m_sign->onSignIn(CVResult::initWithDomain_response_message(std::string(CVResult::kDomain), 0, "Success"));
        // Goes by the title: both stipulation cases expect 0 calls, while the account with a
        // Facebook id and the phone number expect 1. The title CVStringSignUp thus does not count
        // as the sign-up here.
        const bool signUp = c.title == "CVStringShowStipulation";
        EXPECT_EQ(signUp ? 0 : 1, earlier.Calls());
    }
}

TEST_F(CVAccountRequests, LinkingAFacebookIdReportsTheServicesAnswer)
{
    FakeAccount other;
    other.cn = "4004";
    other.facebookId = "100042";
    other.facebookIdSetting = true;
    m_publisher.Accounts().AddFacebookAccount(other);
    const std::string link = Profile("/device/user");
    const struct {
        const char* name;
        bool loginOpens;
        std::string facebookId;
        std::optional<std::string> reply; // absent: the service's own
        std::string result;
        const char* logged; // a fragment of the one log line, or none
    } cases[] = {
        {"login fails", false, "", std::nullopt, "65539 Network unavailable", nullptr},
        {"a new id", true, "100077", std::nullopt, "0 Success", nullptr},
        {"the id of another account", true, "100042", std::nullopt,
         "81922 Already used this facebook id by another account", "code: 3, msg: FAIL_ALREADYUSED_ANOTHERACCOUNT"},
        {"refused", true, "100078", std::string("{\"result\":false,\"msg\":\"nope\"}"), "65537 nope", nullptr},
        {"a garbled reply", true, "100079", std::string("<html>busy"), "65537 (null)", "reply is not JSON"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FacebookScript facebook;
        if (c.loginOpens)
            facebook.LoginOpens("fb-token");
        else
            facebook.LoginFails();
        Json::Value me(Json::objectValue);
        // The id the engine is to encipher and send comes from this scripted answer, so it must be
        // in place before the call.
        me["id"] = c.facebookId;
        facebook.GraphResult("me", me);
        if (c.reply)
            m_publisher.QueueReply("PUT", link, *c.reply);
        const size_t linksBefore = m_publisher.RequestsTo(link).size();
        testsupport::LogCapture log;
        ResultRecorder result;
        m_sign->setUser_completion(2, result.Block());
        ASSERT_TRUE(result.WaitFor(1));
        EXPECT_EQ(c.result, result.Text());
        // A case with a fragment wants exactly one line holding it. A case without one only rules
        // out lines with "code:", so other log lines would pass.
        EXPECT_EQ(c.logged ? 1u : 0u, c.logged ? log.Count(c.logged) : log.Count("code:"));
        ASSERT_EQ(linksBefore + (c.loginOpens ? 1 : 0), m_publisher.RequestsTo(link).size());
        if (!c.loginOpens)
            continue;
        const testsupport::FakeRequestRecord sent = LastTo(link);
        EXPECT_EQ("PublicToken=pub", sent.Header("Cookie"));
        EXPECT_EQ("application/x-www-form-urlencoded", sent.Header("Content-Type"));
        EXPECT_EQ(c.facebookId, testsupport::PublisherCipher::DecipherHex(sent.params.at("encryptedFacebookId"),
                                                                          vectors::kKeyHex, vectors::kIvHex)
                                    .value_or("(undecipherable)"));
    }
    const std::vector<std::string> linked = m_publisher.Accounts().LinkedFacebookIds();
    // The first link made is the second case's 100077. 100042 was sent too but refused, and the
    // entry added by hand for account 4004 is not listed either.
    EXPECT_EQ("100077", linked.front());
    EXPECT_EQ(linked.end(), std::find(linked.begin(), linked.end(), "100042"));
}

TEST_F(CVAccountRequests, TheFacebookUnlinkSendsThePublicTokenAsAPropertyListText)
{
    const struct {
        std::string token;
        std::string body;
    } cases[] = {
        {"pub", "{\n    PublicToken = pub;\n}"},
        {"Ab9_$./:-", "{\n    PublicToken = Ab9_$./:-;\n}"},
        {"a+b=c d", "{\n    PublicToken = \"a+b=c d\";\n}"},
        {"q\"s\\", "{\n    PublicToken = \"q\\\"s\\\\\";\n}"},
        {"", "{\n    PublicToken = \"\";\n}"},
    };
    const std::string path = Profile("/device/user/disconnect/facebook");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.token);
        m_sign->setPublicToken(c.token);
        ResultRecorder result;
        m_sign->disconnectFromChannel_completionHandler(std::string("1"), result.Block());
        ASSERT_TRUE(result.WaitFor(1));
        const testsupport::FakeRequestRecord sent = LastTo(path);
        EXPECT_EQ(c.body, sent.body);
        EXPECT_EQ("application/json", sent.Header("Accept"));
    }
}

TEST_F(CVAccountRequests, TheFacebookUnlinkOutcomes)
{
    const std::string path = Profile("/device/user/disconnect/facebook");
    // An absent reply and an empty one differ: std::nullopt queues nothing and lets the service
    // answer, while std::string() queues a reply with no text. An empty object and a list are
    // valid JSON and fail without a log line; the cut-short text, which cannot be parsed, logs
    // one.
    const struct {
        const char* name;
        std::optional<std::string> reply; // absent: the service's own
        std::string result;
        bool sessionClosed;
        size_t logLines;
    } cases[] = {
        {"unlinked", std::nullopt, "0 Success", true, 0},
        {"refused", std::string("{\"result\":false,\"msg\":\"x\"}"), "65538 x", false, 0},
        {"empty reply", std::string(), "65538 Response is nil", false, 0},
        {"an empty object", std::string("{}"), "65538 Response is nil", false, 0},
        {"a list", std::string("[1]"), "65538 Response is nil", false, 0},
        {"garbled", std::string("{\"result\":tru"), "65538 Response is nil", false, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FacebookScript facebook;
        // The session is opened first, so that a case can show whether the unlink clears it; a
        // refused or unreadable reply must leave it alone.
        facebook.StartOpen("fb-token");
        if (c.reply)
            m_publisher.QueueReply("PUT", path, *c.reply);
        testsupport::LogCapture log;
        ResultRecorder result;
        m_sign->disconnectFromChannel_completionHandler(std::nullopt, result.Block());
        ASSERT_TRUE(result.WaitFor(1));
        EXPECT_EQ(c.result, result.Text());
        const std::vector<std::string> calls = facebook.Calls();
        EXPECT_EQ(c.sessionClosed, std::find(calls.begin(), calls.end(), "clearActiveSession") != calls.end());
        EXPECT_EQ(c.logLines, log.Count("CVSign"));
    }
    // Stopped after the table, which needs the answers. A lost connection has its own code, 65539,
    // apart from the 65538 of a bad reply.
    m_publisher.Stop();
    ResultRecorder result;
    m_sign->disconnectFromChannel_completionHandler(std::nullopt, result.Block());
    ASSERT_TRUE(result.WaitFor(1));
    EXPECT_EQ("65539 Network is un", result.Text());
}

TEST_F(CVAccountRequests, TheDevicesOfTheAccountAreCountedAndCutOff)
{
    // A reply without a count and one that is not JSON both end as code 0 with count 0, so the
    // caller cannot tell them from a true count of none. The code turns negative when the service
    // is stopped, at the end of this test.
    const struct {
        const char* name;
        std::optional<std::string> reply;
        int code;
        int count;
    } counts[] = {
        {"the service's count", std::nullopt, 0, 2},
        {"no count", std::string("{\"other\":5}"), 0, 0},
        {"garbled", std::string("count: 5"), 0, 0},
    };
    const std::string countPath = Profile("/device/count");
    for (const auto& c : counts) {
        SCOPED_TRACE(c.name);
        if (c.reply)
            m_publisher.QueueReply("GET", countPath, *c.reply);
        std::optional<std::pair<int, int>> got;
        m_sign->getDeviceCountConnectedThisAccount([&got](int code, int count) { got = std::make_pair(code, count); });
        ASSERT_TRUE(Pump([&] { return got.has_value(); }));
        EXPECT_EQ(std::make_pair(c.code, c.count), *got);
        EXPECT_EQ("PublicToken=pub", LastTo(countPath).Header("Cookie"));
    }

    // Done needs both a true result and code 0: {"code":7,"result":true} reports 7 and false, and
    // {"result":false} reports 0 and false. A caller that looks at the code alone would miss the
    // second.
    const struct {
        const char* name;
        std::optional<std::string> reply;
        int code;
        bool done;
    } cuts[] = {
        {"cut off", std::nullopt, 0, true},
        {"not cut off", std::string("{\"result\":false}"), 0, false},
        {"the service's code", std::string("{\"code\":7,\"result\":true}"), 7, false},
    };
    const std::string cutPath = Profile("/device/disconnect");
    for (const auto& c : cuts) {
        SCOPED_TRACE(c.name);
        if (c.reply)
            m_publisher.QueueReply("PUT", cutPath, *c.reply);
        std::optional<std::pair<int, bool>> got;
        m_sign->disconnectOtherDevice([&got](int code, bool done) { got = std::make_pair(code, done); });
        ASSERT_TRUE(Pump([&] { return got.has_value(); }));
        EXPECT_EQ(std::make_pair(c.code, c.done), *got);
        const testsupport::FakeRequestRecord sent = LastTo(cutPath);
        EXPECT_EQ("PublicToken=pub", sent.Header("Cookie"));
        EXPECT_EQ(DeviceKey(), testsupport::PublisherCipher::DecipherHex(sent.params.at("encryptedDeviceKey"),
                                                                         vectors::kKeyHex, vectors::kIvHex)
                                   .value_or("(undecipherable)"));
    }

    m_publisher.Stop();
    std::optional<std::pair<int, int>> failed;
    m_sign->getDeviceCountConnectedThisAccount(
        [&failed](int code, int count) { failed = std::make_pair(code, count); });
    ASSERT_TRUE(Pump([&] { return failed.has_value(); }));
    EXPECT_EQ(std::make_pair(-1, 0), *failed);
}

TEST_F(CVAccountRequests, TheBuddiesLastSignInsPassThroughAsTheServiceWritesThem)
{
    const std::string path = Profile("/v2-1/access/last-login");
    const struct {
        // Code 0 is expected in both cases: a reply that is not JSON arrives as a null value, so
        // the value and not the code tells that nothing was read.
        const char* name;
        std::optional<std::string> reply;
        Json::Value expected;
    } cases[] = {
        {"the service's list", std::nullopt, Parsed(FakeAccountService::kLastLoginReply)},
        {"not JSON", std::string("none"), Json::Value()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.reply)
            m_publisher.QueueReply("GET", path, *c.reply);
        std::optional<std::pair<int, Json::Value>> got;
        m_sign->getLastLoginOfBuddy_completion(
            "1001,1002", [&got](int code, const Json::Value& reply) { got = std::make_pair(code, reply); });
        ASSERT_TRUE(Pump([&] { return got.has_value(); }));
        EXPECT_EQ(0, got->first);
        EXPECT_EQ(c.expected, got->second);
        EXPECT_EQ("cn=1001,1002", LastTo(path).query);
    }
}

TEST_F(CVAccountRequests, TheAccountIsReadAnewIntoTheRecord)
{
    AddAccount();
    // The read fills a record that already exists, so the lookup comes first; the last test makes
    // the same read without one.
    LookUp();
    m_sign->setUserKey("1001");
    // The path ends in the enciphered user key. Key and IV are fixed, so the same text gives the
    // same hex here and in the engine.
    const std::string path =
        Profile("/v2-2/users/") + testsupport::PublisherCipher::EncipherHex("1001", vectors::kKeyHex, vectors::kIvHex);
    auto enciphered = [](const std::string& json) {
        return testsupport::PublisherCipher::EncipherHex(json, vectors::kKeyHex, vectors::kIvHex);
    };
    // The order matters, as the record carries over. "no e-mail id" drops the address the case
    // before it stored and sets 010-1111; the two failing cases then expect "(absent)" and
    // 010-1111 again, which shows that a failed read leaves the record as it was. A reply has to
    // be enciphered JSON: plain JSON fails, and so does enciphered text that is not JSON, each
    // with one log line.
    const struct {
        const char* name;
        std::optional<std::string> reply;
        std::string result;
        std::string emailId;
        std::string mobileNumber;
        size_t logLines;
    } cases[] = {
        {"the service's account", std::nullopt, "0 Success", "player@mail.test", "010-1234", 0},
        {"changed", enciphered("{\"userId\":\"new@mail.test\",\"mobileNumber\":\"010-9999\"}"), "0 Success",
         "new@mail.test", "010-9999", 0},
        {"no e-mail id", enciphered("{\"mobileNumber\":\"010-1111\"}"), "0 Success", "(absent)", "010-1111", 0},
        {"plain JSON", std::string("{\"userId\":\"x@mail.test\"}"), "65538 Response is nil", "(absent)", "010-1111", 1},
        {"enciphered text that is not JSON", enciphered("userId=x"), "65538 Response is nil", "(absent)", "010-1111",
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.reply)
            m_publisher.QueueReply("GET", path, *c.reply);
        testsupport::LogCapture log;
        ResultRecorder result;
        m_sign->getModifyUser(result.Block());
        ASSERT_TRUE(result.WaitFor(1));
        EXPECT_EQ(c.result, result.Text());
        EXPECT_EQ(c.emailId, m_sign->getEmail().value_or("(absent)"));
        EXPECT_EQ(c.mobileNumber, m_sign->getPhoneNumber().value_or("(absent)"));
        EXPECT_EQ(c.logLines, log.Count("CVSign"));
    }
    EXPECT_EQ("1001", m_publisher.Accounts().UserReads().front().value_or("(undecipherable)"));

    m_publisher.Stop();
    ResultRecorder failed;
    m_sign->getModifyUser(failed.Block());
    ASSERT_TRUE(failed.WaitFor(1));
    // find() returns 0 only when the text starts with this, so the message must carry a negative
    // code, whose digits are left open.
    EXPECT_EQ(0u, failed.Text().find("65538 Error code: -"));
}

TEST_F(CVAccountRequests, WithoutARecordTheAccountReadStoresNothingAndSucceeds)
{
    // The service knows the account but the engine never looks it up, so there is no record to
    // write to. The read still reports success, and the getters stay empty.
    AddAccount();
    m_sign->setUserKey("1001");
    ResultRecorder result;
    m_sign->getModifyUser(result.Block());
    ASSERT_TRUE(result.WaitFor(1));
    EXPECT_EQ("0 Success", result.Text());
    EXPECT_FALSE(m_sign->getEmail().has_value());
    EXPECT_FALSE(m_sign->getPhoneNumber().has_value());
}

} // namespace
