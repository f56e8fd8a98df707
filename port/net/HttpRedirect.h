#pragma once
// Hop-by-hop redirects for callers that run each hop themselves (transfers with
// followRedirects off), the way the platform's URL loading follows them.

#include "port/net/HttpRequest.h"

#include <string>

namespace port {

class HttpRedirect {
  public:
    static constexpr int kMaxHops = 5;

    // A 301, 302, 303, 307 or 308 with a target.
    static bool IsRedirect(long status, const std::string& location);
    // The request for the next hop: the same request to `location`, except that a 301,
    // 302 or 303 after a POST becomes a GET without its body and Content-Type.
    static HttpRequest NextHop(const HttpRequest& request, long status, const std::string& location);
};

} // namespace port
