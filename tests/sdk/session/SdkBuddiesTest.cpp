/*
 * Runs the dispatcher's buddy, message and story operations against the publisher fake and
 * scripted Kakao and Facebook clients, and compares the answers, the requests sent and the count
 * events logged. A case scripts the channel, starts a session with that channel's name, or with
 * none for the publisher's own, then calls an operation and pumps replies until its completion has
 * run. Lists and log records are turned into short text, so one comparison covers keys, order and
 * null fields. Events reach the log apart from the answer, so a case that expects none lets the
 * log settle before it looks.
 */
#include "sdk/community/CVBuddyList.h"
#include "sdk/community/CVProfile.h"
#include "sdk/session/CVManager.h"
#include "sdk/session/CVMessage.h"
#include "tests/sdk/session/SdkPeopleTest.h"
#include "tests/support/app/standins/FacebookScript.h"
#include "tests/support/app/standins/KakaoScript.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

using sessiontest::Answer;
using sessiontest::Parsed;
using sessiontest::RunTurns;
using Text = std::optional<std::string>;

// "key/messageUserKey/friendNickname" of each user.
std::string Users(const std::optional<CVUserList>& users)
{
    // A missing list gives "(none)" and an empty one gives "", so a comparison tells the two
    // apart.
    if (!users)
        return "(none)";
    std::string text;
    // An empty field leaves nothing between the slashes while a null one prints "(null)":
    // "/100002/Friend 2" has an empty key, "2001/(null)/(null)" has no profile values.
    for (const std::shared_ptr<CVUser>& user : *users)
        text += (text.empty() ? "" : " ") + user->userKey().value_or("(null)") + "/" +
                user->profile()->messageUserKey().value_or("(null)") + "/" +
                user->profile()->friendNickname().value_or("(null)");
    return text;
}

// Lists of the variant's other kind are reduced to a marker, so a test expecting converted users
// fails with readable text.
std::string Users(const std::optional<CVManager::PeopleList>& people)
{
    // The explicit optional selects the overload above; a bare CVUserList would convert to either
    // parameter type and make the call ambiguous.
    if (people && std::holds_alternative<CVUserList>(*people))
        return Users(std::optional<CVUserList>(std::get<CVUserList>(*people)));
    return people ? "(channel users)" : "(none)";
}

// The buddies' count event as "<played> <unplayed> <channel>".
std::string CountEvent(const testsupport::PublisherLogRecord& record)
{
    // One played buddy and two others on the Facebook channel read "1 2 002"; the cases below
    // expect 001 for the publisher and 003 for Kakao.
    return record.details["PlayBuddy_CNT"].asString() + " " + record.details["UnplayBuddy_CNT"].asString() + " " +
           record.details["ChannelCode"].asString();
}

// Stands in for Answer where an operation delivers two lists, since Answer records a single value.
// A missing message becomes empty text here, not "(null)".
struct ChannelBuddies {
    int calls = 0;
    std::string result;
    std::optional<CVManager::PeopleList> played;
    std::optional<CVManager::PeopleList> unplayed;
};

class SdkBuddies : public sessiontest::SdkPeopleTest {
  protected:
    // A timeout is a non-fatal failure, so the answer is returned even then, with a null list;
    // callers assert the value before they dereference it. Copies of an Answer share one state,
    // which makes returning it by value sound.
    static Answer<std::shared_ptr<CVBuddyList>> Buddies(bool corvane)
    {
        Answer<std::shared_ptr<CVBuddyList>> answer;
        if (corvane)
            Manager().getCorvaneBuddies(answer.Completion());
        else
            Manager().getBuddies(answer.Completion());
        EXPECT_TRUE(answer.Wait());
        return answer;
    }

    static std::shared_ptr<ChannelBuddies> ChannelList(const char* code)
    {
        // The completion holds its own reference, so a reply arriving after the wait has timed out
        // still writes to living memory.
        auto answer = std::make_shared<ChannelBuddies>();
        Manager().getChannelBuddyList_completion(
            std::string(code),
            [answer](const CVManager::ResultPtr& result, const std::optional<CVManager::PeopleList>& played,
                     const std::optional<CVManager::PeopleList>& unplayed) {
                ++answer->calls;
                answer->result = std::to_string(result->response()) + " " + result->message().value_or("");
                answer->played = played;
                answer->unplayed = unplayed;
            });
        EXPECT_TRUE(testsupport::ReplyPump::Until([answer] { return answer->calls > 0; }, nullptr));
        return answer;
    }

