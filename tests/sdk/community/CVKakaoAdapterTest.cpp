/*
 * Runs the Kakao adapter against a scripted package and checks three things for each operation:
 * what the package is asked for, what the completion receives, and what the adapter or the user
 * defaults keep afterwards. A test scripts the answer first, calls the adapter with a recording
 * callback, then waits for it. The main-thread queue is bound to the thread running the test, so
 * an answer given on the package's thread takes effect only once that thread turns the loop.
 * Callbacks wrapped by the fixture count calls made off the main thread, and teardown expects that
 * count to be zero.
 */
#include "sdk/community/CVKakaoAdapter.h"

#include "port/app/MainThreadQueue.h"
#include "port/plist/UserDefaults.h"
#include "sdk/core/CVConfiguration.h"
#include "tests/sdk/community/CommunityTest.h"
#include "tests/support/app/TempHomeTest.h"
#include "tests/support/app/recorders/LogCapture.h"
#include "tests/support/app/standins/KakaoScript.h"

#include <gtest/gtest.h>
#include <json/json.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace {

using communitytest::Parsed;
using communitytest::Recorded;
using communitytest::RunTurns;

// Puts code and description in one string, so code 7 with "user cancelled" becomes "7 user
// cancelled". An absent error gives "(none)", which lets one text comparison cover success and
// failure.
std::string ErrorText(const ::CVKakaoAdapter::Error& error)
{
    return error ? std::to_string(error->code) + " " + error->description : "(none)";
}

// The fixture bears the same name as the class under test, so the real adapter has to be written
// with a leading :: throughout this namespace. Without it the name would mean the fixture.
class CVKakaoAdapter : public testsupport::TempHomeTest {
  protected:
    using SignInDone = Recorded<::CVKakaoAdapter::ErrorCompletion>;
    using FlagDone = Recorded<::CVKakaoAdapter::FlagCompletion>;
    using DictionaryDone = Recorded<::CVKakaoAdapter::DictionaryCompletion>;

    void SetUp() override
    {
        // Makes the test's own thread the main one. Queued completions then run only when the test
        // waits or turns the loop, which is what lets a test look at the state in between.
        port::MainThreadQueue::BindToCurrentThread();
        m_adapter = ::CVKakaoAdapter::init();
    }

    // The check sits here so that it covers the wrapped callbacks of a whole test, including one
    // that runs after the test's last wait on another callback.
    void TearDown() override { EXPECT_EQ(0, m_offMainThread.load()); }

    // The callback, counting a call that comes off the main thread.
    template <typename Callback> Callback OnMain(Callback callback)
    {
        // The wrapper holds a pointer into the fixture, so it must not be called after the fixture
        // is gone. The counter is atomic because the calls it looks for come from other threads.
        std::atomic<int>* offMainThread = &m_offMainThread;
        // The generic lambda converts to whatever completion type was passed in, so one wrapper
        // serves completions with one argument or several.
        return [offMainThread, callback](auto... args) {
            if (!port::MainThreadQueue::IsMainThread())
                ++*offMainThread;
            // A call from the wrong thread is still passed on after being counted. The test then
            // gets its answer and goes on, and the fault shows up at teardown instead of as a wait
            // that runs out.
            callback(args...);
        };
    }

    // Runs the execute operation and waits for its completion; "(never)" when none came.
    std::string Execute(int type, const Json::Value& parameters, const Json::Value& metaInfo = Json::Value())
    {
        SignInDone done;
        m_adapter->internal_execute_parameters_metaInfo_completion(type, parameters, metaInfo, OnMain(done.Callback()));
        // The recorded argument is read only after a successful wait, as there is none before the
        // callback has run.
        return done.Wait() ? ErrorText(done.Arg<0>()) : "(never)";
    }

    // "(absent)" keeps a key that was never written apart from one stored as empty text.
    static std::string Defaults(const char* key) { return port::UserDefaults::Text(key).value_or("(absent)"); }

    // Declared ahead of the adapter pointer. Members are destroyed in reverse order, so the
    // adapter reference is dropped while the script still exists.
    testsupport::KakaoScript m_kakao;
    std::shared_ptr<::CVKakaoAdapter> m_adapter;
    std::atomic<int> m_offMainThread{0};
};

