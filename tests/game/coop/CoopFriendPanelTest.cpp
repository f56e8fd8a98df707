#include "game/coop/SNGFriendData.h"
#include "game/coop/SNGFriendObject.h"
#include "game/coop/SNGFriendPanel.h"
#include "game/coop/SNGSoulInfo.h"
#include "game/foundation/requests/RXHttp.h"
#include "game/foundation/ui/Scroll.h"
#include "game/foundation/ui/TimeManager.h"
#include "tests/game/coop/CoopPanelTestBed.h"
#include "tests/support/app/testbeds/CoopPanelCreator.h"
#include "tests/support/net/CoopReplies.h"

#include <memory>
#include <string>
#include <vector>

namespace coop {
namespace {

using testsupport::CoopPanelCreator;
using testsupport::CoopReplies;
using testsupport::FakeRequestRecord;

int WholeSeconds()
{
    return static_cast<int>(TimeManager::GetInstance()->GetTotalTime());
}

class CoopFriendPanel : public CoopPanelTestBed {
  protected:
    void TearDown() override
    {
        panel.reset();
        CoopPanelTestBed::TearDown();
    }

    // Updated and drawn every frame; touches go to it after the popups.
    void Create(const SNGFriendPanel::Setup& setup)
    {
        panel = CoopPanelCreator::Create(setup);
        step = [this] {
            panel->Update();
            panel->Draw();
        };
        touchPanel = [this] { panel->Touch(); };
        Frame();
    }
    // A panel whose first soul request is answered with the counter.
    void CreateWithSoul(SNGFriendPanel::Setup setup, int soul, int bonus, int maximum, int seconds)
    {
        server.QueueReply("coop_mysoul", CoopReplies::Soul(soul, bonus, maximum, seconds));
        setup.requestSoul = true;
        Create(setup);
        ASSERT_TRUE(FramesUntil([this] { return panel->GetSoul() != nullptr; }));
    }
    bool Settled()
    {
        return FramesUntil([this] { return panel->GetRequestKind() == SNGFriendPanel::kNoRequest; });
    }
    std::vector<int> Seqs(int section) const
    {
        std::vector<int> seqs;
        for (const auto& row : panel->GetRows(section))
            seqs.push_back(row->GetData()->friendSeq);
        return seqs;
    }
    FakeRequestRecord Last(const std::string& script)
    {
        FakeRequestRecord record;
        EXPECT_TRUE(server.WaitFor(script, testsupport::kWaitLimitSeconds, &record)) << script;
        return record;
    }
    int Count(const std::string& script) const
    {
        int count = 0;
        for (const std::string& sent : Scripts())
            count += sent == script;
        return count;
    }

