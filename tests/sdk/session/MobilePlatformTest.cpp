/*
 * Exercises the static MobilePlatform operations: what they answer before start-up, how they treat
 * a missing completion or value, and what reaches the fake services after start-up. Calls made
 * with a completion are recorded in a shared Outcome, which the test waits on before it looks at
 * the code, message and values. The refusal tests make their calls without starting the SDK, while
 * the others start it through the fixture first and, where a user is needed, sign in. Several
 * tests rely on answers arriving after the call has returned.
 */
#include "sdk/core/MobilePlatform.h"

#include "port/core/Clock.h"
#include "port/net/CookieStore.h"
#include "sdk/core/net/CVResult.h"
#include "tests/sdk/session/PublicApiTest.h"
#include "tests/support/app/recorders/LogCapture.h"
#include "tests/support/app/standins/FacebookScript.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using sessiontest::Into;
using sessiontest::Outcome;
using sessiontest::RunTurns;
using Text = MobilePlatform::Text;
using OutcomePtr = std::shared_ptr<Outcome>;

class MobilePlatformSuite : public sessiontest::PublicApiTest {};
class MobilePlatformRefusals : public MobilePlatformSuite {};
class MobilePlatformAnswers : public MobilePlatformSuite {};
class MobilePlatformPush : public MobilePlatformSuite {};

// One row of the refusal test. `api` is the name expected inside the refusal message, which may
// differ from the method: signIn_completion is refused as "signInChannel". `call` starts the
// operation and records its answer in the Outcome.
struct CheckedCall {
    const char* api;
    std::function<void(const OutcomePtr&)> call;
};

// Every operation with an access check and a completion, under its API name.
std::vector<CheckedCall> CheckedCalls()
{
    using M = MobilePlatform;
    using People = std::optional<CVUserList>;
    // Captured by value in the lambdas, since they are returned and run after this local has gone.
    const Text code = std::string("facebook");
    return {
        {"signUp", [](const OutcomePtr& o) { M::signUp(Into<const Text&>(o)); }},
        {"signIn", [](const OutcomePtr& o) { M::signIn(Into<const Text&>(o)); }},
        {"signInChannel", [code](const OutcomePtr& o) { M::signIn_completion(code, Into<const Text&>(o)); }},
        {"persistedSignIn", [](const OutcomePtr& o) { M::persistedSignIn(Into<const Text&>(o)); }},
        {"signOut", [code](const OutcomePtr& o) { M::signOut_completion(code, Into<>(o)); }},
        {"disconnectFromChannel",
         [code](const OutcomePtr& o) { M::disconnectFromChannel_completionHandler(code, Into<>(o)); }},
        {"withDraw", [](const OutcomePtr& o) { M::withDraw(Into<>(o)); }},
        {"modifyId", [](const OutcomePtr& o) { M::modifyId(Into<>(o)); }},
        {"modifyPassword", [](const OutcomePtr& o) { M::modifyPassword(Into<>(o)); }},
        {"modifyPhoneNumber", [](const OutcomePtr& o) { M::modifyPhoneNumber(Into<>(o)); }},
        {"setNickname", [](const OutcomePtr& o) { M::setNickname(Into<>(o)); }},
        {"getUserToken", [](const OutcomePtr& o) { M::getUserToken(Into<const Text&>(o)); }},
        {"getPinId", [](const OutcomePtr& o) { M::getPinId(Into<const Text&>(o)); }},
        {"access", [](const OutcomePtr& o) { M::access(Into<const Text&, const Text&>(o)); }},
        {"getUser", [](const OutcomePtr& o) { M::getUser(Into<const std::shared_ptr<CVUser>&>(o)); }},
        {"getUserList", [](const OutcomePtr& o) { M::getUserList_completion({"1001"}, Into<const People&>(o)); }},
        {"getUserList",
         [](const OutcomePtr& o) { M::getUserList_params_completion(1, {"1"}, Into<const People&>(o)); }},
        {"getChannelUserList",
         [code](const OutcomePtr& o) {
             M::getChannelUserList_userKeyList_completion(code, {"k"},
                                                          Into<const std::optional<CVChannelUserList>&>(o));
         }},
        {"getChannelUserFacebook",
         [code](const OutcomePtr& o) {
             // With a channel code the refusal says getChannelUserFacebook; the form without one,
             // next in the table, says getChannelUser.
             M::getChannelUser_completion(code, Into<const std::shared_ptr<CVChannelUser>&>(o));
         }},
        {"getChannelUser", [](const OutcomePtr& o) { M::getChannelUser(Into<const Json::Value&>(o)); }},
        {"getBuddyList", [](const OutcomePtr& o) { M::getBuddyList(Into<const std::shared_ptr<CVBuddyList>&>(o)); }},
        {"addBuddyFromContacts", [](const OutcomePtr& o) { M::addBuddyFromContacts(Into<>(o)); }},
        {"getChannelBuddyList", [](const OutcomePtr& o) { M::getChannelBuddyList(Into<const Json::Value&>(o)); }},
        {"addBuddyFromChannel", [code](const OutcomePtr& o) { M::addBuddyFromChannel_completion(code, Into<>(o)); }},
        {"execute",
         [code](const OutcomePtr& o) {
             M::execute_parameters_extraInfos_channelCode_completion(0, Json::Value(), Json::Value(), code,
                                                                     Into<const Json::Value&>(o));
         }},
        {"sendTalk",
         [](const OutcomePtr& o) {
             M::sendMessage_message_object_completion(std::string("1002"), std::string("hi"), Json::Value(), Into<>(o));
         }},
        {"getInviteList", [](const OutcomePtr& o) { M::getInviteList(Into<const Json::Value&>(o)); }},
        {"getUserLinkedState",
         [](const OutcomePtr& o) { M::getUserLinkedState(Into<const std::shared_ptr<CVUserLinkedState>&>(o)); }},
        {"setUser", [](const OutcomePtr& o) { M::setUser_completion(0, Into<>(o)); }},
    };
}

