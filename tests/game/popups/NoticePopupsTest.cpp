// The small popups the result scene, the lobby and the world map open: the slot purchase
// card, the stage reward card, the web-view page, the congratulation banner and the
// hard-mode notice; and a drawing pass over every popup type these bring.

#include "engine/graphics/StringManager.h"
#include "engine/platform/input/VtTouch.h"
#include "engine/platform/widgets/VtWebView.h"
#include "game/foundation/player/ItemData.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/popups/PopupManager.h"
#include "game/foundation/popups/PopupType.h"
#include "game/foundation/tables/CharacterProperty.h"
#include "game/foundation/tables/GameDataTable.h"
#include "game/foundation/tables/InviteRewardRow.h"
#include "game/foundation/tables/SkillProperty.h"
#include "game/foundation/text/TextScript.h"
#include "game/foundation/ui/ButtonObject.h"
#include "game/popups/purchases/PopupSlotBuy.h"
#include "game/popups/rewards/PopupCongratulation.h"
#include "game/popups/rewards/PopupDormantReward.h"
#include "game/popups/rewards/PopupInviteReward.h"
#include "game/popups/rewards/PopupOpenHardMode.h"
#include "game/popups/rewards/PopupSceneResultReward.h"
#include "game/popups/web/PopupWebView.h"
#include "port/app/MainThreadQueue.h"
#include "port/app/TouchPoint.h"
#include "port/core/Settings.h"
#include "port/ui/DialogLayer.h"
#include "port/ui/views/Window.h"
#include "tests/game/popups/PopupTestValues.h"
#include "tests/support/app/ChildProcesses.h"
#include "tests/support/app/RegressionInputs.h"
#include "tests/support/app/recorders/LogCapture.h"
#include "tests/support/app/recorders/PopupInspector.h"
#include "tests/support/app/standins/WebScript.h"
#include "tests/support/app/testbeds/PopupTestEnvironment.h"
#include "tests/support/net/FakeServer.h"
#include "tests/support/render/InkRow.h"
#include "tests/support/sprites/PetSpriteFixtures.h"
#include "tests/support/sprites/PopupSheet.h"
#include "tests/support/sprites/PopupSpriteFixtures.h"
#include "tests/support/sprites/SocialCardSpriteFixtures.h"
#include "tests/support/text/TextTableWriter.h"

#include <GLES/gl.h>
#include <algorithm>
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

namespace {

using testsupport::PopupInspector;
using testsupport::PopupTestEnvironment;

// Bit 24 marks the currency of a stored price, while the bits below it hold the amount. The slot
// card is expected to split an entry of kLeafCurrency | 100 (16777316) into currency 1 and price
// 100; an entry without the bit reads as currency 0.
constexpr int32_t kLeafCurrency = 1 << 24;

UserDataManager* Player()
{
    return UserDataManager::GetInstance();
}

// Gives the sheet's colour for a symbol full alpha, so that it can be compared with a pixel read
// back from the drawn frame.
testsupport::Rgba BoardRgba(int symbol)
{
    const testsupport::BoxColor box = testsupport::PopupSpriteFixtures::BoardColor(symbol);
    return {box.r, box.g, box.b, 255};
}

class NoticePopupsFixture : public ::testing::Test {
  protected:
    // The table has to be in the bundle before Load(0) runs. The reward texts expected further
    // down are built from these rows, so changing a row here changes those strings too.
    void SetUp() override
    {
        testsupport::TextTableWriter()
            .Add("result_reward_get", "%s: %s")
            .Add("result_reward_item_get", "New %s!")
            .Add("ir_info_2", "Helmet")
            .Add("ir_info_5", "Ring")
            .Add("itemget_level", "Level %d")
            .Add("ls_item_magic", "Magic")
            .Add("ls_item_normal", "Normal")
            .Add("get_army_3", "joins your army")
            .Write(env.Bundle(), "string_en.xml");
        TextScript::GetInstance()->Load(0);
    }

    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            env.Frame();
    }

    // Looks the popup up again by handle and type, so a popup of another class is not handed out
    // as T. Tests assert on the result before using it. The handle is passed back just to those
    // tests that address the popup through the manager later.
    template <class T> T* Open(int type, int param, const char* text, PopupHandle* handle = nullptr)
    {
        const PopupHandle opened = PopupManager::GetInstance()->OpenPopup(type, param, text);
        if (handle)
            *handle = opened;
        return PopupManager::GetInstance()->FindPopupAs<T>(opened, type);
    }

