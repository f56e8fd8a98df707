/*
 * Drives a DeckPanel with taps and whole frames and checks its pages, its start rules, the stage
 * cost, the support slots and the tutorial's hold on touches. SetUp leaves a player who owns
 * nothing, with soul enough for the stage; a test adds the cards, friends or costs it needs, opens
 * a panel and runs a frame, because selection, warnings and support slots only settle in update
 * and draw. Start then joins a tap on the start button with the panel's own start test. The
 * player, stage table, friends and popups are shared singletons, so tests that loop over cases
 * reset what the previous round left there.
 */
#include "game/stageselect/DeckPanel.h"

#include "game/foundation/GameAccessors.h"
#include "game/foundation/managers/SocialManager.h"
#include "game/foundation/managers/TutorialManager.h"
#include "game/foundation/player/ArmySlot.h"
#include "game/foundation/player/PlayerValues.h"
#include "game/foundation/player/SkillSlot.h"
#include "game/foundation/player/SocialUser.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/popups/PopupManager.h"
#include "game/foundation/popups/PopupType.h"
#include "game/foundation/records/SocialRow.h"
#include "game/foundation/resources/SoundId.h"
#include "game/foundation/resources/SpriteDataManagerAtlas.h"
#include "game/foundation/resources/SpriteSheet.h"
#include "game/foundation/tables/StageRecord.h"
#include "game/foundation/tables/StageTable.h"
#include "game/foundation/text/TextScript.h"
#include "game/foundation/ui/ButtonObject.h"
#include "game/lobby/menu/MainMenu.h"
#include "game/social/hub/PopupSocial.h"
#include "game/stageselect/deck/ArmyDeckPanel.h"
#include "game/store/CurrencyShop.h"
#include "tests/support/app/recorders/PopupInspector.h"
#include "tests/support/app/testbeds/LobbyTestEnvironment.h"
#include "tests/support/net/ReplyPump.h"
#include "tests/support/player/PlayerStateBuilder.h"
#include "tests/support/player/SocialNetworkFixture.h"
#include "tests/support/render/ColourArea.h"
#include "tests/support/scripts/TutorialScriptWriter.h"
#include "tests/support/sprites/LobbySpriteFixtures.h"
#include "tests/support/sprites/SocialSpriteFixtures.h"
#include "tests/support/sprites/StageSelectSpriteFixtures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using testsupport::LobbyTestEnvironment;
using testsupport::PlayerStateBuilder;
using testsupport::PopupInspector;
using testsupport::PopupListing;
using Fixtures = testsupport::StageSelectSpriteFixtures;

// Not the world whose clear mask the support slot tests set: that one is world 0.
constexpr int kWorld = 1;
// The stage that has a record; kStage + 1 serves as the one without.
constexpr int kStage = 4;

// Gives taps a point in the middle of a button, away from its edges.
VtPoint CentreOf(const VtRect& rect)
{
    return VtPoint::Make(rect.x + rect.width / 2, rect.y + rect.height / 2);
}

// Returns copies taken at the time of the call, in the order the inspector lists them. Later
// opening, closing or clicking does not change them, so the tests call this again after each step.
std::vector<PopupListing> OfType(int type)
{
    std::vector<PopupListing> found;
    for (const PopupListing& popup : PopupInspector::List()) {
        if (popup.type == type)
            found.push_back(popup);
    }
    return found;
}

class DeckPanelTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(Fixtures::Write(env.Bundle(), 1));
        ASSERT_TRUE(testsupport::LobbySpriteFixtures::WriteScreenSets(env.Bundle()));
        // Each army and skill starts not owned and outside the deck (-1), so a test's new-card
        // warnings and first owned card come only from what it adds itself.
        for (int i = 0; i < UserDataManager::kArmyCount; ++i)
            PlayerStateBuilder().Army(i, false, static_cast<uint8_t>(i), 1, 0).ArmyDeck(i, -1);
        for (int i = 0; i < UserDataManager::kSkillCount; ++i)
            PlayerStateBuilder().Skill(i, false, static_cast<uint8_t>(i), 0).SkillDeck(i, -1);
        // A cost of 5 against 10 soul lets the start pass unless a test changes one of them.
        Stage(0, 5);
        Soul(10, 0);
    }
    void TearDown() override
    {
        // The social manager outlives the test, and the tests select friends that are their own
        // local variables. Both slots are emptied here so that no selection is carried on.
        SocialManager::GetInstance()->SetSelectedFriend(0, nullptr);
        SocialManager::GetInstance()->SetSelectedFriend(1, nullptr);
        // The panel goes while the environment it draws with still exists.
        panel.reset();
    }

    // Called again for the same stage, the newer record counts, which the kind-one test relies on.
    // The cost has to fit in eight bits, 0 to 255.
    static void Stage(int kind, int soulCost)
    {
        StageRecord record;
        record.world = kWorld;
        record.stage = kStage;
        record.stageType = kind;
        record.soulCost = static_cast<uint8_t>(soulCost);
        StageTable::GetInstance()->AddStage(&record);
    }
    static void Soul(int soul, int bonus)
    {
        Player()->GetPlayerValues()->soul = soul;
        Player()->GetPlayerValues()->bonusSoul = bonus;
    }
    // Replaces any earlier panel, and with it what the panel remembers: the warnings already shown
    // and the start already passed. A cost of -1 takes the stage record's cost, any other value
    // given here is used instead.
    void Open(int cost = -1)
    {
        panel = std::make_unique<DeckPanel>();
        ASSERT_TRUE(panel->Init(true));
        panel->SetStage(kWorld, kStage, cost);
    }
    // Popups update before the panel, so the panel's update sees their newest state. The panel
    // draws before the manager's last Draw, which puts the popups on top of it.
    void Frame()
    {
        env.Tick();
        PopupManager::GetInstance()->Update();
        panel->Update();
        env.DrawPopups();
        panel->Draw();
        PopupManager::GetInstance()->Draw();
    }
    void Touch(int phase, VtPoint at)
    {
        // The panel gets a touch only if the environment reports it as not taken. Its Touch has no
        // point argument, so the environment's call must come first.
        if (!env.Touch(phase, at))
            panel->Touch();
    }
    // Press and lift each get a frame, so a tap costs two frames and whatever it set off has been
    // updated and drawn once when this returns.
    void Tap(VtPoint at)
    {
        Touch(LobbyTestEnvironment::kBegan, at);
        Frame();
        Touch(LobbyTestEnvironment::kEnded, at);
        Frame();
    }
    void TapTab(int page) { Tap(CentreOf(panel->GetTab(page)->GetRect())); }
    // A click of the start button and the host's start test.
    bool Start()
    {
        // The tap only leaves a click on the button; TryStart acts on it and tells whether the
        // battle may begin. Each call here therefore makes a new click, even after a refusal.
        Tap(CentreOf(panel->GetMenu()->GetButton(MainMenu::kStartButton)->GetRect()));
        return panel->TryStart();
    }
    // Counts over the log of the whole test, not since the last call, so in a loop the sounds of
    // earlier rounds are included.
    size_t Played(int sound) { return env.Log().Count("PlaySound [ " + std::to_string(sound) + " ]"); }

    LobbyTestEnvironment env;
    std::unique_ptr<DeckPanel> panel;
};

TEST_F(DeckPanelTest, OpensOnTheArmyPageAndTabsSetTheSelection)
{
    PlayerStateBuilder().Army(2, true, 2, 1, 0);
    Open();
    EXPECT_EQ(DeckPanel::kArmyPage, panel->GetPage());
    const VtPoint centre = CentreOf(panel->GetPanelRect());
    EXPECT_EQ(centre.x, panel->GetGuidePoint().x) << "the scene's deck guide sits at the page's centre";
    EXPECT_EQ(centre.y, panel->GetGuidePoint().y);
    // Army 2 is the only one owned, so it is the first owned. The page knows the selection at
    // once; the panel takes it over in its next update.
    ASSERT_EQ(2, panel->GetArmyPage()->SelectFirstOwned());
    EXPECT_EQ(-1, panel->GetSelection()) << "nothing until the first update";
    Frame();
    EXPECT_EQ(2, panel->GetSelection()) << "the army page's selection";

    // The skill page has nothing selected, so the panel's selection falls to -1. The army page
    // keeps its own, and 2 comes back with its tab.
    TapTab(DeckPanel::kSkillPage);
    EXPECT_EQ(DeckPanel::kSkillPage, panel->GetPage());
    EXPECT_EQ(-1, panel->GetSelection());
    TapTab(DeckPanel::kBasePage);
    EXPECT_EQ(DeckPanel::kBasePage, panel->GetPage());
    TapTab(DeckPanel::kArmyPage);
    EXPECT_EQ(DeckPanel::kArmyPage, panel->GetPage());
    EXPECT_EQ(2, panel->GetSelection());

    TapTab(DeckPanel::kPetPage);
    EXPECT_EQ(DeckPanel::kPetPage, panel->GetPage());
    Tap(CentreOf(panel->GetCloseButton()->GetRect()));
    EXPECT_TRUE(panel->IsCloseClicked());
    EXPECT_EQ(-1, panel->GetSelection());
    EXPECT_EQ(-1, panel->GetArmyPage()->GetSelected()) << "the close clears the pages' selections";
    // Asking for the close click uses it up; the first question, above, got the true.
    EXPECT_FALSE(panel->IsCloseClicked()) << "once";
}

