/*
 * Drives channel access against a scripted Facebook: the user and friends queries, the request and
 * feed dialogs, the refusal of other channel codes and the parsing of URL parameters. A test
 * scripts the answer first, starts the call with a recorder's callback, waits for it, and then
 * compares the completion with the list of calls that reached the script. Facebook answers come on
 * a later turn of the main loop, while refusals complete inside the call. The fixture bears the
 * name of the class under test, so from its declaration on the class is written with a leading ::.
 */
#include "sdk/community/CVChannelAccess.h"

#include "sdk/community/CVProfile.h"
#include "sdk/core/net/CVResult.h"
#include "tests/sdk/community/CommunityTest.h"
#include "tests/support/app/TempHomeTest.h"
#include "tests/support/app/standins/FacebookScript.h"

#include <gtest/gtest.h>
#include <json/json.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using communitytest::Outcome;
using communitytest::Parsed;
using communitytest::Recorded;

// The recorded form of the call, compared letter by letter. The delimiter q is needed because the
// text itself contains a closing parenthesis followed by a quote, which would end a plain raw
// string.
constexpr const char* kUserCall =
    R"q(graph GET /fql {"q":"SELECT uid, name, pic_square, email FROM user WHERE uid = me()"})q";
// Two literals that the compiler joins into one. Compared with the user query it asks for
// is_app_user in place of email.
constexpr const char* kFriendsCall =
    R"q(graph GET /fql {"q":"SELECT uid, name, pic_square, is_app_user FROM user WHERE uid IN )q"
    R"q((SELECT uid2 FROM friend WHERE uid1 = me())"})q";

// Code "1" is the one that reaches Facebook in these tests. The function stands ahead of the
// fixture, so the bare class name here still means the class under test.
std::shared_ptr<CVChannelAccess> Facebook()
{
    return CVChannelAccess::initWithChannelCode(std::string("1"));
}

// From here on the bare name means this fixture and hides the global class within the namespace,
// so a :: left out below would name the wrong type.
class CVChannelAccess : public testsupport::TempHomeTest {
  protected:
    using UserDone = Recorded<::CVChannelAccess::UserCompletion>;
    using FriendsDone = Recorded<::CVChannelAccess::BuddyListCompletion>;
    using DialogDone = Recorded<::CVChannelAccess::DialogCompletion>;

    // Each test has its own script, so the call counts and indexes checked below start at zero.
    testsupport::FacebookScript m_facebook;
};

// The key handed in by the caller becomes userKey, and the uid of the row becomes channelUserKey;
// the two are not mixed up even though both are texts.
TEST_F(CVChannelAccess, TheUserQueryReadsTheFirstRowUnderTheCallersKey)
{
    // The first uid is a number and is expected back as the text "100042". The second row must
    // leave no trace.
    m_facebook.FqlRows(Parsed(R"([{"uid": 100042, "name": "Neo", "pic_square": "https://graph.example/n.jpg",
                                   "email": "neo@example.com"},
                                  {"uid": "7", "name": "Second"}])"));
    UserDone done;
    Facebook()->getChannelUser_completion(std::string("1001"), done.Callback());
    EXPECT_EQ(0, done.Calls()); // on a later turn
    ASSERT_TRUE(done.Wait());
    EXPECT_TRUE(done.Arg<0>());
    const std::shared_ptr<CVChannelUser>& user = done.Arg<1>();
    ASSERT_TRUE(user);
    EXPECT_EQ(std::optional<std::string>("1001"), user->userKey());
    EXPECT_EQ(std::optional<std::string>("100042"), user->channelUserKey());
    // The thumbnail and the phone number are empty texts while the other unfilled fields are null,
    // so the description tells "empty" from "not given". The email does not appear in it.
    EXPECT_EQ("<CVProfile : nickname(Neo), profileImageUrl(https://graph.example/n.jpg), profileThumbnailImageUrl(), "
              "aboutMe((null)), phoneNumber(), isAppUser((null)), pinId((null)), hashedUserKey((null)), "
              "messageBlocked((null)), friendNickname((null)), supportedDevice((null)), messageUserKey((null))>",
              user->profile()->description());
    // Comparing the whole list also proves that one query was enough.
    EXPECT_EQ(std::vector<std::string>{kUserCall}, m_facebook.Calls());
}

