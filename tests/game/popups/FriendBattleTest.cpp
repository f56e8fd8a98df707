// The friend battle's result on the loopback game server (the reply applied, the friend
// messaged and logged, failures retried and shown, other screens' replies left alone) and
// the weekly reward card (tier choice, texts, the OK button).

#include "engine/platform/input/VtTouch.h"
#include "game/foundation/GameAccessors.h"
#include "game/foundation/bridges/GameCenterBridge.h"
#include "game/foundation/managers/OnedayMissionProcess.h"
#include "game/foundation/managers/SocialManager.h"
#include "game/foundation/player/PlayerValues.h"
#include "game/foundation/player/SocialUser.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/popups/PopupManager.h"
#include "game/foundation/popups/PopupType.h"
#include "game/foundation/records/OnedayMissionSlot.h"
#include "game/foundation/requests/HttpRequestId.h"
#include "game/foundation/requests/RXHttp.h"
#include "game/foundation/requests/RequestParams.h"
#include "game/foundation/requests/ServerList.h"
#include "game/foundation/text/GameTextLoader.h"
#include "game/foundation/text/TextScript.h"
#include "game/popups/versus/PopupBattleResult.h"
#include "game/popups/versus/PopupBattleReward.h"
#include "port/app/TouchPoint.h"
#include "port/clients/CallRecorder.h"
#include "port/clients/GameCenterClient.h"
#include "port/core/Settings.h"
#include "tests/support/app/recorders/PopupInspector.h"
#include "tests/support/app/standins/FacebookScript.h"
#include "tests/support/app/standins/GameCenterScript.h"
#include "tests/support/app/testbeds/LobbyTestEnvironment.h"
#include "tests/support/net/FakeServer.h"
#include "tests/support/net/GameLogRecords.h"
#include "tests/support/net/ReplyPump.h"
#include "tests/support/net/XmlReply.h"
#include "tests/support/player/PlayerFixtures.h"
#include "tests/support/player/SocialNetworkFixture.h"
#include "tests/support/sprites/SocialCardSpriteFixtures.h"
#include "tests/support/tables/DailyMissionFiles.h"
#include "tests/support/text/TextTableWriter.h"

#include <algorithm>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using testsupport::LobbyTestEnvironment;
using testsupport::PopupInspector;
using testsupport::PopupListing;
using testsupport::XmlReply;

// The friend's sequence number, which the popup looks the opponent up by. The tests build his
// network id from it as 9000 + 77 = 9077, and that number returns in the dialog answer of SetUp,
// the message count and the log record.
constexpr int kFriendSeq = 77;
// UseWinMission writes this id into both the mission table and slot 0 of the progress file; the
// two must agree for the slot to find its mission.
constexpr int kWinMissionId = 301;

// Builds a full battle reply. The scores and losses are negative on purpose: the popup keeps -20
// for the own score but shows -5 and -1 as 0, so a change to either rule shows up in the first
// test.
XmlReply Answer(int result, int blue, int myPoint)
{
    XmlReply reply;
    reply.Int("ret", 1).Int("result", result).Int("myscore", -20).Int("frndscore", -5).Int("win", 4).Int("lose", -1);
    // Blue and mypoint are new totals, not gains. With SetUp's 100 blue and 10 points, a reply of
    // 160 and 35 means 60 and 25 were won.
    reply.Int("blue", blue);
    reply.Child("socialpoint",
                XmlReply().Int("mypoint", myPoint).Int("maxpoint", 900).Int("todaypoint", 3).Int("maxtodaypoint", 50));
    return reply;
}

