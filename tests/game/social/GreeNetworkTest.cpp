// The Gree network: guest identities, the signed-in flag that stops them, sign-in by
// e-mail text, the message history's cool-downs and the held page view.

#include "engine/platform/widgets/VtWebView.h"
#include "game/foundation/player/SocialUser.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/text/TextScript.h"
#include "game/social/networks/SocialGree.h"
#include "game/social/networks/SocialMessageHistory.h"
#include "port/core/Clock.h"
#include "tests/game/social/GuestIdCases.h"
#include "tests/support/app/TempHomeTest.h"
#include "tests/support/player/MessageHistoryFileWriter.h"
#include "tests/support/text/TextTableWriter.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Checks the Gree network directly, without a bridge or a pump: calls go to the network and the
// result is read back at once from its records, its history or the web view it holds. Guest
// records depend on the account's e-mail text and login type in the shared user data, and on the
// clock. Cool-downs need the network initialized, a guest record and a history file under that
// guest's id, in this order, before the history is loaded.
class GreeNetwork : public testsupport::TempHomeTest {
  protected:
    void SetUp() override
    {
        UserDataManager::Initialize();
        testsupport::TextTableWriter()
            .Add("temp_friends_1", "Helper One")
            .Add("temp_friends_2", "Helper Two")
            .Write(m_roots.Bundle(), "string_en.xml");
        TextScript::GetInstance()->Load(0);
    }
    // The cool-down test installs a source that refers to a local variable of its body, so the
    // source must not outlive the test.
    void TearDown() override { port::Clock::SetRealTimeSource({}); }

    // The id is the one field set, which is enough because the history finds its entries by
    // receiver id.
    static SocialUser Receiver(const char* id)
    {
        SocialUser user;
        user.SetId(id);
        return user;
    }
};

TEST_F(GreeNetwork, GuestIdsComeFromTheLocalClockOrTheGuestAccount)
{
    guestids::ExpectGuestIds([] { return std::make_unique<SocialGree>(); });
}

TEST_F(GreeNetwork, SigningInStopsGuestRecordsAndSigningOutForgetsThem)
{
    SocialGree network;
    network.LogInAsGuest();
    ASSERT_NE(nullptr, network.GetMyUser());
    network.LogOut();
    EXPECT_EQ(nullptr, network.GetMyUser());
    EXPECT_EQ(0, network.GetFriendCount());
    EXPECT_FALSE(network.IsLoggedIn());

    network.LogInAsGuest();
    ASSERT_NE(nullptr, network.GetMyUser()) << "a fresh guest record after signing out";
    // Unregistering drops the own record just as logging out does.
    network.Unregister();
    EXPECT_EQ(nullptr, network.GetMyUser());

    // LogIn creates no record itself, but from here on a guest sign-in is refused. The network
    // then has neither a record nor friends and does not count as logged in.
    network.LogIn();
    network.LogInAsGuest();
    EXPECT_EQ(nullptr, network.GetMyUser());
    EXPECT_EQ(0, network.GetFriendCount());
    EXPECT_FALSE(network.IsLoggedIn());
}

TEST_F(GreeNetwork, SignedInMeansAnyAccountEmailText)
{
    SocialGree network;
    UserDataManager* data = UserDataManager::GetInstance();
    // The text decides and the login type does not: type 1 gives false with an empty text and true
    // with "20240101".
    struct Case {
        const char* email;
        int32_t loginType;
        bool signedIn;
    };
    for (const Case& c : {Case{"", 1, false}, Case{"x", 2, true}, Case{"20240101", 1, true}}) {
        SCOPED_TRACE(c.email);
        data->SetEmail(c.email);
        data->SetLoginType(c.loginType);
        EXPECT_EQ(c.signedIn, network.IsLogin());
    }
    EXPECT_EQ(nullptr, network.GetMyUser()) << "whether or not a record exists";
}

TEST_F(GreeNetwork, CoolDownsFollowTheHistoryOnceThereIsOne)
{
    double now = 1.7e9;
    port::Clock::SetRealTimeSource([&now] { return now; });
    SocialGree network;
    const SocialUser ann = Receiver("ann");
    // Without a history each message is allowed, the last time reads 0 and sending answers true;
    // loading the history is also accepted.
    EXPECT_TRUE(network.CanSendMessage(ann, 2)) << "no history before Initialize";
    EXPECT_DOUBLE_EQ(0.0, network.GetLastMessageTime(ann, 2));
    EXPECT_TRUE(network.SendMessage(2, ann, "hello", -1));
    network.LoadMessageHistory();

    network.Initialize();
    // An empty e-mail text makes the guest id come from the clock. It is read back below because
    // the history file is named after it.
    UserDataManager::GetInstance()->SetEmail("");
    network.LogInAsGuest();
    const std::string me = network.GetMyUser()->m_szId;
    // The file must exist before the load. It says kind 2 went to ann 30 seconds ago, so 30 of the
    // 60 seconds are still to wait.
    testsupport::MessageHistoryFileWriter().Kinds(1).Kind(2, 1).Entry("ann", now - 30).Write(me);
    network.LoadMessageHistory();
    EXPECT_FALSE(network.CanSendMessage(ann, 2)) << "60 seconds for kind 2";
    EXPECT_DOUBLE_EQ(now - 30, network.GetLastMessageTime(ann, 2));
    // 30 + 31 = 61 seconds have now passed since the entry.
    now += 31;
    EXPECT_TRUE(network.CanSendMessage(ann, 2));
    EXPECT_TRUE(network.SendMessage(2, ann, "hello", -1));
    // The clock moved 31 seconds, so now - 61 is the entry's first time. A recorded send would
    // have changed it to now.
    EXPECT_DOUBLE_EQ(now - 61, network.GetLastMessageTime(ann, 2)) << "nothing was sent or recorded";
}

TEST_F(GreeNetwork, TheCloseButtonHidesTheHeldView)
{
    SocialGree network;
    // With no view held yet, the button event must simply be ignored.
    network.OnEvent(VtWebViewEvent_ButtonAction, 0, nullptr);
    auto view = std::make_unique<VtWebView>();
    // Ownership moves into the network below; the bare pointer is kept to look at the view
    // afterwards.
    VtWebView* held = view.get();
    held->Active_Set(true);
    network.SetWebView(std::move(view));
    for (VtWebViewEvent other : {VtWebViewEvent_DidFinishLoad, VtWebViewEvent_DidFailLoad}) {
        // The event is delivered to the view, so this also shows that the network listens to the
        // view it was given. Load results must leave it visible.
        held->Event_Deliver(other, nullptr);
        EXPECT_TRUE(held->IsActive());
    }
    held->Event_Deliver(VtWebViewEvent_ButtonAction, held);
    EXPECT_FALSE(held->IsActive());
    EXPECT_EQ(held, network.GetWebView()) << "hidden, still held";
}

} // namespace
