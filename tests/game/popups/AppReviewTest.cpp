// The store-review prompt on the loopback game server: "later", the review page handed to
// the desktop, the reward asked once the game is active again, the reward message, closing
// while in the browser, and a failed transfer's two answers.

#include "engine/scene/RXProjectSceneMain.h"
#include "game/foundation/GameAccessors.h"
#include "game/foundation/player/PlayerValues.h"
#include "game/foundation/player/ServiceInfo.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/popups/PopupManager.h"
#include "game/foundation/popups/PopupType.h"
#include "game/foundation/requests/ServerList.h"
#include "game/foundation/text/TextScript.h"
#include "game/popups/AppReviewState.h"
#include "game/popups/rewards/PopupAppReview.h"
#include "port/core/Settings.h"
#include "tests/game/popups/PopupTestValues.h"
#include "tests/support/app/recorders/PopupInspector.h"
#include "tests/support/app/standins/UiScript.h"
#include "tests/support/app/testbeds/LobbyTestEnvironment.h"
#include "tests/support/net/FakeServer.h"
#include "tests/support/net/ReplyPump.h"
#include "tests/support/net/XmlReply.h"
#include "tests/support/text/TextTableWriter.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using testsupport::LobbyTestEnvironment;
using testsupport::PopupInspector;
using testsupport::PopupListing;
using testsupport::XmlReply;

// The popup type number under which the reward message appears in the inspector's list. The tests
// count popups of this type to prove that one message, not several, was shown.
constexpr int kToast = 19;
constexpr const char* kReviewUrl = "https://store.example/review";

// Each test opens the prompt, chooses a button, calls ComeBack and then counts what reached the
// server. Player data, text, server list and AppReviewState are reached through globals, so SetUp
// gives them known values before each test.
class AppReview : public ::testing::Test {
  protected:
    void SetUp() override
    {
        // The table has to be on disk before TextScript loads it. The %d in serv_msg_009 takes the
        // leaf gained, not the new total: going from 50 to 80 reads as 30.
        testsupport::TextTableWriter()
            .Add("serv_msg_009", "You got %d leaf for your review.")
            .Add("serv_msg_101", "The server did not answer.")
            .Add("review_reward_msg", "Review the game for a reward!")
            .Write(env.Bundle(), "string_en.xml");
        TextScript::GetInstance()->Load(0);
        // The setting is global to the process, which is why TearDown resets it for later tests.
        port::Settings::Set("http_header_timeout", "1");
        ServerList::GetInstance()->AddServer(0, server.GameBase().c_str(), 0);
        Player()->SetUserSeq(42);
        Player()->SetEmail("player@example");
        // This is the balance that replies are measured against. A reply with 80 leaf is a gain of
        // 30, and one with 50 is no gain.
        Player()->SetLeaf(50);
        Player()->SetBlue(20);
        Player()->GetServiceInfo()->reviewUrl = kReviewUrl;
        // A test can finish with this still at 1, so it is cleared here. Otherwise ComeBack in the
        // next test could ask for a reward nobody earned.
        AppReviewState = 0;
    }
    void TearDown() override { port::Settings::Reset(); }

    // Returns null when the popup cannot be found, so callers assert before using it. The handle
    // is kept in the fixture because the closing test needs it.
    PopupAppReview* Open()
    {
        handle = PopupManager::GetInstance()->OpenPopup(kPopupAppReview, 24, "");
        auto* review = PopupManager::GetInstance()->FindPopupAs<PopupAppReview>(handle, kPopupAppReview);
        for (int i = 0; i < 40; ++i)
            Frame();
        return review;
    }

