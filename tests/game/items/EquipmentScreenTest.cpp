#include "game/foundation/popups/PopupManager.h"
#include "game/items/EquimentInterface.h"
#include "game/items/EquipmentItemPage.h"
#include "game/items/SceneLobbyEquipment.h"
#include "tests/support/app/LobbyTestEnvironment.h"
#include "tests/support/app/ScreenHostScene.h"

#include <gtest/gtest.h>

#include <memory>

namespace equipmentscreentest {

using testsupport::LobbyTestEnvironment;
using testsupport::ScreenHostScene;


// The equipment screen hosted as the lobby hosts its layer.
class EquipmentScreen : public ::testing::Test {
  protected:
    void SetUp() override
    {
        m_scene = ScreenHostScene::Install();
        ASSERT_NE(nullptr, m_scene);
    }
    void TearDown() override
    {
        m_scene->Host(static_cast<SceneLayer*>(nullptr));
        screen.reset();
        ScreenHostScene::Uninstall();
    }

    void Open(std::unique_ptr<SceneLobbyEquipment> opened)
    {
        screen = std::move(opened);
        ASSERT_TRUE(screen->Open());
        m_scene->Host(screen.get());
    }

    LobbyTestEnvironment env;
    std::unique_ptr<SceneLobbyEquipment> screen;

  private:
    ScreenHostScene* m_scene = nullptr;
};

TEST_F(EquipmentScreen, OpensOnTheInventoryTabWhateverTheLastPageShowed)
{
    for (int round = 0; round < 2; ++round) {
        Open(std::make_unique<SceneLobbyEquipment>(3, nullptr));
        ASSERT_NE(nullptr, screen->GetPage());
        EXPECT_EQ(EquimentInterface::kInventoryTab, screen->GetPage()->GetTab()) << round;
        screen->GetPage()->SetTab(EquimentInterface::kHeroTab);
        screen->Close();
    }
}

} // namespace equipmentscreentest
