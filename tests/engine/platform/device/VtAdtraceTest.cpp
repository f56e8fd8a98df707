/*
 * Follows ad reports from the tracing singleton to the attribution client. A report call creates
 * the platform object if there is none and queues the delivery, so nothing reaches the client
 * until the main thread queue has run; the tests therefore drain that queue before they look at
 * the result.
 */
#include "engine/platform/device/VtAdtrace.h"

#include "port/app/MainThreadQueue.h"
#include "port/clients/AdAttributionClient.h"
#include "tests/support/app/recorders/LogCapture.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

// Runs the queued tasks on the calling thread first, then returns a copy of what the client has
// received so far.
std::vector<port::AdAttributionReport> Delivered()
{
    port::MainThreadQueue::RunPending();
    return port::AdAttributionClient::Reports();
}

TEST(AdTrace, TheFirstReportCreatesThePlatformObjectOnce)
{
    VtAdtrace* adtrace = VtAdtrace::GetInstance();
    EXPECT_EQ(nullptr, adtrace->GetPlatform());
    adtrace->ReportAction("patch", "3");
    VtAdtraceIOS* platform = adtrace->GetPlatform();
    ASSERT_NE(nullptr, platform);
    adtrace->ReportOpen();
    adtrace->ReportInAppPurchase("USD", "0.01");
    EXPECT_EQ(platform, adtrace->GetPlatform());
    const std::vector<port::AdAttributionReport> reports = Delivered();
    ASSERT_EQ(3u, reports.size());
    EXPECT_EQ("action", reports[0].kind);
    EXPECT_EQ("open", reports[1].kind);
    EXPECT_EQ("purchase", reports[2].kind);
    EXPECT_EQ("USD", reports[2].first);
    EXPECT_EQ("0.01", reports[2].second);
}

TEST(AdTrace, AnActionFromTheFrameThreadReachesTheClientOnTheMainThread)
{
    std::thread frame([] {
        std::string key = "open_shop";
        std::string value = "main";
        VtAdtrace::GetInstance()->ReportAction(key.c_str(), value.c_str());
        key.assign(key.size(), 'x'); // the caller's texts may go at once
        value.assign(value.size(), 'x');
    });
    frame.join();
    // The frame thread has already been joined, so an empty list here shows that delivery waits
    // for the queue and not for the thread.
    EXPECT_TRUE(port::AdAttributionClient::Reports().empty()) << "not before the main thread runs its tasks";
    const std::vector<port::AdAttributionReport> reports = Delivered();
    ASSERT_EQ(1u, reports.size());
    EXPECT_EQ("open_shop", reports[0].first);
    EXPECT_EQ("main", reports[0].second);
    EXPECT_EQ(std::this_thread::get_id(), reports[0].thread);
}

TEST(AdTrace, MissingTextsAreRefusedWithALogLine)
{
    testsupport::LogCapture capture;
    VtAdtrace::GetInstance()->ReportAction(nullptr, "true");
    VtAdtrace::GetInstance()->ReportInAppPurchase("USD", nullptr);
    // Draining the queue first makes the empty result mean refused, not merely pending.
    EXPECT_TRUE(Delivered().empty());
    EXPECT_TRUE(capture.Contains("VtAdtrace : ReportAction() without key or value"));
    EXPECT_TRUE(capture.Contains("VtAdtrace : ReportInAppPurchase() without currency or amount"));
}

} // namespace
