// The engine's bridges to the publisher SDK: game logs from any thread, the popup view's
// parameters as the SDK receives them, the view's events back to the game, and the push
// connector.

#include "app/VantrelViewController.h"
#include "engine/ios/VtCorvaPopiOS.h"
#include "engine/ios/VtQSP2HttpConnector.h"
#include "game/foundation/bridges/VtCorvaneSLog.h"
#include "game/social/bridges/VtCorvaPop.h"
#include "port/app/MainThreadQueue.h"
#include "tests/support/app/TestRoots.h"
#include "tests/support/app/recorders/LogCapture.h"
#include "tests/support/net/GameLogRecords.h"
#include "tests/support/net/ReplyPump.h"
#include "tests/support/net/publisher/FakePublisher.h"
#include "tests/support/net/publisher/PublisherVectors.h"
#include "tests/support/sdk/SdkEnvironment.h"
#include "tests/support/sdk/SdkFixtures.h"
#include "tests/support/sdk/SdkViewCalls.h"

#include <gtest/gtest.h>
#include <json/value.h>

#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using testsupport::SdkFixtures;
using testsupport::SdkViewCall;
using testsupport::SdkViewCalls;

// StartSdk writes this value under "platform" in the popup list, and the parameter test expects
// the same number back as "channel". Both sides must use the constant, or the comparison loses its
// meaning.
constexpr int kOwnAccountsChannel = 0;

// RecordEvent is handed over as a plain function with no object to write into, so the events land
// in a global. It outlives each test, so a test that reads it has to clear it first.
std::vector<int> g_events;

// Each event is stored flat as three numbers: two events (1, 0, 0) and (3, 0, 0) read back as 1,
// 0, 0, 3, 0, 0.
void RecordEvent(int code, int a, int b)
{
    g_events.insert(g_events.end(), {code, a, b});
}

// jsoncpp keeps an object's members in a sorted map, so the names come back in alphabetical order
// whatever order the bridge added them in. Expected lists have to be written alphabetically too.
std::vector<std::string> Names(const Json::Value& object)
{
    return object.getMemberNames();
}

class SdkBridges : public ::testing::Test {
  protected:
    // The SDK started with its log switch on, and the popup bridge's list naming the channel.
    void StartSdk()
    {
        Json::Value list(Json::objectValue);
        list["platform"] = kOwnAccountsChannel;
        // The list is written before the SDK environment is created and started, so it is already
        // in place for anything that reads it from then on.
        SdkFixtures::WriteConfigurationList("corvapop_configuration", list);
        sdk = std::make_unique<testsupport::SdkEnvironment>();
        sdk->Start();
    }
    // The parameters of the popup views that reached the SDK once the main thread ran.
    std::vector<SdkViewCall> PopupViews()
    {
        // The view request only reaches the SDK when the main queue runs, so the queue is drained
        // before the log is read. The log is not cleared here: the result holds the popup views of
        // the whole test so far, not just the latest one.
        port::MainThreadQueue::RunPending();
        return SdkViewCalls::Read(log, "createPopupView");
    }

    // Members are destroyed in reverse order, so the SDK goes first, while the log and the roots
    // it may still use exist. Keep sdk last.
    testsupport::TestRoots roots;
    testsupport::LogCapture log;
    std::unique_ptr<testsupport::SdkEnvironment> sdk;
};

TEST_F(SdkBridges, AGameLogFromTheFrameThreadArrivesWithItsIdsAsTexts)
{
    testsupport::GameLogRecords gameLogs;
    // Both calls come from a thread other than the test's own. The join makes sure they have
    // returned before the sent records are read.
    std::thread frame([] {
        VtCorvaneSLog::GetInstance()->SendLog(7, 2, 123, "{\"petidx\": 4, \"items\": [1, 2]}");
        VtCorvaneSLog::GetInstance()->SendLog(7, 2, 123, "");
    });
    frame.join();
    const std::vector<testsupport::GameLogEntry> sent = gameLogs.Sent();
    ASSERT_EQ(1u, sent.size()) << "the empty description sends nothing";
    const Json::Value& record = sent[0].record;
    // The ids go in as integers and have to arrive as JSON strings. jsoncpp's asString would also
    // convert a number, so the comparisons below would not notice a wrong type without this check.
    for (const char* id : {"I_LogId", "I_LogDetailId", "I_PCSeq"})
        EXPECT_TRUE(record[id].isString()) << id;
    EXPECT_EQ("7", record["I_LogId"].asString());
    EXPECT_EQ("2", record["I_LogDetailId"].asString());
    EXPECT_EQ("123", record["I_PCSeq"].asString());
    ASSERT_TRUE(record["I_LogDes"].isObject()) << "the record travels nested, not as text";
    EXPECT_EQ(4, record["I_LogDes"]["petidx"].asInt());
    EXPECT_EQ(2u, record["I_LogDes"]["items"].size());
    // This one line comes from the second call, whose empty description is not JSON. The first
    // call must not add another.
    EXPECT_EQ(1u, log.Count("VtCVSLog JsonError : "));
}

