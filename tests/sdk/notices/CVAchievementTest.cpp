/*
 * Tests reporting an achievement to the reward service and opening the achievement page, with the
 * fake publisher in the service's place. A report passes parameter checks, a look at a stored
 * per-code flag and the remote configuration before a statement is sent, and the flag is set once
 * the service has accepted it. Opening a page needs an address and security data from the remote
 * configuration, and answers with code 0 or 1 through a handler or a parent controller. The tests
 * count the statements that arrived, so a refusal made on the device can be told from one made by
 * the service.
 */
#include "sdk/notices/CVAchievement.h"

#include "port/core/DeviceInfo.h"
#include "port/plist/PropertyList.h"
#include "port/plist/UserDefaults.h"
#include "sdk/core/MobilePlatform.h"
#include "sdk/core/net/CVResult.h"
#include "sdk/notices/CVAchievementView.h"
#include "sdk/session/CVManager.h"
#include "tests/sdk/notices/RewardPageTest.h"
#include "tests/support/net/FakeReplyOptions.h"
#include "tests/support/net/publisher/PublisherVectors.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using noticetest::AnsweringParent;
using noticetest::RewardPageTest;
using testsupport::FakeRewardService;

// The default of -1 equals none of the codes expected below, so a report that never completes
// can't pass for a success, which is 0.
struct Outcome {
    int32_t response = -1;
    std::string message;
    std::string domain;
};

class AchievementTest : public RewardPageTest {
  protected:
    static Json::Value ReportParameters(const char* code = "A12")
    {
        Json::Value parameters(Json::objectValue);
        parameters["achievementCode"] = code;
        parameters["userId"] = kUserKey;
        return parameters;
    }

    // Reports and waits for the completion.
    Outcome Report(const Json::Value& parameters)
    {
        std::vector<Outcome> outcomes;
        ::CVAchievement::reportAchievement_paramters_completionHandler(
            std::string(kConfiguration), parameters, [&outcomes](const CVResult& result) {
                outcomes.push_back(
                    {result.response(), result.message().value_or("(none)"), result.domain().value_or("(none)")});
            });
        // Stops at the first completion; the turns that follow give a wrongly repeated one time to
        // arrive before the count is checked.
        EXPECT_TRUE(Pump([&outcomes] { return !outcomes.empty(); }));
        Turns();
        EXPECT_EQ(1u, outcomes.size());
        return outcomes.empty() ? Outcome() : outcomes[0];
    }

    // Reads the stored flag under the key the SDK itself builds, so the tests follow a change of
    // the key's form.
    static bool Reported(const std::string& code)
    {
        return port::UserDefaults::Flag(::CVAchievement::reportedFlagKey(code));
    }

    // Queues a raw reply for the statement's path, for bodies and broken transfers that
    // SetTaskReply can't express.
    void ReplyToStatement(const std::string& body, const testsupport::FakeReplyOptions& options = {})
    {
        m_publisher.QueueReply("POST", FakeRewardService::kTaskStatementPath, body, options);
    }
};

using CVAchievementTest = AchievementTest;

TEST_F(CVAchievementTest, ReportParametersAreCheckedInOrder)
{
    struct Case {
        const char* label;
        std::optional<std::string> auth;
        bool withGameCode;
        std::vector<const char*> removed;
        std::vector<std::pair<const char*, const char*>> set;
        std::string message;
    };
    // Several cases break more than one rule, and the message shows which check ran first. The
    // first lacks the game code, the achievement code and the user id, yet only the game code is
    // named. The Kakao case with an empty client id and an empty sdk version must name the client
    // id.
    const Case cases[] = {
        {"no game code first", std::nullopt, false, {"achievementCode", "userId"}, {}, "Game Code is nil"},
        {"achievement code key missing", std::nullopt, true, {"achievementCode"}, {}, "Achievement Code is nil"},
        {"empty user id", std::nullopt, true, {}, {{"userId", ""}}, "User ID is nil"},
        {"Kakao without a token", std::string("kakao"), true, {}, {}, "accessToken is null"},
        {"Kakao: client id before sdk version",
         std::string("kakao"),
         true,
         {},
         {{"accessToken", "t"}, {"clientId", ""}, {"sdkVer", ""}},
         "clientId is null"},
        {"Kakao without an sdk version",
         std::string("kakao"),
         true,
         {},
         {{"accessToken", "t"}, {"clientId", "c"}},
         "sdkVer is null"},
    };
    for (const Case& c : cases) {
        // The configuration is written anew for each case because both the authentication type and
        // the game code come from it, not from the parameters.
        WriteConfiguration(c.auth, c.withGameCode);
        Json::Value parameters = ReportParameters();
        for (const char* key : c.removed)
            parameters.removeMember(key);
        for (const auto& entry : c.set)
            parameters[entry.first] = entry.second;
        const Outcome outcome = Report(parameters);
        // The code is the same for every failed check, so the message alone tells them apart.
        EXPECT_EQ(0x15001, outcome.response) << c.label;
        EXPECT_EQ(c.message, outcome.message) << c.label;
        EXPECT_EQ("REVAVURI_ZAZ", outcome.domain) << c.label;
    }
    // The key alone counts, whatever it holds.
    WriteConfiguration(std::nullopt);
    Json::Value parameters = ReportParameters();
    // A null achievement code passes the check, whereas the empty user id in the table above is
    // refused. The check is called directly here, so nothing is sent.
    parameters["achievementCode"] = Json::Value();
    EXPECT_EQ(0, ::CVAchievement::checkParams_fileName(parameters, std::string(kConfiguration))->response());
    EXPECT_TRUE(m_publisher.Rewards().TaskStatements().empty());
}

