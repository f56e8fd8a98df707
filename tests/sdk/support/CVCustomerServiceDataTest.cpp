/*
 * Checks the support data controller: the channel and game codes it reads from the configuration,
 * its review data and reward requests, and the channel user id it finds among the cookies. The
 * requests report through a completion callback, so the tests pump until it has run and then look
 * at what the fake publisher received. The auth text in the configuration decides how the player
 * is named, so WriteConfiguration has to come before the call that depends on it.
 */
#include "port/net/CookieStore.h"
#include "sdk/support/CVCustomerServiceDataController.h"
#include "sdk/support/CVReviewData.h"
#include "tests/sdk/support/SupportTest.h"
#include "tests/support/net/publisher/PublisherVectors.h"

#include <gtest/gtest.h>
#include <json/json.h>

#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Data = ::CVCustomerServiceDataController;
using supporttest::SupportTest;
using testsupport::FakeSupportRequest;
using Text = std::optional<std::string>;
using CVCustomerServiceDataTest = SupportTest;

// Filled by the reward callback. done tells a callback that hasn't run yet from one that reported
// failure, as success is false in both cases.
struct RewardOutcome {
    bool done = false;
    bool success = false;
    Text message;
};

TEST_F(CVCustomerServiceDataTest, ChannelCodesComeFromTheAuthText)
{
    struct Case {
        std::optional<std::string> auth;
        int code;
    };
    // The auth text must match exactly: "kakao" gives 1, but "Kakao" gives -1, like an empty or
    // missing text. Since 0 is the valid code of "corvanes", it can't serve as the mark for an
    // unknown channel.
    for (const Case& c :
         {Case{std::string("kakao"), 1}, Case{std::string("facebook"), 2}, Case{std::string("corvanes"), 0},
          Case{std::string("Kakao"), -1}, Case{std::string(""), -1}, Case{std::nullopt, -1}}) {
        WriteConfiguration(c.auth);
        EXPECT_EQ(c.code, Data::getDIV2channelCode(kConfiguration)) << c.auth.value_or("(none)");
    }
    // A configuration that doesn't exist also yields -1 instead of failing.
    EXPECT_EQ(-1, Data::getDIV2channelCode("no_such_list"));
    EXPECT_EQ(std::string(kGameCode), Data::getDIV2GameCode(kConfiguration));
}

TEST_F(CVCustomerServiceDataTest, TheDataRequestNamesTheKakaoPlayerEncipheredAndOthersByChannelOnly)
{
    struct Case {
        const char* auth;
        // The full list of parameter names in the order sent, so a userKey in the "corvanes"
        // request would fail the row.
        std::vector<std::string> names;
        const char* channelCode;
    };
    for (const Case& c : {Case{"kakao", {"userKey", "channelCode", "serviceCode"}, "1"},
                          Case{"corvanes", {"channelCode", "serviceCode"}, "0"}}) {
        SCOPED_TRACE(c.auth);
        WriteConfiguration(std::string(c.auth));
        const size_t before = m_publisher.Support().DataRequests().size();
        std::shared_ptr<::CVReviewData> data;
        bool done = false;
        // Both rows pass the same key, vector and player, which leaves the auth text alone to
        // decide whether a userKey is sent.
        Data::requestGoodReview_initVector_url_params_fileName_completion(
            std::string(testsupport::publisher_vectors::kKeyHex), std::string(testsupport::publisher_vectors::kIvHex),
            Url("review_info_url"), Params(true), kConfiguration,
            [&](bool success, const Text&, const std::shared_ptr<::CVReviewData>& record) {
                // done takes the value of success, so a failed reply never ends the wait below and
                // the test stops there.
                done = success;
                data = record;
            });
        ASSERT_TRUE(Pump([&] { return done; }));
        const std::vector<FakeSupportRequest> requests = m_publisher.Support().DataRequests();
        ASSERT_EQ(before + 1, requests.size());
        const FakeSupportRequest& request = requests.back();
        EXPECT_EQ(c.names, request.Names());
        EXPECT_EQ(c.channelCode, request.Value("channelCode"));
        EXPECT_EQ(kGameCode, request.Value("serviceCode"));
        // "(missing)" is how the fake request reports an absent parameter. Whether the key should
        // be there was settled by the comparison of names above; this only checks its content.
        if (request.Value("userKey") != "(missing)") {
            // Deciphering the value has to give back the pin id, which ties the sent text to the
            // key and vector passed in.
            EXPECT_EQ(kPinId, Deciphered(request.Value("userKey")));
        }
        ASSERT_NE(nullptr, data);
        EXPECT_EQ("Title", data->title.value_or(""));
        EXPECT_EQ("Never", data->buttonLater2.value_or(""));
        EXPECT_TRUE(data->isOpen);
        EXPECT_FALSE(data->isRewarded);
        EXPECT_EQ(1, data->accessCount);
        EXPECT_EQ(testsupport::FakeSupportService::kMarketUrl, data->marketUrl.value_or(""));
    }
}

