// The stage ranking and last week's ranking on the loopback game server: the order and ranks
// of the rows, the rows a reply names, the reward and the currencies of last week, the
// badges, header and score texts read back from pixels, the thumb, the close button and
// when profile pictures are asked for.

#include "game/foundation/player/PlayerValues.h"
#include "game/foundation/popups/PopupType.h"
#include "game/foundation/requests/HttpRequestId.h"
#include "game/foundation/requests/RXHttp.h"
#include "game/foundation/requests/RXHttpRequest.h"
#include "game/foundation/requests/RequestParams.h"
#include "game/foundation/ui/TimeManager.h"
#include "game/social/popups/PopupSocialLastWeekRank.h"
#include "game/social/popups/PopupStageRanking.h"
#include "game/startup/SceneUpdate.h"
#include "tests/game/social/SocialHubScreenFixture.h"
#include "tests/support/net/RankingReplies.h"
#include "tests/support/sprites/UiSpriteFixtures.h"

#include <cstdlib>

namespace {

using socialhub::SocialHubScreenFixture;
using testsupport::FakeRequestRecord;
using testsupport::LobbyTestEnvironment;
using testsupport::RankingReplies;
using testsupport::SocialNetworkFixture;
using testsupport::XmlReply;
using Rank = RankingReplies::Rank;

// Asks the base fixture for readable pixels, because the badge and header tests compare drawn
// colours. The helpers open one of the two rankings, wait for its reply and turn rows, thumb and
// glyphs into values a test can compare.
class FriendRanking : public SocialHubScreenFixture {
  protected:
    FriendRanking() : SocialHubScreenFixture(Pixels::Read) {}

    // Distance from one row to the next: the row's height plus a gap of 5.
    static constexpr double RowPitch() { return testsupport::SocialSpriteFixtures::kRowHeight + 5; }

    void SetUp() override
    {
        SocialHubScreenFixture::SetUp();
        // The table must be in the bundle before TextScript loads it below. The sentence has a %s
        // for the currency's name and a %d for the amount, so type 0 with 30 reads "You won leaf:
        // 30."
        testsupport::TextTableWriter()
            .Add("get_weekrank", "You won %s: %d.")
            .Add("get_leaf_weekrank", "leaf")
            .Add("get_blue_weekrank", "blue")
            .Add("get_soul_weekrank", "soul")
            .Add("get_not_weekrank", "No reward this week.")
            .Write(env.Bundle(), "string_en.xml");
        TextScript::GetInstance()->Load(0);
    }

    // Opens the stage ranking of (world, stage), lets the server answer `reply` and the
    // opening pulse end.
    PopupStageRanking* OpenStageRanking(int world, int stage, const XmlReply& reply)
    {
        // Queued before the request goes out, so the server has this reply at hand when the
        // request arrives.
        server.QueueReply("stagerank", reply);
        rankingHandle = Popups()->OpenPopup(kPopupStageRanking, 0, "");
        auto* ranking = Popups()->FindPopupAs<PopupStageRanking>(rankingHandle, kPopupStageRanking);
        // A popup that cannot be found is handed on as null; the tests assert on that before they
        // touch the list.
        if (!ranking)
            return nullptr;
        ranking->SetWorldStage(world, stage);
        ranking->RequestStageRank(world, stage);
        AnswerArrives("stagerank");
        return ranking;
    }

    // Last week's ranking as the social hub opens it with the server's reply.
    PopupSocialLastWeekRank* OpenLastWeek(const XmlReply& reply)
    {
        Player()->SetCrossPromotionState(2);
        // The player's week starts at 11 and rankWeekNumber at 12. Because they differ, a test can
        // see whether a reply wrote both, one or neither.
        Player()->SetLastWeekRankWeek(11);
        rankWeekNumber = 12;
        SetFirstWorldMask(4095);
        server.QueueReply("lastweekrank", reply);
        PopupSocial* hub = OpenHub();
        if (!hub)
            return nullptr;
        hub->LoadPage(PopupSocial::kRankingPage);
        // The popup is looked up only when the hub has no request left, since it opens with the
        // server's reply.
        FramesUntil([hub] { return hub->GetPendingRequestCount() == 0; });
        const auto rankings = OpenOfType(kPopupSocialLastWeekRank);
        // Exactly one ranking must be open. A popup left over from an earlier round would make
        // this return null, so a test that calls this repeatedly closes everything in between.
        if (rankings.size() != 1)
            return nullptr;
        rankingHandle = rankings.front().handle;
        Frames(20);
        return Popups()->FindPopupAs<PopupSocialLastWeekRank>(rankingHandle, kPopupSocialLastWeekRank);
    }

