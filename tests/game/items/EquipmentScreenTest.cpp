/*
 * Drives the equipment screen through real touches and frames and checks its starting tab, its
 * back button and the guide that its first draw starts. The fixture owns the screen while the host
 * scene works with a raw pointer to it, so a test opens the screen first, then runs frames and
 * taps through the host. The embedded case leaves the host out and calls the screen's update, draw
 * and touch itself. Tutorial, sound and player state live in singletons, and the tests set them up
 * before the step that reads them.
 */
#include "game/foundation/managers/TutorialManager.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/popups/PopupManager.h"
#include "game/foundation/resources/SoundId.h"
#include "game/foundation/resources/SoundManager.h"
#include "game/foundation/ui/ButtonObject.h"
#include "game/items/EquimentInterface.h"
#include "game/items/EquipmentItemPage.h"
#include "game/items/SceneLobbyEquipment.h"
#include "tests/support/app/ScreenHostScene.h"
#include "tests/support/app/recorders/SoundStateReader.h"
#include "tests/support/app/testbeds/LobbyTestEnvironment.h"
#include "tests/support/player/PlayerStateBuilder.h"
#include "tests/support/scripts/TutorialScriptWriter.h"
#include "tests/support/sounds/ItemSoundList.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace equipmentscreentest {

using testsupport::ItemSoundList;
using testsupport::LobbyTestEnvironment;
using testsupport::ScreenHostScene;

const VtPoint kBackButton = VtPoint::Make(35, 35);
// The two guides are tutorial categories, used with SetCategory and GetCategory. The shown value
// is a flag for HasShownFlags and belongs to a different number space.
constexpr int kEquipmentGuide = 2;
constexpr uint32_t kEquipmentGuideShown = 1;
constexpr int kTopGradeGuide = 8;

// True while at least one sound with that file name is playing, so StopAllSounds turns it false
// again. The sound list must have been written and its group loaded beforehand.
bool Heard(int sound)
{
    return testsupport::SoundStateReader::PlayingCount(ItemSoundList::FileName(sound).c_str()) > 0;
}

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
        // The host lets go of the screen before it is destroyed, or its pointer would dangle. The
        // cast chooses among the Host overloads, which a bare nullptr cannot do.
        m_scene->Host(static_cast<SceneLayer*>(nullptr));
        screen.reset();
        ScreenHostScene::Uninstall();
    }

    // Takes ownership of the screen and hosts it once it has opened. An earlier screen dies at the
    // assignment while the host still points to it, so no frame may run before Host.
    void Open(std::unique_ptr<SceneLobbyEquipment> opened)
    {
        screen = std::move(opened);
        ASSERT_TRUE(screen->Open());
        m_scene->Host(screen.get());
    }

    LobbyTestEnvironment env{LobbyTestEnvironment::Pixels::Unread};
    std::unique_ptr<SceneLobbyEquipment> screen;

    void Frame() { env.Frame(*m_scene); }
    void Tap(VtPoint at) { env.Tap(*m_scene, at); }

  private:
    ScreenHostScene* m_scene = nullptr;
};

TEST_F(EquipmentScreen, OpensOnTheInventoryTabWhateverTheLastPageShowed)
{
    // The first round leaves its page on the hero tab. The second shows that a new screen does not
    // inherit that tab.
    for (int round = 0; round < 2; ++round) {
        Open(std::make_unique<SceneLobbyEquipment>(3, nullptr));
        ASSERT_NE(nullptr, screen->GetPage());
        EXPECT_EQ(EquimentInterface::kInventoryTab, screen->GetPage()->GetTab()) << round;
        screen->GetPage()->SetTab(EquimentInterface::kHeroTab);
        screen->Close();
    }
}

TEST_F(EquipmentScreen, ABackClickWhileTheWheelTurnsIsSwallowedAndALaterClickGoesHome)
{
    Open(std::make_unique<SceneLobbyEquipment>(3, nullptr));
    screen->GetPage()->StartRoulette();
    Tap(kBackButton);
    EXPECT_EQ(0, screen->GetNextLayer());
    ASSERT_NE(nullptr, screen->GetBackButton());
    EXPECT_FALSE(screen->GetBackButton()->IsClicked()) << "the click was used up";

    // The limit of 600 frames turns a wheel that never stops into a failed assertion instead of an
    // endless loop.
    int frames = 0;
    for (; screen->GetPage()->IsRouletteShowing() && frames < 600; ++frames)
        Frame();
    ASSERT_FALSE(screen->GetPage()->IsRouletteShowing()) << frames;
    // The swallowed click is not replayed once the wheel has gone.
    EXPECT_EQ(0, screen->GetNextLayer());
    Tap(kBackButton);
    EXPECT_EQ(19, screen->GetNextLayer());
    EXPECT_EQ(nullptr, screen->GetBackButton());
}

