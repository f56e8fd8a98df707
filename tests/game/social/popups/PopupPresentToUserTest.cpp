// The present-to-user popup: a gift choice ends it after its selection animation, a message
// is confirmed and sent, and a friend in the message's cool-down is only told so.

#include "game/social/popups/PopupPresentToUser.h"

#include "game/foundation/popups/PopupType.h"
#include "game/social/networks/SocialCorvaneS.h"
#include "game/social/networks/SocialMessageHistory.h"
#include "tests/game/social/SocialHubFixture.h"

namespace {

using socialhub::SocialHubFixture;
using testsupport::LobbyTestEnvironment;
using testsupport::PopupInspector;
using testsupport::SocialNetworkFixture;

VtPoint Centre(const VtRect& rect)
{
    return VtPoint::Make(rect.x + rect.width / 2, rect.y + rect.height / 2);
}

class PopupPresentToUser : public SocialHubFixture {
  protected:
    void SetUp() override
    {
        SocialHubFixture::SetUp();
        testsupport::TextTableWriter()
            .Add("social_text_21", "Cheer %s on?")
            .Add("social_text_22", "Thank %s?")
            .Add("social_text_23", "Say hello to %s?")
            .Add("hurryup_message", "Wait a day.")
            .Add("optout_message", "No messages, please.")
            .Write(env.Bundle(), "string_en.xml");
        TextScript::GetInstance()->Load(0);
        SocialNetworkFixture::SetOwnUser(900, "Me", 42);
        ann = SocialNetworkFixture::AddFriend(501, "Ann", 11);
    }

    ::PopupPresentToUser* OpenPresent()
    {
        present = Popups()->OpenPopup(::kPopupPresentToUser, 24, "");
        Popups()->AddButton(present, PopupWindow::kCloseButton);
        auto* popup = Popups()->FindPopupAs<::PopupPresentToUser>(present, ::kPopupPresentToUser);
        // The target is set before any frame runs, so the popup is never updated without its
        // friend.
        if (popup)
            popup->SetTargetUser(ann);
        Frames(30);
        return popup;
    }

    // A frame runs after the touch-down and another after the lift, so the popup sees the two in
    // separate updates.
    void Tap(const VtRect& rect)
    {
        env.Touch(LobbyTestEnvironment::kBegan, Centre(rect));
        Frame();
        env.Touch(LobbyTestEnvironment::kEnded, Centre(rect));
        Frame();
    }

    // Chooses a message and confirms it.
    void SendMessageOption(::PopupPresentToUser* popup, int option)
    {
        // Option 4 switches to the message tab, after which the same option rectangles stand for
        // messages. The box's text is the one for option 0 and Ann, so another option or friend
        // would need another expected text. A failed ASSERT leaves only this helper, and the
        // calling test carries on.
        Tap(popup->GetOptionRect(4));
        ASSERT_TRUE(popup->IsMessageTab());
        Tap(popup->GetOptionRect(option));
        Frames(10);
        const auto boxes = OpenOfType(socialhub::kPopupMessageBox);
        ASSERT_EQ(1u, boxes.size());
        EXPECT_EQ("Cheer Ann on?", boxes.front().text);
        ASSERT_TRUE(PopupInspector::ClickButton(boxes.front().handle, PopupWindow::kMessageButton));
        Frame();
    }

    // Null when the current network is not a SocialCorvaneS, which is why the message test asserts
    // on it before use.
    static SocialMessageHistory* History()
    {
        auto* network = dynamic_cast<SocialCorvaneS*>(SocialManager::GetInstance()->GetNetwork());
        return network ? network->GetMessageHistory() : nullptr;
    }

    SocialUser* ann = nullptr;
    PopupHandle present = -1;
};

TEST_F(PopupPresentToUser, AGiftEndsThePopupAfterItsSelectionWhichIgnoresTouches)
{
    ::PopupPresentToUser* popup = OpenPresent();
    ASSERT_NE(nullptr, popup);
    Tap(popup->GetOptionRect(1));
    EXPECT_TRUE(popup->IsOpen());
    // The inspector's listing gives the place of the close button, which the test then taps during
    // the selection animation.
    const auto listing = PopupInspector::Find(present);
    ASSERT_TRUE(listing.has_value());
    Tap(listing->ButtonRect(PopupWindow::kCloseButton));
    // Both this tap and the one on the close button fall into the animation. The choice must stay
    // 1.
    Tap(popup->GetOptionRect(2));
    Frames(6);
    EXPECT_FALSE(popup->IsOpen());
    EXPECT_EQ(1, popup->GetChoice());
    EXPECT_FALSE(popup->IsButtonClicked(PopupWindow::kCloseButton)) << "the close button was not taken";
}

TEST_F(PopupPresentToUser, AConfirmedMessageIsSentAndASecondWithinADayIsRefused)
{
    ASSERT_NE(nullptr, History());
    // Message kind 8 gets a cool-down of 86400 seconds, one day.
    History()->SetInterval(8, 86400);
    ::PopupPresentToUser* popup = OpenPresent();
    ASSERT_NE(nullptr, popup);
    SendMessageOption(popup, 0);
    EXPECT_FALSE(popup->IsOpen());
    EXPECT_EQ(::PopupPresentToUser::kMessageSent, popup->GetChoice());
    // The request leaves some frames after the confirmation, so the test waits for it instead of
    // checking once.
    EXPECT_TRUE(FramesUntil([] { return testsupport::FacebookScript::RequestsTo("501") == 1; }))
        << "an app request to Ann";
    EXPECT_TRUE(OpenOfType(kPopupAutoText).empty());
    Popups()->ClosePopup(present);

    // Enters a message to Ann in the history directly, so the cool-down is running when the popup
    // opens again.
    History()->Record(ann->m_szId, 8);
    popup = OpenPresent();
    ASSERT_NE(nullptr, popup);
    SendMessageOption(popup, 0);
    // The choice is the same whether or not a message went out. Only the unchanged request count
    // and the banner show the refusal.
    EXPECT_EQ(::PopupPresentToUser::kMessageSent, popup->GetChoice());
    EXPECT_EQ(1u, testsupport::FacebookScript::RequestsTo("501")) << "nothing sent";
    const auto banners = OpenOfType(kPopupAutoText);
    ASSERT_EQ(1u, banners.size());
    EXPECT_EQ("Wait a day.", banners.front().text);
}

} // namespace
