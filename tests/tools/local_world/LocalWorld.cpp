#include "tests/tools/local_world/LocalWorld.h"

#include "engine/platform/system/VtString.h"
#include "game/foundation/requests/RequestCipher.h"
#include "game/foundation/requests/RequestParams.h"
#include "tests/support/app/TestRoots.h"
#include "tests/support/app/WaitLimit.h"
#include "tools/local_world/publisher/PasswordHash.h"
#include "tools/local_world/server/LoginCookie.h"
#include "tools/local_world/store/LoginSessions.h"
#include "tools/local_world/store/SampleAccounts.h"
#include "tools/local_world/store/WorldStore.h"

#include <json/json.h>

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sstream>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace localworldtest {

std::string Envelope(const std::string& plain, const std::string& key)
{
    char* encoded = VtString_URLEncode(RequestCipher::Encrypt(plain.c_str(), key.c_str()).c_str());
    std::string body = std::string("param1=") + (encoded ? encoded : "");
    std::free(encoded);
    return body;
}

std::string RequestBody(const std::string& query, const std::string& key)
{
    std::string json;
    RequestCipher::QueryToJson(query.c_str(), &json);
    return Envelope(json, key);
}

Json::Value ParseJson(const std::string& text)
{
    Json::Value value;
    std::istringstream in(text);
    in >> value;
    return value;
}

std::string ReadAll(const std::string& path)
{
    std::string bytes;
    return testsupport::TestRoots::ReadFile(path, &bytes) ? bytes : "<missing>";
}

int Mode(const std::string& path)
{
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 ? static_cast<int>(status.st_mode & 0777) : -1;
}

void RunSql(const std::string& path, const std::string& sql)
{
    sqlite3* database = nullptr;
    ASSERT_EQ(SQLITE_OK, sqlite3_open(path.c_str(), &database));
    char* message = nullptr;
    EXPECT_EQ(SQLITE_OK, sqlite3_exec(database, sql.c_str(), nullptr, nullptr, &message)) << (message ? message : "");
    sqlite3_free(message);
    sqlite3_close(database);
}

int64_t QueryInt(const std::string& path, const std::string& sql)
{
    sqlite3* database = nullptr;
    sqlite3_stmt* statement = nullptr;
    int64_t value = -1;
    if (sqlite3_open(path.c_str(), &database) == SQLITE_OK &&
        sqlite3_prepare_v2(database, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW)
        value = sqlite3_column_int64(statement, 0);
    sqlite3_finalize(statement);
    sqlite3_close(database);
    return value;
}

int ScriptReply::Int(const char* name) const
{
    return XmlGetChildInt(Server(), name);
}

std::string ScriptReply::Text(const char* name) const
{
    return XmlGetChildText(Server(), name);
}

std::vector<std::map<std::string, std::string>> ScriptReply::Rows(const char* list) const
{
    std::vector<std::map<std::string, std::string>> rows;
    const TiXmlElement* container = Server() && list ? Server()->FirstChildElement(list) : Server();
    for (const TiXmlElement* row = container ? container->FirstChildElement("data") : nullptr; row;
         row = row->NextSiblingElement("data")) {
        std::map<std::string, std::string>& fields = rows.emplace_back();
        for (const TiXmlElement* field = row->FirstChildElement(); field; field = field->NextSiblingElement())
            fields[field->Value()] = field->GetText() ? field->GetText() : "";
    }
    return rows;
}

ScriptReply ReadScriptReply(const httplib::Result& result)
{
    if (!result)
        return ScriptReply();
    ScriptReply reply = ReadScriptReply(result->status, result->body);
    const std::pair<const char*, std::string*> tokens[] = {
        {localworld::LoginCookie::kName, &reply.login},
        {localworld::LoginCookie::kPublisherName, &reply.publisherLogin},
        {localworld::LoginCookie::kWithdrawalName, &reply.withdrawal}};
    for (size_t header = 0; header < result->get_header_value_count("Set-Cookie"); ++header) {
        const std::string cookie = result->get_header_value("Set-Cookie", header);
        for (const auto& [name, token] : tokens) {
            const std::string prefix = std::string(name) + "=";
            if (cookie.compare(0, prefix.size(), prefix) == 0)
                *token = cookie.substr(prefix.size(), cookie.find(';') - prefix.size());
        }
    }
    return reply;
}

ScriptReply ReadScriptReply(int status, std::string body)
{
    ScriptReply reply;
    reply.status = status;
    reply.body = std::move(body);
    if (status == 200) {
        RequestCipher::GetInstance()->ParseXmlBody(reply.body.c_str(), static_cast<int>(reply.body.size()),
                                                   reply.document.get(), true);
    }
    return reply;
}

void LocalWorld::SetUp()
{
    RequestCipher::GetInstance();
    m_world = Start(Folder());
    ASSERT_NE(nullptr, m_world) << m_error;
}

std::unique_ptr<localworld::LocalWorldServer> LocalWorld::Start(const std::string& folder, int tlsPort,
                                                                std::chrono::milliseconds requestDeadline, int port)
{
    localworld::LocalWorldDef def;
    def.port = port;
    def.tlsPort = tlsPort;
    def.requestDeadline = requestDeadline;
    def.dataFolder = folder;
    def.securityKeyHex = kKeyHex;
    def.securityIvHex = kIvHex;
    def.randomSeed = kRandomSeed;
    def.log = [this](const std::string& line) {
        std::lock_guard<std::mutex> lock(m_logMutex);
        m_log.push_back(line);
        m_logged.notify_all();
    };
    auto world = std::make_unique<localworld::LocalWorldServer>(def);
    if (!world->Start()) {
        m_error = world->Error();
        return nullptr;
    }
    return world;
}

pid_t LocalWorld::SpawnProgram(const std::string& home, char* const* environment) const
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, ProgramOut().c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, ProgramErr().c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::string program = LOCAL_WORLD_PATH;
    std::string folder = home;
    std::string port = "--port", zero = "0", tlsPort = "--tls-port", homeOption = "--home";
    char* argv[] = {program.data(), port.data(),       zero.data(),   tlsPort.data(),
                    zero.data(),    homeOption.data(), folder.data(), nullptr};
    pid_t pid = 0;
    const bool spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environment) == 0;
    posix_spawn_file_actions_destroy(&actions);
    return spawned ? pid : 0;
}