    // Queued main tasks run before the frame, so the popups update with whatever those tasks
    // delivered.
    void Frame()
    {
        env.RunMainTasks();
        env.Frame();
    }
    // A reply crosses a real socket, so the number of frames it takes is not fixed. The result has
    // to be asserted, since false means the condition was never met.
    bool FramesUntil(const std::function<bool()>& done)
    {
        return testsupport::ReplyPump::Until(done, [this] { Frame(); });
    }
    // Press and release land on the same point, the centre of the button, and the frame afterwards
    // lets the popup act on the choice.
    void Choose(PopupAppReview& review, int button)
    {
        env.Touch(LobbyTestEnvironment::kBegan, Centre(review.GetButtonRect(button)));
        env.Touch(LobbyTestEnvironment::kEnded, Centre(review.GetButtonRect(button)));
        Frame();
    }
    // Stands in for the player switching back from the browser by calling the scene's activation
    // event directly.
    static void ComeBack() { RXProjectSceneMain::GetInstance()->Event_DidBecomeActive(); }

    // Counts what the server has recorded rather than what the client meant to send. Requests for
    // other scripts are left out.
    int Requests() const
    {
        int count = 0;
        for (const testsupport::FakeRequestRecord& request : server.Requests())
            count += request.script == "appreview";
        return count;
    }
    // The result is a copy taken at the moment of the call, so it must be fetched again after
    // popups open or close.
    static std::vector<PopupListing> OfType(int type)
    {
        std::vector<PopupListing> found;
        for (const PopupListing& popup : PopupInspector::List())
            if (popup.type == type)
                found.push_back(popup);
        return found;
    }

    // No test in this fixture looks at the screen, so the environment is told that pixels stay
    // unread.
    LobbyTestEnvironment env{LobbyTestEnvironment::Pixels::Unread};
    testsupport::FakeServer server;
    testsupport::UiScript ui;
    PopupHandle handle = -1;
};

TEST_F(AppReview, LaterEndsAtOnceAndSendsNothing)
{
    PopupAppReview* review = Open();
    ASSERT_NE(nullptr, review);
    Choose(*review, PopupAppReview::kLaterButton);
    EXPECT_FALSE(review->IsActive());
    // Coming back is what triggers the reward request after a review. Doing it here proves that
    // "later" leaves nothing waiting for that event.
    ComeBack();
    for (int i = 0; i < 30; ++i)
        Frame();
    EXPECT_EQ(0, Requests());
    EXPECT_TRUE(ui.HandOffs().empty());
}

// The review page goes to the desktop; coming back asks for the reward once, and a reply
// with more leaf announces the formatted reward and withdraws the offer.
TEST_F(AppReview, ReviewingOpensThePageAndReturningAsksForTheRewardOnce)
{
    // The player starts with 50 leaf and 20 blue. The reply raises them to 80 and 25, and the leaf
    // difference of 30 goes into the message.
    server.QueueReply("appreview",
                      XmlReply().Int("ret", 1).Text("retmsg", "serv_msg_009").Int("leaf", 80).Int("blue", 25));
    PopupAppReview* review = Open();
    ASSERT_NE(nullptr, review);
    Choose(*review, PopupAppReview::kReviewButton);
    Frame();
    ASSERT_EQ(1u, ui.HandOffs().size());
    EXPECT_EQ(kReviewUrl, ui.HandOffs()[0].url);
    // The value 1 means the page was handed over and the reward has not been asked for yet.
    // ComeBack relies on it.
    EXPECT_EQ(1, AppReviewState);
    for (int i = 0; i < 30; ++i)
        Frame();
    EXPECT_EQ(0, Requests()) << "nothing while in the browser";

    ComeBack();
    // The prompt ends once the reply has been handled, so its inactive state is the signal that
    // the results below can be checked.
    ASSERT_TRUE(FramesUntil([&] { return !review->IsActive(); }));
    EXPECT_EQ(1, Requests());
    const std::vector<PopupListing> toasts = OfType(kToast);
    ASSERT_EQ(1u, toasts.size());
    EXPECT_EQ("You got 30 leaf for your review.", toasts[0].text);
    EXPECT_EQ(80, Player()->GetPlayerValues()->leaf);
    EXPECT_EQ(25, Player()->GetPlayerValues()->blue);
    EXPECT_TRUE(Player()->GetServiceInfo()->reviewUrl.empty());
    // A second return must find nothing left to ask for, so the request count stays at 1.
    ComeBack();
    for (int i = 0; i < 30; ++i)
        Frame();
    EXPECT_EQ(1, Requests());
}