TEST_F(SdkBridges, PopupParametersStopAtTheFirstMissingValue)
{
    StartSdk();
    // The parameters form a chain that ends at the first null. Without an app id only extraData
    // drops out. Without a user key, clientId, isPopup and extraData all drop out, even though
    // that case does pass "app-7". The place and the channel do not depend on either value and are
    // present in each case.
    const struct {
        const char* name;
        const char* userKey;
        bool willPopup;
        const char* clientId;
        std::vector<std::string> keys;
    } cases[] = {
        {"the game's call", "player@example", true, nullptr, {"channel", "clientId", "isPopup", "locType"}},
        {"no user key", nullptr, true, "app-7", {"channel", "locType"}},
        {"an app id", "player@example", false, "app-7", {"channel", "clientId", "extraData", "isPopup", "locType"}},
    };
    // Calls pile up in the log across the cases, so each case expects one more than the last and
    // looks at the newest entry.
    size_t seen = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        VtCorvaPop::GetInstance()->PopupView_Create(1, c.userKey, c.willPopup, c.clientId);
        const std::vector<SdkViewCall> calls = PopupViews();
        ASSERT_EQ(seen + 1, calls.size());
        ++seen;
        const SdkViewCall& call = calls.back();
        EXPECT_EQ("corvanes_configuration", call.configuration);
        const Json::Value& parameters = call.parameters;
        EXPECT_EQ(c.keys, Names(parameters));
        EXPECT_EQ(1, parameters["locType"].asInt());
        EXPECT_EQ(kOwnAccountsChannel, parameters["channel"].asInt());
        // For the case without a user key the comparison of names has already shown that both
        // members are absent, so there is no value to check.
        if (c.userKey) {
            EXPECT_EQ(c.userKey, parameters["clientId"].asString());
            EXPECT_EQ(c.willPopup, parameters["isPopup"].asBool());
        }
        if (parameters.isMember("extraData")) {
            const Json::Value& extra = parameters["extraData"];
            EXPECT_EQ((std::vector<std::string>{"accessToken", "appId", "sdkVersion"}), Names(extra));
            EXPECT_EQ("app-7", extra["appId"].asString());
            EXPECT_EQ("1.2.5", extra["sdkVersion"].asString());
            // The recorded call holds a length instead of the token's text, so an empty token
            // shows up as zero characters.
            EXPECT_EQ("(0 characters)", extra["accessToken"].asString()) << "no Kakao session: an empty token";
        }
    }
}

TEST_F(SdkBridges, TheRequestIsHandledOnTheMainThreadLater)
{
    StartSdk();
    // A bridge object of its own is used here instead of the game's singleton, so its state can be
    // followed from the request to the return to idle.
    VtCorvaPopiOS platform;
    platform.createPopupViewWithPLIST_userKey_WillPopup_ClientID(1, std::string("player@example"), true, std::nullopt);
    EXPECT_EQ(VtCorvaPopiOS::kPopupRequested, platform.GetCorvaState());
    // This has to be read before the queue runs. Checked afterwards, it could not tell a queued
    // call from an immediate one.
    EXPECT_TRUE(SdkViewCalls::Read(log, "createPopupView").empty()) << "the caller does not wait";
    port::MainThreadQueue::RunPending();
    EXPECT_EQ(VtCorvaPopiOS::kIdle, platform.GetCorvaState());
    EXPECT_EQ(1u, SdkViewCalls::Read(log, "createPopupView").size());

    // The second request uses the same object once it is idle again. With no app id given, the
    // notice has no extraData either, but it carries its title as titleText.
    platform.createNoticeViewWithPLIST_userKey_ClientID(std::string("News"), std::string("player@example"),
                                                        std::nullopt);
    EXPECT_EQ(VtCorvaPopiOS::kNoticeRequested, platform.GetCorvaState());
    port::MainThreadQueue::RunPending();
    const std::vector<SdkViewCall> notices = SdkViewCalls::Read(log, "createNoticeView");
    ASSERT_EQ(1u, notices.size());
    EXPECT_EQ((std::vector<std::string>{"channel", "clientId", "titleText"}), Names(notices[0].parameters));
    EXPECT_EQ("News", notices[0].parameters["titleText"].asString());
}