TEST_F(CVAchievementTest, ReportSendsTheStatementAsJsonWithTheCountAsANumber)
{
    struct Case {
        const char* label;
        std::optional<std::string> auth;
        std::vector<std::pair<const char*, Json::Value>> extra;
        const char* expected;
    };
    // The bodies are compared as text, which fixes the names and types on the wire: the user id
    // travels as "channelingUserId", "sdkVer" as "sdkver", and the count "7" as the number 7. An
    // empty market code is sent, while an absent count is left out. The channeling code is 001 for
    // own accounts and 003 for Kakao.
    const Case cases[] = {
        {"own accounts with a text count and an empty market code",
         std::nullopt,
         {{"achievedCount", "7"}, {"marketCode", ""}},
         R"({"achievedCount":7,"achievementCode":"A1","channelingCode":"001","channelingUserId":"U100",)"
         R"("gameCode":"GFK01","marketCode":""})"},
        {"Kakao without a count",
         std::string("kakao"),
         {{"accessToken", "tok"}, {"clientId", "cid"}, {"sdkVer", "1.2"}},
         R"({"accessToken":"tok","achievementCode":"A2","channelingCode":"003","channelingUserId":"U100",)"
         R"("clientId":"cid","gameCode":"GFK01","sdkver":"1.2"})"},
    };
    int n = 0;
    for (const Case& c : cases) {
        WriteConfiguration(c.auth);
        // Each case needs its own code, since a code that was already reported would not be sent a
        // second time.
        Json::Value parameters = ReportParameters(n == 0 ? "A1" : "A2");
        for (const auto& entry : c.extra)
            parameters[entry.first] = entry.second;
        const Outcome outcome = Report(parameters);
        EXPECT_EQ(0, outcome.response) << c.label;
        EXPECT_EQ("Success", outcome.message) << c.label;
        const std::vector<std::string> bodies = m_publisher.Rewards().TaskStatementBodies();
        // Bodies pile up over the loop, so n + 1 are expected. The assertion also keeps back()
        // from being called on an empty list.
        ASSERT_EQ(static_cast<size_t>(n + 1), bodies.size()) << c.label;
        EXPECT_EQ(c.expected, bodies.back()) << c.label;
        ++n;
    }
}

TEST_F(CVAchievementTest, DispatcherReportsThroughThePublicInterfaceWithTheStartedConfiguration)
{
    bool started = false;
    CVManager::sharedInstance().initialize_pushRegistrationId_completion(
        kConfiguration, std::nullopt, [&started](const CVManager::ResultPtr&) { started = true; });
    // The dispatcher call below names no configuration and relies on the started one, so the start
    // has to be complete first.
    ASSERT_TRUE(Pump([&started] { return started; }));
    std::vector<std::string> answers;
    MobilePlatform::reportAchievement_completionHandler(ReportParameters(), [&answers](const CVManager::ResultPtr& r) {
        answers.push_back(std::to_string(r->response()) + " " + r->message().value_or("(none)"));
    });
    ASSERT_TRUE(Pump([&answers] { return !answers.empty(); }));
    // Extra turns let a second answer show up, which the comparison with a single-element list
    // would then catch.
    Turns();
    EXPECT_EQ(std::vector<std::string>{"0 Success"}, answers);
    ASSERT_EQ(1u, m_publisher.Rewards().TaskStatementBodies().size());
    EXPECT_NE(std::string::npos, m_publisher.Rewards().TaskStatementBodies()[0].find(R"("achievementCode":"A12")"));
    EXPECT_TRUE(Reported("A12"));
}

