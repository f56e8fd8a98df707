/*
 * Runs the attack list and the main panel that holds it against a queued fake server, and checks
 * state, popups, sent requests and, once, the drawn picture. A typical test queues its replies,
 * opens a panel, runs frames until no request is pending and then taps a button by its screen
 * position. Opening installs the step and touch closures that frames and taps go through. Both
 * reach the panel through the fixture's member, so no frame may run between releasing one panel
 * and opening the next.
 */
#include "engine/graphics/Vtgraphic.h"
#include "game/coop/SNGAttackData.h"
#include "game/coop/SNGAttackFriendRow.h"
#include "game/coop/SNGAttackFriends.h"
#include "game/coop/SNGAttackObject.h"
#include "game/coop/SNGAttackPanel.h"
#include "game/coop/SNGMainPanel.h"
#include "game/coop/SNGResultPanel.h"
#include "game/foundation/managers/TutorialManager.h"
#include "game/foundation/player/InventoryRecord.h"
#include "game/foundation/player/ItemData.h"
#include "game/foundation/ui/Scroll.h"
#include "tests/game/coop/CoopPanelTestBed.h"
#include "tests/support/render/ColourArea.h"
#include "tests/support/scripts/TutorialScriptWriter.h"
#include "tests/support/sprites/LobbySpriteFixtures.h"

#include <algorithm>

#include <functional>
#include <memory>

namespace coop {
namespace {

using testsupport::PopupInspector;
using testsupport::XmlReply;

class CoopAttackPanel : public CoopPanelTestBed {
  protected:
    using CoopPanelTestBed::CoopPanelTestBed;

    // World 0 and stage 3 are the values the list request is expected to carry. The closures look
    // up the panel member each time they run, so a second call points them at the new panel and
    // destroys the former one.
    SNGMainPanel* Open()
    {
        panel = std::make_unique<SNGMainPanel>();
        panel->Init(0, 3);
        step = [this] {
            panel->Update();
            panel->Draw();
        };
        touchPanel = [this] { panel->Touch(); };
        return panel.get();
    }
    SNGAttackPanel* List() const { return panel->GetAttackPanel(); }
    // A list that waits for nothing passes too, so this proves something only after an action that
    // starts a request.
    bool Settled()
    {
        return FramesUntil([this] { return List()->GetPendingRequest() == SNGAttackPanel::kNoRequest; });
    }
    // Compares whole names, so a coop_attack_information_join_list request does not count as
    // coop_attack_information. The local keeps both iterators on one vector.
    int Count(const std::string& script) const
    {
        const std::vector<std::string> scripts = Scripts();
        return static_cast<int>(std::count(scripts.begin(), scripts.end(), script));
    }
    // Gives the game indices in row order; a group absent from the map comes back empty, just like
    // a group without rows.
    std::vector<int> Group(int group) const
    {
        std::vector<int> games;
        const auto found = List()->GetRows().find(group);
        if (found != List()->GetRows().end())
            for (const auto& row : found->second)
                games.push_back(row->GetData()->gameIndex);
        return games;
    }
    // Adds to what the bag holds instead of replacing it. Each item needs its own sequence number:
    // ten items get 100 to 109.
    void SetBag(int items, int capacity)
    {
        Player()->GetInventory(0)->capacity = capacity;
        for (int i = 0; i < items; ++i) {
            ItemData item;
            item.kind = 0;
            item.databaseSequenceNumber = 100 + i;
            Player()->AddItem(item, false);
        }
    }

