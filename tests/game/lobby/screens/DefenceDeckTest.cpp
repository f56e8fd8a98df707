/*
 * Checks the deck screen of the defence mode: which worlds it stays open for, how a start loads
 * the map and asks for the battle, and how the equipment and shop screens fade in and out over it.
 * The screen is hosted by a scene, and frames and touches reach it through that scene. Results are
 * read from the screen's next layer, the popups, the log and a list of requested scenes filled by
 * a callback. The shared defence record has to be filled before the screen is built, and the menu
 * helpers work only while a screen is open.
 */
#include "engine/platform/system/VtDebug.h"
#include "game/foundation/player/PlayerValues.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/popups/PopupManager.h"
#include "game/foundation/popups/PopupType.h"
#include "game/foundation/tables/StageRecord.h"
#include "game/foundation/tables/StageTable.h"
#include "game/foundation/text/TextScript.h"
#include "game/foundation/ui/ButtonObject.h"
#include "game/items/SceneLobbyEquipment.h"
#include "game/lobby/SceneLobbyLayerShop.h"
#include "game/lobby/menu/MainMenu.h"
#include "game/lobby/screens/SceneLobbyLayerManagement.h"
#include "game/popups/PopupAutoText.h"
#include "game/stageselect/DeckPanel.h"
#include "tests/support/app/ScreenHostScene.h"
#include "tests/support/app/testbeds/LobbyTestEnvironment.h"
#include "tests/support/player/PlayerStateBuilder.h"
#include "tests/support/sprites/LobbySpriteFixtures.h"
#include "tests/support/tables/MapFileWriter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace defencedecktest {

using testsupport::LobbySpriteFixtures;
using testsupport::LobbyTestEnvironment;
using testsupport::ScreenHostScene;

// Half a second of frames and the update that ends the tween.
constexpr int kFadeFrames = 31;

// Global because the screen's callback is a plain function that cannot carry the fixture; SetUp
// empties it so that one test's requests do not reach the next.
std::vector<int> g_requestedScenes;

void RecordScene(int index, Scene*)
{
    g_requestedScenes.push_back(index);
}

VtPoint Centre(const ButtonObject& button)
{
    const VtRect rect = button.GetRect();
    return VtPoint::Make(rect.x + rect.width / 2, rect.y + rect.height / 2);
}

class DefenceDeck : public ::testing::Test {
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(LobbySpriteFixtures::WriteScreenSets(env.Bundle()));
        m_scene = ScreenHostScene::Install();
        // LogLines reads what the game logs, so logging is switched on before a test acts.
        VtDebug_Enable(1);
        g_requestedScenes.clear();
        // World 101, stage 2 is the stage that Open selects. Its map "defence_101" is named here
        // but not written, so a start fails until a test writes the file.
        StageRecord stage;
        stage.world = 101;
        stage.stage = 2;
        stage.soulCost = 5;
        stage.mapName = "defence_101";
        StageTable::GetInstance()->AddStage(&stage);
    }
    void TearDown() override
    {
        // The scene lets go of the screen before it is closed and destroyed, so it is not left
        // with a dead pointer.
        m_scene->Host(static_cast<SceneLayer*>(nullptr));
        if (screen)
            screen->Close();
        screen.reset();
        ScreenHostScene::Uninstall();
    }

    void Open(int world)
    {
        // Filled before the screen is built, because the world decides whether the screen stays or
        // leaves.
        DefenceModeState* record = UserDataManager::GetInstance()->GetDefenceModeState();
        record->soulCost = 5;
        record->world = world;
        record->stage = 2;
        screen = std::make_unique<SceneLobbyLayerManagement>(21, &RecordScene);
        ASSERT_TRUE(screen->Open());
        m_scene->Host(screen.get());
    }
    void Frames(int count) { env.Frames(*m_scene, count); }
    void Tap(VtPoint at) { env.Tap(*m_scene, at); }
    void Touch(int phase, VtPoint at) { env.Touch(*m_scene, phase, at); }
    // The menu belongs to the screen's deck panel, so a pointer taken here ends with that screen;
    // fetch it again after another Open.
    MainMenu* Menu() const { return screen->GetDeckPanel()->GetMenu(); }
    void TapMenu(int id) { Tap(Centre(*Menu()->GetButton(id))); }
    // The popups stay owned by the manager. Use the pointers before further frames or a CloseAll
    // can end them.
    std::vector<PopupBase*> Banners() const
    {
        std::vector<PopupBase*> banners;
        PopupManager* popups = PopupManager::GetInstance();
        for (PopupHandle handle : popups->GetHandles()) {
            PopupBase* popup = popups->FindPopup(handle);
            if (popup->GetType() == kPopupAutoText)
                banners.push_back(popup);
        }
        return banners;
    }
    // Counts matching lines since the environment was set up, not since the last call; a line
    // holding the fragment twice counts once.
    int LogLines(const std::string& fragment)
    {
        int lines = 0;
        for (const std::string& line : env.Log().Lines())
            lines += line.find(fragment) != std::string::npos;
        return lines;
    }

    LobbyTestEnvironment env{LobbyTestEnvironment::Pixels::Unread};
    std::unique_ptr<SceneLobbyLayerManagement> screen;

  private:
    // Not owned: Install hands it out and Uninstall ends it.
    ScreenHostScene* m_scene = nullptr;
};

