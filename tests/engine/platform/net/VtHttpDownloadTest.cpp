/*
 * Runs VtHttpDownload against a fake server and checks the statuses its callback delivers, the
 * bytes it keeps and the lines it logs. Most tests register a reply under a path, let a probe
 * fetch that address and compare the recorded statuses: 0 and 1 on the way, then 2 for success, 3
 * for failure, 4 for a cancel or 5 for a header timeout. The tests about the frame mutex and
 * deletion drive a VtHttpDownload of their own. A reply has to be registered before its request
 * starts, and the test thread has to pump for main-thread callbacks to arrive.
 */
#include "engine/platform/net/VtHttpDownload.h"

#include "engine/platform/system/VtDebug.h"
#include "engine/scene/VantrelSceneManager.h"
#include "tests/support/app/LaunchedApp.h"
#include "tests/support/app/WaitLimit.h"
#include "tests/support/app/recorders/LogCapture.h"
#include "tests/support/net/FakeServer.h"
#include "tests/support/net/HttpProbe.h"
#include "tests/support/net/XmlReply.h"

#include <algorithm>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

using testsupport::FakeReplyOptions;
using testsupport::FakeServer;
using testsupport::HttpProbe;

const char* const kTimeoutLine = "VtHttpDownload : connection fail (timeout)";
// This line and the next are compared as whole strings, so wording and spelling have to stay
// exactly as VtHttpDownload logs them.
const char* const kDeleteLine =
    "ERROR!!! VtHttpDownload object can not deleted!!! Check VtHttpDownload::ObjectCanBedeletedByOwner";
const char* const kUrlFreeLine = "VtHttpDownload::URL_Free : Cannot Delete URL data. Http connection is not endded.";

FakeReplyOptions Status(int status)
{
    FakeReplyOptions options;
    options.status = status;
    return options;
}

FakeReplyOptions RedirectTo(const std::string& location)
{
    FakeReplyOptions options;
    options.redirectTo = location;
    return options;
}

class HttpDownload : public testing::Test {
  protected:
    std::string Url(const std::string& path) const { return server.BaseUrl() + path; }

    // Declared before the probe, so it is destroyed after it and outlives the probe's download.
    FakeServer server;
    HttpProbe probe;
};

TEST_F(HttpDownload, AcceptedStatusesDeliverTheBodyAndRefusedOnesFailAtOnce)
{
    struct Case {
        int status;
        std::vector<int> statuses;
    };
    // The last expected status decides the case: 403 and 503 end in 2 and deliver their body just
    // like 200, while 404, 400 and 500 give a lone 3 with no 0 before it.
    const Case cases[] = {
        {200, {0, 1, 2}}, {403, {0, 1, 2}}, {503, {0, 1, 2}}, {404, {3}}, {400, {3}}, {500, {3}},
    };
    // Each accepted list holds exactly one 1, so these 17 bytes have to be reported in a single
    // step.
    const std::string body = "body of the reply";
    for (const Case& c : cases) {
        std::string path = "/status" + std::to_string(c.status);
        server.ServeFile(path, body, Status(c.status));
        // A probe for each case keeps its statuses and bytes apart from those of the case before.
        HttpProbe one;
        ASSERT_TRUE(one.Get(Url(path))) << c.status;
        EXPECT_EQ(c.statuses, one.Statuses()) << c.status;
        bool accepted = c.statuses.back() == 2;
        EXPECT_EQ(accepted, one.Download().Download_GetFinished()) << c.status;
        EXPECT_EQ(accepted ? body : "", one.Bytes()) << c.status;
        EXPECT_EQ(c.status, one.Download().GetHttpStatus()) << "kept for the owner, refused or not";
        if (accepted) {
            EXPECT_EQ(static_cast<int>(body.size()), one.Download().Buffer_GetTotalBytes());
        }
    }
}

TEST_F(HttpDownload, StatusesArriveOnTheMainThread)
{
    // A body this large may be reported in several steps, so only the first and last statuses are
    // checked, not how many 1s lie between.
    server.ServeFile("/file", std::string(100000, 'x'));
    ASSERT_TRUE(probe.Get(Url("/file")));
    EXPECT_EQ(0, probe.Statuses().front());
    EXPECT_EQ(2, probe.Statuses().back());
    for (std::thread::id thread : probe.Threads())
        EXPECT_EQ(std::this_thread::get_id(), thread);
    EXPECT_EQ(100000u, probe.Bytes().size());
    EXPECT_DOUBLE_EQ(1.0, probe.Download().Download_GetProgess());
}

