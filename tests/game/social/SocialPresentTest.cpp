// Soul presents, the soul-receive switch and the soul cost of a VS battle.

#include "game/foundation/resources/SoundId.h"
#include "game/foundation/tables/StageRecord.h"
#include "game/foundation/tables/StageTable.h"
#include "tests/game/social/SocialHubFixture.h"
#include "tests/support/net/GameLogRecords.h"
#include "tests/support/net/XmlReply.h"

namespace {

using socialhub::SocialHubFixture;
using testsupport::SocialNetworkFixture;
using testsupport::XmlReply;

// Checks how soul leaves the player: presents sent from a friend's row, the switch on the own row
// that accepts or declines them, and the price of a VS battle. Present and switch tests open the
// friends page with OpenRanking, raise an action on a row and wait with Answered until the queued
// reply has been handled. The battle tests use OpenDocked instead and call ConfirmVsEntry, which
// pays from the player's values, and the hub then hands its next step to the caller through
// TakeRequest. Both openers close every popup first, so a loop over cases starts without earlier
// messages, and both replace `hub`, so rows must be looked up again after each opening.
class SocialPresent : public SocialHubFixture {
  protected:
    void SetUp() override
    {
        SocialHubFixture::SetUp();
        me = SocialNetworkFixture::SetOwnUser(900, "Me", 42);
        ann = SocialNetworkFixture::AddFriend(501, "Ann", 11);
        // The lobby's VS entry costs 4 soul.
        StageRecord stage;
        // World 101, stage 0 is the record the docked hub takes its price from;
        // TheCostIsPaidFromTheBonusFirst asserts the 4 before it relies on it.
        stage.world = 101;
        stage.stage = 0;
        stage.soulCost = 4;
        StageTable::GetInstance()->AddStage(&stage);
    }

    PopupSocial* OpenRanking()
    {
        Popups()->CloseAll();
        hub = OpenHub();
        if (hub)
            hub->SetMode(PopupSocial::kFriends);
        return hub;
    }

    PopupSocial* OpenDocked()
    {
        Popups()->CloseAll();
        hub = OpenHub();
        if (hub)
            hub->DockInLobby();
        return hub;
    }

    // The caller takes `sentBefore` ahead of raising the action. The request count must have grown
    // as well as nothing being pending, since nothing is pending before the request leaves either.
    bool Answered(size_t sentBefore)
    {
        return FramesUntil([&] { return server.Requests().size() > sentBefore && hub->GetPendingRequestCount() == 0; });
    }

    static std::vector<std::string> Toasts()
    {
        std::vector<std::string> texts;
        for (const testsupport::PopupListing& popup : OpenOfType(kPopupAutoText))
            texts.push_back(popup.text);
        return texts;
    }