    // Buddy 2002 is in both lists and 2001 only in the first, which gives one played and one
    // unplayed buddy. The play list carries no nickname, so the "Morph" expected for a played
    // buddy can only stem from the first list.
    void SetPublisherBuddies()
    {
        m_publisher.Community().SetBuddies(
            Parsed(R"([{"cn": "2001", "nickname": "Trin"}, {"cn": "2002", "nickname": "Morph"}])"));
        m_publisher.Community().SetPlayBuddies(Parsed(R"([{"cn": "2002"}])"));
    }

    static std::string LastKakaoRequest(const testsupport::KakaoScript& kakao)
    {
        // Calling back() on an empty vector is undefined, so having no request is reported as
        // text.
        const std::vector<std::string> requests = kakao.Requests();
        return requests.empty() ? "(none)" : requests.back();
    }

    static Answer<Json::Value> Send(const CVMessage& message)
    {
        Answer<Json::Value> answer;
        Manager().sendMessage_completion(message, answer.Completion());
        EXPECT_TRUE(answer.Wait());
        return answer;
    }
};

// The second friend has no nickname and must show it as null, not as empty. The null second
// argument of Friends stands for a missing list of players, which must still produce an empty
// played list and not an absent one.
TEST_F(SdkBuddies, KakaoBuddiesAreConvertedAndAMissingPlayedListCountsZero)
{
    testsupport::KakaoScript kakao;
    kakao.StartAuthenticated("p");
    kakao.Friends(Parsed(R"([{"user_id": "f1", "friend_nickname": "F"}, {"user_id": "f2"}])"), Json::Value());
    StartWithToken(std::string("kakao"));
    // In Kakao mode both queries are expected to give the same lists, so one set of expectations
    // serves both.
    for (bool corvane : {false, true}) {
        const auto answer = Buddies(corvane);
        EXPECT_EQ("0 Success", answer.Text());
        ASSERT_TRUE(answer.Value());
        EXPECT_EQ("", Users(answer.Value()->playedList()));
        EXPECT_EQ("f1/f1/F f2/f2/(null)", Users(answer.Value()->unPlayedList()));
    }
    // Each pass of the loop writes one count event, hence two.
    const auto events = Events(101, 1, 2);
    ASSERT_EQ(2u, events.size());
    EXPECT_EQ("0 2 003", CountEvent(events[1]));
}

// Friends without a publisher account stay in the list with an empty key, and the Facebook id is
// what messages are addressed to.
TEST_F(SdkBuddies, FacebookFriendsBecomeUsersAddressedByTheirFacebookIds)
{
    testsupport::FacebookScript facebook;
    facebook.StartOpen("fb-token");
    facebook.FqlRows(testsupport::FacebookScript::FriendRows(3));
    // Ties Facebook id 100001 to publisher user 2001. Of the three friends, only this one
    // therefore gets a key: "2001/100001/Friend 1", against "/100002/Friend 2".
    m_publisher.Community().AddChannelUser("1", "100001", "2001");
    StartWithToken(std::string("facebook"));
    const auto answer = Buddies(false);
    EXPECT_EQ("0 Success", answer.Text());
    ASSERT_TRUE(answer.Value());
    EXPECT_EQ("2001/100001/Friend 1", Users(answer.Value()->playedList()));
    EXPECT_EQ("/100002/Friend 2 /100003/Friend 3", Users(answer.Value()->unPlayedList()));
    EXPECT_EQ("1 2 002", CountEvent(Events(101, 1).at(0)));

    // The publisher's own query takes the community's buddy list on every channel.
    SetPublisherBuddies();
    const auto own = Buddies(true);
    ASSERT_TRUE(own.Value());
    EXPECT_EQ("2002/2002/Morph", Users(own.Value()->playedList()));
}