// A newly won skill and army left out of the deck each warn once, skill first; the warning's
// first button leads to the page in question.
TEST_F(DeckPanelTest, NewCardsOutsideTheDeckWarnOncePerPanel)
{
    // Both cards are owned and new, and SetUp left them outside the deck, which is what the two
    // warnings look for.
    PlayerStateBuilder().Skill(3, true, 3, 1).SkillNew(3, true).Army(5, true, 5, 1, 0).ArmyNew(5, true);
    Open();
    Frame();
    EXPECT_TRUE(panel->IsArmyNew());
    EXPECT_TRUE(panel->IsSkillNew());

    EXPECT_FALSE(Start());
    std::optional<PopupListing> warning = PopupInspector::Find(panel->GetMessagePopup());
    ASSERT_TRUE(warning);
    EXPECT_EQ(kPopupMessageBox, warning->type);
    EXPECT_EQ(Text("deck_select_skill"), warning->text);
    EXPECT_EQ((std::vector<int>{78, 104}), warning->ButtonIds());
    // The answer is put straight on the button by its id; the frame after it is what lets the
    // panel notice the answer and drop its popup handle.
    ASSERT_TRUE(PopupInspector::ClickButton(warning->handle, 104));
    Frame();
    EXPECT_EQ(-1, panel->GetMessagePopup()) << "104 only closes";
    EXPECT_EQ(DeckPanel::kArmyPage, panel->GetPage());

    // The skill warning counts as shown although it was only closed, so this click reaches the
    // army warning.
    EXPECT_FALSE(Start());
    warning = PopupInspector::Find(panel->GetMessagePopup());
    ASSERT_TRUE(warning);
    EXPECT_EQ(Text("deck_select_army"), warning->text);
    EXPECT_EQ((std::vector<int>{76, 104}), warning->ButtonIds());
    TapTab(DeckPanel::kSkillPage);
    ASSERT_TRUE(PopupInspector::ClickButton(warning->handle, 76));
    Frame();
    EXPECT_EQ(DeckPanel::kArmyPage, panel->GetPage()) << "76 goes to the army page";
    EXPECT_TRUE(OfType(kPopupMessageBox).empty());

    // The cards are still new and still outside the deck; what changed is that the panel has
    // warned about each.
    EXPECT_TRUE(Start()) << "both warnings were shown";
    EXPECT_FALSE(Start()) << "the start passes once per panel";

    Open();
    Frame();
    EXPECT_FALSE(Start()) << "a new panel warns again";
    warning = PopupInspector::Find(panel->GetMessagePopup());
    ASSERT_TRUE(warning);
    ASSERT_TRUE(PopupInspector::ClickButton(warning->handle, 78));
    Frame();
    EXPECT_EQ(DeckPanel::kSkillPage, panel->GetPage()) << "78 goes to the skill page";
}

TEST_F(DeckPanelTest, SoulAndBonusSoulMustCoverTheStageCost)
{
    // Soul 3 and bonus soul 2 make 5 together: a cost of 5 is just covered, 6 is one short.
    const struct {
        int cost;
        bool passes;
    } cases[] = {{5, true}, {6, false}};
    for (const auto& c : cases) {
        PopupManager::GetInstance()->CloseAll();
        Soul(3, 2);
        Open(c.cost);
        Frame();
        EXPECT_EQ(c.cost, panel->GetStageCost());
        EXPECT_EQ(c.passes, Start()) << c.cost;
        if (c.passes)
            continue;
        // The passing case ran first in the same log without a refusal, so the count is exactly 1.
        EXPECT_EQ(1u, Played(kSoundRefused));
        EXPECT_EQ(1u, OfType(kPopupRecommendGoods).size()) << "the soul offer is tried first";
        // No soul offer is on sale: the shortage message opens the shop on the soul tab.
        std::optional<PopupListing> shortage = PopupInspector::Find(panel->GetMessagePopup());
        ASSERT_TRUE(shortage);
        EXPECT_EQ(Text("not_enough_soul"), shortage->text);
        EXPECT_EQ((std::vector<int>{11, 104}), shortage->ButtonIds());
        // The tab is already chosen while the message is showing; its button 11 has not been
        // clicked here.
        EXPECT_EQ(3, CurrencyShop::GetTab());
        // Unlike the new-card warnings, the soul check has no memory of having refused before.
        EXPECT_FALSE(Start()) << "the soul check blocks every time";
    }
}