TEST_F(MobilePlatformRefusals, BeforeStartUpEveryCheckedOperationAnswers81921WithEmptyValues)
{
    for (const CheckedCall& c : CheckedCalls()) {
        SCOPED_TRACE(c.api);
        auto outcome = std::make_shared<Outcome>();
        c.call(outcome);
        // The count is read before any turn has run. Zero here and an answer after Wait show that
        // a refusal comes on a later turn, so callers aren't re-entered from their own call.
        EXPECT_EQ(0, outcome->calls) << "answered inside the call";
        ASSERT_TRUE(outcome->Wait());
        EXPECT_EQ("81921 This API funtion(" + std::string(c.api) + ") is not supported.", outcome->text);
        // An Outcome starts with emptyValues true, so this says something only because the Wait
        // above has shown that the completion ran.
        EXPECT_TRUE(outcome->emptyValues);
    }
    // A request that is not sent can't be waited for, so the loop is given some time in which a
    // late one would show.
    RunTurns(0.3);
    EXPECT_TRUE(m_publisher.Requests().empty()) << "nothing reached a service";
}

TEST_F(MobilePlatformRefusals, TheFirstExecuteFormTurnsTheRefusalIntoAnErrorValue)
{
    auto outcome = std::make_shared<Outcome>();
    Json::Value error;
    // The Outcome keeps only whether the value was empty, so the lambda copies the JSON out before
    // handing it on. It writes to a local, which lives until the Wait below is over.
    MobilePlatform::execute_parameters_extra_channelCode_completion(
        0, Json::Value(), Json::Value(), std::string("0"),
        [&error, record = Into<const Json::Value&>(outcome)](const CVManager::ResultPtr& result,
                                                             const Json::Value& value) {
            error = value;
            record(result, value);
        });
    ASSERT_TRUE(outcome->Wait());
    EXPECT_EQ("81921 This API funtion(execute) is not supported.", outcome->text);
    // The refusal is spread over three members: the code is the bare number 81921, and the
    // description lacks the number that Outcome puts in front of its text.
    EXPECT_EQ("corvanes", error["domain"].asString());
    EXPECT_EQ(81921, error["code"].asInt());
    EXPECT_EQ("This API funtion(execute) is not supported.", error["description"].asString());
}

