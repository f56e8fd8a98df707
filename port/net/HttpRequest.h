#pragma once
// One HTTP transfer as the platform client runs it.

#include <string>
#include <utility>
#include <vector>

namespace port {

struct HttpRequest {
    enum class Method { Get, Post, Put, Delete };

    Method method = Method::Get;
    std::string url;
    // Sent for every method but GET (an empty body is sent as one).
    std::string body;
    // Sent as given; no Content-Type is added unless one is here.
    std::vector<std::pair<std::string, std::string>> headers;
    // Seconds allowed until the final response header block has arrived; <= 0: no limit.
    int headerTimeoutSeconds = 0;
    // Seconds allowed for the whole transfer; <= 0: no limit.
    double timeoutSeconds = 0;
    // false: a 3xx response ends the transfer with its status and Location, so the caller
    // runs each hop itself.
    bool followRedirects = true;
    // Attach the cookie store's cookies for the URL (after a "Cookie" header of the
    // request, for names it lacks) and store every response's Set-Cookie.
    bool useCookies = false;
};

} // namespace port
