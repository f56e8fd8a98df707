#pragma once
// The fixture of the local world's tests: a world on free ports in a fresh home folder,
// its log lines kept, with clients for its game scripts and its publisher services.

#include "tests/support/app/TempHomeTest.h"
#include "tests/support/net/FakeCipher.h"
#include "tools/local_world/server/LocalWorldServer.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <httplib.h>
#include <json/value.h>
#include <tinyxml.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <sys/types.h>
#include <vector>

namespace localworldtest {

constexpr const char* kKey = testsupport::FakeCipher::kDefaultKey;
constexpr const char* kKeyHex = "00112233445566778899AABBCCDDEEFF";
constexpr const char* kIvHex = "FFEEDDCCBBAA99887766554433221100";

// "param1=" and the percent-encoded Base64 text of `plain` enciphered with `key`, as the
// game's own cipher sends it.
std::string Envelope(const std::string& plain, const std::string& key = kKey);
// The envelope of a script query ("?name=value&...") turned into its JSON object.
std::string RequestBody(const std::string& query, const std::string& key = kKey);

Json::Value ParseJson(const std::string& text);
// A whole file's bytes, "<missing>" when it does not read.
std::string ReadAll(const std::string& path);
// The permission bits, -1 when the path does not exist.
int Mode(const std::string& path);
// Runs SQL on the world's file from outside, as another program could.
void RunSql(const std::string& path, const std::string& sql);
// The first column of the first row, -1 when there is none.
int64_t QueryInt(const std::string& path, const std::string& sql);

struct Reply {
    int status = 0;
    std::string body;
};

struct ScriptReply {
    int status = 0;
    std::string body;
    // The tokens of the game log-in cookie, the publisher log-in cookie and the withdrawal
    // cookie the reply set; empty when it set none.
    std::string login;
    std::string publisherLogin;
    std::string withdrawal;
    std::unique_ptr<TiXmlDocument> document = std::make_unique<TiXmlDocument>();

    const TiXmlElement* Server() const { return document->FirstChildElement("server"); }
    int Int(const char* name) const;
    std::string Text(const char* name) const;
    // The "data" rows of a list (null: of "server" itself), each as its children's texts.
    std::vector<std::map<std::string, std::string>> Rows(const char* list) const;
};

// A script's reply as the world sent it, deciphered when it is a 200.
ScriptReply ReadScriptReply(int status, std::string body);
// The same for a client's result, with the log-in cookies it set.
ScriptReply ReadScriptReply(const httplib::Result& result);

class LocalWorld : public testsupport::TempHomeTest {
  public:
    // The seed of every world the tests start: its first draws per mille are 692, 606, 378,
    // 415 and 157.
    static constexpr uint32_t kRandomSeed = 25;

  protected:
    void SetUp() override;

    std::string Folder() const { return m_roots.Base() + "/world"; }
    std::string Database() const { return Folder() + "/world.sqlite"; }
    std::string TlsFolder() const { return Folder() + "/tls"; }
    const localworld::PublisherWorld& Publisher() const { return m_world->Publisher(); }

    // A world on `folder`; 0 picks a free TLS port, or plain port. Null, with the reason in
    // m_error, when it does not start.
    std::unique_ptr<localworld::LocalWorldServer>
    Start(const std::string& folder, int tlsPort = 0,
          std::chrono::milliseconds requestDeadline = localworld::LocalWorldDef().requestDeadline, int port = 0);

    httplib::Result Get(const std::string& path) const;
    httplib::Result Post(const std::string& path, const std::string& body) const;
    Reply PostPlain(const std::string& path, const std::string& body) const;
    // A POST to the configuration service, verifying the world's certificate for 127.0.0.1.
    Reply PostConfiguration(const std::string& body) const;
    // The remote configuration as the service lists it: key to address.
    std::map<std::string, std::string> RemoteConfiguration() const;

