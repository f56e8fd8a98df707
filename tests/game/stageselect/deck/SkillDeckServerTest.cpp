// The skill page's deck-slot purchase and skill level-up against the game server: success,
// refusal, and the change made on the device when the server cannot be reached.

#include "game/foundation/gamelog/GameLogManager.h"
#include "tests/game/stageselect/deck/SkillDeckTestBed.h"
#include "tests/support/net/XmlReply.h"
#include "tests/support/player/SaveDataExpectation.h"

namespace skilldeck {
namespace {

using testsupport::SaveDataExpectation;
using testsupport::XmlReply;

// Each name keys both the queued reply and the recorded requests, so it has to match the script
// the page calls.
constexpr const char* kSlotScript = "open_deck";
constexpr const char* kLevelUpScript = "level_up_skill";

class SkillDeckServer : public SkillDeckTestBed {
  protected:
    // The base SetUp marks every skill as not owned, so kSkill can only be given to the player
    // after it has run.
    void SetUp() override
    {
        SkillDeckTestBed::SetUp();
        GameLogManager::GetInstance()->SetEnabled(true);
        Own(kSkill, 1);
        WriteServerTexts();
    }

    // Taps locked slot 4 and buys it in the offer.
    void BuySlot()
    {
        Open();
        TapSlot(4);
        BuyOfferedSlot();
    }
    // The popup acts on the page's selected skill, so the helper first checks that a fresh page
    // selects kSkill. A failed ASSERT leaves only this helper; the calling test goes on.
    void LevelUp()
    {
        Open();
        ASSERT_EQ(kSkill, panel->GetSelected());
        ClickInLevelUpPopup(kLevelUpConfirmButton);
    }
    // Reads the player's record and not the page, so it also works after panel.reset().
    static int Level() { return Skill(kSkill)->level; }
};

TEST_F(SkillDeckServer, ABoughtSlotTakesTheServersCountAndBalances)
{
    // Blue 900 is also what the purchase leaves when the device makes the change itself (1000 -
    // 100), so the leaf balance is checked as well.
    server.QueueReply(kSlotScript, XmlReply().Int("bySuccess", 1).Int("nCount", 5).Int("nBlue", 900).Int("nLeaf", 480));
    BuySlot();
    ASSERT_TRUE(FramesUntil([] { return OpenSlots() == 5; }));
    EXPECT_EQ(900, Blue());
    EXPECT_EQ(480, Leaf());
    const auto sent = RequestsOf(kSlotScript);
    ASSERT_EQ(1u, sent.size());
    EXPECT_EQ(std::to_string(kUserSeq), sent[0].params.at("seq"));
    // The request carries the zero-based index of the tapped slot: with slots 0 to 3 open, the
    // fifth slot is 4.
    EXPECT_EQ("4", sent[0].params.at("nIsDeckOpen"));
    EXPECT_FALSE(NewestOfType(18)) << "the waiting indicator is gone";
    // FramesUntil stops at the first frame that shows the new count; the extra frames give a
    // second application time to show up.
    Frames(30);
    EXPECT_EQ(5, OpenSlots()) << "applied once";
}

TEST_F(SkillDeckServer, ALevelUpTakesTheServersLevelAndBalances)
{
    server.QueueReply(kLevelUpScript, XmlReply()
                                          .Int("bySuccess", 1)
                                          .Int("bySkillIndex", kSkill)
                                          .Int("bySkillLevel", 2)
                                          .Int("nMyBlue", 700)
                                          .Int("nMyLeaf", 490));
    LevelUp();
    ASSERT_TRUE(FramesUntil([] { return Level() == 2; }));
    EXPECT_EQ(700, Blue());
    EXPECT_EQ(490, Leaf());
    const auto sent = RequestsOf(kLevelUpScript);
    ASSERT_EQ(1u, sent.size());
    EXPECT_EQ(std::to_string(kUserSeq), sent[0].params.at("seq"));
    EXPECT_EQ(std::to_string(kSkill), sent[0].params.at("bySkillIndex"));
    Frames(30);
    EXPECT_EQ(2, Level()) << "applied once";
}

// Both kinds of request run in one fixture, and each case checks slots, level and blue together,
// so a refused purchase can't quietly change the other value.
TEST_F(SkillDeckServer, RefusalsShowTheServersMessageAndChangeNothing)
{
    const struct {
        const char* name;
        bool slot;
        const char* key;
        const char* text;
    } cases[] = {{"slot", true, "deck_refused", "No more slots today."}, {"level", false, "level_refused", "Not now."}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The reply carries only a text key; the popup is expected to show the sentence belonging
        // to that key, not the key itself.
        server.QueueReply(c.slot ? kSlotScript : kLevelUpScript,
                          XmlReply().Int("bySuccess", 0).Text("szMessage", c.key));
        if (c.slot)
            BuySlot();
        else
            LevelUp();
        ASSERT_TRUE(FramesUntil([] { return NewestOfType(1).has_value(); }));
        EXPECT_EQ(c.text, NewestOfType(1)->text);
        EXPECT_EQ((std::vector<int>{11, 104}), NewestOfType(1)->ButtonIds());
        EXPECT_EQ(4, OpenSlots());
        EXPECT_EQ(1, Level());
        EXPECT_EQ(1000, Blue());
        // The next case looks for the newest popup of type 1 and builds its own page, so this
        // case's popup and page must be gone first.
        Popups()->CloseAll();
        panel.reset();
    }
}

// Without an answer from the server the change is made on the device, once, and left in the
// pending player-data file for the next upload.
TEST_F(SkillDeckServer, WithoutAnAnswerTheChangeIsMadeOnTheDeviceOnce)
{
    // The three ways to get no usable answer: a reply lacking the server element, a connection
    // closed on the request, and an upload of pending player data that fails before the request is
    // sent.
    enum Failure { kNoServerElement, kClosedConnection, kFailedUpload };
    const struct {
        const char* name;
        Failure failure;
        bool slot;
    } cases[] = {
        {"slot, reply without server", kNoServerElement, true},
        {"slot, connection closed", kClosedConnection, true},
        {"slot, upload failed", kFailedUpload, true},
        {"level, reply without server", kNoServerElement, false},
        {"level, connection closed", kClosedConnection, false},
        {"level, upload failed", kFailedUpload, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts again from four slots, level 1 and 1000 blue. The data file goes too,
        // because the previous case leaves one behind and a pending file brings the upload into
        // play.
        testsupport::PlayerStateBuilder().DeckCount(4);
        Skill(kSkill)->level = 1;
        Player()->SetBlue(1000);
        Player()->DeleteDataFile();
        const std::string script = c.slot ? kSlotScript : kLevelUpScript;
        // Recorded requests add up over the cases, so only the difference from this count belongs
        // to the current one.
        const size_t sentBefore = RequestsOf(script).size();
        if (c.failure == kNoServerElement) {
            server.QueueRawReply(script, SaveDataExpectation::ReplyWithoutServer());
        } else if (c.failure == kClosedConnection) {
            // The queued body reports success, but the connection closes, so the change has to
            // come from the device and not from this reply.
            server.QueueReply(script, XmlReply().Int("bySuccess", 1), Closed());
        } else {
            // With a data file already pending, the page uploads it first. The 500 ends the
            // exchange there, which is why the script's request count stays at sentBefore below.
            Player()->SaveDataFile();
            server.QueueReply("save_data", XmlReply(), Status(500));
        }
        if (c.slot)
            BuySlot();
        else
            LevelUp();
        const auto applied = [&c] { return c.slot ? OpenSlots() == 5 : Level() == 2; };
        ASSERT_TRUE(FramesUntil(applied));
        Frames(30);
        EXPECT_EQ(c.slot ? 5 : 4, OpenSlots());
        EXPECT_EQ(c.slot ? 1 : 2, Level());
        // A slot costs 100 blue, leaving 900; a level-up costs kLevelUpPrice, leaving 1000 - 300 =
        // 700. A charge made twice would show here.
        EXPECT_EQ(c.slot ? 900 : 1000 - kLevelUpPrice, Blue());
        EXPECT_TRUE(Player()->LoadDataFile()) << "left for the next upload";
        EXPECT_EQ(c.failure == kFailedUpload ? sentBefore : sentBefore + 1, RequestsOf(script).size());
        EXPECT_FALSE(NewestOfType(18)) << "the waiting indicator is gone";
        Popups()->CloseAll();
        panel.reset();
    }
}

// A level-up reply closes every popup; the handles the page kept name nothing any more.
TEST_F(SkillDeckServer, AfterALevelUpReplyEarlierPopupHandlesAnswerNoClick)
{
    server.QueueReply(kLevelUpScript, XmlReply()
                                          .Int("bySuccess", 1)
                                          .Int("bySkillIndex", kSkill)
                                          .Int("bySkillLevel", 2)
                                          .Int("nMyBlue", 700)
                                          .Int("nMyLeaf", 500));
    Open();
    // Keeps the handle of a popup opened before the reply. ClickInLevelUpPopup taps the level-up
    // button again by itself before it confirms.
    const std::optional<PopupListing> first = OpenLevelUpPopup();
    ASSERT_TRUE(first);
    ClickInLevelUpPopup(kLevelUpConfirmButton);
    ASSERT_TRUE(FramesUntil([] { return Level() == 2; }));
    EXPECT_EQ(0, Popups()->GetCount());
    EXPECT_FALSE(PopupInspector::ClickButton(first->handle, 108));
    // A new popup is opened while the page may still hold old handles. If handle values were
    // reused, a click meant for the old popup could land on this one.
    const PopupHandle next = Popups()->OpenPopup(1, 24, "later");
    EXPECT_GT(next, first->handle) << "handles are never reused";
    // Gives the page time to act on a stale handle; a purchase or a second level-up request would
    // then be recorded.
    Frames(30);
    EXPECT_TRUE(RequestsOf("skillcount_buy").empty());
    EXPECT_EQ(1u, RequestsOf(kLevelUpScript).size());
}

} // namespace
} // namespace skilldeck
