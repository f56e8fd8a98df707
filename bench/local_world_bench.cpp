// The local world answering a script that only reads ("stagerank.php") for one logged-in
// guest, from one client and from eight at once: requests per second over loopback, the
// world on a fresh data folder in /tmp.

#include "engine/platform/system/VtString.h"
#include "game/foundation/requests/RequestCipher.h"
#include "tests/support/net/FakeCipher.h"
#include "tools/local_world/server/LocalWorldServer.h"
#include "tools/local_world/server/LoginCookie.h"

#include <benchmark/benchmark.h>
#include <httplib.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

// Passed as the szEmail value of the guest's log-in.
constexpr const char* kGuest = "900000000000000001";

// The game's envelope of a script query.
std::string Envelope(const std::string& query)
{
    // Turns the query into JSON, enciphers it and percent-encodes the result. The temporary string
    // from Encrypt lives until the end of the full expression, so its pointer stays valid during
    // the encoding call.
    std::string json;
    RequestCipher::QueryToJson(query.c_str(), &json);
    char* encoded =
        VtString_URLEncode(RequestCipher::Encrypt(json.c_str(), testsupport::FakeCipher::kDefaultKey).c_str());
    std::string body = std::string("param1=") + (encoded ? encoded : "");
    std::free(encoded);
    return body;
}

// The server pointer doubles as the success flag: cookie and query are to be used only when it is
// set.
struct World {
    std::unique_ptr<localworld::LocalWorldServer> server;
    std::string cookie;
    std::string query;
};

// The world and its guest's log-in; no server when either fails.
const World& TheWorld()
{
    // Initialisation of a local static is thread-safe: when eight benchmark threads arrive
    // together, one builds the world and the others wait for it.
    static const World world = [] {
        World made;
        // mkdtemp writes the real name into this array, so it can't be a pointer to a literal.
        char folder[] = "/tmp/local_world_bench.XXXXXX";
        if (!::mkdtemp(folder))
            return made;
        localworld::LocalWorldDef def;
        // Port 0 lets the system pick a free port; Port() later gives the one in use.
        def.port = 0;
        def.tlsPort = 0;
        def.dataFolder = std::string(folder) + "/world";
        // An empty log function keeps logging output out of the measured time.
        def.log = [](const std::string&) {};
        made.server = std::make_unique<localworld::LocalWorldServer>(def);
        if (!made.server->Start()) {
            made.server.reset();
            return made;
        }
        httplib::Client client("127.0.0.1", made.server->Port());
        const httplib::Result login =
            client.Post("/gs/login_kakao.php", Envelope(std::string("?szEmail=") + kGuest + "&byGuest=1"),
                        "application/x-www-form-urlencoded");
        const std::string prefix = std::string(localworld::LoginCookie::kName) + "=";
        // A failed request gives an empty string, which can't match the prefix, so the check below
        // covers both no answer and no cookie. It also makes the later use of login->body valid.
        const std::string set = login ? login->get_header_value("Set-Cookie") : std::string();
        if (set.compare(0, prefix.size(), prefix) != 0) {
            made.server.reset();
            return made;
        }
        // Keeps the name and value and drops the attributes: "a=b; Path=/" becomes "a=b".
        made.cookie = set.substr(0, set.find(';'));
        const std::string reply = testsupport::FakeCipher::Decipher(login->body, testsupport::FakeCipher::kDefaultKey);
        const size_t seq = reply.find("<nSeq>");
        if (seq == std::string::npos) {
            made.server.reset();
            return made;
        }
        // The tag is six characters long, so the offset lands on the number, and atoi stops at the
        // next tag: "<nSeq>57</nSeq>" gives 57. The query is enciphered once here, so the
        // benchmark doesn't time that work.
        made.query = Envelope("?seq=" + std::to_string(std::atoi(reply.c_str() + seq + 6)) + "&world=0&stage=0");
        return made;
    }();
    return world;
}

void StageRankRequests(benchmark::State& state)
{
    const World& world = TheWorld();
    if (!world.server) {
        state.SkipWithError("the world did not start or log the guest in");
        return;
    }
    // Each benchmark thread runs this function with a client of its own, while the world, its
    // cookie and its query are shared and only read.
    httplib::Client client("127.0.0.1", world.server->Port());
    const httplib::Headers headers{{"Cookie", world.cookie}};
    for (auto _ : state) {
        const httplib::Result answer =
            client.Post("/gs/stagerank.php", headers, world.query, "application/x-www-form-urlencoded");
        if (!answer || answer->status != 200) {
            state.SkipWithError("a request was not answered");
            break;
        }
    }
    // Counted per thread and summed by the library, so the rate is that of all clients together.
    state.SetItemsProcessed(state.iterations());
}
// Wall time is used because a client mostly waits while the server's threads do the work.
BENCHMARK(StageRankRequests)->Threads(1)->Threads(8)->UseRealTime()->MinTime(3.0);

} // namespace

BENCHMARK_MAIN();
