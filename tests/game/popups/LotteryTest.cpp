// The lottery on the loopback game server: the payment gate, the spin and its stop, the
// prizes written into the player's data, the reloads and failures, replies of other
// screens left alone; and its screen: the lever, the strip drag, card taps, the touch gate
// and a few drawn frames, read back from the offscreen screen.

#include "game/popups/lottery/Lottery.h"

#include "game/foundation/GameAccessors.h"
#include "game/foundation/managers/OnedayMissionProcess.h"
#include "game/foundation/managers/TutorialManager.h"
#include "game/foundation/player/ArmySlot.h"
#include "game/foundation/player/PetRecord.h"
#include "game/foundation/player/PlayerValues.h"
#include "game/foundation/player/SkillSlot.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/popups/PopupManager.h"
#include "game/foundation/popups/PopupType.h"
#include "game/foundation/requests/HttpRequestId.h"
#include "game/foundation/requests/RXHttp.h"
#include "game/foundation/requests/ServerList.h"
#include "game/foundation/tables/CharacterProperty.h"
#include "game/foundation/tables/GameDataTable.h"
#include "game/foundation/text/TextScript.h"
#include "game/foundation/ui/MoneyManager.h"
#include "game/lobby/pets/PetShopPopupBuy.h"
#include "port/core/Settings.h"
#include "tests/support/app/recorders/PopupInspector.h"
#include "tests/support/app/testbeds/LobbyTestEnvironment.h"
#include "tests/support/net/DailyMissionReplies.h"
#include "tests/support/net/FakeServer.h"
#include "tests/support/net/LotteryReplies.h"
#include "tests/support/net/ReplyPump.h"
#include "tests/support/sprites/PopupSpriteFixtures.h"
#include "tests/support/text/TextTableWriter.h"

#include <GLES/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using testsupport::LobbyTestEnvironment;
using testsupport::LotteryReplies;
using testsupport::PopupInspector;
using testsupport::PopupListing;

// The leaf price reaches the lottery in the prize list, while the point price stands in the
// player's data. Both are exact limits: 30 leaf or 20 points pay for a spin, 29 and 19 do not.
constexpr int kLeafPrice = 30;
constexpr int kPointPrice = 20;

// Lists the open popups of one type at this moment; empty when there are none.
std::vector<PopupListing> PopupsOfType(int type)
{
    std::vector<PopupListing> found;
    for (const PopupListing& popup : PopupInspector::List()) {
        if (popup.type == type)
            found.push_back(popup);
    }
    return found;
}