TEST_F(CVAchievementTest, ReportOfACodeAlreadyReportedSendsNothing)
{
    WriteConfiguration(std::nullopt);
    EXPECT_EQ(0, Report(ReportParameters()).response);
    ASSERT_EQ(1u, m_publisher.Rewards().TaskStatements().size());
    // The refusal is made on the device: it has its own code, 0x10002, and the number of
    // statements at the service stays at one.
    const Outcome again = Report(ReportParameters());
    EXPECT_EQ(0x10002, again.response);
    EXPECT_EQ("Already user task statement", again.message);
    EXPECT_EQ(1u, m_publisher.Rewards().TaskStatements().size());
    // Another code is its own.
    EXPECT_EQ(0, Report(ReportParameters("B7")).response);
    EXPECT_EQ(2u, m_publisher.Rewards().TaskStatements().size());
}

TEST_F(CVAchievementTest, ReportRefusedByTheServiceLeavesTheCodeToBeSentAgain)
{
    WriteConfiguration(std::nullopt);
    // A result code other than 0 is a refusal. The service's message reaches the caller, but its 3
    // is replaced by 0x10001.
    m_publisher.Rewards().SetTaskReply(3, "closed");
    const Outcome refused = Report(ReportParameters());
    EXPECT_EQ(0x10001, refused.response);
    EXPECT_EQ("closed", refused.message);
    EXPECT_FALSE(Reported("A12"));

    m_publisher.Rewards().SetTaskReply(0, "ok");
    EXPECT_EQ(0, Report(ReportParameters()).response);
    // Two statements arrived, the refused one and its repetition, because the refusal left no flag
    // behind.
    EXPECT_EQ(2u, m_publisher.Rewards().TaskStatements().size());
}

TEST_F(CVAchievementTest, ReportSetsTheFlagOnlyAfterTheSuccessCompletionAndWritesItOut)
{
    WriteConfiguration(std::nullopt);
    // Records the flag as seen from inside the completion. False there and true afterwards shows
    // that the flag is set after the completion returns, so a completion must not rely on it yet.
    std::vector<bool> flagDuringCompletion;
    ::CVAchievement::reportAchievement_paramters_completionHandler(
        std::string(kConfiguration), ReportParameters(),
        [&flagDuringCompletion](const CVResult&) { flagDuringCompletion.push_back(Reported("A12")); });
    ASSERT_TRUE(Pump([&flagDuringCompletion] { return !flagDuringCompletion.empty(); }));
    EXPECT_EQ(std::vector<bool>{false}, flagDuringCompletion);
    EXPECT_TRUE(Reported("A12"));
    // Reads the file itself and not the defaults in memory, which proves that the flag was written
    // out. The stored key is the code followed by "_already_task_statement".
    const std::optional<Json::Value> written = port::PropertyList::ReadFile(port::UserDefaults::FilePath());
    ASSERT_TRUE(written.has_value());
    EXPECT_TRUE((*written)["A12_already_task_statement"].asBool());
}

TEST_F(CVAchievementTest, ReportWithoutTheRemoteConfigurationOrItsAddressSendsNothing)
{
    WriteConfiguration(std::nullopt);
    FailRemoteConfiguration();
    Outcome outcome = Report(ReportParameters());
    EXPECT_EQ(0x10001, outcome.response);
    EXPECT_EQ("DIV2 is fail", outcome.message);

    // From here the remote configuration can be read again but lacks the address, which gives the
    // same code with a different message.
    RemoveRewardKeys({"task_statement_url"});
    outcome = Report(ReportParameters());
    EXPECT_EQ(0x10001, outcome.response);
    EXPECT_EQ("Not contains task_statement_url", outcome.message);
    EXPECT_TRUE(m_publisher.Rewards().TaskStatements().empty());
    EXPECT_FALSE(Reported("A12"));
}