    // googletest builds a new fixture object for each test, so this environment exists before
    // SetUp writes into its bundle and goes away when the test ends.
    PopupTestEnvironment env;
};

// googletest ties a suite name to one fixture class, so these empty classes give the groups their
// own names while sharing one setup.
class SlotBuy : public NoticePopupsFixture {};
class RewardPopups : public NoticePopupsFixture {};
class WebViewPopup : public NoticePopupsFixture {};
class Congratulation : public NoticePopupsFixture {};

// ---------------------------------------------------------------------------------------
// SlotBuy

TEST_F(SlotBuy, TagsPickTheirPriceWordAndWhatIsBought)
{
    // Deck prices start at 100 and inventory prices at 200, so the price a card reports tells
    // which table and which entry it read: 102 can only be deck entry 2.
    for (int i = 0; i < UserDataManager::kDeckOpenPriceCount; ++i)
        Player()->GetDeckOpenPrices()[i] = 100 + i;
    for (int i = 0; i < UserDataManager::kInventoryOpenPriceCount; ++i)
        Player()->GetInventoryOpenPrices()[i] = 200 + i;
    // This overwrites the 208 that the loop above just stored, so it has to come after it. Entry 8
    // is the one with the leaf bit.
    Player()->GetInventoryOpenPrices()[8] = kLeafCurrency | 100;
    struct Case {
        int tag, currency, price, slots;
    };
    // Tags 0 to 3 use the deck entry of the same index and add one slot. From 4 on the inventory
    // entry is tag - 4 and five slots are added: 4 gives 200, 11 gives 207, and 12 reaches entry
    // 8, leaf currency at 100. Tag 40 would be entry 36 by that rule, but is expected to give the
    // same as entry 8.
    const Case cases[] = {
        {0, 0, 100, 1},  {2, 0, 102, 1},  {3, 0, 103, 1},  {4, 0, 200, 5},
        {11, 0, 207, 5}, {12, 1, 100, 5}, {40, 1, 100, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("tag " + std::to_string(c.tag));
        PopupHandle handle = -1;
        auto* card = Open<PopupSlotBuy>(10, 24, "", &handle);
        ASSERT_NE(nullptr, card);
        // The tag is attached after opening, and the card's answers depend on it, so it has to be
        // set before GetPrice and GetSlotsAdded are asked.
        PopupManager::GetInstance()->SetPopupTag(handle, c.tag);
        // Neither -1 is an expected value, so a GetPrice that leaves an output unwritten fails the
        // checks.
        int currency = -1, price = -1;
        card->GetPrice(&currency, &price);
        EXPECT_EQ(c.currency, currency);
        EXPECT_EQ(c.price, price);
        EXPECT_EQ(c.slots, card->GetSlotsAdded());
        // The vectors are compared in order: the buy button has to come first and 104 second, with
        // no further button.
        EXPECT_EQ((std::vector<int>{PopupSlotBuy::kBuyButton, 104}), PopupInspector::Find(handle)->ButtonIds());
        PopupManager::GetInstance()->CloseAll();
    }
}

// The card is framed by the service frame (animation 3), not the message box's frame.
TEST_F(SlotBuy, IsFramedByItsOwnAnimation)
{
    auto* card = Open<PopupSlotBuy>(10, 24, "");
    ASSERT_NE(nullptr, card);
    EXPECT_EQ(testsupport::PopupSheet::kServiceWidth, card->GetFrameRect().width);
    EXPECT_EQ(testsupport::PopupSheet::kServiceHeight, card->GetFrameRect().height);
}

// ---------------------------------------------------------------------------------------
// RewardPopups: the stage reward card

TEST_F(RewardPopups, ATapBeforeThePopHasSettledReachesNoButton)
{
    PopupHandle handle = -1;
    auto* card = Open<PopupSceneResultReward>(kPopupSceneResultReward, 24, "", &handle);
    ASSERT_NE(nullptr, card);
    PopupManager::GetInstance()->AddButton(handle, 104);
    // The point is taken once and used for the early taps and the late one, so the only thing that
    // differs between them is the time.
    const VtPoint close = Centre(PopupInspector::Find(handle)->ButtonRect(104));
    // Taps before each frame, starting at 0 seconds and continuing while less than 0.26 seconds
    // have passed. The assertion stops at the first tap that gets through and prints its time.
    for (double elapsed = 0.0; elapsed < 0.26; elapsed += PopupTestEnvironment::kFrameSeconds) {
        env.Tap(close);
        env.Frame();
        ASSERT_FALSE(PopupManager::GetInstance()->IsButtonClicked(handle, 104)) << elapsed << " s";
    }
    // Thirty more frames let the opening finish. The tap that follows shows that the point does
    // hit the button, so the earlier misses came from the timing and not from a wrong position.
    Frames(30);
    EXPECT_TRUE(card->IsReady());
    env.Tap(close);
    EXPECT_TRUE(PopupManager::GetInstance()->IsButtonClicked(handle, 104));
}

TEST_F(RewardPopups, UnknownRewardsLeaveTheTextEmptyButKeepTheirFrame)
{
    struct Case {
        int rewardId;
        int frame;
    };
    // None of these ids finds a name, with 999 as the second argument and no item. The frame still
    // depends on the id: 101 takes 106, the other two 75.
    for (const Case& c : {Case{100, 75}, Case{101, 106}, Case{102, 75}}) {
        SCOPED_TRACE("reward " + std::to_string(c.rewardId));
        auto* card = Open<PopupSceneResultReward>(kPopupSceneResultReward, 24, "");
        ASSERT_NE(nullptr, card);
        card->SetReward(c.rewardId, 999, 0, nullptr);
        EXPECT_EQ("", card->GetRewardText());
        EXPECT_EQ(c.frame, card->GetFrameAnimation());
        PopupManager::GetInstance()->CloseAll();
    }
}

TEST_F(RewardPopups, ArmyAndItemRewardsAreNamed)
{
    CharacterProperty army;
    army.id = 3;
    std::strcpy(army.name, "Archer");
    // The army has to be in the table before SetReward is called with id 3. Its name and the row
    // get_army_3 then fill the two places of "%s: %s", which gives "Archer: joins your army".
    GameDataTable::GetInstance()->AddCharacter(&army);
    auto* card = Open<PopupSceneResultReward>(kPopupSceneResultReward, 24, "");
    ASSERT_NE(nullptr, card);
    card->SetReward(PopupSceneResultReward::kArmyReward, 3, 0, nullptr);
    EXPECT_EQ("Archer: joins your army", card->GetRewardText());

    struct Case {
        int kind;
        int grade;
        const char* text;
    };
    // The kind picks the row for the headline: 5 reads ir_info_5, so "New %s!" becomes "New
    // Ring!". The grade-2 item shows "GRADE 2", a line break and the word Magic; the grade-1 item
    // shows the level row filled with 7, no line break, and the word Normal.
    const Case cases[] = {
        {5, 2, "New Ring!GRADE 2\r\nMagic : Band"},
        {2, 1, "New Helmet!Level 7Normal : Band"},
    };
    for (const Case& c : cases) {
        ItemData item;
        item.kind = c.kind;
        item.grade = c.grade;
        item.itemLevel = 7;
        std::strcpy(item.name, "Band");
        // Earlier cards are left open in this loop. That does no harm to the checks, because Open
        // finds the card by the handle it has just received.
        auto* itemCard = Open<PopupSceneResultReward>(kPopupSceneResultReward, 24, "");
        ASSERT_NE(nullptr, itemCard);
        // The item's kind doubles as the reward id here, and the item pointer supplies the name,
        // grade and level.
        itemCard->SetReward(c.kind, 0, 0, &item);
        EXPECT_EQ(c.text, itemCard->GetRewardText());
        EXPECT_EQ(107, itemCard->GetFrameAnimation());
    }
}

// The close hot spot counts for the first finger only, edges included; the owner sees the
// card end one update after the touch.
TEST_F(RewardPopups, OnlyTheFirstFingerOnTheHotSpotDismissesTheInviteCard)
{
    auto* card = Open<PopupInviteReward>(kPopupInviteReward, 24, "");
    ASSERT_NE(nullptr, card);
    env.PassOpening();
    const VtRect spot = card->GetCloseRect();
    std::vector<port::TouchPoint> fingers(2);
    // The first finger rests well away from the hot spot and the second lies 10 points inside it.
    // Previous and current positions are equal, so neither finger counts as moving.
    fingers[0].x = fingers[0].previousX = 100;
    fingers[0].y = fingers[0].previousY = 300;
    fingers[1].x = fingers[1].previousX = spot.x + 10;
    fingers[1].y = fingers[1].previousY = spot.y + 10;
    // Both fingers go down and up together, which makes a complete tap. It is dispatched by hand
    // because env.Tap takes a single point.
    for (int phase : {PopupTestEnvironment::kBegan, PopupTestEnvironment::kEnded}) {
        fingers[0].phase = fingers[1].phase = phase;
        VtTouch_Dispatch(phase, fingers);
        PopupManager::GetInstance()->Touch();
    }
    // A dismissal shows one update after the touch, so checking without running frames would pass
    // even if the second finger had closed the card.
    Frames(2);
    EXPECT_TRUE(card->IsActive()) << "a second finger";

    // With the spot at x 717 and 60 wide, this tap lands at 778, just outside. The next one lands
    // on the corner 777, 112, which still counts.
    env.Tap(VtPoint::Make(spot.x + spot.width + 1, spot.y));
    Frames(2);
    EXPECT_TRUE(card->IsActive()) << "one point past the edge";
    env.Tap(VtPoint::Make(spot.x + spot.width, spot.y + spot.height));
    EXPECT_TRUE(card->IsActive()) << "until the next update";
    env.Frame();
    EXPECT_FALSE(card->IsActive());
}

// Blue rows take the large icons from 5 in their order and the small icon 3, leaf rows those
// from 11 and the small icon 9; a pet row shows the pet at 1.2 times its size. The close mark
// sits on the hot spot's centre.
TEST_F(RewardPopups, TheInviteCardDrawsItsRowsWhereTheyBelong)
{
    ASSERT_TRUE(testsupport::SocialCardSpriteFixtures::Write(env.Bundle()));
    ASSERT_TRUE(testsupport::PetSpriteFixtures::Write(env.Bundle()));
    constexpr int kPetType = 1;
    // The middle value is the reward type: 1 is blue, 0 is leaf and 2 is a pet, whose type is then
    // the third value. This is the reverse of the slot prices, where currency 1 is leaf.
    const InviteRewardRow rows[GameDataTable::kInviteRewardRows] = {
        {1, 1, 100}, {2, 1, 200}, {3, 0, 300}, {4, 2, kPetType}, {5, 1, 500}};
    std::copy(std::begin(rows), std::end(rows), GameDataTable::GetInstance()->GetInviteRewards());
    auto* card = Open<PopupInviteReward>(kPopupInviteReward, 24, "");
    ASSERT_NE(nullptr, card);
    env.PassOpening();
    env.Draw();

    const auto shows = [this](int symbol, double x, double y) {
        const testsupport::BoxColor box = testsupport::SocialCardSpriteFixtures::InviteColor(symbol);
        return testsupport::InkRow::Near({box.r, box.g, box.b, 255}, env.Gl().LogicalPixelAt(x, y), 4);
    };
    struct Expected {
        int step, largeIcon, smallIcon;
    };
    // Large icons advance with the blue rows and not with the step: steps 0, 1 and 4 are blue and
    // take 5, 6 and 7. Step 3 is missing because it is the pet row, which is checked separately
    // below.
    const Expected expected[] = {{0, 5, 3}, {1, 6, 3}, {2, 11, 9}, {4, 7, 3}};
    for (const Expected& e : expected) {
        SCOPED_TRACE("step " + std::to_string(e.step));
        // The five columns are 140 apart and centred on 400, at x 120, 260, 400, 540 and 680. The
        // small icon is sampled 50 to the right of its column and lower down.
        const double x = 400 - 280 + 140 * e.step;
        EXPECT_TRUE(shows(e.largeIcon, x, 240));
        EXPECT_TRUE(shows(e.smallIcon, x + 50, 343));
    }

    const double petX = 400 - 280 + 140 * 3;
    const testsupport::BoxColor piece = testsupport::PetSpriteFixtures::PieceColor(kPetType, 0);
    const testsupport::Rgba pet{piece.r, piece.g, piece.b, 255};
    // Half the scaled side is 0.6 of the piece side, against 0.5 unscaled. Sampling 2 points
    // inside and 2 points outside that edge pins the scale from both directions: a smaller pet
    // misses the first point, a larger one covers the second.
    const double half = testsupport::PetSpriteFixtures::kPieceSide * 1.2 / 2;
    EXPECT_TRUE(testsupport::InkRow::Near(pet, env.Gl().LogicalPixelAt(petX + half - 2, 285), 4)) << "scaled up";
    EXPECT_FALSE(testsupport::InkRow::Near(pet, env.Gl().LogicalPixelAt(petX + half + 2, 285), 4)) << "by 1.2 only";

    const VtRect spot = card->GetCloseRect();
    // The hot spot is expected at 717, 52 with sides of 60, which puts the close mark's centre at
    // 747, 82.
    EXPECT_EQ((std::vector<double>{400 + 317, 240 - 188, 60, 60}),
              (std::vector<double>{spot.x, spot.y, spot.width, spot.height}));
    EXPECT_TRUE(shows(2, spot.x + spot.width / 2, spot.y + spot.height / 2));
}

// Steps whose requirement the returned-friend count meets (equal included) show the reached
// face and the stamp; the others the plain face, the last step its own. Type 0 takes the
// icons from 4, type 1 those from 10. The hot spot's edge dismisses the card.
TEST_F(RewardPopups, TheDormantCardStampsTheStepsTheReturnedFriendsReach)
{
    ASSERT_TRUE(testsupport::PopupSpriteFixtures::Write(env.Bundle()));
    // The second value is the type and the third the number of returned friends needed. With a
    // count of 3, steps 0 to 2 are reached, step 2 by being exactly equal.
    const RestEventRecord steps[] = {{100, 0, 1}, {200, 1, 2}, {300, 0, 3}, {400, 1, 4}, {500, 0, 5}};
    Player()->SetRestEvents(steps, 5);
    Player()->SetRestCount(3);
    auto* card = Open<PopupDormantReward>(kPopupDormantReward, 24, "");
    ASSERT_NE(nullptr, card);
    env.PassOpening();
    env.Draw();

    struct Expected {
        int face, icon;
        bool stamp;
    };
    // Here the icon follows the step itself, unlike on the invite card: 4 + step for type 0 and 10
    // + step for type 1. Step 1 therefore takes 11 and step 4 takes 8. Face 17 is the reached one,
    // 15 the plain one and 16 that of the last step.
    const Expected expected[] = {{17, 4, true}, {17, 11, true}, {17, 6, true}, {15, 13, false}, {16, 8, false}};
    for (int step = 0; step < 5; ++step) {
        SCOPED_TRACE("step " + std::to_string(step));
        const double x = 400 - 280 + 140 * step;
        EXPECT_TRUE(testsupport::InkRow::Near(BoardRgba(expected[step].face), env.Gl().LogicalPixelAt(x, 255), 4));
        EXPECT_TRUE(testsupport::InkRow::Near(BoardRgba(expected[step].icon), env.Gl().LogicalPixelAt(x, 246), 4));
        // Comparing against the flag checks both ways: the stamp has to be there on reached steps
        // and absent on the others.
        EXPECT_EQ(expected[step].stamp, testsupport::InkRow::Near(BoardRgba(18), env.Gl().LogicalPixelAt(x, 198), 4));
    }

    const VtRect spot = card->GetCloseRect();
    // The bottom left corner lies exactly on two edges of the spot, so this tap closes the card
    // only if both edges are included.
    env.Tap(VtPoint::Make(spot.x, spot.y + spot.height));
    EXPECT_TRUE(card->IsActive()) << "until the next update";
    env.Frame();
    EXPECT_FALSE(card->IsActive());
}

// Fewer records than steps draw only those; none draws the card and the count alone.
TEST_F(RewardPopups, TheDormantCardDrawsOnlyTheStepsItHolds)
{
    ASSERT_TRUE(testsupport::PopupSpriteFixtures::Write(env.Bundle()));
    // A requirement of 9 keeps both steps unreached, so the plain face 15 is expected. That holds
    // for the second record as well: face 16 belongs to the fifth step, not to the last record
    // held.
    const RestEventRecord steps[] = {{100, 0, 9}, {200, 1, 9}};
    for (int count : {2, 0}) {
        SCOPED_TRACE(std::to_string(count) + " records");
        Player()->SetRestEvents(steps, count);
        // Setting zero records makes GetRestEvents return null, so the card has to draw without a
        // list to read.
        EXPECT_EQ(count == 0, Player()->GetRestEvents() == nullptr);
        ASSERT_NE(nullptr, Open<PopupDormantReward>(kPopupDormantReward, 24, ""));
        env.PassOpening();
        env.Draw();
        for (int step = 0; step < 5; ++step) {
            const bool drawn = step < count;
            const double x = 400 - 280 + 140 * step;
            // A pixel lower in the same column serves as the background colour. A missing step has
            // to show that same colour where its face would be, and a drawn step a different one.
            const testsupport::Rgba blank = env.Gl().LogicalPixelAt(x, 300);
            EXPECT_EQ(drawn, testsupport::InkRow::Near(BoardRgba(15), env.Gl().LogicalPixelAt(x, 255), 4))
                << "step " << step;
            EXPECT_EQ(!drawn, testsupport::InkRow::Near(blank, env.Gl().LogicalPixelAt(x, 255), 4)) << "step " << step;
        }
        PopupManager::GetInstance()->CloseAll();
    }
}

// ---------------------------------------------------------------------------------------
// WebViewPopup

TEST_F(WebViewPopup, AnEmptyAddressShowsTheFrameAndCloseButtonOnly)
{
    auto* page = Open<PopupWebView>(kPopupWebView, 0, "");
    ASSERT_NE(nullptr, page);
    // An empty address creates no web view at all, so callers of GetWebView have to expect null
    // after it.
    page->OpenUrl("");
    EXPECT_EQ(nullptr, page->GetWebView());
    EXPECT_NE(nullptr, page->GetCloseButton());
    EXPECT_TRUE(testsupport::WebScript().WebViews().empty());
}

TEST_F(WebViewPopup, ASecondPageReplacesTheFirstAndClosingRemovesIt)
{
    PopupHandle handle = -1;
    auto* page = Open<PopupWebView>(kPopupWebView, 0, "", &handle);
    ASSERT_NE(nullptr, page);
    page->OpenUrl("http://127.0.0.1:9/first.html");
    page->OpenUrl("http://127.0.0.1:9/second.html");
    testsupport::WebScript web;
    // Pages come and go while the pump runs, so the test waits until exactly one view is left and
    // then checks that it belongs to the second address. Whether either page loads plays no part.
    ASSERT_TRUE(testsupport::WebScript::Pump([&] { return web.WebViews().size() == 1; }));
    EXPECT_FALSE(web.WebViews()[0].hidden);
    EXPECT_EQ("http://127.0.0.1:9/second.html", page->GetWebView()->URL_Get());

    PopupManager::GetInstance()->ClosePopup(handle);
    ASSERT_TRUE(testsupport::WebScript::Pump([&] { return web.WebViews().empty(); }));
}

// The web view's events, in order.
class RecordingWebViewListener : public VtWebViewListener {
  public:
    // Only the order and kind of the events are kept, which lets a test compare the whole sequence
    // at once.
    void OnEvent(VtWebViewEvent event, int, void*) override { events.push_back(event); }

    std::vector<VtWebViewEvent> events;
};

// The page renderers this program runs now: the children of the main thread, which starts
// them.
std::string Renderers()
{
    // The list covers children of the calling thread, so this has to be called on the main thread.
    // An empty string means that no renderer is running.
    return testsupport::ChildProcesses::OfThisThread();
}

// A page that keeps its renderer busy for good (a style rule that tries every way of
// matching 255 nested divs), opened in the popup while the views over the game are drawn:
// frames go on while the renderer works, and the load fails through the web view's failure
// event with one line once the renderer passes its CPU-time limit (a second here). A popup
// closed while its page's renderer works leaves no renderer behind, at once.
TEST_F(WebViewPopup, APageItsRendererCannotFinishFailsWhileFramesGoOnAndClosesAtOnce)
{
    port::DialogLayer::SetBackend(port::DialogLayer::Backend::Window);
    port::Settings::Set("web_renderer_cpu_seconds", "1");
    testsupport::FakeServer server;
    server.ServeFile("/selector.html", testsupport::RegressionInputs::Bytes("web-page-selector-descendants.html"));
    const std::string url = server.BaseUrl() + "/selector.html";
    // A frame as the main loop draws it: tasks, the game, the views over it.
    auto frame = [this] {
        port::MainThreadQueue::RunPending();
        env.Frame();
        env.Draw();
        port::ui::Window::EndTurn();
        port::DialogLayer::DrawOverlays();
    };

    // Capturing starts before the popup opens, so the later count of one line covers everything
    // logged during the load.
    testsupport::LogCapture log;
    PopupHandle handle = -1;
    auto* page = Open<PopupWebView>(kPopupWebView, 0, "", &handle);
    ASSERT_NE(nullptr, page);
    page->OpenUrl(url.c_str());
    RecordingWebViewListener listener;
    // The view exists once OpenUrl has been given an address, and the listener is attached before
    // the first frame runs. The listener is a local, and the popup that holds the view is closed
    // before it goes out of scope.
    page->GetWebView()->Listener_Set(&listener);
    int framesWhileRendering = 0;
    double longestFrame = 0;
    // The condition does the work: every check runs and times one whole frame, notes whether a
    // renderer is alive after it, and ends the wait at the first event.
    ASSERT_TRUE(testsupport::WebScript::Pump([&] {
        const auto start = std::chrono::steady_clock::now();
        frame();
        longestFrame =
            std::max(longestFrame, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        framesWhileRendering += Renderers().empty() ? 0 : 1;
        return !listener.events.empty();
    }));
    // The longest frame is written to the test report without a limit being asserted, since it
    // depends on the speed of the machine.
    RecordProperty("longest_frame_ms", std::to_string(static_cast<int>(longestFrame * 1000)));
    // At least two frames finished with a renderer still alive, which could not happen if loading
    // the page held up the main thread.
    EXPECT_GE(framesWhileRendering, 2);
    // Comparing the whole list also rules out a second failure or a finish event beside the
    // expected one.
    EXPECT_EQ(std::vector<VtWebViewEvent>{VtWebViewEvent_DidFailLoad}, listener.events);
    EXPECT_EQ("", Renderers());
    // The total and the count of the matching text are both 1, so the one line logged is the
    // renderer message for this address.
    ASSERT_EQ(1u, log.Count());
    EXPECT_EQ(1u, log.Count("WebPagePainter : [" + url + "] the page renderer was stopped: "));
    PopupManager::GetInstance()->ClosePopup(handle);
    frame();

    page = Open<PopupWebView>(kPopupWebView, 0, "", &handle);
    ASSERT_NE(nullptr, page);
    page->OpenUrl(url.c_str());
    // The second popup has to be closed in the middle of the work, so this waits just until a
    // renderer has appeared.
    ASSERT_TRUE(testsupport::WebScript::Pump([&] {
        frame();
        return !Renderers().empty();
    }));
    PopupManager::GetInstance()->ClosePopup(handle);
    // One frame after closing is all that is allowed. The checks that follow do not pump, so a
    // renderer that ended only later would fail them.
    frame();
    EXPECT_EQ("", Renderers());
    EXPECT_TRUE(testsupport::WebScript().WebViews().empty());
    // The backend is a static setting that does not belong to the fixture, so it is put back by
    // hand for the tests that run after this one.
    port::DialogLayer::SetBackend(port::DialogLayer::Backend::Recorded);
}

// ---------------------------------------------------------------------------------------
// Congratulation

TEST_F(Congratulation, ReleasesOnOkMarkTheNoticeSeenTwiceThenNoMore)
{
    Player()->SetOnceFlag(2, false);
    Player()->SetOnceFlag(3, false);
    struct Expected {
        bool flag3, flag2;
    };
    // The flags carry over from one banner to the next. The first release sets flag 3, the second
    // finds it set and sets flag 2, and the third changes neither.
    for (const Expected& e : {Expected{true, false}, Expected{true, true}, Expected{true, true}}) {
        PopupHandle handle = -1;
        auto* banner = Open<PopupCongratulation>(kPopupCongratulation, 24, "Well done!", &handle);
        ASSERT_NE(nullptr, banner);
        env.PassOpening();
        env.Tap(Centre(banner->GetOkRect()));
        // No frame runs between the tap and this lookup, so the banner has to close while the
        // release itself is handled.
        EXPECT_EQ(nullptr, PopupManager::GetInstance()->FindPopup(handle)) << "closed by its own release";
        EXPECT_EQ(e.flag3, Player()->GetOnceFlag(3));
        EXPECT_EQ(e.flag2, Player()->GetOnceFlag(2));
        env.Frame();
    }
}

TEST_F(Congratulation, SlidingOffTheButtonBeforeReleaseKeepsThePopup)
{
    PopupHandle handle = -1;
    auto* banner = Open<PopupCongratulation>(kPopupCongratulation, 24, "Well done!", &handle);
    ASSERT_NE(nullptr, banner);
    env.PassOpening();
    const VtRect ok = banner->GetOkRect();
    env.Touch(PopupTestEnvironment::kBegan, Centre(ok));
    EXPECT_TRUE(banner->IsOkPressed());
    // This point is 30 to the right of the button's edge, so the release no longer falls on the
    // button that was pressed.
    const VtPoint outside = VtPoint::Make(ok.x + ok.width + 30, ok.y);
    env.Touch(PopupTestEnvironment::kMoved, outside);
    EXPECT_TRUE(banner->IsOkPressed()) << "a move changes nothing";
    env.Touch(PopupTestEnvironment::kEnded, outside);
    EXPECT_FALSE(banner->IsOkPressed());
    // The popup is still found under its handle, and flag 3 stays unset: a release outside clears
    // the press but neither closes the banner nor marks the notice as seen.
    EXPECT_EQ(banner, PopupManager::GetInstance()->FindPopup(handle));
    EXPECT_FALSE(Player()->GetOnceFlag(3));
}

TEST_F(Congratulation, TheHardModeTextIsRenderedOnceAtTheParametersSize)
{
    auto* notice = Open<PopupOpenHardMode>(kPopupOpenHardMode, 20, "World 2 hard mode is open!");
    ASSERT_NE(nullptr, notice);
    EXPECT_EQ(nullptr, notice->GetTextUnit());
    // Counted before the first draw, because the text is created by drawing and not by opening.
    // The expected growth of one therefore covers all three draws.
    const size_t before = StringManager::GetInstance()->GetCount();
    env.Draw();
    StringUnit* unit = notice->GetTextUnit();
    ASSERT_NE(nullptr, unit);
    env.Draw();
    env.Draw();
    EXPECT_EQ(unit, notice->GetTextUnit());
    EXPECT_EQ(before + 1, StringManager::GetInstance()->GetCount());
    // The key is built from the box, text, colour, size and remaining values, so the lookup finds
    // the unit only if the popup rendered with these same ones. The 20 is the parameter given when
    // the popup was opened.
    const std::string key = StringManager::GetInstance()->MakeKey(
        VtRect::Make(0, 0, 278, 122), "World 2 hard mode is open!", 1, VtGraphic_Color::Make(1, 1, 1), 20, 0.0f);
    EXPECT_EQ(unit, StringManager::GetInstance()->Find(key));
}

// ---------------------------------------------------------------------------------------
// Every popup type of these screens draws a few frames without a GL error.

TEST_F(RewardPopups, EveryNewPopupTypeDrawsWithoutGlErrors)
{
    ASSERT_TRUE(testsupport::PopupSpriteFixtures::Write(env.Bundle()));
    ASSERT_TRUE(testsupport::SocialCardSpriteFixtures::Write(env.Bundle()));
    for (int type : {3, 10, 13, 22, 24, 27, 28, 29, 34, 36, 39, 41, 42, 44}) {
        SCOPED_TRACE("type " + std::to_string(type));
        // OpenPopup is compared with -1 here, so a type that cannot be opened stops the test
        // instead of passing with nothing drawn.
        ASSERT_NE(-1, PopupManager::GetInstance()->OpenPopup(type, 24, "text"));
        for (int frame = 0; frame < 5; ++frame) {
            env.Frame();
            env.Draw();
            // Reading the error after each draw ties it to a type and a frame. glGetError also
            // clears the flag it returns, so a single check at the end could not tell where the
            // error arose.
            ASSERT_EQ(GLenum(GL_NO_ERROR), glGetError()) << "frame " << frame;
        }
        // Closing before the next type keeps the popups from being drawn over one another, so an
        // error belongs to the type named in the trace.
        PopupManager::GetInstance()->CloseAll();
    }
}

} // namespace