// Runs a real lottery against the loopback server. Open queues a prize list and waits until the
// machine is idle, touches go through the popups before the lottery, and Frame updates both and
// then passes on the mission board's replies. Player data and server counts outlast a lottery, so
// loops over cases reset the purse and compare counts.
class LotteryFixture : public ::testing::Test {
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(testsupport::PopupSpriteFixtures::Write(env.Bundle()));
        testsupport::TextTableWriter()
            .Add("ls_lottery_spin_error1", "Not enough leaf.")
            .Add("network_delay", "The network is slow.")
            .Add("pet_owned", "You have this pet.")
            .Add("spin_refused", "No spin now.")
            .Write(env.Bundle(), "string_en.xml");
        TextScript::GetInstance()->Load(0);
        port::Settings::Set("http_header_timeout", "1");
        ServerList::GetInstance()->AddServer(0, server.GameBase().c_str(), 0);
        Player()->SetUserSeq(42);
        Player()->SetEmail("player@example");
        // 100 leaf cover the price of 30, so tests that leave the purse alone can spin.
        SetPurse(100, 0, kPointPrice);
        // The lottery's first-opening guide is not under test here.
        TutorialManager::GetInstance()->SetShownFlags(16);
        TutorialManager::GetInstance()->SetCategory(-1);
    }
    // Ends the lottery while the environment and the server still exist.
    void TearDown() override { lottery.reset(); }

    static void SetPurse(int leaf, int points, int pointPrice)
    {
        Player()->SetLeaf(leaf);
        Player()->GetPlayerValues()->socialPoints = points;
        Player()->GetPlayerValues()->lotterySpinPrice = pointPrice;
    }

    // Opens the lottery on these cards and runs it until the fade-in has ended.
    void Open(const std::vector<LotteryReplies::Card>& cards)
    {
        // Queued before the lottery exists, so that its first request for the list already finds
        // this answer.
        server.QueueReply("gochadata", LotteryReplies::PrizeList(cards, kLeafPrice));
        lottery = std::make_unique<::Lottery>();
        // Idle means that the prize list has arrived, but the fade-in still runs and blocks
        // touches. The 30 frames let it finish, and the assertion after them makes sure of it.
        ASSERT_TRUE(FramesUntil([&] { return lottery->GetFlowStep() == ::Lottery::kIdle; }));
        for (int i = 0; i < 30; ++i)
            Frame();
        ASSERT_FALSE(lottery->IsFading());
    }

    // One frame as the shop layer runs the lottery, with the board's replies offered to
    // the daily missions as their opener does.
    void Frame()
    {
        env.RunMainTasks();
        env.Tick();
        PopupManager::GetInstance()->Update();
        // The lottery is updated before the board replies are collected below, so it has the first
        // chance at each reply. That is what lets a test notice if it takes one that is not its
        // own.
        if (lottery)
            lottery->Update();
        RXHttp* http = RXHttp::GetInstance();
        for (int id : {HP_ONEDAY_INIT, HP_ONEDAY_SLOT_COMPLETE, HP_ONEDAY_REWARD}) {
            // Taking a reply removes it from RXHttp, so each is offered to the missions once. The
            // counter goes up only when they accept it.
            if (RXHttpRequest* reply = http->TakeResponseById(id))
                boardRepliesHandled += OnedayMissionProcess::GetInstance()->HandleResponse(reply) ? 1 : 0;
        }
    }
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            Frame();
    }
    // Needs an open lottery. The popup manager draws after it, so that its popups lie on top of
    // the machine.
    void Draw()
    {
        env.DrawPopups();
        lottery->Draw();
        PopupManager::GetInstance()->Draw();
    }
    bool FramesUntil(const std::function<bool()>& done)
    {
        return testsupport::ReplyPump::Until(done, [this] { Frame(); });
    }

    // The lottery sees a touch only when env.Touch returns false, so an open popup can keep
    // touches away from the machine beneath it.
    void Touch(int phase, VtPoint at)
    {
        if (!env.Touch(phase, at))
            lottery->Touch();
    }
    // The lever knob's grab point and a point `below` the pivot.
    VtPoint Grab() const
    {
        // Ten units below the top of the lever area, well inside the band in which the knob can be
        // grabbed.
        const VtRect area = lottery->GetLeverArea();
        return VtPoint::Make(area.x + area.width / 2, area.y + 10);
    }
    VtPoint BelowPivot(double below) const
    {
        const VtRect area = lottery->GetLeverArea();
        return VtPoint::Make(area.x + area.width / 2, lottery->GetPanelCentre().y + below);
    }
    // Grabs the knob, pulls it to 130 below the pivot and lets go there. That is far enough for a
    // spin; a release at 100 only springs back.
    void PullLever()
    {
        Touch(LobbyTestEnvironment::kBegan, Grab());
        Touch(LobbyTestEnvironment::kMoved, BelowPivot(130));
        Touch(LobbyTestEnvironment::kEnded, BelowPivot(130));
    }

    int Requests(const std::string& script) const
    {
        int count = 0;
        for (const testsupport::FakeRequestRecord& request : server.Requests())
            count += request.script == script;
        return count;
    }

    // Pulls the lever with this reply queued and runs the spin to its end.
    void Spin(const LotteryReplies::Spin& reply)
    {
        // The reply must be queued before the pull, because the pull itself leads to the request.
        server.QueueReply("gochaspin", LotteryReplies::SpinReply(reply));
        PullLever();
        // Waiting for busy first is needed: the machine is still idle right after the pull, so the
        // second wait alone would succeed before the spin had begun.
        ASSERT_TRUE(FramesUntil([&] { return lottery->IsBusy(); }));
        ASSERT_TRUE(FramesUntil([&] { return !lottery->IsBusy(); }));
    }

    // The lottery is declared after the environment and the server and so is destroyed before
    // them.
    LobbyTestEnvironment env;
    testsupport::FakeServer server;
    std::unique_ptr<::Lottery> lottery;
    int boardRepliesHandled = 0;
};

