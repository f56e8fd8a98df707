#include "port/core/Settings.h"
#include "sdk/core/CVResult.h"
#include "sdk/core/DIV2Controller.h"
#include "sdk/core/MobilePlatform.h"
#include "tests/support/app/TestRoots.h"
#include "tests/support/net/ReplyPump.h"
#include "tests/support/net/publisher/PublisherCipher.h"
#include "tests/support/net/publisher/PublisherConfiguration.h"
#include "tests/support/sdk/SdkConfigurationList.h"
#include "tools/local_world/LocalWorldServer.h"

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
#include <vector>

namespace {

using localworld::LocalWorldDef;
using localworld::LocalWorldServer;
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

// A world on free ports in a fresh folder, its log lines kept.
class LocalWorld : public ::testing::Test {
  protected:
    void SetUp() override
    {
        m_world = Start(0);
        ASSERT_NE(nullptr, m_world);
    }

    std::string Folder() const { return m_roots.Base() + "/world"; }
    std::string TlsFolder() const { return Folder() + "/tls"; }
    const PublisherWorld& Publisher() const { return m_world->Publisher(); }

    // 0 picks a free TLS port.
    std::unique_ptr<LocalWorldServer> Start(int tlsPort)
    {
        LocalWorldDef def;
        def.port = 0;
        def.tlsPort = tlsPort;
        def.dataFolder = Folder();
        def.securityKeyHex = kKeyHex;
        def.securityIvHex = kIvHex;
        def.log = [this](const std::string& line) {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_log.push_back(line);
        };
        auto world = std::make_unique<LocalWorldServer>(def);
        if (!world->Start()) {
            m_error = world->Error();
            return nullptr;
        }
        return world;
    }

    // A POST to the configuration service, verifying the world's certificate for 127.0.0.1.
    Reply PostConfiguration(const std::string& body) const
    {
        httplib::SSLClient client("127.0.0.1", Publisher().TlsPort());
        client.set_ca_cert_path(Publisher().CertificatePath().c_str());
        client.enable_server_certificate_verification(true);
        httplib::Result result = client.Post(PublisherWorld::kConfigurationPath, body, "text/plain");
        return result ? Reply{result->status, result->body} : Reply{-1, httplib::to_string(result.error())};
    }

    Reply PostPlain(const std::string& path, const std::string& body) const
    {
        httplib::Client client("127.0.0.1", m_world->Port());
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

    bool Logged(const std::string& line) const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return std::find(m_log.begin(), m_log.end(), line) != m_log.end();
    }

    TestRoots m_roots;
    std::unique_ptr<LocalWorldServer> m_world;
    std::string m_error;
    mutable std::mutex m_mutex;
    std::vector<std::string> m_log;
};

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
    ASSERT_TRUE(testsupport::ReplyPump::Until([&answer] { return answer != nullptr; }, [] {}, 10));
    EXPECT_TRUE(answer->isSuccess()) << answer->description();

    const Json::Value& security = DIV2Controller::commonCS()["security"];
    EXPECT_EQ(kKeyHex, security["key"].asString());
    EXPECT_EQ(kIvHex, security["iv"].asString());
    ASSERT_TRUE(testsupport::ReplyPump::Until([this] { return Logged("POST /publisher/log/game 200"); }, [] {}, 10))
        << "the game-start record";
    EXPECT_TRUE(Logged("POST /div2 200"));
}

TEST_F(LocalWorld, RemoteConfigurationPointsEveryServiceAtThePlainListener)
{
    const std::map<std::string, std::string> addresses = RemoteConfiguration();
    for (const char* key : {"signin_url", "channel_signin_url", "stipulation_url", "profile_url", "community_url",
                            "push_url", "game_log_url", "log_tracking_url"})
        EXPECT_EQ(1u, addresses.count(key)) << key;
    EXPECT_EQ(26u, addresses.size());
    const std::string plain = m_world->BaseUrl() + "/";
    for (const auto& address : addresses)
        EXPECT_EQ(0u, address.second.rfind(plain, 0)) << address.first << " " << address.second;
}

// Each request and what it gets; the world keeps serving afterwards.
TEST_F(LocalWorld, RequestsGetTheirReplies)
{
    const std::map<std::string, std::string> addresses = RemoteConfiguration();
    const std::string plain = m_world->BaseUrl();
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
        if (given.status != 200) {
            EXPECT_FALSE(given.reply.body.empty()) << given.what;
            EXPECT_EQ(given.reply.body.size() - 1, given.reply.body.find('\n')) << given.what << ": one line";
        }
    }
    EXPECT_EQ(0, ParseJson(PostConfiguration("serviceCode=security").body)["resCode"].asInt());
}

// Made on the first start, private, and kept by the next start on the same folder.
TEST_F(LocalWorld, CertificateIsMadeOnceAndKeptPrivate)
{
    const std::string certificate = ReadBytes(Publisher().CertificatePath());
    ASSERT_NE(std::string::npos, certificate.find("BEGIN CERTIFICATE"));
    EXPECT_EQ(0700u, ModeOf(TlsFolder()));
    EXPECT_EQ(0600u, ModeOf(localworld::WorldCertificate(TlsFolder()).KeyPath()));

    m_world.reset();
    m_world = Start(0);
    ASSERT_NE(nullptr, m_world) << m_error;
    EXPECT_EQ(certificate, ReadBytes(Publisher().CertificatePath()));
    EXPECT_EQ(200, PostConfiguration("serviceCode=security").status);
}

// A certificate that no longer reads stops the start with a reason that names its folder.
TEST_F(LocalWorld, DamagedCertificateIsRefusedWithItsFolder)
{
    const std::string path = Publisher().CertificatePath();
    m_world.reset();
    std::ofstream(path, std::ios::trunc) << "-----BEGIN CERTIFICATE-----\nnot one\n";
    EXPECT_EQ(nullptr, Start(0));
    EXPECT_NE(std::string::npos, m_error.find(TlsFolder())) << m_error;
    EXPECT_EQ(std::string::npos, m_error.find('\n'));
}

// A TLS port that is taken (here by the first world) is a failed start with a reason.
TEST_F(LocalWorld, TakenTlsPortFailsToStart)
{
    const int taken = Publisher().TlsPort();
    std::unique_ptr<LocalWorldServer> second = Start(taken);
    EXPECT_EQ(nullptr, second);
    EXPECT_NE(std::string::npos, m_error.find(std::to_string(taken))) << m_error;
    EXPECT_EQ(200, PostConfiguration("serviceCode=security").status) << "the first world still serves";
}

} // namespace