    SocialUser* me = nullptr;
    SocialUser* ann = nullptr;
    PopupSocial* hub = nullptr;
};

// Builds the complete group of four point values. A present's reply carries it as the child
// `socialpoint`, and `mine` is the player's new total, not a gain.
XmlReply Points(int mine)
{
    return XmlReply().Int("mypoint", mine).Int("maxpoint", 500).Int("todaypoint", 30).Int("maxtodaypoint", 100);
}

TEST_F(SocialPresent, TheReplyDecidesTheToastThePointsAndTheButton)
{
    struct Case {
        const char* name;
        XmlReply reply;
        std::string toast;
        bool logged;
        bool buttonAfter;
        int pointsAfter;
    };
    // Each case starts with 50 points. An accepted reply with the full group sets 70, logs the
    // present and turns the button off. With no points, or with `mypoint` alone, the message still
    // appears but the points, the log and the button stay as they were. For `ret` 5 the points are
    // ignored although the group is complete, and the message becomes the error text.
    const Case cases[] = {
        {"points", XmlReply().Int("ret", 0).Child("socialpoint", Points(70)), "A soul went to Ann.", true, false, 70},
        {"no points", XmlReply().Int("ret", 0), "A soul went to Ann.", false, true, 50},
        {"three of four points", XmlReply().Int("ret", 0).Child("socialpoint", XmlReply().Int("mypoint", 70)),
         "A soul went to Ann.", false, true, 50},
        {"refused", XmlReply().Int("ret", 5).Child("socialpoint", Points(70)), "Error five.", false, true, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The first case ends with Ann's button off. Forgetting what was sent lets the next case
        // open the page with the button on, which is asserted below before the present is sent.
        ForgetSentMessages();
        Player()->GetPlayerValues()->socialPoints = 50;
        ASSERT_NE(nullptr, OpenRanking());
        SocialRow* row = RowOf(*hub, ann);
        ASSERT_NE(nullptr, row);
        ASSERT_TRUE(row->buttonA);
        testsupport::GameLogRecords gameLogs;
        // Records are counted from here, so those sent by earlier cases don't matter.
        const size_t logsBefore = gameLogs.Sent().size();
        server.QueueReply("social_soul_present", c.reply);
        const size_t sentBefore = server.Requests().size();
        hub->RaiseAction(PopupSocial::kSendPresent, row);
        Frame();
        EXPECT_TRUE(server.WaitFor("social_soul_present", testsupport::kWaitLimitSeconds))
            << "sent at once, without a confirmation";
        ASSERT_TRUE(Answered(sentBefore));
        EXPECT_EQ(std::vector<std::string>{c.toast}, Toasts());
        EXPECT_EQ(c.buttonAfter, row->buttonA);
        EXPECT_EQ(c.pointsAfter, Player()->GetPlayerValues()->socialPoints);
        const auto logs = gameLogs.SentAtLeast(logsBefore + (c.logged ? 1 : 0));
        ASSERT_EQ(logsBefore + (c.logged ? 1 : 0), logs.size());
        if (c.logged) {
            EXPECT_EQ("501", logs.back().members.at("id").asString());
            // The gain is the new total less the old one: 70 - 50 = 20.
            EXPECT_EQ(20, logs.back().members.at("getpoint").asInt());
            EXPECT_EQ(70, logs.back().members.at("mypoint").asInt());
        }
    }
}

// The present's row goes with the page; the reply finds the friend by id and still tells.
TEST_F(SocialPresent, AReplyAfterAPageChangeStillShowsItsToast)
{
    ASSERT_NE(nullptr, OpenRanking());
    server.QueueReply("social_soul_present", XmlReply().Int("ret", 0).Child("socialpoint", Points(70)));
    // Changing to the post page asks for its list, so that reply is queued as well. It is empty,
    // so no row for Ann can appear there.
    server.QueueReply("social_soul_post", XmlReply());
    const size_t sentBefore = server.Requests().size();
    hub->RaiseAction(PopupSocial::kSendPresent, RowOf(*hub, ann));
    // This frame comes between the action and the page change, so the present is under way before
    // its row goes.
    Frame();
    hub->SetMode(PopupSocial::kPosts);
    ASSERT_EQ(nullptr, RowOf(*hub, ann));
    // Two requests are expected, the present and the post list. Waiting for both counts keeps the
    // test from ending in a gap where one is answered and the other not yet sent.
    ASSERT_TRUE(
        FramesUntil([&] { return server.Requests().size() >= sentBefore + 2 && hub->GetPendingRequestCount() == 0; }));
    EXPECT_EQ(std::vector<std::string>{"A soul went to Ann."}, Toasts());
    EXPECT_EQ(70, Player()->GetPlayerValues()->socialPoints);
}

TEST_F(SocialPresent, TheSwitchAsksForTheOppositeAndShowsWhatTheServerSays)
{
    struct Case {
        bool shownOn;
        int replyType;
        const char* sentType;
        const char* toast;
    };
    // Both replies contradict the request on purpose. With the switch on, the hub asks for "0" and
    // the server answers 1, so it must stay on; with it off, the hub asks for "1", gets 0, and it
    // must stay off. A hub that trusted its own request would fail both cases.
    for (const Case& c : {Case{true, 1, "0", "Souls welcome."}, Case{false, 0, "1", "No souls, thanks."}}) {
        SCOPED_TRACE(c.sentType);
        // Set before the page opens, because the own row's button is checked against it as soon as
        // the page is up.
        me->m_bCanReceiveSoul = c.shownOn;
        ASSERT_NE(nullptr, OpenRanking());
        SocialRow* own = RowOf(*hub, me);
        ASSERT_NE(nullptr, own);
        ASSERT_EQ(c.shownOn, own->buttonA);
        server.QueueReply("social_soul_present_usable", XmlReply().Int("type", c.replyType));
        const size_t sentBefore = server.Requests().size();
        hub->RaiseAction(PopupSocial::kPresentUsable, own);
        ASSERT_TRUE(Answered(sentBefore));
        testsupport::FakeRequestRecord request;
        ASSERT_TRUE(server.WaitFor("social_soul_present_usable", 0, &request));
        EXPECT_EQ(c.sentType, request.params["type"]);
        EXPECT_EQ(std::vector<std::string>{c.toast}, Toasts());
        EXPECT_EQ(c.replyType == 1, own->buttonA);
        // The reply is stored on the user record as well as shown on the row.
        EXPECT_EQ(c.replyType, me->m_bCanReceiveSoul);
    }
}

// The bonus pays first; the battle is asked for once the cost has flown up.
TEST_F(SocialPresent, TheCostIsPaidFromTheBonusFirst)
{
    struct Case {
        int soul;
        int bonus;
        int soulAfter;
        int bonusAfter;
    };
    // The cost is 4 each time. With 3+2 the bonus covers 2 and soul the other 2, leaving 1+0. With
    // 3+5 the bonus covers it all, leaving 3+1. With 5+0 soul pays alone, and 0+4 uses the bonus
    // up exactly.
    for (const Case& c : {Case{3, 2, 1, 0}, Case{3, 5, 3, 1}, Case{5, 0, 1, 0}, Case{0, 4, 0, 0}}) {
        SCOPED_TRACE(testing::Message() << c.soul << "+" << c.bonus);
        ASSERT_NE(nullptr, OpenDocked());
        ASSERT_EQ(4, hub->GetVsSoulCost());
        Player()->GetPlayerValues()->soul = c.soul;
        Player()->GetPlayerValues()->bonusSoul = c.bonus;
        // The counter keeps running over the cases, so the check is for one more than before.
        const int heard = testsupport::CharacterTestBed::Heard(kSoundBattleStart);
        hub->ConfirmVsEntry();
        Frame();
        EXPECT_EQ(c.soulAfter, Player()->GetPlayerValues()->soul);
        EXPECT_EQ(c.bonusAfter, Player()->GetPlayerValues()->bonusSoul);
        EXPECT_EQ(heard + 1, testsupport::CharacterTestBed::Heard(kSoundBattleStart));
        // Payment and sound happen within the first frame, but the battle request must not be
        // there yet.
        EXPECT_EQ(PopupSocial::kRequestNone, hub->TakeRequest()) << "not before the cost has flown";
        bool battle = false;
        ASSERT_TRUE(FramesUntil([&] {
            // Taking a request also clears it, so a match is kept in `battle`; a later call would
            // return none again.
            battle = battle || hub->TakeRequest() == PopupSocial::kRequestVersusBattle;
            return battle;
        }));
    }
}

TEST_F(SocialPresent, WithoutEnoughSoulThePromptLeadsToTheShopAndNothingIsPaid)
{
    ASSERT_NE(nullptr, OpenDocked());
    // One soul short of the cost of 4, with no bonus to make up the difference.
    Player()->GetPlayerValues()->soul = 3;
    Player()->GetPlayerValues()->bonusSoul = 0;
    hub->ConfirmVsEntry();
    Frame();
    EXPECT_EQ(3, Player()->GetPlayerValues()->soul);
    const auto prompts = OpenOfType(socialhub::kPopupMessageBox);
    ASSERT_EQ(1u, prompts.size()) << "no offer of soul in this test: the prompt instead";
    EXPECT_EQ("Not enough soul.", prompts.front().text);
    ASSERT_TRUE(testsupport::PopupInspector::ClickButton(prompts.front().handle, PopupWindow::kMessageButton));
    Frame();
    EXPECT_EQ(PopupSocial::kRequestShop, hub->TakeRequest());
    EXPECT_TRUE(OpenOfType(socialhub::kPopupMessageBox).empty());
    // That nothing happens can't be waited for as a condition, so the test lets 90 frames pass,
    // time in which a wrongly started battle would have shown up.
    Frames(90);
    EXPECT_EQ(PopupSocial::kRequestNone, hub->TakeRequest()) << "no battle without payment";
}

} // namespace