// World 100 is not a defence stage: one frame, then home with a taller "serv_msg_000" banner
// that replaces the one kept from before. World 101 stays.
TEST_F(DefenceDeck, WithoutADefenceStageTheScreenLeavesAfterOneFrameWithABanner)
{
    const std::string refusal = TextScript::GetInstance()->GetText("serv_msg_000");
    for (int world : {0, 100, 101}) {
        // Clears the banner of the previous world, so that the count of one below belongs to this
        // case.
        PopupManager::GetInstance()->CloseAll();
        DefenceModeState* record = UserDataManager::GetInstance()->GetDefenceModeState();
        // The record remembers this banner. Leaving must replace it, giving one banner with the
        // refusal text, while staying must keep it with its text "earlier".
        record->bannerHandle = PopupManager::GetInstance()->OpenPopup(kPopupAutoText, 24, "earlier");
        Open(world);
        Frames(1);
        EXPECT_EQ(0, screen->GetNextLayer()) << world << ": one frame is shown";
        Frames(1);
        const bool leaves = world != 101;
        // 19 is the way home and 0 means that no change is asked for; the screen asks in its
        // second frame.
        EXPECT_EQ(leaves ? 19 : 0, screen->GetNextLayer()) << world;
        const std::vector<PopupBase*> banners = Banners();
        ASSERT_EQ(1u, banners.size()) << world;
        EXPECT_EQ(leaves ? refusal : std::string("earlier"), banners[0]->GetText()) << world;
        if (leaves) {
            const VtPoint scale = static_cast<PopupAutoText*>(banners[0])->GetScale();
            EXPECT_DOUBLE_EQ(1.0, scale.x);
            EXPECT_DOUBLE_EQ(2.0, scale.y);
        }
        screen->Close();
        screen.reset();
    }
}

TEST_F(DefenceDeck, AStartLoadsTheMapAndAsksForTheDefenceBattle)
{
    // Exactly the stage's cost of 5, so the start is not refused for lack of soul.
    UserDataManager::GetInstance()->GetPlayerValues()->soul = 5;
    Open(101);
    // A screen without a defence stage would leave in the second frame, so after two the deck is
    // known to stay.
    Frames(2);
    // Set so that the end of the test can see a successful start switch it off and the battle flag
    // on.
    UserDataManager::GetInstance()->SetDefenceStage(true);
    TapMenu(MainMenu::kStartButton);
    EXPECT_TRUE(g_requestedScenes.empty()) << "no map: the screen stays";
    EXPECT_EQ(1, LogLines("SceneStageSelect::ReadMapData failed"));
    ASSERT_EQ(1u, Banners().size());
    EXPECT_EQ(std::string(TextScript::GetInstance()->GetText("data_load_fail")), Banners()[0]->GetText());
    ASSERT_NE(nullptr, Menu()->GetCostTween()) << "the start effects play before the load";

    std::string error;
    ASSERT_TRUE(testsupport::MapFileWriter::StandardMap().WriteInto(env.SaveFolder(), "defence_101", &error)) << error;
    // The map exists now, yet the earlier attempt has used up this deck's only start; it takes a
    // newly opened screen to try again.
    TapMenu(MainMenu::kStartButton);
    EXPECT_TRUE(g_requestedScenes.empty()) << "a deck starts once";
    screen->Close();
    Open(101);
    Frames(2);
    TapMenu(MainMenu::kStartButton);
    // The list holds a single entry over both screens, so neither of the first two taps asked for
    // a scene.
    EXPECT_EQ(std::vector<int>{SceneLobbyLayerManagement::kBattleScene}, g_requestedScenes);
    EXPECT_TRUE(UserDataManager::GetInstance()->IsDefenceBattle());
    EXPECT_FALSE(UserDataManager::GetInstance()->IsDefenceStage());
}

