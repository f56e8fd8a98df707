/*
 * Checks how a CVRequest is turned into HTTP traffic by CVURLConnection and how the outcome is
 * reported. Most tests queue a reply at the fake publisher, build a request, let Run pump the main
 * thread until the callback fires, and then compare both the Outcome and the request the fake
 * recorded. An HTTP status is not treated as an error; failures of the call itself arrive as
 * negative codes. The closing tests cover request defaults, result objects and the mapping of
 * reachability flags to a network status.
 */
#include "port/core/Settings.h"
#include "port/net/CookieStore.h"
#include "port/net/Reachability.h"
#include "sdk/core/CVConfiguration.h"
#include "sdk/core/CVUtil.h"
#include "sdk/core/net/CVRequest.h"
#include "sdk/core/net/CVResult.h"
#include "sdk/core/net/CVURLConnection.h"
#include "tests/support/app/TempHomeTest.h"
#include "tests/support/app/recorders/LogCapture.h"
#include "tests/support/net/ReplyPump.h"
#include "tests/support/net/publisher/FakePublisher.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

using testsupport::FakePublisher;
using testsupport::FakeReplyOptions;
using testsupport::FakeRequestRecord;

// The body is optional so that a call without a body can be told from one with an empty body;
// Body() shows the first as "(absent)".
struct Outcome {
    int calls = 0;
    std::optional<std::vector<uint8_t>> body;
    Json::Value headers;
    int errorCode = 0;

    std::string Body() const { return body ? std::string(body->begin(), body->end()) : "(absent)"; }
};

class CVRequestLayer : public testsupport::TempHomeTest {
  protected:
    // The locale is fixed because it is sent as a header with each request, and the header checks
    // expect fr_FR.
    void SetUp() override { port::Settings::Set("locale", "fr_FR"); }

    static std::shared_ptr<CVRequest> Request(const std::string& path, const std::string& method = "POST")
    {
        return CVRequest::initWithUrl_method(FakePublisher::HttpUrl(path), method);
    }

    // Starts the call and pumps the main thread until it reports (within the shared cap).
    static Outcome Run(const std::shared_ptr<CVRequest>& request)
    {
        // The callback shares ownership of the outcome, so it still writes to live memory if it
        // fires after the wait has ended.
        auto outcome = std::make_shared<Outcome>();
        std::shared_ptr<CVURLConnection> connection = CVURLConnection::initWithRequest(request);
        connection->setEvent(
            [outcome](const std::optional<std::vector<uint8_t>>& body, const Json::Value& headers, int errorCode) {
                ++outcome->calls;
                outcome->body = body;
                outcome->headers = headers;
                outcome->errorCode = errorCode;
            });
        testsupport::ReplyPump::Until([&] { return outcome->calls > 0; }, nullptr);
        // When the wait runs out, the untouched outcome has errorCode 0 and calls 0. An errorCode
        // of 0 alone therefore doesn't prove success, and a test should look at the body or the
        // call count too.
        return *outcome;
    }

    FakeRequestRecord OnlyRequest() const
    {
        std::vector<FakeRequestRecord> requests = m_publisher.Requests();
        EXPECT_EQ(1u, requests.size());
        // The size check is non-fatal, so an empty list must be handled here: back() on an empty
        // vector is undefined.
        return requests.empty() ? FakeRequestRecord() : requests.back();
    }

    FakePublisher m_publisher;
};

TEST_F(CVRequestLayer, PostSendsParametersAsWrittenWithoutAContentType)
{
    m_publisher.QueueReply("POST", "/form", "ok");
    std::shared_ptr<CVRequest> request = Request("/form");
    request->setParams({{"a", "1"}, {"b", "x y"}});
    Outcome outcome = Run(request);

    EXPECT_EQ(0, outcome.errorCode);
    EXPECT_EQ("ok", outcome.Body());
    FakeRequestRecord record = OnlyRequest();
    EXPECT_EQ("POST", record.method);
    // Values are not percent-encoded: the space in "x y" reaches the server as it is.
    EXPECT_EQ("a=1&b=x y", record.body);
    // No Content-Type is made up for a form body; the header is sent only when the caller sets
    // one, as the next test does.
    EXPECT_FALSE(record.HasHeader("Content-Type"));
    EXPECT_EQ("fr_FR", record.Header("locale"));
    EXPECT_EQ("iOS", record.Header("platform"));
}