int LocalWorld::ProgramPort() const
{
    const std::string ready = "local_world listening on http://127.0.0.1:";
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::duration<double>(testsupport::kWaitLimitSeconds);
    while (ReadAll(ProgramOut()).find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const std::string output = ReadAll(ProgramOut());
    const std::string firstLine = output.substr(0, output.find('\n'));
    return firstLine.compare(0, ready.size(), ready) == 0 ? std::atoi(firstLine.substr(ready.size()).c_str()) : 0;
}

httplib::Result LocalWorld::Get(const std::string& path) const
{
    httplib::Client client("127.0.0.1", m_world->Port());
    return client.Get(path.c_str());
}

httplib::Result LocalWorld::Post(const std::string& path, const std::string& body) const
{
    httplib::Client client("127.0.0.1", m_world->Port());
    return client.Post(path.c_str(), body, "application/x-www-form-urlencoded");
}

Reply LocalWorld::PostPlain(const std::string& path, const std::string& body) const
{
    httplib::Result result = Post(path, body);
    return result ? Reply{result->status, result->body} : Reply{-1, ""};
}

Reply LocalWorld::PostConfiguration(const std::string& body) const
{
    httplib::SSLClient client("127.0.0.1", Publisher().TlsPort());
    client.set_ca_cert_path(Publisher().CertificatePath().c_str());
    client.enable_server_certificate_verification(true);
    httplib::Result result = client.Post(localworld::PublisherWorld::kConfigurationPath, body, "text/plain");
    return result ? Reply{result->status, result->body} : Reply{-1, httplib::to_string(result.error())};
}

std::map<std::string, std::string> LocalWorld::RemoteConfiguration() const
{
    const Json::Value reply = ParseJson(PostConfiguration("serviceCode=CVTEST01&zone=live").body);
    std::map<std::string, std::string> addresses;
    for (const Json::Value& entry : reply["result"])
        addresses[entry["key"].asString()] = entry["value"].asString();
    return addresses;
}

ScriptReply LocalWorld::Call(const std::string& script, const std::string& query) const
{
    return CallWithLogin(script, query, LoginFor(query));
}

std::string LocalWorld::LoginFor(const std::string& query) const
{
    const RequestParams params = RequestParams::FromQuery(query.c_str());
    std::lock_guard<std::mutex> lock(m_loginsMutex);
    for (const auto& [name, value] : params.Pairs()) {
        if (name == "seq" && m_logins.count(std::atoi(value.c_str())))
            return m_logins.at(std::atoi(value.c_str()));
        if (name == "useremail" && m_loginsByEmail.count(value))
            return m_loginsByEmail.at(value);
    }
    return m_latestLogin;
}

void LocalWorld::RememberLogin(int seq, const std::string& email, const std::string& token, bool latest) const
{
    std::lock_guard<std::mutex> lock(m_loginsMutex);
    m_logins[seq] = token;
    m_loginsByEmail[email] = token;
    if (latest)
        m_latestLogin = token;
}

std::string LocalWorld::LatestLogin() const
{
    std::lock_guard<std::mutex> lock(m_loginsMutex);
    return m_latestLogin;
}

ScriptReply LocalWorld::CallWithLogin(const std::string& script, const std::string& query, const std::string& login,
                                      const std::string& publisherLogin) const
{
    httplib::Headers headers;
    if (!login.empty())
        headers.emplace("Cookie", std::string(localworld::LoginCookie::kName) + "=" + login);
    if (!publisherLogin.empty())
        headers.emplace("Cookie", std::string(localworld::LoginCookie::kPublisherName) + "=" + publisherLogin);
    return PostScript(script, query, headers);
}

ScriptReply LocalWorld::CallWithCookies(const std::string& script, const std::string& query,
                                        const std::string& cookies) const
{
    httplib::Headers headers;
    if (!cookies.empty())
        headers.emplace("Cookie", cookies);
    return PostScript(script, query, headers);
}

ScriptReply LocalWorld::PostScript(const std::string& script, const std::string& query,
                                   const httplib::Headers& headers) const
{
    httplib::Client client("127.0.0.1", m_world->Port());
    return ReadScriptReply(
        client.Post(("/gs/" + script).c_str(), headers, RequestBody(query), "application/x-www-form-urlencoded"));
}

ScriptReply LocalWorld::Login(const std::string& email, const std::string& nickname, bool guest) const
{
    ScriptReply reply = CallWithLogin("login_kakao.php", LoginQuery(email, nickname, guest), LatestLogin(),
                                      guest ? std::string() : PublisherLogin(email));
    if (!reply.login.empty())
        RememberLogin(reply.Int("nSeq"), email, reply.login, true);
    return reply;
}

std::string LocalWorld::LoginQuery(const std::string& email, const std::string& nickname, bool guest)
{
    return "?szEmail=" + email + "&szUID=device-" + email + "&szNickname=" + nickname +
           "&byCarrierID=30&byPlatformID=70&szAppVersion=v1.0.6&byGuest=" + (guest ? "1" : "2") + "&language=0";
}

std::string LocalWorld::PublisherLogin(const std::string& emailId) const
{
    static const char* const kPassword = "publisher password";
    static const std::string kHash = localworld::PasswordHash::Make(kPassword);
    {
        std::lock_guard<std::mutex> lock(m_loginsMutex);
        const auto known = m_publisherLogins.find(emailId);
        if (known != m_publisherLogins.end())
            return known->second;
    }
    localworld::PublisherAccounts& accounts = m_world->Publisher().Accounts();
    accounts.Add(emailId, kHash);
    const std::optional<localworld::AccountSession> session =
        accounts.SignInWithPassword(emailId, kPassword, std::string()).session;
    if (!session) {
        ADD_FAILURE() << "the publisher account " << emailId << " does not sign in";
        return std::string();
    }
    const ScriptReply certified =
        CallWithLogin("cs_login.php", "?UserToken=" + session->userToken + "&CN=" + session->userNumber, std::string());
    EXPECT_EQ(1, certified.Int("ret")) << "the sign-in of " << emailId << " is certified";
    std::lock_guard<std::mutex> lock(m_loginsMutex);
    return m_publisherLogins[emailId] = certified.publisherLogin;
}

void LocalWorld::OpenLoginInTheStore(int seq, const std::string& email) const
{
    localworld::WorldStore store;
    std::string error;
    ASSERT_TRUE(store.Open(Database(), &error)) << error;
    std::string token;
    store.InTransaction([&] { token = localworld::LoginSessions(store, localworld::LoginKind::Game).Open(seq); });
    RememberLogin(seq, email, token, false);
}

ScriptReply LocalWorld::StartStage(const std::string& credentials, int world, int stage) const
{
    return Call("use_soul_for_game.php",
                credentials + "&world=" + std::to_string(world) + "&stage=" + std::to_string(stage));
}

ScriptReply LocalWorld::PlayerData(int seq) const
{
    return Call("player_data_req.php", "?seq=" + std::to_string(seq) + "&language=0");
}

int LocalWorld::SampleFriendSeq() const
{
    return static_cast<int>(QueryInt(Database(), std::string("SELECT seq FROM accounts WHERE email = '") +
                                                     localworld::SampleAccounts::kFriendEmail + "'"));
}

std::vector<std::string> LocalWorld::LogLines() const
{
    std::lock_guard<std::mutex> lock(m_logMutex);
    return m_log;
}

bool LocalWorld::WaitForLog(const std::function<bool(const std::vector<std::string>&)>& done) const
{
    std::unique_lock<std::mutex> lock(m_logMutex);
    return m_logged.wait_for(lock, std::chrono::duration<double>(testsupport::kWaitLimitSeconds),
                             [&] { return done(m_log); });
}

bool LocalWorld::WaitForLogLines(size_t count) const
{
    return WaitForLog([count](const std::vector<std::string>& log) { return log.size() >= count; });
}

bool LocalWorld::Logged(const std::string& line) const
{
    std::lock_guard<std::mutex> lock(m_logMutex);
    return HasLine(m_log, line);
}

bool LocalWorld::WaitForLogged(const std::string& line, size_t times) const
{
    return WaitForLog([&line, times](const std::vector<std::string>& log) {
        return static_cast<size_t>(std::count(log.begin(), log.end(), line)) >= times;
    });
}

} // namespace localworldtest
