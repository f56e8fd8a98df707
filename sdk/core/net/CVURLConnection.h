#pragma once
// One SDK HTTP call: builds the transfer from a CVRequest (GET parameters appended to the
// address after "?", other calls' parameters as the body, the "locale" and "platform"
// headers added), starts it at once with the shared cookie store, runs redirects hop by
// hop as the platform's URL loading does (at most 5; a 301, 302 or 303 after a POST
// becomes a GET), and reports the outcome once to its event on the main thread. HTTP
// statuses play no part: any reply completes with its body and code 0; a failure gives
// an absent body and a UrlError code. The connection keeps itself alive until it has
// reported or was cancelled.

#include "port/net/HttpRequest.h"

#include <json/value.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CVRequest;

namespace port {
struct HttpEvent;
}

class CVURLConnection : public std::enable_shared_from_this<CVURLConnection> {
  public:
    // Reply body (absent on failure), header fields of the last response (null if none
    // arrived), error code (0 on success).
    using Event =
        std::function<void(const std::optional<std::vector<uint8_t>>& body, const Json::Value& headers, int errorCode)>;

    // A connection without a request or address reports (absent, null, -1000) on a later
    // main-loop turn.
    static std::shared_ptr<CVURLConnection> initWithRequest(const std::shared_ptr<CVRequest>& request);
    // The flag has no effect.
    static std::shared_ptr<CVURLConnection> initWithRequest_json(const std::shared_ptr<CVRequest>& request, bool json);

    // Set right after creation, before control returns to the main loop.
    void setEvent(Event event) { m_event = std::move(event); }
    const Event& event() const { return m_event; }
    // Stops the call; the event is never called.
    void cancel();

  private:
    CVURLConnection() = default;

    void Start(const CVRequest& request);
    void FailLater(int errorCode);
    void RunHop(const port::HttpRequest& hop);
    void OnEvent(const port::HttpEvent& event);
    void OnHopFinished();
    void Complete();
    void Fail(int errorCode, const std::string& reason);
    void Release();

    Event m_event;
    std::vector<uint8_t> m_receivedData;
    Json::Value m_headers;
    double m_startInterval = 0;
    std::string m_url;
    std::string m_method;
    std::optional<std::string> m_networkStatus;

    port::HttpRequest m_hop;
    uint64_t m_transferId = 0;
    int m_redirects = 0;
    long m_hopStatus = 0;
    std::string m_hopLocation;
    bool m_cancelled = false;
    // Held while the call runs.
    std::shared_ptr<CVURLConnection> m_self;
};
