/*
 * Runs the buddy calls of a community client against the fake publisher and checks both ends of
 * each exchange: what the completion receives and what request arrived. A test first gives the
 * fake its state, or queues one raw enciphered reply for a method and path, and only then starts
 * the call with a recorder's callback and waits. The fake keeps its lists between calls, so in the
 * add and delete tests the order of the cases is part of what is checked. Code and value are
 * mostly joined into one text, so that a mismatch shows both.
 */
#include "sdk/community/CVCommunity.h"
#include "sdk/community/CVProfile.h"
#include "sdk/core/CVConfiguration.h"
#include "tests/sdk/community/CommunityTest.h"
#include "tests/support/app/recorders/LogCapture.h"
#include "tests/support/net/publisher/FakeCommunityService.h"
#include "tests/support/sdk/SdkFixtures.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <json/json.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using communitytest::Keys;
using communitytest::Parsed;
using communitytest::Recorded;
using testsupport::FakeCommunityCall;
using testsupport::FakeCommunityService;

using BuddiesDone = Recorded<CVCommunity::BuddiesCompletion>;
using KeysDone = Recorded<CVCommunity::KeysCompletion>;
using SequenceDone = Recorded<CVCommunity::SequenceCompletion>;
using FlagDone = Recorded<CVCommunity::FlagCompletion>;
using ObjectDone = Recorded<CVCommunity::ObjectCompletion>;

// The base fixture holds the fake publisher and the key. This class adds one keyed client for the
// whole test, so consecutive calls in a test go through the same object.
class CVBuddies : public communitytest::CommunityTest {
  protected:
    // Takes a pointer to member so that the three list getters, which share one signature, can be
    // run by the same code. It returns after the completion has come, so LastCall() then shows
    // this request.
    BuddiesDone List(void (CVCommunity::*get)(CVCommunity::BuddiesCompletion))
    {
        // The raw pointer is needed on the next line because std::shared_ptr has no ->* operator.
        BuddiesDone done;
        (m_client.get()->*get)(done.Callback());
        // A fatal ASSERT would return without a value and so not compile here. After a failed wait
        // the recorder is still returned.
        EXPECT_TRUE(done.Wait());
        return done;
    }

    // The deciphered body of the last post, as JSON.
    Json::Value LastBody() { return Parsed(LastCall().plain.value_or("null")); }

    // Base classes are constructed before members and destroyed after them, so the base fixture is
    // there for as long as this client is.
    std::shared_ptr<CVCommunity> m_client = Client();
};

// A "buddies" array decides first: the call then ends with 0 even when the reply also says code 9.
// Without an array the code is taken, as a number or as text ("12" gives 12), and the list is
// absent, which is not the same as empty. With neither, the call ends with 65537.
TEST_F(CVBuddies, ListRepliesGiveTheirCodeAndUsers)
{
    const struct {
        const char* reply;
        const char* outcome;
    } replies[] = {
        {R"({"buddies":[]})", "0 []"},
        {R"({"buddies":[{"cn":"1002","nickname":"Trin"}],"code":9})", "0 [1002/Trin]"},
        {R"({"code":7})", "7 (absent)"},
        {R"({"code":"12"})", "12 (absent)"},
        {R"({"buddies":"1002","code":4})", "4 (absent)"},
        {R"({"code":0})", "0 (absent)"},
        {R"({})", "65537 (absent)"},
    };
    const struct {
        const char* path;
        void (CVCommunity::*get)(CVCommunity::BuddiesCompletion);
    } lists[] = {
        {"/community/v2-3/buddies", &CVCommunity::getBuddyList},
        {"/community/v2-3/buddies/block", &CVCommunity::getBlockBuddyList},
        {"/community/v2-3/buddies/deletion", &CVCommunity::getDeletedBuddyList},
    };
    // All seven replies run through all three getters, 21 calls, which shows that the lists differ
    // in their path and not in how a reply is read.
    for (const auto& list : lists) {
        for (const auto& reply : replies) {
            SCOPED_TRACE(std::string(list.path) + " " + reply.reply);
            // Queued before the call, because List() sends the request and waits for the answer.
            m_publisher.QueueReply("GET", list.path, Enciphered(reply.reply));
            BuddiesDone done = List(list.get);
            EXPECT_EQ(reply.outcome, std::to_string(done.Arg<0>()) + " " + Keys(done.Arg<1>()));
        }
    }
}

