/*
 * Runs the HTTP client against servers started by the tests and checks its two ways of working.
 * Start reports a transfer as events, which arrive through MainThreadQueue and so need Pump to run
 * that queue; RunSync blocks and returns one result. FakeServer answers by path, whereas
 * FakePublisher hands out queued replies and records the requests it received. The negative codes
 * expected here are those of Apple's URL loading system, for example -1001 for a timeout.
 */
#include "port/net/HttpClient.h"

#include "port/app/MainThreadQueue.h"
#include "port/core/Settings.h"
#include "port/net/CookieStore.h"
#include "port/net/HttpRequest.h"
#include "port/net/Reachability.h"
#include "tests/support/app/TestRoots.h"
#include "tests/support/net/FakeServer.h"
#include "tests/support/net/publisher/FakePublisher.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

namespace {

using port::HttpEvent;

// Runs queued callbacks on this thread until the newest event ends the transfer or the time is up.
// The callbacks append to the caller's vector, which is why it is taken by reference. Running out
// of time is not reported, so callers check the events themselves.
std::vector<HttpEvent> Pump(std::vector<HttpEvent>& events, double seconds)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < deadline) {
        // Looking at the last event is enough, since Finished or Failed closes a transfer.
        bool ended = !events.empty() &&
                     (events.back().kind == HttpEvent::Kind::Finished || events.back().kind == HttpEvent::Kind::Failed);
        if (ended)
            break;
        // Sleeps just when nothing was waiting, so a burst of events is handled without pauses.
        if (port::MainThreadQueue::RunPending() == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return events;
}

TEST(HttpClient, FollowedRedirectGivesOneResponseForTheFinalBlock)
{
    testsupport::FakeServer server;
    testsupport::FakeReplyOptions redirect;
    redirect.redirectTo = server.BaseUrl() + "/final";
    server.ServeFile("/start", "", redirect);
    server.ServeFile("/final", "payload");

    std::vector<HttpEvent> events;
    port::HttpRequest request;
    request.url = server.BaseUrl() + "/start";
    uint64_t id = port::HttpClient::Start(request, [&](const HttpEvent& e) { events.push_back(e); });
    Pump(events, 5);

    // The redirect itself produces no event: the one Response carries the status, the length (7
    // for "payload") and the URL of the final reply.
    ASSERT_EQ(3u, events.size());
    EXPECT_EQ(HttpEvent::Kind::Response, events[0].kind);
    EXPECT_EQ(200, events[0].httpStatus);
    EXPECT_EQ(7, events[0].contentLength);
    EXPECT_EQ(server.BaseUrl() + "/final", events[0].effectiveUrl);
    EXPECT_EQ(HttpEvent::Kind::Data, events[1].kind);
    EXPECT_EQ("payload", events[1].bytes);
    EXPECT_EQ(HttpEvent::Kind::Finished, events[2].kind);
    for (const HttpEvent& e : events)
        EXPECT_EQ(id, e.transferId);
}

TEST(HttpClient, CancelledTransferPostsNothingMore)
{
    testsupport::FakeServer server;
    testsupport::FakeReplyOptions slow;
    // Holds the reply back for 300 ms, so that Cancel comes before there is anything to report.
    slow.headerDelayMs = 300;
    server.ServeFile("/slow", "late", slow);

    std::vector<HttpEvent> events;
    port::HttpRequest request;
    request.url = server.BaseUrl() + "/slow";
    uint64_t id = port::HttpClient::Start(request, [&](const HttpEvent& e) { events.push_back(e); });
    port::HttpClient::Cancel(id);
    // No ending event is expected, so this waits the full 0.8 seconds, long enough for the reply
    // due after 0.3 to show up if it were still delivered.
    Pump(events, 0.8);
    EXPECT_TRUE(events.empty());
}

using testsupport::FakePublisher;
using testsupport::FakeReplyOptions;

// Runs one transfer to its end on the calling thread's queue.
std::vector<HttpEvent> RunAsync(const port::HttpRequest& request, double seconds = 5)
{
    // The callback refers to this local vector, so the time given must be enough for the transfer
    // to end before the function returns.
    std::vector<HttpEvent> events;
    port::HttpClient::Start(request, [&](const HttpEvent& e) { events.push_back(e); });
    return Pump(events, seconds);
}

port::HttpRequest RequestTo(const std::string& url, port::HttpRequest::Method method = port::HttpRequest::Method::Get)
{
    port::HttpRequest request;
    request.url = url;
    request.method = method;
    return request;
}

TEST(HttpClient, PutAndDeleteSendTheirMethodAndBodyWithoutAContentType)
{
    testsupport::TestRoots roots;
    FakePublisher publisher;
    // Replies are queued by method and path, so the two requests to "/item" get different answers.
    publisher.QueueReply("PUT", "/item", "put");
    publisher.QueueReply("DELETE", "/item", "deleted");
    port::HttpRequest put = RequestTo(FakePublisher::HttpUrl("/item"), port::HttpRequest::Method::Put);
    put.body = "a=1";
    port::HttpRequest remove = RequestTo(FakePublisher::HttpUrl("/item"), port::HttpRequest::Method::Delete);
    EXPECT_EQ("put", port::HttpClient::RunSync(put).body);
    EXPECT_EQ("deleted", port::HttpClient::RunSync(remove).body);

    std::vector<testsupport::FakeRequestRecord> requests = publisher.Requests();
    ASSERT_EQ(2u, requests.size());
    EXPECT_EQ("PUT", requests[0].method);
    EXPECT_EQ("a=1", requests[0].body);
    EXPECT_EQ("DELETE", requests[1].method);
    // The caller set neither header, and the client must not add one of its own, not even for the
    // PUT with a body.
    for (const auto& request : requests) {
        EXPECT_FALSE(request.HasHeader("Content-Type"));
        EXPECT_FALSE(request.HasHeader("Expect"));
    }
}

TEST(HttpClient, HopByHopEndsAtTheRedirectWithItsTarget)
{
    testsupport::TestRoots roots;
    FakePublisher publisher;
    FakeReplyOptions moved;
    moved.status = 302;
    // A relative target is resolved against the request's URL: "next?x=1" seen from "/a/start"
    // becomes "/a/next?x=1".
    moved.location = "next?x=1";
    moved.setCookies = {"hop=1"};
    publisher.QueueReply("POST", "/a/start", "moved", moved);
    port::HttpRequest request = RequestTo(FakePublisher::HttpUrl("/a/start"), port::HttpRequest::Method::Post);
    // The redirect is then an ordinary result: its 302 is reported, the transfer finishes and no
    // second request is made.
    request.followRedirects = false;
    request.useCookies = true;
    std::vector<HttpEvent> events = RunAsync(request);

    ASSERT_FALSE(events.empty());
    EXPECT_EQ(HttpEvent::Kind::Response, events[0].kind);
    EXPECT_EQ(302, events[0].httpStatus);
    EXPECT_EQ("http://sdk.publisher.test/a/next?x=1", events[0].location);
    EXPECT_EQ(HttpEvent::Kind::Finished, events.back().kind);
    EXPECT_EQ(1u, publisher.Requests().size());
    // The cookie of the redirect is stored although the redirect is not followed. It names no path
    // and so belongs to "/a", which is why the jar is asked with a URL under it.
    EXPECT_EQ("hop=1", port::CookieStore::HeaderFor("http://sdk.publisher.test/a/"));
}

TEST(HttpClient, CookieOptionMergesTheCallersCookieHeader)
{
    testsupport::TestRoots roots;
    FakePublisher publisher;
    publisher.QueueReply("GET", "/c", "ok");
    publisher.QueueReply("GET", "/c", "ok");
    // Both names are in the jar, but the caller also sends its own "a". The caller's value wins
    // and the jar adds what is missing, giving "a=mine; b=store".
    port::CookieStore::StoreFromResponse("http://sdk.publisher.test/", {"a=store", "b=store"});
    port::HttpRequest request = RequestTo(FakePublisher::HttpUrl("/c"));
    request.headers = {{"Cookie", "a=mine"}};
    request.useCookies = true;
    port::HttpClient::RunSync(request);
    // With the option off, the caller's header goes out as written and the jar is not consulted.
    request.useCookies = false;
    port::HttpClient::RunSync(request);
    std::vector<testsupport::FakeRequestRecord> requests = publisher.Requests();
    ASSERT_EQ(2u, requests.size());
    EXPECT_EQ("a=mine; b=store", requests[0].Header("Cookie"));
    EXPECT_EQ("a=mine", requests[1].Header("Cookie"));
}

TEST(HttpClient, TlsIsVerifiedAgainstTheExtraCa)
{
    testsupport::TestRoots roots;
    FakePublisher publisher;
    publisher.QueueReply("GET", "/secure", "tls");
    port::HttpResult trusted = port::HttpClient::RunSync(RequestTo(FakePublisher::HttpsUrl("/secure")));
    EXPECT_EQ(0, trusted.errorCode) << trusted.error;
    EXPECT_EQ("tls", trusted.body);
    ASSERT_EQ(1u, publisher.Requests().size());
    EXPECT_TRUE(publisher.Requests()[0].tls);

    // Without the extra CA the same server is no longer accepted, and the code becomes -1202, an
    // untrusted certificate. The setting takes effect for the next transfer.
    port::Settings::Set("http_ca_file", "");
    port::HttpResult untrusted = port::HttpClient::RunSync(RequestTo(FakePublisher::HttpsUrl("/secure")));
    EXPECT_EQ(-1202, untrusted.errorCode) << untrusted.error;
}

TEST(HttpClient, FailuresCarryTheUrlErrorCode)
{
    testsupport::TestRoots roots;
    FakePublisher publisher;
    FakeReplyOptions slow;
    slow.headerDelayMs = 3000;
    // Queued twice, because the slow request is made once through RunSync and once more through
    // Start at the end.
    publisher.QueueReply("GET", "/slow", "late", slow);
    publisher.QueueReply("GET", "/slow", "late", slow);
    FakeReplyOptions cut;
    // The connection breaks before the ten-byte body is complete. That gives -1005, a lost
    // connection, and the part already received must not appear in the result.
    cut.resetAfterBytes = 4;
    publisher.QueueReply("GET", "/cut", "0123456789", cut);

    port::HttpRequest timed = RequestTo(FakePublisher::HttpUrl("/slow"));
    timed.timeoutSeconds = 0.5;
    // The last two fail because of the URL alone: -1002 is an unsupported scheme and -1000 a
    // malformed URL, here one with a space in the host.
    struct Case {
        port::HttpRequest request;
        int code;
    } cases[] = {
        {timed, -1001},
        {RequestTo(FakePublisher::HttpUrl("/cut")), -1005},
        {RequestTo("ftp://sdk.publisher.test/file"), -1002},
        {RequestTo("http://exa mple.test/"), -1000},
    };
    for (const Case& c : cases) {
        port::HttpResult result = port::HttpClient::RunSync(c.request);
        EXPECT_EQ(c.code, result.errorCode) << c.request.url << ": " << result.error;
        EXPECT_EQ("", result.body);
    }
    // The event way must end with the same code as the blocking way.
    std::vector<HttpEvent> events = RunAsync(timed);
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(-1001, events.back().errorCode);
}

TEST(HttpClient, WithoutNetworkOnlyTheLoopbackIsTried)
{
    testsupport::TestRoots roots;
    FakePublisher publisher;
    testsupport::FakeServer loopback;
    loopback.ServeFile("/here", "here");
    // Readable but not reachable: the state of the network is known, and it is offline.
    port::ReachabilityFlags offline;
    offline.readable = true;
    port::Reachability::SetOverride(offline);
    EXPECT_EQ(-1009, port::HttpClient::RunSync(RequestTo(FakePublisher::HttpUrl("/x"))).errorCode);
    std::vector<HttpEvent> events = RunAsync(RequestTo(FakePublisher::HttpUrl("/x")));
    // A single event, the failure, with no Response before it; -1009 stands for no connection. The
    // check of the publisher's requests shows that nothing was sent.
    ASSERT_EQ(1u, events.size());
    EXPECT_EQ(-1009, events[0].errorCode);
    EXPECT_TRUE(publisher.Requests().empty());
    // A server on this machine needs no network, so the override must not stop it.
    EXPECT_EQ("here", port::HttpClient::RunSync(RequestTo(loopback.BaseUrl() + "/here")).body);
}

TEST(HttpClient, SyncRunsAreBoundedByTheSetting)
{
    testsupport::TestRoots roots;
    FakePublisher publisher;
    FakeReplyOptions slow;
    slow.headerDelayMs = 3000;
    publisher.QueueReply("GET", "/slow", "late", slow);
    // The request sets no timeout of its own, so the limit of one second must come from here.
    port::Settings::Set("http_sync_timeout_seconds", "1");
    auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(-1001, port::HttpClient::RunSync(RequestTo(FakePublisher::HttpUrl("/slow"))).errorCode);
    // The server waits 3 seconds, so ending within 2.5 shows that the setting ended the run and
    // not the reply.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(2500));
}

} // namespace