    // Waits for two things: the server has seen the script's request, and no transfer is running.
    // The second alone could already hold before the request has started. The 20 frames after that
    // let the popup take the reply and finish its opening pulse.
    void AnswerArrives(const std::string& script)
    {
        FramesUntil([&] { return server.WaitFor(script, 0) && !RXHttp::GetInstance()->IsTransferRunning(); });
        Frames(20);
    }

    // Reduces the entries to (user, rank) pairs in list order, so one comparison checks both the
    // sorting and the ranks. Users are compared by pointer.
    static std::vector<std::pair<SocialUser*, int>> Rows(const FriendRankingList& list)
    {
        std::vector<std::pair<SocialUser*, int>> rows;
        for (const auto& entry : list.GetEntries())
            rows.emplace_back(entry->user, entry->rank);
        return rows;
    }

    // Tells which glyph was drawn by its colour: the pixel at (x, y) has to match the colour the
    // sprite fixture gives this glyph of this font. Each channel may be off by 3, and alpha is not
    // compared.
    bool ShowsGlyph(double x, double y, int font, int glyph)
    {
        const testsupport::Rgba pixel = env.PixelAt(x, y);
        const testsupport::BoxColor ink = testsupport::UiSpriteFixtures::GlyphColor(font, glyph);
        return std::abs(pixel.r - ink.r) <= 3 && std::abs(pixel.g - ink.g) <= 3 && std::abs(pixel.b - ink.b) <= 3;
    }

    // Drags the thumb from its centre to the height `y` and lifts the finger there, slowing
    // down at the end as a finger does (a finger lifted while fast flicks the list on).
    void DragThumb(const FriendRankingList& list, double y)
    {
        const VtPoint start = Centre(list.GetThumbRect());
        // The last move covers 2 units in the direction of the drag. From 100 to 200 the finger
        // goes 100, 198, 200; from 200 to 100 it goes 200, 102, 100.
        const double lastStep = y > start.y ? 2 : -2;
        env.Touch(LobbyTestEnvironment::kBegan, start);
        env.Touch(LobbyTestEnvironment::kMoved, VtPoint::Make(start.x, y - lastStep));
        env.Touch(LobbyTestEnvironment::kMoved, VtPoint::Make(start.x, y));
        env.Touch(LobbyTestEnvironment::kEnded, VtPoint::Make(start.x, y));
    }

    // `count` friends with seqs 101 on, ranked by scores counting down from `topScore` - 1.
    std::vector<Rank> AddRankedFriends(int count, int topScore)
    {
        // With count 99 and topScore 1000 the scores run from 999 down to 901. An own score equal
        // to topScore therefore ranks first, and friend i gets rank i + 1.
        std::vector<Rank> ranks;
        for (int i = 1; i <= count; ++i) {
            friends.push_back(SocialNetworkFixture::AddFriend(600 + i, "Friend", 100 + i));
            ranks.push_back({100 + i, topScore - i});
        }
        return ranks;
    }

    // Height of the middle of the row with this zero-based index at the current scroll offset.
    // Rank 1 is index 0. It must be called again after each scroll, as the offset is part of the
    // result.
    static double RowCentre(const FriendRankingList& list, int index)
    {
        return list.GetListRect().y + list.GetRowHeight() / 2 - list.GetScrollOffset() + index * RowPitch();
    }