// Shared ground for the battle result and the reward card. SetUp writes sprites and texts, points
// the game at the loopback server and gives the player known balances. A test then queues a reply,
// opens a popup and runs frames until the reply has been taken. The managers and the player are
// singletons, so whatever a case changes stays until it is set again.
class FriendBattleFixture : public ::testing::Test {
  protected:
    void SetUp() override
    {
        // The sprite and text files have to exist before the text table is loaded and before a
        // popup opens. A failed assertion here skips the test body.
        ASSERT_TRUE(testsupport::SocialCardSpriteFixtures::Write(env.Bundle()));
        testsupport::TextTableWriter()
            .Add("serv_msg_101", "The server did not answer.")
            .Add("ls_lottery_item_leaf", "Leaf")
            .Add("ls_lottery_item_blue", "Blue")
            .Add("ls_lottery_item_soul", "Soul")
            .Add("1vs1_reward_count", "%s x%d")
            .Add("1vs1_reward_message", "%d games: %s %d")
            .Write(env.Bundle(), "string_en.xml");
        TextScript::GetInstance()->Load(0);
        GameTextLoader::SetMessageName(3, "arg0 lost to arg1");
        GameTextLoader::SetMessageName(4, "arg0 drew with arg1");
        GameTextLoader::SetMessageName(5, "arg0 beat arg1");
        port::Settings::Set("http_header_timeout", "1");
        ServerList::GetInstance()->AddServer(0, server.GameBase().c_str(), 0);
        Player()->SetUserSeq(42);
        Player()->SetEmail("player@example");
        Player()->SetVsFriendSeq(kFriendSeq);
        // Starting balances for the tests that expect nothing to change, and the base from which
        // the log record's gains are worked out.
        Player()->SetBlue(100);
        Player()->GetPlayerValues()->socialPoints = 10;
        auto me = std::make_unique<SocialUser>();
        me->SetNickname("Me");
        testsupport::SetOwnSocialUser(std::move(me));
        facebook.StartOpen("fb-token");
        // The answer the friend request dialog will give. Its to[0] entry, URL-encoded here, is
        // 9077, the id that AddFriend is given for the rival.
        facebook.DialogCompleted("apprequests", "fbconnect://success?request=1&to%5B0%5D=9077");
        // Dropped last, so that calls made during the setup are not mistaken for the popup's own
        // reports.
        port::GameCenterClient::Recorder().Clear();
    }
    // The settings are global; without the reset the short timeout would carry over into the tests
    // that run next.
    void TearDown() override { port::Settings::Reset(); }

    // Adds a playing friend and hands the record over to SocialManager. The sequence number and
    // the network id are separate parameters, so a test can list someone with the right id but the
    // wrong number.
    static void AddFriend(int seq, int64_t id)
    {
        auto user = std::make_unique<SocialUser>();
        user->m_nKind = SocialUser::kPlayingFriend;
        user->m_llId = id;
        user->m_nSeq = seq;
        user->SetId(std::to_string(id).c_str());
        user->SetNickname("Rival");
        // The network record carries the same id as m_llId and SetId, so that each way of reading
        // the friend's id gives one answer.
        user->m_pNetworkUser = testsupport::SocialNetworkFixture::FacebookRecord(id, "Rival");
        SocialManager::GetInstance()->AddOrMergeUser(std::move(user));
    }

    // A board whose slot 0 counts friend-battle wins.
    void UseWinMission()
    {
        // Each call starts the mission over: the second case of the first test expects 0 steps
        // although the case before it reached 1. An ASSERT in here leaves only this helper, not
        // the calling test.
        testsupport::DailyMissionFiles tables = testsupport::DailyMissionFiles::StandardBoard();
        tables.Add(testsupport::DailyMission{kWinMissionId, 9, 0, 1, 10, 5});
        std::string error;
        ASSERT_TRUE(tables.WriteInto(env.SaveFolder(), &error)) << error;
        testsupport::DailyProgress progress;
        progress.dayNumber = 5;
        progress.dayStamp = 5;
        progress.slots[0].missionId = kWinMissionId;
        ASSERT_TRUE(testsupport::DailyMissionFiles::WriteProgress(env.SaveFolder(), progress));
        // Comes last because the mission table and the progress file must both be on disk by then.
        OnedayMissionProcess::GetInstance()->Initialize();
    }
    static int WinMissionProgress() { return OnedayMissionProcess::GetInstance()->GetSlot(0)->progress; }

