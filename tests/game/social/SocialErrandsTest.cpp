// The hub's weekly errands on the loopback game server: last week's ranking, the cross
// promotion, the invite-reward offer and the resend of a pending purchase result.

#include "game/foundation/player/PlayerValues.h"
#include "game/foundation/popups/PopupType.h"
#include "game/foundation/tables/GameDataTable.h"
#include "game/popups/rewards/PopupInviteReward.h"
#include "game/social/popups/PopupSocialLastWeekRank.h"
#include "game/startup/SceneUpdate.h"
#include "tests/game/social/SocialHubFixture.h"
#include "tests/support/net/GameLogRecords.h"
#include "tests/support/net/XmlReply.h"
#include "tests/support/player/PendingReportFile.h"

#include <fstream>

namespace {

using socialhub::SocialHubFixture;
using testsupport::FakeRequestRecord;
using testsupport::PendingReport;
using testsupport::PendingReportFile;
using testsupport::SocialNetworkFixture;
using testsupport::XmlReply;

// Only the player's own record is set up, with no friends, because the errands depend on the
// player's saved state and the server's replies.
class SocialErrands : public SocialHubFixture {
  protected:
    void SetUp() override
    {
        SocialHubFixture::SetUp();
        SocialNetworkFixture::SetOwnUser(900, "Me", 42);
    }

    static std::vector<std::string> MessageTexts()
    {
        std::vector<std::string> texts;
        for (const auto& box : OpenOfType(socialhub::kPopupMessageBox))
            texts.push_back(box.text);
        return texts;
    }

    // The texts are numbered from 1, so a count of 3 ends with "Try game 3 at 100%". The percent
    // sign is there because it has to reach the message box unchanged.
    static XmlReply Promotions(int ret, int count)
    {
        XmlReply reply = XmlReply().Int("ret", ret);
        for (int i = 0; i < count; ++i)
            reply.Row("data", {{"cpmsg", "Try game " + std::to_string(i + 1) + " at 100%"}});
        return reply;
    }

