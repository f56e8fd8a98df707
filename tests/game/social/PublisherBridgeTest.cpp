// The publisher bridge against the publisher-service fake: what it does before it exists,
// the stored sign-in falling back to the Facebook channel, a token request that fails, the
// user request, the start-up outcome, the user record and token, the store purchase object,
// the banner requests, the closing alert and events nobody listens to.

#include "engine/ios/VtCorvaneSIOS.h"
#include "game/social/bridges/VtCorvaneS.h"
#include "game/social/bridges/VtCorvaneSUser.h"
#include "port/app/AppDriver.h"
#include "port/app/MainThreadQueue.h"
#include "port/clients/CallRecorder.h"
#include "port/clients/StoreClient.h"
#include "sdk/core/net/CVResult.h"
#include "tests/support/app/TempHomeTest.h"
#include "tests/support/app/recorders/LogCapture.h"
#include "tests/support/app/standins/FacebookScript.h"
#include "tests/support/app/standins/UiScript.h"
#include "tests/support/net/ReplyPump.h"
#include "tests/support/net/publisher/FakeAccountService.h"
#include "tests/support/net/publisher/PublisherVectors.h"
#include "tests/support/sdk/SdkEnvironment.h"
#include "tests/support/sdk/SdkFixtures.h"

#include <algorithm>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A global, because the bridge takes a plain function pointer and the callback therefore cannot
// capture the fixture. It outlives each test, so SetUp empties it.
std::vector<int> g_events;

void Collect(int event, int /*value*/, void* /*data*/)
{
    g_events.push_back(event);
}

// Collects the bridge's events in order of arrival, so the tests can wait for one, count failures
// or compare the whole sequence. The bridge is a singleton, reached through GetInstance rather
// than owned here.
class PublisherBridge : public testsupport::TempHomeTest {
  protected:
    void SetUp() override
    {
        g_events.clear();
        VtCorvaneS::GetInstance()->Callback_Set(&Collect);
    }

    // The account 1001 tied to the Facebook id 100077, whose log-in the Facebook client opens;
    // no stored sign-in exists, so a sign-in goes through the Facebook channel.
    static void ScriptFacebookAccount(testsupport::SdkEnvironment& environment, testsupport::FacebookScript& facebook)
    {
        // The environment has to be configured before a test calls Initialize on the bridge.
        environment.Configure(std::string("corvanes"));
        testsupport::FakeAccount account;
        account.cn = "1001";
        account.facebookId = "100077";
        account.facebookIdSetting = true;
        environment.Publisher().Accounts().AddFacebookAccount(account);
        facebook.LoginOpens("fb-token");
        Json::Value me(Json::objectValue);
        me["id"] = "100077";
        // The id returned for "me" equals the account's facebookId, which is what ties the
        // Facebook session to account 1001.
        facebook.GraphResult("me", me);
    }

    // Looks through the whole list without removing anything, so the same event can be asked for
    // repeatedly.
    static bool Received(int event) { return std::find(g_events.begin(), g_events.end(), event) != g_events.end(); }

    static int FailedPurchases()
    {
        return static_cast<int>(std::count(g_events.begin(), g_events.end(), VtCorvaneSEvent_Purchase_Fail));
    }

    // Pumps replies until the event is in the list. An event that arrived earlier also satisfies
    // it, so it cannot be used to wait for a second occurrence; the purchase test counts failures
    // for that reason.
    static bool WaitFor(int event)
    {
        return testsupport::ReplyPump::Until(
            [event] { return std::find(g_events.begin(), g_events.end(), event) != g_events.end(); }, nullptr, 10);
    }
};

// No environment is set up and Initialize is not called, so each request has to be dropped
// quietly: no platform object, no queued work and no event.
TEST_F(PublisherBridge, NothingHappensBeforeInitialize)
{
    VtCorvaneS* bridge = VtCorvaneS::GetInstance();
    bridge->AutoSignIn(1);
    bridge->SignOut();
    bridge->PurchaseRequest("gem_100", nullptr);
    EXPECT_EQ(nullptr, bridge->Platform());
    EXPECT_FALSE(port::MainThreadQueue::HasPending());
    EXPECT_TRUE(g_events.empty());
}