TEST_F(AppReview, AMessageWithoutMoreLeafIsShownUnchanged)
{
    // The leaf count equals the player's 50, so there is no gain to format. The text begins with a
    // table key but is not itself one, and it has to reach the player as it stands.
    server.QueueReply("appreview", XmlReply().Int("ret", 1).Text("retmsg", "serv_msg_009 already").Int("leaf", 50));
    PopupAppReview* review = Open();
    ASSERT_NE(nullptr, review);
    Choose(*review, PopupAppReview::kReviewButton);
    Frame();
    ComeBack();
    ASSERT_TRUE(FramesUntil([&] { return !review->IsActive(); }));
    const std::vector<PopupListing> toasts = OfType(kToast);
    ASSERT_EQ(1u, toasts.size());
    EXPECT_EQ("serv_msg_009 already", toasts[0].text);
}

TEST_F(AppReview, ClosingWhileInTheBrowserMeansReturningSendsNothing)
{
    PopupAppReview* review = Open();
    ASSERT_NE(nullptr, review);
    Choose(*review, PopupAppReview::kReviewButton);
    Frame();
    ASSERT_EQ(1, AppReviewState);
    // Closes through the manager instead of a button. The state is checked with no frame in
    // between, so the reset must happen during the close itself.
    PopupManager::GetInstance()->ClosePopup(handle);
    EXPECT_EQ(0, AppReviewState);
    ComeBack();
    for (int i = 0; i < 30; ++i)
        Frame();
    EXPECT_EQ(0, Requests());
}

TEST_F(AppReview, AFailedTransferOffersToSendAgainOrGiveUp)
{
    testsupport::FakeReplyOptions cut;
    // The connection is reset after 10 bytes, so the client receives a broken reply rather than a
    // refusal from the server.
    cut.resetAfterBytes = 10;
    server.QueueReply("appreview", XmlReply().Int("ret", 1), cut);
    // The second cut reply is for the repeated request, so sending again fails in the same way.
    server.QueueReply("appreview", XmlReply().Int("ret", 1), cut);
    PopupAppReview* review = Open();
    ASSERT_NE(nullptr, review);
    Choose(*review, PopupAppReview::kReviewButton);
    Frame();
    ComeBack();
    ASSERT_TRUE(FramesUntil([&] { return !OfType(kPopupMessageBox).empty(); }));
    PopupListing box = OfType(kPopupMessageBox)[0];
    EXPECT_EQ("The server did not answer.", box.text);
    // Button 11 sends the request again and button 104 gives up.
    EXPECT_EQ((std::vector<int>{11, 104}), box.ButtonIds());

    ASSERT_TRUE(PopupInspector::ClickButton(box.handle, 11));
    // Both conditions are needed: the second request is recorded before its failure is reported,
    // and the box to answer next only exists after that report.
    ASSERT_TRUE(FramesUntil([&] { return Requests() == 2 && !OfType(kPopupMessageBox).empty(); }));
    EXPECT_TRUE(review->IsActive());
    box = OfType(kPopupMessageBox)[0];
    ASSERT_TRUE(PopupInspector::ClickButton(box.handle, 104));
    Frame();
    EXPECT_FALSE(review->IsActive());
    EXPECT_TRUE(OfType(kPopupMessageBox).empty());
    // Giving up leaves the balance and the review address untouched, so the offer still stands.
    EXPECT_EQ(50, Player()->GetPlayerValues()->leaf);
    EXPECT_EQ(kReviewUrl, Player()->GetServiceInfo()->reviewUrl);
}

} // namespace
