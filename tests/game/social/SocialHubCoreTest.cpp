// The social hub's views, tabs, placement, one-shot actions and support-friend choice.

#include "game/foundation/popups/PopupType.h"
#include "game/foundation/requests/HttpRequestId.h"
#include "game/foundation/requests/RXHttp.h"
#include "game/foundation/requests/RXHttpRequest.h"
#include "game/foundation/requests/RequestParams.h"
#include "game/foundation/resources/SoundId.h"
#include "game/foundation/resources/SpriteDataManagerAtlas.h"
#include "game/foundation/resources/SpriteSheet.h"
#include "game/foundation/ui/ButtonObject.h"
#include "game/foundation/ui/TimeManager.h"
#include "game/social/hub/SocialTab.h"
#include "tests/game/social/SocialHubFixture.h"
#include "tests/support/app/recorders/AudioHold.h"
#include "tests/support/net/XmlReply.h"

namespace {

using socialhub::SocialHubFixture;

// Keeps the order of the tabs, so comparing the result checks their places as well as their kinds.
std::vector<int> TabKinds(const PopupSocial& hub)
{
    std::vector<int> kinds;
    for (const SocialTab* tab : hub.GetTabs())
        kinds.push_back(tab->kind);
    return kinds;
}

// Runs the hub mostly through its own calls instead of touches: a test sets a mode or raises an
// action, and the next Frame carries it out. OpenHub leaves the popup's handle in the fixture's
// handle member, which the tests use to look the hub up again.
class SocialHubCore : public SocialHubFixture {
  protected:
    // Has to run before the support page opens, since the rows are built from the friends known at
    // that time. It also fills first and second, which stay null in tests that do not call it. The
    // mask has its 31 lowest bits set.
    void AddSupportFriends()
    {
        testsupport::SocialNetworkFixture::SetOwnUser(900, "Me", 42);
        first = testsupport::SocialNetworkFixture::AddFriend(501, "Ann", 11);
        second = testsupport::SocialNetworkFixture::AddFriend(502, "Bo", 12);
        SetFirstWorldMask(0x7FFFFFFF);
    }

    // The stage-select deck panel's way in.
    PopupSocial* OpenSupportPage()
    {
        PopupSocial* hub = OpenHub();
        if (!hub)
            return nullptr;
        // The mode comes first, then the tab; the first tab of a view loads its page, so the rows
        // exist as soon as this returns.
        hub->SetMode(PopupSocial::kSupportFriends);
        hub->AddTab(PopupSocial::kSupportPage);
        return hub;
    }

    // Gives null for a user without a row, and Choose hands that on unchecked, so tests assert the
    // rows before choosing.
    static SocialRow* RowOf(const PopupSocial& hub, const SocialUser* user)
    {
        for (SocialRow* row : hub.GetRows())
            if (row->user == user)
                return row;
        return nullptr;
    }

    // RaiseAction just marks the action with its row; the frame after it serves the choice, so the
    // slots can be read on return.
    void Choose(PopupSocial* hub, const SocialUser* user)
    {
        hub->RaiseAction(PopupSocial::kChooseSupport, RowOf(*hub, user));
        Frame();
    }

    // The choice is kept in SocialManager and not in the hub, so it is read from there.
    static SocialUser* Slot(int slot) { return SocialManager::GetInstance()->GetSelectedFriend(slot); }

