/*
 * Runs the remote configuration controller against a fake publisher, covering both the list of
 * settings for a channel and the security key and vector. The fetch helpers start a request, pump
 * replies until the completion has run and hand back what it received. An answer can come from the
 * controller's memory, from the network or, when the service refuses, from the saved copy in the
 * game code's file. Restart() clears the memory but leaves the files, which lets one test play
 * several runs. A special reply has to be queued before the fetch that should receive it.
 */
#include "sdk/core/DIV2Controller.h"

#include "port/crypto/Sha256.h"
#include "port/plist/PropertyList.h"
#include "sdk/core/CVConfiguration.h"
#include "sdk/core/CVDataManager.h"
#include "sdk/core/device/GetUniqueDeviceKey.h"
#include "tests/support/app/RegressionInputs.h"
#include "tests/support/app/TempHomeTest.h"
#include "tests/support/app/recorders/LogCapture.h"
#include "tests/support/net/ReplyPump.h"
#include "tests/support/net/publisher/FakePublisher.h"
#include "tests/support/net/publisher/PublisherCipher.h"
#include "tests/support/net/publisher/PublisherVectors.h"
#include "tests/support/sdk/SdkFixtures.h"

#include <gtest/gtest.h>

namespace {

using testsupport::FakePublisher;
using testsupport::FakeRequestRecord;
using testsupport::PublisherCipher;
using testsupport::SdkFixtures;
namespace vectors = testsupport::publisher_vectors;

// What the completion of a list fetch delivered. If it never runs, called stays false and the
// other members keep their defaults.
struct Fetched {
    bool called = false;
    // True when the completion ran while the call was still in progress, which means that the
    // answer did not wait for a reply.
    bool beforeReturn = false;
    bool success = false;
    Json::Value commonCs;
};

// What the completion of a security fetch delivered. The key and the vector are optional, so an
// absent vector can be told from an empty one.
struct Security {
    bool called = false;
    bool success = false;
    DIV2Controller::Text key;
    DIV2Controller::Text iv;
};

// Builds the list in the service's form, an array of objects with "key" and "value". The
// controller turns it into one object, so two pairs come back as two members.
Json::Value Pairs(std::initializer_list<std::pair<const char*, const char*>> pairs)
{
    Json::Value list(Json::arrayValue);
    for (const auto& pair : pairs) {
        Json::Value entry(Json::objectValue);
        entry["key"] = pair.first;
        entry["value"] = pair.second;
        list.append(entry);
    }
    return list;
}

class RemoteConfigurationTest : public testsupport::TempHomeTest {
  protected:
    void SetUp() override
    {
        // The controller takes the address and the channel from this list, so it must be in place
        // before the first fetch.
        SdkFixtures::WriteConfigurationList(SdkFixtures::kListName, SdkFixtures::ConfigurationList(Address()));
        m_publisher.SetCommonCs(SdkFixtures::kChannel, Pairs({{"game_log_url", "http://log.publisher.test/log"},
                                                              {"sign_url", "https://www.publisher.test/sign"}}));
    }

    // The address is plain HTTP. The list request is expected to use it without TLS, while the
    // security request must go over TLS although it starts from the same list.
    static std::string Address() { return FakePublisher::HttpUrl(FakePublisher::kConfigurationPath); }

    // Fetches the list and waits for the completion, also noting whether it ran before the call
    // returned.
    static Fetched Fetch(bool isSave = true, const std::string& list = SdkFixtures::kListName)
    {
        auto fetched = std::make_shared<Fetched>();
        bool returned = false;
        ::DIV2Controller::getCommonCs_isSave_completion(
            list, isSave, [fetched, &returned](bool success, const Json::Value& commonCs) {
                fetched->called = true;
                // The flag is still false while the controller call is running, so a completion
                // called from inside it records true here.
                fetched->beforeReturn = !returned;
                fetched->success = success;
                fetched->commonCs = commonCs;
            });
        // Set directly after the call, so a completion that runs later, while replies are pumped,
        // is seen as late.
        returned = true;
        testsupport::ReplyPump::Until([&] { return fetched->called; }, nullptr);
        return *fetched;
    }