TEST_F(HttpDownload, StatusesReachTheOwnerUnderTheRunningAppsFrameMutex)
{
    testsupport::LaunchedApp launched;
    server.ServeFile("/file", "body");

    struct Owner {
        static void OnStatus(void* caller, int status)
        {
            Owner* self = static_cast<Owner*>(caller);
            // Only the final status goes on. Starting the thread for an earlier status as well
            // would assign over a joinable std::thread, which terminates the program.
            if (status < 2)
                return;
            // Another thread asking for the frame mutex gets it only after this status returns.
            self->other = std::thread(
                [self] { VantrelSceneManager::GetInstance()->RunLocked([self] { self->otherRan = true; }); });
            // Gives the other thread time to reach the mutex. Without the pause, otherRan could be
            // false merely because that thread had not been scheduled yet.
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            self->ranWhileHeld = self->otherRan;
            self->lastStatus = status;
        }
        std::thread other;
        std::atomic<bool> otherRan{false};
        // Starts as true so that the check below can pass only if the callback really stored a
        // false.
        bool ranWhileHeld = true;
        int lastStatus = -1;
    } owner;

    // Declared after owner and therefore destroyed first, so the callback's pointer stays valid
    // for the download's whole life.
    VtHttpDownload download;
    download.UserCallback_Set(&Owner::OnStatus, &owner);
    download.URL_Set(Url("/file").c_str());
    download.Download_Start();
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::duration<double>(testsupport::kWaitLimitSeconds);
    // The callback runs inside RunPendingMainTasks on this thread, which is why lastStatus needs
    // no atomic. The deadline turns a lost status into a failed check instead of a hang.
    while (owner.lastStatus < 0 && std::chrono::steady_clock::now() < deadline) {
        if (!launched.host.RunPendingMainTasks())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Joined before the ASSERT, which may leave the test early: destroying a joinable std::thread
    // terminates the program. The join also makes otherRan final for the last check.
    if (owner.other.joinable())
        owner.other.join();
    ASSERT_EQ(2, owner.lastStatus);
    EXPECT_FALSE(owner.ranWhileHeld);
    EXPECT_TRUE(owner.otherRan);
}

TEST_F(HttpDownload, ChunkedBodyHasNoTotalUntilItEnds)
{
    FakeReplyOptions options;
    options.chunked = true;
    server.ServeFile("/chunked", "twelve bytes", options);
    ASSERT_TRUE(probe.Get(Url("/chunked")));
    ASSERT_EQ(2, probe.Statuses().back());
    // A chunked reply announces no length, so the total reads -1 until the end, when it becomes
    // the 12 bytes received. Writing i + 1 < size() instead of i < size() - 1 avoids an unsigned
    // wrap on an empty list.
    for (size_t i = 0; i + 1 < probe.Totals().size(); ++i)
        EXPECT_EQ(-1, probe.Totals()[i]);
    EXPECT_EQ(12, probe.Totals().back());
    EXPECT_TRUE(probe.Download().Download_GetFinished());
    EXPECT_DOUBLE_EQ(1.0, probe.Download().Download_GetProgess());
}

// With no bytes there is no status 1, and although status 2 arrives, Download_GetFinished stays
// false and the buffer is null. An owner that accepts empty replies has to go by the status.
TEST_F(HttpDownload, EmptyBodyFinishesButIsNotFinished)
{
    server.ServeFile("/empty", "");
    ASSERT_TRUE(probe.Get(Url("/empty")));
    EXPECT_EQ((std::vector<int>{0, 2}), probe.Statuses());
    EXPECT_FALSE(probe.Download().Download_GetFinished());
    EXPECT_EQ(nullptr, probe.Download().Buffer_Get());
}

TEST_F(HttpDownload, HeaderTimeoutEndsWithFiveAndAlwaysLogs)
{
    FakeReplyOptions options;
    options.headerDelayMs = 2000;
    server.ServeFile("/slow", "late", options);
    // Called before the request so that the timeout line is shown to appear even after
    // VtDebug_Enable(0).
    VtDebug_Enable(0);
    testsupport::LogCapture log;
    auto started = std::chrono::steady_clock::now();
    ASSERT_TRUE(probe.Get(Url("/slow"), 1));
    double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    EXPECT_EQ((std::vector<int>{5}), probe.Statuses());
    EXPECT_TRUE(log.Contains(kTimeoutLine));
    // The headers would come after 2 seconds and the limit passed to Get is 1, so ending before
    // 1.9 shows that the timeout, not the late reply, ended the request.
    EXPECT_LT(waited, 1.9);
}

TEST_F(HttpDownload, TimeoutBoundsOnlyTheWaitForHeaders)
{
    FakeReplyOptions options;
    // Headers at 300 ms are within the limit of 1 second, but the 2 second pause after four bytes
    // goes far past it. A limit on the whole transfer would end this request with 5 instead of 2.
    options.headerDelayMs = 300;
    options.pauseAfterBytes = 4;
    options.bodyPauseMs = 2000;
    server.ServeFile("/trickle", "0123456789", options);
    ASSERT_TRUE(probe.Get(Url("/trickle"), 1, 6));
    EXPECT_EQ(0, probe.Statuses().front());
    EXPECT_EQ(2, probe.Statuses().back());
    EXPECT_EQ("0123456789", probe.Bytes());
}

TEST_F(HttpDownload, BadOrForeignUrlsFailWithoutAFetch)
{
    server.ServeFile("/to-ftp", "", RedirectTo("ftp://127.0.0.1/file"));
    // An empty address, an IPv6 host without its closing bracket and a file scheme each give a
    // lone 3, and the empty request list shows that none reached the server.
    for (const std::string& url : {std::string(""), std::string("http://[::1"), std::string("file:///etc/hostname")}) {
        HttpProbe one;
        ASSERT_TRUE(one.Get(url)) << url;
        EXPECT_EQ((std::vector<int>{3}), one.Statuses()) << url;
    }
    EXPECT_TRUE(server.Requests().empty());

    ASSERT_TRUE(probe.Get(Url("/to-ftp")));
    EXPECT_EQ((std::vector<int>{3}), probe.Statuses());
    // The one request is the fetch of /to-ftp itself. The refusal comes when the redirect names a
    // scheme other than HTTP.
    EXPECT_EQ(1u, server.Requests().size());
}

TEST_F(HttpDownload, FollowsFiveRedirectsButNotSix)
{
    // Builds the chain /hop0 to /hop6. Starting at /hop1 takes five redirects (1 to 2, up to 5 to
    // 6) and arrives, while starting at /hop0 takes six and fails.
    for (int i = 0; i < 6; ++i)
        server.ServeFile("/hop" + std::to_string(i), "", RedirectTo(Url("/hop" + std::to_string(i + 1))));
    server.ServeFile("/hop6", "arrived");

    ASSERT_TRUE(probe.Get(Url("/hop1")));
    EXPECT_EQ(2, probe.Statuses().back());
    EXPECT_EQ("arrived", probe.Bytes());
    // Status 0 comes once for the whole chain, so the redirect replies in between are not reported
    // to the owner.
    EXPECT_EQ(1, std::count(probe.Statuses().begin(), probe.Statuses().end(), 0));

    HttpProbe six;
    ASSERT_TRUE(six.Get(Url("/hop0")));
    EXPECT_EQ((std::vector<int>{3}), six.Statuses());
}

TEST_F(HttpDownload, ConnectionResetMidBodyFailsAndDropsTheBytes)
{
    FakeReplyOptions options;
    options.resetAfterBytes = 100;
    server.ServeFile("/reset", std::string(5000, 'r'), options);
    ASSERT_TRUE(probe.Get(Url("/reset")));
    // Only the last status is compared, since the 100 bytes sent before the reset may or may not
    // have been reported already.
    EXPECT_EQ(3, probe.Statuses().back());
    EXPECT_EQ(0, probe.Download().Buffer_GetTotalBytes());
    EXPECT_EQ(0, probe.Download().Buffer_GetReceivedBytes());
    EXPECT_EQ(nullptr, probe.Download().Buffer_Get());
}

TEST_F(HttpDownload, CancelCallsBackOnTheCallingThreadAndNothingFollows)
{
    FakeReplyOptions options;
    // The server stops after "abc" for 500 ms, which leaves the transfer open while the cancel is
    // made.
    options.pauseAfterBytes = 3;
    options.bodyPauseMs = 500;
    server.ServeFile("/paused", "abcdef", options);
    probe.Download().URL_Set(Url("/paused").c_str());
    probe.Download().Download_Start();
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(testsupport::kWaitLimitSeconds);
    while (probe.Statuses().size() < 2 && std::chrono::steady_clock::now() < deadline)
        probe.Pump(0.01);
    ASSERT_EQ((std::vector<int>{0, 1}), probe.Statuses());

    std::thread::id caller;
    // Cancelling from a separate thread tells a direct callback from one queued for the main
    // thread: status 4 must carry this thread's id.
    std::thread frame([&] {
        caller = std::this_thread::get_id();
        probe.Download().Download_Cancel();
    });
    frame.join();
    // Pumps for twice the length of the server's pause, so a late status for "def" would have time
    // to show up after the 4.
    probe.Pump(1.0);
    EXPECT_EQ((std::vector<int>{0, 1, 4}), probe.Statuses());
    EXPECT_EQ(caller, probe.Threads().back());
    EXPECT_TRUE(probe.Download().ObjectCanBedeletedByOwner());
}

void CountStatus(void* caller, int)
{
    ++*static_cast<int*>(caller);
}

TEST_F(HttpDownload, DeletingWhileRunningLogsAndCallsNobody)
{
    FakeReplyOptions options;
    // Holds the headers back long enough for URL_Free and delete to run while the connection is
    // still open.
    options.headerDelayMs = 300;
    server.ServeFile("/held", "held", options);
    int callbacks = 0;
    auto* download = new VtHttpDownload();
    download->UserCallback_Set(&CountStatus, &callbacks);
    download->URL_Set(Url("/held").c_str());
    download->Download_Start();
    EXPECT_FALSE(download->ObjectCanBedeletedByOwner());

    testsupport::LogCapture log;
    // While the connection runs, URL_Free only logs its refusal. The delete that follows logs its
    // own line, which gives the two expected lines in this order.
    download->URL_Free();
    delete download;
    // Outlasts the 300 ms delay, so a callback made on behalf of the deleted download would be
    // counted.
    probe.Pump(1.0);
    EXPECT_EQ((std::vector<std::string>{kUrlFreeLine, kDeleteLine}), log.Lines());
    EXPECT_EQ(0, callbacks);
}

TEST_F(HttpDownload, TextPostTravelsAsAsciiWithoutCompressionOrExpect)
{
    server.QueueRawReply("echo", "ok", [] {
        FakeReplyOptions options;
        options.key = FakeReplyOptions::Key::None;
        return options;
    }());
    // The last two bytes are one UTF-8 letter. Each byte outside ASCII is sent as its own question
    // mark, so the length stays 7 + 2000 + 2 = 2009 and still matches Content-Length.
    std::string body = "param1=" + std::string(2000, 'a') + "\xC3\xA9";
    probe.Download().URL_Set(server.GameBase().append("echo.php").c_str(), body.c_str());
    ASSERT_TRUE(probe.StartAndWait());
    EXPECT_EQ(2, probe.Statuses().back());
    EXPECT_EQ("ok", probe.Bytes());

    std::vector<testsupport::FakeRequestRecord> requests = server.Requests();
    ASSERT_EQ(1u, requests.size());
    const testsupport::FakeRequestRecord& request = requests.front();
    EXPECT_EQ("POST", request.method);
    EXPECT_EQ("param1=" + std::string(2000, 'a') + "??", request.body);
    EXPECT_EQ(std::to_string(body.size()), request.Header("Content-Length"));
    EXPECT_EQ("application/x-www-form-urlencoded", request.Header("Content-Type"));
    EXPECT_FALSE(request.HasHeader("Accept-Encoding"));
    EXPECT_FALSE(request.HasHeader("Expect"));
}

TEST_F(HttpDownload, ReusedAfterABinaryPostAPlainUrlIsAGet)
{
    FakeReplyOptions plain;
    plain.key = FakeReplyOptions::Key::None;
    server.QueueRawReply("upload", "stored", plain);
    server.ServeFile("/after", "fetched");
    // Contains a zero byte, so the length is passed separately and the expected body below is
    // built with an explicit size of 3. A plain C string would end before the first byte.
    const unsigned char bytes[] = {0x00, 0xFF, 0x10};
    probe.Download().URL_Set((server.GameBase() + "upload.php").c_str(), bytes, 3);
    ASSERT_TRUE(probe.StartAndWait());
    EXPECT_EQ("stored", probe.Bytes());

    // Setting an address without a body on the same object has to drop the earlier upload, or the
    // second request would go out as a POST again.
    probe.Download().URL_Set(Url("/after").c_str());
    ASSERT_TRUE(probe.StartAndWait());
    EXPECT_EQ("fetched", probe.Bytes());
    std::vector<testsupport::FakeRequestRecord> requests = server.Requests();
    ASSERT_EQ(2u, requests.size());
    EXPECT_EQ(std::string("\x00\xFF\x10", 3), requests[0].body);
    EXPECT_EQ("GET", requests[1].method);
}

} // namespace
