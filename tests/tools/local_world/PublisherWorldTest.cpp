#include "tools/local_world/PublisherWorld.h"

#include "port/core/Settings.h"
#include "sdk/core/CVResult.h"
#include "sdk/core/DIV2Controller.h"
#include "sdk/core/MobilePlatform.h"
#include "tests/support/app/TestRoots.h"
#include "tests/support/net/ReplyPump.h"
#include "tests/support/net/publisher/PublisherCipher.h"
#include "tests/support/net/publisher/PublisherConfiguration.h"
#include "tests/support/sdk/SdkConfigurationList.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <httplib.h>
#include <json/json.h>

#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <vector>

namespace {

using localworld::PublisherWorld;
using testsupport::SdkConfigurationList;
using testsupport::TestRoots;

constexpr const char* kKeyHex = "00112233445566778899AABBCCDDEEFF";
constexpr const char* kIvHex = "FFEEDDCCBBAA99887766554433221100";

struct Reply {
    int status = 0;
    std::string body;
};

Json::Value ParseJson(const std::string& text)
{
    Json::Value value;
    std::istringstream in(text);
    in >> value;
    return value;
}

std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

mode_t ModeOf(const std::string& path)
{
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 ? (status.st_mode & 0777) : 0;
}

// The world's publisher services with the plain listener they live beside: the log
// routes on it, and every request the plain listener answered kept as "METHOD path status".
class PublisherWorldTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        m_world.AddPlainRoutes(m_plain);
        m_plain.set_logger([this](const httplib::Request& request, const httplib::Response& response) {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_plainLog.push_back(request.method + " " + request.path + " " + std::to_string(response.status));
        });
        m_plainPort = m_plain.bind_to_any_port("127.0.0.1");
        ASSERT_GT(m_plainPort, 0);
        m_plainThread = std::thread([this] { m_plain.listen_after_bind(); });
        std::string error;
        ASSERT_TRUE(m_world.Start(m_plainPort, &error)) << error;
    }

    void TearDown() override
    {
        m_world.Stop();
        m_plain.stop();
        m_plainThread.join();
    }

    std::string TlsFolder() const { return m_roots.Base() + "/local_world/tls"; }

    // A POST to the configuration service, verifying the world's certificate for 127.0.0.1.
    Reply PostConfiguration(const std::string& body) const
    {
        httplib::SSLClient client("127.0.0.1", m_world.TlsPort());
        client.set_ca_cert_path(m_world.CertificatePath().c_str());
        client.enable_server_certificate_verification(true);
        httplib::Result result = client.Post(PublisherWorld::kConfigurationPath, body, "text/plain");
        return result ? Reply{result->status, result->body} : Reply{-1, httplib::to_string(result.error())};
    }

    Reply PostPlain(const std::string& path, const std::string& body) const
    {
        httplib::Client client("127.0.0.1", m_plainPort);
        httplib::Result result = client.Post(path.c_str(), body, "application/x-www-form-urlencoded");
        return result ? Reply{result->status, result->body} : Reply{-1, ""};
    }

    // The remote configuration as the service lists it: key to address.
    std::map<std::string, std::string> RemoteConfiguration() const
    {
        const Json::Value reply = ParseJson(PostConfiguration("serviceCode=CVTEST01&zone=live").body);
        std::map<std::string, std::string> addresses;
        for (const Json::Value& entry : reply["result"])
            addresses[entry["key"].asString()] = entry["value"].asString();
        return addresses;
    }

    std::vector<std::string> PlainLog() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_plainLog;
    }

    TestRoots m_roots;
    PublisherWorld m_world{PublisherWorld::Options{TlsFolder(), 0, kKeyHex, kIvHex}};
    httplib::Server m_plain;
    std::thread m_plainThread;
    int m_plainPort = 0;
    mutable std::mutex m_mutex;
    std::vector<std::string> m_plainLog;
};

// The SDK of the game itself starts against the world: the list and the key over TLS with
// the world's certificate as the only extra trust, then its game-start record on the
// plain listener.
TEST_F(PublisherWorldTest, SdkStartsAgainstTheWorld)
{
    port::Settings::Set("http_ca_file", m_world.CertificatePath());
    ASSERT_TRUE(SdkConfigurationList::Write(
        m_roots.Bundle(), SdkConfigurationList::kListName,
        SdkConfigurationList::Of(m_world.ConfigurationUrl(), std::string("corvanes"), false)));

    std::shared_ptr<CVResult> answer;
    MobilePlatform::initialize_pushRegistrationId_completion(
        SdkConfigurationList::kListName, std::nullopt,
        [&answer](const std::shared_ptr<CVResult>& result) { answer = result; });
    ASSERT_TRUE(testsupport::ReplyPump::Until([&answer] { return answer != nullptr; }, [] {}, 10));
    EXPECT_TRUE(answer->isSuccess()) << answer->description();

    const Json::Value& security = DIV2Controller::commonCS()["security"];
    EXPECT_EQ(kKeyHex, security["key"].asString());
    EXPECT_EQ(kIvHex, security["iv"].asString());
    ASSERT_TRUE(testsupport::ReplyPump::Until(
        [this] {
            const std::vector<std::string> log = PlainLog();
            return std::find(log.begin(), log.end(), "POST /publisher/log/game 200") != log.end();
        },
        [] {}, 10))
        << "the game-start record";
}