TEST_F(PublisherBridge, AFailedStoredSignInFallsBackToTheFacebookChannel)
{
    testsupport::SdkEnvironment environment;
    testsupport::FacebookScript facebook;
    ScriptFacebookAccount(environment, facebook);

    VtCorvaneS* bridge = VtCorvaneS::GetInstance();
    bridge->Initialize();
    // Start-up finishes through pumped replies, so the sign-in must wait for its event.
    ASSERT_TRUE(WaitFor(VtCorvaneSEvent_Initialize));
    bridge->AutoSignIn(1);
    ASSERT_TRUE(WaitFor(VtCorvaneSEvent_Login));
    // Comparing the whole list, not just its last entry, shows that the fallback stays hidden from
    // the listener: a reported failure would stand between the two events.
    EXPECT_EQ((std::vector<int>{VtCorvaneSEvent_Initialize, VtCorvaneSEvent_Login}), g_events)
        << "the failed stored sign-in is no event of its own";
    ASSERT_NE(nullptr, bridge->UserInfo_Get());
    EXPECT_EQ("1001", bridge->UserInfo_Get()->userKey);
    ASSERT_NE(nullptr, bridge->UserToken_Get());
    EXPECT_STRNE("", bridge->UserToken_Get());

    // The store purchase object knows the game code and the signed-in user; no store takes
    // payments here, so starting it fails at once and the purchase fails on a later turn.
    bridge->Billing_Initialize(7, "100077", "r", "v", "c", "key");
    // This first failure is reported before Billing_Initialize returns, so nothing is pumped
    // before counting it.
    EXPECT_EQ(1, FailedPurchases()) << "the store could not start";
    const VtCorvaneBillingIOS* billing = bridge->Platform()->Billing();
    ASSERT_NE(nullptr, billing);
    EXPECT_EQ(testsupport::SdkFixtures::kGameCode, billing->GameCode());
    EXPECT_EQ("corvane", billing->UserType());
    EXPECT_EQ("1001", billing->UserKey());
    // An old receipt is planted here so that the empty result below proves a new purchase request
    // clears it.
    bridge->SetPurchaseResult("receipt");
    bridge->PurchaseRequest("gem_100", nullptr);
    EXPECT_STREQ("", bridge->PurchaseResult_Get());
    // The request's own failure is deferred. The count is still 1 from the billing start and
    // reaches 2 only once the main loop is pumped.
    EXPECT_EQ(1, FailedPurchases()) << "not before a later turn";
    EXPECT_TRUE(testsupport::ReplyPump::Until([] { return FailedPurchases() == 2; }, nullptr));
}

TEST_F(PublisherBridge, ASignInWhoseTokenRequestFailsEndsWithSignInFailed)
{
    testsupport::SdkEnvironment environment;
    testsupport::FacebookScript facebook;
    ScriptFacebookAccount(environment, facebook);
    // The reply is queued for the channel sign-in path with "WithDevice" appended. It must be in
    // place before AutoSignIn sends that request; the sign-in then gets an answer that carries no
    // token.
    environment.Publisher().QueueReply("POST",
                                       std::string(testsupport::FakeAccountService::kChannelSignInPath) + "WithDevice",
                                       testsupport::FakeAccountService::kSignInReplyWithoutToken);

    VtCorvaneS* bridge = VtCorvaneS::GetInstance();
    bridge->Initialize();
    ASSERT_TRUE(WaitFor(VtCorvaneSEvent_Initialize));
    bridge->AutoSignIn(1);
    ASSERT_TRUE(WaitFor(VtCorvaneSEvent_Login_Fail));
    // Checked after the failure has arrived, so a success event sent ahead of it would be caught
    // too.
    EXPECT_FALSE(Received(VtCorvaneSEvent_Login));
    EXPECT_EQ(nullptr, bridge->UserToken_Get()) << "no token is stored";
}

// A user request refreshes the user key but must leave the token from the earlier sign-in alone.
TEST_F(PublisherBridge, TheUserRequestStoresTheKeyAndKeepsTheToken)
{
    testsupport::SdkEnvironment environment;
    testsupport::FacebookScript facebook;
    ScriptFacebookAccount(environment, facebook);
    // The community fake is given its key and IV before the user request needs its profile.
    environment.Publisher().Community().SetCipher(testsupport::publisher_vectors::kKeyHex,
                                                  testsupport::publisher_vectors::kIvHex);
    Json::Value profile(Json::objectValue);
    profile["cn"] = "1001";
    environment.Publisher().Community().AddProfile(profile);
    VtCorvaneS* bridge = VtCorvaneS::GetInstance();
    bridge->Initialize();
    ASSERT_TRUE(WaitFor(VtCorvaneSEvent_Initialize));
    bridge->AutoSignIn(1);
    ASSERT_TRUE(WaitFor(VtCorvaneSEvent_Login));
    // Copied into a string, because the calls that follow change the user record the returned
    // pointer may belong to.
    const std::string token = bridge->UserToken_Get();
    // Overwrites the key, so that "1001" below can only come from the user request and not from
    // the sign-in. The null token leaves the stored one in place.
    bridge->UserInfo_Set("stale", nullptr, nullptr, nullptr);

    bridge->Platform()->requestGetUser();
    ASSERT_TRUE(WaitFor(VtCorvaneSEvent_GetUser));
    EXPECT_EQ("1001", bridge->UserInfo_Get()->userKey);
    EXPECT_EQ(token, bridge->UserToken_Get());
}