TEST_F(DefenceDeck, TheHeaderSlidesIn)
{
    Open(101);
    Frames(1);
    ASSERT_TRUE(screen->GetHeader()->IsActive());
    // The slide runs from about 0 to 1. It has barely begun after one frame and has ended 31
    // frames later.
    EXPECT_LT(screen->GetHeader()->GetX(), 0.1f);
    Frames(kFadeFrames);
    EXPECT_FLOAT_EQ(1.0f, screen->GetHeader()->GetX());
    const VtPoint back = Centre(*screen->GetBackButton());
    EXPECT_EQ(0, screen->GetNextLayer());
    Tap(back);
    EXPECT_EQ(19, screen->GetNextLayer());
}

// A start tapped in the frame an embedded screen opens opens no warning under it, where the
// deck, not updated, could never close it.
TEST_F(DefenceDeck, AStartClickedInTheFrameAnEmbeddedScreenOpensIsDropped)
{
    testsupport::PlayerStateBuilder().Army(1, true, 1, 1, 0).ArmyDeck(1, 0).Army(6, true, 6, 1, 0).ArmyNew(6, true);
    UserDataManager::GetInstance()->GetPlayerValues()->soul = 5;
    Open(101);
    Frames(2);
    // Both buttons are pressed and released with no frame asked for in between, so the next frame
    // finds two clicks waiting: equipment opens and the start must be dropped.
    for (int id : {MainMenu::kEquipmentButton, MainMenu::kStartButton}) {
        const VtPoint at = Centre(*Menu()->GetButton(id));
        Touch(LobbyTestEnvironment::kBegan, at);
        Touch(LobbyTestEnvironment::kEnded, at);
    }
    Frames(kFadeFrames);
    ASSERT_NE(nullptr, screen->GetEquipment());
    EXPECT_EQ(-1, screen->GetDeckPanel()->GetMessagePopup());
    EXPECT_EQ(-1, PopupManager::GetInstance()->GetTouchTarget()) << "no popup stands over the embedded screen";
}