TEST_F(DeckPanelTest, AStageWithoutRecordCostsNothingAndIsLogged)
{
    panel = std::make_unique<DeckPanel>();
    ASSERT_TRUE(panel->Init(true));
    // World 1 has no record for stage 5, so the cost is 0 and one line goes to the log. Open is
    // not used, since it always names the stage that has a record.
    panel->SetStage(kWorld, kStage + 1, -1);
    EXPECT_EQ(0, panel->GetStageCost());
    EXPECT_EQ(1u, env.Log().Count("DeckPanel::SetStage"));
    panel->SetStage(kWorld, kStage, -1);
    EXPECT_EQ(5, panel->GetStageCost()) << "the record's cost";
    // A cost that is not -1 wins over the record: 9 here, though the record says 5.
    panel->SetStage(kWorld, kStage, 9);
    EXPECT_EQ(9, panel->GetStageCost()) << "a co-op stage's own cost";
}

TEST_F(DeckPanelTest, ASupportFriendMarksTheBattleAndSavesThePlayer)
{
    SocialUser friendUser;
    // The round with -1 has no friend and must leave both the flag and the save file untouched.
    // Each round sets both slots, so the friend of the round before is gone.
    for (int slot : {-1, 0, 1}) {
        SocialManager::GetInstance()->SetSelectedFriend(0, slot == 0 ? &friendUser : nullptr);
        SocialManager::GetInstance()->SetSelectedFriend(1, slot == 1 ? &friendUser : nullptr);
        // Flag bits and save file are cleared before each start, so what is found afterwards can
        // only come from this one. The new panel below is needed as well, because a panel passes
        // its start once.
        Player()->GetProfile()->words[ProfileBlock::kFlagBitsWord] = 0;
        Player()->DeleteSaveFile("rx_private.xml");
        Open();
        Frame();
        ASSERT_TRUE(Start()) << slot;
        EXPECT_EQ(slot >= 0 ? 1 : 0, Player()->GetFlagBits()) << slot;
        EXPECT_EQ(slot >= 0, std::filesystem::exists(std::string(Player()->GetSaveFolderPath()) + "/rx_private.xml"))
            << slot;
    }
}

TEST_F(DeckPanelTest, OnlyAFriendWithoutPictureLoadsTheSocialSheet)
{
    SpriteDataManagerAtlas* atlas = SpriteDataManagerAtlas::GetInstance();
    Open();
    Frame();
    ASSERT_NE(nullptr, panel->GetSupportSlot(0));
    EXPECT_EQ(nullptr, atlas->GetById(kSheetKakao)) << "empty slots draw nothing from it";

    SocialUser friendUser;
    // The friend is chosen with the panel already open, so the sheet has to be loaded by the next
    // frame rather than when the panel is made.
    SocialManager::GetInstance()->SetSelectedFriend(1, &friendUser);
    Frame();
    EXPECT_NE(nullptr, atlas->GetById(kSheetKakao)) << "a friend with no picture shows its animation";
}

class DeckPanelFriendSquareTest : public DeckPanelTest, public ::testing::WithParamInterface<int> {};