// Completed means that each buddy's own key also serves as its message key and that the nickname
// is filled in.
TEST_F(SdkBuddies, PublisherBuddiesAreCompletedAndCounted)
{
    StartWithToken();
    SetPublisherBuddies();
    const auto answer = Buddies(false);
    EXPECT_EQ("0 Success", answer.Text());
    ASSERT_TRUE(answer.Value());
    EXPECT_EQ("2002/2002/Morph", Users(answer.Value()->playedList()));
    EXPECT_EQ("2001/2001/Trin", Users(answer.Value()->unPlayedList()));
    // The buddy data names no pin id, and the profile is expected to hold an empty string for it,
    // not null.
    EXPECT_EQ(Text(""), (*answer.Value()->unPlayedList())[0]->profile()->pinId());
    EXPECT_EQ("1 1 001", CountEvent(Events(101, 1).at(0)));
}

// The session runs on the publisher's channel throughout, so the differences between the cases
// come from the code passed in. Both publisher codes give users with a bare key, but only
// "corvanes" writes an event; "1" fetches and converts the Facebook friends. No channel user is
// registered here, so even the played friend 100001 has an empty key.
TEST_F(SdkBuddies, AGivenChannelCodeDecidesConversionAndEvent)
{
    testsupport::FacebookScript facebook;
    facebook.StartOpen("fb-token");
    facebook.FqlRows(testsupport::FacebookScript::FriendRows(3));
    StartWithToken();
    SetPublisherBuddies();
    const struct {
        const char* code;
        const char* played;
        const char* unplayed;
        const char* event; // none: no event
    } cases[] = {
        {"corvanes", "2002/(null)/(null)", "2001/(null)/(null)", "1 1 001"},
        {"corvane", "2002/(null)/(null)", "2001/(null)/(null)", nullptr},
        {"1", "/100001/Friend 1", "/100002/Friend 2 /100003/Friend 3", "1 2 002"},
    };
    // Running total of the events expected so far: 1 after the first case, still 1 after the
    // second, 2 after the third.
    size_t events = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        const auto answer = ChannelList(c.code);
        EXPECT_EQ("0 Success", answer->result);
        EXPECT_EQ(c.played, Users(answer->played));
        EXPECT_EQ(c.unplayed, Users(answer->unplayed));
        events += c.event ? 1 : 0;
        // Asks for the expected total first, then reads again with a count of 0 and compares the
        // sizes, so that a surplus event shows up as well as a missing one.
        Events(101, 1, events);
        const auto written = Events(101, 1, 0);
        ASSERT_EQ(events, written.size());
        if (c.event) {
            EXPECT_EQ(c.event, CountEvent(written.back()));
        }
    }
}

// Covers refusal on another channel, delivery of the raw dictionary, and a Kakao failure, in that
// order within one fixture.
TEST_F(SdkBuddies, TheKakaoBuddyDictionaryIsPassedOnAsDeliveredAndOnlyInKakaoMode)
{
    StartWithToken();
    Answer<Json::Value> refused;
    Manager().getChannelBuddyList(refused.Completion());
    ASSERT_TRUE(refused.Wait());
    // Wait returns after the first completion; the extra turns give a second one time to appear
    // before the calls are counted.
    RunTurns(0.2);
    EXPECT_EQ(1, refused.Calls());
    EXPECT_EQ("81921 This API funtion(getChannelBuddyList) is not supported.", refused.Text());

    testsupport::KakaoScript kakao;
    kakao.StartAuthenticated("p");
    // The first list holds all friends and the second those who play, which gives the "1 2 003"
    // checked below.
    kakao.Friends(Parsed(R"([{"user_id": "f1"}, {"user_id": "f2"}])"), Parsed(R"([{"user_id": "a1"}])"));
    StartWithToken(std::string("kakao"));
    Answer<Json::Value> delivered;
    Manager().getChannelBuddyList(delivered.Completion());
    ASSERT_TRUE(delivered.Wait());
    EXPECT_EQ("a1", delivered.Value()["app_friends_info"][0]["user_id"].asString());
    EXPECT_EQ("1 2 003", CountEvent(Events(101, 1).at(0)));

    // Kakao's code and message are passed on unchanged, the value is null, and the event count
    // stays at the 1 written by the successful query.
    kakao.FriendsFail(8, "offline");
    Answer<Json::Value> failed;
    Manager().getChannelBuddyList(failed.Completion());
    ASSERT_TRUE(failed.Wait());
    EXPECT_EQ("8 offline", failed.Text());
    EXPECT_TRUE(failed.Value().isNull());
    testsupport::PublisherLogRecords::Settled(m_publisher, 0.3);
    EXPECT_EQ(1u, Events(101, 1, 0).size());
}