// Inside this namespace the suite hides the game's class of the same name, which is why the tests
// write ::Lottery for the machine.
class Lottery : public LotteryFixture {};
class LotteryScreen : public LotteryFixture {};

// ---------------------------------------------------------------------------------------
// Lottery

TEST_F(Lottery, EitherCurrencyPaysAndNeitherOffersTheShop)
{
    struct Case {
        int leaf;
        int points;
        bool sent;
    };
    // The last case has 29 leaf and 19 points. Together that is more than either price, so it also
    // shows that the currencies are not added up.
    for (const Case& c :
         {Case{kLeafPrice, 0, true}, Case{0, kPointPrice, true}, Case{kLeafPrice - 1, kPointPrice - 1, false}}) {
        SCOPED_TRACE("leaf " + std::to_string(c.leaf) + ", points " + std::to_string(c.points));
        // In the last case nothing fetches this reply. It is queued all the same, so that a
        // wrongly sent spin would be answered and counted.
        server.QueueReply("gochaspin", LotteryReplies::SpinReply({}));
        Open(LotteryReplies::Cards(4));
        // Set after opening, so the payment check has to read the purse at the moment of the pull.
        SetPurse(c.leaf, c.points, kPointPrice);
        const int before = Requests("gochaspin");
        PullLever();
        Frames(3);
        EXPECT_EQ(c.sent, lottery->IsBusy());
        if (c.sent) {
            ASSERT_TRUE(FramesUntil([&] { return !lottery->IsBusy(); }));
            EXPECT_EQ(before + 1, Requests("gochaspin"));
        } else {
            EXPECT_EQ(before, Requests("gochaspin"));
            const std::vector<PopupListing> messages = PopupsOfType(kPopupMessageBox);
            ASSERT_EQ(1u, messages.size());
            EXPECT_EQ("Not enough leaf.", messages[0].text);
            EXPECT_EQ((std::vector<int>{11, 104}), messages[0].ButtonIds());
            ASSERT_TRUE(PopupInspector::ClickButton(messages[0].handle, 11));
            Frame();
            // Button 11 of the message leads to the shop; the start layer is the trace it leaves
            // in MoneyManager.
            EXPECT_EQ(22, MoneyManager::GetInstance()->GetLobbyStartLayer());
            EXPECT_TRUE(PopupsOfType(kPopupMessageBox).empty());
        }
        // Also closes what the message's button opened, so the next case counts only its own
        // popups.
        PopupManager::GetInstance()->CloseAll();
        lottery.reset();
    }
}

TEST_F(Lottery, TheStripStopsOnTheWonRankAndAppliesThePrize)
{
    struct Case {
        int wonRank;
        // The rank in the middle of the window at the end; 0 when no card has the won rank.
        int stopRank;
    };
    // Rank 9 is not among the five cards. The strip must still come to rest on some card, and the
    // balances must be applied.
    for (const Case& c : {Case{3, 3}, Case{1, 1}, Case{9, 0}}) {
        SCOPED_TRACE("rank " + std::to_string(c.wonRank));
        Open(LotteryReplies::Cards(5));
        LotteryReplies::Spin reply;
        reply.rank = c.wonRank;
        // These are new totals: leaf goes from 100 to 77 by replacement, with no price taken off
        // afterwards.
        reply.leaf = 77;
        reply.blue = 88;
        Spin(reply);
        if (c.stopRank != 0) {
            EXPECT_EQ(c.stopRank, lottery->GetCentreCard()->rank);
        }
        EXPECT_LT(std::fabs(lottery->GetStripOffset()), 10.0) << "exact to the card";
        EXPECT_EQ(::Lottery::kIdle, lottery->GetFlowStep());
        EXPECT_EQ(77, Player()->GetPlayerValues()->leaf);
        EXPECT_EQ(88, Player()->GetPlayerValues()->blue);
        lottery.reset();
    }
}