    static Security FetchSecurity()
    {
        // The completion holds a share of the result, so the object it writes to exists whenever
        // it is called.
        auto security = std::make_shared<Security>();
        ::DIV2Controller::getSecurity_completion(
            SdkFixtures::kListName,
            [security](bool success, const DIV2Controller::Text& key, const DIV2Controller::Text& iv) {
                security->called = true;
                security->success = success;
                security->key = key;
                security->iv = iv;
            });
        testsupport::ReplyPump::Until([&] { return security->called; }, nullptr);
        return *security;
    }

    // A new run: nothing in memory, the files and the keychain as they were.
    static void Restart()
    {
        ::DIV2Controller::clearCommonCs([](bool) {});
        // The new manager has loaded nothing yet, so the next run reads the save file and not the
        // copies the old manager held.
        CVDataManager::init();
    }

    // Reads the channel's text straight from the file, past the manager. "(none)" stands for a
    // missing file or entry and so differs from "[]", which is what an empty list is saved as.
    static std::string SavedText()
    {
        std::optional<Json::Value> saved =
            port::PropertyList::ReadFile(SdkFixtures::SaveFilePath(SdkFixtures::kGameCode));
        return saved && (*saved)[SdkFixtures::kChannel].isString() ? (*saved)[SdkFixtures::kChannel].asString()
                                                                   : "(none)";
    }

    // Counts what reached the configuration path. Security requests use the same path and are
    // included, while traffic to the log address is not.
    std::vector<FakeRequestRecord> ListRequests() const
    {
        return m_publisher.RequestsTo(FakePublisher::kConfigurationPath);
    }

