/*
 * Checks CVManager's Kakao entry points: sign-in, stored session, tokens, user, friends and the
 * execute kinds. The fixture writes the "kakao" configuration before starting the manager and
 * scripts a user, but no authenticated session; tests that need one start it through the script.
 * Each call goes through Await, which hands it a shared KakaoAnswer and pumps until a completion
 * has filled it. Described puts the result's domain first, so an error from Kakao itself can be
 * told from one raised by the SDK.
 */
#include "port/app/MainThreadQueue.h"
#include "sdk/community/CVKakaoAdapter.h"
#include "sdk/core/net/CVResult.h"
#include "sdk/session/CVManager.h"
#include "tests/sdk/session/SessionTest.h"
#include "tests/support/app/standins/KakaoScript.h"
#include "tests/support/net/ReplyPump.h"

#include <algorithm>
#include <gtest/gtest.h>

#include <functional>

namespace {

// What a Kakao entry point answered: the result as "<domain> <code> <message>", the key
// and the dictionary it brought.
struct KakaoAnswer {
    // Await stops once this is above zero, and a value above one would show a completion that ran
    // twice.
    int calls = 0;
    std::string result = "(no completion)";
    std::optional<std::string> userKey;
    Json::Value dictionary;
};

// An absent domain or message is shown as "(null)", which keeps it apart from an empty one.
std::string Described(const std::shared_ptr<CVResult>& result)
{
    return result->domain().value_or("(null)") + " " + std::to_string(result->response()) + " " +
           result->message().value_or("(null)");
}

class KakaoEntryPoints : public sessiontest::SessionTest {
  protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        // Set before the start so that a user is ready for sign-ins; a test may replace it later.
        m_kakao.User(UserWithId("k-55"));
        WriteConfiguration(std::string("kakao"));
        Start(std::string("reg-k"));
    }

    static Json::Value UserWithId(const char* id)
    {
        Json::Value user(Json::objectValue);
        user["user_id"] = id;
        user["nickname"] = "kim";
        return user;
    }

    // Waits for the first completion of the call. The answer is shared with the completion, so one
    // that arrives after a failed wait still writes to a live object.
    static std::shared_ptr<KakaoAnswer> Await(const std::function<void(const std::shared_ptr<KakaoAnswer>&)>& call)
    {
        auto answer = std::make_shared<KakaoAnswer>();
        call(answer);
        EXPECT_TRUE(testsupport::ReplyPump::Until([&] { return answer->calls > 0; }, nullptr));
        return answer;
    }

    // Sends both kinds of sign-in through one completion, so tests can compare the interactive and
    // the stored path directly.
    static std::shared_ptr<KakaoAnswer> SignIn(bool persisted)
    {
        return Await([persisted](const std::shared_ptr<KakaoAnswer>& answer) {
            auto done = [answer](const CVManager::ResultPtr& result, const CVManager::Text& key,
                                 const Json::Value& tokens) {
                ++answer->calls;
                answer->result = Described(result);
                answer->userKey = key;
                answer->dictionary = tokens;
            };
            if (persisted)
                Manager().persistedSignInWithKakao(done);
            else
                Manager().signInWithKakao(done);
        });
    }

    // Holds its own reference to the answer, so it can outlive the caller's scope, as a delayed
    // refusal needs.
    static CVManager::KakaoExecuteCompletion Recorded(const std::shared_ptr<KakaoAnswer>& answer)
    {
        return [answer](const CVManager::ResultPtr& result, const Json::Value& error) {
            ++answer->calls;
            answer->result = Described(result);
            answer->dictionary = error;
        };
    }

    testsupport::KakaoScript m_kakao;
};