    // The kind goes into the sales type alone, and everything else is the same for each report.
    // The query is stored encoded, so its %40 arrives at the server as @, and its salesidx repeats
    // the index field.
    static PendingReport Report(int32_t kind)
    {
        PendingReport report;
        report.query = "seq=42&email=player%40example&salesidx=3";
        report.salesIndex = 3;
        report.salesType = kind;
        report.price = 990;
        report.won = 990;
        report.amount = 100;
        report.bonus = 10;
        return report;
    }
};

TEST_F(SocialErrands, LastWeeksRankingIsAskedForOncePerWeekFromTheFirstWorldsEnd)
{
    // State 2 is what a shown promotion leaves behind. With it the page sends no promotion
    // request, so the counts below concern the ranking alone.
    Player()->SetCrossPromotionState(2);
    // The stored week 11 differs from the current week 12, so last week's ranking is due from the
    // start. The mask alone decides the first two page loads.
    Player()->SetLastWeekRankWeek(11);
    rankWeekNumber = 12;
    rankRefreshTime = 4.0e9;
    SetFirstWorldMask(4082);
    PopupSocial* hub = OpenHub();
    ASSERT_NE(nullptr, hub);
    hub->LoadPage(PopupSocial::kRankingPage);
    EXPECT_EQ(0u, hub->GetPendingRequestCount());

    SetFirstWorldMask(4095);
    // Queued only now, since the load with mask 4082 must not have asked.
    server.QueueReply("lastweekrank", XmlReply().Int("weeknum", 12).Int("myscore", 800));
    hub->LoadPage(PopupSocial::kRankingPage);
    ASSERT_EQ(1u, hub->GetPendingRequestCount());
    ASSERT_TRUE(FramesUntil([hub] { return hub->GetPendingRequestCount() == 0; }));
    const auto rankings = OpenOfType(kPopupSocialLastWeekRank);
    ASSERT_EQ(1u, rankings.size());
    // Storing the week of the reply is what stops the next page load from asking again.
    EXPECT_EQ(12, Player()->GetLastWeekRankWeek());
    EXPECT_EQ(12, rankWeekNumber);
    auto* ranking = Popups()->FindPopupAs<PopupSocialLastWeekRank>(rankings.front().handle, kPopupSocialLastWeekRank);
    ASSERT_NE(nullptr, ranking);
    Frame();
    EXPECT_TRUE(ranking->IsAlive()) << "the ranking stays until the player closes it";

    hub->LoadPage(PopupSocial::kRankingPage);
    EXPECT_EQ(0u, hub->GetPendingRequestCount()) << "this week's ranking was received";
    EXPECT_EQ((std::vector<std::string>{"lastweekrank"}), Scripts());
}

TEST_F(SocialErrands, CrossPromotionTextsShowLastFirstOnlyWhenTheServerSaysSo)
{
    // The queued number is what remains waiting in the hub. With ret 1 the last of three texts is
    // shown, so 2 stay. With ret 0 nothing is shown and all 3 stay, while of twelve texts only 10
    // are kept.
    struct Case {
        int ret;
        int count;
        std::vector<std::string> shown;
        int queued;
        int state;
    };
    SetFirstWorldMask(1023);
    for (const Case& c : {Case{1, 3, {"Try game 3 at 100%"}, 2, 2}, Case{0, 3, {}, 3, 0}, Case{0, 12, {}, 10, 0}}) {
        SCOPED_TRACE(c.count);
        // The first case leaves state 2, which would keep the next round from asking at all.
        Player()->SetCrossPromotionState(0);
        server.QueueReply("crosspromotion_exp", Promotions(c.ret, c.count));
        PopupSocial* hub = OpenHub();
        ASSERT_NE(nullptr, hub);
        hub->LoadPage(PopupSocial::kRankingPage);
        ASSERT_TRUE(FramesUntil([hub] { return hub->GetPendingRequestCount() == 0; }));
        EXPECT_EQ(c.shown, MessageTexts());
        EXPECT_EQ(c.queued, hub->GetMessageCount());
        EXPECT_EQ(c.state, Player()->GetCrossPromotionState());
        // The hub and its boxes are closed separately. A box left open would count among the next
        // round's texts.
        Popups()->ClosePopup(handle);
        for (const auto& box : OpenOfType(socialhub::kPopupMessageBox))
            Popups()->ClosePopup(box.handle);
    }
    FakeRequestRecord request;
    // The request has already been answered in the loop, so no waiting time is needed.
    ASSERT_TRUE(server.WaitFor("crosspromotion_exp", 0, &request));
    EXPECT_EQ("1", request.params["type"]);
}

TEST_F(SocialErrands, TheInviteRewardIsOfferedWhileTheLastRewardIsOutOfReach)
{
    Player()->SetPopupInviteReward(true);
    InviteRewardRow* rows = GameDataTable::GetInstance()->GetInviteRewards();
    // The first reward needs one invite and the last, at index 4, needs five. Four invites leave
    // the last one out of reach and bring the offer, while five reach it and bring none.
    rows[0].invitesNeeded = 1;
    rows[4].invitesNeeded = 5;
    for (int count : {4, 5}) {
        SCOPED_TRACE(count);
        Player()->SetInviteCount(count);
        PopupSocial* hub = OpenHub();
        ASSERT_NE(nullptr, hub);
        hub->LoadPage(PopupSocial::kInvitationPage);
        EXPECT_EQ(count == 4 ? 1u : 0u, OpenOfType(kPopupInviteReward).size());
        Popups()->ClosePopup(handle);
        // The offer is a popup of its own, so it is closed as well as the hub to let the next
        // count start from none.
        for (const auto& offer : OpenOfType(kPopupInviteReward))
            Popups()->ClosePopup(offer.handle);
    }
}

// Dismissed at its close spot, the card is closed by the hub on the following updates.
TEST_F(SocialErrands, ADismissedInviteRewardCardIsClosed)
{
    Player()->SetPopupInviteReward(true);
    InviteRewardRow* rows = GameDataTable::GetInstance()->GetInviteRewards();
    rows[0].invitesNeeded = 1;
    rows[4].invitesNeeded = 5;
    Player()->SetInviteCount(1);
    PopupSocial* hub = OpenHub();
    ASSERT_NE(nullptr, hub);
    hub->LoadPage(PopupSocial::kInvitationPage);
    const auto offers = OpenOfType(kPopupInviteReward);
    ASSERT_EQ(1u, offers.size());
    const auto* card = Popups()->FindPopupAs<PopupInviteReward>(offers.front().handle, kPopupInviteReward);
    ASSERT_NE(nullptr, card);
    // The close spot is read only after these frames, so the touch is aimed at where the spot lies
    // by then.
    Frames(30);
    const VtRect spot = card->GetCloseRect();
    const VtPoint inside = VtPoint::Make(spot.x + spot.width / 2, spot.y + spot.height / 2);
    // A tap is a press and a release. Each gets a frame of its own, so the card sees them in
    // separate updates.
    for (int phase : {testsupport::LobbyTestEnvironment::kBegan, testsupport::LobbyTestEnvironment::kEnded}) {
        env.Touch(phase, inside);
        Frame();
    }
    Frames(2);
    EXPECT_TRUE(OpenOfType(kPopupInviteReward).empty());
    // The list of offers is an earlier snapshot, so its handle can still be asked for after the
    // card is gone.
    EXPECT_FALSE(Popups()->FindPopup(offers.front().handle));
}

TEST_F(SocialErrands, AResentPurchaseResultAppliesTheNamedTotalsAndLogsTheGains)
{
    // The reply sets blue to 150, so starting from 100 gives a gain of 50 for the log. Leaf is not
    // in the reply and must keep its 70.
    Player()->SetBlue(100);
    Player()->SetLeaf(70);
    // The report has to be on disk before the hub opens, because opening alone sends it.
    ASSERT_TRUE(PendingReportFile::Write(env.SaveFolder(), Report(2)));
    testsupport::GameLogRecords gameLogs;
    // Only entries sent after this point belong to the purchase.
    const size_t logsBefore = gameLogs.Sent().size();
    server.QueueReply("salesbuyresult", XmlReply().Int("ret", 1).Int("blue", 150));
    PopupSocial* hub = OpenHub();
    ASSERT_NE(nullptr, hub);
    ASSERT_EQ(1u, hub->GetPendingRequestCount());
    ASSERT_TRUE(FramesUntil([hub] { return hub->GetPendingRequestCount() == 0; }));
    FakeRequestRecord request;
    ASSERT_TRUE(server.WaitFor("salesbuyresult", 0, &request));
    EXPECT_EQ("3", request.params["salesidx"]);
    EXPECT_EQ("player@example", request.params["email"]);
    EXPECT_EQ(150, Player()->GetPlayerValues()->blue);
    EXPECT_EQ(70, Player()->GetPlayerValues()->leaf) << "a total the reply leaves out stays";
    // The file is removed once the server has answered, so a later hub does not send the result
    // again.
    EXPECT_FALSE(PendingReportFile::Exists(env.SaveFolder()));
    const std::vector<testsupport::GameLogEntry> logs = gameLogs.SentAtLeast(logsBefore + 1);
    ASSERT_EQ(logsBefore + 1, logs.size());
    // The log's names differ from the player's: the blue gain stands under getgold and the leaf
    // gain under getblue.
    EXPECT_EQ(50, logs.back().members.at("getgold").asInt()) << "the blue gain";
    EXPECT_EQ(0, logs.back().members.at("getblue").asInt()) << "no leaf named, no leaf gained";
}

TEST_F(SocialErrands, ARefusedOrDamagedPurchaseResultIsDroppedWithoutApplyingAnything)
{
    Player()->SetBlue(100);
    ASSERT_TRUE(PendingReportFile::Write(env.SaveFolder(), Report(0)));
    // The reply names a new blue total on purpose, so the unchanged 100 proves that a refusal
    // applies nothing.
    server.QueueReply("salesbuyresult", XmlReply().Int("ret", 0).Int("blue", 150));
    PopupSocial* hub = OpenHub();
    ASSERT_NE(nullptr, hub);
    ASSERT_TRUE(FramesUntil([hub] { return hub->GetPendingRequestCount() == 0; }));
    EXPECT_EQ(100, Player()->GetPlayerValues()->blue);
    EXPECT_FALSE(PendingReportFile::Exists(env.SaveFolder()));
    // Each hub looks for the report when it opens, so the cases below need a fresh one every time.
    Popups()->ClosePopup(handle);

    struct Case {
        const char* name;
        std::string bytes;
        const char* logged;
    };
    const std::string full = PendingReportFile::Bytes(Report(0));
    std::string unterminated = full;
    // Each byte is 'a' combined by XOR with the low eight bits of its index. Applying the same XOR
    // again gives 'a' everywhere: index 1 stores 0x60, and 0x60 ^ 1 is 0x61. Read that way, the
    // query field has no terminating zero.
    for (size_t i = 0; i < PendingReportFile::kQueryBytes; ++i)
        unterminated[i] = static_cast<char>('a' ^ (i & 0xff));
    for (const Case& c :
         {Case{"short", full.substr(0, 3000), "too short"}, Case{"unterminated", unterminated, "no end"}}) {
        SCOPED_TRACE(c.name);
        {
            // The inner block ends the stream's life, which writes out and closes the file before
            // the hub reads it.
            std::ofstream out(env.SaveFolder() + "/" + PendingReportFile::kName, std::ios::binary);
            out << c.bytes;
        }
        const size_t before = env.Log().Count(c.logged);
        PopupSocial* again = OpenHub();
        ASSERT_NE(nullptr, again);
        // A damaged report is dropped while the hub opens, so no request is ever pending for it.
        EXPECT_EQ(0u, again->GetPendingRequestCount());
        EXPECT_EQ(before + 1, env.Log().Count(c.logged));
        EXPECT_FALSE(PendingReportFile::Exists(env.SaveFolder()));
        Popups()->ClosePopup(handle);
    }
    // The single request is the refused one at the start. Neither damaged file caused another.
    EXPECT_EQ(1u, server.Requests().size());
}

} // namespace
