#pragma once
// One libcurl transfer of HttpClient: set-up from an HttpRequest, the header and body
// callbacks that turn curl's output into HttpEvents, and the final report. The events go
// to a delivery function (the main-thread queue, or a list for a synchronous run).
// Lives on the thread that performs it. Private to port/net.

#include "port/net/HttpEvent.h"

#include <chrono>
#include <functional>
#include <string>
#include <utility>
#include <vector>

typedef void CURL;
struct curl_slist;

namespace port {

struct HttpRequest;

class CurlTransfer {
  public:
    using Deliver = std::function<void(HttpEvent)>;

    CurlTransfer(uint64_t id, Deliver deliver);
    ~CurlTransfer();
    CurlTransfer(const CurlTransfer&) = delete;
    CurlTransfer& operator=(const CurlTransfer&) = delete;

    // Creates the easy handle for the request; false (after delivering the failure) when
    // the request cannot be started.
    bool Prepare(const HttpRequest& request);
    CURL* Easy() const { return m_easy; }
    uint64_t Id() const { return m_id; }
    // Delivers Finished or Failed for curl's result code (a CURLcode).
    void Report(int curlResult);

    static void GlobalInit();

  private:
    friend struct CurlCallbacks;

    void Configure(const HttpRequest& request);
    void SetMethodAndBody(const HttpRequest& request);
    void SetHeaders(const HttpRequest& request);
    void EndOfHeaderBlock();
    void PostResponse();
    void Fail(int errorCode, const std::string& reason);
    void Post(HttpEvent event);

    uint64_t m_id;
    Deliver m_deliver;
    CURL* m_easy = nullptr;
    curl_slist* m_headerList = nullptr;
    curl_slist* m_connectTo = nullptr;
    std::string m_caFile;
    int m_headerTimeoutSeconds = 0;
    bool m_followRedirects = true;
    bool m_useCookies = false;
    std::chrono::steady_clock::time_point m_started;
    std::vector<std::pair<std::string, std::string>> m_blockHeaders;
    bool m_headersDone = false;
    bool m_sawLocation = false;
    bool m_redirectPending = false;
    bool m_timedOut = false;
};

} // namespace port