TEST_F(KakaoEntryPoints, KakaoErrorsBecomeKakaoResults)
{
    struct Case {
        const char* operation;
        std::function<void(testsupport::KakaoScript&)> script;
        std::function<void(const std::shared_ptr<KakaoAnswer>&)> call;
    };
    // Turns a member function that takes only a dictionary completion into a case's call, so the
    // user and friends cases share one recorder.
    auto dictionaryCall = [](void (CVManager::*operation)(CVManager::KakaoDictionaryCompletion)) {
        return [operation](const std::shared_ptr<KakaoAnswer>& answer) {
            (Manager().*operation)([answer](const CVManager::ResultPtr& result, const Json::Value& dictionary) {
                ++answer->calls;
                answer->result = Described(result);
                answer->dictionary = dictionary;
            });
        };
    };
    const Case cases[] = {
        {"sign-in", [](testsupport::KakaoScript& k) { k.LoginFails(7, "user cancelled"); },
         [](const std::shared_ptr<KakaoAnswer>& a) {
             Manager().signInWithKakao(
                 [a](const CVManager::ResultPtr& r, const CVManager::Text& key, const Json::Value&) {
                     ++a->calls;
                     a->result = Described(r);
                     a->userKey = key;
                 });
         }},
        {"user after sign-in",
         [](testsupport::KakaoScript& k) {
             // The login itself succeeds here and only loading the user fails; the sign-in must
             // still report that error and bring no key.
             k.StartAuthenticated("p");
             k.UserFails(7, "user cancelled");
         },
         [](const std::shared_ptr<KakaoAnswer>& a) {
             Manager().signInWithKakao(
                 [a](const CVManager::ResultPtr& r, const CVManager::Text& key, const Json::Value&) {
                     ++a->calls;
                     a->result = Described(r);
                     a->userKey = key;
                 });
         }},
        {"user", [](testsupport::KakaoScript& k) { k.UserFails(7, "user cancelled"); },
         dictionaryCall(&CVManager::getUserWithKakao)},
        {"friends", [](testsupport::KakaoScript& k) { k.FriendsFail(7, "user cancelled"); },
         dictionaryCall(&CVManager::getBuddyListWithKakao)},
        {"sign-out", [](testsupport::KakaoScript& k) { k.Fails("logout", 7, "user cancelled"); },
         [](const std::shared_ptr<KakaoAnswer>& a) {
             Manager().signOutWithKakao([a](const CVManager::ResultPtr& r) {
                 ++a->calls;
                 a->result = Described(r);
             });
         }},
        {"unregister", [](testsupport::KakaoScript& k) { k.Fails("unregister", 7, "user cancelled"); },
         [](const std::shared_ptr<KakaoAnswer>& a) {
             // Kind 2 is unregister, which takes no parameters, so both values are null.
             Manager().executeWithKakao_parameters_metaInfo_completion(2, Json::Value(), Json::Value(), Recorded(a));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.operation);
        // A fresh script for each case keeps one case's failures out of the next.
        testsupport::KakaoScript kakao;
        c.script(kakao);
        const std::shared_ptr<KakaoAnswer> answer = Await(c.call);
        EXPECT_EQ(1, answer->calls);
        // Domain, code and message reach the caller unchanged, whichever operation failed.
        EXPECT_EQ("KAKAO_SDK 7 user cancelled", answer->result);
        EXPECT_FALSE(answer->userKey.has_value());
        // Some operations bring no dictionary; where there is one, it must carry the same code 7.
        EXPECT_TRUE(answer->dictionary.isNull() || answer->dictionary["code"] == 7)
            << answer->dictionary.toStyledString();
    }
}

TEST_F(KakaoEntryPoints, ARefusedStoredSessionIsAFailureOfItsOwn)
{
    // SetUp scripted a user but no session, so the stored sign-in fails with the SDK's own domain
    // and code, before a request is made to Kakao.
    const std::shared_ptr<KakaoAnswer> answer = SignIn(true);
    EXPECT_EQ("REVAVURI_ZAZ 65537 persistedSignInWithKakao failed", answer->result);
    EXPECT_FALSE(answer->userKey.has_value());
    EXPECT_TRUE(answer->dictionary.isNull());
    EXPECT_TRUE(m_kakao.Requests().empty()) << "the user was loaded";
}

TEST_F(KakaoEntryPoints, TheTokenDictionaryHoldsWhatTheAdapterHas)
{
    struct Case {
        std::optional<std::string> access;
        std::optional<std::string> refresh;
        const char* tokens;
        std::vector<const char*> keys;
    };
    // A refresh token without an access token gives an empty dictionary, yet the sign-in still
    // succeeds with its key.
    const Case cases[] = {
        {std::string("acc"), std::string("ref"), "both", {"accessToken", "refreshToken"}},
        {std::string("acc"), std::nullopt, "access only", {"accessToken"}},
        {std::nullopt, std::string("ref"), "no access token", {}},
    };
    for (const Case& c : cases) {
        // Both kinds of sign-in must give the same dictionary for the same tokens.
        for (bool persisted : {false, true}) {
            SCOPED_TRACE(std::string(c.tokens) + (persisted ? " persisted" : " interactive"));
            m_kakao.StartAuthenticatedWith(c.access, c.refresh);
            const std::shared_ptr<KakaoAnswer> answer = SignIn(persisted);
            EXPECT_EQ("REVAVURI_ZAZ 0 Success", answer->result);
            // Starts as an object, not null, since the two compare as unequal; the case without an
            // access token expects an empty object.
            Json::Value expected(Json::objectValue);
            // The optionals are dereferenced, so a case may list only keys whose tokens it sets.
            for (const char* key : c.keys)
                expected[key] = std::string(key) == "accessToken" ? *c.access : *c.refresh;
            EXPECT_EQ(expected, answer->dictionary);
            EXPECT_EQ(std::optional<std::string>("k-55"), answer->userKey);
        }
    }
}

TEST_F(KakaoEntryPoints, TheUserKeyComesFromTheKakaoUser)
{
    m_kakao.StartAuthenticated("p");
    // Replaces the "k-55" from SetUp, so the new id must come from the user loaded during this
    // sign-in.
    m_kakao.User(UserWithId("k-99"));
    // An earlier key is put in place to show that the sign-in overwrites it.
    Manager().setUserKey(std::string("old"));
    const std::shared_ptr<KakaoAnswer> answer = SignIn(false);
    EXPECT_EQ("REVAVURI_ZAZ 0 Success", answer->result);
    EXPECT_EQ(std::optional<std::string>("k-99"), answer->userKey);
    EXPECT_EQ(std::optional<std::string>("k-99"), Manager().userKey());
}

TEST_F(KakaoEntryPoints, ExecuteRunsKindsZeroToTwoAndRefusesOthersLater)
{
    m_kakao.StartAuthenticated("p");
    Json::Value message(Json::objectValue);
    message["receiverId"] = "r1";
    message["messageType"] = "message";
    message["message"] = "hello";
    message["executeUrl"] = "app://open";
    Json::Value story(Json::objectValue);
    story["message"] = "my story";
    // Pairs each kind with the request it should cause: 0 sends a link message, 1 shows a story
    // and 2 unregisters.
    const struct {
        int kind;
        Json::Value parameters;
        const char* request;
    } kinds[] = {{0, message, "sendLinkMessage"}, {1, story, "showStory"}, {2, Json::Value(), "unregister"}};
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.kind);
        const std::shared_ptr<KakaoAnswer> answer = Await([&k](const std::shared_ptr<KakaoAnswer>& a) {
            Manager().executeWithKakao_parameters_metaInfo_completion(k.kind, k.parameters, Json::Value(), Recorded(a));
        });
        EXPECT_EQ("REVAVURI_ZAZ 0 Success", answer->result);
        EXPECT_TRUE(answer->dictionary.isNull());
        const std::vector<std::string> requests = m_kakao.Requests();
        // Requests pile up over the three kinds, so the whole list is searched. Calling rfind from
        // position 0 matches only at the start, which leaves room for arguments after the name.
        EXPECT_TRUE(std::any_of(requests.begin(), requests.end(),
                                [&k](const std::string& r) { return r.rfind(k.request, 0) == 0; }));
    }

    // Taken after the accepted kinds, as the baseline for showing that the refused kind sends
    // nothing.
    const size_t requests = m_kakao.Requests().size();
    auto refused = std::make_shared<KakaoAnswer>();
    Manager().executeWithKakao_parameters_metaInfo_completion(7, message, Json::Value(), Recorded(refused));
    // The refusal is queued on the main thread instead of being delivered within the call, so
    // there are 0 calls until the queue runs and 1 after it.
    EXPECT_EQ(0, refused->calls);
    port::MainThreadQueue::RunPending();
    EXPECT_EQ(1, refused->calls);
    EXPECT_EQ("REVAVURI_ZAZ 86017 7 is not supported execute type", refused->result);
    EXPECT_EQ(requests, m_kakao.Requests().size());
}

TEST_F(KakaoEntryPoints, FriendsAndUserPassTheDictionariesOn)
{
    // The two lists hold different entries, "f1" and "a1", so a mix-up of friends and app friends
    // would show.
    Json::Value friends(Json::arrayValue);
    friends.append("f1");
    Json::Value appFriends(Json::arrayValue);
    appFriends.append("a1");
    m_kakao.Friends(friends, appFriends);
    auto listed = Await([](const std::shared_ptr<KakaoAnswer>& a) {
        Manager().getBuddyListWithKakao([a](const CVManager::ResultPtr& r, const Json::Value& d) {
            ++a->calls;
            a->result = Described(r);
            a->dictionary = d;
        });
    });
    EXPECT_EQ("REVAVURI_ZAZ 0 Success", listed->result);
    // Each list comes back under its own key and with its content unchanged.
    EXPECT_EQ(friends, listed->dictionary["friends_info"]);
    EXPECT_EQ(appFriends, listed->dictionary["app_friends_info"]);
}

} // namespace