// The banner requests reach the SDK on a later main-loop turn with the banner's numbers.
TEST_F(PublisherBridge, TheBannerRequestsReachTheSdkOnALaterTurn)
{
    testsupport::SdkEnvironment environment;
    ASSERT_NE(nullptr, environment.Start());
    testsupport::LogCapture log;
    // The platform object is built directly, without the bridge, so only its own calls to the SDK
    // show up in the log.
    VtCorvaneSIOS platform;
    platform.RequestLoadBanner("1001", 1, 2, 5, 0);
    platform.RequestRemoveBanner();
    // Nothing may have reached the SDK yet. Of the numbers 1, 2, 5 and 0, the line shows 1 as
    // rotation, 2 as position and 0 as skin.
    EXPECT_EQ(0u, log.Count("createBannerView rotationType:1 positionType:2 skinType:0"));
    port::MainThreadQueue::RunPending();
    EXPECT_EQ(1u, log.Count("createBannerView rotationType:1 positionType:2 skinType:0"));
    // A single run of the queue is enough for both the load and the removal.
    EXPECT_EQ(1u, log.Count("hideBannerView"));
}

TEST_F(PublisherBridge, TheCloseAlertOffersOkAndItsDismissalEndsTheRun)
{
    testsupport::UiScript ui;
    VtCorvaneSIOS platform;
    platform.ShowCloseAlert("Maintenance", "The game closes now.");
    ASSERT_EQ(1u, ui.Alerts().size());
    EXPECT_EQ("Maintenance", ui.Alerts()[0].title);
    EXPECT_EQ("The game closes now.", ui.Alerts()[0].message);
    EXPECT_EQ((std::vector<std::string>{"OK"}), ui.Alerts()[0].buttons);
    // Showing the alert must not end the run by itself; only the answer does.
    EXPECT_FALSE(port::AppDriver::QuitRequested());

    // Index 0 is the OK button, the only one offered. The queue is run before the quit flag is
    // checked.
    ASSERT_TRUE(ui.AnswerAlert(0));
    port::MainThreadQueue::RunPending();
    EXPECT_TRUE(port::AppDriver::QuitRequested());
}

TEST_F(PublisherBridge, TheStartUpOutcomeChoosesReadyOrFailed)
{
    struct Case {
        int32_t response;
        int event;
    };
    // Both 0 and kNotSupported count as ready, while the value right after kNotSupported already
    // means failure. A missing SDK feature therefore does not stop the game from starting.
    for (const Case& c :
         {Case{0, VtCorvaneSEvent_Initialize}, Case{CVResult::kNotSupported, VtCorvaneSEvent_Initialize},
          Case{CVResult::kNotSupported + 1, VtCorvaneSEvent_Initialize_Fail}}) {
        SCOPED_TRACE(c.response);
        EXPECT_EQ(c.event,
                  VtCorvaneSIOS::EventOfInitialization(*CVResult::initWithResponse_message(c.response, std::nullopt)));
    }
}

TEST_F(PublisherBridge, UserInfoWithoutATokenKeepsTheTokenAndUnheardEventsAreLogged)
{
    VtCorvaneS* bridge = VtCorvaneS::GetInstance();
    EXPECT_EQ(nullptr, bridge->UserToken_Get());
    // The first call stores "t1" and the second passes null for the token. The key changes from
    // "k1" to "k2" and the second text is set, but "t1" stays.
    bridge->UserInfo_Set("k1", nullptr, nullptr, "t1");
    bridge->UserInfo_Set("k2", "second", nullptr, nullptr);
    EXPECT_STREQ("t1", bridge->UserToken_Get());
    EXPECT_EQ("k2", bridge->UserInfo_Get()->userKey);
    EXPECT_EQ("second", bridge->UserInfo_Get()->secondText);

    // With no listener, an event must end in a log line instead of a call through a null pointer.
    bridge->Callback_Set(nullptr);
    testsupport::LogCapture log;
    bridge->SystemCallback(VtCorvaneSEvent_Login, 0, nullptr);
    EXPECT_EQ(1u, log.Count("VtCorvaneS::SystemCallback : callback function does not exist!"));
}

} // namespace