    // Opens the result and sets its mode before any frame has run, so the first request already
    // goes to the right script. Returns null when the popup cannot be found; callers assert on
    // that.
    PopupBattleResult* Open(bool endCheck)
    {
        handle = PopupManager::GetInstance()->OpenPopup(kPopupBattleResult, 10, "");
        auto* popup = PopupManager::GetInstance()->FindPopupAs<PopupBattleResult>(handle, kPopupBattleResult);
        if (popup)
            popup->SetEndCheck(endCheck);
        return popup;
    }

    // Tasks waiting for the main thread run first, so that the frame after them can already work
    // with their results.
    void Frame()
    {
        env.RunMainTasks();
        env.Frame();
    }
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            Frame();
    }
    // Runs frames until the condition holds and returns whether it did within the bound. Checks
    // that something does not happen pass a short bound, to avoid sitting out the full limit.
    bool FramesUntil(const std::function<bool()>& done, double boundSeconds = testsupport::kWaitLimitSeconds)
    {
        return testsupport::ReplyPump::Until(
            done, [this] { Frame(); }, boundSeconds);
    }

    // Counts the requests for one script since the fixture was built. Loops over several cases
    // therefore compare with an earlier count or with the total.
    int Requests(const std::string& script) const
    {
        int count = 0;
        for (const testsupport::FakeRequestRecord& request : server.Requests())
            count += request.script == script;
        return count;
    }

    // Both fingers begin together, then end together; the popups see each event.
    static void TwoFingerTap(VtPoint first, VtPoint second)
    {
        std::vector<port::TouchPoint> fingers(2);
        // The previous position equals the current one, so neither finger appears to have moved.
        // The first argument becomes finger 0, the one the popups listen to.
        fingers[0].x = fingers[0].previousX = first.x;
        fingers[0].y = fingers[0].previousY = first.y;
        fingers[1].x = fingers[1].previousX = second.x;
        fingers[1].y = fingers[1].previousY = second.y;
        for (int phase : {LobbyTestEnvironment::kBegan, LobbyTestEnvironment::kEnded}) {
            fingers[0].phase = fingers[1].phase = phase;
            VtTouch_Dispatch(phase, fingers);
            PopupManager::GetInstance()->Touch();
        }
    }

    // A snapshot of the open message boxes. It does not follow later frames, so tests call it
    // again after running more of them.
    std::vector<PopupListing> MessageBoxes() const
    {
        std::vector<PopupListing> found;
        for (const PopupListing& popup : PopupInspector::List())
            if (popup.type == kPopupMessageBox)
                found.push_back(popup);
        return found;
    }

    // Members are built from top to bottom and destroyed in reverse, so the environment is there
    // before the server and the Facebook script and outlives both.
    LobbyTestEnvironment env{LobbyTestEnvironment::Pixels::Unread};
    testsupport::FakeServer server;
    testsupport::FacebookScript facebook;
    PopupHandle handle = -1;
};

class FriendBattle : public FriendBattleFixture {};