// A community refusal is reported as 65538 with the service's code in the message, and an
// unreachable service as 65539. Activation differs: it reports 65538 with the platform's code even
// when the network is gone.
TEST_F(SdkBuddies, CommunityCodesBecomeResults)
{
    StartWithToken();
    m_publisher.Community().SetBuddies(Parsed(R"([{"cn": "2001"}])"));
    // Joins the result and the value, as in "0 Success / true", so that a failure which still
    // answers true is noticed.
    const auto remove = [](const char* key) {
        Answer<bool> answer;
        Manager().deleteBuddy_completion(key, answer.Completion());
        EXPECT_TRUE(answer.Wait());
        return answer.Text() + " / " + (answer.Value() ? "true" : "false");
    };
    EXPECT_EQ("0 Success / true", remove("2001"));
    EXPECT_EQ("65538 Community error code: 404 / false", remove("9999"));

    Answer<Json::Value> added;
    Manager().addBuddy_completion("2005", added.Completion());
    ASSERT_TRUE(added.Wait());
    EXPECT_EQ("0 Success", added.Text());
    EXPECT_TRUE(added.Value().isString()) << "the sequence as text";
    testsupport::PublisherLogRecords::Settled(m_publisher, 0.3);
    EXPECT_TRUE(Events(101, 5, 0).empty()) << "the community's operations write no event";

    // Every request after this point fails on the network, so the successful operations must come
    // before it.
    m_publisher.Stop();
    EXPECT_EQ("65539 Network unavailable / false", remove("2001"));
    Answer<int> count;
    Manager().getBuddyCount(count.Completion());
    Answer<bool> activated;
    Manager().setActivate_completion(true, activated.ResultOnly());
    ASSERT_TRUE(count.Wait() && activated.Wait());
    EXPECT_EQ("65539 Network unavailable", count.Text());
    EXPECT_EQ(0, count.Value());
    EXPECT_EQ("65538 Community error code: -1004", activated.Text()) << "activation reports the platform's code";
}

