/*
 * Checks the lobby's shop screen from the choice of a category to the page or scene it leads to,
 * and the currency shop scene that returns to the lobby. The fixture hosts the screen in a
 * ScreenHostScene; a chosen category flips and then opens a page over the screen, shows a banner
 * or asks for another scene. Several results travel through singletons and static settings, so
 * tests set these before the screen or scene that reads them is created. Where a server reply is
 * involved, the tests poll while frames run; otherwise fixed frame counts are enough.
 */
#include "game/foundation/managers/TutorialManager.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/popups/PopupManager.h"
#include "game/foundation/popups/PopupType.h"
#include "game/foundation/requests/ServerList.h"
#include "game/foundation/text/TextScript.h"
#include "game/foundation/ui/ActivityIndicator.h"
#include "game/foundation/ui/ButtonObject.h"
#include "game/foundation/ui/MoneyManager.h"
#include "game/lobby/SceneLeafBlueShop.h"
#include "game/lobby/SceneLobby.h"
#include "game/lobby/SceneLobbyLayerShop.h"
#include "game/popups/lottery/Lottery.h"
#include "game/startup/GameSceneFactory.h"
#include "game/store/CurrencyShop.h"
#include "game/store/SpecialOfferShop.h"
#include "port/clients/AdAttributionClient.h"
#include "port/core/Settings.h"
#include "tests/support/app/SceneIndex.h"
#include "tests/support/app/ScreenHostScene.h"
#include "tests/support/app/recorders/PopupInspector.h"
#include "tests/support/app/testbeds/LobbyTestEnvironment.h"
#include "tests/support/net/FakeServer.h"
#include "tests/support/net/LotteryReplies.h"
#include "tests/support/net/ReplyPump.h"
#include "tests/support/player/PlayerStateBuilder.h"
#include "tests/support/render/ColourArea.h"
#include "tests/support/sprites/LobbySpriteFixtures.h"
#include "tests/support/sprites/PopupSpriteFixtures.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace lobbyshoptest {

using testsupport::LobbySpriteFixtures;
using testsupport::LobbyTestEnvironment;
using testsupport::PopupInspector;
using testsupport::ScreenHostScene;

// The intro's 0.85 s and the update that ends it.
constexpr int kIntroFrames = 53;
// The flip's 0.15 s, the update that ends it and the one that opens the category.
constexpr int kFlipFrames = 12;
// The special offers' closing fade of 0.3 s and the update that ends it.
constexpr int kOfferCloseFrames = 20;

// Emptied by the fixture's SetUp. The currency scene test has no fixture and clears it itself for
// each case.
std::vector<int> g_shopRequestedScenes;

void RecordShopScene(int index, Scene*)
{
    g_shopRequestedScenes.push_back(index);
}

// Reads the rectangle at the moment of the call, so a button that is still sliding is hit where it
// currently is.
VtPoint Centre(const ButtonObject& button)
{
    const VtRect rect = button.GetRect();
    return VtPoint::Make(rect.x + rect.width / 2, rect.y + rect.height / 2);
}

// The shop screen hosted as the lobby hosts it (button actions, update, draw, touch), or
// embedded (everything but the button actions).
class LobbyShop : public ::testing::Test {
  protected:
    void SetUp() override
    {
        m_scene = ScreenHostScene::Install();
        ASSERT_NE(nullptr, m_scene);
        g_shopRequestedScenes.clear();
    }
    void TearDown() override
    {
        // The host lets go of the screen before it is closed and destroyed, so it is not left with
        // a pointer to a dead object.
        m_scene->Host(static_cast<SceneLayer*>(nullptr));
        // Empty when a test did not open the screen or has already released it.
        if (screen)
            screen->Close();
        // Released by hand because fixture members die only after TearDown, which would be later
        // than the Uninstall below.
        screen.reset();
        ScreenHostScene::Uninstall();
    }