TEST_F(CVAchievementTest, ReportAndOpenTakeAnAddressThatIsNoTextAsMissing)
{
    WriteConfiguration(std::nullopt);
    // The list holds a usable address, but an address counts only when the value itself is text.
    // Such a value must be treated like a missing one, without an error from reading it as the
    // wrong type.
    Json::Value list(Json::arrayValue);
    list.append("http://elsewhere.test/");
    SetRewardValues({{"task_statement_url", list}, {"game_info_url", Json::Value(Json::objectValue)}});

    const Outcome outcome = Report(ReportParameters());
    EXPECT_EQ(0x10001, outcome.response);
    EXPECT_EQ("Not contains task_statement_url", outcome.message);
    EXPECT_FALSE(Reported("A12"));

    ::CVAchievement::createAchievementView_parameters_achievementHandler(std::string(kConfiguration), PageParameters(),
                                                                         Handler());
    ASSERT_TRUE(AwaitCodes());
    Turns();
    EXPECT_EQ(std::vector<int>{1}, Codes());
    EXPECT_TRUE(OverlaysOf<::CVAchievementView>().empty());
}

TEST_F(CVAchievementTest, ReportBadRepliesAndDroppedTransfersCompleteUnknownAndLeaveTheFlagUnset)
{
    // Breaks the connection after four bytes, so a body that would mean success when whole must
    // not be taken for one.
    testsupport::FakeReplyOptions dropped;
    dropped.resetAfterBytes = 4;
    struct Case {
        const char* label;
        std::string body;
        testsupport::FakeReplyOptions options;
    };
    // "[0]" is valid JSON but no object, so there is no member to look up and the reply counts as
    // unknown.
    const Case cases[] = {
        {"a reply that is not JSON", "<html>busy</html>", {}},
        {"a JSON list", "[0]", {}},
        {"a dropped transfer", R"({"resultCode":0,"resultMessage":"ok"})", dropped},
    };
    WriteConfiguration(std::nullopt);
    for (const Case& c : cases) {
        // All the cases report the same code. That works because a failure leaves the flag unset;
        // otherwise the next report would be turned away before its queued reply was used.
        ReplyToStatement(c.body, c.options);
        const Outcome outcome = Report(ReportParameters());
        EXPECT_EQ(0x10001, outcome.response) << c.label;
        EXPECT_EQ("Unknown", outcome.message) << c.label;
        EXPECT_FALSE(Reported("A12")) << c.label;
    }
    // A reply object without "resultCode" counts as a success.
    ReplyToStatement(R"({"resultMessage":"fine"})");
    EXPECT_EQ(0, Report(ReportParameters()).response);
    EXPECT_TRUE(Reported("A12"));
}

TEST_F(CVAchievementTest, OpenWithoutTheGameInfoAddressReportsOneAndCreatesNoView)
{
    RemoveRewardKeys({"game_info_url"});
    ::CVAchievement::createAchievementView_parameters_achievementHandler(std::string(kConfiguration), PageParameters(),
                                                                         Handler());
    ASSERT_TRUE(AwaitCodes());
    EXPECT_EQ(std::vector<int>{1}, Codes());
    // This form delivers the code to the parent controller. The first parent records codes; the
    // plain controller can't receive any, and the call must cope with that.
    std::shared_ptr<AnsweringParent> parent = NewAnsweringRoot();
    ::CVAchievement::createAchievementView_parameters_parent(std::string(kConfiguration), PageParameters(), parent);
    // A parent that takes no codes hears nothing.
    ::CVAchievement::createAchievementView_parameters_parent(std::string(kConfiguration), PageParameters(),
                                                             std::make_shared<port::ui::ViewController>());
    Turns();
    EXPECT_EQ(std::vector<int>{1}, parent->codes);
    EXPECT_TRUE(OverlaysOf<::CVAchievementView>().empty());
}

TEST_F(CVAchievementTest, OpenWithoutTheKeysVectorReportsOne)
{
    // Leaves the key in place and removes just the vector: half of the security data is not enough
    // to open the page.
    m_publisher.SetSecurity(std::string(testsupport::publisher_vectors::kKeyHex), std::nullopt);
    ::CVAchievement::createAchievementView_parameters_achievementHandler(std::string(kConfiguration), PageParameters(),
                                                                         Handler());
    ASSERT_TRUE(AwaitCodes());
    EXPECT_EQ(std::vector<int>{1}, Codes());
    Turns();
    EXPECT_TRUE(OverlaysOf<::CVAchievementView>().empty());
}