    // A game script called with `query`, carrying the cookie of the latest log-in of the
    // account its "seq" names, else of the e-mail its "useremail" names, else the latest
    // log-in of all; its reply deciphered when it is a 200.
    ScriptReply Call(const std::string& script, const std::string& query) const;
    // The same with the cookie of this log-in token, and of this publisher log-in token; none
    // for an empty token.
    ScriptReply CallWithLogin(const std::string& script, const std::string& query, const std::string& login,
                              const std::string& publisherLogin = std::string()) const;
    // The same with one "Cookie" header of exactly that text ("a=1; b=2", as the game sends its
    // cookies); none for an empty text.
    ScriptReply CallWithCookies(const std::string& script, const std::string& query, const std::string& cookies) const;
    // A guest's log-in, or a social network account's, which carries the certified sign-in of
    // a publisher account of the same e-mail id (PublisherLogin); its cookie goes with the
    // later calls that name its account.
    ScriptReply Login(const std::string& email, const std::string& nickname = "Guest", bool guest = true) const;
    // The "login_kakao.php" query of a guest ("byGuest" 1) or a social network account's, each
    // on a device of its own ("device-" and the e-mail).
    static std::string LoginQuery(const std::string& email, const std::string& nickname, bool guest);
    // The token of a certified sign-in of the publisher account of this e-mail id, made and
    // signed in at its first use: "cs_login.php" certifies its session's user token.
    std::string PublisherLogin(const std::string& emailId) const;
    // A log-in of the account opened in the world's database, as no client can, for the
    // account nobody logs in to (the sample friend); its cookie goes with the later calls
    // that name the account.
    void OpenLoginInTheStore(int seq, const std::string& email) const;
    ScriptReply PlayerData(int seq) const;
    // The paid start of a stage by the player that `credentials` ("?seq=...") names, which the
    // battle's results then belong to: "ret" 1 when it was paid.
    ScriptReply StartStage(const std::string& credentials, int world, int stage) const;
    // The number of the sample friend the world made with its first account; -1 before.
    int SampleFriendSeq() const;

    // Starts the local_world program on free ports with `home` as its home folder and
    // `environment`, its output in ProgramOut() and ProgramErr(); 0 when it cannot start.
    pid_t SpawnProgram(const std::string& home, char* const* environment) const;
    // The port of the program's ready line; 0 when none comes within the wait limit.
    int ProgramPort() const;
    std::string ProgramOut() const { return m_roots.Base() + "/out.txt"; }
    std::string ProgramErr() const { return m_roots.Base() + "/err.txt"; }

    std::vector<std::string> LogLines() const;
    // The world logs a request after answering it: waits until `count` lines are in.
    bool WaitForLogLines(size_t count) const;
    bool Logged(const std::string& line) const;
    // Waits until `line` is in the log `times` times; false when it is not within the wait limit.
    bool WaitForLogged(const std::string& line, size_t times = 1) const;

  private:
    static bool HasLine(const std::vector<std::string>& log, const std::string& line)
    {
        return std::find(log.begin(), log.end(), line) != log.end();
    }
    // Waits, within the wait limit, until `done` holds for the log.
    bool WaitForLog(const std::function<bool(const std::vector<std::string>&)>& done) const;
    // The log-in token a call with this query carries (see Call).
    std::string LoginFor(const std::string& query) const;
    void RememberLogin(int seq, const std::string& email, const std::string& token, bool latest) const;
    std::string LatestLogin() const;
    // A game script called with `query` and those headers.
    ScriptReply PostScript(const std::string& script, const std::string& query, const httplib::Headers& headers) const;

    mutable std::mutex m_logMutex;
    mutable std::condition_variable m_logged;
    std::vector<std::string> m_log;
    // The latest log-in token of each account, by number and by e-mail, and the latest of all;
    // client threads of one test log in at once.
    mutable std::mutex m_loginsMutex;
    mutable std::map<int, std::string> m_logins;
    mutable std::map<std::string, std::string> m_loginsByEmail;
    mutable std::string m_latestLogin;
    // The certified publisher sign-in of each e-mail id (under the same lock).
    mutable std::map<std::string, std::string> m_publisherLogins;

  protected:
    // After the log, so a world still logging while it stops finds it alive.
    std::unique_ptr<localworld::LocalWorldServer> m_world;
    std::string m_error;
};

// A started world with one guest signed in as `kEmail`, whose number is `m_seq`.
class SignedInWorld : public LocalWorld {
  public:
    static constexpr const char* kEmail = "guest-0001";

  protected:
    void SetUp() override
    {
        LocalWorld::SetUp();
        ASSERT_NE(nullptr, m_world) << m_error;
        m_seq = Login(kEmail).Int("nSeq");
        ASSERT_GT(m_seq, 0);
    }

    // The query's start naming the player by number alone.
    std::string Seq() const { return "?seq=" + std::to_string(m_seq); }

    int m_seq = 0;
};

} // namespace localworldtest