TEST_F(PublisherWorldTest, RemoteConfigurationPointsEveryServiceAtThePlainListener)
{
    const std::map<std::string, std::string> addresses = RemoteConfiguration();
    for (const char* key : {"signin_url", "channel_signin_url", "stipulation_url", "profile_url", "community_url",
                            "push_url", "game_log_url", "log_tracking_url"})
        EXPECT_EQ(1u, addresses.count(key)) << key;
    EXPECT_EQ(26u, addresses.size());
    const std::string plain = "http://127.0.0.1:" + std::to_string(m_plainPort) + "/";
    for (const auto& address : addresses)
        EXPECT_EQ(0u, address.second.rfind(plain, 0)) << address.first << " " << address.second;
}

// Each request and what it gets; the world keeps serving afterwards.
TEST_F(PublisherWorldTest, RequestsGetTheirReplies)
{
    const std::map<std::string, std::string> addresses = RemoteConfiguration();
    const std::string plain = "http://127.0.0.1:" + std::to_string(m_plainPort);
    auto pathOf = [&addresses, &plain](const char* key) { return addresses.at(key).substr(plain.size()); };

    const Json::Value whole = ParseJson(PostConfiguration("serviceCode=CVTEST01").body);
    const std::string listText = testsupport::PublisherConfiguration::Compact(whole["result"]);
    const Reply confirmed =
        PostConfiguration("serviceCode=CVTEST01&checksum=" + testsupport::PublisherCipher::Checksum(listText));
    EXPECT_EQ(1, ParseJson(confirmed.body)["resCode"].asInt()) << "an unchanged saved list is only confirmed";

    struct Case {
        const char* what;
        Reply reply;
        int status;
    };
    const Case cases[] = {
        {"no service code", PostConfiguration("zone=live&version=3"), 400},
        {"a game log", PostPlain(pathOf("game_log_url"), R"(body={"I_LogId":3,"I_LogDes":{"a":[1]}})"), 200},
        {"a game log that is no JSON record", PostPlain(pathOf("game_log_url"), "body=[1,2"), 400},
        {"a game log without its field", PostPlain(pathOf("game_log_url"), R"({"I_LogId":3})"), 400},
        {"a tracking log", PostPlain(pathOf("log_tracking_url") + "/cms/tr", "v=1.0.2_r2&lt=cms"), 200},
        {"the device sign-in", PostPlain(pathOf("signin_url") + "ByDevice", ""), 404},
        {"the channel sign-in", PostPlain(pathOf("channel_signin_url"), ""), 404},
    };
    for (const Case& given : cases) {
        EXPECT_EQ(given.status, given.reply.status) << given.what;
        if (given.status == 400) {
            EXPECT_FALSE(given.reply.body.empty()) << given.what;
            EXPECT_EQ(given.reply.body.size() - 1, given.reply.body.find('\n')) << given.what << ": one line";
        }
    }
    EXPECT_EQ(0, ParseJson(PostConfiguration("serviceCode=security").body)["resCode"].asInt());
}

// Made on the first start, private, and kept by the next start on the same folder.
TEST_F(PublisherWorldTest, CertificateIsMadeOnceAndKeptPrivate)
{
    const std::string certificate = ReadBytes(m_world.CertificatePath());
    ASSERT_NE(std::string::npos, certificate.find("BEGIN CERTIFICATE"));
    EXPECT_EQ(0700u, ModeOf(TlsFolder()));
    EXPECT_EQ(0600u, ModeOf(localworld::WorldCertificate(TlsFolder()).KeyPath()));

    m_world.Stop();
    PublisherWorld again(PublisherWorld::Options{TlsFolder(), 0, kKeyHex, kIvHex});
    std::string error;
    ASSERT_TRUE(again.Start(m_plainPort, &error)) << error;
    EXPECT_EQ(certificate, ReadBytes(again.CertificatePath()));
}

// A port that is taken (here by the world itself) is a failed start with a reason.
TEST_F(PublisherWorldTest, TakenPortFailsToStart)
{
    PublisherWorld second(PublisherWorld::Options{TlsFolder(), m_world.TlsPort(), kKeyHex, kIvHex});
    std::string error;
    EXPECT_FALSE(second.Start(m_plainPort, &error));
    EXPECT_NE(std::string::npos, error.find(std::to_string(m_world.TlsPort()))) << error;
    EXPECT_EQ(200, PostConfiguration("serviceCode=security").status) << "the first world still serves";
}

} // namespace
