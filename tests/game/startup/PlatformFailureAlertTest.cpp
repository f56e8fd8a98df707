#include "game/foundation/popups/PopupType.h"
#include "game/foundation/requests/ServerList.h"
#include "game/social/networks/SocialCorvaneS.h"
#include "game/startup/SceneUpdate.h"
#include "tests/support/app/StartupDriver.h"
#include "tests/support/app/recorders/PopupInspector.h"
#include "tests/support/app/standins/PublisherScript.h"
#include "tests/support/net/StartupServers.h"
#include "tests/support/net/publisher/FakePublisher.h"
#include "tests/support/tables/MinimumGameData.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testsupport::MinimumGameData;
using testsupport::PopupInspector;
using testsupport::PopupListing;
using testsupport::PublisherScript;
using testsupport::StartupDriver;
using testsupport::StartupServers;

constexpr int kAlertFrames = 600;
// The driver's text of "network_fail_alert".
constexpr const char* kAlertText = "The network is not available.";

// A start of the game whose first start of the publisher SDK finds no publisher service.
class PlatformFailureAlert : public ::testing::Test {
  protected:
    static std::vector<PopupListing> Alerts()
    {
        std::vector<PopupListing> alerts;
        for (const PopupListing& popup : PopupInspector::List())
            if (popup.type == kPopupMessageBox && popup.text == kAlertText)
                alerts.push_back(popup);
        return alerts;
    }

    bool HasGameServer() const { return ServerList::GetInstance()->GetRandomServer() != nullptr; }

    StartupDriver driver{StartupDriver::PlatformStart::Refused};
    StartupServers servers{driver.Roots().Base() + "/content", MinimumGameData()};
};

// The refused start is not a silent wait: the alert is up, start-up stands still, and a
// second failure report opens no second alert.
TEST_F(PlatformFailureAlert, ARefusedStartShowsOneAlertAndStartUpWaits)
{
    EXPECT_FALSE(g_bPlatformReady.load());
    driver.Start();
    driver.Frames(120);
    PublisherScript::PlatformFailure();
    driver.Frames(10);

    const std::vector<PopupListing> alerts = Alerts();
    ASSERT_EQ(1u, alerts.size()) << "one alert, however often the failure is reported";
    EXPECT_EQ(std::vector<int>{SocialCorvaneS::kFailAlertOkButton}, alerts[0].ButtonIds());
    EXPECT_EQ(SceneUpdate::kStepStart, driver.Step());
    EXPECT_FALSE(HasGameServer()) << "the server list is not read";
    EXPECT_FALSE(g_bPlatformReady.load());
}

// OK restarts the engine at its first scene and starts the SDK again; with the publisher
// service answering, start-up goes on to the server list.
TEST_F(PlatformFailureAlert, OkRestartsAndStartsThePlatformAgain)
{
    driver.Start();
    driver.Frames(10);
    const std::vector<PopupListing> alerts = Alerts();
    ASSERT_EQ(1u, alerts.size());
    const size_t startsBefore =
        driver.PublisherServices().Publisher().RequestsTo(testsupport::FakePublisher::kConfigurationPath).size();

    ASSERT_TRUE(driver.ClickPopupButton(alerts[0].handle, SocialCorvaneS::kFailAlertOkButton));
    ASSERT_TRUE(driver.RunUntil([this] { return driver.EngineSceneId() == 0; }, 120)) << "restarted";
    EXPECT_TRUE(Alerts().empty()) << "the alert closed";

    ASSERT_TRUE(driver.RunUntil([this] { return HasGameServer(); }, kAlertFrames)) << "start-up went on";
    EXPECT_TRUE(g_bPlatformReady.load());
    EXPECT_GT(driver.PublisherServices().Publisher().RequestsTo(testsupport::FakePublisher::kConfigurationPath).size(),
              startsBefore)
        << "the SDK started again";
    EXPECT_TRUE(Alerts().empty());
}

} // namespace
