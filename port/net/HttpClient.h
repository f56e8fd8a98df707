#pragma once
// HTTP on libcurl. One worker thread owns a multi handle and runs every transfer;
// Start and Cancel reach it through a locked queue.
//
// Contract:
// - http and https only, also on redirects (at most 5); TLS verification stays on, and
//   the setting "http_ca_file" names one more trusted CA (PEM); no compression, cache,
//   proxy for loopback, "Expect:" or Content-Type of its own. The setting
//   "http_connect_to" holds curl connect-to entries separated by "," (tests only).
// - Cookies only when the request asks for them (the process-wide CookieStore).
// - Without network (Reachability) a transfer to a host other than the loopback fails
//   at once; a URL that does not parse or has another scheme fails without a connection.
//   Failures carry a UrlError code.
// - Events go to the main-thread queue and reach the listener on the main thread,
//   tagged with the transfer id. After Cancel the worker posts nothing more for the
//   transfer, but events already queued may still arrive: receivers drop them.

#include "port/net/HttpEvent.h"
#include "port/net/HttpResult.h"

#include <cstdint>
#include <functional>

namespace port {

struct HttpRequest;

class HttpClient {
  public:
    using Listener = std::function<void(const HttpEvent&)>;

    // Returns the transfer id (never 0).
    static uint64_t Start(const HttpRequest& request, Listener listener);
    static void Cancel(uint64_t transferId);
    // Runs the transfer on the calling thread. Without a whole-transfer time-out in the
    // request, the setting "http_sync_timeout_seconds" (default 60) bounds it.
    static HttpResult RunSync(const HttpRequest& request);
    // Tests: drops every transfer, as a new process would; once it returns no event of an
    // earlier transfer is posted any more (events already queued stay queued).
    static void Restart();
};

} // namespace port
