/*
 * Checks what the calls of a community client have in common: setting a client up from an address
 * table or a configuration list, the access call, the enciphering of requests, and how calls end
 * without a server, without a usable key or on an unreadable reply. Each test makes a client,
 * starts calls with recorders, waits, and compares the completions with the requests the fake
 * publisher saw and, where it matters, with the captured log. Calls that report a result object
 * and calls that report a bare code end differently on the same failure, and the tests keep the
 * two groups apart.
 */
#include "sdk/community/CVCommunity.h"
#include "sdk/core/CVConfiguration.h"
#include "sdk/core/net/CVResult.h"
#include "tests/sdk/community/CommunityTest.h"
#include "tests/support/app/recorders/LogCapture.h"
#include "tests/support/net/publisher/FakeCommunityService.h"
#include "tests/support/net/publisher/PublisherVectors.h"
#include "tests/support/sdk/SdkFixtures.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using communitytest::Keys;
using communitytest::Outcome;
using communitytest::Recorded;
using testsupport::FakeCommunityService;
using testsupport::FakePublisher;
using testsupport::FakeRequestRecord;
using testsupport::SdkFixtures;

// Every key gets the same address on the fake, because the tests that use the table ask only which
// keys are present.
Json::Value Table(std::initializer_list<const char*> keys)
{
    // Starting from an object, an empty list of keys gives {} and not null.
    Json::Value table(Json::objectValue);
    for (const char* key : keys)
        table[key] = FakePublisher::HttpUrl("/somewhere");
    return table;
}

// Access() turns one access call into a text that can be compared, while SetUpFrom() hands back
// the recorder, since its callers need the client inside it.
class CVCommunityFrame : public communitytest::CommunityTest {
  protected:
    using AccessDone = Recorded<CVCommunity::AccessCompletion>;
    using ConfigDone = Recorded<CVCommunity::ConfigCompletion>;

    // "<code> <message> <nickname or (absent)>" of an access call.
    static std::string Access(const std::shared_ptr<CVCommunity>& client)
    {
        // Without a completion there are no arguments to read, so the helper returns a text that
        // matches no expected outcome.
        AccessDone done;
        client->reqAccess(done.Callback());
        if (!done.Wait())
            return "(no completion)";
        // The second argument is expected to be null on every outcome, so it is checked here once
        // for all callers.
        EXPECT_TRUE(done.Arg<1>().isNull());
        return Outcome(done.Arg<0>()) + " " + done.Arg<2>().value_or("(absent)");
    }

    // Sets a client up from a configuration list of its own channel, whose remote
    // configuration is `commonCs` (null: the channel has none).
    ConfigDone SetUpFrom(const std::string& name, Json::Value list, const Json::Value& commonCs)
    {
        // The list was passed by value, so the caller's copy keeps its own channel. Using the name
        // for both the file and the channel keeps the remote configuration of one case from
        // answering another.
        list["channel"] = name;
        SdkFixtures::WriteConfigurationList(name, list);
        if (!commonCs.isNull())
            m_publisher.SetCommonCs(name, commonCs);
        // The file and the remote configuration have to be in place by now, because the setup
        // reads them.
        ConfigDone done;
        CVCommunity::initWithConfig_completion(name, done.Callback());
        EXPECT_TRUE(done.Wait());
        return done;
    }

    // Builds a new complete list on each call, pointing at the configuration path of the fake, so
    // a test can remove a member without touching another's list.
    static Json::Value List()
    {
        return SdkFixtures::ConfigurationList(FakePublisher::HttpUrl(FakePublisher::kConfigurationPath));
    }
};

