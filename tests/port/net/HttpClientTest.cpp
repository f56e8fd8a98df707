#include "port/net/HttpClient.h"

#include "port/app/MainThreadQueue.h"
#include "port/net/HttpRequest.h"
#include "tests/support/net/FakeServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

namespace {

using port::HttpEvent;

std::vector<HttpEvent> Pump(std::vector<HttpEvent>& events, double seconds)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < deadline) {
        bool ended = !events.empty() &&
                     (events.back().kind == HttpEvent::Kind::Finished || events.back().kind == HttpEvent::Kind::Failed);
        if (ended)
            break;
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
    slow.headerDelayMs = 300;
    server.ServeFile("/slow", "late", slow);

    std::vector<HttpEvent> events;
    port::HttpRequest request;
    request.url = server.BaseUrl() + "/slow";
    uint64_t id = port::HttpClient::Start(request, [&](const HttpEvent& e) { events.push_back(e); });
    port::HttpClient::Cancel(id);
    Pump(events, 0.8);
    EXPECT_TRUE(events.empty());
}

} // namespace
