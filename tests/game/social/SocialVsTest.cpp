// The friend-battle page on the loopback game server: the list reply and its sections, the
// reward it hands out, the confirmations of the row actions and the give-up.

#include "game/foundation/player/PlayerValues.h"
#include "game/foundation/popups/PopupType.h"
#include "game/social/networks/SocialCorvaneS.h"
#include "game/social/networks/SocialMessageHistory.h"
#include "tests/game/social/SocialHubFixture.h"
#include "tests/support/net/XmlReply.h"

namespace {

using socialhub::SocialHubFixture;
using testsupport::FakeRequestRecord;
using testsupport::SocialNetworkFixture;
using testsupport::XmlReply;

// Checks how the friend-battle page turns the server's list into sections of rows, and what its
// rewards and row actions do. OpenWithList queues the `vs_list` reply, switches the hub to the
// page and returns once the reply has been handled, so a test can look at the result straight
// away. Layout flattens the rows into short strings that show order, section and friend at once,
// and RowOf finds the row an action is raised on. Friends must be added before the page opens,
// because reply rows are matched to them by `seq`, the third argument of AddFriend, and not by
// their id.
class SocialVs : public SocialHubFixture {
  protected:
    void SetUp() override
    {
        SocialHubFixture::SetUp();
        // The texts are written before TextScript loads them. The hub puts the friend's nickname
        // where %s stands, which is how the tests recognise both the question and the friend it is
        // about.
        testsupport::TextTableWriter()
            .Add("serv_msg_101", "The server did not answer.")
            .Add("friends_nothing", "No friends yet.")
            .Add("popupsocial_01", "Battle %s?")
            .Add("popmsg_0001", "Remind %s?")
            .Add("popmsg_0002", "Give up against %s?")
            .Add("popmsg_0003", "Ask %s to play?")
            .Write(env.Bundle(), "string_en.xml");
        TextScript::GetInstance()->Load(0);
        SocialNetworkFixture::SetOwnUser(900, "Me", 42);
    }

    // Opens the VS page and lets the list reply be handled.
    PopupSocial* OpenWithList(const XmlReply& reply)
    {
        server.QueueReply("vs_list", reply);
        PopupSocial* hub = OpenHub();
        if (!hub)
            return nullptr;
        hub->SetMode(PopupSocial::kVersus);
        // Failing here doesn't stop the test; the hub is still returned and the caller's own
        // checks go on.
        EXPECT_TRUE(FramesUntil([hub] { return hub->GetPendingRequestCount() == 0; }));
        return hub;
    }

    // "H<state>" for a header, else the friend's nickname and state.
    static std::vector<std::string> Layout(const PopupSocial& hub)
    {
        // State 1 comes from `enddata` rows, and for `data` rows the state follows `turn`; 0 is
        // the section of friends to challenge. "Ann1" is thus Ann in a finished battle, and "?"
        // marks a row that has neither a header nor a user.
        std::vector<std::string> names;
        for (const SocialRow* row : hub.GetRows()) {
            if (row->vsHeader)
                names.push_back("H" + std::to_string(row->vsState));
            else
                names.push_back(std::string(row->user ? row->user->m_szNickname : "?") + std::to_string(row->vsState));
        }
        return names;
    }

    // Null when the friend has no row on the page. Several tests use the result without checking
    // it, so they must ask for friends the page is known to show.
    static SocialRow* RowOf(const PopupSocial& hub, const SocialUser* user)
    {
        for (SocialRow* row : hub.GetRows())
            if (row->user == user)
                return row;
        return nullptr;
    }