// Who is found and which mode decide the message, the daily step and the log record; the
// reply itself is applied in every case.
TEST_F(FriendBattle, TheReplyIsAppliedAndOnlyAListedFriendIsMessagedAndLogged)
{
    // The last three fields are expectations: a Facebook request to the rival, a new game log
    // record, and the progress of slot 0 after the reply.
    struct Case {
        const char* what;
        bool listed;
        bool endCheck;
        int result;
        bool message;
        bool logRecord;
        int missionStep;
    };
    // A win alone does not advance the mission: against an unlisted friend it stays at 0. An end
    // check of a win does advance it to 1, yet sends no message and no log record.
    const Case cases[] = {
        {"won against a listed friend", true, false, 1, true, true, 1},
        {"lost against a listed friend", true, false, 0, true, true, 0},
        {"friend not in the list", false, false, 1, false, false, 0},
        {"end check of a win", true, true, 1, false, false, 1},
    };
    // The sign-in is finished before the first battle, so that the score report expected in each
    // case can go out.
    testsupport::GameCenterScript gameCenter;
    gameCenter.SignsIn({1});
    GameCenterBridge::GetInstance()->Login(false);
    testsupport::GameCenterScript::RunTurns();
    testsupport::GameLogRecords gameLogs;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UseWinMission();
        // Removes the friend of the previous case; otherwise the third case would still find
        // number 77.
        SocialManager::GetInstance()->ClearFriendLists();
        // The unlisted case adds a friend with the same id 9077 but number 78. It passes only if
        // the popup searches by the sequence number and not by the id or by the list being filled.
        AddFriend(c.listed ? kFriendSeq : kFriendSeq + 1, 9000 + kFriendSeq);
        // The previous case left 160 blue and 35 points behind. Without going back to 100 and 10,
        // the logged gains would be 0.
        Player()->SetBlue(100);
        Player()->GetPlayerValues()->socialPoints = 10;
        port::GameCenterClient::Recorder().Clear();
        // Logs and Facebook requests pile up over the cases, so each case measures its own
        // increase.
        const size_t logsBefore = gameLogs.Sent().size();
        const std::string rival = std::to_string(9000 + kFriendSeq);
        const size_t requestsBefore = testsupport::FacebookScript::RequestsTo(rival);

        server.QueueReply(c.endCheck ? "vs_endcheck" : "vs_play", Answer(c.result, 160, 35));
        PopupBattleResult* popup = Open(c.endCheck);
        ASSERT_NE(nullptr, popup);
        ASSERT_TRUE(FramesUntil([&] { return popup->IsAnswered(); }));

        EXPECT_EQ(160, Player()->GetPlayerValues()->blue);
        EXPECT_EQ(35, Player()->GetPlayerValues()->socialPoints);
        EXPECT_EQ(900, Player()->GetPlayerValues()->maxSocialPoints);
        EXPECT_EQ(c.result, popup->GetResult());
        EXPECT_EQ(-20, popup->GetMyScore()) << "the own score is shown as it came";
        EXPECT_EQ(0, popup->GetFriendScore());
        EXPECT_EQ(0, popup->GetLosses());
        const std::vector<std::string> reports = port::GameCenterClient::Recorder().Calls();
        // The 4 at the end is the win count from the reply.
        EXPECT_NE(reports.end(), std::find(reports.begin(), reports.end(), "report score 2 4"));
        EXPECT_EQ(c.listed, popup->GetFriend() != nullptr);
        // The result is ignored because the next line judges the count. Where no message is
        // expected, this gives a wrong one 0.3 s to appear.
        FramesUntil([&] { return testsupport::FacebookScript::RequestsTo(rival) > requestsBefore; },
                    c.message ? testsupport::kWaitLimitSeconds : 0.3);
        EXPECT_EQ(c.message ? 1u : 0u, testsupport::FacebookScript::RequestsTo(rival) - requestsBefore);
        EXPECT_EQ(c.missionStep, WinMissionProgress());
        // Asks for at least the expected number of records; the assertion below then demands
        // exactly that number, which also catches an extra one.
        const std::vector<testsupport::GameLogEntry> logs =
            gameLogs.SentAtLeast(c.logRecord ? logsBefore + 1 : logsBefore);
        ASSERT_EQ(c.logRecord ? logsBefore + 1 : logsBefore, logs.size());
        if (c.logRecord) {
            EXPECT_EQ("9077", logs.back().members.at("id").asString());
            // 160 - 100 = 60 blue and 35 - 10 = 25 points are the gains, while mypoint is the new
            // total of 35.
            EXPECT_EQ(60, logs.back().members.at("getgold").asInt());
            EXPECT_EQ(25, logs.back().members.at("getpoint").asInt());
            EXPECT_EQ(35, logs.back().members.at("mypoint").asInt());
        }
        EXPECT_TRUE(MessageBoxes().empty());
        // The popup pointer must not be used after this; the next case opens its own.
        PopupManager::GetInstance()->CloseAll();
    }
    EXPECT_EQ(3, Requests("vs_play"));
    EXPECT_EQ(1, Requests("vs_endcheck"));
}

