// The result's social follow-ups: the stage-rank cache the world map reads and the friend
// whose top score the result took, the rank-up layer over the friend ranking, the thanks to
// the support friends, the top-rank card, and the defence progress.

#include "engine/platform/system/VtRect.h"
#include "game/foundation/managers/Social.h"
#include "game/foundation/managers/SocialManager.h"
#include "game/foundation/player/SocialUser.h"
#include "game/foundation/popups/PopupManager.h"
#include "game/foundation/popups/PopupType.h"
#include "game/foundation/popups/PopupWindow.h"
#include "game/foundation/ui/ButtonObject.h"
#include "game/social/popups/PopupStageTopRank.h"
#include "game/stageselect/StageRankCache.h"
#include "port/clients/CallRecorder.h"
#include "port/clients/FacebookClient.h"
#include "tests/game/battle/result/ResultTestBed.h"
#include "tests/support/app/standins/FacebookScript.h"
#include "tests/support/player/PlayerFixtures.h"
#include "tests/support/player/SocialNetworkFixture.h"
#include "tests/support/player/StageRankFileWriter.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

using testsupport::BattleWorld;
using testsupport::XmlReply;

// The player's own number, kept apart from every friend number used below so that a record's owner
// can be told from its userId.
constexpr int kSelf = 42;
// World 1 stage 0 won in exactly its 60 s target with 1000 damage: 1000 x 2 stars.
constexpr double kOnTarget = 60.0;
constexpr int kDamage = 1000;
// Using up the whole target leaves no time part and no skill damage is passed, so the base is the
// attack part alone, 1000, which the two stars double.
constexpr int kStageScore = 2000;

// App requests shown for the friend of that sequence number.
size_t RequestsTo(int seq)
{
    // Uses the same 5000 + seq rule as Friend, so friend 11 is looked up as 5011. The two have to
    // change together.
    return testsupport::FacebookScript::RequestsTo(std::to_string(5000 + seq));
}

// Counts requests to anybody, for the tests where none may be sent at all.
size_t AnyRequests()
{
    size_t count = 0;
    // rfind with position 0 can match only at the start of the call, so this is a prefix test and
    // the text deeper inside a call does not count.
    for (const std::string& call : port::FacebookClient::Recorder().Calls())
        count += call.rfind("dialog apprequests", 0) == 0 ? 1 : 0;
    return count;
}

// Adds a scripted Facebook session, a known player number and builders for the player, friends and
// rank files. The social manager is a singleton, so whatever a test puts into it has to be taken
// out again.
class ResultSocialTest : public ResultTestBed {
  protected:
    void SetUp() override
    {
        ResultTestBed::SetUp();
        // The session is open before any scene starts, and request dialogs are answered with
        // success at once by default. A test that needs an unanswered dialog overrides this after
        // SetUp.
        facebook.StartOpen("fb-token");
        facebook.DialogCompleted("apprequests", "fbconnect://success?request=1&to%5B0%5D=5001");
        // Gives the player the number that the rank files use for own records. The ranking entry
        // is cleared here as well as in TearDown, since it outlives a single test.
        User()->SetUserSeq(kSelf);
        *Social()->GetOwnRankingEntry() = OwnRankingEntry{};
    }

    // The result scene holds the records until it has closed.
    void TearDown() override
    {
        m_world.CloseScene();
        // The selected slots hold plain pointers to records that belong to the friend lists, so
        // they are emptied before the lists are.
        Social()->SetSelectedFriend(0, nullptr);
        Social()->SetSelectedFriend(1, nullptr);
        Social()->ClearFriendLists();
        testsupport::RemoveOwnSocialUser();
        *Social()->GetOwnRankingEntry() = OwnRankingEntry{};
    }

    static SocialManager* Social() { return SocialManager::GetInstance(); }

