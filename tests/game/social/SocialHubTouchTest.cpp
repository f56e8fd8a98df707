// The social hub's touches: the tap slop, the scroll thumb, the tabs, the support slots,
// refused touches, and the row buttons of each page raising their actions on their rows.

#include "game/foundation/resources/SoundId.h"
#include "game/foundation/ui/Scroll.h"
#include "tests/game/social/SocialHubScreenFixture.h"

namespace {

using socialhub::SocialHubScreenFixture;
using Env = testsupport::LobbyTestEnvironment;

class SocialHubTouch : public SocialHubScreenFixture {
  protected:
    // Unlike Tap, the finger may lift somewhere else, and no move event is sent in between, so
    // only the two end points count.
    void Press(VtPoint down, VtPoint up)
    {
        env.Touch(Env::kBegan, down);
        env.Touch(Env::kEnded, up);
    }
};

TEST_F(SocialHubTouch, AReleaseWithinFifteenPointsIsATap)
{
    struct Case {
        double dx, dy;
        bool tap;
    };
    std::vector<SocialUser*> friends = AddFriends(1);
    PopupSocial* hub = Open(PopupSocial::kFriends);
    ASSERT_NE(nullptr, hub);
    const SocialRow* row = RowOf(*hub, friends[0]);
    ASSERT_NE(nullptr, row);
    // The friend's send button's centre; every release stays on the button.
    const VtPoint down = Centre(row->buttonARect);
    // At 60 wide, the edge is 30 from the centre, so a release 16 to the side is still on the
    // button. It is refused for its distance, not for having left the button.
    ASSERT_EQ(60, row->buttonARect.width);
    // Each axis is measured by itself: (15, -15) is about 21 points away in a straight line and
    // still a tap. That case has to come last, because no frame runs in the loop to clear the
    // raised action, and a refused case after it would find it still raised.
    for (const Case& c : {Case{16, 0, false}, Case{0, -16, false}, Case{15, -15, true}}) {
        SCOPED_TRACE(testing::Message() << c.dx << ", " << c.dy);
        Press(down, VtPoint::Make(down.x + c.dx, down.y + c.dy));
        EXPECT_EQ(c.tap, hub->IsActionRaised(PopupSocial::kSendPresent));
    }
}

TEST_F(SocialHubTouch, TheThumbMapsTheFingerOntoTheWholeScrollSpan)
{
    struct Case {
        int friends;
        double fingerFromCentre;
        double offset;
    };
    // The 65-high header and nine rows are 830 high over a 341 list (span 489) and a 311
    // track; the header and two rows (235) fit the track; with three (320) they lie between
    // the track and the list.
    const double track = 311;
    // The offset is the finger's share of the track times the span, held within 0 and 489. At the
    // middle this is 155.5 / 311 * 489 = 244.5, and 40 points past the end still gives 489. With
    // one or two friends the content is no taller than the list, so the offset stays 0 wherever
    // the finger goes.
    for (const Case& c :
         {Case{8, -track / 2 - 5, 0}, Case{8, -track / 2, 0}, Case{8, 0, 244.5}, Case{8, track / 2, 489},
          Case{8, track / 2 + 40, 489}, Case{1, track / 2, 0}, Case{2, track / 2, 0}}) {
        SCOPED_TRACE(testing::Message() << c.friends << " friends, finger at " << c.fingerFromCentre);
        AddFriends(c.friends);
        PopupSocial* hub = Open(PopupSocial::kFriends);
        ASSERT_NE(nullptr, hub);
        ASSERT_DOUBLE_EQ(track, hub->GetScrollTrackLength());
        const VtPoint thumb = Centre(hub->GetScrollThumbRect());
        // The press has to land on the thumb to start the drag. The moves are then given from kCy,
        // the middle of the track, and not from the point of the press.
        env.Touch(Env::kBegan, thumb);
        ASSERT_TRUE(hub->IsDragStarted());
        env.Touch(Env::kMoved, VtPoint::Make(thumb.x, kCy + c.fingerFromCentre));
        EXPECT_DOUBLE_EQ(c.offset, hub->GetScroll()->GetOffset().y);
        env.Touch(Env::kEnded, VtPoint::Make(thumb.x, kCy + c.fingerFromCentre));
        EXPECT_FALSE(hub->IsDragStarted());
        // The cases share one test, and AddFriends reuses the same ids from 501 on. The popups and
        // friend lists are emptied and the own user set again, so that the next case's row count,
        // and with it the content height, is exact.
        Popups()->CloseAll();
        SocialManager::GetInstance()->ClearFriendLists();
        me = testsupport::SocialNetworkFixture::SetOwnUser(900, "Me", 42);
    }
}

TEST_F(SocialHubTouch, OneTabChangeWaitsForTheNextUpdateAndTheShownTabOnlySounds)
{
    // With stages 0 to 3 set, the friends mode opens on the defence page, so tab 0 is the one
    // shown and tab 1 is the change to ask for.
    SetFirstWorldMask(15);
    PopupSocial* hub = Open(PopupSocial::kFriends);
    ASSERT_NE(nullptr, hub);
    ASSERT_EQ(PopupSocial::kDefencePage, hub->GetPageKind());
    const VtPoint defenceTab = Centre(hub->GetTabs().at(0)->rect);
    const VtPoint rankingTab = Centre(hub->GetTabs().at(1)->rect);
    EXPECT_EQ(PopupSocial::kDefencePage, hub->HitTab(defenceTab));
    EXPECT_EQ(PopupSocial::kNoTab, hub->HitTab(VtPoint::Make(kCx, kCy)));

    // Tapping the shown tab plays the click but leaves no page pending.
    Tap(defenceTab);
    EXPECT_GE(testsupport::CharacterTestBed::Heard(kSoundClick), 1);
    EXPECT_EQ(PopupSocial::kNoPage, hub->GetPendingPageKind());
    // Both taps fall between two updates. The ranking page stays pending although the shown tab is
    // tapped after it, and the page itself changes only in the next frame.
    Tap(rankingTab);
    Tap(defenceTab);
    EXPECT_EQ(PopupSocial::kRankingPage, hub->GetPendingPageKind());
    Frame();
    EXPECT_EQ(PopupSocial::kRankingPage, hub->GetPageKind());
}

TEST_F(SocialHubTouch, EmptyingTheFirstSupportSlotMovesTheSecondFriendUp)
{
    std::vector<SocialUser*> friends = AddFriends(2);
    SocialManager* social = SocialManager::GetInstance();
    social->SetSelectedFriend(0, friends[0]);
    social->SetSelectedFriend(1, friends[1]);
    PopupSocial* hub = Open(PopupSocial::kSupportFriends);
    ASSERT_NE(nullptr, hub);
    // The point is (145, 132), on the first support slot.
    Tap(VtPoint::Make(kCx - 282 + 27, kCy - 170 + 27));
    // The slots close up, so no empty slot is left in front of a filled one: the second friend
    // takes slot 0 and slot 1 becomes null.
    EXPECT_EQ(friends[1], social->GetSelectedFriend(0));
    EXPECT_EQ(nullptr, social->GetSelectedFriend(1));
    EXPECT_GE(testsupport::CharacterTestBed::Heard(kSoundSelect), 1);
}

TEST_F(SocialHubTouch, BackAsksTheOwnerToCloseAndTouchesAreRefusedUntilItDoes)
{
    SetFirstWorldMask(15);
    PopupSocial* hub = Open(PopupSocial::kFriends);
    ASSERT_NE(nullptr, hub);
    // The hub does not close itself. It leaves a request for its owner and ignores touches while
    // that request is waiting, so the tab tap that follows has no effect.
    Tap(Centre(hub->GetBackRect()));
    const VtPoint rankingTab = Centre(hub->GetTabs().at(1)->rect);
    Tap(rankingTab);
    EXPECT_EQ(PopupSocial::kNoPage, hub->GetPendingPageKind());
    // Taking the request also clears it. The hub is still open here, so it accepts touches again
    // and the same tab tap now counts.
    EXPECT_EQ(PopupSocial::kRequestClose, hub->TakeRequest());
    Tap(rankingTab);
    EXPECT_EQ(PopupSocial::kRankingPage, hub->GetPendingPageKind());
}

// A confirmed VS challenge refuses touches until its entry is paid and then until the
// battle starts.
TEST_F(SocialHubTouch, TouchesAreRefusedWhileAVsBattleIsEntered)
{
    SetFirstWorldMask(15);
    PopupSocial* hub = Open(PopupSocial::kFriends);
    ASSERT_NE(nullptr, hub);
    const VtPoint rankingTab = Centre(hub->GetTabs().at(1)->rect);
    // Called directly in place of going through the confirmation box. From here two states in turn
    // refuse touches, and the test taps once in each.
    hub->ConfirmVsEntry();
    Tap(rankingTab);
    EXPECT_EQ(PopupSocial::kNoPage, hub->GetPendingPageKind()) << "entry pending";
    Frame();
    // The entry is no longer pending, so the refusal of the next tap can only come from the battle
    // that is about to start.
    ASSERT_FALSE(hub->IsBattleEntryPending());
    Tap(rankingTab);
    EXPECT_EQ(PopupSocial::kNoPage, hub->GetPendingPageKind()) << "battle starting";
}

TEST_F(SocialHubTouch, TapRowRaisesEachPagesActionOnItsRow)
{
    struct Case {
        const char* name;
        int mode;
        int vsState;
        bool buttonA, buttonB;
        bool own;
        bool onB;
        int action; // -1: nothing
    };
    // The flags are set by hand, so each line gives the full state that decides the action. The
    // own row raises kPresentUsable whether its button A is on or off, since that button is a
    // switch. VS states 0 and 3 both lead to the challenge prompt, from button A and button B
    // respectively.
    const std::vector<Case> cases = {
        {"ranking send", PopupSocial::kFriends, 0, true, false, false, false, PopupSocial::kSendPresent},
        {"ranking present", PopupSocial::kFriends, 0, true, true, false, true, PopupSocial::kOpenPresent},
        {"own switch on", PopupSocial::kFriends, 0, true, false, true, false, PopupSocial::kPresentUsable},
        {"own switch off", PopupSocial::kFriends, 0, false, false, true, false, PopupSocial::kPresentUsable},
        {"post receive", PopupSocial::kPosts, 0, false, true, false, true, PopupSocial::kReceivePost},
        {"post send", PopupSocial::kPosts, 0, true, true, false, false, PopupSocial::kSendPresent},
        {"VS 0 challenge", PopupSocial::kVersus, 0, true, false, false, false, PopupSocial::kVsChallengePrompt},
        {"VS 1 open", PopupSocial::kVersus, 1, true, true, false, false, PopupSocial::kStartVs},
        {"VS 1 ignores B", PopupSocial::kVersus, 1, true, true, false, true, -1},
        {"VS 2 give up", PopupSocial::kVersus, 2, true, true, false, false, PopupSocial::kVsGiveUpPrompt},
        {"VS 2 remind", PopupSocial::kVersus, 2, true, true, false, true, PopupSocial::kVsRemindPrompt},
        {"VS 3 give up", PopupSocial::kVersus, 3, true, true, false, false, PopupSocial::kVsGiveUpPrompt},
        {"VS 3 play", PopupSocial::kVersus, 3, true, true, false, true, PopupSocial::kVsChallengePrompt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<SocialUser*> friends = AddFriends(1);
        PopupSocial* hub = Open(c.mode);
        ASSERT_NE(nullptr, hub);
        SocialRow* row = nullptr;
        if (c.mode == PopupSocial::kFriends) {
            // The own row is the last one in this list of one friend and the player.
            row = c.own ? hub->GetRows().back() : RowOf(*hub, friends[0]);
            ASSERT_NE(nullptr, row);
            // The hub builds the rows of this page itself, so the case only overrides their
            // buttons. The frame after it draws the row again and brings the button rectangles up
            // to date.
            row->buttonA = c.buttonA;
            row->buttonB = c.buttonB;
            Frame();
        } else {
            // A VS section header first, so the row is not the first of the list.
            row = NewRow(friends[0], c.buttonA, c.buttonB, c.vsState);
            // PutRows lets the page's own request fail first and then runs a frame, which gives
            // the new rows their rectangles and visible flag.
            PutRows(hub, {NewRow(nullptr, false, false, c.vsState), row});
        }
        // A stale rectangle of a state that draws no button B.
        if (c.vsState == 1)
            row->buttonBRect = VtRect::Make(kCx + 130, 0, 60, 480);
        ASSERT_TRUE(row->visible);
        const VtRect button = c.onB ? row->buttonBRect : row->buttonARect;
        Tap(VtPoint::Make(button.x + button.width / 2, button.y + button.height / 2));
        // Going through all the actions also shows that the tap raised nothing else. For a case
        // with -1 no index matches, so each action must be unraised.
        for (int action = 0; action < PopupSocial::kActionCount; ++action)
            EXPECT_EQ(action == c.action, hub->IsActionRaised(static_cast<PopupSocial::Action>(action)))
                << "action " << action;
        // Opening a present records the friend, not the row, so it is checked through its own
        // getter.
        if (c.action == PopupSocial::kOpenPresent) {
            EXPECT_EQ(friends[0], hub->GetPresentUser());
        } else if (c.action >= 0) {
            EXPECT_EQ(row, hub->GetActionRow(static_cast<PopupSocial::Action>(c.action)));
        }
        if (c.action == PopupSocial::kPresentUsable) {
            EXPECT_EQ(row, selectedRankRow);
        }
        // The button goes off within the tap, before any frame, so a second tap cannot ask for the
        // same post again.
        if (c.action == PopupSocial::kReceivePost) {
            EXPECT_FALSE(row->buttonB);
        }
        Popups()->CloseAll();
        SocialManager::GetInstance()->ClearFriendLists();
        me = testsupport::SocialNetworkFixture::SetOwnUser(900, "Me", 42);
    }
}

TEST_F(SocialHubTouch, ReceivingEveryPostTurnsItsButtonOffAtOnce)
{
    PopupSocial* hub = Open(PopupSocial::kPosts);
    ASSERT_NE(nullptr, hub);
    // On the posts page, a row with no user and button A on is the one that receives every post.
    SocialRow* all = NewRow(nullptr, true, false);
    PutRows(hub, {all});
    const VtPoint button = Centre(all->buttonARect);
    Tap(button);
    EXPECT_TRUE(hub->IsActionRaised(PopupSocial::kReceiveAllPosts));
    EXPECT_EQ(all, hub->GetActionRow(PopupSocial::kReceiveAllPosts));
    EXPECT_FALSE(all->buttonA);
    // The frame handles the action and clears it, so if it were raised again below, that could
    // only come from the second tap.
    Frame();
    EXPECT_FALSE(hub->IsActionRaised(PopupSocial::kReceiveAllPosts));
    // The same point is tapped again, but with button A off the row ignores it.
    Tap(button);
    EXPECT_FALSE(hub->IsActionRaised(PopupSocial::kReceiveAllPosts));
}

TEST_F(SocialHubTouch, RowsNotDrawnCannotBePressed)
{
    AddFriends(8);
    PopupSocial* hub = Open(PopupSocial::kFriends);
    ASSERT_NE(nullptr, hub);
    SocialRow* first = hub->GetRows().front();
    const VtPoint button = Centre(first->buttonARect);
    // The 65-high header and the first 85-high row end at 150, so an offset of 200 moves the first
    // row wholly above the list.
    hub->GetScroll()->SetOffset(0, 200);
    Frame();
    ASSERT_FALSE(first->visible);
    // Moves the hidden row's button back over the visible part of the list, after the last frame
    // so that it stays there. A hit test that looked only at rectangles would find it.
    first->buttonARect = VtRect::Make(kCx + 195, kTallListTop, 60, 60);
    Tap(VtPoint::Make(button.x, kTallListTop + 30));
    // Another row may be drawn under this point and rightly take the tap, so the test only rules
    // out the hidden row and does not expect that no action is raised.
    EXPECT_NE(first, hub->GetActionRow(PopupSocial::kSendPresent));
}

} // namespace