TEST_F(CVRequestLayer, EmptyKeySendsItsValueAlone)
{
    m_publisher.QueueReply("POST", "/raw", "ok");
    std::shared_ptr<CVRequest> request = Request("/raw");
    // With an empty key the equals sign is dropped too, so the body is "ABCD" and not "=ABCD".
    // This is how a caller sends a raw body.
    request->setParams({{"", "ABCD"}});
    request->setContentType(std::string("text/plain"));
    Run(request);
    FakeRequestRecord record = OnlyRequest();
    EXPECT_EQ("ABCD", record.body);
    EXPECT_EQ("text/plain", record.Header("Content-Type"));
}

TEST_F(CVRequestLayer, GetAppendsItsQueryAfterAQuestionMarkAsWritten)
{
    m_publisher.QueueReply("GET", "/q", "ok");
    m_publisher.QueueReply("GET", "/plain", "ok");
    std::shared_ptr<CVRequest> request =
        CVRequest::initWithUrl_method(FakePublisher::HttpUrl("/q?x=1"), std::string("GET"));
    request->setParams({{"k", "v"}});
    Run(request);
    Run(Request("/plain", "GET"));
    std::vector<FakeRequestRecord> requests = m_publisher.Requests();
    ASSERT_EQ(2u, requests.size());
    // The parameters are joined with a question mark even when the URL already has one. "/q?x=1"
    // plus k=v becomes "/q?x=1?k=v", and all that follows the first mark counts as the query.
    EXPECT_EQ("x=1?k=v", requests[0].query);
    EXPECT_EQ("", requests[1].query);
    EXPECT_EQ("", requests[1].body);
}

TEST_F(CVRequestLayer, PlatformHeadersAreAddedToTheCallersFields)
{
    m_publisher.QueueReply("PUT", "/h", "ok");
    std::shared_ptr<CVRequest> request = Request("/h", "PUT");
    request->setHeaders({{"locale", "ko_KR"}, {"X-Token", "t1"}, {"x-token", "t2"}});
    Run(request);
    FakeRequestRecord record = OnlyRequest();
    EXPECT_EQ("PUT", record.method);
    // The platform's locale is added behind the caller's value instead of replacing it, which
    // gives "ko_KR,fr_FR".
    EXPECT_EQ("ko_KR,fr_FR", record.Header("locale"));
    // Header names that differ only in case are one field, so the two values are joined in order.
    EXPECT_EQ("t1,t2", record.Header("X-Token"));
    EXPECT_EQ("iOS", record.Header("platform"));
}

TEST_F(CVRequestLayer, AnyHttpStatusCompletesWithItsBody)
{
    for (int status : {200, 404, 500}) {
        FakeReplyOptions options;
        options.status = status;
        options.setCookies = {"a=1", "b=2"};
        m_publisher.QueueReply("DELETE", "/status", "body " + std::to_string(status), options);
        Outcome outcome = Run(Request("/status", "DELETE"));
        // 404 and 500 still report errorCode 0, so code that needs the HTTP status can't get it
        // from the error.
        EXPECT_EQ(0, outcome.errorCode) << status;
        EXPECT_EQ("body " + std::to_string(status), outcome.Body());
        // Two Set-Cookie headers are merged into one entry, separated by a comma and a space.
        EXPECT_EQ("a=1, b=2", outcome.headers["Set-Cookie"].asString());
    }
}

TEST_F(CVRequestLayer, ASlowReplyTimesOutWithoutABody)
{
    // The reply waits until the fake stops, so only the time-out can end the call.
    FakeReplyOptions held;
    held.headerDelayMs = 600000;
    m_publisher.QueueReply("POST", "/slow", "late", held);
    std::shared_ptr<CVRequest> request = Request("/slow");
    request->setTimeOut(1.0f);
    const auto started = std::chrono::steady_clock::now();
    Outcome outcome = Run(request);
    EXPECT_EQ(1, outcome.calls);
    EXPECT_EQ(-1001, outcome.errorCode);
    // A time-out gives no body at all, which differs from an empty one.
    EXPECT_FALSE(outcome.body);
    // The call's own time-out ended it, not the request layer's default.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::duration<double>(CVRequest::kDefaultTimeOut));
}