    // Reads in binary so that the comparison sees the exact bytes. A file that cannot be opened
    // gives an empty string, not a failure.
    static std::string FileBytes(const std::string& path)
    {
        std::ifstream file(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }

    // The own user passes to the fixture, so the returned pointer is only borrowed and lasts until
    // the own user is replaced or removed.
    static SocialUser* Me(int rankScore)
    {
        auto me = std::make_unique<SocialUser>();
        me->m_nSeq = kSelf;
        me->m_nRankScore = rankScore;
        me->SetNickname("me");
        SocialUser* added = me.get();
        testsupport::SetOwnSocialUser(std::move(me));
        return added;
    }

    // Adds a friend to the manager and returns a borrowed pointer to the record handed over. Use a
    // number that the lists do not hold yet, because the manager may merge a known user. A
    // placeholder is a friend that neither counts for the rank nor gets a message.
    static SocialUser* Friend(int seq, int rankScore, int placeholder = 0, bool random = false)
    {
        auto user = std::make_unique<SocialUser>();
        user->m_nKind = random ? SocialUser::kRandomUser : SocialUser::kPlayingFriend;
        user->m_nSeq = seq;
        user->m_llId = 5000 + seq;
        user->SetId(std::to_string(5000 + seq).c_str());
        user->SetNickname(("friend" + std::to_string(seq)).c_str());
        user->m_nRankScore = rankScore;
        user->m_byPlaceholder = static_cast<uint8_t>(placeholder);
        user->m_bRandomUser = random ? 1 : 0;
        // Only real friends get a network record, with the same id and nickname; a random user has
        // none.
        if (!random)
            user->m_pNetworkUser = testsupport::SocialNetworkFixture::FacebookRecord(5000 + seq, user->m_szNickname);
        SocialUser* added = user.get();
        Social()->AddOrMergeUser(std::move(user));
        return added;
    }

    // The saved time is a fixed mark that later shows whether the result touched it. A failed
    // ASSERT in here ends only this helper, and the calling test goes on.
    static void WriteRankFile(int world, const std::vector<StageRankEntry>& top, const std::vector<StageRankEntry>& own)
    {
        StageRankCache cache;
        cache.savedTime = 1234.5;
        cache.friends = top;
        cache.own = own;
        ASSERT_TRUE(cache.Write(world));
    }

    // The battle on target of world 1 stage `stage`, settled by the fake.
    SceneResult* SettleOnTarget(int stage = 0)
    {
        UseFake();
        Outcome(1, stage, true, kOnTarget, kDamage);
        SceneResult* result = Open();
        EXPECT_NE(nullptr, result);
        // Stars above 0 mark the battle as settled, so callers can read scores and the rank file
        // straight away. The checks are EXPECT because GoogleTest's ASSERT macros cannot be used
        // in a function that returns a value; callers check the pointer themselves.
        EXPECT_TRUE(m_world.RunUntil([result] { return result->GetStars() > 0; }, 300));
        return result;
    }

    // Taps dx from the left edge at half the height, so a test can aim at one part of a wide
    // button.
    void TapAt(const VtRect& rect, double dx = 10.0) { Tap(rect.x + dx, rect.y + rect.height / 2); }

    // Waits for step 2 of the layer, which the tests reach before they use button 1. Button 0
    // works from step 0.
    bool RunToRankUpButtons(SceneResult* result)
    {
        return m_world.RunUntil([result] { return result->GetRankUpLayerStep() == 2; }, 300);
    }

    testsupport::FacebookScript facebook;
};

// Each entry is user, stage, score. A tie is enough to take the top record, 2000 against 2000,
// while 2001 keeps it. A missing stage is appended as the player's number in the top list but as
// -1 in the own list. In the last case the own 3000 beats 2000 and stays, though the friend's 10
// is still replaced.
TEST_F(ResultSocialTest, StageScoreUpdatesTheWorldsRankFile)
{
    const struct {
        const char* name;
        std::vector<StageRankEntry> top;
        std::vector<StageRankEntry> own;
        std::vector<StageRankEntry> topAfter;
        std::vector<StageRankEntry> ownAfter;
        // Number of the friend whose top score was taken, 0 when nobody was overtaken. Adding a
        // new top record overtakes nobody.
        int overtaken;
    } cases[] = {
        {"equal to the friend's top score takes it",
         {{77, 0, kStageScore}, {77, 3, 9000}},
         {{kSelf, 0, 1500}},
         {{kSelf, 0, kStageScore}, {77, 3, 9000}},
         {{kSelf, 0, kStageScore}},
         77},
        {"below the friend's top score only raises the own record",
         {{77, 0, kStageScore + 1}},
         {{kSelf, 0, 1500}},
         {{77, 0, kStageScore + 1}},
         {{kSelf, 0, kStageScore}},
         0},
        {"a stage in neither list gets a record in each",
         {{77, 3, 9000}},
         {{kSelf, 3, 100}},
         {{77, 3, 9000}, {kSelf, 0, kStageScore}},
         {{kSelf, 3, 100}, {-1, 0, kStageScore}},
         0},
        // The last record read was a -1 the result added; the top record still names the player.
        {"the player takes the top record under the own number",
         {{77, 0, 10}},
         {{-1, 0, 3000}},
         {{kSelf, 0, kStageScore}},
         {{-1, 0, 3000}},
         77},
    };
    // Every case writes its own rank file and adds friend 77 anew, so no case sees the records
    // left by the one before.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Friend(77, 0);
        WriteRankFile(1, c.top, c.own);
        SceneResult* result = SettleOnTarget();
        ASSERT_NE(nullptr, result);
        // The tables above are written in terms of this score, so a different one stops the test
        // here and not in a row of confusing mismatches.
        ASSERT_EQ(kStageScore, result->GetStageScore());
        StageRankCache after;
        ASSERT_TRUE(after.Read(1));
        EXPECT_DOUBLE_EQ(1234.5, after.savedTime) << "the map's refresh time stays";
        // The sizes are asserted first, because the loop below indexes both lists by the expected
        // one.
        ASSERT_EQ(c.topAfter.size(), after.friends.size());
        for (size_t i = 0; i < c.topAfter.size(); ++i) {
            EXPECT_EQ(c.topAfter[i].userId, after.friends[i].userId) << i;
            EXPECT_EQ(c.topAfter[i].stage, after.friends[i].stage) << i;
            EXPECT_EQ(c.topAfter[i].score, after.friends[i].score) << i;
        }
        ASSERT_EQ(c.ownAfter.size(), after.own.size());
        for (size_t i = 0; i < c.ownAfter.size(); ++i) {
            EXPECT_EQ(c.ownAfter[i].userId, after.own[i].userId) << i;
            EXPECT_EQ(c.ownAfter[i].score, after.own[i].score) << i;
        }
        const SocialUser* overtaken = result->GetOvertakenFriend();
        EXPECT_EQ(c.overtaken, overtaken ? overtaken->m_nSeq : 0);
        Social()->ClearFriendLists();
    }
}