// Only an entry whose "cn" is a non-empty text counts as a buddy. Of the five entries the empty,
// the missing and the numeric key fall away; 1003 stays although it has no nickname.
TEST_F(CVBuddies, BuddiesWithoutAKeyAreSkippedAndProfilesComeFromTheBuddyFields)
{
    m_publisher.Community().SetBuddies(Parsed(R"([
        {"cn": "1002", "nickname": "Trin", "profileImage": "http://img/2.png", "thumbnailImage": "http://img/2s.png",
         "profileThumbnailImage": "http://img/wrong.png", "introduceText": "hi", "mobileNumber": "0102"},
        {"cn": "", "nickname": "empty"},
        {"nickname": "none"},
        {"cn": 1004, "nickname": "number"},
        {"cn": "1003"}])"));
    m_publisher.Community().SetBlocked(Parsed(R"([{"cn": "1009", "nickname": "Cypher"}])"));

    BuddiesDone buddies = List(&CVCommunity::getBuddyList);
    ASSERT_EQ(0, buddies.Arg<0>());
    EXPECT_EQ("[1002/Trin 1003/(null)]", Keys(buddies.Arg<1>()));
    // The thumbnail comes from "thumbnailImage" and not from "profileThumbnailImage",
    // "introduceText" becomes aboutMe, and "mobileNumber" is not carried over, so phoneNumber
    // stays null.
    EXPECT_EQ(
        "<CVProfile : nickname(Trin), profileImageUrl(http://img/2.png), profileThumbnailImageUrl(http://img/2s.png), "
        "aboutMe(hi), phoneNumber((null)), isAppUser((null)), pinId((null)), hashedUserKey((null)), "
        "messageBlocked((null)), friendNickname((null)), supportedDevice((null)), messageUserKey((null))>",
        (*buddies.Arg<1>())[0]->profile()->description());
    EXPECT_EQ("[1009/Cypher]", Keys(List(&CVCommunity::getBlockBuddyList).Arg<1>()));
    EXPECT_EQ("[]", Keys(List(&CVCommunity::getDeletedBuddyList).Arg<1>()));
    // The last call is the one for the deleted buddies; it stands for the lists here, which are
    // read by GET without a body.
    EXPECT_EQ("GET", LastCall().request.method);
    EXPECT_EQ("", LastCall().request.body);
}

// This list is looser than the buddy list: any text is a key, also the empty one. The number 1003
// and the entry without "cn" are dropped, so five entries give three keys.
TEST_F(CVBuddies, ThePlayBuddyListAsksWithTheEncipheredServiceCodeAndKeepsTextKeys)
{
    m_publisher.Community().SetPlayBuddies(Parsed(R"([{"cn": "1002"}, {"cn": 1003}, {"cn": ""}, {}, {"cn": "1004"}])"));
    // Two rounds, so that the queries of two equal calls can be compared below.
    for (int i = 0; i < 2; ++i) {
        KeysDone done;
        m_client->getPlayBuddyList(done.Callback());
        ASSERT_TRUE(done.Wait());
        EXPECT_EQ(0, done.Arg<0>());
        EXPECT_EQ((std::vector<std::string>{"1002", "", "1004"}), done.Arg<1>().value_or(std::vector<std::string>()));
    }
    const std::vector<FakeCommunityCall> calls = m_publisher.Community().Calls();
    ASSERT_EQ(2u, calls.size());
    EXPECT_EQ("/community/v2-3/buddies/play-games", calls[0].request.path);
    // The whole query is enciphered, the name "serviceCode=" included, and not just its value.
    EXPECT_EQ(Enciphered(std::string("serviceCode=") + testsupport::SdkFixtures::kGameCode), calls[0].request.query);
    EXPECT_EQ(calls[0].request.query, calls[1].request.query);

    // A refusal has no list: the code is passed on and the keys are absent rather than an empty
    // vector.
    m_publisher.QueueReply("GET", "/community/v2-3/buddies/play-games", Enciphered(R"({"code":3})"));
    KeysDone refused;
    m_client->getPlayBuddyList(refused.Callback());
    ASSERT_TRUE(refused.Wait());
    EXPECT_EQ(3, refused.Arg<0>());
    EXPECT_FALSE(refused.Arg<1>());
}