    FakePublisher m_publisher;
};
// The suite carries the class's name.
using DIV2ControllerTest = RemoteConfigurationTest;

TEST_F(DIV2ControllerTest, FirstFetchSendsTheFormAndSavesTheListItself)
{
    Fetched fetched = Fetch();
    ASSERT_TRUE(fetched.called);
    EXPECT_TRUE(fetched.success);
    EXPECT_EQ("https://www.publisher.test/sign", fetched.commonCs["sign_url"].asString());
    EXPECT_EQ(2u, fetched.commonCs.size());

    std::vector<FakeRequestRecord> requests = ListRequests();
    ASSERT_EQ(1u, requests.size());
    EXPECT_FALSE(requests[0].tls);
    // With no save file there is nothing to compare, so the form ends at the version and carries
    // no checksum.
    EXPECT_EQ("serviceCode=CVTEST01&localeCode=ko_KR&zone=live&version=3", requests[0].body);
    // What is saved is the text of the list as the service wrote it, without the rest of the
    // reply, because later checksums are computed over this text.
    EXPECT_EQ(m_publisher.CommonCsText(SdkFixtures::kChannel), SavedText());
    EXPECT_EQ(FakePublisher::kCountryCode, ::DIV2Controller::getCountryCode().value_or("?"));
    EXPECT_EQ(fetched.commonCs, ::DIV2Controller::commonCS()[SdkFixtures::kChannel]);
}

TEST_F(DIV2ControllerTest, ASecondCallAnswersFromMemoryBeforeReturning)
{
    Fetch();
    // The second list names a different address. Answers that arrive before the call returns, with
    // the first list's values, show that this address is not asked.
    SdkFixtures::WriteConfigurationList("corvapush_configuration",
                                        SdkFixtures::ConfigurationList(FakePublisher::HttpUrl("/elsewhere")));
    for (const std::string& list : {std::string(SdkFixtures::kListName), std::string("corvapush_configuration")}) {
        Fetched again = Fetch(true, list);
        EXPECT_TRUE(again.beforeReturn) << list;
        EXPECT_TRUE(again.success);
        EXPECT_EQ("http://log.publisher.test/log", again.commonCs["game_log_url"].asString());
    }
    // The service was asked once; the first answer's latency sample goes to the log host.
    EXPECT_EQ(1u, ListRequests().size());
}

TEST_F(DIV2ControllerTest, TheNextRunSendsTheServicesChecksumAndUsesTheSavedCopy)
{
    const Json::Value first = Fetch().commonCs;
    // Memory is emptied and the save file stays, so the second fetch has a saved copy to offer a
    // checksum for.
    Restart();
    Fetched next = Fetch();
    EXPECT_TRUE(next.success);
    EXPECT_EQ(first, next.commonCs);
    std::vector<FakeRequestRecord> requests = ListRequests();
    ASSERT_EQ(2u, requests.size());
    // The checksum has to match the service's own text exactly; a single changed character in the
    // saved copy would give another value.
    EXPECT_EQ(PublisherCipher::Checksum(m_publisher.CommonCsText(SdkFixtures::kChannel)),
              requests[1].params["checksum"]);

    // The controller and the test's cipher are both held to the same fixed values, so their
    // agreement above cannot come from a mistake they share.
    EXPECT_EQ(vectors::kChecksumOfEmpty, ::DIV2Controller::makeChecksum(""));
    EXPECT_EQ(vectors::kChecksumOfEmptyList, ::DIV2Controller::makeChecksum("[]"));
    EXPECT_EQ(vectors::kChecksumOfEmpty, PublisherCipher::Checksum(""));
    EXPECT_EQ(vectors::kChecksumOfEmptyList, PublisherCipher::Checksum("[]"));
}

TEST_F(DIV2ControllerTest, ASavedFileWithoutThisServiceSendsTheChecksumOfNothing)
{
    Json::Value other(Json::objectValue);
    other["OTHER"] = "[]";
    // The file exists but has no entry for this channel. That case sends the checksum of an empty
    // text, unlike a missing file, which sends no checksum.
    SdkFixtures::WriteSaveFile(SdkFixtures::kGameCode, other);
    EXPECT_TRUE(Fetch().success);
    ASSERT_EQ(1u, ListRequests().size());
    EXPECT_EQ(vectors::kChecksumOfEmpty, ListRequests()[0].params["checksum"]);
    // Both services' lists are in the file now.
    std::optional<Json::Value> saved = port::PropertyList::ReadFile(SdkFixtures::SaveFilePath(SdkFixtures::kGameCode));
    ASSERT_TRUE(saved);
    // The new list is merged into the file, so the entry that was there before must survive the
    // save.
    EXPECT_EQ("[]", (*saved)["OTHER"].asString());
}

TEST_F(DIV2ControllerTest, AReplyEndingInALineBreakSavesTheListItself)
{
    // The line break follows the reply and is no part of the list. If it were saved too, the
    // checksum sent in the next run would no longer match the service's.
    m_publisher.SetConfigurationTrailer("\n");
    Fetched first = Fetch();
    EXPECT_EQ(m_publisher.CommonCsText(SdkFixtures::kChannel), SavedText());

    // The service refuses on the next run: the saved copy gives the whole list.
    Restart();
    // A result code other than 0 is a refusal. It is queued after Restart() and before the fetch,
    // so it answers the second run.
    m_publisher.QueueReply("POST", FakePublisher::kConfigurationPath, "{\"resCode\":7}");
    Fetched fallBack = Fetch();
    EXPECT_TRUE(fallBack.success);
    EXPECT_EQ(first.commonCs, fallBack.commonCs);
}

TEST_F(DIV2ControllerTest, ANetworkFailureIsAFailureWhateverWasSaved)
{
    Json::Value saved(Json::objectValue);
    saved[SdkFixtures::kChannel] = m_publisher.CommonCsText(SdkFixtures::kChannel);
    // The saved copy is valid, yet the fetch below must fail: the fallback applies when the
    // service answers with a refusal, not when it cannot be reached.
    SdkFixtures::WriteSaveFile(SdkFixtures::kGameCode, saved);
    m_publisher.Stop();
    Fetched offline = Fetch();
    EXPECT_TRUE(offline.called);
    EXPECT_FALSE(offline.success);
    EXPECT_TRUE(offline.commonCs.isNull());
}

TEST_F(DIV2ControllerTest, RefusalsWithoutASavedCopyFailAndEmptyListsAreFetchedAgain)
{
    // Saving off: an empty checksum, and a refusal is a failure.
    m_publisher.QueueReply("POST", FakePublisher::kConfigurationPath, "{\"resCode\":3,\"geoLocation\":\"JP\"}");
    // Passing false turns saving off for this fetch.
    Fetched refused = Fetch(false);
    EXPECT_FALSE(refused.success);
    EXPECT_EQ("", ListRequests()[0].params["checksum"]);
    // The country code is taken from the reply even though the reply is a refusal.
    EXPECT_EQ("JP", ::DIV2Controller::getCountryCode().value_or("?"));

    // A cut reply with nothing saved: failure, and one log line.
    testsupport::LogCapture log;
    // The text stops in the middle of the result, so it cannot be parsed although its result code
    // reads 0.
    m_publisher.QueueReply("POST", FakePublisher::kConfigurationPath, "{\"resCode\":0,\"result\":[{\"key\":");
    EXPECT_FALSE(Fetch().success);
    EXPECT_EQ(1u, log.Count());

    // An empty list is a success, is saved as "[]", and does not count as kept.
    m_publisher.SetCommonCs(SdkFixtures::kChannel, Json::Value(Json::arrayValue));
    Fetched empty = Fetch();
    EXPECT_TRUE(empty.success);
    EXPECT_TRUE(empty.commonCs.empty());
    // An empty list is still written to the file, so "[]" is expected here and not "(none)".
    EXPECT_EQ("[]", SavedText());
    EXPECT_FALSE(::DIV2Controller::getCountryCode() == std::nullopt);
    Fetched again = Fetch();
    // Since the empty list was not kept in memory, this fetch has to go to the service again.
    EXPECT_FALSE(again.beforeReturn);
    // The four requests are the refusal, the cut reply, the empty list and the repeated fetch.
    EXPECT_EQ(4u, ListRequests().size());
}

// A result code no 64-bit integer holds (jsoncpp throws when asked for one) is a refusal
// with one line: the list falls back on the saved copy, or fails without one, and the
// security request fails.
TEST_F(DIV2ControllerTest, ResultCodesOutOfRangeAreRefusalsWithOneLine)
{
    const std::string lists[] = {testsupport::RegressionInputs::Bytes("remote-config-rescode-1e30.json"),
                                 testsupport::RegressionInputs::Bytes("remote-config-rescode-u64max.json")};
    for (const std::string& reply : lists) {
        SCOPED_TRACE(reply);
        // Clears what an earlier round may have left in memory, so that both fetches below really
        // send a request.
        Restart();
        testsupport::LogCapture log;
        m_publisher.QueueReply("POST", FakePublisher::kConfigurationPath, reply);
        EXPECT_FALSE(Fetch().success);
        // A queued reply answers one request, so the same text is queued again for the security
        // fetch.
        m_publisher.QueueReply("POST", FakePublisher::kConfigurationPath, reply);
        EXPECT_FALSE(FetchSecurity().success);
        // One line from the list fetch and one from the security fetch make two. The capture is
        // new in each round, so the count does not add up across replies.
        EXPECT_EQ(2u, log.Count("JsonNumber : [resCode] is out of range"));
    }

    Restart();
    Json::Value saved(Json::objectValue);
    saved[SdkFixtures::kChannel] = m_publisher.CommonCsText(SdkFixtures::kChannel);
    // The copy is written after Restart() and before the next load, so the new manager finds it
    // when the refusal sends the controller to the saved list.
    SdkFixtures::WriteSaveFile(SdkFixtures::kGameCode, saved);
    m_publisher.QueueReply("POST", FakePublisher::kConfigurationPath, lists[0]);
    Fetched fallBack = Fetch();
    EXPECT_TRUE(fallBack.success);
    EXPECT_EQ("http://log.publisher.test/log", fallBack.commonCs["game_log_url"].asString());
}

TEST_F(DIV2ControllerTest, WithoutAnAddressOrChannelNothingIsSent)
{
    // Each round removes one of the two entries a request needs. The completion must then report
    // failure while the call is still running.
    for (const char* missing : {"div2", "channel"}) {
        Json::Value list = SdkFixtures::ConfigurationList(Address());
        list.removeMember(missing);
        SdkFixtures::WriteConfigurationList("partial", list);
        Fetched fetched = Fetch(true, "partial");
        EXPECT_TRUE(fetched.beforeReturn) << missing;
        EXPECT_FALSE(fetched.success);
    }
    // This looks at all requests, not just those to the configuration path, so a request sent to a
    // wrong address would be noticed too.
    EXPECT_TRUE(m_publisher.Requests().empty());
}

TEST_F(DIV2ControllerTest, SecurityGoesOverTlsAndIsKeptForTheRun)
{
    m_publisher.SetSecurity(std::string(vectors::kKeyHex), std::string(vectors::kIvHex));
    Security security = FetchSecurity();
    EXPECT_TRUE(security.success);
    EXPECT_EQ(vectors::kKeyHex, security.key.value_or("?"));
    EXPECT_EQ(vectors::kIvHex, security.iv.value_or("?"));
    std::vector<FakeRequestRecord> requests = ListRequests();
    ASSERT_EQ(1u, requests.size());
    EXPECT_TRUE(requests[0].tls);
    // The security form goes to the same path as the list but has its own service code and
    // version, and it carries the game code.
    EXPECT_EQ("serviceCode=security&gameCode=GFK01&localeCode=ko_KR&zone=live&version=1.0.0", requests[0].body);

    Security kept = FetchSecurity();
    EXPECT_EQ(vectors::kIvHex, kept.iv.value_or("?"));
    // The second fetch got the same vector while the total number of requests stayed at one, so it
    // was answered from memory.
    EXPECT_EQ(1u, m_publisher.Requests().size());
    EXPECT_TRUE(m_publisher.Unexpected().empty());
}

TEST_F(DIV2ControllerTest, SecurityWithoutAVectorStillSucceeds)
{
    // The service gives a key but no vector. This must count as a success, with the vector
    // reported as absent.
    m_publisher.SetSecurity(std::string(vectors::kKeyHex), std::nullopt);
    Security security = FetchSecurity();
    EXPECT_TRUE(security.success);
    EXPECT_EQ(vectors::kKeyHex, security.key.value_or("?"));
    EXPECT_FALSE(security.iv);
    // The stored object must hold the key alone. Since the whole object is compared, an "iv"
    // member with an empty or null value would fail the test.
    Json::Value stored(Json::objectValue);
    stored["key"] = vectors::kKeyHex;
    EXPECT_EQ(stored, ::DIV2Controller::commonCS()["security"]);
}

TEST_F(DIV2ControllerTest, AWholeRunLogsNoKeyOrToken)
{
    // Logging is switched on so that the run writes the lines this test has to search.
    CVConfiguration::sharedConfiguration()->setUseLog(true);
    SdkFixtures::WriteConfigurationList(SdkFixtures::kListName, SdkFixtures::ConfigurationList(Address(), {}, true));
    m_publisher.SetSecurity(std::string(vectors::kKeyHex), std::string(vectors::kIvHex));
    // The capture starts before the device key is made, so lines written while making it are
    // searched as well.
    testsupport::LogCapture log;
    const std::string deviceKey = GetUniqueDeviceKey::getUniqueDeviceKey();
    Fetch();
    FetchSecurity();
    // Without this check an empty log would pass the search below and prove nothing.
    EXPECT_GT(log.Count(), 0u);
    for (const std::string& secret : {deviceKey, std::string(vectors::kKeyHex), std::string(vectors::kIvHex)})
        EXPECT_FALSE(log.Contains(secret)) << secret;
}

} // namespace