// The result only updates a rank file that is already there. In the second half the player takes
// the record of stage 1 from friend 77, yet no overtaken friend is reported, unlike on stage 0.
TEST_F(ResultSocialTest, RankFileIsNeverCreatedAndWithFriendsStagesOvertakeNobody)
{
    Friend(77, 0);
    SettleOnTarget();
    EXPECT_FALSE(std::filesystem::exists(StageRankCache::FilePath(1))) << "a world the map never opened";

    WriteRankFile(1, {{77, 1, 0}}, {});
    SceneResult* result = SettleOnTarget(1);
    ASSERT_NE(nullptr, result);
    StageRankCache after;
    ASSERT_TRUE(after.Read(1));
    EXPECT_EQ(kSelf, after.friends[0].userId);
    EXPECT_EQ(nullptr, result->GetOvertakenFriend());
}

// A file whose contents do not fit its counts must come out byte for byte the same, name no
// overtaken friend and cause exactly one log line per battle.
TEST_F(ResultSocialTest, DamagedRankFileIsLeftAloneWithOneLogLine)
{
    struct Case {
        const char* name;
        int declaredFriends;
        // Length in bytes to cut the file to; 0 leaves it whole.
        size_t cut;
    };
    // The first file claims 40000 friends but holds one. The second declares its one friend
    // correctly, so only the cut at 30 bytes damages it.
    const Case cases[] = {{"more friends declared than written", 40000, 0}, {"cut inside a record", 1, 30}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Friend(77, 0);
        testsupport::StageRankFileWriter damaged;
        damaged.SavedTime(1234.5).Friend(77, 0, 10).Own(kSelf, 0, 10);
        damaged.SetDeclaredFriendCount(c.declaredFriends);
        if (c.cut)
            damaged.TruncateAt(c.cut);
        ASSERT_TRUE(damaged.Write(User()->GetSaveFolderPath(), 1));
        const std::string before = FileBytes(StageRankCache::FilePath(1));
        // The log runs on through both cases, so the check is for one line more than before and
        // not for a total of one.
        const size_t linesBefore = m_world.Log().Count("does not match its counts");
        SceneResult* result = SettleOnTarget();
        ASSERT_NE(nullptr, result);
        EXPECT_EQ(before, FileBytes(StageRankCache::FilePath(1)));
        EXPECT_EQ(nullptr, result->GetOvertakenFriend());
        EXPECT_EQ(linesBefore + 1, m_world.Log().Count("does not match its counts"));
        Social()->ClearFriendLists();
    }
}

