#pragma once
// The outcome of a transfer run synchronously.

#include <string>
#include <utility>
#include <vector>

namespace port {

struct HttpResult {
    // 0 when a response arrived, else one of the UrlError codes.
    int errorCode = 0;
    std::string error;
    long httpStatus = 0;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    std::string effectiveUrl;
    // A 3xx ending a transfer that does not follow redirects: the absolute target.
    std::string location;
};

} // namespace port