    std::unique_ptr<SNGFriendPanel> panel;
};

// Below the maximum the refresh goes out once the charge is due, and its reply makes a new
// counter.
TEST_F(CoopFriendPanel, TheSoulRefreshGoesOutWhenTheChargeIsDue)
{
    CreateWithSoul(CoopPanelCreator::FriendSetup(), 3, 0, 5, 10);
    server.QueueReply("coop_mysoul", CoopReplies::Soul(4, 0, 5, 30));
    const int start = panel->GetSoul()->start;
    EXPECT_EQ(1, Count("coop_mysoul"));
    while (panel->GetSoul() && WholeSeconds() - start < 20)
        Frame();
    ASSERT_EQ(nullptr, panel->GetSoul()) << "the counter disappears until the reply";
    EXPECT_EQ(10, WholeSeconds() - start);
    EXPECT_EQ(SNGFriendPanel::kSoulRequest, panel->GetRequestKind());
    ASSERT_TRUE(FramesUntil([this] { return panel->GetSoul() != nullptr; }));
    EXPECT_EQ(4, panel->GetSoul()->soul);
    EXPECT_EQ(2, Count("coop_mysoul"));
}

// At the maximum the counter switches every 6 whole seconds and nothing is sent; above it
// the amount stays.
TEST_F(CoopFriendPanel, AtOrAboveTheMaximumNoRefreshAndTheCounterSwitchesOrStays)
{
    struct Case {
        int soul;
        std::vector<int> switches;
    } cases[] = {{5, {6, 12, 18}}, {6, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.soul);
        CreateWithSoul(CoopPanelCreator::FriendSetup(), c.soul, 0, 5, 1);
        const int start = panel->GetSoul()->start;
        const int sent = Count("coop_mysoul");
        std::vector<int> switches;
        bool shown = panel->GetSoul()->showCountdown;
        while (WholeSeconds() - start < 20) {
            Frame();
            ASSERT_NE(nullptr, panel->GetSoul());
            if (panel->GetSoul()->showCountdown != shown)
                switches.push_back(WholeSeconds() - start);
            shown = panel->GetSoul()->showCountdown;
        }
        EXPECT_EQ(c.switches, switches);
        EXPECT_EQ(sent, Count("coop_mysoul"));
    }
}

// Accepting turns the request into a friend at the end of the friend section; a later
// delete of that row names the same friend.
TEST_F(CoopFriendPanel, AcceptingMovesTheRequestToTheFriendsWithItsSequenceNumber)
{
    SNGFriendPanel::Setup setup = CoopPanelCreator::FriendSetup();
    setup.rows[SNGFriendPanel::kRequestSection] = {CoopPanelCreator::Friend(31, SNGFriendData::kRequest, "Req")};
    setup.rows[SNGFriendPanel::kFriendSection] = {CoopPanelCreator::Friend(40, SNGFriendData::kFriend)};
    Create(setup);
    server.QueueReply("coop_manage_friends_accept", CoopReplies::FriendSeq(31, "Accepted"));
    // The request row lies below section 0's header.
    Tap(CoopPanelCreator::RowButton(180, 1));
    EXPECT_EQ("31", Last("coop_manage_friends_accept").params["friendsseq"]);
    ASSERT_TRUE(Settled());
    EXPECT_TRUE(Seqs(SNGFriendPanel::kRequestSection).empty());
    ASSERT_EQ((std::vector<int>{40, 31}), Seqs(SNGFriendPanel::kFriendSection));
    const SNGFriendData* accepted = panel->GetRows(SNGFriendPanel::kFriendSection).back()->GetData();
    EXPECT_EQ(SNGFriendData::kFriend, accepted->state);
    EXPECT_EQ("Req", accepted->nickname);
    EXPECT_EQ(std::vector<std::string>{"Accepted"}, TextsOfType(kMessageType));

    // Four headers above the two friend rows; the accepted row is the second.
    Tap(CoopPanelCreator::RowButton(150 + 4 * 30 + 59));
    EXPECT_EQ("31", Last("coop_manage_friends_delete").params["friendsseq"]);
}

// A delete reply removes the first row of that friend, searching the sections in order; a
// number that matches no row, or none at all, changes nothing and shows no banner.
TEST_F(CoopFriendPanel, ADeleteReplyRemovesTheFirstMatchOnly)
{
    SNGFriendPanel::Setup setup = CoopPanelCreator::FriendSetup();
    setup.rows[1] = {CoopPanelCreator::Friend(50, SNGFriendData::kFriend),
                     CoopPanelCreator::Friend(51, SNGFriendData::kFriend)};
    setup.rows[SNGFriendPanel::kFriendSection] = {CoopPanelCreator::Friend(50, SNGFriendData::kFriend)};
    Create(setup);
    struct Case {
        testsupport::XmlReply reply;
        std::vector<int> section1, section3;
        size_t banners;
    } cases[] = {
        {CoopReplies::FriendSeq(50, "Deleted"), {51}, {50}, 1},
        {CoopReplies::FriendSeq(99, "Deleted"), {51}, {50}, 1},
        {testsupport::XmlReply().Int("ret", 1).Text("retmsg", "No number"), {51}, {50}, 1},
    };
    for (const Case& c : cases) {
        server.QueueReply("coop_manage_friends_delete", c.reply);
        // The first row of section 1 lies below two headers.
        Tap(CoopPanelCreator::RowButton(210));
        ASSERT_TRUE(Settled());
        EXPECT_EQ(c.section1, Seqs(1));
        EXPECT_EQ(c.section3, Seqs(SNGFriendPanel::kFriendSection));
        EXPECT_EQ(c.banners, TextsOfType(kMessageType).size());
    }
    EXPECT_EQ("51", Last("coop_manage_friends_delete").params["friendsseq"]);
}

// A Facebook friend's button sends the soul present, whose reply updates the counter.
TEST_F(CoopFriendPanel, ThePresentSendsTheFacebookIdAndTakesTheNewSoul)
{
    SNGFriendPanel::Setup setup = CoopPanelCreator::FriendSetup();
    setup.rows[SNGFriendPanel::kFacebookSection] = {
        CoopPanelCreator::Friend(60, SNGFriendData::kFriend, "Fb", "fb-60")};
    CreateWithSoul(setup, 3, 0, 5, 1000);
    server.QueueReply("coop_manage_facebook_friends_soul_present",
                      testsupport::XmlReply().Int("ret", 1).Text("retmsg", "Sent").Int("soul", 2).Int("soulbonus", 1));
    Tap(CoopPanelCreator::RowButton(240));
    EXPECT_EQ("fb-60", Last("coop_manage_facebook_friends_soul_present").params["fbid"]);
    ASSERT_TRUE(Settled());
    EXPECT_EQ(2, panel->GetSoul()->soul);
    EXPECT_EQ(1, panel->GetSoul()->bonus);
    EXPECT_EQ(5, panel->GetSoul()->maximum);
    EXPECT_EQ(std::vector<std::string>{"Sent"}, TextsOfType(kMessageType));
}

// Collapsing sections 1 to 3 while scrolled returns the list to the top; section 0 keeps it.
TEST_F(CoopFriendPanel, CollapsingASectionButTheFirstReturnsToTheTop)
{
    for (int section = 0; section < SNGFriendPanel::kSections; ++section) {
        SCOPED_TRACE(section);
        SNGFriendPanel::Setup setup = CoopPanelCreator::FriendSetup();
        for (int seq = 1; seq <= 8; ++seq)
            setup.rows[SNGFriendPanel::kFriendSection].push_back(CoopPanelCreator::Friend(seq, SNGFriendData::kFriend));
        Create(setup);
        panel->GetList()->SetOffset(0, 20);
        Frame();
        // Header tops 150, 180, 210, 240 less the offset; the first shows only its lowest 10.
        Tap(VtPoint::Make(CoopPanelCreator::kListX, 150 + 30 * section - 20 + 25));
        EXPECT_FALSE(panel->IsExpanded(section));
        EXPECT_EQ(section == 0 ? 20.0 : 0.0, panel->GetList()->GetOffset().y);
    }
}

// A reply that reports a failure shows the server's message; one that cannot be read shows
// the general message. Either box has buttons 11 and 104, and either button closes it.
TEST_F(CoopFriendPanel, AFailedReplyShowsItsMessageInABox)
{
    struct Case {
        const char* raw;
        testsupport::XmlReply reply;
        const char* text;
        int button;
    } cases[] = {
        {nullptr, CoopReplies::Failure("Try later"), "Try later", 11},
        {nullptr, testsupport::XmlReply().Int("ret", 0), "The server did not answer.", 104},
        {nullptr, testsupport::XmlReply().Text("retmsg", "no ret"), "The server did not answer.", 11},
        {"this is not a document", testsupport::XmlReply(), "The server did not answer.", 104},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        if (c.raw)
            server.QueueRawReply("coop_mysoul", c.raw);
        else
            server.QueueReply("coop_mysoul", c.reply);
        SNGFriendPanel::Setup setup = CoopPanelCreator::FriendSetup();
        setup.requestSoul = true;
        Create(setup);
        ASSERT_TRUE(Settled());
        EXPECT_EQ(nullptr, panel->GetSoul());
        const auto box = testsupport::PopupInspector::Find(panel->GetErrorBox());
        ASSERT_TRUE(box.has_value());
        EXPECT_EQ(kNoticeType, box->type);
        EXPECT_EQ(c.text, box->text);
        EXPECT_EQ((std::vector<int>{11, 104}), box->ButtonIds());
        EXPECT_TRUE(TextsOfType(kIndicatorType).empty());
        ASSERT_TRUE(testsupport::PopupInspector::ClickButton(panel->GetErrorBox(), c.button));
        Frames(2);
        EXPECT_EQ(-1, panel->GetErrorBox());
        EXPECT_TRUE(TextsOfType(kNoticeType).empty());
    }
}

// The add-maximum box closes on either button and leaves no waiting indicator behind.
TEST_F(CoopFriendPanel, TheAddMaximumBoxClosesWithoutAWaitingIndicator)
{
    Create(CoopPanelCreator::FriendSetup());
    for (int button : {11, 104}) {
        Tap(VtPoint::Make(350, 120));
        ASSERT_NE(-1, panel->GetIndicator());
        EXPECT_EQ(std::vector<std::string>{"More friend slots?"}, TextsOfType(kNoticeType));
        ASSERT_TRUE(testsupport::PopupInspector::ClickButton(panel->GetIndicator(), button));
        Frames(2);
        EXPECT_EQ(-1, panel->GetIndicator()) << button;
        EXPECT_TRUE(TextsOfType(kNoticeType).empty());
        EXPECT_TRUE(TextsOfType(kIndicatorType).empty());
    }
}

// Released while waiting, the panel leaves no popup behind.
TEST_F(CoopFriendPanel, ReleaseClosesTheWaitingIndicator)
{
    testsupport::FakeReplyOptions held;
    held.held = true; // until the panel is gone
    server.QueueReply("coop_mysoul", CoopReplies::Soul(3, 0, 5, 10), held);
    SNGFriendPanel::Setup setup = CoopPanelCreator::FriendSetup();
    setup.requestSoul = true;
    Create(setup);
    ASSERT_EQ(1u, TextsOfType(kIndicatorType).size());
    step = nullptr;
    panel.reset();
    Frame();
    EXPECT_TRUE(testsupport::PopupInspector::List().empty());
    server.ReleaseHeld();
    ASSERT_TRUE(FramesUntil([] { return !RXHttp::GetInstance()->IsTransferRunning(); }));
    EXPECT_TRUE(testsupport::PopupInspector::List().empty()) << "the late reply opens nothing";
}

} // namespace
} // namespace coop