    void OpenInLobby()
    {
        screen = std::make_unique<SceneLobbyLayerShop>(22, &RecordShopScene);
        // A failed assertion leaves only this helper, so the screen is handed to the host only
        // once it has opened.
        ASSERT_TRUE(screen->Open());
        m_scene->Host(screen.get());
    }
    void Frame() { env.Frame(*m_scene); }
    void Frames(int count) { env.Frames(*m_scene, count); }
    void Tap(VtPoint at) { env.Tap(*m_scene, at); }
    void Touch(int phase, VtPoint at) { env.Touch(*m_scene, phase, at); }
    VtPoint CategoryCentre(int index) const { return Centre(*screen->GetCategoryButton(index)); }
    VtPoint BackCentre() const { return Centre(*screen->GetBackButton()); }
    // A finger down on the category and up again, with a frame after each.
    void Choose(int index) { Tap(CategoryCentre(index)); }

    // Declared before the screen, so it is destroyed after it: the environment outlives what runs
    // in it.
    LobbyTestEnvironment env;
    std::unique_ptr<SceneLobbyLayerShop> screen;

  private:
    ScreenHostScene* m_scene = nullptr;
};

// Walks through the states in order: kChosen on the press, kFlipping after the release, kIdle once
// the page is open.
TEST_F(LobbyShop, ATouchDownDuringTheIntroChoosesACategoryAndFlipsItWhileTheBackButtonWaits)
{
    OpenInLobby();
    Frame();
    ASSERT_TRUE(screen->GetIntro().IsActive());
    Tap(BackCentre());
    EXPECT_EQ(0, screen->GetNextLayer()) << "the back button answers only after the intro";

    // Press and release are sent separately here, as Choose would run past the kChosen state
    // before it could be read.
    Touch(LobbyTestEnvironment::kBegan, CategoryCentre(1));
    Frame();
    EXPECT_EQ(SceneLobbyLayerShop::kChosen, screen->GetState());
    EXPECT_EQ(1, screen->GetChosenCategory());
    Touch(LobbyTestEnvironment::kEnded, CategoryCentre(1));
    Frame();
    EXPECT_EQ(SceneLobbyLayerShop::kFlipping, screen->GetState());
    EXPECT_TRUE(screen->GetFlip().IsActive());
    EXPECT_NEAR(0.15, screen->GetFlip().duration, 1e-6);
    EXPECT_DOUBLE_EQ(180.0, screen->GetFlip().GetEnd().x);

    // While flipping the grid takes no touches.
    Choose(4);
    EXPECT_EQ(1, screen->GetChosenCategory());
    // 0.15 s is 9 frames at 60 a second; with the two updates that follow it makes 11, so 12
    // frames are enough.
    Frames(kFlipFrames);
    ASSERT_NE(nullptr, screen->GetSpecialOffers());
    EXPECT_EQ(SceneLobbyLayerShop::kIdle, screen->GetState());
    EXPECT_FLOAT_EQ(1.0f, screen->GetGrid().GetX()) << "the special offers open over the grid";

    // Closing the page fades it out, then slides the panel out; the back button answers once
    // the intro has run.
    screen->GetSpecialOffers()->Close();
    // 0.3 s is 18 frames, plus the update that ends the fade: 19 of the 20. The page is gone after
    // that, so its pointer must be fetched anew.
    Frames(kOfferCloseFrames);
    EXPECT_EQ(nullptr, screen->GetSpecialOffers());
    Frames(kIntroFrames);
    EXPECT_FLOAT_EQ(0.0f, screen->GetPanel().GetX());
    Tap(BackCentre());
    EXPECT_EQ(19, screen->GetNextLayer());
}

TEST_F(LobbyShop, ALockedLotteryShowsItsBannerAndReturnsToIdle)
{
    // With 3 as the second argument the lottery stays locked; the spin test below passes 7 and
    // gets the page.
    testsupport::PlayerStateBuilder().ClearMask(0, 3);
    OpenInLobby();
    Frame();
    Choose(SceneLobbyLayerShop::kLottery);
    Frames(kFlipFrames);
    EXPECT_EQ(nullptr, screen->GetLottery());
    EXPECT_EQ(SceneLobbyLayerShop::kIdle, screen->GetState());
    const std::vector<testsupport::PopupListing> popups = PopupInspector::List();
    ASSERT_EQ(1u, popups.size());
    EXPECT_EQ(kPopupAutoText, popups[0].type);
    // Compared with the text table's entry and not with a literal, so a change of wording does not
    // break the test.
    EXPECT_EQ(TextScript::GetInstance()->GetText("shop_lottery_open"), popups[0].text);
    // A few more frames give a wrongly started slide time to move the grid or the panel away from
    // its place.
    Frames(5);
    EXPECT_FLOAT_EQ(1.0f, screen->GetGrid().GetX()) << "no page opened: the grid stays";
    EXPECT_FLOAT_EQ(0.0f, screen->GetPanel().GetX());
}

