/*
 * Drives the account engine through sign-in, token refresh and sign-out against a fake publisher
 * service and a scripted Facebook client. A typical test prepares the device's account and the
 * scripted replies, starts one flow with a recorder's block, pumps the main loop until the block
 * has been called, then checks the reported result. It also checks what the flow left behind:
 * cookies, the first-launch flag, the stored item and the requests the service recorded.
 * Table-driven tests reuse one fixture for their cases, so counts and state carry over from case
 * to case unless the loop resets them. Scripts and flags must be set before the flow starts.
 */
#include "port/clients/FacebookClient.h"
#include "port/net/CookieStore.h"
#include "port/plist/UserDefaults.h"
#include "port/ui/views/NavigationController.h"
#include "port/ui/views/Window.h"
#include "port/ui/web/WebView.h"
#include "sdk/account/CVSign.h"
#include "sdk/account/CVUserAuth.h"
#include "sdk/account/widgets/CVWebViewController.h"
#include "tests/sdk/account/AccountScreenTest.h"
#include "tests/support/app/recorders/LogCapture.h"
#include "tests/support/app/standins/FacebookScript.h"

#include <algorithm>
#include <gtest/gtest.h>

#include <functional>

namespace {

using signtest::SignInRecorder;
using testsupport::FacebookScript;
using testsupport::FakeAccount;
using testsupport::FakeAccountService;

// The same strings queue replies and are compared with recorded paths, so they must match exactly
// what the engine posts to.
const std::string kDeviceSignInPath = std::string(FakeAccountService::kSignInPath) + "ByDevice";
const std::string kChannelSignInPath = std::string(FakeAccountService::kChannelSignInPath) + "WithDevice";
// Must equal the Facebook id that AddAccount gives an account: the alerts expected below show
// 100042 before any Facebook login has run.
constexpr const char* kFacebookId = "100042";

// Expected server data, compared as a whole JSON value, so an additional member in what the engine
// reports would fail the test too.
Json::Value ServerData(const std::string& userToken)
{
    Json::Value data(Json::objectValue);
    data["userToken"] = userToken;
    return data;
}

// Helpers that turn cookies, alerts and recorded requests into plain strings, so that one
// comparison checks content and order and a failure prints readable text. Each test gets its own
// fixture object, but the cases inside one test share it.
class CVSignFlows : public signtest::AccountScreenTest {
  protected:
    // A Facebook login that opens a new session with "fb-token" for the Facebook user `id`.
    static void FacebookUser(FacebookScript& facebook, const std::string& id)
    {
        // The login yields just the token. The user's id comes from the separate Graph reply
        // below, so a flow that needs both fails if either is left unscripted.
        facebook.LoginOpens("fb-token");
        Json::Value me(Json::objectValue);
        me["id"] = id;
        facebook.GraphResult("me", me);
    }

    // The list covers the whole test so far. A loop that wants the requests of one case remembers
    // the size beforehand and compares the part after it.
    std::vector<std::string> SignInPaths() const
    {
        std::vector<std::string> paths;
        for (const testsupport::FakeSignIn& signIn : m_publisher.Accounts().SignIns())
            paths.push_back(signIn.path);
        return paths;
    }

    // "<name>=<value>" of every cookie, oldest first.
    static std::vector<std::string> Cookies()
    {
        // Values are shown as stored, without decoding, which is how a percent-encoded token such
        // as NEW%2BTOKEN can be told from its plain form.
        std::vector<std::string> cookies;
        for (const port::Cookie& cookie : port::CookieStore::All())
            cookies.push_back(cookie.name + "=" + cookie.value);
        return cookies;
    }

    // The newest alert as "title / message / buttons".
    std::string Alert() const
    {
        const std::vector<port::AlertOverlay> alerts = m_screen.Alerts();
        // A text instead of a failure, so a test can also expect that no alert is up.
        if (alerts.empty())
            return "(no alert)";
        std::string buttons;
        // The comma goes before the second and later buttons, giving for example "CVStringNo,
        // CVStringYes". The order matters: a button's position here is the index that Answer
        // takes.
        for (const std::string& button : alerts.back().buttons)
            buttons += (buttons.empty() ? "" : ", ") + button;
        return alerts.back().title + " / " + alerts.back().message + " / " + buttons;
    }

    // Satisfied by any alert that is up, including one from an earlier step, so answer the
    // previous alert before waiting for the next.
    bool WaitForAlert() const
    {
        return Pump([this] { return !m_screen.Alerts().empty(); });
    }

    // Answers the alert and lets the screens settle.
    void Answer(int buttonIndex)
    {
        // A failed assertion here leaves this helper alone and the test carries on, so callers
        // still need their own check on the result.
        ASSERT_TRUE(m_screen.AnswerAlert(buttonIndex));
        m_screen.RunTurn();
    }