TEST_F(CVKakaoAdapter, AnAuthorisedPackageSignsInInsideTheCall)
{
    // The given name becomes the prefix of the scripted credentials: "k" yields "k-access",
    // "k-refresh" and "k-client".
    m_kakao.StartAuthenticated("k");
    SignInDone done;
    m_adapter->internal_signIn(done.Callback());
    // There is no wait before this check. With an authorisation at hand the completion must have
    // run before the call returned.
    ASSERT_EQ(1, done.Calls());
    EXPECT_EQ("(none)", ErrorText(done.Arg<0>()));
    // This path leaves the progress flag set although the sign-in has succeeded, and the second
    // sign-in below depends on that.
    EXPECT_TRUE(m_adapter->bProgressLogin());
    EXPECT_EQ("k-access", m_adapter->accessToken().value_or(""));
    EXPECT_EQ("k-refresh", m_adapter->refreshToken().value_or(""));
    EXPECT_EQ("k-client", m_adapter->clientId().value_or(""));
    // The tokens are taken into the adapter but not written to the defaults, unlike after an
    // interactive registration.
    EXPECT_EQ("(absent)", Defaults("accessToken"));

    // The flag is still set, so the second call cancels the login in progress first. No "login"
    // request follows, because the package is already authorised.
    m_adapter->internal_signIn(done.Callback());
    EXPECT_EQ(2, done.Calls());
    EXPECT_EQ(std::vector<std::string>{"cancelLogin"}, m_kakao.Requests());
}

TEST_F(CVKakaoAdapter, AnInteractiveRegistrationEndsOnTheMainThread)
{
    m_kakao.LoginSucceeds("new");
    SignInDone done;
    m_adapter->internal_signIn(OnMain(done.Callback()));
    // Waits for the package alone without turning the main loop, so the checks that follow see the
    // moment between answer and delivery.
    ASSERT_TRUE(m_kakao.AwaitAnswers(1));
    // The package has answered on its thread; nothing changes before the main loop turns.
    EXPECT_EQ(0, done.Calls());
    EXPECT_FALSE(m_adapter->accessToken());
    EXPECT_TRUE(m_adapter->bProgressLogin());

    ASSERT_TRUE(done.Wait());
    EXPECT_EQ("(none)", ErrorText(done.Arg<0>()));
    EXPECT_FALSE(m_adapter->bProgressLogin());
    EXPECT_EQ("new-access", m_adapter->accessToken().value_or(""));
    EXPECT_EQ("new-client", m_adapter->clientId().value_or(""));
    EXPECT_EQ("new-access", Defaults("accessToken"));
    EXPECT_EQ("new-refresh", Defaults("refreshToken"));
    // Calls() lists the package's answers along with the requests, while Requests(), used
    // elsewhere, holds the requests only.
    EXPECT_EQ((std::vector<std::string>{"login", "answer login"}), m_kakao.Calls());
}

TEST_F(CVKakaoAdapter, AnUnfinishedRegistrationKeepsTheFlagAndWritesNothing)
{
    struct Case {
        const char* name;
        void (*script)(testsupport::KakaoScript&);
        const char* error;
    };
    // In the second case the completion receives no error, just as after a success. Only the
    // missing token and the flag still being set show that nobody was signed in.
    const std::vector<Case> cases = {
        {"error", [](testsupport::KakaoScript& kakao) { kakao.LoginFails(7, "user cancelled"); }, "7 user cancelled"},
        {"no error, unauthenticated", [](testsupport::KakaoScript& kakao) { kakao.LoginEndsUnauthenticated(); },
         "(none)"},
    };
    // Adapter and script are kept from one case to the next, so the request list at the end covers
    // both: "login" from the first case, "cancelLogin" and "login" from the second.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.script(m_kakao);
        SignInDone done;
        m_adapter->internal_signIn(OnMain(done.Callback()));
        ASSERT_TRUE(done.Wait());
        EXPECT_EQ(c.error, ErrorText(done.Arg<0>()));
        EXPECT_TRUE(m_adapter->bProgressLogin());
        EXPECT_FALSE(m_adapter->accessToken());
        EXPECT_EQ("(absent)", Defaults("accessToken"));
        EXPECT_EQ("(absent)", Defaults("refreshToken"));
    }
    // The flag left set makes the next sign-in cancel first.
    EXPECT_EQ((std::vector<std::string>{"login", "cancelLogin", "login"}), m_kakao.Requests());
}

