// The defence page on the loopback game server: the ranking reply with the player's defence
// state and the manager's cache, the grade and event messages, the weekly reward notices and
// the step purchase.

#include "game/foundation/player/DefenceModeState.h"
#include "game/foundation/player/PlayerValues.h"
#include "game/foundation/popups/PopupType.h"
#include "game/foundation/ui/TimeManager.h"
#include "game/popups/defence/PopupDefenceModeInfo.h"
#include "tests/game/social/SocialHubFixture.h"
#include "tests/support/net/XmlReply.h"

#include <algorithm>

namespace {

using socialhub::SocialHubFixture;
using testsupport::FakeRequestRecord;
using testsupport::SocialNetworkFixture;
using testsupport::XmlReply;

// These are the four lowest bits of the first world's mask. The mask has to be set before the hub
// opens. OpenRanked then checks that switching to the friends mode really lands on the defence
// page.
constexpr uint64_t kDefenceOpen = 15;

// The tests share one cast: the player and two friends. Ranking replies name Ann by her sequence
// number, while no reply in these tests names Bob, so he stands for the friend the server leaves
// unranked.
class SocialDefence : public SocialHubFixture {
  protected:
    void SetUp() override
    {
        SocialHubFixture::SetUp();
        // Server replies and the hub name messages by these keys, and the tests compare the texts
        // that appear on screen. A text changed here must be changed in the expectations too. The
        // table has to be written before the load below reads it.
        testsupport::TextTableWriter()
            .Add("serv_msg_101", "The server did not answer.")
            .Add("change_defencegrade", "Your grade changed.")
            .Add("defence_grade", "Grade")
            .Add("cant_defence_skip", "You are past that step.")
            .Add("skip_refused", "Not enough blue.")
            .Add("rank_refresh", "The ranking is being refreshed.")
            .Write(env.Bundle(), "string_en.xml");
        TextScript::GetInstance()->Load(0);
        // The last argument is the sequence number by which a ranking row finds its user. A row
        // with seq 11 goes to Ann, and a row with seq 77 finds nobody.
        me = SocialNetworkFixture::SetOwnUser(900, "Me", 42);
        ann = SocialNetworkFixture::AddFriend(501, "Ann", 11);
        bob = SocialNetworkFixture::AddFriend(502, "Bob", 12);
    }

    // Holds only the player's own standing. Callers chain friend rows, currencies or messages onto
    // it, so whatever a test does not add is absent from the reply.
    static XmlReply Standing(int grade, int level, int score)
    {
        return XmlReply().Int("mygrade", grade).Int("mygamelv", level).Int("myscore", score);
    }

    // The defence page shown with the ranking reply handled.
    PopupSocial* OpenRanked(const XmlReply& reply)
    {
        // The mask and the queued reply must both be in place before SetMode, because that call
        // sends the ranking request.
        SetFirstWorldMask(kDefenceOpen);
        server.QueueReply("defense_rank", reply);
        PopupSocial* hub = OpenHub();
        if (!hub)
            return nullptr;
        hub->SetMode(PopupSocial::kFriends);
        // EXPECT is used here because the ASSERT macros need a function that returns nothing.
        // Callers check the returned pointer for null instead.
        EXPECT_EQ(PopupSocial::kDefencePage, hub->GetPageKind());
        EXPECT_TRUE(FramesUntil([hub] { return hub->GetPendingRequestCount() == 0; }));
        return hub;
    }

    // The ranking again, as after another screen emptied the cache.
    void Rank(PopupSocial* hub, const XmlReply& reply)
    {
        // With records in the cache the page would be built from them and no request would go out,
        // so the queued reply would never be read.
        SocialManager::GetInstance()->ClearRecords();
        server.QueueReply("defense_rank", reply);
        hub->LoadPage(PopupSocial::kDefencePage);
        // A failure here leaves only this helper. The calling test goes on to its own checks.
        ASSERT_TRUE(FramesUntil([hub] { return hub->GetPendingRequestCount() == 0; }));
    }

    // Gives the first row of the user, or null when the page has none. Asking for a null user
    // finds a row without a user, which the first test uses to leave such a row out of its count.
    static SocialRow* RowOf(const PopupSocial& hub, const SocialUser* user)
    {
        for (SocialRow* row : hub.GetRows())
            if (row->user == user)
                return row;
        return nullptr;
    }

