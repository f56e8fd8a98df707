/*
 * Runs the SDK's start-up and single HTTP requests against a local server, then checks how that
 * server starts again. The fixture supplies a running world in m_world, and a failed Start returns
 * null and leaves its reason in m_error. Request tests take their paths from the remote
 * configuration, so they follow the addresses the world hands out. Tests that restart on the same
 * folder release the old world first, while the port test keeps it running to hold the port.
 */
#include "port/core/Settings.h"
#include "sdk/core/DIV2Controller.h"
#include "sdk/core/MobilePlatform.h"
#include "sdk/core/net/CVResult.h"
#include "tests/support/net/CompactJson.h"
#include "tests/support/net/ReplyPump.h"
#include "tests/support/net/publisher/PublisherCipher.h"
#include "tests/support/sdk/SdkConfigurationList.h"
#include "tests/tools/local_world/LocalWorld.h"

#include <gtest/gtest.h>
#include <json/json.h>

#include <fstream>
#include <memory>
#include <string>

namespace {

using localworld::LocalWorldServer;
using localworldtest::kIvHex;
using localworldtest::kKeyHex;
using localworldtest::LocalWorld;
using localworldtest::Mode;
using localworldtest::ParseJson;
using localworldtest::ReadAll;
using localworldtest::Reply;
using testsupport::SdkConfigurationList;

// The SDK of the game itself starts against the world: the list and the key over TLS with
// the world's certificate as the only extra trust, then its game-start record on the
// plain listener.
TEST_F(LocalWorld, SdkStartsAgainstTheWorld)
{
    port::Settings::Set("http_ca_file", Publisher().CertificatePath());
    ASSERT_TRUE(SdkConfigurationList::Write(
        m_roots.Bundle(), SdkConfigurationList::kListName,
        SdkConfigurationList::Of(Publisher().ConfigurationUrl(), std::string("corvanes"), false)));

    std::shared_ptr<CVResult> answer;
    MobilePlatform::initialize_pushRegistrationId_completion(
        SdkConfigurationList::kListName, std::nullopt,
        [&answer](const std::shared_ptr<CVResult>& result) { answer = result; });
    // The callback writes to a local through a reference, so the test has to wait here; the
    // assertion also ends the test before a null answer is dereferenced.
    ASSERT_TRUE(testsupport::ReplyPump::Until([&answer] { return answer != nullptr; }, [] {}));
    EXPECT_TRUE(answer->isSuccess()) << answer->description();

    const Json::Value& security = DIV2Controller::commonCS()["security"];
    EXPECT_EQ(kKeyHex, security["key"].asString());
    EXPECT_EQ(kIvHex, security["iv"].asString());
    ASSERT_TRUE(testsupport::ReplyPump::Until([this] { return Logged("POST /publisher/log/game 200"); }, [] {}))
        << "the game-start record";
    EXPECT_TRUE(WaitForLogged("POST /div2 200"));
}

TEST_F(LocalWorld, RemoteConfigurationPointsEveryServiceAtThePlainListener)
{
    const std::map<std::string, std::string> addresses = RemoteConfiguration();
    for (const char* key : {"signin_url", "channel_signin_url", "stipulation_url", "profile_url", "community_url",
                            "push_url", "game_log_url", "log_tracking_url", "corvapop_url", "game_info_url",
                            "webview_url", "notice_url", "refresh_token_url"})
        EXPECT_EQ(1u, addresses.count(key)) << key;
    // The exact total means that adding or dropping an address fails here, even one outside the
    // thirteen names above.
    EXPECT_EQ(31u, addresses.size());
    const std::string plain = m_world->BaseUrl() + "/";
    // rfind with position 0 can match only at the start, which makes this a prefix test. The slash
    // added to plain keeps port 808 from matching 8080.
    for (const auto& address : addresses)
        EXPECT_EQ(0u, address.second.rfind(plain, 0)) << address.first << " " << address.second;
}

// Each request and what it gets; the world keeps serving afterwards.
TEST_F(LocalWorld, RequestsGetTheirReplies)
{
    const std::map<std::string, std::string> addresses = RemoteConfiguration();
    const std::string plain = m_world->BaseUrl();
    // Cuts the base address off and leaves the path; at throws if the configuration lacks the key.
    auto pathOf = [&addresses, &plain](const char* key) { return addresses.at(key).substr(plain.size()); };

    const Json::Value whole = ParseJson(PostConfiguration("serviceCode=CVTEST01").body);
    // The checksum covers the compact text of result alone, so this text must match what the world
    // hashes, or the list would count as changed.
    const std::string listText = testsupport::CompactJson::Write(whole["result"]);
    const Reply confirmed =
        PostConfiguration("serviceCode=CVTEST01&checksum=" + testsupport::PublisherCipher::Checksum(listText));
    EXPECT_EQ(1, ParseJson(confirmed.body)["resCode"].asInt()) << "an unchanged saved list is only confirmed";

    struct Case {
        const char* what;
        Reply reply;
        int status;
    };
    // The requests go out in this order while the array is being built, so all replies are in
    // before the first one is checked.
    const Case cases[] = {
        {"no service code", PostConfiguration("zone=live&version=3"), 400},
        {"a game log", PostPlain(pathOf("game_log_url"), R"(body={"I_LogId":3,"I_LogDes":{"a":[1]}})"), 200},
        {"a game log that is no JSON record", PostPlain(pathOf("game_log_url"), "body=[1,2"), 400},
        {"a game log without its field", PostPlain(pathOf("game_log_url"), R"({"I_LogId":3})"), 400},
        {"a tracking log", PostPlain(pathOf("log_tracking_url") + "/cms/tr", "v=1.0.2_r2&lt=cms"), 200},
        {"the device sign-in of no device", PostPlain(pathOf("signin_url") + "ByDevice", ""), 200},
        {"the channel sign-in", PostPlain(pathOf("channel_signin_url"), ""), 200},
        {"a profile service's request", PostPlain(pathOf("profile_url") + "/v2-2/profile", ""), 404},
    };
    for (const Case& given : cases) {
        EXPECT_EQ(given.status, given.reply.status) << given.what;
        if (given.status != 200) {
            EXPECT_FALSE(given.reply.body.empty()) << given.what;
            // The first newline must also be the last character: a body of size 4 needs it at
            // index 3. An empty body would pass too, since 0 - 1 wraps to npos, hence the separate
            // check before it.
            EXPECT_EQ(given.reply.body.size() - 1, given.reply.body.find('\n')) << given.what << ": one line";
        }
    }
    EXPECT_EQ(0, ParseJson(PostConfiguration("serviceCode=security").body)["resCode"].asInt());
}

// Made on the first start, private, and kept by the next start on the same folder.
TEST_F(LocalWorld, CertificateIsMadeOnceAndKeptPrivate)
{
    const std::string certificate = ReadAll(Publisher().CertificatePath());
    ASSERT_NE(std::string::npos, certificate.find("BEGIN CERTIFICATE"));
    EXPECT_EQ(0700, Mode(TlsFolder()));
    EXPECT_EQ(0600, Mode(localworld::WorldCertificate(TlsFolder()).KeyPath()));

    // The old world is destroyed before the new one starts; assigning directly would keep both
    // alive on one folder during Start.
    m_world.reset();
    m_world = Start(Folder());
    ASSERT_NE(nullptr, m_world) << m_error;
    EXPECT_EQ(certificate, ReadAll(Publisher().CertificatePath()));
    EXPECT_EQ(200, PostConfiguration("serviceCode=security").status);
}

// A certificate that no longer reads stops the start with a reason that names its folder.
TEST_F(LocalWorld, DamagedCertificateIsRefusedWithItsFolder)
{
    const std::string path = Publisher().CertificatePath();
    m_world.reset();
    // The temporary stream closes at the end of this statement, so the damaged text is written out
    // before Start runs.
    std::ofstream(path, std::ios::trunc) << "-----BEGIN CERTIFICATE-----\nnot one\n";
    EXPECT_EQ(nullptr, Start(Folder()));
    EXPECT_NE(std::string::npos, m_error.find(TlsFolder())) << m_error;
    EXPECT_EQ(std::string::npos, m_error.find('\n'));
}

// A TLS port that is taken (here by the first world) is a failed start with a reason.
TEST_F(LocalWorld, TakenTlsPortFailsToStart)
{
    const int taken = Publisher().TlsPort();
    // m_world must stay alive through this call, because it is what occupies the port.
    std::unique_ptr<LocalWorldServer> second = Start(Folder(), taken);
    EXPECT_EQ(nullptr, second);
    EXPECT_NE(std::string::npos, m_error.find(std::to_string(taken))) << m_error;
    EXPECT_EQ(200, PostConfiguration("serviceCode=security").status) << "the first world still serves";
}

} // namespace