    std::unique_ptr<SNGMainPanel> panel;
};

// The own record read last wins; finished friends' attacks list first; strangers and
// records missing an element are dropped.
TEST_F(CoopAttackPanel, TheListKeepsTheOwnAttackAndFriendsAttacksByState)
{
    // Own record 2 follows record 1 and replaces it. Of the rest, 3 is running (state 0), 4 is
    // finished (state 1), 5 belongs to 77, who is no friend, and 6 lacks hp_max, so one row is
    // left in each group.
    server.QueueReply("coop_attack_information",
                      AttackList({Attack(1, kPlayerSeq, "1000", 0)}, {Attack(2, kPlayerSeq, "1000", 1)},
                                 {Attack(3, 52, "2002", 0), Attack(4, 51, "2001", 1), Attack(5, 77, "9999", 1),
                                  Attack(6, 51, "2001", 0, "hp_max")}));
    Open();
    ASSERT_TRUE(Settled());
    testsupport::FakeRequestRecord request;
    ASSERT_TRUE(server.WaitFor("coop_attack_information", testsupport::kWaitLimitSeconds, &request));
    EXPECT_EQ("0", request.params["world"]);
    EXPECT_EQ("3", request.params["stage"]);
    ASSERT_NE(nullptr, List()->GetOwnRow());
    EXPECT_EQ(2, List()->GetOwnRow()->GetData()->gameIndex);
    EXPECT_EQ(std::vector<int>{4}, Group(SNGAttackPanel::kFinishedGroup));
    EXPECT_EQ(std::vector<int>{3}, Group(SNGAttackPanel::kRunningGroup));
    EXPECT_TRUE(TextsOfType(kIndicatorType).empty()) << "the indicator closes with the reply";
}

// A new list scrolls back to its top and leaves the list area where it is.
TEST_F(CoopAttackPanel, ANewListScrollsToTheTopInPlace)
{
    server.QueueReply("coop_attack_information",
                      AttackList({}, {}, {Attack(3, 52, "2002", 0), Attack(4, 51, "2001", 1)}));
    Open();
    const VtRect area = List()->GetScroll()->GetViewRect();
    // At least one coordinate must differ from 0, or a list area wrongly moved to the origin would
    // still pass the position checks below.
    ASSERT_GT(area.x + area.y, 0.0);
    // Set after opening and before the reply is taken, so a final offset of 0 can only come from
    // the new list.
    const_cast<Scroll*>(List()->GetScroll())->SetOffset(0, 40);
    ASSERT_TRUE(Settled());
    EXPECT_DOUBLE_EQ(0.0, List()->GetScroll()->GetOffset().y);
    EXPECT_DOUBLE_EQ(area.x, List()->GetScroll()->GetViewRect().x);
    EXPECT_DOUBLE_EQ(area.y, List()->GetScroll()->GetViewRect().y);
}

// The reply has ret 0 and no text of its own, so the general message is expected. No list was
// loaded before it, which is why the kept list has no own row.
TEST_F(CoopAttackPanel, AFailedReplyShowsTheServerMessageAndKeepsTheList)
{
    server.QueueReply("coop_attack_information", XmlReply().Int("ret", 0));
    Open();
    ASSERT_TRUE(Settled());
    EXPECT_EQ(std::vector<std::string>{"The server did not answer."}, TextsOfType(kMessageType));
    EXPECT_EQ(nullptr, List()->GetOwnRow());
}

// The participants come once per row: a second tap on the arrow shows them again without a
// request. Places follow the reply's order; the share is damage x 100 / maximum HP.
TEST_F(CoopAttackPanel, TheParticipantArrowLoadsTheJoinListOnce)
{
    server.QueueReply("coop_attack_information", AttackList({Attack(1, kPlayerSeq, "1000", 0)}, {}, {}));
    Open();
    ASSERT_TRUE(Settled());
    // The damage key is spelled "demage" in the reply. The third entry leaves it out, while the
    // fourth has it with the value 0, which is valid.
    server.QueueReply("coop_attack_information_join_list",
                      XmlReply()
                          .Int("ret", 1)
                          .Int("gameidx", 1)
                          .Row("data", {{"seq", "5"}, {"exp", "1"}, {"demage", "37"}, {"nickname", "Cat"}})
                          .Row("data", {{"seq", "6"}, {"exp", "1"}, {"demage", "150"}, {"nickname", "Dog"}})
                          .Row("data", {{"seq", "7"}, {"exp", "1"}, {"nickname", "NoDamage"}})
                          .Row("data", {{"seq", "8"}, {"exp", "1"}, {"demage", "0"}, {"nickname", "Eel"}}));
    Tap(ParticipantButton(kOwnRowTop));
    ASSERT_TRUE(Settled());
    testsupport::FakeRequestRecord request;
    ASSERT_TRUE(server.WaitFor("coop_attack_information_join_list", testsupport::kWaitLimitSeconds, &request));
    EXPECT_EQ("1", request.params["gameidx"]);
    SNGAttackFriends* shown = List()->GetShownJoinList();
    ASSERT_NE(nullptr, shown);
    ASSERT_EQ(3, shown->GetRowCount()) << "an entry missing an element is skipped";
    EXPECT_EQ(5, shown->GetRow(0).seq);
    // The expected shares fit a maximum of 200 HP: 37 x 100 / 200 is 18.5, cut to 18, so 0.18 and
    // not 0.185; 150 gives 75 and 0.75.
    EXPECT_FLOAT_EQ(0.18f, shown->GetRow(0).share);
    EXPECT_FLOAT_EQ(0.75f, shown->GetRow(1).share);
    // The reply's fourth entry takes the third place, because a skipped entry leaves no gap.
    EXPECT_EQ(8, shown->GetRow(2).seq);

    Tap(VtPoint::Make(60, 470));
    EXPECT_EQ(nullptr, List()->GetShownJoinList()) << "a touch ending outside closes the list";
    Tap(ParticipantButton(kOwnRowTop));
    // The same object as before: closing only hides the join list, and the row keeps it for the
    // next tap.
    EXPECT_EQ(shown, List()->GetShownJoinList());
    EXPECT_EQ(1, Count("coop_attack_information_join_list"));
}

// The share is a whole percentage, rounded down. A maximum of 0 gives 0 instead of a division, and
// damage above the maximum is not capped: 300 of 200 is 150.
TEST_F(CoopAttackPanel, DamageShareTable)
{
    EXPECT_EQ(18, SNGAttackPanel::DamageShare(37, 200));
    EXPECT_EQ(0, SNGAttackPanel::DamageShare(37, 0));
    EXPECT_EQ(150, SNGAttackPanel::DamageShare(300, 200));
    // Both values are beyond 32 bits even before the multiplication by 100.
    EXPECT_EQ(100, SNGAttackPanel::DamageShare(3000000000LL, 3000000000LL)) << "no overflow in 64 bits";
}

TEST_F(CoopAttackPanel, AFullBagShowsBagFullAndSendsNothing)
{
    SetBag(10, 10);
    server.QueueReply("coop_attack_information", AttackList({}, {}, {Attack(4, 51, "2001", 1)}));
    Open();
    ASSERT_TRUE(Settled());
    Tap(ActionButton(kFirstFriendRowTop));
    EXPECT_EQ(std::vector<std::string>{"Your bag is full."}, TextsOfType(kMessageType));
    EXPECT_FALSE(List()->IsRewardOpen());
    // Gives a request sent by mistake some frames to show up before the count is taken.
    Frames(5);
    EXPECT_EQ(0, Count("coop_game_reward_complete"));
}

// Collecting a reward opens the reward panel; its collect button closes it and the list is
// asked for again.
TEST_F(CoopAttackPanel, AClosedRewardPanelSendsTheListAgain)
{
    // The bag needs room, or the tap would end in the bag-full message and no reward panel would
    // open.
    SetBag(0, 10);
    // Replies to one script are used in the order they were queued: the finished attack answers
    // the opening, the empty list answers the request after the reward.
    server.QueueReply("coop_attack_information", AttackList({}, {}, {Attack(4, 51, "2001", 1)}));
    server.QueueReply("coop_attack_information", AttackList({}, {}, {}));
    server.QueueReply("coop_game_reward_complete", XmlReply().Int("ret", 1).Int("gameidx", 4).Int("itemdbseq", -1));
    Open();
    ASSERT_TRUE(Settled());
    Tap(ActionButton(kFirstFriendRowTop));
    ASSERT_TRUE(List()->IsRewardOpen());
    ASSERT_TRUE(FramesUntil([this] { return List()->GetRewardPanel()->HasReply(); }));
    testsupport::FakeRequestRecord request;
    ASSERT_TRUE(server.WaitFor("coop_game_reward_complete", testsupport::kWaitLimitSeconds, &request));
    EXPECT_EQ("4", request.params["gameidx"]);
    // The collect tap comes 200 frames after the reply. The tutorial test below uses the same wait
    // and the same point, so the two belong together.
    Frames(200);
    Tap(VtPoint::Make(580, 310));
    EXPECT_FALSE(List()->IsRewardOpen());
    ASSERT_TRUE(Settled());
    EXPECT_EQ(2, Count("coop_attack_information"));
    EXPECT_TRUE(List()->GetRows().empty());
}

// Each tutorial step of the view is completed by its own action, and only while it is the
// active step: opening a reward (step 2 of the reward guide), collecting it (step 6) and
// choosing the own running attack (step 9 of the join guide).
TEST_F(CoopAttackPanel, TutorialStepsCompleteWithTheirActions)
{
    constexpr int kRewardGuide = 14;
    constexpr int kJoinGuide = 13;
    // A failed ASSERT inside a lambda leaves only the lambda, so callers have to check
    // HasFatalFailure themselves.
    const auto openReward = [this] {
        server.QueueReply("coop_game_reward_complete", XmlReply().Int("ret", 1).Int("gameidx", 4).Int("itemdbseq", -1));
        Tap(ActionButton(kFirstFriendRowTop));
        ASSERT_TRUE(List()->IsRewardOpen());
        ASSERT_TRUE(FramesUntil([this] { return List()->GetRewardPanel()->HasReply(); }));
    };
    const auto collectReward = [this, openReward] {
        openReward();
        ASSERT_FALSE(HasFatalFailure());
        // Has to be queued before the collect tap, which closes the reward panel and makes the
        // list ask again.
        server.QueueReply("coop_attack_information", AttackList({}, {}, {}));
        Frames(200);
        Tap(VtPoint::Make(580, 310));
        ASSERT_FALSE(List()->IsRewardOpen());
        ASSERT_TRUE(Settled()) << "the list asked for again";
    };
    const auto chooseOwnAttack = [this] {
        Tap(ActionButton(kOwnRowTop));
        ASSERT_NE(nullptr, panel->TakeSelectedAttack());
    };
    // The table holds references to these two replies, so they are declared ahead of it and
    // outlive it.
    const XmlReply friendsReward = AttackList({}, {}, {Attack(4, 51, "2001", 1)});
    const XmlReply ownRunning = AttackList({Attack(1, kPlayerSeq, "1000", 0)}, {}, {});
    struct Case {
        const char* name;
        int category;
        int activeStep;
        const XmlReply& list;
        std::function<void()> act;
        bool completes;
    } cases[] = {{"opening a reward", kRewardGuide, 2, friendsReward, openReward, true},
                 {"collecting a reward", kRewardGuide, 6, friendsReward, collectReward, true},
                 {"choosing the own attack", kJoinGuide, 9, ownRunning, chooseOwnAttack, true},
                 {"collecting while another step is active", kRewardGuide, 5, friendsReward, collectReward, false}};
    SetBag(0, 10);
    for (const Case& c : cases) {
        testsupport::TutorialScriptWriter script;
        // Step 10 is needed because the join guide case starts at step 9 and checks that the step
        // after it becomes active.
        for (int step = 0; step <= 10; ++step)
            script.Step(c.category, step, 0);
        // Three of the four cases share the reward guide, so progress kept from an earlier case
        // must be gone before the guide is set up again.
        Player()->DeleteSaveFile(TutorialManager::kProgressFile);
        env.UseTutorialScript(script.Document());
        TutorialManager* tutorial = TutorialManager::GetInstance();
        tutorial->SetCategory(c.category);
        // Completes all steps before the wanted one: for activeStep 2 these are 0 and 1, which
        // leaves 2 active.
        for (int step = 0; step < c.activeStep; ++step)
            tutorial->CompleteStepIndex(0, step);
        ASSERT_TRUE(tutorial->IsStepActive(c.activeStep)) << c.name;

        server.QueueReply("coop_attack_information", c.list);
        Open();
        ASSERT_TRUE(Settled()) << c.name;
        c.act();
        ASSERT_FALSE(HasFatalFailure()) << c.name;
        // The two checks mirror each other. A completing action makes the next step active and
        // ends the current one; in the last case step 5 stays active and step 6 does not start.
        EXPECT_EQ(c.completes, tutorial->IsStepActive(c.activeStep + 1)) << c.name;
        EXPECT_NE(c.completes, tutorial->IsStepActive(c.activeStep)) << c.name;
        // The panel goes first, then the popups still open, so the next case starts with neither.
        panel.reset();
        Popups()->CloseAll();
    }
}

// Repeats the attack panel's setup with readable pixels, which the back picture test needs.
class CoopMainPanel : public CoopAttackPanel {
  protected:
    CoopMainPanel() : CoopAttackPanel(Pixels::Read) {}
};

TEST_F(CoopMainPanel, TheChosenAttackIsHandedOutOnce)
{
    server.QueueReply("coop_attack_information", AttackList({Attack(1, kPlayerSeq, "1000", 0)}, {}, {}));
    Open();
    ASSERT_TRUE(Settled());
    Tap(ActionButton(kOwnRowTop));
    // Taking the attack also clears the choice, so the second call gives null. The pointer is read
    // while the panel is still alive.
    const SNGAttackData* chosen = panel->TakeSelectedAttack();
    ASSERT_NE(nullptr, chosen);
    EXPECT_EQ(1, chosen->gameIndex);
    EXPECT_EQ(nullptr, panel->TakeSelectedAttack());
}

// The interface set's back-button picture (animation 7) hangs whole from the screen's origin.
TEST_F(CoopMainPanel, TheBackPictureSitsOnTheScreenOrigin)
{
    // The pictures must be in the bundle before Open builds the panel that draws them.
    ASSERT_TRUE(testsupport::LobbySpriteFixtures::Write(env.Bundle()));
    server.QueueReply("coop_attack_information", AttackList({}, {}, {}));
    Open();
    ASSERT_TRUE(Settled());
    // Wipes what earlier frames left, so the colour found below comes from this one drawing.
    Vtgraphic_Clear(1.0, 1.0, 1.0);
    panel->Draw();
    const testsupport::InkBounds back =
        testsupport::FindColour(env.Gl(), 0, 0, 200, 200, testsupport::LobbySpriteFixtures::BackColor()).bounds;
    const int side = testsupport::LobbySpriteFixtures::kBackSize;
    EXPECT_EQ(0, back.left);
    EXPECT_EQ(0, back.top);
    // Bounds name the last coloured pixel: a picture of side n starting at 0 ends at n - 1. One
    // pixel of tolerance is allowed at the far edges.
    EXPECT_NEAR(side - 1, back.right, 1);
    EXPECT_NEAR(side - 1, back.bottom, 1);
}

TEST_F(CoopMainPanel, TheCloseButtonTakesItsTouchFirst)
{
    server.QueueReply("coop_attack_information", AttackList({}, {}, {}));
    Open();
    ASSERT_TRUE(Settled());
    Tap(VtPoint::Make(35, 35));
    // Asking also clears the click, so a caller that drops the first answer loses it.
    EXPECT_TRUE(panel->IsCloseClicked());
    EXPECT_FALSE(panel->IsCloseClicked()) << "once";
}

// The notice shows while the flag is on; OK with the tick keeps it away for the run, the
// other button only closes it.
TEST_F(CoopMainPanel, TheFriendsNoticeFollowsTheFlag)
{
    // The first two cases each meet half of the condition, the tick alone and OK alone, and the
    // notice must return. Only both together keep it away.
    struct Case {
        int button;
        bool tick;
        bool shownNextTime;
    } cases[] = {{SNGMainPanel::kNoticeCloseButton, true, true},
                 {SNGMainPanel::kNoticeOkButton, false, true},
                 {SNGMainPanel::kNoticeOkButton, true, false}};
    for (const Case& c : cases) {
        // Switched on anew for each case, so none depends on what the one before left behind.
        Player()->SetFriendsAlertOn(true);
        Open();
        ASSERT_NE(-1, panel->GetNotice());
        const auto notice = PopupInspector::Find(panel->GetNotice());
        ASSERT_TRUE(notice && notice->hasCheckBox);
        EXPECT_EQ("Play with your friends!", notice->text);
        if (c.tick) {
            const VtRect box = notice->checkBox;
            const VtPoint at = VtPoint::Make(box.x + box.width / 2, box.y + box.height / 2);
            Frames(30);
            Tap(at);
            Frame();
            ASSERT_TRUE(PopupInspector::Find(panel->GetNotice())->checked);
        }
        ASSERT_TRUE(PopupInspector::ClickButton(panel->GetNotice(), c.button));
        Frame();
        EXPECT_EQ(-1, panel->GetNotice());
        panel.reset();
        // Stands for the next visit. No frame runs before the check, so the new panel must decide
        // on its notice while it is being opened.
        Open();
        EXPECT_EQ(c.shownNextTime, panel->GetNotice() != -1) << c.button << " " << c.tick;
        // In the first two cases the notice is open again here and must not reach the next case.
        Popups()->CloseAll();
        panel.reset();
    }
}

} // namespace
} // namespace coop