TEST_F(CVKakaoAdapter, PersistedSignInAnswersFromTheAuthorisationAtHand)
{
    // Planted by hand to show that a persisted sign-in without an authorisation answers false but
    // does not clear a token already held.
    m_adapter->setAccessToken(std::string("kept"));
    FlagDone internal;
    m_adapter->internal_persistedSignIn(internal.Callback());
    ASSERT_EQ(1, internal.Calls());
    EXPECT_FALSE(internal.Arg<0>());
    EXPECT_EQ("kept", m_adapter->accessToken().value_or(""));
    EXPECT_FALSE(m_adapter->bProgressLogin());

    m_kakao.StartAuthenticated("p");
    FlagDone later;
    // The public form takes over the tokens inside the call but delivers its completion later, on
    // the main loop. The internal form above completed before returning.
    m_adapter->persistedSignIn(OnMain(later.Callback()));
    EXPECT_EQ(0, later.Calls());
    EXPECT_EQ("p-access", m_adapter->accessToken().value_or(""));
    EXPECT_EQ("p-refresh", m_adapter->refreshToken().value_or(""));
    ASSERT_TRUE(later.Wait());
    EXPECT_TRUE(later.Arg<0>());
    EXPECT_EQ("(absent)", Defaults("accessToken"));
    // Neither form asks the package for anything; both go by the authorisation already there.
    EXPECT_TRUE(m_kakao.Requests().empty());
}

TEST_F(CVKakaoAdapter, UserLoadsKeepTheUserIdOnlyFromAUser)
{
    m_kakao.User(Parsed(R"({"user_id": "k1", "nickname": "Neo"})"));
    DictionaryDone loaded;
    m_adapter->internal_getUser(OnMain(loaded.Callback()));
    ASSERT_TRUE(m_kakao.AwaitAnswers(1));
    // The package has answered, but the user id changes only with the delivery on the main loop.
    EXPECT_FALSE(m_adapter->userId());
    ASSERT_TRUE(loaded.Wait());
    EXPECT_EQ("(none)", ErrorText(loaded.Arg<0>()));
    EXPECT_EQ("Neo", loaded.Arg<1>()["nickname"].asString());
    EXPECT_EQ("k1", m_adapter->userId().value_or(""));

    m_kakao.UserFails(-500, "expired");
    DictionaryDone failed;
    m_adapter->internal_getUser(OnMain(failed.Callback()));
    ASSERT_TRUE(failed.Wait());
    EXPECT_EQ("-500 expired", ErrorText(failed.Arg<0>()));
    EXPECT_TRUE(failed.Arg<1>().isNull());
    // A failed load hands over a null dictionary and leaves the id from the earlier load in place.
    EXPECT_EQ("k1", m_adapter->userId().value_or(""));

    CVConfiguration::sharedConfiguration()->setUseLog(true);
    // A user without "user_id" still counts as a successful load and reaches the caller. The
    // adapter keeps "k1" and logs one entry about the field.
    m_kakao.User(Parsed(R"({"nickname": "Nobody"})"));
    testsupport::LogCapture log;
    DictionaryDone anonymous;
    m_adapter->internal_getUser(OnMain(anonymous.Callback()));
    ASSERT_TRUE(anonymous.Wait());
    EXPECT_EQ("(none)", ErrorText(anonymous.Arg<0>()));
    EXPECT_EQ("Nobody", anonymous.Arg<1>()["nickname"].asString());
    EXPECT_EQ("k1", m_adapter->userId().value_or(""));
    EXPECT_EQ(1u, log.Count("user_id"));
}

TEST_F(CVKakaoAdapter, AFailedFriendsLoadKeepsTheLists)
{
    // The first list holds the friends, one entry, and the second the app friends, two entries.
    // The different sizes show up a mix-up of the two.
    m_kakao.Friends(Parsed(R"([{"user_id": "f1"}])"), Parsed(R"([{"user_id": "a1"}, {"user_id": "a2"}])"));
    DictionaryDone loaded;
    m_adapter->internal_getBuddyList(OnMain(loaded.Callback()));
    ASSERT_TRUE(loaded.Wait());
    EXPECT_EQ("(none)", ErrorText(loaded.Arg<0>()));
    EXPECT_EQ(2u, loaded.Arg<1>()["app_friends_info"].size());
    EXPECT_EQ(1u, m_adapter->friends().size());
    EXPECT_EQ("a2", m_adapter->appFriends()[1]["user_id"].asString());

    m_kakao.FriendsFail(3, "network");
    DictionaryDone failed;
    m_adapter->internal_getBuddyList(OnMain(failed.Callback()));
    ASSERT_TRUE(failed.Wait());
    EXPECT_EQ("3 network", ErrorText(failed.Arg<0>()));
    EXPECT_TRUE(failed.Arg<1>().isNull());
    // Still one and two entries after the failure: the lists are replaced by a successful load,
    // not emptied when a load starts.
    EXPECT_EQ(1u, m_adapter->friends().size());
    EXPECT_EQ(2u, m_adapter->appFriends().size());
}

