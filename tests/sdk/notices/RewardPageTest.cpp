/*
 * Turns the notice module's fixture into one for the achievement and coupon pages, with the reward
 * configuration, sample bundles and four planted pages. Tests vary the local list through
 * WriteConfiguration and the remote one through RemoveRewardKeys and SetRewardValues before a page
 * is opened. The two remote helpers each start from the full default list and store the whole
 * result, so a later call replaces the changes of an earlier one.
 */
#include "tests/sdk/notices/RewardPageTest.h"

#include "port/core/Paths.h"
#include "port/ui/views/Window.h"
#include "tests/support/net/publisher/PublisherVectors.h"
#include "tests/support/sdk/SampleRewardResources.h"
#include "tests/support/sdk/SdkFixtures.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace noticetest {

using testsupport::FakePublisher;
using testsupport::FakeRewardService;
using testsupport::SdkFixtures;

void RewardPageTest::SetUp()
{
    PopupModuleTest::SetUp();
    // Must follow the base SetUp, which sets the notice configuration on the same channel; in the
    // other order the reward addresses would be overwritten.
    m_publisher.SetCommonCs(SdkFixtures::kChannel, FakePublisher::RewardCommonCs());
    std::string error;
    ASSERT_TRUE(testsupport::SampleRewardResources::Write(port::Paths::Bundle(), &error)) << error;
    m_publisher.Rewards().SetPage(std::string(FakeRewardService::kAchievementPath) + "main", "<p>achievements</p>");
    m_publisher.Rewards().SetPage(std::string(FakeRewardService::kAchievementPath) + "detail", "<p>detail</p>");
    m_publisher.Rewards().SetPage(std::string(FakeRewardService::kCouponPath) + "main", "<p>coupons</p>");
    m_publisher.Rewards().SetPage(std::string(FakeRewardService::kCouponPath) + "done", "<p>done</p>");
}

std::string RewardPageTest::AchievementPage(const std::string& name)
{
    // The name is joined to the path without a separator, just as SetUp plants the pages, so
    // "main" here reaches the page planted as "main".
    return FakePublisher::HttpUrl(FakeRewardService::kAchievementPath + name);
}

std::string RewardPageTest::CouponPage(const std::string& name)
{
    return FakePublisher::HttpUrl(FakeRewardService::kCouponPath + name);
}

Json::Value RewardPageTest::AchievementUrls()
{
    Json::Value urls = UrlValues();
    urls.removeMember("notice_url");
    urls["achievement_url"] = AchievementPage("main");
    return urls;
}

void RewardPageTest::WriteConfiguration(const std::optional<std::string>& auth, bool withGameCode)
{
    Json::Value list =
        SdkFixtures::ConfigurationList(FakePublisher::HttpUrl(FakePublisher::kConfigurationPath), auth, true);
    if (!withGameCode)
        list.removeMember("gamecode");
    // Overwrites the list the base SetUp wrote under the same name, so it has to run before the
    // code under test reads the configuration.
    SdkFixtures::WriteConfigurationList(kConfiguration, list);
}

void RewardPageTest::RemoveRewardKeys(std::initializer_list<const char*> keys)
{
    Json::Value list(Json::arrayValue);
    // An entry stays when its key equals none of the given ones; an empty list of keys therefore
    // keeps the full configuration.
    for (const Json::Value& entry : FakePublisher::RewardCommonCs())
        if (std::none_of(keys.begin(), keys.end(), [&entry](const char* key) { return entry["key"] == key; }))
            list.append(entry);
    m_publisher.SetCommonCs(SdkFixtures::kChannel, list);
}

void RewardPageTest::SetRewardValues(std::initializer_list<std::pair<const char*, Json::Value>> values)
{
    Json::Value list = FakePublisher::RewardCommonCs();
    for (Json::Value& entry : list)
        for (const auto& value : values)
            if (entry["key"] == value.first)
                entry["value"] = value.second;
    m_publisher.SetCommonCs(SdkFixtures::kChannel, list);
}

std::shared_ptr<AnsweringParent> RewardPageTest::NewAnsweringRoot()
{
    auto parent = std::make_shared<AnsweringParent>();
    // The window and m_root must name the same controller: overlay searches such as OverlaysOf go
    // through m_root and would otherwise look at the old root view.
    port::ui::Window::SetRootViewController(parent);
    m_root = parent;
    return parent;
}

Json::Value RewardPageTest::PageParameters()
{
    Json::Value parameters(Json::objectValue);
    parameters["gameCode"] = kGameCode;
    parameters["userId"] = kUserKey;
    parameters["channelingCode"] = "001";
    Json::Value extra(Json::objectValue);
    // The three channel values are present but empty, which is not the same as leaving the keys
    // out.
    extra["accessToken"] = "";
    extra["clientId"] = "";
    extra["sdkVer"] = "";
    parameters["extra"] = extra;
    parameters["cryptoKey"] = testsupport::publisher_vectors::kKeyHex;
    parameters["cryptoVector"] = testsupport::publisher_vectors::kIvHex;
    parameters["marketType"] = "AppStore";
    // Matches the nine-hour offset that PopupDataTest::SetUp gives the device; the two have to
    // change together.
    parameters["timeZone"] = "GMT+09:00";
    return parameters;
}

} // namespace noticetest