    // Handle of the ranking opened last, or -1 before the first one. Tests that open several in a
    // loop close the popup through it.
    PopupHandle rankingHandle = -1;
    std::vector<SocialUser*> friends;
};

// B leads with 7, and the own row and A tie at 5. The own row stays ahead of A, and the tied rows
// get ranks 2 and 3 instead of sharing 2.
TEST_F(FriendRanking, EqualScoresKeepArrivalOrderAndRanksCountOnByPosition)
{
    SocialUser* a = SocialNetworkFixture::AddFriend(501, "A", 11);
    SocialUser* b = SocialNetworkFixture::AddFriend(502, "B", 12);
    PopupStageRanking* ranking = OpenStageRanking(0, 0, RankingReplies::StageRanking(5, {{11, 5}, {12, 7}}));
    ASSERT_NE(nullptr, ranking);
    const std::vector<std::pair<SocialUser*, int>> expected = {{b, 1}, {me, 2}, {a, 3}};
    EXPECT_EQ(expected, Rows(ranking->GetList()));
    FakeRequestRecord request;
    // The request is read back from the server to check that it carried the own user's seq and
    // email and the zero-based world.
    ASSERT_TRUE(server.WaitFor("stagerank", 0, &request));
    EXPECT_EQ("42", request.params.at("seq"));
    EXPECT_EQ("player@example", request.params.at("email"));
    EXPECT_EQ("0", request.params.at("world"));
}

// Runs one table of replies against the same four friends. The names are compared in list order,
// so each case also checks the sorting by score.
TEST_F(FriendRanking, RepliesAddOnlyTheRowsTheyNameCompletely)
{
    struct Case {
        const char* what;
        // An empty optional stands for a reply that leaves the figure out, which is not the same
        // as one that sends 0.
        std::optional<int> myscore;
        std::vector<Rank> ranks;
        std::vector<const char*> expected;
    };
    const Case cases[] = {
        {"no rank elements: only the own row", 300, {}, {"Me"}},
        {"no myscore: the own row counts 0", std::nullopt, {{11, 5}}, {"A", "Me"}},
        {"a seq shared by two friends adds the first", 1, {{21, 9}}, {"Twin 1", "Me"}},
        {"an element without score or seq is skipped",
         1,
         {{11, std::nullopt}, {std::nullopt, 4}, {12, 2}},
         {"B", "Me"}},
        {"a seq no friend has adds nothing", 1, {{99, 50}}, {"Me"}},
    };
    SocialNetworkFixture::AddFriend(501, "A", 11);
    SocialNetworkFixture::AddFriend(502, "B", 12);
    // Both twins have seq 21, and the one added first is the one a reply finds.
    SocialNetworkFixture::AddFriend(503, "Twin 1", 21);
    SocialNetworkFixture::AddFriend(504, "Twin 2", 21);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PopupStageRanking* ranking = OpenStageRanking(0, 0, RankingReplies::StageRanking(c.myscore, c.ranks));
        ASSERT_NE(nullptr, ranking);
        std::vector<const char*> names;
        for (const auto& entry : ranking->GetList().GetEntries())
            names.push_back(entry->user->m_szNickname);
        ASSERT_EQ(c.expected.size(), names.size());
        for (size_t i = 0; i < names.size(); ++i)
            EXPECT_STREQ(c.expected[i], names[i]);
        // The best row has rank 1 even when the own row is the only one.
        EXPECT_EQ(1, ranking->GetList().GetEntries().front()->rank);
        // Closed before the next case, with a frame for the popup manager to act on it, so every
        // case works on a popup of its own.
        Popups()->ClosePopup(rankingHandle);
        Frame();
    }
}

TEST_F(FriendRanking, TakesOnlyItsOwnReplyAndAReplyWithoutServerChangesNothing)
{
    RXHttp* http = RXHttp::GetInstance();
    // The other screen's request goes out first, so its response is already in RXHttp's hands
    // while the ranking looks for its own. Finding it at the end shows that the ranking picks
    // responses by request id.
    server.QueueReply("other_screen", XmlReply().Int("ret", 1));
    const std::string otherUrl = server.GameBase() + "other_screen.php";
    http->Request(HP_RANK_USER_DETAIL, otherUrl.c_str(), RequestParams());
    // A raw body that cannot be read as a reply. The ranking then adds no row at all, unlike a
    // readable reply without ranks, which still gives the own row.
    server.QueueRawReply("stagerank", "not a reply");
    rankingHandle = Popups()->OpenPopup(kPopupStageRanking, 0, "");
    auto* ranking = Popups()->FindPopupAs<PopupStageRanking>(rankingHandle, kPopupStageRanking);
    ASSERT_NE(nullptr, ranking);
    ranking->RequestStageRank(0, 3);
    AnswerArrives("stagerank");
    EXPECT_TRUE(ranking->GetList().GetEntries().empty()) << "not even the own row";
    EXPECT_TRUE(ranking->IsAlive()) << "no message; the popup stays until closed";
    EXPECT_NE(nullptr, http->TakeResponseById(HP_RANK_USER_DETAIL)) << "another screen's reply stays for it";
}