// The world number is padded to two digits and grows from there: world 1 gives sr01, world 101
// gives sr101.
TEST_F(ResultSocialTest, EachWorldHasItsOwnRankFileFromTwoDigitsUp)
{
    const std::string folder = User()->GetSaveFolderPath();
    ASSERT_TRUE(testsupport::StageRankFileWriter().SavedTime(1.0).Friend(77, 0, 10).Write(folder, 101));
    EXPECT_EQ(folder + "/stagerank/sr101.dat", StageRankCache::FilePath(101));
    EXPECT_EQ(folder + "/stagerank/sr01.dat", StageRankCache::FilePath(1));
    StageRankCache cache;
    ASSERT_TRUE(cache.Read(101));
    ASSERT_EQ(1u, cache.friends.size());
    EXPECT_EQ(77, cache.friends[0].userId);
    // Only world 101 was written, so reading world 1 has to fail and must not fall back to another
    // world's file.
    EXPECT_FALSE(cache.Read(1));
}

// The layer opens only when the rank itself improves. Going from 500 to 2000 with friends at 3000,
// 1000 and 1500 moves the player from fourth to second. The friend bragged to is the best one
// passed, number 3 with 1500. Behind a single friend at 3000 the rank stays second and no layer
// opens.
TEST_F(ResultSocialTest, BetterRankAmongFriendsOpensTheRankUpLayer)
{
    const struct {
        const char* name;
        int myScore;
        std::vector<int> friendScores;
        std::vector<int> placeholders;
        int newRank; // 0: no layer
        int braggedSeq;
        int myScoreAfter;
    } cases[] = {
        {"equal score", kStageScore, {100}, {}, 0, 0, kStageScore},
        {"better score, same friends ahead", 500, {3000}, {}, 0, 0, kStageScore},
        {"two friends passed", 500, {3000, 1000, 1500}, {}, 2, 3, kStageScore},
        {"equal friends: the later one", 500, {1500, 1500}, {}, 1, 2, kStageScore},
        {"placeholders do not count", 500, {1000, 1800}, {0, 1}, 1, 1, kStageScore},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SocialUser* me = Me(c.myScore);
        // Friends are numbered from 1 in list order, which is what braggedSeq refers to. A
        // placeholder list shorter than the scores means 0 for the rest.
        for (size_t i = 0; i < c.friendScores.size(); ++i)
            Friend(static_cast<int>(i) + 1, c.friendScores[i], i < c.placeholders.size() ? c.placeholders[i] : 0);
        SceneResult* result = SettleOnTarget();
        ASSERT_NE(nullptr, result);
        m_world.Frames(2);
        EXPECT_EQ(c.myScoreAfter, me->m_nRankScore);
        // Without a better rank the flow must pass over the layer and still reach the interactive
        // screen without help.
        if (c.newRank == 0) {
            EXPECT_NE(SceneResult::kRankUpStep, result->GetFlowStep());
            EXPECT_TRUE(RunToInteractive());
        } else {
            EXPECT_EQ(SceneResult::kRankUpStep, result->GetFlowStep());
            EXPECT_EQ(SceneResult::kRankUpShown, result->GetPresentState());
            EXPECT_EQ(c.newRank, result->GetNewRank());
            ASSERT_NE(nullptr, result->GetBraggedFriend());
            EXPECT_EQ(c.braggedSeq, result->GetBraggedFriend()->m_nSeq);
            // The multiple is the star count that turned 1000 into 2000.
            EXPECT_EQ(2, me->m_byScoreMultiple);
            EXPECT_EQ(result->GetScoreAttack(), me->m_nScoreAttack);
        }
        // The scene goes first because it still points to the friend that the next line removes.
        m_world.CloseScene();
        Social()->ClearFriendLists();
    }
}

