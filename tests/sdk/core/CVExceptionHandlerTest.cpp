/*
 * Exercises the crash reporter in two halves: the store of unsent reports with their delivery, and
 * the hook that runs when an exception is not caught. Reports wait in the user defaults as an
 * object keyed "0", "1" and so on, beside the user key they belong to; a pass posts them to a fake
 * publisher and keeps those that fail. The fixture fixes clock, time zone, locale and keys so that
 * records can be compared exactly. The hook ends the process, so its tests run it in a child and
 * match what the child wrote to stderr.
 */
#include "sdk/core/log/CVExceptionHandler.h"

#include "port/core/Clock.h"
#include "port/core/DeviceInfo.h"
#include "port/core/Settings.h"
#include "port/plist/UserDefaults.h"
#include "sdk/core/CVConfiguration.h"
#include "tests/support/app/TempHomeTest.h"
#include "tests/support/app/recorders/LogCapture.h"
#include "tests/support/net/FakeReplyOptions.h"
#include "tests/support/net/FakeRequestRecord.h"
#include "tests/support/net/publisher/FakeLogService.h"
#include "tests/support/net/publisher/FakePublisher.h"
#include "tests/support/sdk/SdkFixtures.h"

#include <gtest/gtest.h>
#include <json/json.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <thread>
#include <unistd.h>

namespace {

using testsupport::FakePublisher;
using testsupport::FakeRequestRecord;
using testsupport::SdkFixtures;

// 2023-11-14 22:13:20 UTC, 2023-11-15 07:13:20 in the device's zone.
constexpr double kNow = 1700000000.0;
// Holds the waiting reports. The tests write and read this entry directly, so the name has to
// match the reporter's own.
constexpr const char* kReportsKey = "callStackUnreportedLog";
// Holds the user key that goes with the waiting reports, which may differ from the one signed in
// now.
constexpr const char* kSavedUserKey = "crashReportSavedUserKey";

// Accepts any JSON value, so "null" and arrays work too. Bad text fails the test but does not stop
// it.
Json::Value Object(const std::string& json)
{
    Json::Value value;
    Json::CharReaderBuilder builder;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    EXPECT_TRUE(reader->parse(json.data(), json.data() + json.size(), &value, nullptr)) << json;
    return value;
}

class ExceptionHandlerTest : public testsupport::TempHomeTest {
  protected:
    void SetUp() override
    {
        port::Clock::SetRealTimeSource([] { return kNow; });
        // 32400 seconds is nine hours, which moves 22:13:20 to 07:13:20 on the next day. A
        // timestamp left in UTC would therefore show up in both date and time.
        port::DeviceInfo::SetTimeZoneSource([](double) {
            return port::DeviceInfo::TimeZone{"Asia/Seoul", "KST", 32400};
        });
        port::Settings::Set("locale", "ko_KR");
        CVConfiguration::sharedConfiguration()->setUseLog(true);
        Handler().setLogUrl(FakePublisher::GameLogUrl());
        Handler().setGameCode(std::string(SdkFixtures::kGameCode));
        // Differs from the "stored-key" that Seed writes, so a test can tell which of the two was
        // used.
        Handler().setUserKey(std::string("current-key"));
    }

    void TearDown() override
    {
        // An empty function removes the fixed source. Both sources are process-wide and would
        // otherwise outlive this test.
        port::Clock::SetRealTimeSource({});
        port::DeviceInfo::SetTimeZoneSource({});
    }

    static CVExceptionHandler& Handler() { return *CVExceptionHandler::sharedExceptionHandler(); }

    // Passing nullptr for the key stores a JSON null, which the reporter reads as having no user
    // key.
    static void Seed(const std::string& reports, const char* savedUserKey = "stored-key")
    {
        port::UserDefaults::Set(kReportsKey, Object(reports));
        port::UserDefaults::Set(kSavedUserKey, savedUserKey ? Json::Value(savedUserKey) : Json::Value());
    }

    static Json::Value Stored() { return port::UserDefaults::Object(kReportsKey); }

    std::vector<FakeRequestRecord> Posts() const
    {
        return m_publisher.RequestsTo(testsupport::FakeLogService::kGameLogPath);
    }