// With a template, the message text moves into metaInfo beside the tag's entries and the message
// field is null. Without one, the text is sent plainly, and tag and address are dropped. An empty
// template id or address counts as absent and is sent as null.
TEST_F(SdkBuddies, KakaoMessagesTakeTheirKindFromTemplateAndAddress)
{
    testsupport::KakaoScript kakao;
    kakao.StartAuthenticated("p");
    StartWithToken(std::string("kakao"));
    CVMessage message;
    message.setTo(std::string("k-9"));
    message.setTemplateId(std::string("t-1"));
    message.setExecuteUrl(std::string(""));
    message.setMessage(std::string("come"));
    message.setTag(Parsed(R"({"level": "3"})"));
    const struct {
        const char* name;
        Text templateId;
        Text executeUrl;
        const char* request;
    } cases[] = {
        {"template, empty address", Text("t-1"), Text(""),
         R"(sendLinkMessage {"executeUrl":null,"message":null,"metaInfo":{"level":"3","message":"come"},)"
         R"("receiverId":"k-9","templateId":"t-1"})"},
        {"template and address", Text("t-1"), Text("app://open"),
         R"(sendLinkMessage {"executeUrl":"app://open","message":null,"metaInfo":{"level":"3","message":"come"},)"
         R"("receiverId":"k-9","templateId":"t-1"})"},
        {"no template", Text(""), Text("app://open"),
         R"(sendLinkMessage {"executeUrl":null,"message":"come","metaInfo":null,"receiverId":"k-9","templateId":null})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // One message object serves all cases; only these two fields change, while receiver, text
        // and tag stay as set above.
        message.setTemplateId(c.templateId);
        message.setExecuteUrl(c.executeUrl);
        EXPECT_EQ("0 Success", Send(message).Text());
        EXPECT_EQ(c.request, LastKakaoRequest(kakao));
    }
    const auto events = Events(101, 2, 3);
    ASSERT_EQ(3u, events.size());
    // Records may arrive in any order; only the template with an address carries one.
    std::vector<std::string> addresses;
    for (const auto& event : events)
        addresses.push_back(event.details["ExecuteUri"].asString());
    std::sort(addresses.begin(), addresses.end());
    EXPECT_EQ((std::vector<std::string>{"", "", "app%3A%2F%2Fopen"}), addresses);
}

TEST_F(SdkBuddies, FacebookAndPublisherMessages)
{
    testsupport::FacebookScript facebook;
    // The request id in the address that closes the dialog becomes the result's message, hence "0
    // 77" below.
    facebook.DialogCompleted("apprequests", "fbconnect://success?request=77");
    facebook.StartOpen("fb-token");
    StartWithToken(std::string("facebook"));
    CVMessage message;
    message.setTo(std::string("100002"));
    message.setTitle(std::string("T"));
    message.setMessage(std::string("come"));
    const auto dialog = Send(message);
    EXPECT_EQ("0 77", dialog.Text());
    EXPECT_EQ(0, dialog.Value()["code"].asInt());
    ASSERT_FALSE(facebook.Calls().empty());
    EXPECT_NE(std::string::npos, facebook.Calls().back().find(R"("to":"100002")")) << facebook.Calls().back();

    // Starts again on the publisher's channel; the same message then goes out as a talk to user
    // 1002.
    StartWithToken();
    message.setTo(std::string("1002"));
    const auto talk = Send(message);
    EXPECT_EQ("0 Success", talk.Text());
    EXPECT_EQ(Parsed(R"({"domain": "corvanes", "code": 0, "description": "Success"})"), talk.Value());
    // The "{}" fallback keeps the parse valid when there is no plain text, so the failure appears
    // in the comparison.
    const Json::Value sent = Parsed(LastCommunityCall().plain.value_or("{}"));
    // The content field is JSON text inside JSON and is parsed a second time. Comparing values,
    // not text, makes the order of members irrelevant.
    EXPECT_EQ(Parsed(R"({"gameCode": "GFK01", "content": "come", "linkType": "moveTo", "linkMessage": "Main"})"),
              Parsed(sent["content"].asString()));
}

TEST_F(SdkBuddies, AStoryPostIsKakaoOnlyAndWritesNoEvent)
{
    StartWithToken();
    Answer<Json::Value> refused;
    Manager().storyPost_completion(Json::Value(Json::objectValue), refused.Completion());
    // The refusal must not run inside the call itself; it arrives on a later turn of the loop, and
    // exactly once.
    EXPECT_EQ(0, refused.Calls());
    ASSERT_TRUE(refused.Wait());
    RunTurns(0.2);
    EXPECT_EQ(1, refused.Calls());
    EXPECT_EQ("81921 This API funtion(storyPost) is not supported.", refused.Text());

    testsupport::KakaoScript kakao;
    kakao.StartAuthenticated("p");
    StartWithToken(std::string("kakao"));
    Answer<Json::Value> posted;
    Manager().storyPost_completion(Parsed(R"({"text": "hi"})"), posted.Completion());
    ASSERT_TRUE(posted.Wait());
    EXPECT_EQ("0 Success", posted.Text());
    testsupport::PublisherLogRecords::Settled(m_publisher, 0.3);
    EXPECT_TRUE(Events(101, 3, 0).empty());
}

// No session is started here, so the dispatcher has no community client to ask.
TEST_F(SdkBuddies, WithoutTheCommunityClientBuddyQueriesAnswerOnce)
{
    Answer<std::shared_ptr<CVBuddyList>> buddies;
    Manager().getBuddies(buddies.Completion());
    Answer<bool> contacts;
    Manager().addBuddyOnContacts(contacts.ResultOnly());
    Answer<std::optional<CVUserList>> blocked;
    Manager().getBlockBuddyList(blocked.Completion());
    ASSERT_TRUE(buddies.Wait() && contacts.Wait() && blocked.Wait());
    RunTurns(0.2);
    // Each of the three has answered at least once by now, so a sum of 3 means exactly one answer
    // each.
    EXPECT_EQ(3, buddies.Calls() + contacts.Calls() + blocked.Calls());
    EXPECT_EQ("65538 Community Component is nil", buddies.Text());
    EXPECT_EQ("65538 Community Component is nil", contacts.Text());
    EXPECT_EQ("65538 Community Component is nil", blocked.Text());
}

} // namespace