// Equipment (3) and shop (4) fade in over the deck; meanwhile the deck and the back button
// get nothing; their back button fades them out, and only then are they gone.
TEST_F(DefenceDeck, EmbeddedScreensFadeInAndOutOverTheDeck)
{
    for (int id : {MainMenu::kEquipmentButton, MainMenu::kShopButton}) {
        SCOPED_TRACE(id);
        Open(101);
        Frames(2);
        // Read while the deck is still in front, to be tapped later through the embedded screen.
        const VtPoint start = Centre(*Menu()->GetButton(MainMenu::kStartButton));
        TapMenu(id);
        SceneLayer* embedded = id == MainMenu::kEquipmentButton ? static_cast<SceneLayer*>(screen->GetEquipment())
                                                                : static_cast<SceneLayer*>(screen->GetShop());
        ASSERT_NE(nullptr, embedded);
        ASSERT_NE(nullptr, screen->GetTransition());
        EXPECT_NEAR(SceneLobbyLayerManagement::kFadeSeconds, screen->GetTransition()->duration, 1e-9);
        Frames(kFadeFrames);
        EXPECT_EQ(nullptr, screen->GetTransition());

        const int stateBefore = Menu()->GetButton(MainMenu::kStartButton)->GetState();
        Tap(start);
        EXPECT_EQ(stateBefore, Menu()->GetButton(MainMenu::kStartButton)->GetState()) << "the deck panel gets no touch";
        // Forced clicks need no touch, so this tests polling alone: the tap above shows that
        // touches are held back, these that the buttons are not asked.
        Menu()->GetButton(MainMenu::kStartButton)->ForceClick();
        screen->GetBackButton()->ForceClick();
        Frames(2);
        EXPECT_TRUE(g_requestedScenes.empty()) << "the deck panel is not updated";
        EXPECT_EQ(0, screen->GetNextLayer()) << "the back button is not polled";
        // Asking takes the waiting click away. Otherwise both clicks would still be pending when
        // the deck is updated again, and would start a battle or leave.
        Menu()->IsButtonClicked(MainMenu::kStartButton);
        screen->GetBackButton()->IsClicked();

        ButtonObject* back = id == MainMenu::kEquipmentButton ? screen->GetEquipment()->GetBackButton()
                                                              : screen->GetShop()->GetBackButton();
        back->ForceClick();
        // This frame takes the click and starts the fade. After 29 more the screen must still be
        // there, and after another 2 it must be gone.
        Frames(1);
        ASSERT_NE(nullptr, screen->GetTransition()) << "fading out";
        Frames(kFadeFrames - 2);
        EXPECT_TRUE(screen->GetEquipment() || screen->GetShop()) << "still there until the fade ends";
        Frames(2);
        EXPECT_EQ(nullptr, screen->GetEquipment());
        EXPECT_EQ(nullptr, screen->GetShop());
        screen->Close();
        screen.reset();
    }
}

// The embedded shop's second back button, the one that slides in beside the header with a
// category page, closes the shop as its first one does; before the page is in it does not.
TEST_F(DefenceDeck, TheEmbeddedShopClosesOnItsPanelBackButtonToo)
{
    // The shop's opening slide and the special offers' flip and panel slide.
    constexpr int kShopIntroFrames = 53;
    // 53 + 12 = 65 frames, enough for the category page to be fully in.
    constexpr int kPageFrames = kShopIntroFrames + 12;
    Open(101);
    Frames(2);
    TapMenu(MainMenu::kShopButton);
    // 31 frames of fade and 53 of the shop's own opening, 84 in all, so that nothing is still
    // moving when the button is tried.
    Frames(kFadeFrames + kShopIntroFrames);
    SceneLobbyLayerShop* shop = screen->GetShop();
    ASSERT_NE(nullptr, shop);
    ASSERT_NE(nullptr, shop->GetPanelBackButton());
    shop->GetPanelBackButton()->ForceClick();
    Frames(2);
    EXPECT_EQ(nullptr, screen->GetTransition()) << "no page is open: the panel-back button is not in";
    // Takes the unused click back, or it would close the shop as soon as the page is in.
    shop->GetPanelBackButton()->IsClicked();

    Tap(Centre(*shop->GetCategoryButton(SceneLobbyLayerShop::kSpecialOffers)));
    Frames(kPageFrames);
    ASSERT_NE(nullptr, shop->GetSpecialOffers());
    // The button slides with the panel, so the position worked out below holds only once the slide
    // has reached 1.
    ASSERT_FLOAT_EQ(1.0f, shop->GetPanel().GetX());
    EXPECT_EQ(nullptr, screen->GetTransition());
    // Drawn 20 right of the header, which is as wide as the back button's picture.
    const VtRect panelBack = shop->GetPanelBackButton()->GetRect();
    // Only the button's size comes from its rectangle. Its place is the header's width plus 20,
    // with half the button added to reach the middle.
    Tap(VtPoint::Make(LobbySpriteFixtures::kBackSize + 20 + panelBack.width / 2, panelBack.height / 2));
    ASSERT_NE(nullptr, screen->GetTransition()) << "fading out";
    EXPECT_EQ(shop, screen->GetShop());
    Frames(kFadeFrames - 2);
    EXPECT_EQ(shop, screen->GetShop()) << "still there until the fade ends";
    Frames(2);
    EXPECT_EQ(nullptr, screen->GetShop());
    EXPECT_EQ(0, screen->GetNextLayer()) << "the deck stays";
}

} // namespace defencedecktest