TEST_F(MobilePlatformRefusals, OperationsWithoutACheckReachTheDispatcherBeforeStartUp)
{
    EXPECT_EQ(11u, MobilePlatform::getVersions().size());

    auto cleared = std::make_shared<Outcome>();
    MobilePlatform::clearKeychainData(Into<>(cleared));
    ASSERT_TRUE(cleared->Wait());
    EXPECT_EQ("0 Success", cleared->text);

    // The coupon module cannot open without a configuration: its failure arrives as
    // "not shown", while the parent form, which is checked, is dropped.
    std::vector<int32_t> codes;
    MobilePlatform::createCouponView_parameters_viewHandler(std::string("corvanes_configuration"),
                                                            Json::Value(Json::objectValue),
                                                            [&codes](int32_t code) { codes.push_back(code); });
    MobilePlatform::createCouponView_parameters_parent(std::string("corvanes_configuration"),
                                                       Json::Value(Json::objectValue), nullptr);
    ASSERT_TRUE(testsupport::ReplyPump::Until([&codes] { return !codes.empty(); }, nullptr));
    // Runs on after the first code, so that a second one would still be seen; the vector must hold
    // the single 2.
    RunTurns(0.3);
    EXPECT_EQ(std::vector<int32_t>{2}, codes);
}

TEST_F(MobilePlatformAnswers, ANilCompletionIsAcceptedAndSignInStillSignsIn)
{
    ASSERT_EQ("0 Success", StartThroughInterface());
    // Taken after start-up, so that only a sign-in caused by the calls below counts.
    const size_t signInsBefore = m_publisher.Accounts().SignIns().size();
    // An empty std::function throws bad_function_call when called, so each operation here has to
    // test its completion before answering.
    MobilePlatform::signIn({});
    MobilePlatform::getUserToken({});
    MobilePlatform::getPinId({});
    MobilePlatform::getUser({});
    MobilePlatform::getChannelBuddyList_completion(std::string("0"), {});
    MobilePlatform::addBuddyFromChannel({});
    MobilePlatform::sendPushWithUserKeyArray_message_extraInfos_completion(std::nullopt, std::nullopt, Json::Value(),
                                                                           {});
    MobilePlatform::reportAchievement_completionHandler(Json::Value(), {});
    MobilePlatform::execute_parameters_extra_channelCode_completion(9, Json::Value(), Json::Value(), std::nullopt, {});
    MobilePlatform::createNoticeView_parameters_viewHandler(std::nullopt, Json::Value(), {});
    // There is no completion to wait on, so the session state itself is polled until the sign-in
    // is through.
    ASSERT_TRUE(testsupport::ReplyPump::Until([] { return MobilePlatform::isSigned(); }, nullptr));
    EXPECT_EQ(signInsBefore + 1, m_publisher.Accounts().SignIns().size());
    EXPECT_EQ(Text("1001"), MobilePlatform::getUserKey());
}

TEST_F(MobilePlatformAnswers, TheUserTokenIsMissingBeforeSignInAndGivenAfter)
{
    ASSERT_EQ("0 Success", StartThroughInterface());
    auto missing = std::make_shared<Outcome>();
    // Starts with a value, so that the nullopt checked below must have been written by the
    // completion.
    Text token = std::string("(unset)");
    MobilePlatform::getUserToken(
        [&token, record = Into<const Text&>(missing)](const CVManager::ResultPtr& result, const Text& value) {
            token = value;
            record(result, value);
        });
    ASSERT_TRUE(missing->Wait());
    EXPECT_EQ("65540 User token is nil", missing->text);
    EXPECT_EQ(std::nullopt, token);

    auto signedIn = std::make_shared<Outcome>();
    MobilePlatform::signIn(Into<const Text&>(signedIn));
    ASSERT_TRUE(signedIn->Wait());
    ASSERT_EQ("0 Success", signedIn->text);
    auto given = std::make_shared<Outcome>();
    // Reuses `token`, which the first query left as nullopt, so a value in it now comes from this
    // second answer.
    MobilePlatform::getUserToken(
        [&token, record = Into<const Text&>(given)](const CVManager::ResultPtr& result, const Text& value) {
            token = value;
            record(result, value);
        });
    ASSERT_TRUE(given->Wait());
    EXPECT_EQ("0 Success", given->text);
    EXPECT_EQ(CVResult::kDomain, given->result->domain().value_or(""));
    ASSERT_TRUE(token);
    EXPECT_FALSE(token->empty());
    // The completion gives the very token that the manager holds for the session.
    EXPECT_EQ(Manager().getUserTokenForCorvane(), token);
}

