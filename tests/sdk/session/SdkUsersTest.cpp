/*
 * Drives the manager's user, search, execute and talk calls against fakes of the publisher, Kakao
 * and Facebook. Where they apply, three results are compared: the answer given to the completion,
 * the request that reached the community service and the event in the publisher's log. The
 * argument of StartWithToken fixes the channel mode, which decides where a call goes or whether it
 * is refused. Answers and events arrive apart from each other, so an answer is waited for before
 * its value is read, and events are awaited by their number.
 */
#include "sdk/community/CVProfile.h"
#include "sdk/core/net/CVResult.h"
#include "sdk/session/CVManager.h"
#include "tests/sdk/session/SdkPeopleTest.h"
#include "tests/support/app/standins/FacebookScript.h"
#include "tests/support/app/standins/KakaoScript.h"

#include <gtest/gtest.h>

namespace {

using sessiontest::Answer;
using sessiontest::Parsed;
using sessiontest::RunTurns;
using Text = std::optional<std::string>;

class SdkUsers : public sessiontest::SdkPeopleTest {
  protected:
    // Returns after the wait, so callers read the text and value directly. A missing answer is
    // only an EXPECT, as gtest's ASSERT macros cannot be used in a function that returns a value.
    std::shared_ptr<Answer<std::shared_ptr<CVUser>>> GetUser(bool corvane)
    {
        auto answer = std::make_shared<Answer<std::shared_ptr<CVUser>>>();
        if (corvane)
            Manager().getCorvaneUser(answer->Completion());
        else
            Manager().getUser(answer->Completion());
        EXPECT_TRUE(answer->Wait());
        return answer;
    }
};

// Both queries send the signed-in key 1001 and nothing else as the plain text, and the profile
// added to the fake comes back with the pin id P-1001.
TEST_F(SdkUsers, ThePublishersPlayerIsLookedUpByTheSessionsKeyAlone)
{
    StartWithToken();
    SignIn();
    AddPlayerProfile();
    for (bool corvane : {false, true}) {
        const auto answer = GetUser(corvane);
        EXPECT_EQ("0 Success", answer->Text());
        ASSERT_TRUE(answer->Value());
        EXPECT_EQ(Text("1001"), answer->Value()->userKey());
        EXPECT_EQ(Text("P-1001"), answer->Value()->profile()->pinId());
        EXPECT_EQ(Text("1001"), answer->Value()->profile()->messageUserKey());
        EXPECT_EQ(Text("1001"), LastCommunityCall().plain);
    }
    // Each pass of the loop writes one event, so the wait is for two. The size is asserted because
    // the next line indexes the second.
    const auto events = Events(100, 1, 2);
    ASSERT_EQ(2u, events.size());
    EXPECT_EQ("001", events[1].details["ChannelCode"].asString());
}

// The channel's fields land in different places: Kakao's user_id becomes the pin id, while
// Facebook's numeric uid becomes the text of messageUserKey and the userKey stays the manager's
// own.
TEST_F(SdkUsers, KakaoAndFacebookUsersArriveConverted)
{
    testsupport::KakaoScript kakao;
    kakao.StartAuthenticated("p");
    kakao.User(Parsed(R"({"user_id": "k-55", "nickname": "kim", "profile_image_url": "http://k/p.png"})"));
    StartWithToken(std::string("kakao"));
    auto kakaoUser = GetUser(false);
    EXPECT_EQ("0 Success", kakaoUser->Text());
    ASSERT_TRUE(kakaoUser->Value());
    EXPECT_EQ(Text("k-55"), kakaoUser->Value()->profile()->pinId());
    EXPECT_EQ(Text("http://k/p.png"), kakaoUser->Value()->profile()->profileThumbnailImageUrl());
    EXPECT_EQ("003", Events(100, 1).at(0).details["ChannelCode"].asString());

    testsupport::FacebookScript facebook;
    facebook.StartOpen("fb-token");
    facebook.FqlRows(Parsed(R"([{"uid": 100042, "name": "Neo", "pic_square": "https://graph.example/n.jpg"}])"));
    StartWithToken(std::string("facebook"));
    // No sign-in runs on this channel here, so the key is set by hand. The scripted row holds only
    // 100042, which lets the check below tell the two keys apart.
    Manager().setUserKey(std::string("1001"));
    auto facebookUser = GetUser(false);
    EXPECT_EQ("0 Success", facebookUser->Text());
    ASSERT_TRUE(facebookUser->Value());
    EXPECT_EQ(Text("1001"), facebookUser->Value()->userKey());
    EXPECT_EQ(Text("100042"), facebookUser->Value()->profile()->messageUserKey());
    EXPECT_EQ(Text("Neo"), facebookUser->Value()->profile()->friendNickname());
    // The publisher's log outlives the restart. The Kakao event is still the first entry, so the
    // Facebook one is awaited as the second and read at index 1.
    EXPECT_EQ("002", Events(100, 1, 2).at(1).details["ChannelCode"].asString());

    // The publisher's own query asks the profile service, also on the Facebook channel.
    AddPlayerProfile();
    const size_t calls = m_publisher.Community().Calls().size();
    EXPECT_EQ(Text("1001"), GetUser(true)->Value()->userKey());
    EXPECT_EQ(calls + 1, m_publisher.Community().Calls().size());
}

// The sign-in succeeds but no profile is added, so the lookup finds nobody. That becomes code
// 65538 with a null user, yet the event is still written.
TEST_F(SdkUsers, ASuccessWithoutUsersIsNoResult)
{
    StartWithToken();
    SignIn();
    const auto answer = GetUser(false);
    EXPECT_EQ("65538 No result, user information", answer->Text());
    EXPECT_FALSE(answer->Value());
    EXPECT_EQ(1u, Events(100, 1).size());
}

TEST_F(SdkUsers, SearchesJoinTheirValuesAndOnlyKeysAndNumbersWriteEvents)
{
    StartWithToken();
    const struct {
        int type;
        std::vector<std::string> values;
        const char* query;
        const char* plain;
    } cases[] = {
        {0, {"1001", "1002"}, "cn", "1001,1002"},
        {1, {"12-3", "1 23", "45", "0/ /1"}, "mobileNumbers", "123,45,0//1"},
        {2, {"neo@x.org", "neo@x.org", "o@x.org"}, "userId", "neo@x.org"},
        {3, {"P-1001", "1001", "P-7"}, "displayCn", "P-1001,P-7"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        Answer<std::optional<CVUserList>> answer;
        Manager().getUserList_params_completion(c.type, c.values, answer.Completion());
        ASSERT_TRUE(answer.Wait());
        EXPECT_EQ(Text(c.plain), LastCommunityCall().plain);
        EXPECT_NE(std::string::npos, LastCommunityCall().request.query.find(c.query))
            << LastCommunityCall().request.query;
    }
    const auto events = Events(100, 4, 2);
    ASSERT_EQ(2u, events.size());
    // The log numbers the searches one higher than the call does: 0 is logged as 1, and 1 as 2.
    // The two events may arrive in either order, so their sum and difference are checked instead
    // of their positions.
    EXPECT_EQ(3, events[0].details["Type"].asInt() + events[1].details["Type"].asInt()) << "types 1 and 2";
    EXPECT_NE(events[0].details["Type"].asInt(), events[1].details["Type"].asInt());
    // Waiting for two events ends as soon as two exist. This pause gives a third one time to
    // arrive before the count is taken again.
    testsupport::PublisherLogRecords::Settled(m_publisher, 0.3);
    EXPECT_EQ(2u, Events(100, 4, 0).size()) << "e-mail and pin id searches write no event";

    const size_t calls = m_publisher.Community().Calls().size();
    Answer<std::optional<CVUserList>> refused;
    Manager().getUserList_params_completion(4, {"x"}, refused.Completion());
    EXPECT_EQ(0, refused.Calls()) << "answered inside the call";
    ASSERT_TRUE(refused.Wait());
    // A second answer would come in a later turn, so some turns are run before the calls are
    // counted.
    RunTurns(0.2);
    EXPECT_EQ(1, refused.Calls());
    EXPECT_EQ("86017 4 is not supported search type", refused.Text());
    EXPECT_EQ(calls, m_publisher.Community().Calls().size());
}

// The key handed in belongs to someone else and is ignored: with either publisher code the request
// carries the player's own 1001. The channel key comes back as an empty text, not as an absent
// value.
TEST_F(SdkUsers, ThePublisherCodeAnswersThePlayersOwnChannelUser)
{
    StartWithToken();
    SignIn();
    AddPlayerProfile();
    for (const char* code : {"0", "corvane"}) {
        SCOPED_TRACE(code);
        Answer<std::shared_ptr<CVChannelUser>> answer;
        Manager().getChannelUser_channelCode_completion(std::string("someone-else"), std::string(code),
                                                        answer.Completion());
        ASSERT_TRUE(answer.Wait());
        EXPECT_EQ("0 Success", answer.Text());
        EXPECT_EQ(Text("1001"), LastCommunityCall().plain);
        ASSERT_TRUE(answer.Value());
        EXPECT_EQ(Text("1001"), answer.Value()->userKey());
        EXPECT_EQ(Text(""), answer.Value()->channelUserKey());
        EXPECT_EQ("<CVProfile : nickname(Neo), profileImageUrl(http://img/1.png), "
                  "profileThumbnailImageUrl(http://img/1s.png), aboutMe(hello), phoneNumber((null)), "
                  "isAppUser((null)), pinId(P-1001), hashedUserKey((null)), messageBlocked((null)), "
                  "friendNickname(Neo), supportedDevice((null)), messageUserKey(1001)>",
                  answer.Value()->profile()->description());
    }
    // These getters take no completion and are read after the lookups. The thumbnail getter gives
    // the small picture, 1s.png, and the introduction is the profile's aboutMe.
    EXPECT_EQ("Neo", Manager().getNickname());
    EXPECT_EQ("http://img/1s.png", Manager().getThumbnailImageUrl());
    EXPECT_EQ("hello", Manager().getIntroduceText());
}

// Outside Kakao mode the query is refused with the mode's name in the message. In Kakao mode the
// adapter's own code and text, 7 and "expired", pass through unchanged. The single event expected
// at the end counts both halves, so it belongs to the failure.
TEST_F(SdkUsers, TheKakaoDictionaryQueryIsKakaoOnlyAndLogsEvenAFailure)
{
    StartWithToken(std::string("facebook"));
    Answer<Json::Value> refused;
    Manager().getChannelUser(refused.Completion());
    ASSERT_TRUE(refused.Wait());
    EXPECT_EQ("81921 facebook is not supported.", refused.Text());

    testsupport::KakaoScript kakao;
    kakao.UserFails(7, "expired");
    StartWithToken(std::string("kakao"));
    Answer<Json::Value> failed;
    Manager().getChannelUser(failed.Completion());
    ASSERT_TRUE(failed.Wait());
    EXPECT_EQ("7 expired", failed.Text());
    EXPECT_EQ(1u, Events(100, 1).size());
}

// A Kakao code needs Kakao mode and the other codes need any other mode. The mode is fixed at
// start-up, so each row starts the SDK again.
TEST_F(SdkUsers, ExecuteRoutesByChannelCodeAndRefusesTheOtherMode)
{
    const struct {
        const char* auth;
        const char* code;
        const char* message;
    } refusals[] = {
        {"corvanes", "kakao", "not kakao game"},
        {"corvanes", "2", "not kakao game"},
        {"kakao", "facebook", "it is kakao game"},
        {"kakao", "0", "it is kakao game"},
    };
    for (const auto& r : refusals) {
        SCOPED_TRACE(std::string(r.auth) + " " + r.code);
        StartWithToken(std::string(r.auth));
        Answer<Json::Value> withError;
        Manager().execute_parameters_extra_channelCode_completion(0, Json::Value(), Json::Value(), std::string(r.code),
                                                                  withError.Completion());
        Answer<Json::Value> withInfos;
        Manager().execute_parameters_extraInfos_channelCode_completion(0, Json::Value(), Json::Value(),
                                                                       std::string(r.code), withInfos.Completion());
        EXPECT_EQ(0, withError.Calls() + withInfos.Calls()) << "answered inside the call";
        ASSERT_TRUE(withError.Wait() && withInfos.Wait());
        EXPECT_EQ(std::string("86017 ") + r.message, withError.Text());
        EXPECT_EQ(std::string("86017 ") + r.message, withInfos.Text());
        // The variant with the error dictionary gets domain, code and description even for a
        // refusal, while the one with the extra infos gets null. The message is spliced into the
        // JSON text, so a new row must not contain quotes.
        EXPECT_EQ(Parsed(std::string(R"({"domain": "corvanes", "code": 86017, "description": ")") + r.message + "\"}"),
                  withError.Value());
        EXPECT_TRUE(withInfos.Value().isNull());
    }
}

// The two identifiers part ways: Facebook is sent receiverId 100001 as "to", but the first event
// records "game-to". The second variant logs the receivers found in the dialog's result address
// instead, here 100001 and 100002.
TEST_F(SdkUsers, ACommunityExecuteSendsTheReceiverIdAsToButLogsTheGamesTo)
{
    testsupport::FacebookScript facebook;
    facebook.DialogCompleted("apprequests", "fbconnect://success?request=77&to[0]=100001&to[1]=100002");
    StartWithToken();
    const Json::Value parameters = Parsed(R"({"to": "game-to", "receiverId": "100001"})");
    Answer<Json::Value> sent;
    Manager().execute_parameters_extra_channelCode_completion(0, parameters, Parsed(R"({"title": "T"})"),
                                                              std::string("1"), sent.Completion());
    ASSERT_TRUE(sent.Wait());
    EXPECT_EQ("0 77", sent.Text());
    EXPECT_EQ(Parsed(R"({"domain": "corvanes", "code": 0, "description": "77"})"), sent.Value());
    ASSERT_FALSE(facebook.Calls().empty());
    EXPECT_NE(std::string::npos, facebook.Calls().back().find(R"("to":"100001")")) << facebook.Calls().back();
    // Awaiting the first event before the second call fixes the order in which the two are indexed
    // below.
    ASSERT_EQ(1u, Events(101, 2).size());

    Answer<Json::Value> withInfos;
    Manager().execute_parameters_extraInfos_channelCode_completion(0, parameters, Json::Value(), std::string("1"),
                                                                   withInfos.Completion());
    ASSERT_TRUE(withInfos.Wait());
    EXPECT_EQ("100002", withInfos.Value()["to[1]"].asString());

    const auto events = Events(101, 2, 2);
    ASSERT_EQ(2u, events.size());
    EXPECT_EQ(R"(["game-to"])", events[0].details["ReceiverId"].asString());
    EXPECT_EQ(R"(["100001","100002"])", events[1].details["ReceiverId"].asString());
    EXPECT_EQ("002", events[1].details["ChannelCode"].asString());
    // The parameters have no executeurl. JsonCpp also turns a missing member into an empty string,
    // so this holds whether the field is empty or left out.
    EXPECT_EQ("", events[1].details["ExecuteUri"].asString());
}

// The address is percent-encoded before it is logged: in "a=1 b" the equals sign becomes %3D and
// the space %20.
TEST_F(SdkUsers, AKakaoExecuteLogsTheReceiverAndTheEncodedAddress)
{
    testsupport::KakaoScript kakao;
    kakao.StartAuthenticated("p");
    StartWithToken(std::string("kakao"));
    Answer<Json::Value> sent;
    Manager().execute_parameters_extra_channelCode_completion(
        0, Parsed(R"({"messageType": "message", "receiverId": "k-9", "message": "hi", "executeurl": "a=1 b"})"),
        Json::Value(), std::string("kakao"), sent.Completion());
    ASSERT_TRUE(sent.Wait());
    EXPECT_EQ("0 Success", sent.Text());
    const auto events = Events(101, 2);
    ASSERT_EQ(1u, events.size());
    EXPECT_EQ(R"(["k-9"])", events[0].details["ReceiverId"].asString());
    EXPECT_EQ("a%3D1%20b", events[0].details["ExecuteUri"].asString());
    EXPECT_EQ("003", events[0].details["ChannelCode"].asString());
}

// The body is rebuilt, not merged: the caller's serviceCode "other" is replaced by GFK01 and the
// unknown "x" is dropped. Even a single receiver is logged as a JSON array.
TEST_F(SdkUsers, ATalkCarriesTheServiceCodeAndLogsItsReceiver)
{
    StartWithToken();
    Answer<bool> talked;
    Manager().sendTalk_message_object_completion(std::string("1002"), std::string("hello"),
                                                 Parsed(R"({"serviceCode": "other", "x": 1})"), talked.ResultOnly());
    ASSERT_TRUE(talked.Wait());
    EXPECT_EQ("0 Success", talked.Text());
    EXPECT_EQ(Text(R"({"content":"hello","contentType":3,"serviceCode":"GFK01"})"), LastCommunityCall().plain);
    const auto events = Events(101, 2);
    ASSERT_EQ(1u, events.size());
    EXPECT_EQ(R"(["1002"])", events[0].details["ReceiverId"].asString());
    EXPECT_EQ("001", events[0].details["ChannelCode"].asString());
}

TEST_F(SdkUsers, WithoutTheCommunityClientEachQueryAnswersOnce)
{
    // Kakao mode has no community client; before start-up nothing exists.
    for (bool kakaoMode : {false, true}) {
        SCOPED_TRACE(kakaoMode ? "kakao mode" : "before start-up");
        if (kakaoMode)
            StartWithToken(std::string("kakao"));
        Answer<std::optional<CVUserList>> search;
        Manager().getUserList_params_completion(0, {"1001"}, search.Completion());
        Answer<std::shared_ptr<CVChannelUser>> channelUser;
        Manager().getChannelUser_channelCode_completion(std::string("k"), std::string("0"), channelUser.Completion());
        Answer<Json::Value> invites;
        Manager().getInviteListFromPhoneBook(invites.Completion());
        Answer<bool> talk;
        Manager().sendTalk_message_object_completion(std::string("1002"), std::string("hi"), Json::Value(),
                                                     talk.ResultOnly());
        ASSERT_TRUE(search.Wait() && channelUser.Wait() && invites.Wait() && talk.Wait());
        RunTurns(0.2);
        for (const std::string& text : {search.Text(), channelUser.Text(), invites.Text(), talk.Text()})
            EXPECT_EQ("65538 Community Component is nil", text);
        // Each of the four has been waited for, so a total of four means that none of them
        // answered twice.
        EXPECT_EQ(4, search.Calls() + channelUser.Calls() + invites.Calls() + talk.Calls());
        // The remaining two calls do not depend on the community client in Kakao mode: the user
        // comes from the adapter, and an execute with code "1" is refused for its code.
        if (kakaoMode)
            continue;
        Answer<std::shared_ptr<CVUser>> user;
        Manager().getUser(user.Completion());
        Answer<Json::Value> execute;
        Manager().execute_parameters_extra_channelCode_completion(0, Json::Value(), Json::Value(), std::string("1"),
                                                                  execute.Completion());
        ASSERT_TRUE(user.Wait() && execute.Wait());
        EXPECT_EQ("65538 Community Component is nil", user.Text());
        EXPECT_EQ("65538 Community Component is nil", execute.Text());
        EXPECT_EQ(65538, execute.Value()["code"].asInt());
    }
}

} // namespace