TEST_F(LobbyShop, TheCurrencyCategoriesOpenTheirTabInTheShopSceneAndComeBackHere)
{
    const struct {
        int category;
        int tab;
    } cases[] = {{3, 2}, {4, 1}, {5, 3}};
    for (const auto& c : cases) {
        // Tab, start layer and return scene are set to values that differ from the expected ones,
        // so each pass proves its own writes and not those left by the pass before.
        CurrencyShop::SetTab(0);
        MoneyManager::GetInstance()->SetLobbyStartLayer(0);
        MoneyManager::GetInstance()->SetPaused(true);
        SceneLeafBlueShop::SetReturnScene(-1);
        OpenInLobby();
        Frame();
        Choose(c.category);
        Frames(kFlipFrames);
        EXPECT_EQ(c.tab, CurrencyShop::GetTab()) << c.category;
        EXPECT_EQ(22, MoneyManager::GetInstance()->GetLobbyStartLayer()) << c.category;
        EXPECT_EQ(kLobbyScene, SceneLeafBlueShop::GetReturnScene()) << c.category;
        EXPECT_TRUE(MoneyManager::GetInstance()->TakeShopRequest()) << c.category;
        // Closed before it is destroyed, as in TearDown. No hosted frame may run until the next
        // OpenInLobby gives the host a new screen.
        screen->Close();
        screen.reset();
    }

    // The shop scene comes back to the lobby, which opens on this screen, once its shop
    // closes (here on a product list that cannot be read).
    testsupport::FakeServer server;
    // Queued before the scene is made, so the answer is ready whenever its shop asks for the
    // product list.
    server.QueueRawReply("blueleafshopinformation", "<html>busy</html>");
    ServerList::GetInstance()->AddServer(0, server.GameBase().c_str(), 0);
    SceneLeafBlueShop shop(1);
    shop.SetChangeSceneCallback(&RecordShopScene);
    // Stops at the first scene request, or after 600 rounds of at least 5 ms, about 3 s, when none
    // comes.
    for (int frame = 0; frame < 600 && g_shopRequestedScenes.empty(); ++frame) {
        // The reply arrives in real time, not frame time, so the loop has to really wait.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        env.RunMainTasks();
        // Runs without the hosted scene, whose screen was released in the loop above.
        env.Frame();
        shop.Update();
    }
    ASSERT_EQ(std::vector<int>{kLobbyScene}, g_shopRequestedScenes);
    // The last pass above left start layer 22 in MoneyManager, which is why this lobby opens on
    // the shop.
    std::unique_ptr<Scene> lobby(GameSceneFactory::Build(kLobbyScene));
    auto* built = dynamic_cast<SceneLobby*>(lobby.get());
    ASSERT_NE(nullptr, built);
    EXPECT_NE(nullptr, dynamic_cast<SceneLobbyLayerShop*>(built->GetLayer()));
}

TEST_F(LobbyShop, EventBitsMarkTheirCategories)
{
    // Bit 5 marks category 0 with animation 9, bit 21 category 5 with animation 7.
    UserDataManager::GetInstance()->SetEventBits((1u << 5) | (1u << 21));
    // The bits are set before the screen opens and draws its first frame.
    OpenInLobby();
    Frames(2);
    // Categories 1 and 4 have no bit set and act as controls: they must keep their own animations,
    // 2 and 5.
    const struct {
        int category;
        int animation;
    } cases[] = {{0, 9}, {5, 7}, {1, 2}, {4, 5}};
    for (const auto& c : cases) {
        const VtPoint at = CategoryCentre(c.category);
        EXPECT_TRUE(SameColour(LobbySpriteFixtures::ShopIconColor(c.animation), env.PixelAt(at.x, at.y)))
            << "category " << c.category;
    }
}