    // The web screen at the root of the top navigation stack, once its page has loaded.
    std::shared_ptr<CVWebViewController> TopScreen()
    {
        // The flow presents its screen some time after the call that started it, so the stack has
        // to be waited for. Null means that none appeared.
        if (!Pump([] { return TopNavigation() != nullptr; }))
            return nullptr;
        // The first controller is the root of the stack, not the one pushed last. The cast gives
        // null when the root is another kind of screen, so callers must check the result before
        // using it.
        std::shared_ptr<CVWebViewController> screen =
            std::dynamic_pointer_cast<CVWebViewController>(TopNavigation()->ViewControllers().front());
        if (screen) {
            Settle(*screen->contentView());
            m_screen.RunTurn();
        }
        return screen;
    }

    // The flag is kept as the text "YES" or "NO". A value of another type reads as "(absent)",
    // just like a missing one.
    static std::string FirstLaunch()
    {
        const Json::Value value = port::UserDefaults::Object(CVSign::kFirstLaunchKey);
        return value.isString() ? value.asString() : "(absent)";
    }
};

TEST_F(CVSignFlows, DeviceSignInStoresTheSessionAndReportsTheUserNumberAndUserToken)
{
    AddAccount();
    SignInRecorder caller;
    m_sign->signIn(caller.Block());
    ASSERT_TRUE(caller.WaitFor(1));
    // Result texts in these tests read as the code, a space and the message.
    EXPECT_EQ("0 Success", caller.Text());
    EXPECT_EQ("1001", caller.UserKey().value_or("(absent)"));
    EXPECT_EQ(ServerData("ut"), caller.Tokens());
    EXPECT_TRUE(caller.Channel().isNull());

    // Comparing whole vectors fixes the order of saving as well as the values: a cookie that is
    // missing, added or moved fails here.
    EXPECT_EQ((std::vector<std::string>{"UserNumber=1001", "DisplayCn=P-1001", "PublicToken=pub", "SecureToken=sec",
                                        "PersistentToken=pst", "userToken=ut"}),
              Cookies());
    EXPECT_EQ("1001", StoredItem()["account"].asString());
    // This flag is what lets a later persistedSignIn through. With "NO" or no flag that flow ends
    // with 98305 instead.
    EXPECT_EQ("YES", FirstLaunch());

    const std::vector<testsupport::FakeSignIn> signIns = m_publisher.Accounts().SignIns();
    // Must stop the test when it fails, because the lines below index the first entry.
    ASSERT_EQ(1u, signIns.size());
    EXPECT_EQ(kDeviceSignInPath, signIns[0].path);
    EXPECT_EQ(DeviceKey(), signIns[0].deviceKey.value_or("(undecipherable)"));
    EXPECT_EQ("en_US", signIns[0].fields.at("locale"));
    EXPECT_EQ(kGameCode, signIns[0].fields.at("gameCode"));
}

// Each case checks that a failed sign-in leaves neither cookies nor the first-launch flag. The
// case without a reply has to stay last: Stop takes the service down for the rest of the test.
TEST_F(CVSignFlows, AFailedDeviceSignInReportsItsErrorCode)
{
    const struct {
        const char* name;
        std::optional<std::string> reply; // absent: the service is down
        std::string result;
        // Garbled XML and a missing reply give the caller the same 77825, so the logged parse
        // error, 1 against 0, is what tells the two apart.
        size_t parseErrors;
    } cases[] = {
        {"the service's error", std::string("<response><errorCode>12</errorCode></response>"), "65538 ErrorCode: 12",
         0},
        {"garbled XML", std::string("<response><errorCode>0</err"), "77825 ErrorCode: -1001", 1},
        {"no reply", std::nullopt, "77825 ErrorCode: -1001", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.reply)
            m_publisher.QueueReply("POST", kDeviceSignInPath, *c.reply);
        else
            m_publisher.Stop();
        // Made anew for each case so that the count does not include the parse error of the case
        // before.
        testsupport::LogCapture log;
        SignInRecorder caller;
        // Enters at the device sign-in itself. No account was added, so going through
        // signIn_completion would end at the lookup with 98306 and never reach the queued reply.
        m_sign->deviceSignIn_completion(false, caller.Block());
        ASSERT_TRUE(caller.WaitFor(1));
        EXPECT_EQ(c.result, caller.Text());
        EXPECT_EQ(c.parseErrors, log.Count("does not parse"));
        EXPECT_TRUE(port::CookieStore::All().empty());
        EXPECT_EQ("(absent)", FirstLaunch());
    }
}

// Two conditions are probed: the first-launch flag must be "YES", and the account must have an
// e-mail or Facebook id. A missing flag or "NO" gives 98305, while "YES" with neither id gives
// 98307. In both situations no sign-in request may reach the service.
TEST_F(CVSignFlows, StoredSessionSignInSignsInOnlyAPlayerWhoSignedInBeforeAndDidNotSignOut)
{
    const struct {
        const char* name;
        const char* authType;
        bool withEmail;
        bool withFacebook;
        std::optional<std::string> firstLaunch;
        // After 98305 the message carries an id the caller can show: the e-mail id if there is
        // one, else the Facebook id, but that one only with sign-in type "facebook". With
        // "corvanes" and a Facebook id alone, nothing follows the space, hence "98305 ".
        std::string result;
        size_t signIns;
    } cases[] = {
        {"fresh install", "facebook", true, true, std::nullopt, "98305 player@mail.test", 0},
        {"signed out", "corvanes", true, false, std::string("NO"), "98305 player@mail.test", 0},
        {"fresh install, Facebook account", "facebook", false, true, std::nullopt, "98305 100042", 0},
        {"fresh install, Facebook account, other sign-in type", "corvanes", false, true, std::nullopt, "98305 ", 0},
        {"signed in before", "facebook", true, false, std::string("YES"), "0 Success", 1},
        {"signed in before, Facebook account, other sign-in type", "corvanes", false, true, std::string("YES"),
         "0 Success", 1},
        {"account without ids", "facebook", false, false, std::string("YES"),
         "98307 This devicekey is not connected any accounts", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The sign-in type is given when the engine is made, so each case needs its own. This also
        // drops the session of the case before.
        m_sign = Engine(kGameCode, c.authType);
        AddAccount(c.withFacebook, c.withEmail);
        // A null value stands for a flag that was never written. It is set in each case because a
        // successful sign-in writes "YES", which would otherwise leak into the next one.
        port::UserDefaults::Set(CVSign::kFirstLaunchKey, c.firstLaunch ? Json::Value(*c.firstLaunch) : Json::Value());
        // The service's list keeps growing over the cases. The fifth case starts at 0 and expects
        // 1, the sixth starts at 1 and expects 2.
        const size_t signInsBefore = m_publisher.Accounts().SignIns().size();
        SignInRecorder caller;
        m_sign->persistedSignIn(caller.Block());
        ASSERT_TRUE(caller.WaitFor(1));
        EXPECT_EQ(c.result, caller.Text());
        EXPECT_EQ(signInsBefore + c.signIns, m_publisher.Accounts().SignIns().size());
    }
}

TEST_F(CVSignFlows, ADeviceWithoutAnAccountSignsInOnlyThroughTheScreensOrFacebook)
{
    // The unknown channel "facebook2" gives 98306 here but 81921 when the device has an account,
    // because the account lookup comes before the channel is judged. The messages are compared
    // exactly: the stored session says "device key", the channels say "devicekey".
    const struct {
        const char* name;
        std::function<void(CVSign&, CVSign::SignInBlock)> flow;
        std::string result;
    } cases[] = {
        {"stored session", [](CVSign& sign, CVSign::SignInBlock block) { sign.persistedSignIn(std::move(block)); },
         "98306 This device key has no account data"},
        {"device channel",
         [](CVSign& sign, CVSign::SignInBlock block) { sign.signIn_completion("device", std::move(block)); },
         "98306 This devicekey has no account data"},
        {"unknown channel",
         [](CVSign& sign, CVSign::SignInBlock block) { sign.signIn_completion("facebook2", std::move(block)); },
         "98306 This devicekey has no account data"},
    };
    // With "YES" the first-launch flag cannot be what turns the stored-session flow away, so its
    // 98306 is due to the missing account.
    port::UserDefaults::Set(CVSign::kFirstLaunchKey, "YES");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SignInRecorder caller;
        c.flow(*m_sign, caller.Block());
        ASSERT_TRUE(caller.WaitFor(1));
        EXPECT_EQ(c.result, caller.Text());
    }
    // The flows must end at the lookup, without a sign-in request, a screen or a question to the
    // player.
    EXPECT_TRUE(m_publisher.Accounts().SignIns().empty());
    EXPECT_FALSE(Presented());
    EXPECT_EQ("(no alert)", Alert());

    // Without the service every lookup-led flow reports the network.
    m_publisher.Stop();
    // The same flows again, with the table's own results left aside: a lookup that gets no answer
    // gives 65539, unlike the 77825 of a sign-in request that gets none.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SignInRecorder caller;
        c.flow(*m_sign, caller.Block());
        ASSERT_TRUE(caller.WaitFor(1));
        EXPECT_EQ("65539 Network unavailable", caller.Text());
    }
}