TEST_F(FriendRanking, LastWeekTakesCurrenciesAndWeekAndShowsTheRewardOnlyWhenTheServerSaysSo)
{
    struct Case {
        int ret;
        int rewardType;
        int reward;
        int expectedType;
        const char* text;
    };
    // With ret 0 the type stays -1 and the text empty, although the reply names type 1 and 30.
    // With ret 1 the type is stored as sent: type 0 with 30 gives the sentence, an amount of 0
    // gives the no-reward text, and type 7, which has no currency name, gives an empty text.
    const Case cases[] = {
        {0, 1, 30, -1, ""},
        {1, 0, 30, 0, "You won leaf: 30."},
        {1, 2, 0, 2, "No reward this week."},
        {1, 7, 30, 7, ""},
    };
    SocialUser* a = SocialNetworkFixture::AddFriend(501, "A", 11);
    for (const Case& c : cases) {
        // Puts both inputs into one number: ret 1 with type 7 is traced as 107.
        SCOPED_TRACE(c.ret * 100 + c.rewardType);
        // The reply built below sets no maximum, so the 9 can only survive if the popup passes the
        // current value back when it stores the soul figures.
        Player()->GetPlayerValues()->maxSoul = 9;
        RankingReplies::LastWeek week;
        week.ret = c.ret;
        week.weeknum = 12;
        week.leaf = 700;
        week.blue = 80;
        week.soul = 4;
        week.soulbonus = 2;
        week.rewardtype = c.rewardType;
        week.reward = c.reward;
        week.myscore = 10;
        // The second element names A again without a score. It must not add a second row or
        // disturb the first, so A appears once with rank 1.
        week.ranks = {{11, 20}, {11, std::nullopt}};
        PopupSocialLastWeekRank* ranking = OpenLastWeek(RankingReplies::LastWeekRanking(week));
        ASSERT_NE(nullptr, ranking);
        EXPECT_EQ(c.expectedType, ranking->GetRewardType());
        EXPECT_EQ(c.text, ranking->RewardText());
        const PlayerValues* values = Player()->GetPlayerValues();
        EXPECT_EQ(700, values->leaf);
        EXPECT_EQ(80, values->blue);
        EXPECT_EQ(4, values->soul);
        EXPECT_EQ(2, values->bonusSoul);
        EXPECT_EQ(9, values->maxSoul) << "the maximum is passed back unchanged";
        EXPECT_EQ(12, rankWeekNumber);
        EXPECT_EQ(12, Player()->GetLastWeekRankWeek());
        const std::vector<std::pair<SocialUser*, int>> expected = {{a, 1}, {me, 2}};
        EXPECT_EQ(expected, Rows(ranking->GetList()));
        // Closes the hub as well as the ranking, because OpenLastWeek opens a new hub and expects
        // to find a single ranking.
        Popups()->CloseAll();
        Frame();
    }
}

TEST_F(FriendRanking, LastWeekWithoutMyScoreKeepsTheWeeks)
{
    // These figures are set beforehand because the reply below holds only the week number and
    // leaf. They have to come through unchanged.
    Player()->SetBlue(80);
    Player()->SetSoul(4, 2, 9, -1);
    RankingReplies::LastWeek week;
    week.weeknum = 13;
    week.leaf = 5;
    PopupSocialLastWeekRank* ranking = OpenLastWeek(RankingReplies::LastWeekRanking(week));
    ASSERT_NE(nullptr, ranking);
    // The reply says week 13, yet both numbers keep their starting values. A missing myscore holds
    // back the weeks only: leaf is still taken over, and the own row is listed with score 0.
    EXPECT_EQ(12, rankWeekNumber);
    EXPECT_EQ(11, Player()->GetLastWeekRankWeek());
    EXPECT_EQ(5, Player()->GetPlayerValues()->leaf);
    EXPECT_EQ(80, Player()->GetPlayerValues()->blue) << "a figure the reply leaves out stays";
    EXPECT_EQ(4, Player()->GetPlayerValues()->soul);
    EXPECT_EQ(2, Player()->GetPlayerValues()->bonusSoul);
    ASSERT_EQ(1u, ranking->GetList().GetEntries().size());
    EXPECT_EQ(0, ranking->GetList().GetEntries().front()->score);
}