// The rank would improve from 0 to 2000 past a friend at 1000, but the reward popup comes first
// and the layer may open only once it is closed.
TEST_F(ResultSocialTest, RankUpLayerWaitsForTheRewardPopup)
{
    Me(0);
    Friend(1, 1000);
    UseFake();
    // Built by hand because the reply has to carry a reward, which is what brings up the popup
    // awaited below.
    XmlReply reply;
    reply.Int("bySuccess", 1)
        .Int("byClear", 1)
        .Int("byWorldIndex", 1)
        .Int("byStageIndex", 0)
        .Int("nPlayTime", 60)
        .Int("byScoreStar", 2)
        .Int("nClearCount", 1)
        .Int("cR_Type", 101)
        .Int("shR_Index", 7)
        .Int("nTotalBlue", 100)
        .Int("nDefenseStage", -1);
    m_fake.Server().QueueReply("game_result_info", reply);
    Outcome(1, 0, true, kOnTarget, kDamage);
    SceneResult* result = Open();
    ASSERT_NE(nullptr, result);
    ASSERT_TRUE(m_world.RunUntil([] { return PopupOfType(kPopupSceneResultReward).has_value(); }, 300));
    // In the rank test two frames are enough for the layer to open, so finding the reward still
    // shown here proves that the layer is waiting.
    m_world.Frames(2);
    EXPECT_EQ(SceneResult::kRewardShown, result->GetPresentState());
    // -1 says that the new rank has not been worked out yet.
    EXPECT_EQ(-1, result->GetNewRank());
    ASSERT_TRUE(testsupport::PopupInspector::ClickButton(PopupOfType(kPopupSceneResultReward)->handle,
                                                         PopupWindow::kCloseButton));
    m_world.Frame();
    EXPECT_EQ(SceneResult::kRankUpStep, result->GetFlowStep());
    EXPECT_EQ(SceneResult::kRankUpShown, result->GetPresentState());
    EXPECT_EQ(1, result->GetNewRank());
}

TEST_F(ResultSocialTest, RankUpButtonsLeaveTheLayerOrSendTheBrag)
{
    // Button 0 acts from the layer's first frame and starts the result screen.
    Me(0);
    Friend(1, 1000);
    SceneResult* result = SettleOnTarget();
    ASSERT_NE(nullptr, result);
    // Step 0 is caught within the first frames, before the layer has moved on to the step where
    // button 1 is used.
    ASSERT_TRUE(m_world.RunUntil([result] { return result->GetRankUpLayerStep() == 0; }, 10));
    TapAt(result->GetRankUpButtonRect(0));
    EXPECT_NE(SceneResult::kRankUpStep, result->GetFlowStep());
    EXPECT_TRUE(RunToInteractive());
    Social()->ClearFriendLists();

    // Button 1 hands the brag to the network, which shows the friend an app request; the
    // layer then leaves by button 0.
    Me(0);
    // The first round raised the player's score to 2000 and its friend was cleared. Both are set
    // up again, because without a rank to gain the layer would not open a second time.
    Friend(1, 1000);
    result = SettleOnTarget();
    ASSERT_NE(nullptr, result);
    ASSERT_TRUE(RunToRankUpButtons(result));
    TapAt(result->GetRankUpButtonRect(1));
    // The request reaches the client some frames after the tap, so it is waited for and not
    // checked at once.
    EXPECT_TRUE(m_world.RunUntil([] { return RequestsTo(1) == 1; }, 60));
    TapAt(result->GetRankUpButtonRect(0));
    EXPECT_NE(SceneResult::kRankUpStep, result->GetFlowStep());
    EXPECT_TRUE(RunToInteractive());
    // Leaving by button 0 must not send the brag a second time.
    EXPECT_EQ(1u, RequestsTo(1));
}