TEST_F(SdkBridges, SdkCodesReachTheGameTranslatedAndALinkDoesNot)
{
    g_events.clear();
    VtCorvaPop::GetInstance()->Callback_Set(RecordEvent);
    VantrelViewController controller(VtRect::Make(0, 0, 480, 320));
    // Seven codes go in and six triples come out, so one code raises no event. The values arrive
    // as 1, 0, 3, 2, 5, 4, not in rising order, which shows that codes are mapped and not passed
    // through. The other two numbers of each event are zero.
    for (int code = 0; code <= 6; ++code)
        controller.callbackCorvaPop(code);
    EXPECT_EQ((std::vector<int>{1, 0, 0, 0, 0, 0, 3, 0, 0, 2, 0, 0, 5, 0, 0, 4, 0, 0}), g_events);
}

TEST_F(SdkBridges, APushConfigurationWithoutAConnectorSendsNothing)
{
    testsupport::FakePublisher publisher;
    VtQSP2HttpConnector connector;
    connector.Set_CorvaneGCM_PushData_WithRegID_kakaoID_flag("reg-0001", "kakao-77", 0);
    // The condition is never true, so the pump runs for its whole limit. Checking straight after
    // the call would pass even if a request went out a moment later.
    testsupport::ReplyPump::Until([&] { return false; }, nullptr, 0.5);
    EXPECT_TRUE(publisher.Push().Registrations().empty());
    EXPECT_TRUE(publisher.Requests().empty());
    EXPECT_EQ(0u, log.Count("[Corvane Push]"));
}

TEST_F(SdkBridges, APushRegistrationCarriesTheIdTheFlagAndTheKakaoUserAndLogsNeither)
{
    testsupport::FakePublisher publisher;
    using testsupport::FakePublisher;
    namespace vectors = testsupport::publisher_vectors;
    // Everything the registration depends on is set up before the connector is called: the
    // configuration list points to the fake publisher, and the common list supplies the push
    // address.
    SdkFixtures::WriteConfigurationList(
        "corvapush_configuration",
        SdkFixtures::ConfigurationList(FakePublisher::HttpUrl(FakePublisher::kConfigurationPath)));
    publisher.SetCommonCs(SdkFixtures::kChannel,
                          SdkFixtures::CommonCsList({{"push_url", FakePublisher::HttpUrl("")},
                                                     {"game_log_url", FakePublisher::GameLogUrl()}}));
    // The key and IV given out by the publisher must be the pair its push endpoint deciphers with.
    // If the two lines differ, the registration body cannot be read back.
    publisher.SetSecurity(std::string(vectors::kKeyHex), std::string(vectors::kIvHex));
    publisher.Push().SetCipher(vectors::kKeyHex, vectors::kIvHex);
    VtQSP2HttpConnector connector;
    connector.Set_CorvaneGCM_PushData_WithRegID_kakaoID_flag("reg-0001", "kakao-77", 1);
    // Any push line ends the wait, whether it reports success or failure. That is why the success
    // text is counted separately below.
    ASSERT_TRUE(testsupport::ReplyPump::Until([&] { return log.Count("[Corvane Push]") > 0; }, nullptr));
    const auto registrations = publisher.Push().Registrations();
    ASSERT_EQ(1u, registrations.size());
    const Json::Value& information = registrations[0].body["pushInformation"];
    EXPECT_EQ("reg-0001", information["pushRegistrationID"].asString());
    EXPECT_EQ(1, information["pushAllowFlag"].asInt());
    EXPECT_EQ("kakao-77", information["userKey"].asString());
    EXPECT_EQ(1u, log.Count("[Corvane Push] Registration Success"));
    // Only lines with the push tag are searched, so the check says nothing about what other log
    // lines contain.
    for (const std::string& line : log.Lines()) {
        if (line.find("[Corvane Push]") == std::string::npos)
            continue;
        EXPECT_EQ(std::string::npos, line.find("reg-0001")) << line;
        EXPECT_EQ(std::string::npos, line.find("kakao-77")) << line;
    }
}

} // namespace
