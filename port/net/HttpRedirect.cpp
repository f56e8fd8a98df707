/*
 * Decides whether a response is a redirect to follow and builds the request for the next hop from
 * the one just run.
 */
#include "port/net/HttpRedirect.h"

#include <algorithm>

#include <strings.h>

namespace port {

bool HttpRedirect::IsRedirect(long status, const std::string& location)
{
    const bool redirectStatus = status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
    return redirectStatus && !location.empty();
}

HttpRequest HttpRedirect::NextHop(const HttpRequest& request, long status, const std::string& location)
{
    HttpRequest next = request;
    next.url = location;
    // A POST answered with 302 becomes a GET, while a POST answered with 307 and a PUT answered
    // with 302 keep their method and body.
    const bool becomesGet = request.method == HttpRequest::Method::Post && status >= 301 && status <= 303;
    if (becomesGet) {
        next.method = HttpRequest::Method::Get;
        next.body.clear();
        next.headers.erase(
            std::remove_if(next.headers.begin(), next.headers.end(),
                           [](const auto& header) { return strcasecmp(header.first.c_str(), "content-type") == 0; }),
            next.headers.end());
    }
    return next;
}

} // namespace port