TEST_F(ResultSocialTest, ButtonOneOnAPlaceholderFriendClosesTheLayerWithoutAMessage)
{
    Me(0);
    SocialUser* passed = Friend(1, 1000);
    SceneResult* result = SettleOnTarget();
    ASSERT_NE(nullptr, result);
    ASSERT_TRUE(RunToRankUpButtons(result));
    ASSERT_EQ(passed, result->GetBraggedFriend());
    // Marked only now that the layer is open: a placeholder does not count for the rank, so
    // marking it earlier would keep the layer from opening.
    passed->m_byPlaceholder = 1;
    TapAt(result->GetRankUpButtonRect(1));
    m_world.Frame();
    EXPECT_NE(SceneResult::kRankUpStep, result->GetFlowStep());
    EXPECT_TRUE(RunToInteractive());
    EXPECT_EQ(0u, AnyRequests());
}

// For a random user only the right end of button 0's rectangle reacts. With a width of 200 the
// last tap lands at 200 / 5 * 4 + 10 = 170, past the first four fifths.
TEST_F(ResultSocialTest, RandomUserLayerHasOneShiftedButton)
{
    Me(0);
    Friend(9, 1000, 0, true);
    SceneResult* result = SettleOnTarget();
    ASSERT_NE(nullptr, result);
    ASSERT_TRUE(RunToRankUpButtons(result));
    const VtRect back = result->GetRankUpButtonRect(0);
    TapAt(back, 10.0);
    TapAt(result->GetRankUpButtonRect(1), 60.0);
    EXPECT_EQ(SceneResult::kRankUpStep, result->GetFlowStep()) << "the left part and button 1 are not buttons";
    TapAt(back, back.width / 5 * 4 + 10.0);
    EXPECT_NE(SceneResult::kRankUpStep, result->GetFlowStep());
    m_world.Frames(2);
    // There is no network record to write to, so leaving the layer sends nothing.
    EXPECT_EQ(0u, AnyRequests());
}

TEST_F(ResultSocialTest, SupportFriendsAreThankedOnePerAnswer)
{
    // The player already has the score this battle gives, so no rank improves and the rank-up
    // layer stays out of the way of the thanks box.
    Me(kStageScore);
    Social()->SetSelectedFriend(0, Friend(11, 0));
    Social()->SetSelectedFriend(1, Friend(12, 0));
    SettleOnTarget();
    ASSERT_TRUE(RunToButtonsReady());
    m_world.Frame();
    auto box = PopupOfType(kPopupMessageBox);
    ASSERT_TRUE(box.has_value());
    ASSERT_TRUE(testsupport::PopupInspector::ClickButton(box->handle, PopupWindow::kMessageButton));
    m_world.Frame();
    // The slot is emptied as soon as the thanks is sent, so the same friend is not thanked twice.
    EXPECT_EQ(nullptr, Social()->GetSelectedFriend(0));
    SceneResult* result = BattleWorld::Result();
    ASSERT_NE(nullptr, result);
    EXPECT_TRUE(result->IsAwaitingSocialEvent());
    EXPECT_FALSE(PopupOfType(kPopupMessageBox).has_value());

    // Facebook's answer to the request brings the box back for the second friend.
    ASSERT_TRUE(m_world.RunUntil([] { return PopupOfType(kPopupMessageBox).has_value(); }, 60));
    // The answer ends the wait and brings the second box, and up to this point only friend 11 has
    // been written to.
    EXPECT_FALSE(result->IsAwaitingSocialEvent());
    EXPECT_EQ(1u, RequestsTo(11));
    EXPECT_EQ(0u, RequestsTo(12));
    box = PopupOfType(kPopupMessageBox);
    ASSERT_TRUE(testsupport::PopupInspector::ClickButton(box->handle, PopupWindow::kMessageButton));
    EXPECT_TRUE(m_world.RunUntil([] { return RequestsTo(12) == 1; }, 60));
    // Nobody is left to thank after the second request, so the scene does not start another wait.
    EXPECT_FALSE(result->IsAwaitingSocialEvent());
}