TEST_F(CVSignFlows, ChannelNamesAreTakenInAnyCaseAndCodesAsTheyAre)
{
    // The refused channels need the account too. Without it the lookup would end them with 98306
    // before the channel name is looked at.
    AddAccount();
    const struct {
        const char* channel;
        std::string result;
        // Sign-in paths added by this case alone. An empty list means that the channel was refused
        // before any sign-in request. "Device " shows that a trailing space is not trimmed.
        std::vector<std::string> signIns;
    } cases[] = {
        {"DEVICE", "0 Success", {kDeviceSignInPath}},
        {"-1", "0 Success", {kDeviceSignInPath}},
        {"facebook2", "81921 Channel code 'facebook2' is not supported", {}},
        {"Device ", "81921 Channel code 'Device ' is not supported", {}},
        {"FB", "81921 Channel code 'FB' is not supported", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.channel);
        const size_t before = SignInPaths().size();
        SignInRecorder caller;
        m_sign->signIn_completion(c.channel, caller.Block());
        ASSERT_TRUE(caller.WaitFor(1));
        EXPECT_EQ(c.result, caller.Text());
        const std::vector<std::string> paths = SignInPaths();
        // Compares just the entries after the remembered size: in the second case `before` is 1,
        // so the first case's request is skipped. A refused channel leaves an empty range, equal
        // to the empty list.
        EXPECT_EQ(c.signIns, std::vector<std::string>(paths.begin() + before, paths.end()));
    }
}