TEST_F(Lottery, PrizesChangeThePlayersData)
{
    // Army unit 0 is two levels under its cap, unit 1 at it; skills have no cap.
    GameDataTable* table = GameDataTable::GetInstance();
    ASSERT_NE(nullptr, table->FindCharacter(0));
    // With awakeLevel at 1 the cap is the base maximum plus one evolution step.
    const int cap0 = table->FindCharacter(0)->baseMaximumLevel + table->FindCharacter(0)->levelsPerEvolution;
    ArmySlot* army0 = Player()->GetArmy(0);
    army0->owned = 1;
    army0->awakeLevel = 1;
    // The prize of 5 levels would end 3 above the cap, so the check for cap0 proves the clamp. The
    // skill goes from 500 to the full 505.
    army0->level = cap0 - 2;
    SkillSlot* skill = Player()->GetSkill(1);
    skill->owned = 1;
    skill->level = 500;
    struct Case {
        const char* name;
        int goodstype;
        int data1;
        int data2;
        std::function<void()> check;
    };
    // The order matters: the new pet case stores pet 2, and the owned pet case needs it to be
    // there. The checks are run later and read the captured pointers at that time.
    const Case cases[] = {
        {"army", 3, 5, 0, [&] { EXPECT_EQ(cap0, army0->level); }},
        {"skill", 4, 5, 0, [&] { EXPECT_EQ(505, skill->level); }},
        {"new pet", 5, 2, 1,
         [&] {
             const PetRecord* pet = Player()->FindPet(2);
             ASSERT_NE(nullptr, pet);
             // Prize data 2 and 1 give 2 * 5 + 1 + 44 = 55, the same character that the preview
             // test finds for this pet.
             EXPECT_EQ(2 * 5 + 1 + 44, pet->dataTableId);
             EXPECT_TRUE(PopupsOfType(kPopupMessageBox).empty());
         }},
        {"owned pet", 5, 2, 3,
         [&] {
             // The second prize offers 3 in data2, but the stored pet stays at level 1 and the
             // server's text is shown instead.
             EXPECT_EQ(1, Player()->FindPet(2)->petLevel) << "nothing stored";
             const std::vector<PopupListing> messages = PopupsOfType(kPopupMessageBox);
             ASSERT_EQ(1u, messages.size());
             EXPECT_EQ("You have this pet.", messages[0].text);
         }},
        {"item", 6, 0, 0, [&] { EXPECT_EQ(1u, PopupsOfType(4).size()) << "the item card"; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<LotteryReplies::Card> cards = LotteryReplies::Cards(3);
        // The changed card is the second one, and the reply below names rank 2, so this is the
        // prize that is won.
        cards[1].goodstype = c.goodstype;
        cards[1].data1 = c.data1;
        cards[1].data2 = c.data2;
        cards[1].data3 = 1;
        Open(cards);
        LotteryReplies::Spin reply;
        reply.rank = 2;
        // Names a key of the text table. It is sent in every case, yet the new pet case expects no
        // message box, so its mere presence must not open one.
        reply.retmsg = "pet_owned";
        reply.itemDbSeq = 900;
        Spin(reply);
        c.check();
        // Message boxes and item cards left open would spoil the popup counts of the next case.
        PopupManager::GetInstance()->CloseAll();
        lottery.reset();
    }
}

TEST_F(Lottery, ASoldOutMachineFetchesThePrizeListAgainAfterTheBanner)
{
    Open(LotteryReplies::Cards(3));
    // The second list has four cards instead of three, so the card count tells when it has been
    // applied.
    server.QueueReply("gochadata", LotteryReplies::PrizeList(LotteryReplies::Cards(4), kLeafPrice));
    LotteryReplies::Spin reply;
    // A total of 0 makes the machine fetch a new list. The remaining counts go to the cards in
    // order: 0, 7 and 8.
    reply.ticketTotal = 0;
    reply.ticketRemain = {0, 7, 8};
    Spin(reply);
    EXPECT_EQ(0, lottery->GetCard(0)->remaingoods);
    EXPECT_EQ(7, lottery->GetCard(1)->remaingoods);
    // The spin has already ended here, but the list has been requested only once: the second fetch
    // comes later and not with the spin's reply.
    EXPECT_EQ(1, Requests("gochadata"));
    ASSERT_TRUE(FramesUntil([&] { return lottery->GetCardCount() == 4; }));
    EXPECT_EQ(2, Requests("gochadata"));
}

TEST_F(Lottery, ABoardReplyDuringASpinIsLeftForItsOwner)
{
    Open(LotteryReplies::Cards(3));
    server.QueueReply("oneday_mission", testsupport::DailyMissionReplies::BoardReply({}));
    server.QueueReply("gochaspin", LotteryReplies::SpinReply({}));
    PullLever();
    // Sent straight after the pull, so that the board's reply can arrive while the spin is still
    // running.
    OnedayMissionProcess::GetInstance()->RequestInitialize();
    // Both must come true: the spin has finished with its own reply, and the missions have
    // accepted exactly one board reply.
    ASSERT_TRUE(FramesUntil([&] { return !lottery->IsBusy() && boardRepliesHandled == 1; }));
    EXPECT_TRUE(OnedayMissionProcess::GetInstance()->IsInitialized());
    EXPECT_EQ(::Lottery::kIdle, lottery->GetFlowStep());
}

TEST_F(Lottery, AFailedSpinShowsTheDelayMessageFifteenSecondsLater)
{
    Open(LotteryReplies::Cards(3));
    testsupport::FakeReplyOptions failed;
    // The connection breaks after ten bytes, so the spin ends in a failed transfer and not in a
    // refusal by the server.
    failed.resetAfterBytes = 10;
    server.QueueReply("gochaspin", LotteryReplies::SpinReply({}), failed);
    PullLever();
    // Until the failure has arrived; it is taken then, or after the 1.5 s spin-up.
    ASSERT_TRUE(FramesUntil([&] { return Requests("gochaspin") == 1 && !RXHttp::GetInstance()->IsTransferRunning(); }));
    // 14 s are still short of the 15 s delay, so the machine has to be busy and silent. Four more
    // make 18 s, which also covers a failure taken only after the spin-up: 1.5 + 15 = 16.5 s.
    Frames(14 * 60);
    EXPECT_TRUE(lottery->IsBusy());
    EXPECT_TRUE(PopupsOfType(kPopupMessageBox).empty());
    Frames(4 * 60);
    EXPECT_FALSE(lottery->IsBusy());
    const std::vector<PopupListing> messages = PopupsOfType(kPopupMessageBox);
    ASSERT_EQ(1u, messages.size());
    EXPECT_EQ("The network is slow.", messages[0].text);
}

// ---------------------------------------------------------------------------------------
// LotteryScreen

TEST_F(LotteryScreen, TheLeverIsGrabbedInItsTopBandOnly)
{
    Open(LotteryReplies::Cards(3));
    const VtRect area = lottery->GetLeverArea();
    struct Case {
        double y;
        bool held;
    };
    // Measured from the top of the lever area. The lower edge of the band lies between 109 and
    // 112.
    for (const Case& c : {Case{1, true}, Case{109, true}, Case{112, false}}) {
        SCOPED_TRACE(c.y);
        Touch(LobbyTestEnvironment::kBegan, VtPoint::Make(area.x + 20, area.y + c.y));
        EXPECT_EQ(c.held, lottery->GetLeverState() == ::Lottery::kLeverHeld);
        Touch(LobbyTestEnvironment::kEnded, VtPoint::Make(area.x + 20, area.y + c.y));
        // Lets a released lever spring back to rest, so that the next case starts from an idle
        // lever.
        Frames(30);
    }
}

TEST_F(LotteryScreen, PullingPastTheBottomSendsOneSpinAndAnEarlierReleaseSpringsBack)
{
    Open(LotteryReplies::Cards(3));
    Touch(LobbyTestEnvironment::kBegan, Grab());
    // 100 below the pivot is not yet the bottom, so letting go must send nothing.
    Touch(LobbyTestEnvironment::kMoved, BelowPivot(100));
    Touch(LobbyTestEnvironment::kEnded, BelowPivot(100));
    EXPECT_EQ(::Lottery::kLeverSpringing, lottery->GetLeverState());
    Frames(30);
    EXPECT_EQ(::Lottery::kLeverIdle, lottery->GetLeverState());
    // Compared exactly: the spring has to end on the rest value itself and not merely near it.
    EXPECT_DOUBLE_EQ(::Lottery::kLeverRest, lottery->GetLeverValue());
    EXPECT_FALSE(lottery->IsBusy());

    server.QueueReply("gochaspin", LotteryReplies::SpinReply({}));
    Touch(LobbyTestEnvironment::kBegan, Grab());
    // Three moves beyond the bottom with the finger still down. The spin must start without a
    // release, and the further moves must not start another.
    for (double below : {125.0, 160.0, 175.0})
        Touch(LobbyTestEnvironment::kMoved, BelowPivot(below));
    Frame();
    EXPECT_TRUE(lottery->IsBusy());
    ASSERT_TRUE(FramesUntil([&] { return !lottery->IsBusy(); }));
    // One request in total also proves that the first, short pull sent none.
    EXPECT_EQ(1, Requests("gochaspin"));
}

TEST_F(LotteryScreen, ADragMovesOneCardFromHalfAPitch)
{
    Open(LotteryReplies::Cards(5));
    const double pitch = lottery->GetCardPitch();
    const VtPoint centre = lottery->GetPanelCentre();
    struct Case {
        double drag;
        int rank;
    };
    // Rank 1 is in the middle at first; a drag to the right brings the previous card.
    for (const Case& c : {Case{pitch * 0.4, 1}, Case{-pitch * 0.4, 1}, Case{pitch * 0.5, 5}, Case{-pitch * 0.6, 1}}) {
        SCOPED_TRACE(c.drag);
        Touch(LobbyTestEnvironment::kBegan, centre);
        Touch(LobbyTestEnvironment::kMoved, VtPoint::Make(centre.x + c.drag, centre.y));
        Touch(LobbyTestEnvironment::kEnded, VtPoint::Make(centre.x + c.drag, centre.y));
        // The card changes at the release itself, before any frame has run. Only the leftover
        // offset is eased out afterwards.
        EXPECT_EQ(c.rank, lottery->GetCentreCard()->rank);
        Frames(30);
        EXPECT_NEAR(0.0, lottery->GetStripOffset(), 0.5) << "eased back into place";
    }
}

TEST_F(LotteryScreen, OnlyAStillTapOnAPetCardOpensThePreview)
{
    std::vector<LotteryReplies::Card> cards = LotteryReplies::Cards(3);
    // The first card stands in the middle after opening, so a tap on the centre hits the pet.
    cards[0].goodstype = 5;
    cards[0].data1 = 2;
    cards[0].data2 = 1;
    Open(cards);
    const VtPoint centre = lottery->GetPanelCentre();
    Touch(LobbyTestEnvironment::kBegan, centre);
    // A single unit of movement is enough to make the touch a drag instead of a tap.
    Touch(LobbyTestEnvironment::kMoved, VtPoint::Make(centre.x + 1, centre.y));
    Touch(LobbyTestEnvironment::kEnded, VtPoint::Make(centre.x + 1, centre.y));
    Frames(30);
    EXPECT_TRUE(PopupsOfType(kPopupPetShopBuy).empty()) << "a tap that moved";
    // 180 to the right of the centre lies on a neighbouring card, which is not a pet.
    Touch(LobbyTestEnvironment::kBegan, VtPoint::Make(centre.x + 180, centre.y));
    Touch(LobbyTestEnvironment::kEnded, VtPoint::Make(centre.x + 180, centre.y));
    EXPECT_TRUE(PopupsOfType(kPopupPetShopBuy).empty()) << "not a pet card";
    Touch(LobbyTestEnvironment::kBegan, centre);
    Touch(LobbyTestEnvironment::kEnded, centre);
    // No frame runs between the tap and this list: the preview opens while the touch is being
    // handled.
    const std::vector<PopupListing> previews = PopupsOfType(kPopupPetShopBuy);
    ASSERT_EQ(1u, previews.size());
    auto* preview = PopupManager::GetInstance()->FindPopupAs<PetShopPopupBuy>(previews[0].handle, 21);
    ASSERT_NE(nullptr, preview);
    EXPECT_EQ(2 * 5 + 45, preview->GetPurchaseInfo().characterId);
    EXPECT_EQ(1, preview->GetPurchaseInfo().level);
}

TEST_F(LotteryScreen, TouchesAreIgnoredWhileSpinningAndFading)
{
    // Open is not used here because it waits until the fade-in is over, and this test needs to
    // touch the machine during it.
    server.QueueReply("gochadata", LotteryReplies::PrizeList(LotteryReplies::Cards(3), kLeafPrice));
    lottery = std::make_unique<::Lottery>();
    ASSERT_TRUE(FramesUntil([&] { return lottery->GetFlowStep() == ::Lottery::kIdle; }));
    ASSERT_TRUE(lottery->IsFading());
    Touch(LobbyTestEnvironment::kBegan, Grab());
    EXPECT_EQ(::Lottery::kLeverIdle, lottery->GetLeverState()) << "during the fade-in";
    // Lifts the finger again before the fade-in ends, so that the pull below starts as a new
    // touch.
    Touch(LobbyTestEnvironment::kEnded, Grab());
    Frames(30);

    server.QueueReply("gochaspin", LotteryReplies::SpinReply({}));
    PullLever();
    Frame();
    ASSERT_TRUE(lottery->IsBusy());
    Touch(LobbyTestEnvironment::kBegan, lottery->GetPanelCentre());
    // The lever is still springing back from the pull. A touch that got through would have changed
    // the state to a strip drag.
    EXPECT_EQ(::Lottery::kLeverSpringing, lottery->GetLeverState()) << "while spinning";
    ASSERT_TRUE(FramesUntil([&] { return lottery->IsBannerShown() || !lottery->IsBusy(); }));
    Touch(LobbyTestEnvironment::kBegan, lottery->GetPanelCentre());
    EXPECT_NE(::Lottery::kStripDragged, lottery->GetLeverState()) << "during the banner";
}

TEST_F(LotteryScreen, ThePointsBadgeNeedsAPointPrice)
{
    testsupport::Rgba pixel;
    for (int price : {kPointPrice, 0}) {
        SCOPED_TRACE(price);
        // The player holds 100 points both times, so only the price can decide whether the badge
        // appears.
        SetPurse(0, 100, price);
        Open(LotteryReplies::Cards(3));
        Frame();
        Draw();
        EXPECT_EQ(GLenum(GL_NO_ERROR), glGetError());
        const VtPoint centre = lottery->GetPanelCentre();
        pixel = env.PixelAt(centre.x, centre.y);
        const testsupport::BoxColor badge = testsupport::PopupSpriteFixtures::LotteryColor(182, 3);
        // Allows a difference of 4 in each colour channel, since drawing and reading back may
        // round the values.
        const bool badgeShown =
            std::abs(pixel.r - badge.r) <= 4 && std::abs(pixel.g - badge.g) <= 4 && std::abs(pixel.b - badge.b) <= 4;
        EXPECT_EQ(price > 0, badgeShown);
        lottery.reset();
    }
}

TEST_F(LotteryScreen, TheMachineDrawsThroughASpin)
{
    Open(LotteryReplies::Cards(5));
    server.QueueReply("gochaspin", LotteryReplies::SpinReply({}));
    PullLever();
    // Twenty draws, each after ten more frames, spread over 200 frames from the pull onwards. The
    // number in the message counts draws: 3 means after 40 frames.
    for (int i = 0; i < 20; ++i) {
        Frames(10);
        Draw();
        // glGetError reports errors from any call since it was last asked, so a single check
        // covers the whole draw.
        ASSERT_EQ(GLenum(GL_NO_ERROR), glGetError()) << "frame " << i;
    }
}

} // namespace