TEST_F(FriendRanking, ScoresGroupDigitsAndPutTheMinusBehind)
{
    // Commas go in from the right, three digits at a time, and the minus is added last: -1234
    // becomes "1,234-". The lowest int is included because its magnitude, 2147483648, does not fit
    // an int, so it cannot simply be negated. It is written as a subtraction for the same reason.
    const std::pair<int, const char*> cases[] = {
        {0, "0"},
        {999, "999"},
        {1000, "1,000"},
        {1234567, "1,234,567"},
        {-1234, "1,234-"},
        {-5, "5-"},
        {-2147483647 - 1, "2,147,483,648-"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.second, FriendRankingList::FormatScore(c.first)) << c.first;
}

TEST_F(FriendRanking, BadgesAndHeaderShowTheirNumbers)
{
    // 99 friends and the own row make 100 entries, which is just enough to show medals, a
    // two-digit rank and a three-digit rank in one list.
    const std::vector<Rank> ranks = AddRankedFriends(99, 1000);
    PopupStageRanking* ranking = OpenStageRanking(1, 27, RankingReplies::StageRanking(1000, ranks));
    ASSERT_NE(nullptr, ranking);
    const FriendRankingList& list = ranking->GetList();
    ASSERT_EQ(100u, list.GetEntries().size());
    const VtPoint centre = list.GetCentre();
    // Badge positions below are offsets from this x, 260 to the left of the panel's centre.
    const double badgeX = centre.x - 288 + 28;

    const double header = centre.y - list.GetPanelHeight() / 2 + 53;
    EXPECT_TRUE(ShowsGlyph(centre.x - 165 + 5, header, 9, 2)) << "world index 1 shows 2";
    EXPECT_TRUE(ShowsGlyph(centre.x - 25 + 5, header, 9, 8)) << "stage index 27 shows 8";
    // Ranks 1 to 3 draw sprites 29 to 31, one medal each, and must not draw sprite 32, the plate
    // that lower ranks get.
    for (int rank = 1; rank <= 3; ++rank) {
        SCOPED_TRACE(rank);
        EXPECT_TRUE(Shows(badgeX + 13, RowCentre(list, rank - 1), 28 + rank)) << "the medal";
        EXPECT_FALSE(Shows(badgeX - 10, RowCentre(list, rank - 1), 32)) << "no plate";
    }

    // Far enough down to bring the last rows into view.
    DragThumb(list, centre.y + 200);
    Frame();
    // The largest offset is the height of 100 rows less the visible height. It is asserted before
    // the pixels are read, since RowCentre builds on it.
    ASSERT_DOUBLE_EQ(100 * RowPitch() - list.GetListRect().height, list.GetScrollOffset());
    EXPECT_TRUE(Shows(badgeX - 11, RowCentre(list, 99), 32)) << "the plate";
    // The point in the middle of the badge hits the middle digit of 100, a 0. For 99 the point is
    // 9 further left, where the first of two digits lies.
    EXPECT_TRUE(ShowsGlyph(badgeX, RowCentre(list, 99), 1, 0)) << "rank 100 in font 1";
    EXPECT_TRUE(ShowsGlyph(badgeX - 9, RowCentre(list, 98), 0, 9)) << "rank 99 in font 0";
}

TEST_F(FriendRanking, TheThumbFollowsTheListAndADragMovesTheList)
{
    const std::vector<Rank> ranks = AddRankedFriends(9, 100);
    PopupStageRanking* ranking = OpenStageRanking(0, 0, RankingReplies::StageRanking(100, ranks));
    ASSERT_NE(nullptr, ranking);
    const FriendRankingList& list = ranking->GetList();
    const VtPoint centre = list.GetCentre();
    // How far the list can scroll: ten rows, nine friends and the own one, less the visible
    // height. The track below is the thumb's way, 30 shorter than the list.
    const double span = 10 * RowPitch() - list.GetListRect().height;
    const double track = list.GetListRect().height - 30;
    EXPECT_DOUBLE_EQ(centre.y - track / 2 + 15, list.GetThumbRect().y) << "at the top";
    EXPECT_DOUBLE_EQ(centre.x + 262, list.GetThumbRect().x);

    struct Case {
        double fingerY, offset, thumbY;
    };
    // The finger's share of the track becomes the same share of the span. At the centre that is
    // half, and a quarter of the track above the centre it is 1/2 - 1/4 = 1/4. The two cases at
    // 0.9 of the track overshoot the ends, so offset and thumb stop at the end instead.
    const Case cases[] = {
        {centre.y, span / 2, centre.y + 15},
        {centre.y + track * 0.9, span, centre.y + track / 2 + 15},
        {centre.y - track * 0.9, 0, centre.y - track / 2 + 15},
        {centre.y - track / 4, span / 4, centre.y - track / 4 + 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fingerY);
        DragThumb(list, c.fingerY);
        // The offset is read straight after the touches, the thumb's place only after a frame has
        // run.
        EXPECT_NEAR(c.offset, list.GetScrollOffset(), 1e-6);
        Frame();
        EXPECT_NEAR(c.thumbY, list.GetThumbRect().y, 1e-6);
    }
    EXPECT_TRUE(ranking->IsAlive()) << "the thumb's lift is no close";
}

TEST_F(FriendRanking, TheCloseButtonActsWhenTheFingerLiftsInside)
{
    SocialNetworkFixture::AddFriend(501, "A", 11);
    PopupStageRanking* ranking = OpenStageRanking(0, 0, RankingReplies::StageRanking(5, {{11, 5}}));
    ASSERT_NE(nullptr, ranking);
    const FriendRankingList& list = ranking->GetList();
    const VtPoint inside = Centre(list.GetCloseRect());
    // Only 5 units left of the button at the same height, so just the horizontal edge decides.
    const VtPoint outside = VtPoint::Make(list.GetCloseRect().x - 5, inside.y);

    env.Touch(LobbyTestEnvironment::kBegan, inside);
    env.Touch(LobbyTestEnvironment::kEnded, outside);
    Frame();
    EXPECT_TRUE(ranking->IsAlive()) << "lifted outside";

    env.Touch(LobbyTestEnvironment::kBegan, inside);
    Frame();
    EXPECT_TRUE(list.IsOpen()) << "a touch-down does not close";
    env.Touch(LobbyTestEnvironment::kEnded, inside);
    // Closing takes two steps. The lift marks the list as closed at once, and the popup itself
    // ends in the next update of the popup manager, so nothing is torn down inside the touch
    // handling.
    EXPECT_FALSE(list.IsOpen());
    EXPECT_TRUE(ranking->IsAlive()) << "until the next update";
    Popups()->Update();
    EXPECT_FALSE(ranking->IsAlive());
}

TEST_F(FriendRanking, TheSocialHubClosesLastWeeksRankingOnceItsCloseButtonLifts)
{
    RankingReplies::LastWeek week;
    week.weeknum = 12;
    week.myscore = 3;
    PopupSocialLastWeekRank* ranking = OpenLastWeek(RankingReplies::LastWeekRanking(week));
    ASSERT_NE(nullptr, ranking);
    // Some frames without any touch come first, to show that the hub does not end the ranking by
    // itself.
    Frames(5);
    EXPECT_EQ(1u, OpenOfType(kPopupSocialLastWeekRank).size()) << "open until the player closes it";
    Tap(Centre(ranking->GetList().GetCloseRect()));
    Frames(2);
    EXPECT_TRUE(OpenOfType(kPopupSocialLastWeekRank).empty());
}

TEST_F(FriendRanking, PicturesAreAskedForOnlyAfterAQuarterSecondOfStandstill)
{
    // The reply leaves out myscore, so the own row counts 0 and comes last. friends[0] is then the
    // first row and friends[5] the sixth, which is below the visible part until the list is
    // scrolled.
    const std::vector<Rank> ranks = AddRankedFriends(6, 100);
    PopupStageRanking* ranking = OpenStageRanking(0, 0, RankingReplies::StageRanking(std::nullopt, ranks));
    ASSERT_NE(nullptr, ranking);
    EXPECT_TRUE(friends[0]->m_bImageRequested) << "a list that never moved has settled";
    EXPECT_FALSE(friends[5]->m_bImageRequested) << "a row out of sight asks for nothing";

    DragThumb(ranking->GetList(), ranking->GetList().GetCentre().y + 200);
    Frame();
    const double settle = ranking->GetList().GetSettleTime();
    // Looks one frame ahead and stops before the frame that could reach the settle time. Inside
    // the loop the picture must therefore still be unrequested, without depending on how the last
    // step rounds.
    while (TimeManager::GetInstance()->GetTotalTime() + LobbyTestEnvironment::kFrameSeconds < settle) {
        EXPECT_FALSE(friends[5]->m_bImageRequested);
        Frame();
    }
    // Two frames carry the clock past the settle time, and the row is now in view.
    Frames(2);
    EXPECT_TRUE(friends[5]->m_bImageRequested);
}

} // namespace