// The device has no account, yet this channel does not stop with 98306 as the device channel does.
// It logs in to Facebook and looks the Facebook id up as well. That second lookup decides
// isFirstFacebook: "1" for the unknown id 100099, "0" for 100077, which belongs to the account
// added here.
TEST_F(CVSignFlows, TheFacebookChannelRunsTheCompensationCheckForAFacebookIdWithoutAccount)
{
    FakeAccount known;
    known.cn = "4004";
    known.facebookId = "100077";
    known.facebookIdSetting = true;
    m_publisher.Accounts().AddFacebookAccount(known);
    const struct {
        const char* channel;
        std::string facebookId;
        std::string isFirstFacebook;
    } cases[] = {
        {"Facebook", "100099", "1"},
        {"1", "100077", "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.channel);
        // A new engine and a new script per case, so the second case does not start from the
        // session of the first.
        m_sign = Engine();
        FacebookScript facebook;
        FacebookUser(facebook, c.facebookId);
        const size_t lookupsBefore = m_publisher.Accounts().DeviceLookups().size();
        SignInRecorder caller;
        m_sign->signIn_completion(c.channel, caller.Block());
        ASSERT_TRUE(caller.WaitFor(1));
        EXPECT_EQ("0 Success", caller.Text());
        EXPECT_EQ("facebook", caller.Channel()["code"].asString());
        EXPECT_EQ("fb-token", caller.Channel()["accessToken"].asString());
        EXPECT_EQ(c.isFirstFacebook, caller.Channel()["isFirstFacebook"].asString());
        EXPECT_EQ(ServerData("ut"), caller.Tokens());

        // The device lookup, then the check with the Facebook id.
        const std::vector<std::optional<std::string>> lookups = m_publisher.Accounts().DeviceLookups();
        // Two lookups are expected in both cases, whether or not the Facebook id turns out to have
        // an account. The fatal check also keeps back() below from running on an empty list.
        ASSERT_EQ(lookupsBefore + 2, lookups.size());
        EXPECT_EQ(c.facebookId, lookups.back().value_or("(undecipherable)"));
        EXPECT_EQ("fb-token", port::UserDefaults::Text("FacebookAccessToken").value_or("(absent)"));

        const testsupport::FakeSignIn signIn = m_publisher.Accounts().SignIns().back();
        EXPECT_EQ(kChannelSignInPath, signIn.path);
        // The service gets the code even when the caller passed the name: "Facebook" is sent as
        // "1".
        EXPECT_EQ("1", signIn.fields.at("channelCode"));
        EXPECT_EQ("fb-token", signIn.fields.at("accessToken"));
        EXPECT_EQ(DeviceKey(), signIn.deviceKey.value_or("(undecipherable)"));
        // The number kept is the one from the sign-in reply, also for 100077, whose own account
        // has the number 4004.
        EXPECT_EQ("1001", StoredItem()["account"].asString());
    }
}

TEST_F(CVSignFlows, AnAccountWithAFacebookIdIsToldSoBeforeTheFacebookLogin)
{
    // The first argument is for the Facebook id and the second for the e-mail id, so this account
    // has the Facebook id alone.
    AddAccount(true, false);
    FacebookScript facebook;
    FacebookUser(facebook, kFacebookId);
    SignInRecorder caller;
    m_sign->signIn_completion("1", caller.Block());
    ASSERT_TRUE(WaitForAlert());
    EXPECT_EQ("CVFacebookNoticeUpper / CVFacebookAccountNoticeTitle\nCVFacebookAccountNoticeTitleDesc\n\n100042\n\n"
              "CVFacebookAccountNoticeContent / CVStringConfirm",
              Alert());
    // The id in the alert therefore comes from the account lookup. Neither the login nor the
    // report to the caller may happen while the alert waits.
    EXPECT_TRUE(facebook.Calls().empty());
    EXPECT_EQ(0, caller.Calls());

    // Once it is dismissed: the login and the channel sign-in, without the check.
    Answer(0);
    ASSERT_TRUE(caller.WaitFor(1));
    EXPECT_EQ("0 Success", caller.Text());
    EXPECT_EQ("0", caller.Channel()["isFirstFacebook"].asString());
    // One lookup instead of two: the account already names a Facebook id, so there is nothing to
    // check and isFirstFacebook is "0".
    EXPECT_EQ(1u, m_publisher.Accounts().DeviceLookups().size());
    EXPECT_EQ(std::vector<std::string>{kChannelSignInPath}, SignInPaths());
}

// The two flows report the same failure differently. A failed login is 69635 through the channel
// but 69633 for the stored session, and a Graph error is 65537 with "Unknown" in the one and
// "unknown" in the other. Callers may depend on these texts, so they are compared letter by
// letter.
TEST_F(CVSignFlows, FailedFacebookLoginsReportByFlow)
{
    const struct {
        const char* name;
        bool loginFails; // else a Graph error on the open session
        std::function<void(CVSign&, CVSign::SignInBlock)> flow;
        std::string result;
    } cases[] = {
        {"channel, login fails", true,
         [](CVSign& sign, CVSign::SignInBlock block) { sign.signIn_completion("facebook", std::move(block)); },
         "69635 User canceled"},
        {"channel, Graph error", false,
         [](CVSign& sign, CVSign::SignInBlock block) { sign.signIn_completion("facebook", std::move(block)); },
         "65537 Unknown"},
        {"stored session, login fails", true,
         [](CVSign& sign, CVSign::SignInBlock block) { sign.persistedSignIn(std::move(block)); },
         "69633 Request timeout"},
        {"stored session, Graph error", false,
         [](CVSign& sign, CVSign::SignInBlock block) { sign.persistedSignIn(std::move(block)); }, "65537 unknown"},
    };
    // One account and one engine serve the four cases. That works because none of them signs in,
    // which the last check confirms.
    AddAccount(true, false);
    port::UserDefaults::Set(CVSign::kFirstLaunchKey, "YES");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FacebookScript facebook;
        if (c.loginFails) {
            facebook.LoginFails();
        } else {
            // With a session already open the login cannot be what fails, so the error comes from
            // the Graph request.
            facebook.StartOpen("fb-token");
            facebook.GraphError("me", 190, "Session expired");
        }
        // The channel flow for an account with a Facebook id asks first.
        SignInRecorder caller;
        c.flow(*m_sign, caller.Block());
        // Waits for whichever comes first, since the stored-session flow reports its failure
        // without an alert.
        Pump([&] { return caller.Calls() > 0 || !m_screen.Alerts().empty(); });
        // No report yet means that the flow is waiting at its alert. If the wait simply ran out,
        // Answer fails because there is nothing to answer.
        if (caller.Calls() == 0)
            Answer(0);
        ASSERT_TRUE(caller.WaitFor(1));
        EXPECT_EQ(c.result, caller.Text());
    }
    EXPECT_TRUE(m_publisher.Accounts().SignIns().empty());
}

