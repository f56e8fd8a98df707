/*
 * Checks what calls through MobilePlatform write to the log with the configuration's log switch
 * off and on. Both tests start the SDK through the fixture, make their calls, wait for the
 * recorded completions and only then read the captured lines. A LogCapture holds the lines written
 * from its creation on, so its place relative to the start-up decides whether start-up lines
 * count.
 */
#include "sdk/core/MobilePlatform.h"
#include "tests/sdk/session/PublicApiTest.h"
#include "tests/support/app/recorders/LogCapture.h"
#include "tests/support/net/publisher/FakeAccountService.h"

#include <gtest/gtest.h>

#include <memory>
#include <regex>
#include <string>
#include <vector>

namespace {

using sessiontest::Into;
using sessiontest::Outcome;
using Text = MobilePlatform::Text;

class MobilePlatformLog : public sessiontest::PublicApiTest {
  protected:
    // Whether one captured line matches the pattern whole.
    static bool AnyLine(const testsupport::LogCapture& log, const std::string& pattern)
    {
        const std::regex expression(pattern);
        for (const std::string& line : log.Lines()) {
            if (std::regex_match(line, expression))
                return true;
        }
        return false;
    }
};

TEST_F(MobilePlatformLog, WithTheSwitchOffOnlyTheVersionLineIsWritten)
{
    // Created before the start-up, because that is when the version line is written. The
    // getVersions call below adds none, as the other test shows with the switch on.
    testsupport::LogCapture log;
    ASSERT_EQ("0 Success", StartThroughInterface(std::string("corvanes"), false));
    MobilePlatform::getVersions();
    auto refused = std::make_shared<Outcome>();
    MobilePlatform::getChannelBuddyList_completion(
        std::string("0"),
        Into<const std::optional<CVManager::PeopleList>&, const std::optional<CVManager::PeopleList>&>(refused));
    ASSERT_TRUE(refused->Wait());
    const std::vector<std::string> lines = log.Lines();
    ASSERT_EQ(1u, lines.size()) << lines.back();
    EXPECT_EQ(0u, lines[0].find("Corvane SDK Version : {")) << lines[0];
    EXPECT_NE(std::string::npos, lines[0].find("\"RevavurI_ZAZ\":\"2.2.3_r2\"")) << lines[0];
}

TEST_F(MobilePlatformLog, WithTheSwitchOnEntriesAndAnswersAreWrittenWithoutTokens)
{
    ASSERT_EQ("0 Success", StartThroughInterface());
    std::string reply = testsupport::FakeAccountService::kSignInReply;
    // Swaps the short token of the stock reply for one that could not turn up in a line by chance.
    // The 4 is the length of the text searched for; if that text were gone, replace would throw
    // out_of_range.
    reply.replace(reply.find(">ut<"), 4, ">user-token-7f3a9<");
    m_publisher.QueueReply("POST", "/signinByDevice", reply);
    testsupport::LogCapture log;
    MobilePlatform::getVersions();
    EXPECT_EQ(0u, log.Count()) << "the versions are read without a line";

    auto signedIn = std::make_shared<Outcome>();
    MobilePlatform::signIn(Into<const Text&>(signedIn));
    ASSERT_TRUE(signedIn->Wait());
    auto token = std::make_shared<Outcome>();
    MobilePlatform::getUserToken(Into<const Text&>(token));
    ASSERT_TRUE(token->Wait());
    auto buddies = std::make_shared<Outcome>();
    MobilePlatform::getChannelBuddyList_completion(
        std::string("7"),
        Into<const std::optional<CVManager::PeopleList>&, const std::optional<CVManager::PeopleList>&>(buddies));
    ASSERT_TRUE(buddies->Wait());
    // Nothing is waited for after these last four calls, so their lines have to be written before
    // each call returns.
    MobilePlatform::createBannerView_rotationType_positionType_skinType(nullptr, 1, 2, 0);
    MobilePlatform::createAchievementView_parameters_viewHandler(std::string("conf"), Json::Value(), {});
    MobilePlatform::enablePushNotification_completion(true, {});
    MobilePlatform::getUserToken();

    // The line number is left open, so moving code in the logging file breaks nothing. AnyLine
    // matches the whole line, so "signIn" can't be satisfied by a "signIn completion:" line and
    // each needs its own.
    const std::string frame = R"(\[MobilePlatform\w*\.cpp:\(\d+\)\] )";
    const std::string result = R"(<CVResult : domain\(REVAVURI_ZAZ\), response\()";
    const std::vector<std::string> expected = {
        frame + "signIn",
        frame + "signIn completion:" + result + R"(0\), message\(.*\)> cn:1001 serverData:\{.*\}, channelData:.*)",
        frame + "getUserToken",
        frame + "getUserToken completion:" + result + R"(0\), message\(Success\)> userToken:\(\d+ characters\))",
        frame + "getChannelBuddyList:7",
        frame + "getChannelBuddyList completion:" + result +
            R"(14001\), message\(This API funtion\(getChannelBuddyList:completion:\) is not supported\)>)",
        frame + "createBannerView rotationType:1 positionType:2 skinType:0",
        frame + R"(createAchievementView:conf parameters:\(null\) viewHanlder:)",
        frame + "enablePushNotification:YES",
        frame + R"(getUserToken return:\(\d+ characters\))",
    };
    for (const std::string& pattern : expected)
        EXPECT_TRUE(AnyLine(log, pattern)) << pattern;

    // Confirms first that the session holds the swapped token; with another value there, the
    // search below would pass without proving anything.
    const std::string userToken = Manager().getUserTokenForCorvane().value_or("");
    ASSERT_EQ("user-token-7f3a9", userToken);
    for (const std::string& line : log.Lines())
        EXPECT_EQ(std::string::npos, line.find(userToken)) << line;
}

} // namespace