TEST_F(MobilePlatformAnswers, APinIdQuerySucceedsWithoutAPinId)
{
    ASSERT_EQ("0 Success", StartThroughInterface());
    auto outcome = std::make_shared<Outcome>();
    MobilePlatform::getPinId(Into<const Text&>(outcome));
    ASSERT_TRUE(outcome->Wait());
    EXPECT_EQ("0 Success", outcome->text);
    // Having no pin id is not an error: the code stays 0 and only the missing value tells, so a
    // caller has to look at both.
    EXPECT_TRUE(outcome->emptyValues);
}

TEST_F(MobilePlatformAnswers, TheFacebookOperationsRefuseOtherChannelsAfterTheCallReturns)
{
    ASSERT_EQ("0 Success", StartThroughInterface());
    auto buddies = std::make_shared<Outcome>();
    // The SDK was started with the corvanes sign-in channel, so naming facebook here does not
    // match it.
    MobilePlatform::getChannelBuddyList_completion(
        std::string("facebook"),
        Into<const std::optional<CVManager::PeopleList>&, const std::optional<CVManager::PeopleList>&>(buddies));
    auto added = std::make_shared<Outcome>();
    MobilePlatform::addBuddyFromChannel(Into<>(added));
    EXPECT_EQ(0, buddies->calls + added->calls) << "answered inside the call";
    ASSERT_TRUE(buddies->Wait());
    ASSERT_TRUE(added->Wait());
    // This text names the selector with its colons and has no full stop, unlike "This API
    // funtion(signUp) is not supported." from the refusals before start-up, so the wording tells
    // the two apart though both carry 81921.
    EXPECT_EQ("81921 This API funtion(getChannelBuddyList:completion:) is not supported", buddies->text);
    EXPECT_TRUE(buddies->emptyValues);
    EXPECT_EQ("81921 This API funtion(addBuddyFromChannel:) is not supported", added->text);
    EXPECT_EQ(CVResult::kDomain, added->result->domain().value_or(""));
    EXPECT_TRUE(m_publisher.Community().Calls().empty());
}

TEST_F(MobilePlatformAnswers, TheChannelUserIsLookedUpWithTheKeyCurrentWhenTheCheckAnswers)
{
    testsupport::FacebookScript facebook;
    facebook.StartOpen("fb-token");
    ASSERT_EQ("0 Success", StartThroughInterface(std::string("facebook")));
    // The login date and the UserNumber cookie are set by hand and take the place of a sign-in.
    Manager().setLoginDate(port::Clock::RealTime());
    SetCookie("UserNumber", "1001");
    testsupport::LogCapture log;
    auto outcome = std::make_shared<Outcome>();
    MobilePlatform::getChannelUser_completion(std::string("facebook"),
                                              Into<const std::shared_ptr<CVChannelUser>&>(outcome));
    // Changes the user between the call and its answer. Had the key been read inside the call, the
    // lookup would go out for 1001; since it is read when the check answers, the log must show
    // 2002. The old cookie is deleted first so that only one UserNumber remains.
    port::CookieStore::DeleteAll();
    SetCookie("UserNumber", "2002");
    ASSERT_TRUE(outcome->Wait());
    // The dispatcher writes the key it was handed.
    EXPECT_EQ(1u, log.Count("] getChannelUser:2002 channelCode:facebook"));
    EXPECT_EQ(0u, log.Count("] getChannelUser:1001"));
}

