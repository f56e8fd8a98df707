// Buying packs of a skill's uses on the page's own transfer: the reply, the refusal, the
// purchase applied on the device when the exchange fails, the save upload that goes first,
// and a page released while its transfer runs.

#include "game/foundation/gamelog/GameLogManager.h"
#include "game/foundation/text/TextScript.h"
#include "tests/game/stageselect/deck/SkillDeckTestBed.h"
#include "tests/support/net/GameLogRecords.h"
#include "tests/support/net/XmlReply.h"
#include "tests/support/player/SaveDataExpectation.h"
#include "tests/support/text/TextTableWriter.h"

namespace skilldeck {
namespace {

using testsupport::SaveDataExpectation;
using testsupport::XmlReply;

constexpr const char* kUsesScript = "skillcount_buy";
// Button ids in the level-up popup; they send counts of 10 and 30.
constexpr int kTenUses = 108;
constexpr int kThirtyUses = 109;
constexpr int kUsesBefore = 5;

// Sets up one owned skill with five uses, so that the page selects it on opening and Buy can go
// straight to the level-up popup.
class SkillDeckPurchase : public SkillDeckTestBed {
  protected:
    void SetUp() override
    {
        SkillDeckTestBed::SetUp();
        GameLogManager::GetInstance()->SetEnabled(true);
        Player()->SetEmail("p4242@example.org");
        Own(kSkill, 1, kUsesBefore);
        testsupport::TextTableWriter()
            .Add("uses_refused", "Not today.")
            .Add("serv_msg_104", "Not enough blue.")
            .Write(env.Bundle(), "string_en.xml");
        // The texts are loaded after the file is written, so the messages can be compared with
        // known strings.
        TextScript::GetInstance()->Load(0);
    }
    static XmlReply Bought(int uses)
    {
        // The reply carries totals and not differences: 930 blue is 1000 less 70, and 480 leaf is
        // 500 less 20.
        return XmlReply()
            .Int("ret", 1)
            .Int("skillindex", kSkill)
            .Int("isskillcount", uses)
            .Int("blue", 930)
            .Int("leaf", 480);
    }
    void Buy(int button)
    {
        Open();
        // A failed assertion leaves only Buy and not the calling test, which then goes on to its
        // own checks.
        ASSERT_EQ(kSkill, panel->GetSelected());
        ClickInLevelUpPopup(button);
    }
    static int Uses() { return Skill(kSkill)->count; }
    static int Purchases() { return Player()->GetSkillPurchaseCount(kSkill); }
};

TEST_F(SkillDeckPurchase, AReplySetsTheUsesAndRaisesTheCounterOnlyForAddedUses)
{
    // The purchase counter follows the uses actually gained, not the pack's size: 15 against 5
    // adds 10, and 5 against 5 adds nothing, although both requests ask for ten.
    const struct {
        const char* name;
        int uses;
        bool socialPoints;
        int purchasesAdded;
    } cases[] = {
        {"ten more uses, with social points", kUsesBefore + 10, true, 10},
        {"no more uses, without social points", kUsesBefore, false, 0},
    };
    testsupport::GameLogRecords gameLogs;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The player outlives each case's panel, so the values are put back; without blue at 1000
        // the wait for 930 would end at once in the second case.
        Skill(kSkill)->count = kUsesBefore;
        Player()->SetBlue(1000);
        Player()->SetLeaf(500);
        Player()->SetSocialPoints(1, 2, 3, 4);
        const int purchasesBefore = Purchases();
        // The log list keeps growing over the cases, so each one checks that a single entry was
        // added.
        const size_t logsBefore = gameLogs.Sent().size();
        XmlReply reply = Bought(c.uses);
        if (c.socialPoints)
            reply.Row("socialpoint",
                      {{"mypoint", "40"}, {"maxpoint", "50"}, {"todaypoint", "6"}, {"maxtodaypoint", "7"}});
        server.QueueReply(kUsesScript, reply);
        Buy(kTenUses);
        ASSERT_TRUE(FramesUntil([] { return Blue() == 930; }));
        EXPECT_EQ(c.uses, Uses());
        EXPECT_EQ(purchasesBefore + c.purchasesAdded, Purchases());
        EXPECT_EQ(480, Leaf());
        const PlayerValues* values = Player()->GetPlayerValues();
        // Without the row in the reply, the values set before the purchase stay as they were.
        EXPECT_EQ(c.socialPoints ? 40 : 1, values->socialPoints);
        EXPECT_EQ(c.socialPoints ? 7 : 4, values->maxSocialPointsPerDay);
        const auto logs = gameLogs.Sent();
        ASSERT_EQ(logsBefore + 1, logs.size());
        EXPECT_EQ(kSkill, logs.back().members.at("skillidx").asInt());
        EXPECT_EQ(c.uses - kUsesBefore, logs.back().members.at("count").asInt());
        EXPECT_EQ(70, logs.back().members.at("usegold").asInt()) << "blue spent";
        EXPECT_EQ(20, logs.back().members.at("useblue").asInt()) << "leaf spent";
        // The log holds the uses from before the purchase, not the new total.
        EXPECT_EQ(kUsesBefore, logs.back().members.at("myskillcount").asInt());
        EXPECT_FALSE(NewestOfType(18)) << "the waiting indicator is gone";
        EXPECT_FALSE(Player()->LoadDataFile()) << "nothing left for an upload";
        panel.reset();
        Popups()->CloseAll();
    }
    const auto sent = RequestsOf(kUsesScript);
    ASSERT_EQ(2u, sent.size());
    EXPECT_EQ(std::to_string(kUserSeq), sent[0].params.at("seq"));
    EXPECT_EQ("p4242@example.org", sent[0].params.at("email"));
    EXPECT_EQ(std::to_string(kSkill), sent[0].params.at("skillindex"));
    EXPECT_EQ("10", sent[0].params.at("count"));
    EXPECT_EQ(0u, sent[0].params.count("language")) << "the page's own transfer, not the request client";
}

TEST_F(SkillDeckPurchase, ARefusalShowsTheServersTextAndChangesNothing)
{
    server.QueueReply(kUsesScript, XmlReply().Int("ret", 0).Text("retmsg", "uses_refused"));
    Buy(kThirtyUses);
    ASSERT_TRUE(FramesUntil([] { return NewestOfType(1).has_value(); }));
    EXPECT_EQ("Not today.", NewestOfType(1)->text);
    EXPECT_EQ(std::vector<int>{11}, NewestOfType(1)->ButtonIds());
    EXPECT_EQ("30", RequestsOf(kUsesScript).at(0).params.at("count"));
    // The message may come before any wrongly applied purchase, so more frames run before the
    // values are checked.
    Frames(120);
    EXPECT_EQ(kUsesBefore, Uses());
    EXPECT_EQ(1000, Blue());
    EXPECT_EQ(0, Purchases());
}

// The first pack of 10 is let through on a player's first use purchase; the request then
// finds the balance short itself.
TEST_F(SkillDeckPurchase, AShortBalanceIsRefusedBeforeAnythingIsSent)
{
    // 69 is one short of the pack's 70. The two cases are stopped at different points, which shows
    // in the text and in the extra button 104 of the later purchase.
    const struct {
        const char* name;
        int skillZeroPurchases;
        const char* key;
        std::vector<int> buttons;
    } cases[] = {
        {"first purchase", 0, "serv_msg_104", {11}},
        {"later purchase", 1, "buy_not_blue", {11, 104}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Player()->SetBlue(69);
        // A purchase recorded for skill 0 is enough to end the first-purchase exception.
        if (c.skillZeroPurchases)
            Player()->AddSkillPurchaseCount(0, c.skillZeroPurchases);
        Buy(kTenUses);
        const std::optional<PopupListing> message = NewestOfType(1);
        ASSERT_TRUE(message);
        EXPECT_EQ(TextScript::GetInstance()->GetText(c.key), message->text);
        EXPECT_EQ(c.buttons, message->ButtonIds());
        // A request could still go out some frames after the message, so its absence is checked
        // only after these.
        Frames(30);
        EXPECT_TRUE(RequestsOf(kUsesScript).empty());
        EXPECT_EQ(kUsesBefore, Uses());
        panel.reset();
        Popups()->CloseAll();
    }
}

// A closed connection or a time-out leaves the purchase to the device: once, and kept in
// the pending player-data file.
TEST_F(SkillDeckPurchase, AFailedTransferAppliesThePurchaseOnTheDeviceOnce)
{
    const struct {
        const char* name;
        testsupport::FakeReplyOptions options;
    } cases[] = {{"connection closed", Closed()}, {"timed out", Delayed(2500)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Skill(kSkill)->count = kUsesBefore;
        Player()->SetBlue(1000);
        // The case before leaves a pending file behind; kept, it would be uploaded first and
        // change the path under test.
        Player()->DeleteDataFile();
        const int purchasesBefore = Purchases();
        server.QueueReply(kUsesScript, Bought(kUsesBefore + 10), c.options);
        Buy(kTenUses);
        // Waits for any change rather than for 15, so that a wrong amount is reported by the
        // checks below and not as a time-out.
        ASSERT_TRUE(FramesUntil([] { return Uses() != kUsesBefore; }));
        // Gives a late reply or a repeated purchase time to show; a second one would make 25 uses
        // and 860 blue.
        Frames(200);
        EXPECT_EQ(kUsesBefore + 10, Uses()) << "applied once";
        EXPECT_EQ(purchasesBefore + 10, Purchases());
        EXPECT_EQ(930, Blue());
        EXPECT_TRUE(Player()->LoadDataFile()) << "left for the next upload";
        EXPECT_FALSE(NewestOfType(18)) << "the waiting indicator is gone";
        EXPECT_FALSE(panel->HasPendingPurchase());
        panel.reset();
        Popups()->CloseAll();
    }
}

TEST_F(SkillDeckPurchase, APendingSaveGoesUpFirstThenThePurchaseOnThePagesTransfer)
{
    // The file left here holds the purchase back until the upload has been answered.
    Player()->SaveDataFile();
    server.QueueReply("save_data", SaveDataExpectation::SaveDataReply(1));
    server.QueueReply(kUsesScript, Bought(kUsesBefore + 10));
    Buy(kTenUses);
    ASSERT_TRUE(FramesUntil([] { return Uses() == kUsesBefore + 10; }));
    const auto requests = server.Requests();
    ASSERT_EQ(2u, requests.size());
    EXPECT_EQ("save_data", requests[0].script);
    EXPECT_EQ(kUsesScript, requests[1].script);
    EXPECT_EQ(std::to_string(kSkill), requests[1].params.at("skillindex"));
    EXPECT_EQ("10", requests[1].params.at("count"));
    EXPECT_EQ(0u, requests[1].params.count("language")) << "the held request, sent on the page's transfer";
    EXPECT_EQ(930, Blue());
    EXPECT_FALSE(Player()->LoadDataFile()) << "the upload was accepted";
}

TEST_F(SkillDeckPurchase, AFailedUploadAppliesThePurchaseOnTheDevice)
{
    Player()->SaveDataFile();
    server.QueueReply("save_data", XmlReply(), Status(500));
    Buy(kTenUses);
    ASSERT_TRUE(FramesUntil([] { return Uses() == kUsesBefore + 10; }));
    // The purchase request is never sent after the failed upload; these frames would bring out a
    // late request or a second application.
    Frames(120);
    EXPECT_EQ(kUsesBefore + 10, Uses());
    EXPECT_EQ(930, Blue());
    EXPECT_TRUE(RequestsOf(kUsesScript).empty());
    EXPECT_TRUE(Player()->LoadDataFile());
}

// The transfer is cancelled with the page: nothing arrives afterwards (run it under the
// address sanitizer too).
TEST_F(SkillDeckPurchase, AReleasedPageTakesNothingFromItsRunningTransfer)
{
    testsupport::FakeReplyOptions held;
    held.held = true; // until the page is gone
    server.QueueReply(kUsesScript, Bought(kUsesBefore + 10), held);
    Buy(kTenUses);
    // The request must have reached the server, or the page would be released before its transfer
    // was running.
    ASSERT_TRUE(server.WaitFor(kUsesScript, testsupport::kWaitLimitSeconds));
    panel->Release();
    panel.reset();
    // The reply is let go only after the page is destroyed, so it has no page left to arrive at.
    server.ReleaseHeld();
    // The condition is never true, so frames run for the full 1.5 seconds, long enough for a reply
    // to be noticed.
    testsupport::ReplyPump::Until([] { return false; }, [this] { Frame(); }, 1.5);
    // An applied reply would give 15 uses and 930 blue, and the fallback on the device would also
    // leave a data file, so these checks rule out both.
    EXPECT_EQ(kUsesBefore, Uses());
    EXPECT_EQ(1000, Blue());
    EXPECT_FALSE(Player()->LoadDataFile());
}

} // namespace
} // namespace skilldeck