    // Counts in the manager's cache and not on the page, so a friend added twice by two replies
    // shows up as 2.
    static int CachedRowsOf(const SocialUser* user)
    {
        const auto& records = SocialManager::GetInstance()->GetRecords();
        return static_cast<int>(
            std::count_if(records.begin(), records.end(), [user](const auto& row) { return row->user == user; }));
    }

    // Collects the boxes that are open at the moment of the call. A test that wants only the
    // newest messages has to close the earlier boxes first.
    static std::vector<std::string> MessageTexts()
    {
        std::vector<std::string> texts;
        for (const auto& box : OpenOfType(socialhub::kPopupMessageBox))
            texts.push_back(box.text);
        return texts;
    }

    // Returns null both when no notice is open and when several are, so a non-null result also
    // proves that there is exactly one. The pointer leads into the open notice and must not be
    // used after it closes.
    static const DefenceRankInfo* ShownInfo()
    {
        const auto notices = OpenOfType(kPopupDefenceModeInfo);
        if (notices.size() != 1)
            return nullptr;
        auto* notice = Popups()->FindPopupAs<PopupDefenceModeInfo>(notices.front().handle, kPopupDefenceModeInfo);
        return notice ? &notice->GetInfo() : nullptr;
    }

    SocialUser* me = nullptr;
    SocialUser* ann = nullptr;
    SocialUser* bob = nullptr;
};

TEST_F(SocialDefence, TheRankingFillsThePageTheDefenceStateAndTheCacheForTheNextVisit)
{
    // Read before the request goes out. The deadline is counted from a later moment, so it can't
    // be smaller than this time plus the 3600 seconds of the reply, however many frames the wait
    // takes.
    const double before = TimeManager::GetInstance()->GetWallClock();
    // The reply carries leaf, blue and soul together, which is what lets the currencies be
    // applied. Its second row, seq 77, belongs to no friend and must not produce a record.
    PopupSocial* hub = OpenRanked(Standing(30, 4, 700)
                                      .Int("leaf", 111)
                                      .Int("blue", 222)
                                      .Int("soul", 3)
                                      .Int("needsoul", 6)
                                      .Int("mapworld", 101)
                                      .Int("mapstage", 2)
                                      .Int("time", 3600)
                                      .Int("mycrownicon", 2)
                                      .Row("data", {{"seq", "11"}, {"grade", "10"}, {"gamelv", "8"}, {"score", "900"}})
                                      .Row("data", {{"seq", "77"}, {"grade", "5"}, {"gamelv", "9"}, {"score", "990"}}));
    ASSERT_NE(nullptr, hub);
    SocialRow* own = RowOf(*hub, me);
    ASSERT_NE(nullptr, own);
    EXPECT_EQ(own, selectedRankRow);
    EXPECT_EQ(30, own->defenceGrade);
    EXPECT_EQ(2, own->crownIcon);
    EXPECT_EQ(700, me->m_nRankScore);
    EXPECT_EQ(900, RowOf(*hub, ann)->defenceScore);
    EXPECT_EQ(900, ann->m_nRankScore);
    const SocialRow* unlisted = RowOf(*hub, bob);
    ASSERT_NE(nullptr, unlisted);
    // Bob is missing from the reply but still gets a row, filled with grade 100, level 1 and score
    // 0.
    EXPECT_EQ((std::vector<int>{100, 1, 0}),
              (std::vector<int>{unlisted->defenceGrade, unlisted->defenceLevel, unlisted->defenceScore}));
    EXPECT_EQ(111, Player()->GetPlayerValues()->leaf);
    EXPECT_EQ(222, Player()->GetPlayerValues()->blue);
    const DefenceModeState* state = Player()->GetDefenceModeState();
    EXPECT_EQ((std::vector<int>{6, 101, 2}), (std::vector<int>{state->soulCost, state->world, state->stage}));
    EXPECT_GE(state->deadline, before + 3600);
    // The three records are the player, Ann and Bob. The row with seq 77 added none.
    EXPECT_EQ(3, SocialManager::GetInstance()->GetRecordCount());

    // A second hub builds the page from the cache.
    Popups()->ClosePopup(handle);
    PopupSocial* again = OpenHub();
    ASSERT_NE(nullptr, again);
    again->SetMode(PopupSocial::kFriends);
    Frames(2);
    // The count is still the one request of the first hub, which proves that the second page came
    // from the cache.
    EXPECT_EQ(1u, server.Requests().size());
    // A row without a user, if the page has one, is subtracted, so that only the three users are
    // counted.
    EXPECT_EQ(3u, again->GetRows().size() - (RowOf(*again, nullptr) ? 1 : 0));
    ASSERT_NE(nullptr, RowOf(*again, me));
    // The selection has to point to the player's row on the new page, just as it did when the
    // ranking came from the server.
    EXPECT_EQ(RowOf(*again, me), selectedRankRow);
    EXPECT_EQ(900, RowOf(*again, ann)->defenceScore);
}

TEST_F(SocialDefence, ARankingWithoutServerListsTheRealFriendsUnrankedAndClearsTheDefenceState)
{
    // A placeholder sits in the friend list like a real friend, so the unranked listing has to
    // pass over it.
    SocialUser* placeholder = SocialNetworkFixture::AddFriend(-1, "Helper", 0);
    placeholder->m_byPlaceholder = 1;
    DefenceModeState* state = Player()->GetDefenceModeState();
    // These values start above zero, so the zeros at the end show that the failed ranking reset
    // them.
    state->soulCost = 6;
    state->world = 101;
    SetFirstWorldMask(kDefenceOpen);
    // The document is well formed, but its root is client and not server. It is queued raw so that
    // exactly this root reaches the hub.
    server.QueueRawReply("defense_rank", "<?xml version=\"1.0\"?><client><ret>1</ret></client>");
    PopupSocial* hub = OpenHub();
    ASSERT_NE(nullptr, hub);
    hub->SetMode(PopupSocial::kFriends);
    ASSERT_TRUE(FramesUntil([hub] { return hub->GetPendingRequestCount() == 0; }));
    // Without a standing from the server there is nothing to show for the player, so only the
    // friends get rows.
    EXPECT_EQ(nullptr, RowOf(*hub, me));
    EXPECT_EQ(nullptr, RowOf(*hub, placeholder));
    for (const SocialUser* user : {ann, bob}) {
        SCOPED_TRACE(user->m_szNickname);
        const SocialRow* row = RowOf(*hub, user);
        ASSERT_NE(nullptr, row);
        EXPECT_EQ(100, row->defenceGrade);
        EXPECT_EQ(1, CachedRowsOf(user));
    }
    EXPECT_EQ((std::vector<int>{0, 0, 0}), (std::vector<int>{state->soulCost, state->world, state->stage}));
}

TEST_F(SocialDefence, TwoRankingsInFlightLeaveEachFriendOnce)
{
    SetFirstWorldMask(kDefenceOpen);
    const XmlReply reply =
        Standing(30, 4, 700).Row("data", {{"seq", "11"}, {"grade", "10"}, {"gamelv", "8"}, {"score", "900"}});
    // One reply is queued for each of the two requests. Both carry the same ranking, so the second
    // one must find the users already recorded and add nobody again.
    server.QueueReply("defense_rank", reply);
    server.QueueReply("defense_rank", reply);
    PopupSocial* hub = OpenHub();
    ASSERT_NE(nullptr, hub);
    hub->SetMode(PopupSocial::kFriends);
    hub->LoadPage(PopupSocial::kDefencePage);
    // Both requests have to be under way before either reply is handled. If the first were already
    // answered, the second page would come from the cache and the test would prove nothing.
    ASSERT_EQ(2u, hub->GetPendingRequestCount());
    ASSERT_TRUE(FramesUntil([hub] { return hub->GetPendingRequestCount() == 0; }));
    for (const SocialUser* user : {me, ann, bob}) {
        SCOPED_TRACE(user->m_szNickname);
        EXPECT_EQ(1, CachedRowsOf(user));
        EXPECT_NE(nullptr, RowOf(*hub, user));
    }
}

TEST_F(SocialDefence, GradeAndEventMessagesCompareWithThePreviousRankingOfTheRun)
{
    PopupSocial* hub = OpenRanked(Standing(30, 4, 700).Int("eventstep", 4).Text("eventmsg", "Step four reached!"));
    ASSERT_NE(nullptr, hub);
    EXPECT_TRUE(MessageTexts().empty()) << "the first ranking of a run shows nothing";

    // Against the ranking before, the grade goes from 30 to 20 and the level from 4 to 5, which
    // reaches event step 5. Both changes therefore bring a message.
    Rank(hub, Standing(20, 5, 800).Int("eventstep", 5).Text("eventmsg", "Step five reached!"));
    const std::vector<std::string> texts = MessageTexts();
    // The texts are searched for one by one, so the order in which the two boxes open does not
    // matter.
    EXPECT_NE(texts.end(), std::find(texts.begin(), texts.end(), "Step five reached!"));
    EXPECT_NE(texts.end(), std::find(texts.begin(), texts.end(), "Your grade changed.\r\nGrade 30% >>> Grade 20%"));

    // Boxes left open from the second ranking would be counted again in the check after the third.
    for (const auto& box : OpenOfType(socialhub::kPopupMessageBox))
        Popups()->ClosePopup(box.handle);
    Rank(hub, Standing(20, 5, 800).Int("eventstep", 5).Text("eventmsg", "Step five reached!"));
    EXPECT_TRUE(MessageTexts().empty()) << "same grade, and the level was already reached";
}

TEST_F(SocialDefence, StepPurchasesFillTenEntriesAndARefreshListsOnlyThePlayer)
{
    std::vector<XmlReply::Fields> steps;
    XmlReply reply = Standing(30, 4, 700).Text("rankrefreshmsg", "rank_refresh");
    // Twelve steps are sent for ten entries. Step i costs 10 * i blue, so the last entry, index 9,
    // must hold step 10 at 100 blue, and steps 11 and 12 find no place.
    for (int i = 1; i <= 12; ++i)
        reply.Row("stepbuydata", {{"step", std::to_string(i)}, {"priceblue", std::to_string(10 * i)}});
    reply.Row("data", {{"seq", "11"}, {"grade", "10"}, {"gamelv", "8"}, {"score", "900"}});
    PopupSocial* hub = OpenRanked(reply);
    ASSERT_NE(nullptr, hub);
    const SocialManager::StepBuyEntries& entries = SocialManager::GetInstance()->GetStepBuyEntries();
    EXPECT_TRUE(entries[9].enabled);
    EXPECT_EQ(10, entries[9].step);
    EXPECT_EQ(100, entries[9].bluePrice);
    // Ann is a friend and has a row in the reply, yet the refresh message keeps everyone but the
    // player off the page.
    ASSERT_EQ(1u, hub->GetRows().size());
    EXPECT_EQ(me, hub->GetRows().front()->user);
    EXPECT_EQ((std::vector<std::string>{"The ranking is being refreshed."}), MessageTexts());
}

TEST_F(SocialDefence, TheFinishedWeekIsAskedForUntilThePlayerWasRanked)
{
    // In the first case the week is due (7 against 6) but the mask is not enough: 4082 lacks bits
    // 0, 2 and 3 of the twelve set in 4095. In the second case the mask is enough but week 7 is
    // already acknowledged. Only the third case meets both conditions.
    struct Case {
        uint64_t mask;
        int acknowledged;
        bool asked;
    };
    Player()->GetWorldEvents()->SetDefenceWeekNumber(7);
    for (const Case& c : {Case{4082, 6, false}, Case{4095, 7, false}, Case{4095, 6, true}}) {
        SCOPED_TRACE(c.mask);
        Player()->GetWorldEvents()->SetDefenceWeekAcknowledged(c.acknowledged);
        SetFirstWorldMask(c.mask);
        // The first two rounds leave their reply unused. All three replies are alike, so it makes
        // no difference which one the last round receives.
        server.QueueReply("defense_rewardlastweek", XmlReply().Int("isplayer", 0).Int("myrank", 3).Int("mygrade", 12));
        PopupSocial* hub = OpenHub();
        ASSERT_NE(nullptr, hub);
        EXPECT_EQ(c.asked ? 1u : 0u, hub->GetPendingRequestCount());
        ASSERT_TRUE(FramesUntil([hub] { return hub->GetPendingRequestCount() == 0; }));
        Popups()->ClosePopup(handle);
    }
    // The asking case comes last and its notice outlives the closed hub, so it can still be
    // examined here.
    const DefenceRankInfo* info = ShownInfo();
    ASSERT_NE(nullptr, info);
    EXPECT_TRUE(info->lastWeek);
    EXPECT_EQ(3, info->rank);
    // The reply names no previous rank, and the notice then holds this value.
    EXPECT_EQ(1000000, info->previousRank);
    EXPECT_EQ(6, Player()->GetWorldEvents()->GetDefenceWeekAcknowledged()) << "not ranked: asked again";
}

TEST_F(SocialDefence, RewardRowsFollowTheirElementsAndSkipIncompleteOnes)
{
    SetFirstWorldMask(4095);
    Player()->GetWorldEvents()->SetDefenceWeekNumber(7);
    XmlReply reply = XmlReply().Int("isplayer", 1).Int("myrank", 2).Int("mygrade", 5);
    // Each row's grade is its index plus one, so a grade tells which element filled a place. The
    // row at index 2 lacks soul and counts as incomplete.
    for (int k = 0; k < 11; ++k) {
        XmlReply::Fields fields = {
            {"grade", std::to_string(k + 1)},     {"pet", "1"}, {"petlevel", "2"}, {"leaf", "3"}, {"blue", "4"},
            {"nickname", "N" + std::to_string(k)}};
        if (k != 2)
            fields.push_back({"soul", "5"});
        reply.Row("data", fields);
    }
    server.QueueReply("defense_rewardlastweek", reply);
    PopupSocial* hub = OpenHub();
    ASSERT_NE(nullptr, hub);
    ASSERT_TRUE(FramesUntil([hub] { return hub->GetPendingRequestCount() == 0; }));
    const DefenceRankInfo* info = ShownInfo();
    ASSERT_NE(nullptr, info);
    EXPECT_EQ(1, info->rows[0].grade);
    // The incomplete element leaves its own place empty and the later ones do not move up: index 3
    // still holds grade 4, not index 2.
    EXPECT_EQ(0, info->rows[2].grade);
    EXPECT_STREQ("", info->rows[2].nickname);
    EXPECT_EQ(4, info->rows[3].grade);
    EXPECT_EQ(9, info->rows[8].grade);
    EXPECT_STREQ("N8", info->rows[8].nickname);
    // With isplayer at 1 the week is acknowledged, unlike in the test before, where 0 left it
    // open.
    EXPECT_EQ(7, Player()->GetWorldEvents()->GetDefenceWeekAcknowledged());
}

TEST_F(SocialDefence, TheStepPurchaseRefusesLocallyOrShowsTheServersRefusal)
{
    PopupSocial* hub = OpenRanked(
        Standing(30, 4, 700).Row("data", {{"seq", "11"}, {"grade", "10"}, {"gamelv", "8"}, {"score", "900"}}));
    ASSERT_NE(nullptr, hub);
    // Keeps the row pointers themselves, so the comparison at the end notices rows that were
    // replaced as well as rows that moved.
    const std::vector<SocialRow*> order = hub->GetRows();

    // The player already stands at level 4, so step 4 is refused without asking the server. The
    // only request so far is the ranking.
    hub->BuyDefenceStep(4);
    EXPECT_EQ(1u, server.Requests().size());
    EXPECT_EQ((std::vector<std::string>{"You are past that step."}), MessageTexts());

    // The refusal names a text key, and the box has to show the text behind it.
    server.QueueReply("defense_buy", XmlReply().Int("ret", 1).Text("retmsg", "skip_refused"));
    hub->BuyDefenceStep(6);
    ASSERT_TRUE(FramesUntil([hub] { return hub->GetPendingRequestCount() == 0; }));
    // The whole list is compared, so the message of the local refusal must be gone by now.
    EXPECT_EQ((std::vector<std::string>{"Not enough blue."}), MessageTexts());
    const auto boxes = OpenOfType(socialhub::kPopupMessageBox);
    EXPECT_EQ((std::vector<int>{PopupWindow::kMessageButton, PopupWindow::kCloseButton}), boxes.front().ButtonIds());

    // This reply accepts the step and brings a new standing, but names blue alone of the three
    // currencies.
    server.QueueReply("defense_buy", Standing(25, 6, 1000).Int("blue", 5));
    hub->BuyDefenceStep(6);
    ASSERT_TRUE(FramesUntil([hub] { return hub->GetPendingRequestCount() == 0; }));
    FakeRequestRecord request;
    ASSERT_TRUE(server.WaitFor("defense_buy", testsupport::kWaitLimitSeconds, &request));
    // Both purchases that reached the server asked for step 6, so the check holds for either
    // record.
    EXPECT_EQ("6", request.params["step"]);
    EXPECT_EQ(6, RowOf(*hub, me)->defenceLevel);
    EXPECT_EQ(1000, RowOf(*hub, me)->defenceScore);
    // The score rises from 700 to 1000 and passes Ann's 900, yet the rows keep their places. The
    // player's row is updated where it stands.
    EXPECT_EQ(order, hub->GetRows()) << "not sorted again";
    EXPECT_NE(5, Player()->GetPlayerValues()->blue) << "blue without leaf and soul is not applied";
}

} // namespace