TEST_F(EquipmentScreen, EmbeddedTheBackButtonReportsOnceWithItsSoundAndNotWhileTheWheelTurns)
{
    // The list has to be on disk before LoadSoundGroup reads it.
    ASSERT_TRUE(ItemSoundList::Write(env.Bundle()));
    SoundManager::GetInstance()->LoadSoundGroup("ALL_SOUND");
    // Embedding screens drive the layer themselves and never call its button actions.
    screen = std::make_unique<SceneLobbyEquipment>();
    ASSERT_TRUE(screen->Open());
    auto frame = [&] {
        env.Tick();
        screen->Update();
        screen->Draw();
    };
    auto click = [&] {
        // A press and then a release. The screen gets a phase only when env.Touch returns false
        // for it.
        for (int phase : {LobbyTestEnvironment::kBegan, LobbyTestEnvironment::kEnded}) {
            if (!env.Touch(phase, kBackButton))
                screen->Touch();
        }
        // Silences whatever the touch itself played, so a click sound heard later comes from
        // IsBackButtonClicked.
        SoundManager::GetInstance()->StopAllSounds();
    };

    screen->GetPage()->StartRoulette();
    click();
    EXPECT_FALSE(screen->IsBackButtonClicked());
    EXPECT_FALSE(Heard(kSoundClick));

    int frames = 0;
    for (; screen->GetPage()->IsRouletteShowing() && frames < 600; ++frames)
        frame();
    ASSERT_FALSE(screen->GetPage()->IsRouletteShowing()) << frames;
    click();
    EXPECT_TRUE(screen->IsBackButtonClicked());
    EXPECT_TRUE(Heard(kSoundClick));
    // Silence again, so the second query can show that it plays nothing.
    SoundManager::GetInstance()->StopAllSounds();
    EXPECT_FALSE(screen->IsBackButtonClicked()) << "the click is reported once";
    EXPECT_FALSE(Heard(kSoundClick));
}

TEST_F(EquipmentScreen, OnAFreshInstallTheFirstDrawStartsTheEquipmentGuideOnce)
{
    // A top-grade item makes the page pick the top-grade guide when it opens.
    testsupport::OwnedItemSpec topGrade;
    topGrade.kind = 2;
    topGrade.seq = 40;
    topGrade.grade = 3;
    testsupport::PlayerStateBuilder().OwnedItem(topGrade);
    // The equipment guide's first step already done, nothing saved yet.
    env.UseTutorialScript(
        testsupport::TutorialScriptWriter().Step(kEquipmentGuide, 0, 0).Step(kEquipmentGuide, 1, 0).Document());
    TutorialManager* tutorial = TutorialManager::GetInstance();
    ASSERT_FALSE(tutorial->HasShownFlags(kEquipmentGuideShown));
    tutorial->SetCategory(kEquipmentGuide);
    // Completing step 0 makes step 1 active. Finding step 0 active after the first frame therefore
    // means that the guide restarted rather than resumed.
    tutorial->CompleteStep();
    ASSERT_TRUE(tutorial->IsStepActive(1));
    UserDataManager* player = UserDataManager::GetInstance();
    // Deleted after CompleteStep, so a progress file found later was written by the first frame.
    player->DeleteSaveFile(TutorialManager::kProgressFile);
    const std::string progress = env.SaveFolder() + "/" + TutorialManager::kProgressFile;

    Open(std::make_unique<SceneLobbyEquipment>(3, nullptr));
    EXPECT_EQ(kTopGradeGuide, tutorial->GetCategory());
    EXPECT_FALSE(tutorial->HasShownFlags(kEquipmentGuideShown)) << "opening draws nothing";
    EXPECT_FALSE(std::filesystem::exists(progress));
    Frame();
    EXPECT_TRUE(tutorial->HasShownFlags(kEquipmentGuideShown));
    EXPECT_EQ(kEquipmentGuide, tutorial->GetCategory());
    EXPECT_TRUE(tutorial->IsStepActive(0)) << "from its first step";
    EXPECT_TRUE(std::filesystem::exists(progress));

    // The next visit keeps what the page picked.
    screen->Close();
    Open(std::make_unique<SceneLobbyEquipment>(3, nullptr));
    Frame();
    // The shown flag is set by now, so this draw leaves category 8 alone instead of switching to 2
    // as the first visit did.
    EXPECT_EQ(kTopGradeGuide, tutorial->GetCategory());
}

} // namespace equipmentscreentest