TEST_F(CVKakaoAdapter, LinkMessagesAskForTheRequestOfTheirType)
{
    const Json::Value metaInfo = Parsed(R"({"title": "t"})");
    struct Case {
        const char* parameters;
        // The request as recorded; null for none.
        const char* request;
    };
    // The message type decides which parameters are passed on. "message" drops the template and
    // meta info, "linkMessage" drops the text and execute URL, and "linkMessageExecuteUrl" keeps
    // the execute URL and template. The parameter is spelled "executeurl" but the request field
    // "executeUrl". An unknown type, a missing receiver or a missing type yields no message.
    const std::vector<Case> cases = {
        {R"({"receiverId": "r1", "messageType": "message", "message": "hi", "executeurl": "x=1", "templateId": "9"})",
         R"({"receiverId": "r1", "message": "hi", "executeUrl": "x=1", "templateId": null, "metaInfo": null})"},
        {R"({"receiverId": "r1", "messageType": "linkMessage", "templateId": "9", "executeurl": "x=1"})",
         R"({"receiverId": "r1", "message": null, "executeUrl": null, "templateId": "9", "metaInfo": {"title": "t"}})"},
        {R"({"receiverId": "r1", "messageType": "linkMessageExecuteUrl", "templateId": "9", "executeurl": "x=1"})",
         R"({"receiverId": "r1", "message": null, "executeUrl": "x=1", "templateId": "9", "metaInfo": {"title": "t"}})"},
        {R"({"receiverId": "r1", "messageType": "poke"})", nullptr},
        {R"({"messageType": "message", "message": "hi"})", nullptr},
        {R"({"receiverId": "r1"})", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.parameters);
        // Each row gets its own script, so the request list holds that row's single entry.
        testsupport::KakaoScript kakao;
        testsupport::LogCapture log;
        const std::string outcome = Execute(0, Parsed(c.parameters), metaInfo);
        const std::vector<std::string> requests = kakao.Requests();
        ASSERT_EQ(1u, requests.size());
        if (c.request) {
            EXPECT_EQ("(none)", outcome);
            // rfind with position 0 can match only at the start, so this is a prefix test.
            ASSERT_EQ(0u, requests[0].rfind("sendLinkMessage {", 0)) << requests[0];
            // "sendLinkMessage " is 16 characters long, so the rest begins at the brace. Comparing
            // parsed values makes the order of the fields irrelevant.
            EXPECT_EQ(Parsed(c.request), Parsed(requests[0].substr(16)));
        } else {
            EXPECT_EQ("sendLinkMessage none", requests[0]);
            EXPECT_EQ("1 No link message to send", outcome);
            EXPECT_EQ(1u, log.Count("error: No link message to send"));
        }
    }
}

TEST_F(CVKakaoAdapter, PackageFailuresAreLoggedAndPassedOnWhateverUseLogSays)
{
    CVConfiguration::sharedConfiguration()->setUseLog(false);
    m_kakao.StartAuthenticated("k");
    // Gives the adapter tokens without a package request, so the end of the test can show that
    // refused calls leave them alone.
    m_adapter->internal_persistedSignIn([](bool) {});
    m_kakao.Fails("logout", 11, "logout refused");
    m_kakao.Fails("unregister", 12, "unregister refused");
    m_kakao.Fails("linkMessage", 13, "quota");
    testsupport::LogCapture log;

    SignInDone signedOut;
    m_adapter->internal_signOut(OnMain(signedOut.Callback()));
    ASSERT_TRUE(signedOut.Wait());
    EXPECT_EQ("11 logout refused", ErrorText(signedOut.Arg<0>()));
    EXPECT_EQ("12 unregister refused", Execute(2, Json::Value()));
    // A "message" without any text still goes to the package; only then can the scripted quota
    // failure come back.
    EXPECT_EQ("13 quota", Execute(0, Parsed(R"({"receiverId": "r1", "messageType": "message"})")));
    EXPECT_EQ((std::vector<std::string>{"signOut error: logout refused", "error: unregister refused", "error: quota"}),
              [&] {
                  std::vector<std::string> lines;
                  // Drops the lines that start with "KakaoClient : ", leaving the three failure
                  // lines to be compared in order.
                  for (const std::string& line : log.Lines())
                      if (line.find("KakaoClient : ") != 0)
                          lines.push_back(line);
                  return lines;
              }());
    EXPECT_EQ("k-access", m_adapter->accessToken().value_or(""));
    EXPECT_EQ(3u, m_kakao.Requests().size());
}