TEST_F(ResultSocialTest, OnlyAnAnswerEndsTheSocialWaitOrFifteenSecondsWithoutOne)
{
    // Replaces the automatic success from SetUp, so the dialog stays open and no answer ever
    // arrives.
    facebook.DialogPending("apprequests");
    Me(kStageScore);
    Social()->SetSelectedFriend(0, Friend(11, 0));
    Social()->SetSelectedFriend(1, Friend(12, 0));
    SettleOnTarget();
    ASSERT_TRUE(RunToButtonsReady());
    m_world.Frame();
    auto box = PopupOfType(kPopupMessageBox);
    ASSERT_TRUE(box.has_value());
    ASSERT_TRUE(testsupport::PopupInspector::ClickButton(box->handle, PopupWindow::kMessageButton));
    m_world.Frame();
    SceneResult* result = BattleWorld::Result();
    ASSERT_NE(nullptr, result);
    ASSERT_TRUE(result->IsAwaitingSocialEvent());
    // An event with another code must not be taken for the answer to the request.
    Social()->GetNetwork()->PushEvent(7);
    m_world.Frame();
    EXPECT_TRUE(result->IsAwaitingSocialEvent()) << "other codes keep the wait";
    // 14 seconds at 60 frames per second, just short of the limit. The wait must last through them
    // and end within the next two seconds, which brackets the fifteen.
    m_world.Frames(14 * 60);
    EXPECT_TRUE(result->IsAwaitingSocialEvent());
    EXPECT_TRUE(m_world.RunUntil([result] { return !result->IsAwaitingSocialEvent(); }, 2 * 60));
    EXPECT_EQ(1u, m_world.Log().Count("did not answer"));
    // Giving up differs from an answer: the second friend's box must not open and friend 12 gets
    // no request.
    m_world.Frames(2);
    EXPECT_FALSE(PopupOfType(kPopupMessageBox).has_value()) << "the box does not come back";
    EXPECT_EQ(1u, RequestsTo(11));
    EXPECT_EQ(0u, RequestsTo(12));
}

TEST_F(ResultSocialTest, ThanksBoxCloseSendsNothingAndPlaceholdersAreNotThanked)
{
    Me(kStageScore);
    Social()->SetSelectedFriend(0, Friend(11, 0));
    SettleOnTarget();
    ASSERT_TRUE(RunToButtonsReady());
    m_world.Frame();
    auto box = PopupOfType(kPopupMessageBox);
    ASSERT_TRUE(box.has_value());
    ASSERT_TRUE(testsupport::PopupInspector::ClickButton(box->handle, PopupWindow::kCloseButton));
    m_world.Frame();
    // Further frames for a late request or a second box to show up, before both are ruled out.
    m_world.Frames(2);
    EXPECT_EQ(0u, AnyRequests());
    EXPECT_FALSE(PopupOfType(kPopupMessageBox).has_value());

    // The only supporter is now a placeholder, so there is nobody to thank and the box must not
    // open at all.
    Social()->SetSelectedFriend(0, Friend(13, 0, 1));
    SettleOnTarget();
    ASSERT_TRUE(RunToButtonsReady());
    m_world.Frame();
    EXPECT_FALSE(PopupOfType(kPopupMessageBox).has_value()) << "no real friend supported the battle";
}