// The count is read from "buddyNum", as a number or as text. A refusal gives its code with a count
// of 0, and a reply with neither member gives 65537 and 0; a member named "count" is not looked
// at.
TEST_F(CVBuddies, TheCountIsTheBuddyNumber)
{
    m_publisher.Community().SetBuddies(Parsed(R"([{"cn": "1"}, {"cn": "2"}, {"cn": "3"}])"));
    const struct {
        const char* reply; // nullptr: the fake's own answer
        const char* outcome;
    } cases[] = {
        {nullptr, "0 3"},
        {R"({"buddyNum":"12"})", "0 12"},
        {R"({"code":8})", "8 0"},
        {R"({"count":3})", "65537 0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply ? c.reply : "fake");
        // With nothing queued the fake counts the three buddies set above, which gives "0 3".
        if (c.reply)
            m_publisher.QueueReply("GET", "/community/v2-3/buddies/count", Enciphered(c.reply));
        Recorded<CVCommunity::CountCompletion> done;
        m_client->getBuddyCount(done.Callback());
        ASSERT_TRUE(done.Wait());
        EXPECT_EQ(c.outcome, std::to_string(done.Arg<0>()) + " " + std::to_string(done.Arg<1>()));
    }
}

// A single key goes out as plain text in "cn" and a list as an array, while blocking wraps even
// its one key in an array.
TEST_F(CVBuddies, AddingSendsTheKeyOrTheListAndBlockingAlwaysAList)
{
    const struct {
        const char* name;
        std::function<void(CVCommunity&, SequenceDone&)> run;
        const char* path;
        const char* body;
        // The fake numbers adds and blocks with one running counter, so 1, 2, 3 hold only while
        // the cases run in this order.
        Json::Value sequence;
    } cases[] = {
        {"one key", [](CVCommunity& c, SequenceDone& d) { c.addBuddy_completion(Json::Value("k"), d.Callback()); },
         "/community/v2-3/buddies", R"({"cn":"k"})", 1},
        {"a list",
         [](CVCommunity& c, SequenceDone& d) { c.addBuddy_completion(Parsed(R"(["k1","k2"])"), d.Callback()); },
         "/community/v2-3/buddies", R"({"cn":["k1","k2"]})", 2},
        {"block", [](CVCommunity& c, SequenceDone& d) { c.addBlockBuddy_completion("k1", d.Callback()); },
         "/community/v2-3/buddies/block", R"({"cn":["k1"]})", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SequenceDone done;
        c.run(*m_client, done);
        ASSERT_TRUE(done.Wait());
        EXPECT_EQ(0, done.Arg<0>());
        EXPECT_EQ(c.sequence, done.Arg<1>());
        const FakeCommunityCall call = LastCall();
        EXPECT_EQ("POST", call.request.method);
        EXPECT_EQ(c.path, call.request.path);
        EXPECT_EQ("text/plain", call.request.Header("Content-Type"));
        EXPECT_EQ(c.body, call.plain.value_or("(does not decipher)"));
    }
    // The fake now lists the added buddy and the blocked one.
    EXPECT_EQ("[k/(null) k2/(null)]", Keys(List(&CVCommunity::getBuddyList).Arg<1>()));
    // The second case added k1 and the third blocked it, so it has moved here from the buddies and
    // only k and k2 are left there.
    EXPECT_EQ("[k1/(null)]", Keys(List(&CVCommunity::getBlockBuddyList).Arg<1>()));

    Recorded<CVCommunity::CodeCompletion> many;
    // This variant sends the same array body as adding a list, but its completion gets the code
    // alone, without a sequence.
    m_client->addBuddyByCnList_completion({"k3", "k4"}, many.Callback());
    ASSERT_TRUE(many.Wait());
    EXPECT_EQ(0, many.Arg<0>());
    EXPECT_EQ(Parsed(R"({"cn":["k3","k4"]})"), LastBody());
}

// The refusal reaches the caller in both rounds, as code 7 with a null sequence; the switch
// changes only whether the reply is written to the log.
TEST_F(CVBuddies, ARefusedAddIsLoggedWithItsReplyOnlyWhileUseLogIsOn)
{
    for (bool useLog : {false, true}) {
        SCOPED_TRACE(useLog);
        CVConfiguration::sharedConfiguration()->setUseLog(useLog);
        m_publisher.QueueReply("POST", "/community/v2-3/buddies", Enciphered(R"({"code":7,"who":"Trinity"})"));
        // A new capture in each round, begun before the call, keeps the counts of the rounds
        // apart.
        testsupport::LogCapture log;
        SequenceDone done;
        m_client->addBuddy_completion(Json::Value("k"), done.Callback());
        ASSERT_TRUE(done.Wait());
        EXPECT_EQ(7, done.Arg<0>());
        EXPECT_TRUE(done.Arg<1>().isNull());
        EXPECT_EQ(useLog ? 1u : 0u, log.Count(R"(addBuddy failed[{"code":7,"who":"Trinity"}].)"));
        // Counting the bare word as well would catch a second line that repeats the reply in
        // another form.
        EXPECT_EQ(useLog ? 1u : 0u, log.Count("Trinity"));
    }
    // Only the add writes its refusal; a refused block does not.
    m_publisher.QueueReply("POST", "/community/v2-3/buddies/block", Enciphered(R"({"code":7,"who":"Trinity"})"));
    // The loop ended with the log switched on, so a count of zero here is due to the block call
    // and not to the switch.
    testsupport::LogCapture log;
    SequenceDone blocked;
    m_client->addBlockBuddy_completion("k", blocked.Callback());
    ASSERT_TRUE(blocked.Wait());
    EXPECT_EQ(7, blocked.Arg<0>());
    EXPECT_EQ(0u, log.Count("Trinity"));
}

// The first two cases remove what was set up, and the last two repeat them and get 404 with false.
// Reordering the cases would change their outcomes.
TEST_F(CVBuddies, DeletingPutsTheEncipheredKeyInThePathWithoutABody)
{
    m_publisher.Community().SetBuddies(Parsed(R"([{"cn": "k"}])"));
    m_publisher.Community().SetBlocked(Parsed(R"([{"cn": "b"}])"));
    const struct {
        const char* name;
        bool block;
        const char* key;
        const char* outcome;
    } cases[] = {
        {"a buddy", false, "k", "0 true"},
        {"a blocked buddy", true, "b", "0 true"},
        {"a buddy no longer there", false, "k", "404 false"},
        {"a block no longer there", true, "b", "404 false"},
    };
    // Kept to compare the paths of equal keys, and because the replies further down are queued for
    // paths[0].
    std::vector<std::string> paths;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FlagDone done;
        if (c.block)
            m_client->deleteBlockBuddy_completion(c.key, done.Callback());
        else
            m_client->deleteBuddy_completion(c.key, done.Callback());
        ASSERT_TRUE(done.Wait());
        EXPECT_EQ(c.outcome, std::to_string(done.Arg<0>()) + (done.Arg<1>() ? " true" : " false"));
        const FakeCommunityCall call = LastCall();
        EXPECT_EQ("DELETE", call.request.method);
        // For a block the word "/block" follows the enciphered key; it does not come before it.
        EXPECT_EQ("/community/v2-3/buddies/" + Enciphered(c.key) + (c.block ? "/block" : ""), call.request.path);
        EXPECT_EQ("", call.request.body);
        EXPECT_EQ("text/plain", call.request.Header("Content-Type"));
        // The body is empty, so the deciphered text the fake reports here is the key from the
        // path.
        EXPECT_EQ(c.key, call.plain.value_or("(does not decipher)"));
        paths.push_back(call.request.path);
    }
    EXPECT_EQ(paths[0], paths[2]); // one key, one path
    // Only the deleted buddy is listed; lifting the block on b does not make it a deleted buddy.
    EXPECT_EQ("[k/(null)]", Keys(List(&CVCommunity::getDeletedBuddyList).Arg<1>()));

    // A "result" decides before a "code": 1 counts as true and code 5 is ignored. With a code
    // alone the flag is false, and with neither the call ends with 65537.
    const struct {
        const char* reply;
        const char* outcome;
    } replies[] = {
        {R"({"result":false})", "0 false"},
        {R"({"result":1,"code":5})", "0 true"},
        {R"({"code":6})", "6 false"},
        {R"({"deleted":true})", "65537 false"},
    };
    for (const auto& r : replies) {
        SCOPED_TRACE(r.reply);
        m_publisher.QueueReply("DELETE", paths[0], Enciphered(r.reply));
        FlagDone done;
        m_client->deleteBuddy_completion("k", done.Callback());
        ASSERT_TRUE(done.Wait());
        EXPECT_EQ(r.outcome, std::to_string(done.Arg<0>()) + (done.Arg<1>() ? " true" : " false"));
    }
}

// The path is that of the play buddy list, but the query is plain. An absent and an empty service
// code both leave the query out.
TEST_F(CVBuddies, TheGamesOfBuddiesAskWithThePlainServiceCodeAndHandTheReplyOn)
{
    m_publisher.Community().SetPlayGames(Parsed(R"({"games": [{"serviceCode": "X", "cn": ["1002"]}]})"));
    const struct {
        std::optional<std::string> serviceCode;
        const char* query;
    } cases[] = {
        {std::nullopt, ""},
        {std::string(""), ""},
        {std::string("X"), "serviceCode=X"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.query);
        ObjectDone done;
        m_client->getPlayGamesOfBuddy_completion(c.serviceCode, done.Callback());
        ASSERT_TRUE(done.Wait());
        EXPECT_EQ(0, done.Arg<0>());
        EXPECT_EQ(Parsed(R"({"games": [{"serviceCode": "X", "cn": ["1002"]}]})"), done.Arg<1>());
        EXPECT_EQ("/community/v2-3/buddies/play-games", LastCall().request.path);
        EXPECT_EQ(c.query, LastCall().request.query);
    }
    // Any reply succeeds, also a refusal or one that cannot be read.
    for (const std::string& reply : {Enciphered(R"({"code":5})"), std::string("not hex")}) {
        m_publisher.QueueReply("GET", "/community/v2-3/buddies/play-games", reply);
        ObjectDone done;
        m_client->getPlayGamesOfBuddy_completion(std::string("X"), done.Callback());
        ASSERT_TRUE(done.Wait());
        EXPECT_EQ(0, done.Arg<0>());
        // The code stays 0 either way, so a caller can tell a refusal only from the object, and an
        // unreadable reply only from its being null.
        EXPECT_EQ(reply == "not hex" ? Json::Value() : Parsed(R"({"code":5})"), done.Arg<1>());
    }
}

} // namespace