TEST_F(CVCustomerServiceDataTest, DataRepliesThatFailGiveTheServiceMessageOrNone)
{
    struct Case {
        const char* body;
        Text message;
    };
    // Only a JSON object with an error yields a message. The HTML text isn't JSON, and [1,2] is
    // valid JSON but no object, so both fail without one.
    for (const Case& c : {Case{"{\"errorCode\":7,\"errorMessage\":\"Closed game\"}", std::string("Closed game")},
                          Case{"<html>busy</html>", std::nullopt}, Case{"[1,2]", std::nullopt}}) {
        SCOPED_TRACE(c.body);
        m_publisher.Support().SetReviewDataText(c.body);
        // Left unset until the callback runs, because a plain false would look the same as the
        // failure expected here.
        std::optional<bool> success;
        // Differs from the messages expected in the rows, so a match shows that the callback
        // supplied the text.
        Text message = std::string("(unset)");
        Data::requestGoodReview_initVector_url_params_fileName_completion(
            std::nullopt, std::nullopt, Url("review_info_url"), Params(), kConfiguration,
            [&](bool ok, const Text& text, const std::shared_ptr<::CVReviewData>& record) {
                success = ok;
                message = text;
                // A failed reply must come with no record at all, not with an empty one.
                EXPECT_EQ(nullptr, record);
            });
        ASSERT_TRUE(Pump([&] { return success.has_value(); }));
        EXPECT_FALSE(*success);
        EXPECT_EQ(c.message, message);
    }
}

// The reward reply decides success; the game log hears of a granted reward (with its code,
// the empty text when the reply has none) or of a refusal, and of nothing else.
TEST_F(CVCustomerServiceDataTest, RewardRepliesAreReadAndLogged)
{
    struct Case {
        const char* body;
        bool success;
        Text message;
        // Zero means that the reply must leave no record in the game log.
        int logDetail;
        const char* rewardCode;
    };
    // An empty errorMessage on success is handed on as no message, not as an empty text. The
    // unreadable reply counts as a failure but, unlike the refusal with code 3, isn't logged.
    const Case cases[] = {
        {"{\"errorCode\":0,\"errorMessage\":\"\",\"rewardCode\":\"R7\"}", true, std::nullopt, kRewardGiven, "R7"},
        {"{\"errorCode\":0,\"errorMessage\":\"\"}", true, std::nullopt, kRewardGiven, ""},
        {"{\"errorCode\":3,\"errorMessage\":\"Sold out\"}", false, std::string("Sold out"), kRewardRefused, ""},
        {"not json", false, std::nullopt, 0, ""},
    };
    // Log records pile up over the rows, so this is a running total: 1, 2, 3 and, after the
    // unreadable reply, still 3.
    size_t logged = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        m_publisher.Support().SetRewardReplyText(c.body);
        RewardOutcome outcome;
        Data::requestRewardGoodReview_initVector_url_params_fileName_logUrl_completion(
            std::nullopt, std::nullopt, Url("review_info_url"), Params(), kConfiguration, Url("game_log_url"),
            [&](bool success, const Text& message) {
                outcome = RewardOutcome{true, success, message};
            });
        ASSERT_TRUE(Pump([&] { return outcome.done; }));
        EXPECT_EQ(c.success, outcome.success);
        EXPECT_EQ(c.message, outcome.message);
        logged += c.logDetail == 0 ? 0 : 1;
        // Waits for the expected number of records and then lets things settle, so that a surplus
        // record is caught by the size check.
        const std::vector<testsupport::PublisherLogRecord> logs =
            testsupport::PublisherLogRecords::AwaitAndSettle(m_publisher, logged);
        ASSERT_EQ(logged, logs.size());
        // Without a new record, the last one in the list still belongs to an earlier row and must
        // not be compared.
        if (c.logDetail == 0)
            continue;
        EXPECT_EQ(c.logDetail, logs.back().detailId);
        // The reward code is compared for granted rewards only; for a refusal the detail id is
        // enough.
        if (c.logDetail == kRewardGiven) {
            EXPECT_EQ(c.rewardCode, logs.back().details["RewardCode"].asString());
        }
    }
}