TEST_F(CVKakaoAdapter, TheStoryViewClosesAfterEitherOutcome)
{
    const Json::Value parameters = Parsed(R"({"image": "shot.png", "message": "Cleared stage 3"})");
    EXPECT_EQ("(none)", Execute(1, parameters));
    m_kakao.Fails("story", 21, "story refused");
    EXPECT_EQ("21 story refused", Execute(1, parameters));

    const std::vector<std::string> calls = m_kakao.Calls();
    ASSERT_EQ(6u, calls.size());
    // Each run leaves three calls, show, answer and close, so the two runs start at 0 and 3. The
    // close follows the answer even when the story was refused.
    for (size_t first : {0u, 3u}) {
        ASSERT_EQ(0u, calls[first].rfind("showStory {", 0)) << calls[first];
        // The caller's "message" goes out as "text", and the two metaInfo entries are added
        // although the caller passed none. "showStory " is 10 characters long, hence the cut at
        // 10.
        EXPECT_EQ(Parsed(R"({"image": "shot.png", "text": "Cleared stage 3",
                             "metaInfo": [{"os": "android", "executeurl": "custum_var=1"},
                                          {"os": "ios", "executeurl": "custum_var=2"}]})"),
                  Parsed(calls[first].substr(10)));
        EXPECT_EQ("answer showStory", calls[first + 1]);
        EXPECT_EQ("closeStory", calls[first + 2]);
    }
}

TEST_F(CVKakaoAdapter, ExecuteRunsItsThreeTypesAndNothingElse)
{
    EXPECT_EQ("(none)", Execute(2, Json::Value()));
    EXPECT_EQ(std::vector<std::string>{"unregister"}, m_kakao.Requests());

    SignInDone never;
    // A type outside 0 to 2 is dropped silently: no request is made and the completion is not
    // called, so a caller must not wait for it.
    m_adapter->internal_execute_parameters_metaInfo_completion(3, Json::Value(), Json::Value(), never.Callback());
    RunTurns(0.2);
    EXPECT_EQ(0, never.Calls());
    EXPECT_EQ(std::vector<std::string>{"unregister"}, m_kakao.Requests());
}

TEST_F(CVKakaoAdapter, PublicWrappersReportFlagsAndNeedACompletion)
{
    m_kakao.LoginSucceeds("w");
    m_kakao.User(Parsed(R"({"user_id": "k9"})"));
    m_kakao.Fails("story", 5, "no story");

    // Without a completion the public methods do nothing at all; not even a request reaches the
    // package.
    m_adapter->signIn(nullptr);
    m_adapter->getUser(nullptr);
    m_adapter->execute_parameters_metaInfo_completion(1, Json::Value(), Json::Value(), nullptr);
    RunTurns(0.1);
    EXPECT_TRUE(m_kakao.Requests().empty());

    Recorded<::CVKakaoAdapter::FlagCompletion> signedIn;
    m_adapter->signIn(OnMain(signedIn.Callback()));
    ASSERT_TRUE(signedIn.Wait());
    EXPECT_TRUE(signedIn.Arg<0>());

    Recorded<::CVKakaoAdapter::SuccessDictionaryCompletion> user;
    m_adapter->getUser(OnMain(user.Callback()));
    ASSERT_TRUE(user.Wait());
    EXPECT_TRUE(user.Arg<0>());
    EXPECT_EQ("k9", user.Arg<1>()["user_id"].asString());

    Recorded<::CVKakaoAdapter::SuccessErrorCompletion> story;
    // This wrapper passes the error along with the flag, so a refused story arrives as false plus
    // "5 no story".
    m_adapter->execute_parameters_metaInfo_completion(1, Json::Value(), Json::Value(), OnMain(story.Callback()));
    ASSERT_TRUE(story.Wait());
    EXPECT_FALSE(story.Arg<0>());
    EXPECT_EQ("5 no story", ErrorText(story.Arg<1>()));

    EXPECT_EQ("1.0.2_r1", ::CVKakaoAdapter::getVersion());
}

} // namespace