TEST_F(LobbyShop, EmbeddedBackClicksAreOnlyReportedThroughTheQueries)
{
    // Built without a layer number or scene callback, and not given to the host, so the lambdas
    // below do the host's work by hand.
    screen = std::make_unique<SceneLobbyLayerShop>();
    ASSERT_TRUE(screen->Open());
    // An embedding screen drives it without its button actions.
    auto frame = [&] {
        env.Tick();
        PopupManager::GetInstance()->Update();
        screen->Update();
        screen->DrawLayer();
    };
    // This Touch overload has no scene to deliver to, so the screen must be told to take the touch
    // before the frame that reacts to it.
    auto tap = [&](VtPoint at) {
        for (int phase : {LobbyTestEnvironment::kBegan, LobbyTestEnvironment::kEnded}) {
            env.Touch(phase, at);
            screen->TouchLayer();
            frame();
        }
    };
    for (int i = 0; i < kIntroFrames; ++i)
        frame();
    tap(Centre(*screen->GetBackButton()));
    EXPECT_TRUE(screen->IsBackButtonClicked());
    // Reading the click also clears it, so an embedding screen gets true once per tap and has to
    // act on it then.
    EXPECT_FALSE(screen->IsBackButtonClicked()) << "once";

    tap(CategoryCentre(SceneLobbyLayerShop::kSpecialOffers));
    // 53 + 12 = 65 frames cover the flip, the opening of the page and the panel's slide in.
    for (int i = 0; i < kIntroFrames + kFlipFrames; ++i)
        frame();
    ASSERT_NE(nullptr, screen->GetSpecialOffers());
    // The panel must be fully in: the tap position below is worked out for its final place.
    ASSERT_FLOAT_EQ(1.0f, screen->GetPanel().GetX());
    // The panel-back button is drawn 20 right of the header, the back button's picture.
    const VtRect panelBack = screen->GetPanelBackButton()->GetRect();
    const double c = LobbySpriteFixtures::kBackSize + 20;
    // Only the button's size is taken from its rectangle; the left edge is the back button's width
    // plus 20, the top edge is 0.
    tap(VtPoint::Make(c + panelBack.width / 2, panelBack.height / 2));
    EXPECT_TRUE(screen->IsPanelBackClicked());
    EXPECT_EQ(0, screen->GetNextLayer()) << "the screen requests nothing itself";
    EXPECT_TRUE(g_shopRequestedScenes.empty());
}

TEST_F(LobbyShop, OpeningIsReportedToAdAttributionOnce)
{
    OpenInLobby();
    // Several frames, so that a report sent on each update and not on opening would be counted
    // more than once.
    Frames(3);
    // Work queued for the main thread is run first, so a report waiting there is counted as well.
    env.RunMainTasks();
    int reports = 0;
    for (const port::AdAttributionReport& report : port::AdAttributionClient::Reports())
        reports += report.kind == "action" && report.first == "open_shop" && report.second == "main" ? 1 : 0;
    EXPECT_EQ(1, reports);
}