TEST_F(FriendBattle, OkEndsTheResultAfterItsPressAndOnlyTheFirstFingerCounts)
{
    server.QueueReply("vs_play", Answer(1, 160, 35));
    PopupBattleResult* popup = Open(false);
    ASSERT_NE(nullptr, popup);
    ASSERT_TRUE(FramesUntil([&] { return popup->IsAnswered(); }));
    const VtPoint ok = VtPoint::Make(400, 240 + 135 + 25);
    // Finger 0 lands away from the button and finger 1 on it at (400, 400). The 30 frames that
    // follow are more than the 13 in which a real press closes the popup.
    TwoFingerTap(VtPoint::Make(100, 100), ok);
    Frames(30);
    EXPECT_TRUE(popup->IsRunning()) << "a second finger on OK does nothing";
    env.Touch(LobbyTestEnvironment::kBegan, ok);
    env.Touch(LobbyTestEnvironment::kEnded, ok);
    // After 3 frames the press is still being shown; within 10 more the popup has ended. The pair
    // brackets the delay without fixing its exact length.
    Frames(3);
    EXPECT_TRUE(popup->IsRunning()) << "the pressed button shows for a moment";
    Frames(10);
    EXPECT_FALSE(popup->IsRunning());
}

// Failed transfers and replies without an answer are sent again after 5 s; the third
// failure is shown, never taken for a result.
TEST_F(FriendBattle, FailuresAreRetriedThenReportedAndNothingChanges)
{
    testsupport::FakeReplyOptions cut;
    // The connection breaks after ten bytes, so the client sees a failed transfer although the
    // queued reply is a win. Blue turning 160 would mean that a broken reply had been applied.
    cut.resetAfterBytes = 10;
    server.QueueReply("vs_play", Answer(1, 160, 35), cut);
    // This reply arrives whole but has no ret value, so it counts as a failure just like a cut
    // transfer.
    server.QueueReply("vs_play", XmlReply().Text("retmsg", "no answer"));
    server.QueueReply("vs_play", Answer(1, 160, 35), cut);
    PopupBattleResult* popup = Open(false);
    ASSERT_NE(nullptr, popup);
    for (int sent = 1; sent <= PopupBattleResult::kSendLimit; ++sent) {
        SCOPED_TRACE("send " + std::to_string(sent));
        ASSERT_TRUE(FramesUntil([&] { return Requests("vs_play") == sent; }));
        if (sent < PopupBattleResult::kSendLimit) {
            // The 5 s run from the failure, not from the send, so the transfer has to be over
            // before the frames are counted.
            ASSERT_TRUE(FramesUntil([&] { return !RXHttp::GetInstance()->IsTransferRunning(); }));
            // 240 frames are 4 s at 60 frames a second, just inside the 5 s pause.
            Frames(4 * 60);
            EXPECT_EQ(sent, Requests("vs_play")) << "not before 5 s";
        }
    }
    ASSERT_TRUE(FramesUntil([&] { return !MessageBoxes().empty(); }));
    // 7 s are longer than the retry pause, so a fourth send would have reached the server by now.
    Frames(7 * 60);
    EXPECT_EQ(PopupBattleResult::kSendLimit, Requests("vs_play")) << "no fourth send";
    const std::vector<PopupListing> boxes = MessageBoxes();
    ASSERT_EQ(1u, boxes.size());
    EXPECT_EQ("The server did not answer.", boxes[0].text);
    EXPECT_EQ(std::vector<int>{11}, boxes[0].ButtonIds());
    EXPECT_FALSE(popup->IsAnswered());
    // -1 is the result before any answer has been applied; 0 would already mean a lost battle.
    EXPECT_EQ(-1, popup->GetResult());
    EXPECT_EQ(100, Player()->GetPlayerValues()->blue);
    EXPECT_TRUE(env.Log().Contains("PopupBattleResult : request 25 transfer failed (3 of 3)"));
    // Confirming the message also ends the battle result beneath it, one frame later.
    ASSERT_TRUE(PopupInspector::ClickButton(boxes[0].handle, 11));
    Frame();
    EXPECT_FALSE(popup->IsRunning());
    EXPECT_TRUE(MessageBoxes().empty());
}