    SocialUser* first = nullptr;
    SocialUser* second = nullptr;
};

TEST_F(SocialHubCore, FriendsViewShowsTheDefenceTabFirstOnceTheFirstWorldIsCleared)
{
    struct Case {
        uint64_t mask;
        std::vector<int> tabs;
        int page;
        bool defenceRankAsked;
    };
    // 14 is binary 1110 and 15 is 1111: the lowest bit alone decides between the two cases. With
    // it the defence tab comes first, and being first it is also the page that loads and asks for
    // defense_rank.
    for (const Case& c : {Case{14, {1}, 1, false}, Case{15, {5, 1}, 5, true}}) {
        SCOPED_TRACE(c.mask);
        SetFirstWorldMask(c.mask);
        PopupSocial* hub = OpenHub();
        ASSERT_NE(nullptr, hub);
        hub->SetMode(PopupSocial::kFriends);
        EXPECT_EQ(c.tabs, TabKinds(*hub));
        EXPECT_EQ(c.page, hub->GetPageKind());
        // An expected request ends the wait as soon as it arrives, so 5 is just an upper limit.
        // Proving that none is sent takes the whole wait, hence the short 0.3.
        EXPECT_EQ(c.defenceRankAsked, server.WaitFor("defense_rank", c.defenceRankAsked ? 5 : 0.3));
        Popups()->CloseAll();
    }
}

TEST_F(SocialHubCore, ListViewsShowTheirTabDimmedWithTheCloseButtonAtThePanelCorner)
{
    struct Case {
        int mode;
        int tab;
    };
    // Panel 600 x 360 at (400, 275); the close mark of the popup sheet is 40 x 40.
    const VtRect close = VtRect::Make(400 + 300 - 40, 275 - 180 - 20 + 10, 40, 40);
    SetFirstWorldMask(0x7FFFFFFF);
    PopupSocial* hub = OpenHub();
    ASSERT_NE(nullptr, hub);
    for (const Case& c :
         {Case{PopupSocial::kVersus, 4}, Case{PopupSocial::kPosts, 3}, Case{PopupSocial::kInvitations, 2}}) {
        SCOPED_TRACE(c.mode);
        // Going through kClosed drops the tab and the dimming of the previous case, so the checks
        // below see what the new mode sets by itself.
        hub->SetMode(PopupSocial::kClosed);
        EXPECT_FALSE(hub->IsDimmed());
        hub->SetMode(c.mode);
        EXPECT_EQ(std::vector<int>{c.tab}, TabKinds(*hub));
        EXPECT_EQ(c.tab, hub->GetPageKind());
        EXPECT_TRUE(hub->IsDimmed());
        EXPECT_TRUE(hub->IsOpening());
        ASSERT_NE(nullptr, hub->GetCloseButton());
        const VtRect rect = hub->GetCloseButton()->GetRect();
        EXPECT_EQ(close.x, rect.x);
        EXPECT_EQ(close.y, rect.y);
        EXPECT_EQ(close.width, rect.width);
        EXPECT_EQ(close.height, rect.height);
    }
}

TEST_F(SocialHubCore, ClosingTheViewHidesThePanelAndKeepsThePopupOpen)
{
    PopupSocial* hub = OpenHub();
    ASSERT_NE(nullptr, hub);
    hub->SetMode(PopupSocial::kPosts);
    // The getter returns a const pointer, hence the cast. ForceClick leaves a click that the hub
    // answers in the following frame.
    const_cast<ButtonObject*>(hub->GetCloseButton())->ForceClick();
    Frame();
    EXPECT_EQ(PopupSocial::kClosed, hub->GetMode());
    EXPECT_EQ(PopupSocial::kNoPage, hub->GetPageKind());
    EXPECT_TRUE(hub->GetTabs().empty());
    EXPECT_EQ(hub, Popups()->FindPopup(handle)) << "only the owner closes the hub";
}

// The lobby keeps its hub outside the popup manager, so "no popup open" is reachable.
TEST_F(SocialHubCore, DailyMissionViewLastsWhilePopupsAreOpen)
{
    // This hub belongs to the test and the manager knows nothing of it, so Init, OnUpdate and
    // Close are called by hand. In the manager the hub would itself count as an open popup, and
    // the view could not end.
    PopupSocial hub;
    hub.Init(24, nullptr);
    hub.DockInLobby();
    hub.SetMode(PopupSocial::kDailyMissions);
    ASSERT_EQ(1u, socialhub::SocialHubFixture::OpenOfType(48).size());
    const PopupHandle board = socialhub::SocialHubFixture::OpenOfType(48).front().handle;
    // A second popup keeps the manager from becoming empty when the board closes, which separates
    // "the board is gone" from "nothing is open".
    const PopupHandle other = Popups()->OpenPopup(socialhub::kPopupMessageBox, 24, "also open");
    hub.OnUpdate();
    EXPECT_EQ(PopupSocial::kDailyMissions, hub.GetMode());
    Popups()->ClosePopup(board);
    hub.OnUpdate();
    EXPECT_EQ(PopupSocial::kDailyMissions, hub.GetMode()) << "another popup is still open";
    // Confirms that the second popup really was still open during the check above.
    ASSERT_TRUE(testsupport::PopupInspector::Find(other).has_value());
    Popups()->CloseAll();
    hub.OnUpdate();
    EXPECT_EQ(PopupSocial::kClosed, hub.GetMode());
    hub.Close();
}

TEST_F(SocialHubCore, TabsAreAddedOnceAndOnlyTheFirstLoadsItsPage)
{
    PopupSocial* hub = OpenHub();
    ASSERT_NE(nullptr, hub);
    hub->SetMode(PopupSocial::kSupportFriends);
    hub->AddTab(PopupSocial::kSupportPage);
    hub->AddTab(PopupSocial::kRankingPage);
    // The repeated kind is ignored: it adds no third tab and does not move the existing one.
    hub->AddTab(PopupSocial::kSupportPage);
    EXPECT_EQ((std::vector<int>{0, 1}), TabKinds(*hub));
    EXPECT_EQ(PopupSocial::kSupportPage, hub->GetPageKind());
    ASSERT_EQ(2u, hub->GetTabs().size());
    const VtPoint centre = hub->GetCentre();
    // The panel's left edge is 300 left of the centre, and the second tab starts 119 further in.
    // With the centre at (400, 275) that makes (219, 45).
    EXPECT_EQ(centre.x - 300 + 119, hub->GetTabs()[1]->rect.x);
    EXPECT_EQ(centre.y - 230, hub->GetTabs()[1]->rect.y);
}

TEST_F(SocialHubCore, DefenceEntryIsAskedForOnceOrRefusedWithTheOpeningCondition)
{
    struct Case {
        uint64_t mask;
        int code;
        size_t notices;
    };
    // With mask 14 the entry is refused: no code, one notice and the view closes. With mask 15 the
    // code is handed out without a notice.
    for (const Case& c : {Case{14, PopupSocial::kRequestNone, 1}, Case{15, PopupSocial::kRequestDefence, 0}}) {
        SCOPED_TRACE(c.mask);
        SetFirstWorldMask(c.mask);
        PopupSocial* hub = OpenHub();
        ASSERT_NE(nullptr, hub);
        hub->SetMode(PopupSocial::kDefenceCheck);
        Frame();
        EXPECT_EQ(c.code, hub->TakeRequest());
        EXPECT_EQ(PopupSocial::kRequestNone, hub->TakeRequest()) << "a code is taken once";
        EXPECT_EQ(c.notices, OpenOfType(kPopupAutoText).size());
        // An accepted entry stays in kDefenceCheck even after its code has been taken; taking the
        // code does not close the view.
        EXPECT_EQ(c.code == PopupSocial::kRequestNone ? PopupSocial::kClosed : PopupSocial::kDefenceCheck,
                  hub->GetMode());
        Popups()->CloseAll();
    }
}

// The raised flags that remain after each frame.
TEST_F(SocialHubCore, FirstSixActionsAreServedOnePerFrameInTableOrder)
{
    PopupSocial* hub = OpenHub();
    ASSERT_NE(nullptr, hub);
    using A = PopupSocial::Action;
    // The order of raising differs on purpose from the order of serving, which is kInvite,
    // kReceivePost, kOpenDetail, kChooseSupport. Serving in the order raised would fail in the
    // first frame.
    const std::vector<A> raised = {A::kOpenDetail, A::kReceivePost, A::kInvite, A::kChooseSupport};
    // All four are raised without a row, so serving them has to cope with a null row.
    for (A action : raised)
        hub->RaiseAction(action, nullptr);
    const std::vector<std::vector<A>> remaining = {
        {A::kOpenDetail, A::kReceivePost, A::kChooseSupport},
        {A::kOpenDetail, A::kChooseSupport},
        {A::kChooseSupport},
        {},
    };
    for (size_t frame = 0; frame < remaining.size(); ++frame) {
        SCOPED_TRACE(frame);
        Frame();
        for (A action : raised) {
            const bool expected =
                std::find(remaining[frame].begin(), remaining[frame].end(), action) != remaining[frame].end();
            // Flags already served are checked too, so one that came back in a later frame would
            // be noticed.
            EXPECT_EQ(expected, hub->IsActionRaised(action)) << action;
        }
    }
}

TEST_F(SocialHubCore, ChoosingAChosenFriendAgainEmptiesItsSlotAndMovesTheSecondForward)
{
    AddSupportFriends();
    PopupSocial* hub = OpenSupportPage();
    ASSERT_NE(nullptr, hub);
    ASSERT_NE(nullptr, RowOf(*hub, first));
    ASSERT_NE(nullptr, RowOf(*hub, second));
    Choose(hub, first);
    EXPECT_EQ(first, Slot(0));
    // Choose ends with the frame that served the choice, so the total time still reads as it did
    // when the hub added its 0.45.
    EXPECT_DOUBLE_EQ(TimeManager::GetInstance()->GetTotalTime() + 0.45, hub->GetSupportPickTime(0));
    Choose(hub, second);
    EXPECT_EQ(first, Slot(0));
    EXPECT_EQ(second, Slot(1));
    // Slot 0 is emptied and the second friend moves into it from slot 1, so a single chosen friend
    // is found in slot 0. Choosing that friend again then empties slot 0 as well.
    Choose(hub, first);
    EXPECT_EQ(second, Slot(0));
    EXPECT_EQ(nullptr, Slot(1));
    Choose(hub, second);
    EXPECT_EQ(nullptr, Slot(0));
    EXPECT_GE(testsupport::CharacterTestBed::Heard(kSoundClick), 1);
    EXPECT_EQ(0, testsupport::CharacterTestBed::Heard(kSoundRefused));
}

TEST_F(SocialHubCore, AFriendStillRestingIsRefusedWithANotice)
{
    AddSupportFriends();
    // The cooldown is kept under the friend's m_llId and is set before the page opens.
    Player()->SetSupportCooldown(first->m_llId, 600, true);
    PopupSocial* hub = OpenSupportPage();
    ASSERT_NE(nullptr, hub);
    // The device holds, so the refusal's tone stays playing however slow the frame is.
    const testsupport::AudioHold hold;
    ASSERT_TRUE(hold.IsHeld());
    Choose(hub, first);
    EXPECT_EQ(nullptr, Slot(0));
    ASSERT_NE(nullptr, hub->GetToastText());
    // The hub holds the text's key for one frame. The next frame opens the notice with the text
    // looked up under that key and clears the key, so the two stages are checked on either side of
    // the Frame call.
    EXPECT_STREQ("social_text_10", hub->GetToastText());
    EXPECT_EQ(1, testsupport::CharacterTestBed::Heard(kSoundRefused));
    Frame();
    const auto notices = OpenOfType(kPopupAutoText);
    ASSERT_EQ(1u, notices.size());
    EXPECT_EQ("This friend is resting.", notices.front().text);
    EXPECT_EQ(nullptr, hub->GetToastText());
}

// Centred 35 below the screen centre; a panel leaving less than 40 above and below is
// raised to end 5 above the screen bottom.
TEST_F(SocialHubCore, TheOpenedHubSitsBelowTheScreenCentreUnlessThePanelIsTooTall)
{
    struct Case {
        int panelHeight;
        double centreY;
    };
    // 365 and 366 lie on the two sides of the limit. Past it the centre follows the height: 366
    // gives 292 and 420 gives 265, and in both cases the panel's lower edge is at 475.
    for (const Case& c : {Case{360, 275}, Case{365, 275}, Case{366, 480 - 183 - 5}, Case{420, 480 - 210 - 5}}) {
        SCOPED_TRACE(c.panelHeight);
        ASSERT_TRUE(testsupport::SocialSpriteFixtures::Write(env.Bundle(), c.panelHeight));
        // The sheet already loaded still has the previous case's panel height, so it is dropped
        // after the new file is written and before the hub opens.
        SpriteDataManagerAtlas::GetInstance()->Release(kSheetKakao);
        PopupSocial* hub = OpenHub();
        ASSERT_NE(nullptr, hub);
        EXPECT_EQ(400, hub->GetCentre().x);
        EXPECT_EQ(c.centreY, hub->GetCentre().y);
        Popups()->CloseAll();
    }
}

// Past fifty failures in a row the client goes offline and sends nothing: a request gets no
// transfer.
void TakeClientOffline(const testsupport::FakeServer& server)
{
    RXHttp* http = RXHttp::GetInstance();
    RequestParams params;
    params.SetInt("seq", 1);
    // Sends kOfflineRepeatCount + 2 requests for a script that has no reply, enough to pass the
    // limit.
    for (int i = 0; i <= RXHttp::kOfflineRepeatCount + 1; ++i)
        http->Request(HP_PLAYER_DATA, (server.GameBase() + "missing.php").c_str(), params);
    // The failures have to be in before CheckFailures looks at them, so the transfers are run to
    // their end first.
    testsupport::ReplyPump::Until([http] { return !http->IsTransferRunning(); }, [] {});
    http->CheckFailures();
}

TEST_F(SocialHubCore, CloseTwice)
{
    // Has to come before the hub opens, so that the post list request is registered but never gets
    // a transfer.
    TakeClientOffline(server);
    ASSERT_TRUE(RXHttp::GetInstance()->IsOffline());
    PopupSocial* hub = OpenHub();
    ASSERT_NE(nullptr, hub);
    hub->SetMode(PopupSocial::kPosts);
    ASSERT_EQ(1u, hub->GetPendingRequestCount()) << "kept without a transfer";
    // Closes the hub with its request still pending. No reply will ever come to end that request,
    // so the close itself has to take the waiting indicator down.
    Popups()->ClosePopup(handle);
    EXPECT_EQ(nullptr, Popups()->FindPopup(handle));
    EXPECT_TRUE(OpenOfType(socialhub::kWaitingType).empty());
}

// Opening the hub sends the finished week's reward request, whose waiting indicator opens
// from inside the popup manager's opening of the hub.
TEST_F(SocialHubCore, OpeningThroughThePopupManagerOpensTheIndicatorInsideIt)
{
    SetFirstWorldMask(0x7FFFFFFF);
    Player()->GetWorldEvents()->SetDefenceWeekNumber(3);
    server.QueueReply("defense_rewardlastweek", testsupport::XmlReply().Int("ret", 1));
    PopupSocial* hub = OpenHub();
    ASSERT_NE(nullptr, hub);
    // No frame has been asked for since OpenHub, so the request dates from the opening itself.
    EXPECT_EQ(1u, hub->GetPendingRequestCount());
    const auto waiting = OpenOfType(socialhub::kWaitingType);
    ASSERT_EQ(1u, waiting.size());
    EXPECT_NE(handle, waiting.front().handle);
    ASSERT_TRUE(FramesUntil([hub] { return hub->GetPendingRequestCount() == 0; }));
    EXPECT_TRUE(OpenOfType(socialhub::kWaitingType).empty());
    // The hub is looked up again by handle and type after the indicator has come and gone, which
    // shows that the nested opening did not disturb the hub's own entry.
    EXPECT_EQ(hub, Popups()->FindPopupAs<PopupSocial>(handle, kPopupSocial));
}

// Bad replies and texts: one log line or the text as it came, and nothing else lost.
TEST_F(SocialHubCore, BadRepliesAndTextsAreLoggedAndLoseNothing)
{
    testsupport::TextTableWriter()
        .Add("serv_msg_101", "The server did not answer.")
        .Add("social_msg_soulpresent", "%n went to %s")
        .Write(env.Bundle(), "string_en.xml");
    // Load reads the table just written, so it comes after Write and before the hub asks for a
    // text.
    TextScript::GetInstance()->Load(0);
    testsupport::SocialNetworkFixture::SetOwnUser(900, "Me", 42);
    SocialUser* ann = testsupport::SocialNetworkFixture::AddFriend(501, "Ann", 11);
    // The three replies are set up together but used one by one: this one by the post list, the
    // next by the present, the last by a request the hub did not make.
    server.QueueRawReply("social_soul_post", "<html>busy</html>");
    server.QueueReply("social_soul_present", testsupport::XmlReply().Int("ret", 0));
    server.QueueReply("player_data_req", testsupport::XmlReply().Int("ret", 1));
    PopupSocial* hub = OpenHub();
    ASSERT_NE(nullptr, hub);
    hub->SetMode(PopupSocial::kPosts);
    ASSERT_TRUE(FramesUntil([&] { return hub->GetPendingRequestCount() == 0; }));
    EXPECT_EQ(1u, env.Log().Count("no server element"));
    EXPECT_TRUE(hub->GetRows().empty());
    EXPECT_TRUE(OpenOfType(socialhub::kPopupMessageBox).empty());

    // Another screen's reply stays for that screen.
    RequestParams params;
    // The hub did not register this request. Three frames give it the chance to take the reply by
    // mistake, and TakeResponseById must still find it afterwards.
    params.SetInt("seq", 42);
    RXHttp::GetInstance()->Request(HP_PLAYER_DATA, (server.GameBase() + "player_data_req.php").c_str(), params);
    ASSERT_TRUE(ArrivalsUntil([] { return !RXHttp::GetInstance()->IsTransferRunning(); }));
    Frames(3);
    EXPECT_NE(nullptr, RXHttp::GetInstance()->TakeResponseById(HP_PLAYER_DATA));

    hub->SetMode(PopupSocial::kFriends);
    hub->RaiseAction(PopupSocial::kSendPresent, RowOf(*hub, ann));
    // The pending count is zero before the present is sent, so the sent request is tested too.
    // WaitFor with 0 looks without waiting, as the frames must go on.
    ASSERT_TRUE(
        FramesUntil([&] { return server.WaitFor("social_soul_present", 0) && hub->GetPendingRequestCount() == 0; }));
    const auto toasts = OpenOfType(kPopupAutoText);
    ASSERT_EQ(1u, toasts.size());
    EXPECT_EQ("%n went to %s", toasts.front().text) << "a template that is no format stays as it came";
}

// The invitation's row goes with its page while the network still answers: no request, no
// access to the row, one log line.
TEST_F(SocialHubCore, ANetworkAnswerAfterAPageChangeRegistersNothing)
{
    Player()->SetPopupInviteReward(true);
    testsupport::SocialNetworkFixture::SetOwnUser(900, "Me", 42);
    SocialUser* invitee = testsupport::SocialNetworkFixture::AddInvitee(700, "Cy");
    PopupSocial* hub = OpenHub();
    ASSERT_NE(nullptr, hub);
    hub->SetMode(PopupSocial::kInvitations);
    // Raising the invitation opens a message box, and its OK is what puts the question to the
    // network. The answer is held back until the test gives it.
    hub->RaiseAction(PopupSocial::kInvite, RowOf(*hub, invitee));
    Frame();
    const auto boxes = OpenOfType(socialhub::kPopupMessageBox);
    ASSERT_EQ(1u, boxes.size());
    ASSERT_TRUE(testsupport::PopupInspector::ClickButton(boxes.front().handle, PopupWindow::kMessageButton));
    Frame();
    // The change of page removes the invitee's row while the answer is still due, so the order of
    // this line and the next makes the case.
    hub->SetMode(PopupSocial::kFriends);
    testsupport::SocialNetworkFixture::AnswerMessageSent();
    Frames(3);
    EXPECT_EQ(0u, hub->GetPendingRequestCount());
    EXPECT_EQ(1u, env.Log().Count("its row went before the answer"));
    // -1 stands for an empty event queue: the late answer is taken out even though nothing is done
    // with it, so it cannot reach a later invitation.
    EXPECT_EQ(-1, SocialManager::GetInstance()->PopEventCode()) << "the answer was taken";
}

} // namespace
