/*
 * Checks what starting the first scene does to the device id and to the scene registered under id
 * 0. An id already in the key chain is taken over as it is; without one, a new id is made, stored
 * in the key chain and given to the user data. The fixture registers a recording scene on the
 * shared manager before each test body, so the log shows what that scene received.
 */
#include "engine/scene/VantrelSceneManager.h"

#include "engine/platform/device/VtKeyChain.h"
#include "engine/platform/system/VtDebug.h"
#include "game/foundation/player/UserDataManager.h"
#include "tests/support/app/TestRoots.h"
#include "tests/support/app/recorders/LogCapture.h"
#include "tests/support/app/recorders/RecordingScene.h"
#include "tests/support/app/recorders/SceneEventLog.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

namespace {

class VantrelSceneManagerStart : public ::testing::Test {
  protected:
    VantrelSceneManagerStart()
    {
        manager->Scene_Register(new testsupport::RecordingScene(&log, 0, "Logo"));
        VtDebug_Enable(1);
    }

    testsupport::TestRoots roots;
    testsupport::SceneEventLog log;
    VantrelSceneManager* manager = VantrelSceneManager::GetInstance();
};

TEST_F(VantrelSceneManagerStart, KeepsTheDeviceIdFromTheKeychain)
{
    VtKeyChain::GetInstance()->Password_Set("Glimmerfolk", "UUID", "0f2e-stored-id");
    manager->StartFirstScene();
    EXPECT_STREQ("0f2e-stored-id", UserDataManager::GetInstance()->GetDeviceId());
}

TEST_F(VantrelSceneManagerStart, StoresANewDeviceIdAndStartsSceneZeroSilently)
{
    testsupport::LogCapture capture;
    manager->StartFirstScene();
    // One update and no draw is sent by hand, which is why the expected sequence ends at the
    // update.
    manager->Event_Update();

    std::string id = UserDataManager::GetInstance()->GetDeviceId();
    EXPECT_TRUE(std::regex_match(id, std::regex("[0-9A-Fa-f]{8}-([0-9A-Fa-f]{4}-){3}[0-9A-Fa-f]{12}"))) << id;
    EXPECT_STREQ(id.c_str(), VtKeyChain::GetInstance()->Password_Get("Glimmerfolk", "UUID"));
    EXPECT_EQ((std::vector<std::string>{"Logo.initialize", "Logo.update"}), log.Sequence());
    EXPECT_FALSE(capture.Contains("VtSceneManager")); // master switch off: not even the "is set" line
}

} // namespace