TEST_F(ResultSocialTest, TopRankCardOffersTheMessageThenLeavesForTheLobby)
{
    // A plain format makes the sentence predictable whatever the game's text table holds.
    m_world.OverrideText("ranking_winback", "%d-%d %s");
    Me(kStageScore);
    Friend(77, 0);
    // Friend 77 holds the top record with 10, so the 2000 of this battle takes it and gives the
    // card someone to name.
    WriteRankFile(1, {{77, 0, 10}}, {{kSelf, 0, 10}});
    SceneResult* result = SettleOnTarget();
    ASSERT_NE(nullptr, result);
    ASSERT_TRUE(RunToButtonsReady());
    result->GetNextButton()->ForceClick();
    ASSERT_TRUE(m_world.RunUntil([] { return PopupOfType(kPopupStageTopRank).has_value(); }, 300));
    EXPECT_EQ(-1, result->GetLeftTo()) << "the card comes before the lobby";
    const int handle = PopupOfType(kPopupStageTopRank)->handle;
    const auto* card = PopupManager::GetInstance()->FindPopupAs<PopupStageTopRank>(handle, kPopupStageTopRank);
    ASSERT_NE(nullptr, card);
    // World and stage are shown counting from 1, so world 1 stage 0 reads 2-1.
    EXPECT_EQ("2-1 friend77", card->GetSentence());

    m_world.Frames(30);
    // The tap lands at 325, 345 on the card, which both sends the message and lets the scene go on
    // to the lobby.
    Tap(400 - 80 + 5, 240 + 100 + 5);
    ASSERT_TRUE(RunToScene(ResultTestBed::kLobbyScene, 60));
    // The request may come out only after the change of scene, so it is waited for separately from
    // the lobby.
    EXPECT_TRUE(m_world.RunUntil([] { return RequestsTo(77) == 1; }, 60));
}

TEST_F(ResultSocialTest, DefenceStageOfTheReplyCountsInTheOwnRankingEntry)
{
    // The reply's defence stage is kept; a clear counts in the own ranking entry.
    UseFake();
    XmlReply reply;
    reply.Int("bySuccess", 1)
        .Int("byClear", 1)
        .Int("byWorldIndex", 1)
        .Int("byStageIndex", 0)
        .Int("nPlayTime", 40)
        .Int("byScoreStar", 3)
        .Int("nClearCount", 1)
        .Int("cR_Type", -1)
        .Int("nTotalBlue", 100)
        .Int("nDefenseStage", 7)
        .Int("nBossPetBit", 0);
    // Queued before the battle opens, so the result uses this reply and not one the fake makes up.
    m_fake.Server().QueueReply("game_result_info", reply);
    Outcome(1, 0, true, 40.0, kDamage);
    SceneResult* result = Open();
    ASSERT_NE(nullptr, result);
    ASSERT_TRUE(m_world.RunUntil([result] { return result->GetStars() > 0; }, 300));
    EXPECT_EQ(7, User()->GetDefenceProgress());
    const OwnRankingEntry* entry = Social()->GetOwnRankingEntry();
    // SetUp emptied the entry, so one clear gives exactly 1, with the 3 stars of the reply and the
    // score the scene worked out.
    EXPECT_EQ(1, entry->clearCount);
    EXPECT_EQ(3, entry->stars);
    EXPECT_EQ(result->GetStageScore(), entry->score);
}

// No fake server is used, so the device settles the battle: the progress goes from 7 to 8 and the
// clear count from 1 to 2.
TEST_F(ResultSocialTest, DefenceClearSettledOnTheDeviceAdvancesByOne)
{
    User()->SetDefenceProgress(7);
    Social()->GetOwnRankingEntry()->clearCount = 1;
    // Points at the manager's own entry, so the checks at the end read the values the result has
    // written by then.
    const OwnRankingEntry* entry = Social()->GetOwnRankingEntry();
    BattleWorld::AddStage(101, 0);
    Outcome(101, 0, true, 10.0, kDamage);
    User()->SetDefenceStage(true);
    // The battle ends with 800 of 1000 defence points left, so it counts as held.
    User()->GetBattle()->defenceMaxHp = 1000;
    User()->GetBattle()->defenceHp = 800;
    SceneResult* result = Open();
    ASSERT_NE(nullptr, result);
    // Kept in a variable so that the defence flag is reset before the assertion. An ASSERT that
    // failed first would leave the test with the flag still set.
    const bool interactive = RunToInteractive();
    User()->SetDefenceStage(false);
    ASSERT_TRUE(interactive);
    ASSERT_TRUE(result->IsSettledLocally());
    EXPECT_EQ(8, User()->GetDefenceProgress());
    EXPECT_EQ(2, entry->clearCount);
    EXPECT_EQ(result->GetStars(), entry->stars);
}

} // namespace
