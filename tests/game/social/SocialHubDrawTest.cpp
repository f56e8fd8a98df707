// The social hub's drawing: row placement and pitch per page, the button rectangles the
// touch handling tests, the pictures of each state read back from pixels, the clip, the
// invitation grid, the gift switch, the tabs and the score format.

#include "game/foundation/ui/TimeManager.h"
#include "tests/game/social/SocialHubScreenFixture.h"

#include <functional>

namespace {

using socialhub::SocialHubScreenFixture;

// Asks the base fixture for readable pixels, which Shows needs to tell which picture is at a
// point. Layout is checked twice over: through the rectangles stored in the rows and through what
// was drawn.
class SocialHubDraw : public SocialHubScreenFixture {
  protected:
    SocialHubDraw() : SocialHubScreenFixture(Pixels::Read) {}

    // Compares the members one by one, so a failure names the one that is off.
    void ExpectRect(const VtRect& expected, const VtRect& actual)
    {
        EXPECT_DOUBLE_EQ(expected.x, actual.x);
        EXPECT_DOUBLE_EQ(expected.y, actual.y);
        EXPECT_DOUBLE_EQ(expected.width, actual.width);
        EXPECT_DOUBLE_EQ(expected.height, actual.height);
    }
    // Takes the left edge and the vertical centre of a 60 x 60 button, because the rows are placed
    // by their centres. A row centred at 215 has its button from 185 to 245.
    static VtRect Button(double x, double y) { return VtRect::Make(x, y - 30, 60, 60); }
};

// A point on the screen and the animation whose picture is expected there.
struct Probe {
    double x, y;
    int animation;
};

TEST_F(SocialHubDraw, RowsSitAtTheirPitchWithTheirButtonsAndPictures)
{
    struct Case {
        const char* name;
        // Opens the page and returns the row checked and its expected centre.
        std::function<SocialRow*(PopupSocial**, double*)> open;
        bool checkA, checkB;
        double ax, bx;
        std::vector<Probe> probes;
    };
    // Left edge from which the post page's buttons and the rank picture are measured.
    const double rx = kCx - 288;
    const std::vector<Case> cases = {
        {"support page, fixed pitch, second row free",
         [this](PopupSocial** hub, double* y) {
             AddFriends(2);
             *hub = Open(PopupSocial::kSupportFriends);
             *y = kSupportListTop + kRowHeight / 2 + kRowHeight + 5;
             // Rows here are all 80 high with a gap of 5, so the second centre is 85 below the
             // first; the probe's 40 + 85 is the same sum.
             return (*hub)->GetRows().at(1);
         },
         true,
         false,
         kCx + 195,
         0,
         {{kCx + 225, kSupportListTop + 40 + 85, 25}}},
        {"support page, chosen friend and a cooling one",
         [this](PopupSocial** hub, double* y) {
             std::vector<SocialUser*> friends = AddFriends(2);
             SocialManager::GetInstance()->SetSelectedFriend(0, friends[0]);
             *hub = Open(PopupSocial::kSupportFriends);
             (*hub)->GetRows().at(1)->supportUntil =
                 static_cast<int64_t>(TimeManager::GetInstance()->GetWallClock()) + 59;
             // supportUntil is changed after the page was built, so another frame has to draw the
             // row before the probes read it. The chosen friend shows 26 in the first row and the
             // cooling one 24 in the second.
             Frame();
             *y = kSupportListTop + kRowHeight / 2;
             return (*hub)->GetRows().at(0);
         },
         true,
         false,
         kCx + 195,
         0,
         {{kCx + 225, kSupportListTop + 40, 26}, {kCx + 225, kSupportListTop + 125, 24}}},
        {"ranking page, mixed pitch, own row last with its frame and switch",
         [this](PopupSocial** hub, double* y) {
             AddFriends(2);
             me->m_bCanReceiveSoul = 1;
             *hub = Open(PopupSocial::kFriends);
             *y = kTallListTop + kRowHeight / 2 + kHeaderShift + 2 * (kRowHeight + 5);
             // The own row follows the header and two friends. kHeaderShift is the 75 from the
             // header's centre to the first friend's, so the centre is 140 + 75 + 2 * 85 = 385.
             return (*hub)->GetRows().back();
         },
         true,
         true,
         kCx + 195,
         kCx + 130,
         {{kCx + 24, kTallListTop + 40 + 170 + kHeaderShift, 15}, {kCx + 225, 310 + kHeaderShift, 73}}},
        {"ranking page, a friend of rank 1",
         [this](PopupSocial** hub, double* y) {
             const SocialUser* friendUser = AddFriends(1).front();
             *hub = Open(PopupSocial::kFriends);
             SocialRow* row = RowOf(**hub, friendUser);
             // The rank is written into the finished row, so the picture for rank 1 appears with
             // the next frame.
             row->rank = 1;
             Frame();
             *y = kTallListTop + kRowHeight / 2 + kHeaderShift;
             return row;
         },
         true,
         true,
         kCx + 195,
         kCx + 130,
         {{rx + 31 + 10, 150 + kHeaderShift, 29},
          {kCx + 225, 140 + kHeaderShift, 16},
          {kCx + 160, 140 + kHeaderShift, 71}}},
        {"post page, fixed pitch, receive and send buttons",
         [this](PopupSocial** hub, double* y) {
             std::vector<SocialUser*> friends = AddFriends(2);
             *hub = Open(PopupSocial::kPosts);
             SocialRow* post = NewRow(friends[1], true, true);
             post->postType = 10;
             // The row without a user takes the full 85 here, unlike a header on the mixed pages,
             // so the post is centred at 140 + 85 = 225.
             PutRows(*hub, {NewRow(nullptr, true, false), post});
             *y = kTallListTop + kRowHeight / 2 + kRowHeight + 5;
             return post;
         },
         true,
         true,
         rx + 480,
         rx + 412,
         {{rx + 442, 225, 78}, {rx + 510, 225, 16}, {kCx - 12 + 222, 140, 22}}},
        {"VS page, mixed pitch past a header and a friend without a game number",
         [this](PopupSocial** hub, double* y) {
             std::vector<SocialUser*> friends = AddFriends(2);
             friends[0]->m_nSeq = 0;
             *hub = Open(PopupSocial::kVersus);
             SocialRow* remind = NewRow(friends[1], true, true, 2);
             // The friend whose m_nSeq is 0 takes up no height. The header is 60 high, so the
             // third row is centred at 140 + 30 + 40 + 5 = 215; counting the skipped friend would
             // put it at 300.
             PutRows(*hub, {NewRow(nullptr, false, false, 1), NewRow(friends[0], true, true, 0), remind});
             *y = kTallListTop + kRowHeight / 2 + kEmptyRowHeight / 2 + kRowHeight / 2 + 5;
             return remind;
         },
         true,
         true,
         kCx + 195,
         kCx + 130,
         {{kCx - 12, 140, 53}, {kCx + 225, 215, 65}, {kCx + 160, 215, 63}}},
        {"defence page, mixed pitch, the own row",
         [this](PopupSocial** hub, double* y) {
             // Mask 15 brings up the defence page, whose list starts lower than the ranking
             // page's, at kDefenceListTop.
             SetFirstWorldMask(15);
             *hub = Open(PopupSocial::kFriends);
             SocialRow* own = NewRow(me, false, true);
             PutRows(*hub, {own});
             *y = kDefenceListTop + kRowHeight / 2;
             return own;
         },
         true,
         true,
         kCx + 195,
         kCx + 130,
         {{kCx + 24, 212, 15}, {kCx + 225, 212, 74}, {kCx + 160, 212, 71}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PopupSocial* hub = nullptr;
        double y = 0;
        SocialRow* row = c.open(&hub, &y);
        ASSERT_NE(nullptr, hub);
        ASSERT_NE(nullptr, row);
        EXPECT_TRUE(row->visible);
        // Where a flag is false the matching x is a filler and is not compared.
        if (c.checkA)
            ExpectRect(Button(c.ax, y), row->buttonARect);
        if (c.checkB)
            ExpectRect(Button(c.bx, y), row->buttonBRect);
        for (const Probe& probe : c.probes)
            EXPECT_TRUE(Shows(probe.x, probe.y, probe.animation)) << "animation " << probe.animation;
        // The hub closes before the friend lists are cleared, so no open row still points at one
        // of those users. The lists, the chosen slot and the own user outlive the hub and would
        // otherwise carry over into the next case.
        Popups()->CloseAll();
        SocialManager::GetInstance()->ClearFriendLists();
        SocialManager::GetInstance()->SetSelectedFriend(0, nullptr);
        me = testsupport::SocialNetworkFixture::SetOwnUser(900, "Me", 42);
    }
}

TEST_F(SocialHubDraw, OnlyRowsInsideTheClipAreVisible)
{
    AddFriends(5);
    PopupSocial* hub = Open(PopupSocial::kFriends);
    ASSERT_NE(nullptr, hub);
    const std::vector<SocialRow*>& rows = hub->GetRows();
    // One header, five friends and the own row.
    ASSERT_EQ(7u, rows.size());
    // The page opens scrolled to the own row; from the top the centres are 140 (the header
    // row), 215, 300, ... 470, 555: the fifth still reaches into the list, the sixth not.
    hub->GetScroll()->SetOffset(0, 0);
    Frame();
    EXPECT_TRUE(rows[4]->visible);
    EXPECT_FALSE(rows[5]->visible);
    // Moves the rows up by 150: the header's centre goes from 140 to -10 and leaves the clip,
    // while the sixth row comes from 555 to 405 and enters it.
    hub->GetScroll()->SetOffset(0, 150);
    Frame();
    EXPECT_FALSE(rows[0]->visible);
    EXPECT_TRUE(rows[5]->visible);
}

TEST_F(SocialHubDraw, PicturesAreAskedForOnlyOnceTheListRests)
{
    const std::vector<SocialUser*> friends = AddFriends(5);
    PopupSocial* hub = Open(PopupSocial::kFriends);
    ASSERT_NE(nullptr, hub);
    // Opening the page may already have asked for pictures, so the marks are cleared to count just
    // what follows the scroll.
    for (SocialUser* user : friends)
        user->m_bImageRequested = 0;
    // The jump makes the next frame see a moving list; the requests have to wait until later
    // frames find it at rest.
    hub->GetScroll()->SetOffset(0, 150);
    Frame();
    for (SocialUser* user : friends)
        EXPECT_EQ(0, user->m_bImageRequested) << "moving";
    ASSERT_TRUE(FramesUntil([&friends] { return friends.back()->m_bImageRequested != 0; }));
}

TEST_F(SocialHubDraw, InvitationGridPairsUsersAndLeavesAnOddRightCellEmpty)
{
    for (int i = 0; i < 3; ++i)
        testsupport::SocialNetworkFixture::AddInvitee(700 + i, "Pal");
    PopupSocial* hub = Open(PopupSocial::kInvitations);
    ASSERT_NE(nullptr, hub);
    const std::vector<SocialRow*>& rows = hub->GetRows();
    ASSERT_EQ(3u, rows.size());
    const double first = kTallListTop + kRowHeight / 2;
    const double second = first + kRowHeight + 5;
    for (SocialRow* row : rows)
        EXPECT_TRUE(row->visible);
    // The users fill the grid from left to right, then downwards: index 0 is left, 1 is right, 2
    // is left again one pitch of 85 lower. A button starts 75 to the right of its cell's centre.
    ExpectRect(Button(kCx - 150 + 75, first), rows[0]->buttonARect);
    ExpectRect(Button(kCx + 128 + 75, first), rows[1]->buttonARect);
    ExpectRect(Button(kCx - 150 + 75, second), rows[2]->buttonARect);
    EXPECT_TRUE(Shows(kCx + 128, first - 2, 89));
    EXPECT_TRUE(Shows(kCx - 150, second - 2, 89));
    // The cell to the right of the third user has no row behind it, so nothing may be drawn there.
    EXPECT_FALSE(Shows(kCx + 128, second - 2, 89));
}

TEST_F(SocialHubDraw, InvitationPageWithNobodyShowsItsSingleRow)
{
    PopupSocial* hub = Open(PopupSocial::kInvitations);
    ASSERT_NE(nullptr, hub);
    ASSERT_EQ(1u, hub->GetRows().size());
    // The page still has one row, but without a user, so code that walks these rows has to expect
    // a null user.
    EXPECT_EQ(nullptr, hub->GetRows()[0]->user);
    EXPECT_TRUE(Shows(kCx + 260, kTallListTop + kRowHeight / 2, 69));
}

TEST_F(SocialHubDraw, WithGiftsOffNoSendButtonShowsAndItsRectangleStays)
{
    const SocialUser* friendUser = AddFriends(1).front();
    PopupSocial* hub = Open(PopupSocial::kFriends);
    ASSERT_NE(nullptr, hub);
    SocialRow* row = RowOf(*hub, friendUser);
    ASSERT_NE(nullptr, row);
    const double y = kTallListTop + kRowHeight / 2 + kHeaderShift;
    // Makes sure the picture is there at first, so that its absence below is due to the switch.
    ASSERT_TRUE(Shows(kCx + 225, y, 16));
    Player()->SetGiftEnabled(false);
    row->buttonB = true;
    // A rectangle that the layout would not produce. Finding it unchanged after the frame shows
    // that the hidden button's rectangle is left alone and not recomputed or emptied.
    row->buttonARect = VtRect::Make(1, 2, 3, 4);
    Frame();
    // Both 16 and 17 are ruled out at the send button's place, while 71 on the other button must
    // still be drawn.
    EXPECT_FALSE(Shows(kCx + 225, y, 16));
    EXPECT_FALSE(Shows(kCx + 225, y, 17));
    ExpectRect(VtRect::Make(1, 2, 3, 4), row->buttonARect);
    EXPECT_TRUE(Shows(kCx + 160, y, 71));
}

TEST_F(SocialHubDraw, InactiveTabsSitLowerAndThePostBadgeShowsOnlyBehindAnotherPage)
{
    PopupSocial* hub = Open(PopupSocial::kPosts);
    ASSERT_NE(nullptr, hub);
    hub->AddTab(PopupSocial::kRankingPage);
    SocialManager::GetInstance()->SetPostCount(3);
    Frame();
    // Copied by value, as the same centres are used again after the page changes.
    const VtRect post = hub->GetTabs().at(0)->rect;
    const VtRect ranking = hub->GetTabs().at(1)->rect;
    const VtPoint postCentre = Centre(post);
    const VtPoint rankingCentre = Centre(ranking);
    // Boxes 24 high: the active one spans centre - 12 to + 12, an inactive one 4 lower.
    EXPECT_TRUE(Shows(postCentre.x, postCentre.y - 10, 6));
    // Ten above the centre is inside an active box but over an inactive one, which runs from -8 to
    // +16. Fourteen below is the reverse, past the active box's end at +12, so the two probes tell
    // the positions apart.
    EXPECT_FALSE(Shows(rankingCentre.x, rankingCentre.y - 10, 98));
    EXPECT_TRUE(Shows(rankingCentre.x, rankingCentre.y + 14, 98));
    // The count is 3, yet there is no badge while the post page itself is on show.
    EXPECT_FALSE(Shows(postCentre.x + 65, postCentre.y - 10, 141));

    // Switches the page and leaves the tabs in place, so the post tab becomes the inactive one.
    hub->LoadPage(PopupSocial::kRankingPage);
    Frame();
    EXPECT_TRUE(Shows(postCentre.x + 65 + 10, postCentre.y - 10 + 10, 141));
    // A count of 0 removes the badge even though another page is still in front.
    SocialManager::GetInstance()->SetPostCount(0);
    Frame();
    EXPECT_FALSE(Shows(postCentre.x + 65 + 10, postCentre.y - 10 + 10, 141));
}

TEST_F(SocialHubDraw, FormatScore)
{
    // The hub is never opened here; formatting needs neither the popup manager nor a page.
    PopupSocial hub;
    struct Case {
        int value;
        const char* text;
    };
    for (const Case& c :
         {Case{0, "0"}, Case{123, "123"}, Case{1234, "1,234"}, Case{1234567, "1,234,567"}, Case{-1234, "-1,234"}})
        EXPECT_STREQ(c.text, hub.FormatScore(c.value)) << c.value;
}

} // namespace
