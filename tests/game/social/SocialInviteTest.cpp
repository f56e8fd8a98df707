// Inviting a friend from the hub: the network's answer gates the game-server request, and
// the reply's reward reaches the player only when its fly-in effect lands.

#include "game/foundation/managers/Social.h"
#include "game/foundation/player/PetRecord.h"
#include "game/foundation/tables/GameDataTable.h"
#include "game/units/UnitSoulEffect.h"
#include "tests/game/social/SocialHubFixture.h"
#include "tests/support/net/GameLogRecords.h"
#include "tests/support/net/XmlReply.h"

namespace {

using socialhub::SocialHubFixture;
using testsupport::SocialNetworkFixture;
using testsupport::XmlReply;

// One number serves two lookups: it is the pet's type in reward row 2 and the key under which
// SetUp stores the name "Fluffy" that the box text shows.
constexpr int kPetType = 3;

class SocialInvite : public SocialHubFixture {
  protected:
    void SetUp() override
    {
        // The base fixture is set up first; the users, rewards and text below are added on top of
        // it.
        SocialHubFixture::SetUp();
        SocialNetworkFixture::SetOwnUser(900, "Me", 42);
        invitee = SocialNetworkFixture::AddInvitee(700, "Cy");
        // A reply's invitereward value picks the row. Row 1 reads as 3 invitations needed, goods
        // type 1, amount 50: the game log test expects 3, 1 and 50 back, and blue to grow by 50.
        GameDataTable::GetInstance()->GetInviteRewards()[1] = {3, 1, 50};
        // Same layout with goods type 2, where the last number is a pet type instead of an amount.
        GameDataTable::GetInstance()->GetInviteRewards()[2] = {5, 2, kPetType};
        GameDataTable::GetInstance()->SetGameText(kPetType, "pet", "Fluffy");
    }

    // Opens the invitation page and confirms the invitation of Cy, whose app-request dialog
    // ends as the network's answer says; the network's record of earlier invitations is
    // forgotten first.
    SocialRow* Invite(int networkAnswer)
    {
        ForgetSentMessages();
        // The dialog's outcome is set up before the hub opens, so it is waiting when the confirmed
        // invitation starts the dialog. The completed address names the invited user: to%5B0%5D is
        // to[0] percent-encoded, and 700 is Cy's id.
        if (networkAnswer == SocialNetworkFixture::kMessageSent)
            facebook.DialogCompleted("apprequests", "fbconnect://success?request=1&to%5B0%5D=700");
        else
            facebook.DialogNotCompleted("apprequests");
        hub = OpenHub();
        if (!hub)
            return nullptr;
        hub->SetMode(PopupSocial::kInvitations);
        SocialRow* row = RowOf(*hub, invitee);
        if (!row)
            return nullptr;
        // Raising the action only opens a confirmation box; the app request follows from the
        // button click below. The box count is checked with EXPECT because gtest's ASSERT macros
        // cannot be used in a function that returns a value.
        hub->RaiseAction(PopupSocial::kInvite, row);
        Frame();
        const auto boxes = OpenOfType(socialhub::kPopupMessageBox);
        EXPECT_EQ(1u, boxes.size());
        if (boxes.empty())
            return nullptr;
        testsupport::PopupInspector::ClickButton(boxes.front().handle, PopupWindow::kMessageButton);
        Frames(2);
        return row;
    }

    // Seeing the request is not enough, since its reply may still be on the way; the hub must also
    // have no request pending. Call it after Invite, which sets hub. A request that an earlier
    // invitation left behind also satisfies the name check, so the tests that loop compare request
    // counts instead.
    bool ReplyHandled()
    {
        return FramesUntil(
            [this] { return server.WaitFor("social_friends_invite", 0) && hub->GetPendingRequestCount() == 0; });
    }

    // True at once when no effect was started, so cases without a reward can call it too.
    bool EffectsLanded()
    {
        return FramesUntil([this] { return hub->GetEffects().empty(); });
    }

    static std::vector<std::string> Texts(int type)
    {
        std::vector<std::string> texts;
        for (const testsupport::PopupListing& popup : OpenOfType(type))
            texts.push_back(popup.text);
        return texts;
    }

