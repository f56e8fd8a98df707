// The social hub's reaction to its message boxes and child popups: the VS notice's check
// box, the present popup's close, the close after a failed post list and the end of the
// defence detail.

#include "game/foundation/ui/ButtonObject.h"
#include "game/social/popups/PopupPresentToUser.h"
#include "game/store/CurrencyShop.h"
#include "tests/game/social/SocialHubScreenFixture.h"
#include "tests/support/net/XmlReply.h"

#include <algorithm>

namespace {

using socialhub::SocialHubScreenFixture;

constexpr int kPresentToUserType = 26;
constexpr int kDefenceDetailType = 34;

// Drives the popups by touch: Press taps where a button is drawn and then runs a frame, so the
// tests also cover the hub noticing the result in its own update. Window finds a popup by handle
// and type, the handle coming from the hub or from a listing of the open popups.
class SocialHubChildPopups : public SocialHubScreenFixture {
  protected:
    PopupWindow* Window(int handle, int type) { return Popups()->FindPopupAs<PopupWindow>(handle, type); }

    // Lets the box finish opening, then presses the button.
    void Press(const ButtonObject* button)
    {
        // A failed ASSERT returns from this helper alone; the calling test carries on to its next
        // check.
        ASSERT_NE(nullptr, button);
        Frames(20);
        // The rectangle is read after the twenty frames, so the tap lands where the button has
        // settled.
        Tap(Centre(button->GetRect()));
        Frame();
    }
};

TEST_F(SocialHubChildPopups, TickingTheVsNoticeSavesItAsSeenOnce)
{
    server.QueueReply("vs_list", testsupport::XmlReply().Int("ret", 1));
    SetFirstWorldMask(31);
    PopupSocial* hub = Open(PopupSocial::kFriends);
    ASSERT_NE(nullptr, hub);
    // The friends view already has its first page, so the added VS tab stays unloaded and vs_list
    // is not asked for until the tap below. The new tab goes to the end, which is why back() finds
    // it.
    hub->AddTab(PopupSocial::kVersusPage);
    ASSERT_FALSE(Player()->GetOnceFlag(1));
    Tap(Centre(hub->GetTabs().back()->rect));
    // The VS list's waiting indicator takes touches until its reply is in.
    ASSERT_TRUE(FramesUntil([this, hub] {
        // The pending count is still zero before the request goes out, so waiting for it alone
        // could end too early; the sent vs_list has to be seen as well.
        const std::vector<std::string> sent = Scripts();
        return std::count(sent.begin(), sent.end(), "vs_list") == 1 && hub->GetPendingRequestCount() == 0;
    }));
    PopupWindow* notice = Window(hub->GetMessageHandle(), socialhub::kPopupMessageBox);
    ASSERT_NE(nullptr, notice);
    Press(notice->GetCheckBox());
    ASSERT_TRUE(notice->IsChecked());
    Press(notice->GetButton(PopupWindow::kMessageButton));
    EXPECT_TRUE(Player()->GetOnceFlag(1));
    EXPECT_TRUE(OpenOfType(socialhub::kPopupMessageBox).empty());
}

TEST_F(SocialHubChildPopups, ClosingThePresentPopupForgetsTheRecipient)
{
    std::vector<SocialUser*> friends = AddFriends(1);
    PopupSocial* hub = Open(PopupSocial::kFriends);
    ASSERT_NE(nullptr, hub);
    SocialRow* row = RowOf(*hub, friends[0]);
    ASSERT_NE(nullptr, row);
    Tap(Centre(row->buttonBRect));
    Frame();
    ASSERT_EQ(friends[0], hub->GetPresentUser());
    const std::vector<testsupport::PopupListing> presents = OpenOfType(kPresentToUserType);
    ASSERT_EQ(1u, presents.size());
    // The target is set by hand, so the null expected below has to come from closing the popup.
    CurrencyShop::s_presentTarget = friends[0];
    Press(Window(presents.front().handle, kPresentToUserType)->GetButton(PopupWindow::kCloseButton));
    EXPECT_EQ(nullptr, CurrencyShop::s_presentTarget);
    EXPECT_TRUE(OpenOfType(kPresentToUserType).empty());
}

TEST_F(SocialHubChildPopups, AGiftChoiceOpensTheShopOnItsTabForTheFriend)
{
    struct Case {
        int choice;
        int tab;
    };
    std::vector<SocialUser*> friends = AddFriends(1);
    // The tab is reset to 0 before each choice, and 0 is none of the expected tabs, so a choice
    // that changed nothing would fail. The tabs do not follow the order of the choices: choice 0
    // leads to tab 2.
    for (const Case& c : {Case{0, 2}, Case{1, 1}, Case{2, 3}}) {
        SCOPED_TRACE(c.choice);
        CurrencyShop::s_presentTarget = nullptr;
        CurrencyShop::SetTab(0);
        PopupSocial* hub = Open(PopupSocial::kFriends);
        ASSERT_NE(nullptr, hub);
        Tap(Centre(RowOf(*hub, friends[0])->buttonBRect));
        Frame();
        const std::vector<testsupport::PopupListing> presents = OpenOfType(kPresentToUserType);
        ASSERT_EQ(1u, presents.size());
        auto* present = Popups()->FindPopupAs<PopupPresentToUser>(presents.front().handle, kPresentToUserType);
        ASSERT_NE(nullptr, present);
        Frames(20);
        Tap(Centre(present->GetOptionRect(c.choice)));
        ASSERT_TRUE(FramesUntil([] { return OpenOfType(kPresentToUserType).empty(); }));
        EXPECT_EQ(c.tab, CurrencyShop::GetTab());
        EXPECT_EQ(friends[0], CurrencyShop::s_presentTarget);
        // This closes the hub too, so the next choice starts from a new one and again finds
        // exactly one present popup.
        Popups()->CloseAll();
    }
}

// The cross promotion's texts queue up; each OK shows the one queued before it.
TEST_F(SocialHubChildPopups, QueuedMessagesShowLastQueuedFirstOnePerOk)
{
    SetFirstWorldMask(1023);
    Player()->SetCrossPromotionState(0);
    testsupport::XmlReply reply = testsupport::XmlReply().Int("ret", 1);
    for (const char* text : {"First", "Second", "Third"})
        reply.Row("data", {{"cpmsg", text}});
    server.QueueReply("crosspromotion_exp", reply);
    PopupSocial* hub = OpenHub();
    ASSERT_NE(nullptr, hub);
    hub->LoadPage(PopupSocial::kRankingPage);
    ASSERT_TRUE(FramesUntil([hub] { return hub->GetPendingRequestCount() == 0; }));
    std::vector<std::string> shown;
    for (int i = 0; i < 3; ++i) {
        // The listing is taken anew in each pass because the OK changes what is on show. The rows
        // arrive as First, Second, Third, so pass 0 reads "Third" and its OK brings up "Second".
        const std::vector<testsupport::PopupListing> boxes = OpenOfType(socialhub::kPopupMessageBox);
        ASSERT_EQ(1u, boxes.size());
        shown.push_back(boxes.front().text);
        Press(Window(boxes.front().handle, socialhub::kPopupMessageBox)->GetButton(PopupWindow::kMessageButton));
    }
    EXPECT_EQ((std::vector<std::string>{"Third", "Second", "First"}), shown);
    EXPECT_TRUE(OpenOfType(socialhub::kPopupMessageBox).empty());
}

TEST_F(SocialHubChildPopups, OkOnAFailedPostListClosesTheHub)
{
    testsupport::FakeReplyOptions failing;
    // The body still says ret 1, so the failure lies in the status alone.
    failing.status = 500;
    server.QueueReply("social_soul_post", testsupport::XmlReply().Int("ret", 1), failing);
    PopupSocial* hub = Open(PopupSocial::kPosts, false);
    ASSERT_NE(nullptr, hub);
    ASSERT_TRUE(FramesUntil([hub] { return hub->GetPendingRequestCount() == 0; }));
    PopupWindow* message = Window(hub->GetMessageHandle(), socialhub::kPopupMessageBox);
    ASSERT_NE(nullptr, message);
    // The message by itself leaves the view up; the change to kClosed has to follow from the OK.
    EXPECT_NE(PopupSocial::kClosed, hub->GetMode());
    Press(message->GetButton(PopupWindow::kMessageButton));
    Frame();
    EXPECT_EQ(PopupSocial::kClosed, hub->GetMode());
}

TEST_F(SocialHubChildPopups, TheDefenceDetailClosesOnceItStopsRunning)
{
    std::vector<SocialUser*> friends = AddFriends(1);
    // With mask 15 the friends view opens on the defence page.
    SetFirstWorldMask(15);
    PopupSocial* hub = Open(PopupSocial::kFriends);
    ASSERT_NE(nullptr, hub);
    SocialRow* row = NewRow(friends[0], false, false);
    row->defenceScore = 500;
    PutRows(hub, {row});
    // The rank area left of the present button.
    Tap(VtPoint::Make(row->buttonBRect.x - 200, row->buttonBRect.y + 30));
    // The tap merely notes the row for kOpenDetail; the popup opens in the frame that serves the
    // action. The button is 60 high, so y + 30 in the tap is the row's vertical centre.
    ASSERT_EQ(row, hub->GetActionRow(PopupSocial::kOpenDetail));
    Frame();
    const int detail = hub->GetDetailHandle();
    ASSERT_NE(-1, detail);
    ASSERT_NE(nullptr, Popups()->FindPopup(detail));
    EXPECT_EQ(kDefenceDetailType, Popups()->FindPopup(detail)->GetType());
    Frames(20);
    Tap(VtPoint::Make(kCx, 240 + 165));
    // The hub learns of the detail's end in one of its own updates and then puts its handle back
    // to -1, so the other two checks wait for that.
    ASSERT_TRUE(FramesUntil([hub] { return hub->GetDetailHandle() == -1; }));
    EXPECT_EQ(nullptr, Popups()->FindPopup(detail));
    EXPECT_EQ(nullptr, hub->GetActionRow(PopupSocial::kOpenDetail));
}

} // namespace