TEST_F(MobilePlatformAnswers, AUserListSearchesByUserKeys)
{
    ASSERT_EQ("0 Success", StartThroughInterface());
    SignIn();
    auto outcome = std::make_shared<Outcome>();
    MobilePlatform::getUserList_completion({"1001", "1002"}, Into<const std::optional<CVUserList>&>(outcome));
    ASSERT_TRUE(outcome->Wait());
    // The two keys travel as one value joined by a comma.
    EXPECT_EQ(Text("1001,1002"), LastCommunityCall().plain);
    EXPECT_NE(std::string::npos, LastCommunityCall().request.query.find("cn")) << LastCommunityCall().request.query;
}

TEST_F(MobilePlatformPush, TheMessageIsTestedBeforeTheSession)
{
    // A configuration without a sign-in channel fails every session check.
    StartThroughInterface(std::nullopt);
    auto noMessage = std::make_shared<Outcome>();
    MobilePlatform::sendPushWithUserKeyArray_message_extraInfos_completion(
        std::vector<std::string>{"1002"}, std::nullopt, Json::Value(), Into<>(noMessage));
    // Same session and same keys, but with a message. The two codes show the order: without a
    // message 86017 comes first, and with one the session check is reached and answers 65537.
    auto withMessage = std::make_shared<Outcome>();
    MobilePlatform::sendPushWithUserKeyArray_message_extraInfos_completion(
        std::vector<std::string>{"1002"}, std::string("hi"), Json::Value(), Into<>(withMessage));
    EXPECT_EQ(0, noMessage->calls) << "answered inside the call";
    ASSERT_TRUE(noMessage->Wait());
    ASSERT_TRUE(withMessage->Wait());
    EXPECT_EQ("86017 Message is nil", noMessage->text);
    EXPECT_EQ("65537 Auth data in configuration.plist file is blank", withMessage->text);
}

TEST_F(MobilePlatformPush, ThePayloadCarriesTheAlertAndOnlyTheExtrasGiven)
{
    ASSERT_EQ("0 Success", StartThroughInterface());
    SignIn();
    // `message` and `extra` go into the call, with "null" parsed to a JSON null. Of the extras
    // only badge and sound pass: {"other":1} leaves just the alert. An empty message is sent as it
    // is, while a nullopt one is refused with 86017 in the test above.
    const struct {
        const char* what;
        const char* message;
        const char* extra;
        const char* expected;
    } cases[] = {
        {"no extras", "hello", "null", R"({"alert":"hello"})"},
        {"neither badge nor sound", "hello", R"({"other":1})", R"({"alert":"hello"})"},
        {"badge only", "hello", R"({"badge":3})", R"({"alert":"hello","badge":3})"},
        {"both", "hello", R"({"badge":3,"sound":"bell.caf","other":1})",
         R"({"alert":"hello","badge":3,"sound":"bell.caf"})"},
        {"an empty message still goes", "", "null", R"({"alert":""})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The pushes pile up over the rounds, so each round compares with the count before its own
        // call.
        const size_t before = m_publisher.Push().IngamePushes().size();
        auto outcome = std::make_shared<Outcome>();
        MobilePlatform::sendPushWithUserKeyArray_message_extraInfos_completion(
            std::vector<std::string>{"1002", "1003"}, std::string(c.message), sessiontest::Parsed(c.extra),
            Into<>(outcome));
        ASSERT_TRUE(outcome->Wait());
        EXPECT_EQ("0 Success", outcome->text);
        const auto pushes = m_publisher.Push().IngamePushes();
        ASSERT_EQ(before + 1, pushes.size());
        // Compared as JSON values, so the order of the members and the spacing don't matter.
        EXPECT_EQ(sessiontest::Parsed(c.expected), pushes.back().body["payload"]);
        EXPECT_EQ(sessiontest::Parsed(R"(["1002","1003"])"), pushes.back().body["targetUserList"]);
    }
    // A missing key array shares the code 86017 with a missing message; only the text says which
    // of the two was nil.
    auto noKeys = std::make_shared<Outcome>();
    MobilePlatform::sendPushWithUserKeyArray_message_extraInfos_completion(std::nullopt, std::string("hello"),
                                                                           Json::Value(), Into<>(noKeys));
    ASSERT_TRUE(noKeys->Wait());
    EXPECT_EQ("86017 userKeyArray is nil", noKeys->text);
}

} // namespace