    // Set once in SetUp; Invite uses it to find the row in each newly opened hub.
    SocialUser* invitee = nullptr;
    // Null until Invite has opened a hub, and replaced by each further Invite. ReplyHandled and
    // EffectsLanded dereference it without a check.
    PopupSocial* hub = nullptr;
};

// The ret 5 reply is queued before the failed attempt. That attempt sends no request, so the reply
// is still there to answer the second one.
TEST_F(SocialInvite, OnlyTheNetworksSentAnswerRegistersTheInvitation)
{
    server.QueueReply("social_friends_invite", XmlReply().Int("ret", 5));
    SocialRow* row = Invite(SocialNetworkFixture::kMessageFailed);
    ASSERT_NE(nullptr, row);
    // Ten frames and then a short wait give a wrongly sent request time to show up before its
    // absence is accepted.
    Frames(10);
    EXPECT_FALSE(server.WaitFor("social_friends_invite", 0.2));
    EXPECT_TRUE(row->buttonA) << "not sent: the friend can be invited again";

    // Invite expects exactly one message box, so popups from the first attempt must be gone. The
    // row is fetched again because the next Invite opens a new hub.
    Popups()->CloseAll();
    row = Invite(SocialNetworkFixture::kMessageSent);
    ASSERT_NE(nullptr, row);
    // The dialog's answer arrives on a later frame.
    ASSERT_TRUE(FramesUntil([this] { return server.WaitFor("social_friends_invite", 0); }));
    testsupport::FakeRequestRecord request;
    ASSERT_TRUE(server.WaitFor("social_friends_invite", 0, &request));
    EXPECT_EQ("700", request.params["friendsemail"]);
    // The button goes off with the sending, before the reply is waited for, so the same friend
    // cannot be invited twice meanwhile.
    EXPECT_FALSE(row->buttonA);
    ASSERT_TRUE(ReplyHandled());
    EXPECT_EQ((std::vector<std::string>{"Error five."}), Texts(kPopupAutoText));
}

// What the reply gives, with its box, toast, effects and game log.
TEST_F(SocialInvite, TheRewardRowBoxAndToastFollowTheReply)
{
    // Each case pairs a reply with what must follow. A goodsType of -1 means that no game log is
    // expected, and the two fields after it are then not read.
    struct Case {
        const char* name;
        bool rewardSwitch;
        XmlReply reply;
        std::vector<std::string> boxes;
        std::string toast;
        size_t effects;
        int blueAfter;
        int goodsType;
        int goodsIndex;
        int invitesNeeded;
    };
    const XmlReply blueReward = XmlReply().Int("ret", 0).Int("invitecount", 4).Int("invitereward", 1);
    // In the blue row, 100 blue plus the row's 50 gives 150 once both effects have landed. Without
    // a reward and with the switch off there is no box and no effect, yet a log is still due, with
    // goods type 2, index 1 and 0 invitations needed.
    const Case cases[] = {
        {"blue row", true, blueReward, {"Invitation 4: 50 blue."}, "Cy joins you.", 2, 150, 1, 50, 3},
        {"no reward, switch off",
         false,
         XmlReply().Int("ret", 0).Int("invitecount", 4),
         {},
         "Cy was invited.",
         0,
         100,
         2,
         1,
         0},
        {"server message",
         true,
         XmlReply().Int("ret", 100).Text("retmsg", "Come back tomorrow."),
         {},
         "Come back tomorrow.",
         0,
         100,
         -1,
         -1,
         -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Popups()->CloseAll();
        Player()->GetPlayerValues()->blue = 100;
        Player()->SetPopupInviteReward(c.rewardSwitch);
        testsupport::GameLogRecords gameLogs;
        const size_t logsBefore = gameLogs.Sent().size();
        server.QueueReply("social_friends_invite", c.reply);
        // Counted before Invite because the requests of earlier cases stay recorded; only a higher
        // count proves that this case's request arrived.
        const size_t sentBefore = server.Requests().size();
        ASSERT_NE(nullptr, Invite(SocialNetworkFixture::kMessageSent));
        ASSERT_TRUE(
            FramesUntil([&] { return server.Requests().size() > sentBefore && hub->GetPendingRequestCount() == 0; }));
        EXPECT_EQ(c.boxes, Texts(socialhub::kPopupMessageBox));
        EXPECT_EQ(std::vector<std::string>{c.toast}, Texts(kPopupAutoText));
        EXPECT_EQ(c.effects, hub->GetEffects().size());
        EXPECT_EQ(100, Player()->GetPlayerValues()->blue) << "nothing is paid before an effect lands";
        ASSERT_TRUE(EffectsLanded());
        EXPECT_EQ(c.blueAfter, Player()->GetPlayerValues()->blue);
        // Asks for one record more than before when a log is due, and otherwise for no more than
        // were already there, so that the -1 case can show that nothing was added.
        const auto logs = gameLogs.SentAtLeast(logsBefore + (c.goodsType < 0 ? 0 : 1));
        if (c.goodsType < 0) {
            EXPECT_EQ(logsBefore, logs.size());
            continue;
        }
        ASSERT_EQ(logsBefore + 1, logs.size());
        EXPECT_EQ(c.goodsType, logs.back().members.at("goodstype").asInt());
        EXPECT_EQ(c.goodsIndex, logs.back().members.at("goodsidx").asInt());
        EXPECT_EQ(c.invitesNeeded, logs.back().members.at("invitecnt").asInt());
        // The running total comes from the reply's invitecount, not from the reward row, whose own
        // number is checked as invitecnt.
        EXPECT_EQ(4, logs.back().members.at("cumulinvitecnt").asInt());
        EXPECT_EQ("Cy", logs.back().members.at("receiveuserid").asString());
    }
}

// The soul values are one group: a reply without all four leaves the player's soul alone.
TEST_F(SocialInvite, SoulValuesLandOnlyWhenTheReplyCarriesAllFour)
{
    struct Case {
        const char* name;
        XmlReply reply;
        int soul;
        int bonus;
    };
    const XmlReply base = XmlReply().Int("ret", 0).Int("invitecount", 1);
    // Each case extends a copy of base, so values do not leak from one to the next. The last one
    // lacks only soultime, and the player keeps 5 and 1 although soul 9 and bonus 2 were sent.
    const Case cases[] = {
        {"all four", XmlReply(base).Int("soul", 9).Int("soulbonus", 2).Int("soulmax", 12).Int("soultime", 30), 9, 2},
        {"none", base, 5, 1},
        {"three of four", XmlReply(base).Int("soul", 9).Int("soulbonus", 2).Int("soulmax", 12), 5, 1},
    };
    Player()->SetPopupInviteReward(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Popups()->CloseAll();
        // The starting values differ from the 9 and 2 in the replies, so a kept value cannot be
        // mistaken for a written one.
        Player()->GetPlayerValues()->soul = 5;
        Player()->GetPlayerValues()->bonusSoul = 1;
        server.QueueReply("social_friends_invite", c.reply);
        const size_t sentBefore = server.Requests().size();
        ASSERT_NE(nullptr, Invite(SocialNetworkFixture::kMessageSent));
        ASSERT_TRUE(
            FramesUntil([&] { return server.Requests().size() > sentBefore && hub->GetPendingRequestCount() == 0; }));
        // With the switch on and no invitereward, one stamina effect flies in every case, even
        // when the reply holds no soul values.
        ASSERT_EQ(1u, hub->GetEffects().size());
        EXPECT_EQ(UnitSoulEffect::kStamina, hub->GetEffects().front()->GetMode());
        ASSERT_TRUE(EffectsLanded());
        EXPECT_EQ(c.soul, Player()->GetPlayerValues()->soul);
        EXPECT_EQ(c.bonus, Player()->GetPlayerValues()->bonusSoul);
    }
}

TEST_F(SocialInvite, APetRewardIsAddedOnlyWhenThePlayerHasNone)
{
    Player()->SetPopupInviteReward(false);
    // The first invitation brings the pet; the second finds it owned.
    for (const bool owned : {false, true}) {
        SCOPED_TRACE(owned);
        Popups()->CloseAll();
        if (owned) {
            ASSERT_NE(nullptr, Player()->FindPet(kPetType));
            // Level 4 marks the owned record: a new pet starts at level 1, so a replaced or reset
            // record would show.
            Player()->FindPet(kPetType)->petLevel = 4;
        }
        server.QueueReply("social_friends_invite",
                          XmlReply().Int("ret", 0).Int("invitecount", 5).Int("invitereward", 2));
        const size_t sentBefore = server.Requests().size();
        ASSERT_NE(nullptr, Invite(SocialNetworkFixture::kMessageSent));
        ASSERT_TRUE(
            FramesUntil([&] { return server.Requests().size() > sentBefore && hub->GetPendingRequestCount() == 0; }));
        EXPECT_EQ((std::vector<std::string>{"Invitation 5: the pet Fluffy."}), Texts(socialhub::kPopupMessageBox));
        // A pet comes without a fly-in effect, so the record is looked up right after the reply
        // instead of after a landing.
        EXPECT_TRUE(hub->GetEffects().empty());
        const PetRecord* pet = Player()->FindPet(kPetType);
        ASSERT_NE(nullptr, pet);
        EXPECT_EQ(owned ? 4 : 1, pet->petLevel);
        if (!owned) {
            // For pet type 3 this is 5 * 3 + 45 = 60, the table id of a newly added pet.
            EXPECT_EQ(5 * kPetType + 45, pet->dataTableId);
        }
    }
}

} // namespace