TEST_F(CVRequestLayer, ACancelledCallNeverCallsBack)
{
    FakeReplyOptions slow;
    // The reply is due after 300 ms and the pump below runs for 0.8 s, so without the cancel the
    // callback would have had time to fire.
    slow.headerDelayMs = 300;
    m_publisher.QueueReply("POST", "/slow", "late", slow);
    int calls = 0;
    std::shared_ptr<CVURLConnection> connection = CVURLConnection::initWithRequest(Request("/slow"));
    connection->setEvent([&](const std::optional<std::vector<uint8_t>>&, const Json::Value&, int) { ++calls; });
    connection->cancel();
    testsupport::ReplyPump::Until([] { return false; }, nullptr, 0.8);
    EXPECT_EQ(0, calls);
}

TEST_F(CVRequestLayer, MissingRequestOrNoNetworkFailsOnALaterTurn)
{
    int calls = 0;
    int code = 0;
    // Starts as an object so that the null seen later must have come from the callback.
    Json::Value headers(Json::objectValue);
    std::shared_ptr<CVURLConnection> connection = CVURLConnection::initWithRequest(nullptr);
    connection->setEvent([&](const std::optional<std::vector<uint8_t>>& body, const Json::Value& fields, int error) {
        ++calls;
        // An unexpected body would turn the code into 1, so the comparison with -1000 also checks
        // that none was delivered.
        code = body ? 1 : error;
        headers = fields;
    });
    // Even a request that is missing from the outset must not be reported inside setEvent; the
    // failure comes while the main thread is pumped.
    EXPECT_EQ(0, calls);
    testsupport::ReplyPump::Until([&] { return calls > 0; }, nullptr);
    EXPECT_EQ(1, calls);
    EXPECT_EQ(-1000, code);
    EXPECT_TRUE(headers.isNull());

    port::ReachabilityFlags offline;
    offline.readable = true;
    port::Reachability::SetOverride(offline);
    Outcome outcome = Run(Request("/any"));
    EXPECT_EQ(-1009, outcome.errorCode);
    // Being offline is noticed before anything is sent, so the fake has seen no request.
    EXPECT_TRUE(m_publisher.Requests().empty());
}

TEST_F(CVRequestLayer, RedirectsRunHopByHopWithTheSharedCookies)
{
    FakeReplyOptions moved;
    moved.status = 302;
    moved.location = "/landing";
    // The cookie arrives with the redirect itself and has to be stored before the next hop, which
    // already sends it.
    moved.setCookies = {"sid=abc; Domain=publisher.test; Path=/"};
    // The redirect's own body is not part of the final reply.
    m_publisher.QueueReply("POST", "/start", "moved to /landing", moved);
    m_publisher.QueueReply("GET", "/landing", "arrived");
    std::shared_ptr<CVRequest> request = Request("/start");
    request->setParams({{"a", "1"}});
    request->setHeaders({{"Cookie", "mine=1"}});
    Outcome outcome = Run(request);

    EXPECT_EQ(0, outcome.errorCode);
    EXPECT_EQ("arrived", outcome.Body());
    std::vector<FakeRequestRecord> requests = m_publisher.Requests();
    ASSERT_EQ(2u, requests.size());
    // After the 302 the POST is repeated as a GET, and its body "a=1" is dropped.
    EXPECT_EQ("GET", requests[1].method);
    EXPECT_EQ("", requests[1].body);
    // The caller's own Cookie header survives the redirect, and the stored cookie is added after
    // it.
    EXPECT_EQ("mine=1; sid=abc", requests[1].Header("Cookie"));
    ASSERT_EQ(1u, port::CookieStore::All().size());
    // The Domain attribute "publisher.test" is stored with a leading dot, the form that covers
    // subdomains.
    EXPECT_EQ(".publisher.test", port::CookieStore::All()[0].domain);
}

TEST_F(CVRequestLayer, MoreThanFiveRedirectsFail)
{
    FakeReplyOptions loop;
    loop.status = 307;
    loop.location = "/loop";
    // Seven replies are queued though only six are used, so the call can't be ending for lack of a
    // reply.
    for (int i = 0; i < 7; ++i)
        m_publisher.QueueReply("GET", "/loop", "", loop);
    Outcome outcome = Run(Request("/loop", "GET"));
    EXPECT_EQ(-1007, outcome.errorCode);
    // Six requests are the first one plus five followed redirects; the redirect in the sixth reply
    // is refused with -1007.
    EXPECT_EQ(6u, m_publisher.Requests().size());
}