// A placeholder friend (kinds 1 and 2) and a friend without a picture (kind 0) show the social
// sheet's figure in the slot's square on the deck's first frame, the sheet not loaded before.
TEST_P(DeckPanelFriendSquareTest, AFriendWithoutPictureShowsTheSocialSheetsFigure)
{
    SocialUser friendUser;
    friendUser.m_byPlaceholder = static_cast<uint8_t>(GetParam());
    SocialManager::GetInstance()->SetSelectedFriend(0, &friendUser);
    // The friend is selected before the panel exists, so the very first frame must both load the
    // sheet and draw from it.
    Open();
    Frame();
    ASSERT_NE(nullptr, panel->GetSupportSlot(0));
    const VtRect slot = panel->GetSupportSlot(0)->GetRect();
    // Each of the sheet's figures for a friend is a small grey box scaled to the 70-point square
    // inside the slot's frame: the square's middle shows it (the slot's button tints it a little).
    const testsupport::BoxColor grey = testsupport::LobbySpriteFixtures::EventMarkColor(0);
    constexpr int kMiddle = 30;
    const testsupport::ColourArea shown = testsupport::FindColour(
        env.Gl(), static_cast<int>(slot.x) + 27, static_cast<int>(slot.y) + 27, kMiddle, kMiddle, grey, 12);
    // All 30 x 30 = 900 pixels of the middle have to match; a figure that is too small or off its
    // place fails.
    EXPECT_EQ(kMiddle * kMiddle, shown.count);
}

INSTANTIATE_TEST_SUITE_P(DeckPanel, DeckPanelFriendSquareTest, ::testing::Values(0, 1, 2));

TEST_F(DeckPanelTest, SupportSlotsOpenOnceTheFirstWorldIsFarEnough)
{
    // In binary 14 is 1110 and 15 is 1111: they differ in the lowest bit alone, three bits set
    // against four. The first leaves the slots shut, the second opens them.
    for (uint64_t mask : {14ull, 15ull}) {
        PopupManager::GetInstance()->CloseAll();
        PlayerStateBuilder().ClearMask(0, mask);
        Open();
        Frame();
        ASSERT_NE(nullptr, panel->GetSupportSlot(0)) << "the strip's first draw makes the slots";
        Tap(CentreOf(panel->GetSupportSlot(1)->GetRect()));
        if (mask == 14) {
            // A shut slot answers with a short text and the refusal sound, and the panel holds no
            // friend popup.
            ASSERT_EQ(1u, OfType(kPopupAutoText).size());
            EXPECT_EQ(Text("notusedsupport"), OfType(kPopupAutoText)[0].text);
            EXPECT_EQ(1u, Played(kSoundRefused));
            EXPECT_EQ(-1, panel->GetFriendPopup());
            continue;
        }
        EXPECT_TRUE(OfType(kPopupAutoText).empty());
        // The friend popup is told the stage the deck was opened for and has a single tab.
        auto* social = PopupManager::GetInstance()->FindPopupAs<PopupSocial>(panel->GetFriendPopup(), kPopupSocial);
        ASSERT_NE(nullptr, social);
        EXPECT_EQ(kWorld, social->GetStageWorld());
        EXPECT_EQ(kStage, social->GetStageNumber());
        EXPECT_EQ(1, social->GetTabCount());
    }
}

TEST_F(DeckPanelTest, TheDeckTutorialsTapStepsSwallowEveryTouch)
{
    testsupport::TutorialScriptWriter script;
    for (int step = 0; step <= 10; ++step)
        script.Step(4, step, 0);
    env.UseTutorialScript(script.Document());
    TutorialManager* tutorial = TutorialManager::GetInstance();
    tutorial->SetCategory(4);
    Open();
    Frame();
    // Steps 0, 3, 4, 8 and 9 take every tap; the others leave the tabs alone.
    const struct {
        int step;
        bool swallowed;
    } cases[] = {{0, true}, {1, false}, {2, false}, {3, true}, {4, true}, {8, true}, {9, true}};
    // Steps only move forward, so the cases must stay in rising order. A swallowed tap completes
    // its step: after 0 the tutorial already stands at 1. A tap let through does not, so the loop
    // completes 1 to reach 2, and after the tap at 4 it completes 5, 6 and 7 to reach 8.
    for (const auto& c : cases) {
        while (!tutorial->IsStepActive(c.step))
            tutorial->CompleteStep();
        // Picks a page other than the current one, so that a tap let through always shows as a
        // change.
        const int other = panel->GetPage() == DeckPanel::kSkillPage ? DeckPanel::kBasePage : DeckPanel::kSkillPage;
        const int before = panel->GetPage();
        TapTab(other);
        EXPECT_EQ(c.swallowed ? before : other, panel->GetPage()) << c.step;
        EXPECT_EQ(c.swallowed, !tutorial->IsStepActive(c.step)) << c.step << ": completed on touch end";
    }
}