TEST_F(FriendBattle, ARefusalShowsTheServersText)
{
    // A ret of 0 is a real answer, unlike a missing ret. The popup shows retmsg at once and does
    // not retry.
    server.QueueReply("vs_play", XmlReply().Int("ret", 0).Text("retmsg", "This battle was already counted."));
    PopupBattleResult* popup = Open(false);
    ASSERT_NE(nullptr, popup);
    ASSERT_TRUE(FramesUntil([&] { return !MessageBoxes().empty(); }));
    EXPECT_EQ("This battle was already counted.", MessageBoxes()[0].text);
    EXPECT_EQ(100, Player()->GetPlayerValues()->blue);
    EXPECT_EQ(1, Requests("vs_play"));
    // 6 s go past the 5 s retry pause, so a wrongly scheduled second send would be counted.
    Frames(6 * 60);
    EXPECT_EQ(1, Requests("vs_play")) << "a refusal is not sent again";
    ASSERT_TRUE(PopupInspector::ClickButton(MessageBoxes()[0].handle, 11));
    Frame();
    EXPECT_FALSE(popup->IsRunning());
}

// Another screen's reply stays takeable by its owner and sends nothing again.
TEST_F(FriendBattle, AForeignReplyIsLeftForItsOwner)
{
    server.QueueReply("gochadata", XmlReply().Int("ret", 1));
    RXHttp::GetInstance()->Request(HP_LOTTERY_ITEMLIST, (server.GameBase() + "gochadata.php").c_str(), RequestParams());
    // The foreign reply has to be waiting in RXHttp before the popup opens, so that it is there
    // from the popup's first poll.
    ASSERT_TRUE(FramesUntil([] { return !RXHttp::GetInstance()->IsTransferRunning(); }));
    testsupport::FakeReplyOptions held;
    held.held = true; // until the popup has polled with the foreign reply waiting
    server.QueueReply("vs_play", Answer(1, 160, 35), held);
    PopupBattleResult* popup = Open(false);
    ASSERT_NE(nullptr, popup);
    ASSERT_TRUE(FramesUntil([&] { return Requests("vs_play") == 1; }));
    Frames(2);
    EXPECT_FALSE(popup->IsAnswered()) << "the foreign reply is not taken as its own";
    server.ReleaseHeld();
    ASSERT_TRUE(FramesUntil([&] { return popup->IsAnswered(); }));
    // Had the popup taken the foreign reply for a failure of its own, the retry would have gone
    // out within these 6 s.
    Frames(6 * 60);
    EXPECT_EQ(1, Requests("vs_play"));
    // Taking the reply here, after all those polls, proves that the popup neither removed nor used
    // it.
    EXPECT_NE(nullptr, RXHttp::GetInstance()->TakeResponseById(HP_LOTTERY_ITEMLIST));
}

// ---------------------------------------------------------------------------------------
// The weekly reward card