TEST_F(CVRequestLayer, LogLinesHideParameterValuesAndQueries)
{
    CVConfiguration::sharedConfiguration()->setUseLog(true);
    m_publisher.QueueReply("GET", "/secret", "ok");
    testsupport::LogCapture log;
    std::shared_ptr<CVRequest> request =
        CVRequest::initWithUrl_method(FakePublisher::HttpUrl("/secret?token=T0KEN"), std::string("GET"));
    request->setParams({{"deviceKey", "D3VICEKEY"}});
    Run(request);
    // In the log the query after the question mark is replaced by an ellipsis, so the path stays
    // readable while the token doesn't appear.
    EXPECT_TRUE(log.Contains("initWithRequest:<CVRequest : URL(http://sdk.publisher.test/secret?\u2026), method(GET)"));
    EXPECT_TRUE(log.Contains("deviceKey = \u2026;"));
    EXPECT_TRUE(log.Contains("connectionDidFinishLoading"));
    EXPECT_FALSE(log.Contains("T0KEN"));
    EXPECT_FALSE(log.Contains("D3VICEKEY"));
    // description() still gives the full query and parameter values. The masking belongs to the
    // log lines, so logging this text directly would reveal them.
    EXPECT_EQ("<CVRequest : URL(http://sdk.publisher.test/secret?token=T0KEN), method(GET), contentType((null)), "
              "timeout(5.0), params({\n    deviceKey = D3VICEKEY;\n})>",
              request->description());
}

TEST_F(CVRequestLayer, RequestDefaults)
{
    // Without a URL no request object is made, so callers must be ready for null. A missing
    // method, by contrast, falls back to POST.
    EXPECT_EQ(nullptr, CVRequest::initWithUrl(std::nullopt));
    std::shared_ptr<CVRequest> request = CVRequest::initWithUrl(std::string("http://a.test"));
    EXPECT_EQ("POST", request->method());
    EXPECT_FLOAT_EQ(5.0f, request->timeOut());
    EXPECT_EQ("POST", CVRequest::initWithUrl_method(std::string("http://a.test"), std::nullopt)->method());
    EXPECT_FLOAT_EQ(15.0f,
                    CVRequest::initWithUrl_method_timeOut(std::string("u"), std::string("GET"), 15.0f)->timeOut());
}

TEST_F(CVRequestLayer, ResultDescriptionAndSuccess)
{
    EXPECT_EQ("<CVResult : domain(REVAVURI_ZAZ), response(10002), message(x)>",
              CVResult::initWithDomain_response_message(std::string(CVResult::kDomain), CVResult::kRequestFailed,
                                                        std::string("x"))
                  ->description());
    // A result made without values prints its absent fields as (null) and has the response 0.
    EXPECT_EQ("<CVResult : domain((null)), response(0), message((null))>", CVResult::init()->description());
    // Success depends on the response being 0, whatever the domain or message says.
    EXPECT_TRUE(
        CVResult::initWithDomain_response_message(std::string("KAKAO_SDK"), 0, std::string("odd"))->isSuccess());
    EXPECT_FALSE(CVResult::initWithResponse_message(-1, std::nullopt)->isSuccess());
}

TEST_F(CVRequestLayer, NetworkStatusFollowsTheReachabilityFlags)
{
    // The columns are the flags in the order in which they are copied below. Unreadable or
    // unreachable means not connected. A required connection counts as present only when it can
    // come up on demand and needs no intervention. Of the usable networks, cellular gives 2 and
    // the others give 1.
    struct Case {
        bool readable, reachable, connectionRequired, onDemand, interventionRequired, cellular;
        int status;
        const char* text;
    } cases[] = {
        {false, true, false, false, false, false, 0, "Not connected"},
        {true, false, false, false, false, false, 0, "Not connected"},
        {true, true, false, false, false, true, 2, "WWAN"},
        {true, true, false, false, false, false, 1, "WIFI"},
        {true, true, true, true, false, false, 1, "WIFI"},
        {true, true, true, true, true, false, 0, "Not connected"},
        {true, true, true, false, false, false, 0, "Not connected"},
    };
    for (const Case& c : cases) {
        port::ReachabilityFlags flags;
        flags.readable = c.readable;
        flags.reachable = c.reachable;
        flags.connectionRequired = c.connectionRequired;
        flags.onDemand = c.onDemand;
        flags.interventionRequired = c.interventionRequired;
        flags.cellular = c.cellular;
        // The override takes the place of the real network state, so each row is judged by its own
        // flags and not by the machine running the test.
        port::Reachability::SetOverride(flags);
        EXPECT_EQ(c.status, CVUtil::getNetworkStatus());
        EXPECT_EQ(c.text, CVUtil::networkStatusText(CVUtil::getNetworkStatus()));
    }
}

} // namespace