// The account belongs to 100042 while the scripted login gives 100999, so the engine asks which to
// use. "Yes" goes on through the Facebook channel. "No" falls back to the device sign-in and
// clears the Facebook session.
TEST_F(CVSignFlows, AnotherFacebookUserAtTheStoredSessionSignInIsAskedAbout)
{
    AddAccount(true, false);
    port::UserDefaults::Set(CVSign::kFirstLaunchKey, "YES");
    const struct {
        const char* button;
        // The button's position in the alert, where "No" comes first: 0 is "No" and 1 is "Yes".
        int index;
        std::vector<std::string> signIns;
        bool sessionCleared;
    } cases[] = {
        {"CVStringYes", 1, {kChannelSignInPath}, false},
        {"CVStringNo", 0, {kDeviceSignInPath}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        // The engine of the case before is already signed in, so each answer is tried on a new
        // one.
        m_sign = Engine();
        FacebookScript facebook;
        FacebookUser(facebook, "100999");
        const size_t before = SignInPaths().size();
        SignInRecorder caller;
        m_sign->persistedSignIn(caller.Block());
        ASSERT_TRUE(WaitForAlert());
        EXPECT_EQ("CVFacebookNoticeUpper / CVFacebookAnotherAccountNoticeTitle\n\n100042\n\n"
                  "CVFacebookAnotherAccountNoticeContent / CVStringNo, CVStringYes",
                  Alert());
        EXPECT_EQ(0, caller.Calls());

        Answer(c.index);
        ASSERT_TRUE(caller.WaitFor(1));
        EXPECT_EQ("0 Success", caller.Text());
        EXPECT_EQ("1001", caller.UserKey().value_or("(absent)"));
        const std::vector<std::string> paths = SignInPaths();
        EXPECT_EQ(c.signIns, std::vector<std::string>(paths.begin() + before, paths.end()));
        const std::vector<std::string> calls = facebook.Calls();
        // Searches the list instead of comparing it whole, because the script records the flow's
        // other calls as well.
        EXPECT_EQ(c.sessionCleared, std::find(calls.begin(), calls.end(), "clearActiveSession") != calls.end());
        // Channel data is reported just for a sign-in through Facebook. After "No" it must be
        // null, even though a Facebook login had taken place.
        if (c.index == 1) {
            EXPECT_EQ("fb-token", caller.Channel()["accessToken"].asString());
        } else {
            EXPECT_TRUE(caller.Channel().isNull());
        }
    }
    // The same Facebook user signs in through the channel without asking.
    m_sign = Engine();
    FacebookScript facebook;
    FacebookUser(facebook, kFacebookId);
    SignInRecorder caller;
    m_sign->persistedSignIn(caller.Block());
    // Nothing answers an alert here, so if the engine did ask, this wait would run out and fail.
    ASSERT_TRUE(caller.WaitFor(1));
    EXPECT_EQ("0 Success", caller.Text());
    EXPECT_EQ("0", caller.Channel()["isFirstFacebook"].asString());
    EXPECT_EQ(kChannelSignInPath, SignInPaths().back());
}

TEST_F(CVSignFlows, ThePublisherChannelOpensTheSignInScreenOrAsksToSignUpFirst)
{
    // An account with neither id: the lookup succeeds, but there is no login id to open the
    // sign-in screen with, so the engine asks.
    AddAccount(false, false);
    SignInRecorder caller;
    m_sign->signIn_completion("corvanes", caller.Block());
    ASSERT_TRUE(WaitForAlert());
    EXPECT_EQ("CVFacebookNoticeUpper / CVSignInNowAlertContent / CVStringNewAccount, CVStringContinueLogin", Alert());

    // "New account": the sign-up screen, whose outcome reaches the channel's caller.
    Answer(0);
    std::shared_ptr<CVWebViewController> signUp = TopScreen();
    ASSERT_NE(nullptr, signUp);
    EXPECT_EQ(std::vector<std::string>{"CVStringShowStipulation"}, TopTitles());
    // Closing the sign-up screen must end the flow for the block given to signIn_completion, or
    // its caller would wait for ever.
    ASSERT_TRUE(PressClose(*signUp->contentView()));
    ASSERT_TRUE(caller.WaitFor(1));
    EXPECT_EQ("69635 User canceled", caller.Text());

    // "Continue": the sign-in screen.
    SignInRecorder second;
    // "0" is the code of the channel named "corvanes" above. The first recorder has already been
    // called, so this flow gets its own.
    m_sign->signIn_completion("0", second.Block());
    ASSERT_TRUE(WaitForAlert());
    Answer(1);
    ASSERT_NE(nullptr, TopScreen());
    EXPECT_EQ(std::vector<std::string>{"CVStringLogin"}, TopTitles());
    EXPECT_EQ(0, second.Calls());

    // An account with an e-mail id goes straight to the sign-in screen with it.
    port::ui::Window::Reset();
    // Gives the device an account with an e-mail id, the default here. The window was reset first
    // because the sign-in screen of the previous step was still up and TopScreen would have
    // returned that one.
    AddAccount();
    m_sign->signIn_completion("Corvanes", second.Block());
    ASSERT_NE(nullptr, TopScreen());
    EXPECT_EQ(std::vector<std::string>{"CVStringLogin"}, TopTitles());
    const std::vector<std::string> queries = Queries(testsupport::FakeAccountPages::kLoginPath);
    ASSERT_FALSE(queries.empty());
    // The id travels percent-encoded, with "@" as %40.
    EXPECT_NE(std::string::npos, queries.back().find("userId=player%40mail.test"));
    EXPECT_TRUE(m_publisher.Accounts().SignIns().empty());
}

TEST_F(CVSignFlows, TheRefreshedPublicTokenReplacesEveryPublicTokenCookie)
{
    // One token with reserved characters and one made of unreserved ones, so the query shows both
    // sides of the encoding: "+", "/" and "=" become %2B, %2F and %3D, while "Az09-._~" goes
    // through unchanged.
    m_sign->setPublicToken("a+b/c=");
    m_sign->setSecureToken("Az09-._~");
    // Same name, three domains: the old cookies must go by name alone, whatever domain they were
    // set for. Removing just the publisher's would leave "old" behind.
    for (const char* domain : {".publisher.test", "publisher.test", "other.test"}) {
        port::Cookie cookie;
        cookie.name = "PublicToken";
        cookie.value = "old";
        cookie.domain = domain;
        port::CookieStore::Set(cookie);
    }
    port::Cookie kept;
    kept.name = "publictoken"; // another name: only the exact one goes
    kept.value = "kept";
    kept.domain = ".publisher.test";
    port::CookieStore::Set(kept);

    // Empty until the block is called, so a refresh that failed can be told from one that has not
    // answered yet.
    std::optional<bool> refreshed;
    m_sign->refreshToken([&refreshed](bool done) { refreshed = done; });
    ASSERT_TRUE(Pump([&] { return refreshed.has_value(); }));
    EXPECT_TRUE(*refreshed);
    EXPECT_EQ("publicToken=a%2Bb%2Fc%3D&secureToken=Az09-._~",
              m_publisher.RequestsTo(FakeAccountService::kRefreshPath).back().query);

    // The three old cookies are gone and the new one comes last. Its value is the encoded form of
    // NEW+TOKEN, encoded once.
    EXPECT_EQ((std::vector<std::string>{"publictoken=kept", "PublicToken=NEW%2BTOKEN"}), Cookies());
    const port::Cookie cookie = port::CookieStore::All().back();
    EXPECT_EQ(".publisher.test", cookie.domain);
    EXPECT_EQ("/", cookie.path);
    // Without an expiry date this is a session cookie.
    EXPECT_FALSE(cookie.expires.has_value());
    EXPECT_EQ("", cookie.originUrl);
    EXPECT_EQ(0, cookie.version);
    // The engine's own value stays as it was set: the refreshed token goes to the cookie alone.
    EXPECT_EQ("a+b/c=", m_sign->publicToken());
}

// A reply counts as a refresh only if it parses and has a public token that is not empty. The case
// without a reply must stay last, as the service is not started again.
TEST_F(CVSignFlows, ARefreshWithoutANewTokenFailsAndLeavesTheCookies)
{
    const struct {
        const char* name;
        std::optional<std::string> reply; // absent: the service is down
        // Well-formed XML without a usable token fails quietly with 0. Text that is not complete
        // XML, the JSON reply included, logs one parse error.
        size_t parseErrors;
    } cases[] = {
        {"empty token", std::string("<refreshToken><publicToken></publicToken></refreshToken>"), 0},
        {"no token", std::string("<refreshToken><secureToken>x</secureToken></refreshToken>"), 0},
        {"garbled XML", std::string("<refreshToken><publicToken>NEW"), 1},
        {"not XML", std::string("{\"publicToken\":\"NEW\"}"), 1},
        {"no reply", std::nullopt, 0},
    };
    m_sign->saveCookie_value("PublicToken", "pub");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.reply)
            m_publisher.QueueReply("GET", FakeAccountService::kRefreshPath, *c.reply);
        else
            m_publisher.Stop();
        testsupport::LogCapture log;
        std::optional<bool> refreshed;
        m_sign->refreshToken([&refreshed](bool done) { refreshed = done; });
        ASSERT_TRUE(Pump([&] { return refreshed.has_value(); }));
        EXPECT_FALSE(*refreshed);
        EXPECT_EQ(c.parseErrors, log.Count("does not parse"));
        // The cookie saved before the loop has to survive all the failures, because a refresh may
        // drop the old token only once it has a new one.
        EXPECT_EQ(std::vector<std::string>{"PublicToken=pub"}, Cookies());
    }
}

