/*
 * Checks how the configuration is filled from a property list in the bundle, what its setters do
 * to the stored JSON, and how its log flag controls debug output. Most tests write a list through
 * the fixtures, load it by name into the shared instance, and read the values back through the
 * getters. Loading replaces texts but treats the log flag differently, and a name that yields no
 * dictionary leaves the earlier state as it was. The tests therefore often load or set something
 * first, to show what survives.
 */
#include "sdk/core/CVConfiguration.h"

#include "sdk/core/log/CVDebugLog.h"
#include "tests/support/app/TempHomeTest.h"
#include "tests/support/app/TestRoots.h"
#include "tests/support/app/recorders/LogCapture.h"
#include "tests/support/sdk/SdkFixtures.h"

#include <gtest/gtest.h>

namespace {

using testsupport::SdkFixtures;

class ConfigurationTest : public testsupport::TempHomeTest {
  protected:
    // Initialised after the base fixture's constructor and before SetUp. It is the process-wide
    // instance, the same one that CVDebugLog consults.
    std::shared_ptr<::CVConfiguration> m_configuration = ::CVConfiguration::sharedConfiguration();
};
// The suite carries the class's name.
using CVConfigurationTest = ConfigurationTest;

TEST_F(CVConfigurationTest, LoadsEveryKeyOfTheList)
{
    // The list is written and loaded under the same bare name; the caller adds no ".plist".
    SdkFixtures::WriteConfigurationList(
        "full", SdkFixtures::ConfigurationList("http://sdk.publisher.test/div2", std::string("kakao"), true));
    m_configuration->loadFromFile(std::string("full"));
    EXPECT_EQ("http://sdk.publisher.test/div2", m_configuration->div2Url().value_or("?"));
    EXPECT_EQ(SdkFixtures::kChannel, m_configuration->channel().value_or("?"));
    EXPECT_EQ("ko_KR", m_configuration->locale().value_or("?"));
    EXPECT_EQ("live", m_configuration->zoneType().value_or("?"));
    EXPECT_EQ("3", m_configuration->version().value_or("?"));
    EXPECT_EQ(SdkFixtures::kGameCode, m_configuration->gameCode().value_or("?"));
    EXPECT_EQ("kakao", m_configuration->auth().value_or("?"));
    EXPECT_TRUE(m_configuration->useLog());
    EXPECT_EQ("<CVConfiguration : DIV2Url(http://sdk.publisher.test/div2), channel(CVTEST01), locale(ko_KR), "
              "zoneType(live), version(3), gameCode(GFK01), auth(kakao), useLog(YES)>",
              m_configuration->description());
}

TEST_F(CVConfigurationTest, FreshInstanceHoldsNothing)
{
    // init makes a separate object, so the changes below do not reach the shared configuration.
    std::shared_ptr<::CVConfiguration> configuration = ::CVConfiguration::init();
    EXPECT_FALSE(configuration->div2Url());
    EXPECT_FALSE(configuration->useLog());
    EXPECT_TRUE(configuration->configuration().empty());
    configuration->setChannel(std::string("c"));
    // Setting an absent text removes the member instead of storing a null, which is why isMember
    // is false afterwards.
    configuration->setChannel(std::nullopt);
    EXPECT_FALSE(configuration->channel());
    EXPECT_FALSE(configuration->configuration().isMember("CV_CHANNEL"));
    EXPECT_NE(configuration, ::CVConfiguration::sharedConfiguration());
}

TEST_F(CVConfigurationTest, ALaterListClearsMissingTextsButKeepsUseLog)
{
    SdkFixtures::WriteConfigurationList("first",
                                        SdkFixtures::ConfigurationList("http://a.test", std::string("facebook"), true));
    // This list carries no auth and no log flag. The loaded auth "facebook" is cleared, while the
    // flag stays true from the first list.
    SdkFixtures::WriteConfigurationList("second", SdkFixtures::ConfigurationList("http://b.test"));
    m_configuration->loadFromFile(std::string("first"));
    m_configuration->loadFromFile(std::string("second"));
    EXPECT_FALSE(m_configuration->auth());
    EXPECT_TRUE(m_configuration->useLog());
    EXPECT_EQ("http://b.test", m_configuration->div2Url().value_or("?"));
}

TEST_F(CVConfigurationTest, NamesThatGiveNoListChangeNothing)
{
    SdkFixtures::WriteConfigurationList("first", SdkFixtures::ConfigurationList("http://a.test", std::string("kakao")));
    // One file is cut off inside a key and does not parse; the other is well formed but has an
    // array as its root where a dictionary is needed.
    testsupport::TestRoots::WriteFile(m_roots.Bundle() + "/damaged.plist", "<?xml version=\"1.0\"?><plist><dict><key>");
    testsupport::TestRoots::WriteFile(m_roots.Bundle() + "/array.plist",
                                      "<plist version=\"1.0\"><array><string>x</string></array></plist>");
    m_configuration->loadFromFile(std::string("first"));
    // A copy, so later changes to the configuration cannot alter the value compared against.
    const Json::Value before = m_configuration->configuration();
    // In turn: an absent name, an empty one, one with no file, the unparsable file and the array.
    for (const ::CVConfiguration::Text& name :
         {::CVConfiguration::Text(), ::CVConfiguration::Text(""), ::CVConfiguration::Text("missing"),
          ::CVConfiguration::Text("damaged"), ::CVConfiguration::Text("array")})
        m_configuration->loadFromFile(name);
    EXPECT_EQ(before, m_configuration->configuration());
}

TEST_F(CVConfigurationTest, UseLogFollowsTheTruthOfTheEntry)
{
    // Numbers count as true when non-zero, so 7 is on. Texts are read for their meaning: "no" is
    // off although it is not empty.
    struct Case {
        Json::Value entry;
        bool on;
    } cases[] = {{true, true}, {1, true}, {7, true}, {false, false}, {0, false}, {"YES", true}, {"no", false}};
    for (const Case& c : cases) {
        Json::Value list = SdkFixtures::ConfigurationList("http://a.test");
        list["useLog"] = c.entry;
        SdkFixtures::WriteConfigurationList("flag", list);
        // Starting from the opposite value shows that the load wrote the flag. For the entry 0 the
        // flag starts on and must end off.
        m_configuration->setUseLog(!c.on);
        m_configuration->loadFromFile(std::string("flag"));
        EXPECT_EQ(c.on, m_configuration->useLog()) << c.entry.toStyledString();
    }
}

TEST_F(CVConfigurationTest, DebugLinesAreWrittenOnlyWhileUseLogIsOn)
{
    testsupport::LogCapture log;
    CVDebugLog("CVTest", 12, "hidden");
    m_configuration->setUseLog(true);
    CVDebugLog("CVTest", 34, "shown");
    // A null under the flag's key reads as off, and the flag is looked up at each debug call, so
    // the next line is dropped at once.
    m_configuration->setObject_forKey(Json::Value(), "CV_USE_LOG");
    CVDebugLog("CVTest", 56, "hidden again");
    // Of the three calls only the one numbered 34 got through; an assertion guards the index
    // below.
    ASSERT_EQ(1u, log.Count());
    EXPECT_EQ("[CVTest:(34)] shown", log.Lines()[0]);
}

} // namespace