TEST_F(DeckPanelTest, AKindOneStageNotesThatNoSupportIsNeeded)
{
    // Counts the pixels in the note's colour. The area searched is larger than the screen, so the
    // note is found wherever it is drawn.
    const auto noteInk = [this] {
        return testsupport::FindColour(env.Gl(), 0, 0, 4000, 4000,
                                       Fixtures::DeckColor(Fixtures::kFirstDeckAnimationBox + 58))
            .count;
    };
    Open();
    Frame();
    EXPECT_EQ(0, noteInk()) << "kind 0";
    Stage(1, 5);
    // A new panel is opened because the first one was given its stage while the record still said
    // kind 0.
    Open();
    Frame();
    EXPECT_GT(noteInk(), 1000) << "kind 1 on the army page";
    ASSERT_NE(nullptr, panel->GetSupportSlot(0));
    TapTab(DeckPanel::kBasePage);
    EXPECT_EQ(0, noteInk()) << "not on the base page";
}

// On the way a player takes (the new-unit warning at start, then a support slot and a friend
// chosen), a tap where the support page's back button shows closes the friend popup.
TEST_F(DeckPanelTest, TheSupportPagesBackClosesTheFriendPopupAfterAChoice)
{
    // The social sheet, then the deck's own sets again over the plain ones it writes too.
    ASSERT_TRUE(testsupport::SocialSpriteFixtures::Write(env.Bundle()));
    ASSERT_TRUE(Fixtures::Write(env.Bundle(), 1));
    SocialUser* helper = testsupport::SocialNetworkFixture::AddFriend(501, "Helper One", 11);
    testsupport::SocialNetworkFixture::AddFriend(502, "Helper Two", 12);
    // Mask 15 opens the support slots, and the new army outside the deck brings up the warning at
    // the start.
    PlayerStateBuilder().ClearMask(0, 15).Army(0, true, 0, 1, 0).ArmyNew(0, true);
    Open();
    Frame();
    ASSERT_FALSE(Start());
    std::vector<PopupListing> boxes = OfType(kPopupMessageBox);
    ASSERT_EQ(1u, boxes.size());
    const PopupBase* box = PopupManager::GetInstance()->FindPopup(boxes[0].handle);
    // The box must have finished opening before it is tapped by position. Its last button is 104,
    // the one that only closes.
    ASSERT_TRUE(testsupport::ReplyPump::Until([box] { return !box->IsOpening(); }, [this] { Frame(); }));
    Tap(CentreOf(boxes[0].buttons.back().rect));
    ASSERT_TRUE(OfType(kPopupMessageBox).empty());
    ASSERT_NE(nullptr, panel->GetSupportSlot(0));
    Tap(CentreOf(panel->GetSupportSlot(0)->GetRect()));
    PopupManager* popups = PopupManager::GetInstance();
    auto* social = popups->FindPopupAs<PopupSocial>(panel->GetFriendPopup(), kPopupSocial);
    ASSERT_NE(nullptr, social);
    // Searches afresh on each call rather than keeping a row, and gives null until the helper's
    // row is there and visible.
    const auto helperRow = [social, helper]() -> const SocialRow* {
        for (const SocialRow* row : social->GetRows()) {
            if (row->user == helper && row->visible)
                return row;
        }
        return nullptr;
    };
    // Both conditions matter for the tap that follows: the row must exist, and the popup must have
    // stopped moving for its rectangle to be where it is drawn.
    ASSERT_TRUE(testsupport::ReplyPump::Until([&] { return helperRow() != nullptr && !social->IsOpening(); },
                                              [this] { Frame(); }));
    Tap(CentreOf(helperRow()->buttonARect));
    ASSERT_EQ(helper, SocialManager::GetInstance()->GetSelectedFriend(0));

    // Where the back button shows: the social sheet's box of that picture, right of the centre.
    constexpr int kBackPicture = 127;
    // Searches only the upper right quarter, from (400, 0) to (800, 240), and taps the middle of
    // what it finds, so the test follows the picture drawn and not a rectangle the popup reports.
    const testsupport::ColourArea back = testsupport::FindColour(
        env.Gl(), 400, 0, 400, 240, testsupport::SocialSpriteFixtures::SheetColor(kBackPicture));
    ASSERT_GT(back.count, 0);
    Tap(VtPoint::Make(back.centreX, back.centreY));
    EXPECT_EQ(-1, panel->GetFriendPopup());
    EXPECT_TRUE(OfType(kPopupSocial).empty());
}

} // namespace