    // A member, so each test gets its own publisher, built before SetUp and destroyed after
    // TearDown.
    FakePublisher m_publisher;
};
using CVExceptionHandlerTest = ExceptionHandlerTest;

TEST_F(CVExceptionHandlerTest, NoStoredReportsSendNothing)
{
    // With no entry and with an empty object alike, the pass ends before it takes over the stored
    // user key, although Seed has written one.
    for (const char* stored : {"null", "{}"}) {
        SCOPED_TRACE(stored);
        Seed(stored);
        ::CVExceptionHandler::sharedExceptionHandler()->reportSavedUnreportedLog();
        EXPECT_TRUE(Posts().empty());
        EXPECT_EQ("current-key", Handler().userKey().value_or("(absent)"));
    }
}

TEST_F(CVExceptionHandlerTest, StoredReportIsPostedSynchronouslyWithTheStoredUserKey)
{
    Seed(R"({"0": "A"})");
    Handler().reportSavedUnreportedLog();

    // No main-loop turn has run: the post happened inside the call.
    const std::vector<FakeRequestRecord> posts = Posts();
    ASSERT_EQ(1u, posts.size());
    EXPECT_EQ("POST", posts[0].method);
    EXPECT_EQ("application/x-www-form-urlencoded", posts[0].Header("Content-Type"));
    EXPECT_FALSE(posts[0].HasHeader("locale"));
    EXPECT_FALSE(posts[0].HasHeader("platform"));
    // rfind with position 0 tests for a prefix; the five characters of "body=" are then cut off to
    // leave the JSON record.
    ASSERT_EQ(0u, posts[0].body.rfind("body=", 0));
    const Json::Value record = Object(posts[0].body.substr(5));
    EXPECT_EQ(202, record["I_LogId"].asInt());
    EXPECT_EQ(1, record["I_LogDetailId"].asInt());
    EXPECT_EQ("stored-key", record["I_ChannelUserId"].asString());
    // The outer game code is this fixed text; the one given to setGameCode travels inside
    // I_LogDes.
    EXPECT_EQ("corvanes", record["I_GameCode"].asString());
    const Json::Value& details = record["I_LogDes"];
    EXPECT_EQ("A", details["ReportContent"].asString());
    EXPECT_EQ(1, details["DeviceOS"].asInt());
    EXPECT_EQ(SdkFixtures::kGameCode, details["GameCode"].asString());
    EXPECT_EQ("2023-11-15 07:13:20", details["Now"].asString());
    EXPECT_EQ("ko_KR", details["DeviceLocale"].asString());
    EXPECT_EQ(32u, details["TID"].asString().size());

    // Once the report is answered the entry is gone, and the handler goes on with the stored user
    // key in place of "current-key".
    EXPECT_TRUE(Stored().isNull());
    EXPECT_EQ("stored-key", Handler().userKey().value_or("(absent)"));
}

// The form value is escaped like every game log's, so no byte of the report splits the
// field or turns into another one on the way.
TEST_F(CVExceptionHandlerTest, AReportHoldingFormCharactersArrivesWhole)
{
    // Unescaped, "&" would end the field, "+" would arrive as a space and "%41" as "A".
    const std::string content = "Kim & Lee+1 at 100% \"done\" %41";
    Handler().sendLog(Json::Value(content));

    const std::vector<Json::Value> logs = m_publisher.Logs().GameLogs();
    ASSERT_EQ(1u, logs.size());
    EXPECT_EQ(content, logs[0]["I_LogDes"]["ReportContent"].asString());
    EXPECT_TRUE(Stored().isNull()) << "an answered report is not kept";
    EXPECT_TRUE(m_publisher.Unexpected().empty());
}

TEST_F(CVExceptionHandlerTest, PassEndsWithExactlyTheReportsThatFailedAgain)
{
    // A text, an object and a number, since a report may be any JSON value and must keep its type
    // on the way.
    Seed(R"({"0": "A", "1": {"trace": ["f", "g"]}, "2": 7})");
    testsupport::FakeReplyOptions dropped;
    // The connection breaks after two bytes of the reply. It is the only reply queued, so it meets
    // the first post, report "0", and the other two are answered normally.
    dropped.resetAfterBytes = 2;
    m_publisher.QueueReply("POST", testsupport::FakeLogService::kGameLogPath, "0123456789", dropped);
    Handler().reportSavedUnreportedLog();

    const std::vector<FakeRequestRecord> posts = Posts();
    // A failure does not end the pass: all three are posted, and just "0" is stored again.
    ASSERT_EQ(3u, posts.size());
    EXPECT_EQ(Object(R"({"trace": ["f", "g"]})"), Object(posts[1].body.substr(5))["I_LogDes"]["ReportContent"]);
    EXPECT_EQ(Object(R"({"0": "A"})"), Stored());
    EXPECT_EQ("stored-key", port::UserDefaults::Text(kSavedUserKey).value_or("(absent)"));

    // With the publisher stopped both posts fail, and the stored set ends up equal to the one it
    // began with.
    m_publisher.Stop();
    Seed(R"({"0": "A", "1": "B"})", nullptr);
    Handler().reportSavedUnreportedLog();
    EXPECT_EQ(Object(R"({"0": "A", "1": "B"})"), Stored());
    // The absent stored key replaces the handler's earlier one, so the reports are not tied to
    // another user.
    EXPECT_FALSE(Handler().userKey());
    EXPECT_TRUE(port::UserDefaults::Object(kSavedUserKey).isNull());
}

TEST_F(CVExceptionHandlerTest, ReportIsStoredUnderTheSmallestFreeKey)
{
    struct Case {
        const char* stored;
        const char* expected;
    };
    // Gaps are filled before the set grows: with "0" and "2" taken the new report gets "1", and
    // with "0" and "1" taken it gets "2".
    const std::vector<Case> cases = {
        {"null", R"({"0": "X"})"},
        {R"({"0": "A", "1": "B"})", R"({"0": "A", "1": "B", "2": "X"})"},
        {R"({"1": "B"})", R"({"0": "X", "1": "B"})"},
        {R"({"0": "A", "2": "C"})", R"({"0": "A", "1": "X", "2": "C"})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // No user key is seeded, so the "current-key" found below was written by the save itself.
        Seed(c.stored, nullptr);
        Handler().saveUnreporedtLog("X");
        EXPECT_EQ(Object(c.expected), Stored());
        EXPECT_EQ("current-key", port::UserDefaults::Text(kSavedUserKey).value_or("(absent)"));
    }
    // Saving without a user key overwrites the "current-key" left by the loop with null.
    Handler().setUserKey(std::nullopt);
    Handler().saveUnreporedtLog("Y");
    EXPECT_TRUE(port::UserDefaults::Object(kSavedUserKey).isNull());
}

TEST_F(CVExceptionHandlerTest, RecordKeepsAGivenNowAndSetsItsOwnMembers)
{
    // Now is a default that the caller may override, DeviceOS is not: the given 9 becomes 1.
    // Unknown members pass through.
    const Json::Value given = Object(R"({"Now": "2020-01-02 03:04:05", "DeviceOS": 9, "Extra": "e"})");
    const Json::Value record = Handler().makeGameLog_detailId_logDes(202, 1, given);
    EXPECT_EQ("2020-01-02 03:04:05", record["I_LogDes"]["Now"].asString());
    EXPECT_EQ(1, record["I_LogDes"]["DeviceOS"].asInt());
    EXPECT_EQ("e", record["I_LogDes"]["Extra"].asString());
    EXPECT_EQ("current-key", record["I_ChannelUserId"].asString());

    Handler().setUserKey(std::nullopt);
    // Null details still give a full record, and the missing user key becomes an empty text in it.
    const Json::Value bare = Handler().makeGameLog_detailId_logDes(202, 1, Json::Value());
    EXPECT_EQ("2023-11-15 07:13:20", bare["I_LogDes"]["Now"].asString());
    EXPECT_EQ("", bare["I_ChannelUserId"].asString());
}

TEST_F(CVExceptionHandlerTest, StoredSetThatIsNotADictionaryIsKeptUntilReplaced)
{
    // An array cannot be walked by key. The pass logs one line naming the entry, posts nothing and
    // keeps the handler's user key.
    Seed(R"(["A", "B"])");
    testsupport::LogCapture log;
    Handler().reportSavedUnreportedLog();
    EXPECT_TRUE(Posts().empty());
    EXPECT_EQ(1u, log.Count(kReportsKey));
    EXPECT_EQ(Object(R"(["A", "B"])"), Stored());
    EXPECT_EQ("current-key", Handler().userKey().value_or("(absent)"));

    // Saving starts a new object, so "A" and "B" are dropped at this point and the report gets
    // "0".
    Handler().saveUnreporedtLog("X");
    EXPECT_EQ(Object(R"({"0": "X"})"), Stored());
}

// The hook runs in a child process: an exception escaping a thread ends it.
void ThrowUncaught()
{
    ::CVExceptionHandler::sharedExceptionHandler();
    // An exception that leaves a thread's function calls std::terminate, so join does not return.
    std::thread([] { throw std::runtime_error("boom in worker"); }).join();
}

#if defined(__has_feature)
#if __has_feature(thread_sanitizer)
// Nested, because a preprocessor without __has_feature could not parse the call if both tests
// shared one condition.
#define CV_TEST_THREAD_SANITIZER 1
#endif
#elif defined(__SANITIZE_THREAD__)
#define CV_TEST_THREAD_SANITIZER 1
#endif

// The forked child checks the parent's home; the thread sanitizer cannot follow a child forked
// from a process with threads ("dup thread with used id"), so its build leaves these to the others.
class CVExceptionHook : public testsupport::TempHomeTest {
  protected:
    void SetUp() override
    {
#ifdef CV_TEST_THREAD_SANITIZER
        // Skipping in SetUp keeps the test body, and with it the fork, from running.
        GTEST_SKIP() << "a fork-style death test; the thread sanitizer cannot follow its child";
#endif
    }
};
// The reporter installs its hook once per process, on first use: the child is a new run of
// the program, in which the reporter does not exist yet, and it touches no file.
using CVExceptionHookFirstUse = ::testing::Test;

TEST_F(CVExceptionHook, WithoutUseLogNothingIsWrittenOrStored)
{
    // The fast style forks and runs the statement straight away, so the child has the parent's
    // temporary home and the file check below looks where the child would have written.
    GTEST_FLAG_SET(death_test_style, "fast");
    // The leading anchor ties the runtime's own message to the very start of stderr, so a single
    // reporter line before it would fail the match.
    EXPECT_DEATH(
        {
            CVConfiguration::sharedConfiguration()->setUseLog(false);
            ThrowUncaught();
        },
        "^terminate called after throwing an instance of 'std::runtime_error'");
    EXPECT_NE(0, access(port::UserDefaults::FilePath().c_str(), F_OK));
}

TEST_F(CVExceptionHook, WritesTheExceptionAndItsStackThenTheEarlierHandlerRuns)
{
    GTEST_FLAG_SET(death_test_style, "fast");
    // Each "[^\n]*\\]" skips one line's prefix. At least one stack frame with a hexadecimal
    // address is required, and the ".*" spans any further frames up to the closing row of 43
    // asterisks. The runtime's message has to follow, which shows that the earlier handler ran
    // last.
    EXPECT_DEATH(
        {
            CVConfiguration::sharedConfiguration()->setUseLog(true);
            ThrowUncaught();
        },
        "\\] \\*{43}\n"
        "[^\n]*\\] didCatchUncaughtException\n"
        "[^\n]*\\] Exception - boom in worker\n"
        "[^\n]*\\] Call stack symbols\n"
        "[^\n]*\\] [^\n]*\\[0x[0-9a-f]+\\]\n"
        ".*\\] \\*{43}\n"
        "terminate called after throwing an instance of 'std::runtime_error'");
    // Even with logging on, the hook writes to the log alone and stores no report.
    EXPECT_NE(0, access(port::UserDefaults::FilePath().c_str(), F_OK));
}

TEST_F(CVExceptionHookFirstUse, AHandlerInstalledBeforeTheReporterStillRuns)
{
    // The threadsafe style starts the program anew, whereas a plain fork could inherit a hook that
    // an earlier test had installed. The order inside matters: the handler must be set before the
    // reporter's first use for the reporter to find it.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            std::set_terminate([] {
                // A terminate handler must not return. The non-zero exit status counts as a death,
                // and the text on stderr proves who ended the process.
                std::fputs("the earlier handler ran\n", stderr);
                std::_Exit(3);
            });
            CVConfiguration::sharedConfiguration()->setUseLog(true);
            ThrowUncaught();
        },
        "didCatchUncaughtException.*the earlier handler ran");
}

} // namespace