// Runs with one row and with 250, where a page limit or a changed order would show.
TEST_F(CVChannelAccess, FriendsKeepTheRowOrderWithTheirAppUserFlag)
{
    for (int count : {1, 250}) {
        SCOPED_TRACE(count);
        m_facebook.FqlRows(testsupport::FacebookScript::FriendRows(count));
        FriendsDone done;
        Facebook()->getChannelBuddyList(done.Callback());
        ASSERT_TRUE(done.Wait());
        EXPECT_TRUE(done.Arg<0>());
        ASSERT_TRUE(done.Arg<1>());
        const CVChannelUserList& friends = *done.Arg<1>();
        ASSERT_EQ(static_cast<size_t>(count), friends.size());
        // Row n sits at index n - 1 and has the uid 100000 + n, so the first friend is 100001.
        // Every third row is an app user, beginning with n = 1, then 4 and 7.
        for (int n = 1; n <= count; ++n) {
            const std::shared_ptr<CVChannelUser>& user = friends[n - 1];
            // No caller's key exists for a friend, so the field is an empty text and not null.
            EXPECT_EQ(std::optional<std::string>(""), user->userKey());
            EXPECT_EQ(std::to_string(100000 + n), user->channelUserKey().value_or("(null)"));
            EXPECT_EQ("Friend " + std::to_string(n), user->profile()->nickname().value_or("(null)"));
            EXPECT_EQ((n - 1) % 3 == 0 ? "1" : "0", user->profile()->isAppUser().value_or("(null)"));
            EXPECT_EQ(std::optional<std::string>(""), user->profile()->profileThumbnailImageUrl());
            EXPECT_EQ(std::optional<std::string>(""), user->profile()->phoneNumber());
        }
        // The script goes on collecting calls over both rounds, so only the last one belongs to
        // this round.
        EXPECT_EQ(kFriendsCall, m_facebook.Calls().back());
    }
}