TEST_F(LobbyShop, ThePanelBackIsIgnoredWhileALotterySpinRuns)
{
    ASSERT_TRUE(testsupport::PopupSpriteFixtures::Write(env.Bundle()));
    testsupport::FakeServer server;
    port::Settings::Set("http_header_timeout", "1");
    ServerList::GetInstance()->AddServer(0, server.GameBase().c_str(), 0);
    UserDataManager::GetInstance()->SetUserSeq(42);
    UserDataManager::GetInstance()->SetLeaf(1000);
    // The lottery's first-opening guide is not under test here.
    TutorialManager::GetInstance()->SetShownFlags(16);
    TutorialManager::GetInstance()->SetCategory(-1);
    testsupport::PlayerStateBuilder().ClearMask(0, 7);
    // One reply is queued, for the prize list. The spin's later request finds none, which keeps
    // the lottery busy for as long as the test needs.
    server.QueueReply("gochadata", testsupport::LotteryReplies::PrizeList(testsupport::LotteryReplies::Cards(6), 10));
    OpenInLobby();
    Frame();
    Choose(SceneLobbyLayerShop::kLottery);
    Frames(kFlipFrames);
    Lottery* lottery = screen->GetLottery();
    ASSERT_NE(nullptr, lottery);
    // Runs hosted frames until the condition holds, as the number of frames a reply takes is not
    // fixed.
    auto until = [&](const std::function<bool()>& done) {
        return testsupport::ReplyPump::Until(done, [&] { Frame(); });
    };
    // All four conditions matter: while the page still fades or the panel still moves, the lever
    // is not yet at its final place or may not take the pull.
    ASSERT_TRUE(until([&] {
        return lottery->GetFlowStep() == Lottery::kIdle && !lottery->IsFading() && screen->GetPanel().GetX() == 1.0f &&
               !screen->GetPanel().IsActive();
    }));
    EXPECT_FLOAT_EQ(0.0f, screen->GetGrid().GetX()) << "the lottery replaces the grid";

    // The spin's request gets no answer: the lottery stays busy.
    const VtRect lever = lottery->GetLeverArea();
    const VtPoint grab = VtPoint::Make(lever.x + lever.width / 2, lever.y + 10);
    // Straight below the grab point and 130 below the panel's centre, far enough to count as a
    // full pull.
    const VtPoint pulled = VtPoint::Make(grab.x, lottery->GetPanelCentre().y + 130);
    Touch(LobbyTestEnvironment::kBegan, grab);
    Touch(LobbyTestEnvironment::kMoved, pulled);
    Touch(LobbyTestEnvironment::kEnded, pulled);
    ASSERT_TRUE(until([&] { return lottery->IsBusy(); }));

    const VtRect panelBack = screen->GetPanelBackButton()->GetRect();
    const double c = LobbySpriteFixtures::kBackSize + 20;
    Tap(VtPoint::Make(c + panelBack.width / 2, panelBack.height / 2));
    Frames(2);
    EXPECT_EQ(0, screen->GetNextLayer());
    EXPECT_FLOAT_EQ(1.0f, screen->GetPanel().GetX());
    // The same pointer as before the tap: the page was neither closed nor opened anew.
    EXPECT_EQ(lottery, screen->GetLottery());
}

// The currency shop scene: a shop that closed (here on a product list that cannot be read)
// asks for its return scene once.
TEST(CurrencyShopScene, AClosedShopAsksOnceForTheRecordedSceneOrTheLobby)
{
    LobbyTestEnvironment env;
    testsupport::FakeServer server;
    ServerList::GetInstance()->AddServer(0, server.GameBase().c_str(), 0);
    // A recorded scene is used as it is: 5 leads to 5. The value -1 stands for none recorded and
    // falls back to the lobby.
    const struct {
        int recorded;
        int expected;
    } cases[] = {{5, 5}, {kLobbyScene, kLobbyScene}, {-1, kLobbyScene}};
    for (const auto& c : cases) {
        g_shopRequestedScenes.clear();
        // Every case makes its own shop, which asks again, so each needs its own unreadable reply.
        server.QueueRawReply("blueleafshopinformation", "<html>busy</html>");
        SceneLeafBlueShop::SetReturnScene(c.recorded);
        SceneLeafBlueShop shop(1);
        shop.SetChangeSceneCallback(&RecordShopScene);
        ASSERT_NE(nullptr, shop.GetShop());
        for (int frame = 0; frame < 600 && !shop.GetShop()->IsClosed(); ++frame) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            env.RunMainTasks();
            env.Frame();
            shop.Update();
        }
        // Three updates after the closing: the first could already ask for the scene, and the
        // others would add duplicates to the list if the request were repeated.
        for (int frame = 0; frame < 3; ++frame)
            shop.Update();
        EXPECT_EQ(std::vector<int>{c.expected}, g_shopRequestedScenes) << c.recorded;
        EXPECT_TRUE(shop.HasReturned());
        EXPECT_TRUE(ActivityIndicator::GetInstance()->IsShown());
    }
}

} // namespace lobbyshoptest