// The profile and the community address are both needed, while talk_url may be missing. An empty
// object fails in the same way as an absent table.
TEST_F(CVCommunityFrame, TheConfigurationNeedsTheProfileAndCommunityAddressesAndAGameCode)
{
    const struct {
        const char* name;
        Json::Value table;
        bool passes;
    } cases[] = {
        {"all three", Table({"profile_url", "community_url", "talk_url"}), true},
        {"no talk_url", Table({"profile_url", "community_url"}), true},
        {"empty addresses", Json::Value(Json::objectValue), false},
        {"no community_url", Table({"profile_url", "talk_url"}), false},
        {"no profile_url", Table({"community_url"}), false},
        {"absent", Json::Value(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The check and the setup are held to the same answer, so a table that passes here also
        // gives a client when the game code is good.
        EXPECT_EQ(c.passes, CVCommunity::checkingConfig(c.table));
        EXPECT_EQ(c.passes, CVCommunity::initWithDictionary_gameCode(c.table, std::string("GFK01")) != nullptr);
    }
    // Only the presence of the addresses is checked: two empty texts pass.
    Json::Value emptyTexts(Json::objectValue);
    emptyTexts["profile_url"] = "";
    emptyTexts["community_url"] = "";
    EXPECT_TRUE(CVCommunity::checkingConfig(emptyTexts));

    const Json::Value table = Table({"profile_url", "community_url"});
    // The table is good here, so the game code alone causes the refusal, whether it is empty or
    // absent.
    EXPECT_FALSE(CVCommunity::initWithDictionary_gameCode(table, std::string("")));
    EXPECT_FALSE(CVCommunity::initWithDictionary_gameCode(table, std::nullopt));
    std::shared_ptr<CVCommunity> client = CVCommunity::initWithDictionary_gameCode(table, std::string("GFK01"));
    ASSERT_TRUE(client);
    // A new client has no key, and the setter stores what it is given without judging it: "AA"
    // comes back as "AA". A key that cannot be used shows up only when a call has to encipher.
    EXPECT_FALSE(client->getCryptoKey());
    EXPECT_FALSE(client->getCryptoInitVector());
    client->setCryptoOption_initVector(std::string("AA"), std::string("BB"));
    EXPECT_EQ(std::optional<std::string>("AA"), client->getCryptoKey());
    EXPECT_EQ(std::optional<std::string>("BB"), client->getCryptoInitVector());

    EXPECT_EQ("1.0.5_r3", CVCommunity::getVersion());
    // The shared instance is one object, and it is separate from the client above: the key set
    // there does not appear in it.
    EXPECT_EQ(CVCommunity::sharedInstance(), CVCommunity::sharedInstance());
    EXPECT_FALSE(CVCommunity::sharedInstance()->getCryptoKey());
}

// Each list lacks one piece and is otherwise complete, so the outcome can be put down to that
// piece: the game code gives 86017, the missing service address and the missing community address
// give 65538 with different messages.
TEST_F(CVCommunityFrame, SettingUpFromAConfigurationListStopsAtTheFirstMissingPiece)
{
    // Taking a member out of a complete list, rather than building a poor one, keeps the other
    // pieces from causing the failure.
    Json::Value noGameCode = List();
    noGameCode.removeMember("gamecode");
    Json::Value noService = List();
    noService.removeMember("div2");
    const struct {
        const char* name;
        Json::Value list;
        Json::Value commonCs;
        const char* outcome;
    } cases[] = {
        {"no_game_code", noGameCode, FakeCommunityService::CommonCsList(),
         "86017 GameCode in configuration file is empty"},
        {"no_service", noService, FakeCommunityService::CommonCsList(), "65538 Fail to get config"},
        {"no_community", List(), SdkFixtures::CommonCsList({{"profile_url", FakePublisher::HttpUrl("/profile")}}),
         "65538 Fail to get sign url config, has no all urls"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ConfigDone done = SetUpFrom(c.name, c.list, c.commonCs);
        EXPECT_EQ(c.outcome, Outcome(done.Arg<0>()));
        EXPECT_FALSE(done.Arg<1>());
    }

    // The cases above may already have sent requests, so the count is compared with this value and
    // not with zero.
    const size_t requests = m_publisher.Requests().size();
    for (const std::optional<std::string>& name : {std::optional<std::string>(), std::optional<std::string>("")}) {
        ConfigDone done;
        CVCommunity::initWithConfig_completion(name, done.Callback());
        // No wait comes before this: an empty or absent file name is refused before the call
        // returns.
        ASSERT_EQ(1, done.Calls());
        EXPECT_EQ("86017 File name is empty", Outcome(done.Arg<0>()));
        EXPECT_FALSE(done.Arg<1>());
    }
    EXPECT_EQ(requests, m_publisher.Requests().size());
}

TEST_F(CVCommunityFrame, AClientSetUpFromAConfigurationListUsesItsAddressesAndGameCode)
{
    ConfigDone done = SetUpFrom("community_list", List(), FakeCommunityService::CommonCsList());
    EXPECT_EQ("0 Success", Outcome(done.Arg<0>()));
    std::shared_ptr<CVCommunity> client = done.Arg<1>();
    ASSERT_TRUE(client);
    // Setting up from a list does not give the client a key. The access call below works all the
    // same, but calls that encipher need one set first.
    EXPECT_FALSE(client->getCryptoKey());
    EXPECT_EQ("0 Success Neo", Access(client));
    // The path joins the profile address from the remote configuration with the game code from the
    // list, so it shows that both were taken over.
    EXPECT_EQ(std::string(FakeCommunityService::kProfileRoot) + "/v2-2/access/" + SdkFixtures::kGameCode,
              LastCall().request.path);
}

// Only a non-empty text counts as a nickname. An empty text, null and the number 7 all leave it
// absent, and the result is a success in each case.
TEST_F(CVCommunityFrame, TheAccessCallAlwaysSucceedsWithANonEmptyNickname)
{
    // Set before the calls, so that the token can be looked for in the Cookie header below.
    SetSessionCookie();
    const struct {
        Json::Value nickname;
        const char* outcome;
    } cases[] = {
        {"Neo", "0 Success Neo"},
        {"", "0 Success (absent)"},
        {Json::Value(), "0 Success (absent)"},
        {7, "0 Success (absent)"},
    };
    std::shared_ptr<CVCommunity> client = KeylessClient(); // the access call needs no key
    for (const auto& c : cases) {
        m_publisher.Community().SetAccessNickname(c.nickname);
        EXPECT_EQ(c.outcome, Access(client));
    }
    // A copy of the last request, kept because its path is used again below to queue replies.
    const FakeRequestRecord request = LastCall().request;
    EXPECT_EQ("PUT", request.method);
    EXPECT_EQ("/profile/v2-2/access/GFK01", request.path);
    EXPECT_EQ("", request.query);
    EXPECT_EQ("", request.body);
    // The PUT carries no body, and so no content type either.
    EXPECT_FALSE(request.HasHeader("Content-Type"));
    EXPECT_EQ(std::string("PublicToken=") + kPublicToken, request.Header("Cookie"));
    EXPECT_TRUE(request.HasHeader("locale"));
    EXPECT_EQ("iOS", request.Header("platform"));

    // These replies are queued in the clear, as this call is not enciphered. Broken JSON, a
    // refusal and a list all end as a success without a nickname, so a caller cannot tell a
    // refusal from a missing name.
    for (const char* reply : {"not json", "{\"code\":3}", "[\"Neo\"]"}) {
        SCOPED_TRACE(reply);
        m_publisher.QueueReply("PUT", request.path, reply);
        EXPECT_EQ("0 Success (absent)", Access(client));
    }
}

// Calls that report a result object end with 65539, and calls that report a bare code with -1. The
// profile update gives both, the result and -1 as its third argument.
TEST_F(CVCommunityFrame, ADeadServerIsNetworkUnavailableOrMinusOne)
{
    std::shared_ptr<CVCommunity> client = Client();
    // The client is made before the fake stops, so it holds addresses that were good and at which
    // nothing answers any more.
    m_publisher.Stop();

    AccessDone access;
    client->reqAccess(access.Callback());
    Recorded<CVCommunity::UsersCompletion> profiles;
    client->getProfiles_completion({"1001"}, profiles.Callback());
    Recorded<CVCommunity::SetProfileCompletion> update;
    client->setProfile_completion(Json::Value(Json::objectValue), update.Callback());
    Recorded<CVCommunity::BuddiesCompletion> buddies;
    client->getBuddyList(buddies.Callback());
    Recorded<CVCommunity::FlagCompletion> deletion;
    client->deleteBuddy_completion("k", deletion.Callback());
    Recorded<CVCommunity::ObjectCompletion> games;
    client->getPlayGamesOfBuddy_completion(std::nullopt, games.Callback());
    Recorded<CVCommunity::ChannelUsersCompletion> channelUsers;
    client->getChannelUserList_userKeyList_completion(std::string("facebook"), {"9"}, channelUsers.Callback());

    // All calls were started before this first wait, so their order of completion does not matter.
    ASSERT_TRUE(access.Wait() && profiles.Wait() && update.Wait() && buddies.Wait() && deletion.Wait() && games.Wait());
    EXPECT_EQ("65539 Network unavailable", Outcome(access.Arg<0>()));
    EXPECT_FALSE(access.Arg<2>());
    EXPECT_EQ("65539 Network unavailable", Outcome(profiles.Arg<0>()));
    EXPECT_FALSE(profiles.Arg<1>());
    EXPECT_EQ("65539 Network unavailable", Outcome(update.Arg<0>()));
    EXPECT_EQ(-1, update.Arg<2>());
    EXPECT_EQ(-1, buddies.Arg<0>());
    EXPECT_FALSE(buddies.Arg<1>());
    EXPECT_EQ(-1, deletion.Arg<0>());
    EXPECT_EQ(-1, games.Arg<0>());
    EXPECT_TRUE(games.Arg<1>().isNull());
    // This recorder is left out of the wait above: its completion has to be in, exactly once, by
    // the time the other six are.
    ASSERT_EQ(1, channelUsers.Calls());
    EXPECT_EQ("65539 Network unavailable", Outcome(channelUsers.Arg<0>()));
}

// The same text enciphers to the same hex each time, which is what lets the tests compare whole
// queries and paths with Enciphered().
TEST_F(CVCommunityFrame, OneTextEnciphersToOneHexTextAndABodyIsTheHexAlone)
{
    std::shared_ptr<CVCommunity> client = Client();
    for (int i = 0; i < 2; ++i) {
        Recorded<CVCommunity::UsersCompletion> done;
        client->getProfiles_completion({"1001"}, done.Callback());
        ASSERT_TRUE(done.Wait());
    }
    const std::vector<testsupport::FakeCommunityCall> lookups = m_publisher.Community().Calls();
    ASSERT_EQ(2u, lookups.size());
    EXPECT_EQ(lookups[0].request.query, lookups[1].request.query);
    // Only the value is enciphered here and the name "cn=" stays readable.
    EXPECT_EQ("cn=" + Enciphered("1001"), lookups[0].request.query);

    Recorded<CVCommunity::SequenceCompletion> added;
    client->addBuddy_completion(Json::Value("k"), added.Callback());
    ASSERT_TRUE(added.Wait());
    const testsupport::FakeCommunityCall post = LastCall();
    EXPECT_EQ(Enciphered(R"({"cn":"k"})"), post.request.body);
    // Upper case digits in whole groups of 32, which is 16 bytes each. The text {"cn":"k"} has
    // only 10 characters and still fills a whole group.
    EXPECT_THAT(post.request.body, ::testing::MatchesRegex("([0-9A-F]{32})+"));
    EXPECT_EQ("text/plain", post.request.Header("Content-Type"));
}

// A key and a vector are both needed, and each has to have its full length: a good vector does not
// help a short key, nor the other way round.
TEST_F(CVCommunityFrame, WithoutAUsableKeyNothingIsEncipheredOrSent)
{
    using Setter = std::function<void(CVCommunity&)>;
    // Each setter runs on a new client without a key, so nothing is left over from the case
    // before.
    const struct {
        const char* name;
        Setter key;
    } clients[] = {
        {"no key", [](CVCommunity&) {}},
        {"short key",
         [](CVCommunity& c) {
             c.setCryptoOption_initVector(std::string("2B7E1516"), std::string(testsupport::publisher_vectors::kIvHex));
         }},
        {"short vector",
         [](CVCommunity& c) {
             c.setCryptoOption_initVector(std::string(testsupport::publisher_vectors::kKeyHex), std::string("00"));
         }},
    };
    for (const auto& c : clients) {
        SCOPED_TRACE(c.name);
        std::shared_ptr<CVCommunity> client = KeylessClient();
        c.key(*client);
        // Started before the first call and new for each client, so the count below covers exactly
        // these eight calls.
        testsupport::LogCapture log;
        Recorded<CVCommunity::UsersCompletion> profiles;
        client->getProfiles_completion({"1001"}, profiles.Callback());
        Recorded<CVCommunity::UsersCompletion> phones;
        client->getProfilesForPhoneNumbers_completion(std::string("010"), phones.Callback());
        Recorded<CVCommunity::SetProfileCompletion> update;
        client->setProfile_completion(Json::Value(Json::objectValue), update.Callback());
        Recorded<CVCommunity::KeysCompletion> players;
        client->getPlayBuddyList(players.Callback());
        Recorded<CVCommunity::SequenceCompletion> added;
        client->addBuddy_completion(Json::Value("k"), added.Callback());
        Recorded<CVCommunity::SequenceCompletion> blocked;
        client->addBlockBuddy_completion("k", blocked.Callback());
        Recorded<CVCommunity::FlagCompletion> deleted;
        client->deleteBuddy_completion("k", deleted.Callback());
        Recorded<CVCommunity::FlagCompletion> unblocked;
        client->deleteBlockBuddy_completion("k", unblocked.Callback());
        EXPECT_EQ(0, profiles.Calls() + phones.Calls() + update.Calls() + players.Calls() + added.Calls() +
                         blocked.Calls() + deleted.Calls() + unblocked.Calls()); // on a later turn

        ASSERT_TRUE(profiles.Wait() && phones.Wait() && update.Wait() && players.Wait() && added.Wait() &&
                    blocked.Wait() && deleted.Wait() && unblocked.Wait());
        // The three calls with a result object say "No security" under 65538. The five with a bare
        // code end with 65537, which is also their code for an unknown reply, so there only the
        // log tells the two apart.
        EXPECT_EQ("65538 No security", Outcome(profiles.Arg<0>()));
        EXPECT_EQ("65538 No security", Outcome(phones.Arg<0>()));
        EXPECT_EQ("65538 No security", Outcome(update.Arg<0>()));
        EXPECT_EQ(-1, update.Arg<2>());
        for (int32_t code : {players.Arg<0>(), added.Arg<0>(), blocked.Arg<0>(), deleted.Arg<0>(), unblocked.Arg<0>()})
            EXPECT_EQ(65537, code);
        // Eight calls, eight lines: each call reports the missing key for itself.
        EXPECT_EQ(8u, log.Count("CVCommunity : no security key"));
        // Nothing has been sent since the test began, for any of the clients so far.
        EXPECT_TRUE(m_publisher.Requests().empty());
    }
}

// The HTTP status is not looked at when the body can be read: a 500 with a good list or nickname
// ends like a normal success.
TEST_F(CVCommunityFrame, AnHttpErrorStatusWithAReadableBodyIsReadLikeAnyReply)
{
    testsupport::FakeReplyOptions serverError;
    serverError.status = 500;
    // Both replies are queued ahead of both calls; their method and path keep them apart.
    m_publisher.QueueReply("GET", "/community/v2-3/buddies", Enciphered(R"({"buddies":[{"cn":"1002"}]})"), serverError);
    m_publisher.QueueReply("PUT", "/profile/v2-2/access/GFK01", R"({"nickname":"Neo"})", serverError);
    Recorded<CVCommunity::BuddiesCompletion> done;
    // The temporary pointer to the client is gone at the end of this line, and the completion
    // still has to arrive.
    Client()->getBuddyList(done.Callback());
    ASSERT_TRUE(done.Wait());
    EXPECT_EQ(0, done.Arg<0>());
    EXPECT_EQ("[1002/(null)]", Keys(done.Arg<1>()));
    EXPECT_EQ("0 Success Neo", Access(Client()));
}

// Each operation with a reply that cannot be read, and what it ends with.
TEST_F(CVCommunityFrame, UnreadableRepliesEndOnTheUnknownReplyPathWithOneLogLine)
{
    using Run = std::function<std::string(CVCommunity&)>;
    // Each of these functions runs one operation to its end and turns it into text, so operations
    // with different completions fit into one table. The recorder is local to the function, so the
    // wait has to be over before it returns.
    const Run profiles = [](CVCommunity& client) {
        Recorded<CVCommunity::UsersCompletion> done;
        client.getProfiles_completion({"1001"}, done.Callback());
        return done.Wait() ? Outcome(done.Arg<0>()) + " " + Keys(done.Arg<1>()) : "(no completion)";
    };
    // The phone lookup asks the same path as the lookup by key, but its message is "UNKNOWN" in
    // capitals, so the two cannot share an expected text.
    const Run phones = [](CVCommunity& client) {
        Recorded<CVCommunity::UsersCompletion> done;
        client.getProfilesForPhoneNumbers_completion(std::string("010"), done.Callback());
        return done.Wait() ? Outcome(done.Arg<0>()) + " " + Keys(done.Arg<1>()) : "(no completion)";
    };
    const Run buddies = [](CVCommunity& client) {
        Recorded<CVCommunity::BuddiesCompletion> done;
        client.getBuddyList(done.Callback());
        return done.Wait() ? std::to_string(done.Arg<0>()) + " " + Keys(done.Arg<1>()) : "(no completion)";
    };
    const Run count = [](CVCommunity& client) {
        Recorded<CVCommunity::CountCompletion> done;
        client.getBuddyCount(done.Callback());
        return done.Wait() ? std::to_string(done.Arg<0>()) + " " + std::to_string(done.Arg<1>()) : "(no completion)";
    };
    const Run update = [](CVCommunity& client) {
        Recorded<CVCommunity::SetProfileCompletion> done;
        client.setProfile_completion(Json::Value(Json::objectValue), done.Callback());
        return done.Wait() ? Outcome(done.Arg<0>()) + " " + std::to_string(done.Arg<2>()) : "(no completion)";
    };
    // Valid JSON under the right names but with the wrong types. The word in it serves as a marker
    // that must not turn up in the log.
    const std::string secret = R"({"buddies":"Trinity","buddyNum":"Trinity"})";
    // The replies fail at different steps: some are not hex, some decipher to something that is
    // not JSON, and some are JSON of the wrong shape. Dropping the first digit with substr(1)
    // makes the length odd, as the full text has whole groups of 32 digits.
    const struct {
        const char* name;
        const char* method;
        const char* path;
        std::string reply;
        Run run;
        const char* outcome;
    } cases[] = {
        {"profiles, not hex", "GET", "/profile/v2-2/profiles", "zz-not-hex", profiles, "65537 Unknown (absent)"},
        {"profiles, not JSON", "GET", "/profile/v2-2/profiles", Enciphered("Trinity"), profiles,
         "65537 Unknown (absent)"},
        {"profiles, wrong type", "GET", "/profile/v2-2/profiles", Enciphered(R"({"profiles":{"cn":"Trinity"}})"),
         profiles, "65537 Unknown (absent)"},
        {"phones, a list", "GET", "/profile/v2-2/profiles", Enciphered(R"(["Trinity"])"), phones,
         "65537 UNKNOWN (absent)"},
        {"buddies, not hex", "GET", "/community/v2-3/buddies", "{\"buddies\":[]}", buddies, "65537 (absent)"},
        {"buddies, wrong type", "GET", "/community/v2-3/buddies", Enciphered(secret), buddies, "65537 (absent)"},
        {"buddies, odd length", "GET", "/community/v2-3/buddies", Enciphered(secret).substr(1), buddies,
         "65537 (absent)"},
        {"count, not JSON", "GET", "/community/v2-3/buddies/count", Enciphered("Trinity"), count, "65537 0"},
        {"update, not JSON", "PUT", "/profile/v2-2/profile", "Trinity", update, "65537 Unknown -1"},
    };
    // With the log switched off, the line counted below shows that an unexpected reply is reported
    // regardless of the switch.
    CVConfiguration::sharedConfiguration()->setUseLog(false);
    std::shared_ptr<CVCommunity> client = Client();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_publisher.QueueReply(c.method, c.path, c.reply);
        testsupport::LogCapture log;
        EXPECT_EQ(c.outcome, c.run(*client));
        // One line for each failed reply, whichever step it failed at.
        EXPECT_EQ(1u, log.Count("CVCommunity : unexpected reply to "));
        // The line may name the operation but not quote the reply, since that can hold personal
        // data.
        EXPECT_FALSE(log.Contains("Trinity"));
    }
}

} // namespace