// The flag tells whether the query ran, not whether it found someone. Missing rows, a missing
// "data" and a "data" of the wrong type all give true with an absent user and list; only the Graph
// error gives false.
TEST_F(CVChannelAccess, AnEmptyResultRanButFoundNobodyAndAnErrorFailed)
{
    const struct {
        const char* name;
        Json::Value result; // null: a Graph error
        bool success;
    } cases[] = {
        {"no rows", Parsed(R"({"data": []})"), true},
        {"no data", Parsed(R"({"paging": {}})"), true},
        {"data not a list", Parsed(R"({"data": {"uid": 1}})"), true},
        {"graph error", Json::Value(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.result.isNull())
            m_facebook.GraphError("/fql", 190, "expired");
        else
            m_facebook.GraphResult("/fql", c.result);
        UserDone user;
        FriendsDone friends;
        // Both queries go to /fql, so the one scripted answer serves them both.
        Facebook()->getChannelUser_completion(std::string("1001"), user.Callback());
        Facebook()->getChannelBuddyList(friends.Callback());
        ASSERT_TRUE(user.Wait());
        ASSERT_TRUE(friends.Wait());
        EXPECT_EQ(c.success, user.Arg<0>());
        EXPECT_FALSE(user.Arg<1>());
        EXPECT_EQ(c.success, friends.Arg<0>());
        EXPECT_FALSE(friends.Arg<1>());
    }
}

// The completions are counted straight after each call without waiting, because a refusal has to
// arrive before the call returns.
TEST_F(CVChannelAccess, OtherChannelCodesAreRefusedWithoutReachingFacebook)
{
    // Rows are ready, so a query that slipped through would have something to deliver.
    m_facebook.FqlRows(testsupport::FacebookScript::FriendRows(3));
    for (const char* code : {"0", "2", "360"}) {
        SCOPED_TRACE(code);
        std::shared_ptr<::CVChannelAccess> access = ::CVChannelAccess::initWithChannelCode(std::string(code));
        UserDone user;
        access->getChannelUser_completion(std::string("1001"), user.Callback());
        ASSERT_EQ(1, user.Calls());
        EXPECT_FALSE(user.Arg<0>());
        EXPECT_FALSE(user.Arg<1>());

        FriendsDone friends;
        access->getChannelBuddyList(friends.Callback());
        ASSERT_EQ(1, friends.Calls());
        EXPECT_FALSE(friends.Arg<0>());
        EXPECT_FALSE(friends.Arg<1>());

        // The code argument of execute is not consulted: the object's own code decides.
        Recorded<::CVChannelAccess::ResultCompletion> executed;
        access->execute_parameters_extra_channelCode_completion(0, Json::Value(), Json::Value(), std::string("1"),
                                                                executed.Callback());
        ASSERT_EQ(1, executed.Calls());
        EXPECT_EQ("81921 This Channel Code is not available", Outcome(executed.Arg<0>()));
        DialogDone informed;
        // Type 1 here and type 0 above give the same refusal, so the channel code is judged
        // without regard to the dialog type.
        access->execute_parameters_extraInfos_channelCode_completion(1, Json::Value(), Json::Value(), std::string("1"),
                                                                     informed.Callback());
        ASSERT_EQ(1, informed.Calls());
        EXPECT_EQ("81921 This Channel Code is not available", Outcome(informed.Arg<0>()));
        EXPECT_EQ("REVAVURI_ZAZ", informed.Arg<0>()->domain().value_or("(null)"));
        EXPECT_TRUE(informed.Arg<1>().isNull());
    }
    // Gives a call that was merely put off the time to reach the script before the list is
    // checked.
    communitytest::RunTurns(0.05);
    EXPECT_TRUE(m_facebook.Calls().empty());
}

// Type 0 opens the request dialog and type 1 the feed dialog. An error gives 65537, and a dialog
// not completed gives 69635. A completed one succeeds only if its URL has the id of its own kind,
// "request" or "post_id"; otherwise it counts as canceled.
TEST_F(CVChannelAccess, DialogOutcomesBecomeResultsAndParameters)
{
    // In "request=123&to%5B0%5D=9" the id 123 becomes the message and the escaped key comes out as
    // "to[0]". In "post_id=55_66#_=_" the fragment is cut off, which leaves 55_66.
    const struct {
        const char* name;
        int type;
        std::function<void(testsupport::FacebookScript&)> script;
        const char* outcome;
        const char* params; // JSON, or "" for none
    } cases[] = {
        {"request error", 0, [](auto& s) { s.DialogError("apprequests", 4, "denied"); }, "65537 Error sending request",
         ""},
        {"feed error", 1, [](auto& s) { s.DialogError("feed", 4, "denied"); }, "65537 Error publishing story", ""},
        {"request not completed", 0, [](auto& s) { s.DialogNotCompleted("apprequests"); }, "69635 User canceled", ""},
        {"feed not completed", 1, [](auto& s) { s.DialogNotCompleted("feed"); }, "69635 User canceled story publishing",
         ""},
        {"request completed", 0,
         [](auto& s) { s.DialogCompleted("apprequests", "fbconnect://success?request=123&to%5B0%5D=9"); }, "0 123",
         R"({"request": "123", "to[0]": "9"})"},
        {"request completed without an id", 0, [](auto& s) { s.DialogCompleted("apprequests", "fbconnect://success"); },
         "69635 User canceled", ""},
        {"request completed with a post id only", 0,
         [](auto& s) { s.DialogCompleted("apprequests", "fbconnect://success?post_id=5"); }, "69635 User canceled", ""},
        {"feed completed", 1, [](auto& s) { s.DialogCompleted("feed", "fbconnect://success?post_id=55_66#_=_"); },
         "0 55_66", R"({"post_id": "55_66"})"},
        {"feed completed without a post id", 1,
         [](auto& s) { s.DialogCompleted("feed", "fbconnect://success?request=123"); },
         "69635 User canceled story publishing", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.script(m_facebook);
        // Watches the object without owning it, to see when the last owner lets go.
        std::weak_ptr<::CVChannelAccess> alive;
        DialogDone done;
        {
            // The only reference held by the test ends with this block, so whatever keeps the
            // object afterwards is the pending dialog.
            std::shared_ptr<::CVChannelAccess> access = Facebook();
            alive = access;
            access->execute_parameters_extraInfos_channelCode_completion(c.type, Parsed(R"({"data": "gift"})"),
                                                                         Parsed(R"({"title": "T", "message": "M"})"),
                                                                         std::nullopt, done.Callback());
        }
        EXPECT_FALSE(alive.expired()); // the dialog keeps it
        EXPECT_EQ(0, done.Calls());
        ASSERT_TRUE(done.Wait());
        // Once the completion has run, nothing may hold the object any longer; a reference kept by
        // the dialog would show here as a leak.
        EXPECT_TRUE(alive.expired());
        EXPECT_EQ(c.outcome, Outcome(done.Arg<0>()));
        // The first character decides: an empty text means that null parameters are expected.
        EXPECT_EQ(*c.params ? Parsed(c.params) : Json::Value(), done.Arg<1>());
    }
    const std::vector<std::string> calls = m_facebook.Calls();
    // Nine cases, one dialog each. The first two entries come from the two error cases and show
    // that the title and message go to the request dialog only.
    ASSERT_EQ(9u, calls.size());
    EXPECT_EQ(R"(dialog apprequests {"message":"M","parameters":{"data":"gift"},"title":"T"})", calls[0]);
    EXPECT_EQ(R"(dialog feed {"parameters":{"data":"gift"}})", calls[1]);
}

TEST_F(CVChannelAccess, TheResultOnlyExecuteAndTheDirectDialogsAnswerTheSameWay)
{
    // This one answer is used twice, by the execute call and by the direct request below.
    m_facebook.DialogCompleted("apprequests", "fbconnect://success?request=77");
    m_facebook.DialogNotCompleted("feed");
    Recorded<::CVChannelAccess::ResultCompletion> executed;
    Facebook()->execute_parameters_extra_channelCode_completion(0, Json::Value(), Json::Value(), std::nullopt,
                                                                executed.Callback());
    ASSERT_TRUE(executed.Wait());
    EXPECT_EQ("0 77", Outcome(executed.Arg<0>()));

    DialogDone request;
    Facebook()->sendMessageFacebook_title_message_completion(Json::Value(), std::nullopt, std::string("hello"),
                                                             request.Callback());
    DialogDone feed;
    Facebook()->shareSnsFacebook_completion(Json::Value(), feed.Callback());
    ASSERT_TRUE(request.Wait());
    ASSERT_TRUE(feed.Wait());
    EXPECT_EQ("0 77", Outcome(request.Arg<0>()));
    EXPECT_EQ("69635 User canceled story publishing", Outcome(feed.Arg<0>()));
    // Index 1, since the execute call was recorded first. The title that was not given arrives as
    // null and is not left out.
    EXPECT_EQ(R"(dialog apprequests {"message":"hello","parameters":null,"title":null})", m_facebook.Calls()[1]);
}

// A type other than 0 and 1 is dropped silently, so a caller that waits for the completion would
// wait without end.
TEST_F(CVChannelAccess, AnotherExecuteTypeStartsNothingAndNeverCompletes)
{
    // Scripted so that a dialog opened by mistake would complete and be counted.
    m_facebook.DialogCompleted("apprequests", "fbconnect://success?request=1");
    DialogDone done;
    Facebook()->execute_parameters_extraInfos_channelCode_completion(2, Json::Value(), Json::Value(), std::nullopt,
                                                                     done.Callback());
    communitytest::RunTurns(0.05);
    EXPECT_EQ(0, done.Calls());
    EXPECT_TRUE(m_facebook.Calls().empty());
}

// Pairs split at "&", and a part without "=" is dropped. In "a=1=2" the value ends at the second
// "=", and of two equal keys the last one wins. Only values are unescaped, "+" stays as it is, and
// a value whose escapes are broken or not valid UTF-8 is kept in its raw form.
TEST_F(CVChannelAccess, ParseUrlParamsKeepsKeysAndUnescapesValues)
{
    const struct {
        std::optional<std::string> query;
        const char* expected;
    } cases[] = {
        {std::nullopt, "{}"},
        {std::string(""), "{}"},
        {std::string("a=1&b=2"), R"({"a": "1", "b": "2"})"},
        {std::string("a=1&a=2"), R"({"a": "2"})"},
        {std::string("a=1=2"), R"({"a": "1"})"},
        {std::string("to%5B0%5D=%5B9%5D"), R"({"to%5B0%5D": "[9]"})"},
        {std::string("name=J%C3%BCrgen+K"), R"({"name": "Jürgen+K"})"},
        {std::string("a&b=2&"), R"({"b": "2"})"},
        {std::string("a=&=3"), R"({"a": "", "": "3"})"},
        {std::string("bad=%FF&broken=%4"), R"({"bad": "%FF", "broken": "%4"})"},
    };
    std::shared_ptr<::CVChannelAccess> access = Facebook();
    for (const auto& c : cases) {
        // Keeps the absent query apart from the empty one in a failure message.
        SCOPED_TRACE(c.query.value_or("(absent)"));
        EXPECT_EQ(Parsed(c.expected), access->parseURLParams(c.query));
    }
}

} // namespace