TEST_F(CVAchievementTest, OpenHandsThePageTheConfigurationsGameCodeAndShowsItOnTheNextTurn)
{
    WriteConfiguration(std::nullopt);
    Json::Value parameters = PageParameters();
    // The caller's game code must lose to the configuration's, so the cookie below reads GFK01.
    // The entries removed next have to be supplied by the SDK.
    parameters["gameCode"] = "OTHER";
    parameters.removeMember("cryptoKey");
    parameters.removeMember("cryptoVector");
    parameters.removeMember("marketType");
    parameters.removeMember("timeZone");
    ::CVAchievement::createAchievementView_parameters_achievementHandler(std::string(kConfiguration), parameters,
                                                                         Handler());
    // Stops as soon as the view exists, before the turn that shows it. Pumping longer here would
    // miss the state in which there is no web view and no code yet.
    ASSERT_TRUE(Pump([this] { return !OverlaysOf<::CVAchievementView>().empty(); }));
    std::shared_ptr<::CVAchievementView> view = OverlaysOf<::CVAchievementView>()[0];
    EXPECT_EQ(nullptr, view->webView_()); // not shown yet
    EXPECT_TRUE(Codes().empty());
    // Exactly one turn separates creating the page from showing it; code 0 is reported with the
    // showing, not with the creation.
    Turns(1);
    ASSERT_NE(nullptr, view->webView_());
    EXPECT_EQ(std::vector<int>{0}, Codes());
    EXPECT_EQ(AchievementPage("main"), view->fullURL());

    // at() throws for a missing cookie, so an absent one fails the test instead of reading as
    // empty text.
    const std::map<std::string, std::string> cookies = StoredCookies();
    EXPECT_EQ("GFK01", cookies.at("gameCode"));
    EXPECT_EQ("AppStore", cookies.at("marketType"));
    EXPECT_EQ("001", cookies.at("channelingCode"));
    // Cookie values are percent-encoded: "GMT+09:00" has its plus sign written as %2B and its
    // colon as %3A.
    EXPECT_EQ("GMT%2B09%3A00", cookies.at("timeZone"));
    EXPECT_EQ(1u, cookies.count("accessToken"));
}

TEST_F(CVAchievementTest, TimeZoneTextReadsTheOffsetOfTheDescription)
{
    struct Case {
        long secondsEast;
        const char* text;
    };
    // Seconds are cut towards zero to whole minutes before the sign is chosen. So -30 becomes 0
    // and reads "+00:00", -90 becomes one minute west, and -12600 is three and a half hours west.
    for (const Case& c : {Case{9 * 3600, "GMT+09:00"}, Case{-(3 * 3600 + 1800), "GMT-03:30"}, Case{-30, "GMT+00:00"},
                          Case{-90, "GMT-00:01"}, Case{0, "GMT+00:00"}}) {
        // Copies the case into the function, because the source stays installed after this pass of
        // the loop has ended.
        port::DeviceInfo::SetTimeZoneSource([c](double) {
            return port::DeviceInfo::TimeZone{"Test/Zone", "TST", c.secondsEast};
        });
        EXPECT_EQ(c.text, ::CVAchievement::getTimeZone()) << c.secondsEast;
    }
    // A description without an offset gives empty text, not GMT.
    EXPECT_EQ("", ::CVAchievement::getTimeZoneFromDescription("Asia/Seoul (KST)"));
    // The signed four digits are what counts: +0545 is 5 hours 45 minutes, the same as the 20700
    // seconds that follow and are ignored.
    EXPECT_EQ("GMT+05:45", ::CVAchievement::getTimeZoneFromDescription("Asia/Kathmandu (+0545) offset 20700"));
}

TEST_F(CVAchievementTest, FormEncodingKeepsOnlyUnreservedCharacters)
{
    struct Case {
        const char* text;
        const char* encoded;
    };
    // A blank becomes "+" as in form data, so a literal plus sign must be escaped to stay
    // distinct. The tilde is left alone, and other text is escaped per UTF-8 byte.
    for (const Case& c : {Case{"a b", "a+b"}, Case{"AZaz09-._~", "AZaz09-._~"}, Case{"+/?&=%", "%2B%2F%3F%26%3D%25"},
                          Case{"\xEC\x95\x88", "%EC%95%88"}, Case{"", ""}})
        EXPECT_EQ(c.encoded, ::CVAchievement::URLEncodedString_ch(c.text)) << c.text;
}

} // namespace
