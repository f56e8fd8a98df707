#pragma once
// HTTP on libcurl. One worker thread owns a multi handle and runs every transfer;
// Start and Cancel reach it through a locked queue.
//
// Contract:
// - http and https only, also on redirects (at most 5); TLS verification stays on;
//   no compression, cookies, cache, proxy for loopback, or body time limit.
// - A URL that does not parse or has another scheme fails without a connection.
// - Events go to the main-thread queue and reach the listener on the main thread,
//   tagged with the transfer id. After Cancel the worker posts nothing more for the
//   transfer, but events already queued may still arrive: receivers drop them.

#include "port/net/HttpEvent.h"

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
};

} // namespace port