TEST_F(CVSignFlows, SignOutEndsTheSessionAndClosesFacebookKeepingItOnlyWhenAsked)
{
    // The calls are compared in order. Clearing is the same sequence with clearActiveSession added
    // at the end.
    const std::vector<std::string> closed{"closeAndClearTokenInformation", "close"};
    const std::vector<std::string> cleared{"closeAndClearTokenInformation", "close", "clearActiveSession"};
    const struct {
        const char* name;
        const char* authType;
        // The option is matched with its case: the lower-case spelling clears the session just as
        // no option does.
        std::optional<std::string> option;
        std::vector<std::string> calls;
    } cases[] = {
        {"keep", "facebook", std::string("FACEBOOK_NO_CLEAR"), closed},
        {"another option", "facebook", std::string("facebook_no_clear"), cleared},
        {"no option", "facebook", std::nullopt, cleared},
        {"not a Facebook game", "corvanes", std::nullopt, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FacebookScript facebook;
        // Starts with an open session so that the checks can see whether sign-out ended it, and
        // that a game of another sign-in type leaves Facebook alone.
        facebook.StartOpen("fb-token");
        m_sign = Engine(kGameCode, c.authType);
        m_sign->setUserKey("1001");
        m_sign->setPublicToken("pub");
        m_sign->setSecureToken("sec");
        m_sign->setPersistentToken("pst");
        m_sign->setUserToken("ut");
        m_sign->setPinId("P-1001");
        // Writes the account number to the stored item first. Otherwise the empty number expected
        // at the end would prove nothing.
        m_sign->saveKeychain();
        m_sign->saveCookie_value("PublicToken", "pub");
        port::Cookie elsewhere;
        elsewhere.name = "Other";
        elsewhere.value = "x";
        // A domain unrelated to the publisher: sign-out is expected to empty the whole cookie
        // store, not just its own cookies.
        elsewhere.domain = "other.test";
        port::CookieStore::Set(elsewhere);
        port::UserDefaults::Set(CVSign::kFirstLaunchKey, "YES");

        // The returned id comes from a looked-up account. This engine has made no lookup, so the
        // result is empty although a user key is set.
        EXPECT_EQ("", m_sign->signOut(c.option));
        EXPECT_EQ("NO", FirstLaunch());
        EXPECT_TRUE(port::CookieStore::All().empty());
        EXPECT_EQ(c.calls, facebook.Calls());
        // The session object survives unless clearActiveSession was called. Closing alone leaves
        // it active, and so does the game that makes no Facebook calls.
        EXPECT_EQ(c.calls != cleared, port::FacebookClient::HasActiveSession());
        // Joined text is empty only if all five values are, so one check covers them.
        EXPECT_EQ("", m_sign->userKey() + m_sign->publicToken() + m_sign->secureToken() + m_sign->persistentToken() +
                          m_sign->userToken());
        // The one value set above that sign-out keeps.
        EXPECT_EQ("P-1001", m_sign->pinId());
        EXPECT_EQ("", StoredItem()["account"].asString());
    }
}

TEST_F(CVSignFlows, SignOutReturnsTheAccountsEmailIdElseItsFacebookIdElseNothing)
{
    // Before any lookup there is no account to name.
    EXPECT_EQ("", m_sign->signOut(std::nullopt));
    const struct {
        const char* name;
        bool withEmail;
        bool withFacebook;
        std::string returned;
    } cases[] = {
        {"e-mail and Facebook", true, true, "player@mail.test"},
        {"Facebook only", false, true, kFacebookId},
        {"neither", false, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AddAccount(c.withFacebook, c.withEmail);
        bool done = false;
        // The lookup is what gives the engine the account whose id sign-out returns. One engine
        // serves the three cases, so the empty result of the last also shows that the ids of the
        // earlier accounts do not linger.
        m_sign->getUserByDeviceToken([&done](int, const std::shared_ptr<CVUserAuth>&) { done = true; });
        ASSERT_TRUE(Pump([&done] { return done; }));
        EXPECT_EQ(c.returned, m_sign->signOut(std::string("FACEBOOK_NO_CLEAR")));
    }
}

TEST_F(CVSignFlows, AWholeSessionLogsNoTokenNorDeviceKey)
{
    // Each token has its own distinctive text, so a match in the log points to exactly one secret.
    const std::string reply =
        "<response><errorCode>0</errorCode><clients><cn>1001</cn><DisplayCn>P-1001</DisplayCn></clients><cookies>"
        "<PublicToken>PUBLIC-7f3a</PublicToken><SecureToken>SECURE-9c1e</SecureToken></cookies><servers>"
        "<PersistentSignToken>PERSIST-4b2d</PersistentSignToken><userToken>USER-8e6f</userToken></servers></response>";
    AddAccount(true, true);
    // Spans the whole session, from before the first request to after the refused sign-in, because
    // any step could log a secret.
    testsupport::LogCapture log;
    FacebookScript facebook;
    FacebookUser(facebook, kFacebookId);

    m_publisher.QueueReply("POST", kDeviceSignInPath, reply);
    SignInRecorder first;
    m_sign->signIn(first.Block());
    ASSERT_TRUE(first.WaitFor(1));
    EXPECT_EQ("0 Success", first.Text());
    EXPECT_EQ(ServerData("USER-8e6f"), first.Tokens());

    std::optional<bool> refreshed;
    m_sign->refreshToken([&refreshed](bool done) { refreshed = done; });
    ASSERT_TRUE(Pump([&] { return refreshed.has_value(); }));

    // Queued for the channel path: the account has a Facebook id and the scripted user is the same
    // one, so the stored-session sign-in goes through Facebook and brings "fb-token" into play.
    m_publisher.QueueReply("POST", kChannelSignInPath, reply);
    SignInRecorder stored;
    m_sign->persistedSignIn(stored.Block());
    ASSERT_TRUE(stored.WaitFor(1));
    EXPECT_EQ("0 Success", stored.Text());

    EXPECT_EQ("player@mail.test", m_sign->signOut(std::string("FACEBOOK_NO_CLEAR")));
    SignInRecorder afterSignOut;
    m_sign->persistedSignIn(afterSignOut.Block());
    ASSERT_TRUE(afterSignOut.WaitFor(1));
    EXPECT_EQ("98305 player@mail.test", afterSignOut.Text());
    // The two sign-ins above. The attempt after sign-out ended at the "NO" flag and sent nothing.
    EXPECT_EQ(2u, m_publisher.Accounts().SignIns().size());

    // The refreshed token is searched for in plain and percent-encoded form, and the device key in
    // plain and encrypted form, since a log line could hold either.
    for (const std::string& secret :
         {std::string("PUBLIC-7f3a"), std::string("SECURE-9c1e"), std::string("PERSIST-4b2d"), std::string("USER-8e6f"),
          std::string("fb-token"), std::string("NEW+TOKEN"), std::string("NEW%2BTOKEN"), DeviceKey(),
          m_sign->cryptoDeviceKey().value_or("-")}) {
        SCOPED_TRACE(secret);
        EXPECT_FALSE(log.Contains(secret));
    }
}

} // namespace