class BattleRewardCard : public FriendBattleFixture {
  protected:
    // Opens the card and gives it its record before any frame runs. Returns null when the card
    // cannot be found.
    PopupBattleReward* OpenReward(const BattleRewardRecord& record)
    {
        const PopupHandle reward = PopupManager::GetInstance()->OpenPopup(kPopupBattleReward, 24, "");
        auto* card = PopupManager::GetInstance()->FindPopupAs<PopupBattleReward>(reward, kPopupBattleReward);
        if (card)
            card->SetReward(record);
        return card;
    }

    // Fills one tier for each play count: the currency type equals the tier index and the amounts
    // run 10, 20, 30. Tiers without a play count keep the record's defaults.
    static BattleRewardRecord Record(std::initializer_list<int> plays, int games)
    {
        BattleRewardRecord record;
        int tier = 0;
        for (int play : plays) {
            record.play[tier] = play;
            record.type[tier] = tier;
            record.amount[tier] = 10 * (tier + 1);
            ++tier;
        }
        record.games = games;
        return record;
    }
};

TEST_F(BattleRewardCard, TheFirstReachedTierIsTheReward)
{
    struct Case {
        BattleRewardRecord record;
        int tier;
        std::string message;
    };
    // Tier 0 is reached with 3 of 10 games but is worth nothing. The card must still report tier 0
    // with an empty message and not move on to tier 1.
    BattleRewardRecord noAmount = Record({3, 6, 9}, 10);
    noAmount.amount[0] = 0;
    // The tiers are tried in order and the first whose play count is not above the games wins.
    // With 12 games, {5, 8, 12} stops at 5 although 12 is reached too; {15, 10, 5} skips 15 and
    // takes 10; {20, 30, 40} reaches none and gives -1.
    const Case cases[] = {
        {Record({5, 8, 12}, 12), 0, "12 games: Leaf 10"},
        {Record({15, 10, 5}, 12), 1, "12 games: Blue 20"},
        {Record({20, 30, 40}, 12), -1, ""},
        {noAmount, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("tier " + std::to_string(c.tier));
        PopupBattleReward* card = OpenReward(c.record);
        ASSERT_NE(nullptr, card);
        EXPECT_EQ(c.tier, card->ReachedTier());
        EXPECT_EQ(c.message, card->RewardMessage());
        PopupManager::GetInstance()->CloseAll();
    }
}

TEST_F(BattleRewardCard, TierRowsNameTheirCurrencyAndAnUnknownOneLeavesTheRowEmpty)
{
    // Three games reach none of these tiers, which shows that the row texts do not depend on the
    // reward. Row 1 gets type 2 and must read Soul, so the name follows the type and not the row;
    // type 7 has no name.
    BattleRewardRecord record = Record({5, 8, 12}, 3);
    record.type[1] = 2;
    record.type[2] = 7;
    PopupBattleReward* card = OpenReward(record);
    ASSERT_NE(nullptr, card);
    EXPECT_EQ("Leaf x10", card->TierText(0));
    EXPECT_EQ("Soul x20", card->TierText(1));
    EXPECT_EQ("", card->TierText(2));
}

TEST_F(BattleRewardCard, OkEndsTheCardOnceAndSecondFingersDoNothing)
{
    PopupBattleReward* card = OpenReward(Record({5, 8, 12}, 6));
    ASSERT_NE(nullptr, card);
    Frames(40);
    // The point works out at (415, 390), where the OK button of this card is pressed.
    const VtPoint ok = VtPoint::Make(400 - 65 + 80, 240 + 125 + 25);
    TwoFingerTap(VtPoint::Make(100, 100), ok);
    Frames(30);
    EXPECT_TRUE(card->IsRunning());
    env.Touch(LobbyTestEnvironment::kBegan, ok);
    env.Touch(LobbyTestEnvironment::kEnded, ok);
    Frames(3);
    EXPECT_TRUE(card->IsRunning());
    Frames(10);
    EXPECT_FALSE(card->IsRunning());
}

} // namespace