    // Null when the current network is of another class. The cast also copes with no network at
    // all, since a dynamic_cast of a null pointer gives null.
    static SocialMessageHistory* History()
    {
        auto* network = dynamic_cast<SocialCorvaneS*>(SocialManager::GetInstance()->GetNetwork());
        return network ? network->GetMessageHistory() : nullptr;
    }
};

TEST_F(SocialVs, SectionsFollowTheirOrderWithCarriedValuesAndFriendsToChallengeLast)
{
    SocialUser* ann = SocialNetworkFixture::AddFriend(501, "Ann", 11);
    SocialNetworkFixture::AddFriend(502, "Bob", 12);
    SocialNetworkFixture::AddFriend(503, "Cy", 13);
    SocialUser* dee = SocialNetworkFixture::AddFriend(504, "Dee", 14);
    SocialNetworkFixture::AddFriend(505, "Eve", 15);
    // Sections come out in the order 1, 3, 2, 0, whatever order the reply has. Dee's row has no
    // `turn` and takes 3 from Cy's row before it, so she joins Cy's section. Seq 99 belongs to no
    // friend and gets no row. Eve isn't named in the reply and ends up last, among the friends to
    // challenge.
    PopupSocial* hub = OpenWithList(XmlReply()
                                        .Int("mywin", 3)
                                        .Int("mylose", 2)
                                        .Int("weeknum", 9)
                                        .Row("enddata", {{"seq", "11"}, {"result", "1"}, {"win", "2"}, {"lose", "1"}})
                                        .Row("data", {{"seq", "12"}, {"turn", "2"}})
                                        .Row("data", {{"seq", "13"}, {"turn", "3"}, {"win", "4"}, {"lose", "5"}})
                                        .Row("data", {{"seq", "14"}})
                                        .Row("data", {{"seq", "99"}, {"turn", "1"}}));
    ASSERT_NE(nullptr, hub);
    EXPECT_EQ((std::vector<std::string>{"H1", "Ann1", "H3", "Cy3", "Dee3", "H2", "Bob2", "H0", "Eve0"}), Layout(*hub));
    EXPECT_EQ(2, ann->m_nWin);
    EXPECT_TRUE(RowOf(*hub, ann)->vsResult);
    // Dee's element names only its friend: turn, wins and losses come from Cy's.
    EXPECT_EQ(4, RowOf(*hub, dee)->vsWin);
    EXPECT_EQ(5, dee->m_nLose);
    // The battle count is the sum of `mywin` and `mylose`: 3 + 2 = 5.
    EXPECT_EQ(5, Player()->GetVsGameCount());
    EXPECT_EQ(9, Player()->GetVsWeekNumber());
    EXPECT_TRUE(OpenOfType(kPopupAutoText).empty());

    // A second visit builds the same page from the kept rows, with no request.
    hub->LoadPage(PopupSocial::kRankingPage);
    hub->LoadPage(PopupSocial::kVersusPage);
    EXPECT_EQ((std::vector<std::string>{"H1", "Ann1", "H3", "Cy3", "Dee3", "H2", "Bob2", "H0", "Eve0"}), Layout(*hub));
    EXPECT_EQ(1u, server.Requests().size());
}

TEST_F(SocialVs, AnEmptyPageShowsTheChallengeHeaderAndNothingToDo)
{
    // No friends are added and the reply has no rows. The header of section 0 still stands,
    // although a section without rows has none elsewhere, and the banner explains the empty page.
    PopupSocial* hub = OpenWithList(XmlReply().Int("ret", 1));
    ASSERT_NE(nullptr, hub);
    EXPECT_EQ((std::vector<std::string>{"H0"}), Layout(*hub));
    const auto banners = OpenOfType(kPopupAutoText);
    ASSERT_EQ(1u, banners.size());
    EXPECT_EQ("No friends yet.", banners.front().text);
}

TEST_F(SocialVs, TheBattleCountOfHostileTotalsIsClampedWithOneLogLine)
{
    struct Case {
        const char* wins;
        const char* losses;
        int32_t count;
    };
    // The first sum is one above the largest 32-bit value and the second one below the smallest,
    // so each stops at the limit. The third adds the two extremes and gives -1, which fits, so it
    // must be neither clamped nor logged.
    const Case cases[] = {
        {"2147483647", "1", INT32_MAX},
        {"-2147483648", "-1", INT32_MIN},
        {"2147483647", "-2147483648", -1},
    };
    for (const Case& c : cases) {
        // The log is shared by all cases, so lines are counted as a difference.
        const size_t logged = env.Log().Count("wins + losses");
        PopupSocial* hub = OpenWithList(XmlReply().Int("ret", 1).Text("mywin", c.wins).Text("mylose", c.losses));
        ASSERT_NE(nullptr, hub) << c.wins << " + " << c.losses;
        EXPECT_EQ(c.count, Player()->GetVsGameCount()) << c.wins << " + " << c.losses;
        // A count of -1 marks the one case that needs no clamping, and so no log line.
        EXPECT_EQ(c.count == -1 ? 0u : 1u, env.Log().Count("wins + losses") - logged) << c.wins << " + " << c.losses;
        Popups()->CloseAll();
    }
}

TEST_F(SocialVs, EveryRewardOpensAPopupAndTheLastOneSetsTheCurrencies)
{
    // A starting value other than 40 shows that the first reward's blue really lands.
    Player()->SetBlue(20);
    PopupSocial* hub = OpenWithList(
        XmlReply()
            .Row("rewarddata", {{"leaf", "10"}, {"blue", "40"}, {"soul", "5"}, {"soulbonus", "1"}, {"mylastwin", "2"}})
            .Row("rewarddata", {{"leaf", "30"}, {"soul", "7"}, {"soulbonus", "2"}}));
    ASSERT_NE(nullptr, hub);
    const auto rewards = OpenOfType(kPopupBattleReward);
    ASSERT_EQ(2u, rewards.size());
    // With two popups open, the hub refers to the one for the last reward.
    EXPECT_EQ(Popups()->FindPopup(rewards.back().handle), hub->GetVsRewardPopup());
    const PlayerValues* values = Player()->GetPlayerValues();
    EXPECT_EQ(30, values->leaf);
    EXPECT_EQ(40, values->blue) << "the second reward names no blue";
    EXPECT_EQ(7, values->soul);
    EXPECT_EQ(2, values->bonusSoul);
}

TEST_F(SocialVs, AGivenUpChallengeJoinsTheServersChallengeRowsBeforeFriendsWithoutBattles)
{
    SocialNetworkFixture::AddFriend(501, "Ann", 11);
    SocialUser* bob = SocialNetworkFixture::AddFriend(502, "Bob", 12);
    SocialNetworkFixture::AddFriend(503, "Eve", 15);
    PopupSocial* hub = OpenWithList(
        XmlReply().Row("data", {{"seq", "11"}, {"turn", "0"}}).Row("data", {{"seq", "12"}, {"turn", "3"}}));
    ASSERT_NE(nullptr, hub);
    ASSERT_EQ((std::vector<std::string>{"H3", "Bob3", "H0", "Ann0", "Eve0"}), Layout(*hub));

    hub->RaiseAction(PopupSocial::kVsGiveUpPrompt, RowOf(*hub, bob));
    Frame();
    const auto boxes = OpenOfType(socialhub::kPopupMessageBox);
    ASSERT_EQ(1u, boxes.size());
    EXPECT_EQ("Give up against Bob?", boxes.front().text);

    // For this request `ret` 0 is the refusal and 1 the acceptance, the other way round from
    // `social_soul_present`. The replies are used in this order, one for each pass of the loop.
    server.QueueReply("vs_giveup", XmlReply().Int("ret", 0));
    server.QueueReply("vs_giveup", XmlReply().Int("ret", 1));
    for (int attempt = 0; attempt < 2; ++attempt) {
        // The prompt was raised once, yet giving up works again after a refusal, so the hub must
        // still know which friend was meant.
        hub->VsGiveUp();
        EXPECT_TRUE(OpenOfType(socialhub::kWaitingType).empty());
        ASSERT_TRUE(FramesUntil([hub] { return hub->GetPendingRequestCount() == 0; }));
        if (attempt == 0) {
            EXPECT_EQ((std::vector<std::string>{"H3", "Bob3", "H0", "Ann0", "Eve0"}), Layout(*hub)) << "refused";
        }
    }
    // Section 3 disappears with its last row. Bob goes after Ann, whom the server listed, and
    // before Eve, who has no battle.
    EXPECT_EQ((std::vector<std::string>{"H0", "Ann0", "Bob0", "Eve0"}), Layout(*hub));
    FakeRequestRecord request;
    ASSERT_TRUE(server.WaitFor("vs_giveup", testsupport::kWaitLimitSeconds, &request));
    // Bob is named to the server by his seq, not by his id 502.
    EXPECT_EQ("12", request.params["frndseq"]);
    // The one box is the prompt opened earlier, which nothing here has closed.
    EXPECT_EQ(1u, OpenOfType(socialhub::kPopupMessageBox).size()) << "a refusal shows nothing";
}

TEST_F(SocialVs, ChallengeAndRemindOfferWhatTheFriendCanTake)
{
    // Cy has seq 0 and so can't be matched to a reply row. His challenge prompt is worded as an
    // invitation to play, while Bob, with seq 12, is challenged to a battle.
    SocialUser* cy = SocialNetworkFixture::AddFriend(503, "Cy", 0);
    SocialUser* bob = SocialNetworkFixture::AddFriend(502, "Bob", 12);
    SocialUser* dan = SocialNetworkFixture::AddFriend(504, "Dan", 14);
    ASSERT_NE(nullptr, History());
    History()->SetInterval(6, 3600);
    // Recorded before the page opens, under the same number 6 as the interval. Bob and Dan get the
    // same `turn`, so this record is the one thing that can make their buttons differ.
    History()->Record(bob->m_szId, 6);
    PopupSocial* hub = OpenWithList(
        XmlReply().Row("data", {{"seq", "12"}, {"turn", "2"}}).Row("data", {{"seq", "14"}, {"turn", "2"}}));
    ASSERT_NE(nullptr, hub);
    EXPECT_FALSE(RowOf(*hub, bob)->buttonB) << "Bob was reminded within the hour";
    EXPECT_TRUE(RowOf(*hub, dan)->buttonB);

    struct Case {
        PopupSocial::Action action;
        SocialUser* user;
        const char* text;
    };
    for (const Case& c : {Case{PopupSocial::kVsChallengePrompt, cy, "Ask Cy to play?"},
                          Case{PopupSocial::kVsChallengePrompt, bob, "Battle Bob?"},
                          Case{PopupSocial::kVsRemindPrompt, dan, "Remind Dan?"}}) {
        SCOPED_TRACE(c.text);
        // The box from the previous case is closed first, so that the single one found below
        // belongs to this case.
        for (const auto& box : OpenOfType(socialhub::kPopupMessageBox))
            Popups()->ClosePopup(box.handle);
        hub->RaiseAction(c.action, RowOf(*hub, c.user));
        Frame();
        const auto boxes = OpenOfType(socialhub::kPopupMessageBox);
        ASSERT_EQ(1u, boxes.size());
        EXPECT_EQ(c.text, boxes.front().text);
        // Each question offers these two buttons, in this order.
        EXPECT_EQ((std::vector<int>{PopupWindow::kMessageButton, PopupWindow::kCloseButton}),
                  boxes.front().ButtonIds());
    }
}

} // namespace