TEST_F(CVCustomerServiceDataTest, TheKakaoRewardFormCarriesTheEncipheredPlayerAndOneValuePerMember)
{
    WriteConfiguration(std::string("kakao"));
    Json::Value params = Params(true);
    // The ampersand, equals sign and space all have a meaning in a form body. Left unencoded, "b=c
    // d" would break off as a parameter of its own, and the list of names below would no longer
    // match.
    params["client_id"] = "a&b=c d";
    bool done = false;
    Data::requestRewardGoodReview_initVector_url_params_fileName_logUrl_completion(
        std::string(testsupport::publisher_vectors::kKeyHex), std::string(testsupport::publisher_vectors::kIvHex),
        Url("review_info_url"), params, kConfiguration, Url("game_log_url"), [&](bool, const Text&) { done = true; });
    ASSERT_TRUE(Pump([&] { return done; }));
    const std::vector<FakeSupportRequest> requests = m_publisher.Support().RewardRequests();
    ASSERT_EQ(1u, requests.size());
    const FakeSupportRequest& form = requests[0];
    // client_id isn't a form field itself: it travels inside signExtraData, so four names are
    // expected.
    EXPECT_EQ((std::vector<std::string>{"userKey", "signExtraData", "channelCode", "serviceCode"}), form.Names());
    EXPECT_EQ(kPinId, Deciphered(form.Value("userKey")));
    EXPECT_EQ("1", form.Value("channelCode"));
    EXPECT_EQ(kGameCode, form.Value("serviceCode"));
    Json::Value extra;
    std::string errors;
    std::istringstream text(form.Value("signExtraData"));
    // signExtraData is a JSON object sent as text. Inside it the access token is enciphered
    // separately, while client_id and sdkver can be read directly after parsing.
    ASSERT_TRUE(Json::parseFromStream(Json::CharReaderBuilder(), text, &extra, &errors)) << errors;
    EXPECT_EQ("kakao-token", Deciphered(extra["accessToken"].asString()));
    EXPECT_EQ("a&b=c d", extra["client_id"].asString());
    EXPECT_EQ("1.2.0", extra["sdkver"].asString());

    // The game log's user key is the Kakao player.
    const std::vector<testsupport::PublisherLogRecord> logs = Logs(kRewardGiven, 1);
    // One granted reward has to produce exactly one record, which also makes the index below
    // valid.
    ASSERT_EQ(1u, logs.size());
    EXPECT_EQ(kPinId, logs[0].record["I_ChannelUserId"].asString());
}

TEST_F(CVCustomerServiceDataTest, CookieNamesAreComparedInLowerCaseAndTheFirstMatchDecides)
{
    auto store = [](const char* name, const char* value, const char* domain) {
        port::Cookie cookie;
        cookie.name = name;
        cookie.value = value;
        cookie.domain = domain;
        port::CookieStore::Set(cookie);
    };
    // With no cookie stored there is no user id, which is reported as nullopt.
    EXPECT_EQ(std::nullopt, Data::getChannelUserId());
    store("UserNumber", "4242", ".publisher.test");
    // The stored name is in mixed case and is still found, because it is lowered before the
    // comparison.
    EXPECT_EQ(std::string("4242"), Data::getChannelUserId());
    EXPECT_EQ(std::nullopt, Data::findCookieValue("UserNumber")); // the name asked is not lowered

    // The cookie with 4242 has to go first, or it could be the match that decides the next check.
    port::CookieStore::DeleteAll();
    store("usernumber", "", ".publisher.test");
    // Both names are equal once lowered. The first cookie has an empty value, which gives nullopt,
    // and the search doesn't move on to 77 in the second.
    store("USERNUMBER", "77", ".other.test");
    EXPECT_EQ(std::nullopt, Data::getChannelUserId());
}

} // namespace
