#pragma once
// What the platform HTTP client reports about one transfer, in this order:
// one Response (final header block), any number of Data, then Finished or Failed.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace port {

struct HttpEvent {
    enum class Kind { Response, Data, Finished, Failed };

    uint64_t transferId = 0;
    Kind kind = Kind::Failed;
    // Response
    long httpStatus = 0;
    long long contentLength = -1;
    std::string effectiveUrl;
    // The header fields in the order received, repeats kept.
    std::vector<std::pair<std::string, std::string>> headers;
    // A 3xx ending a transfer that does not follow redirects: the absolute target.
    std::string location;
    // Data
    std::string bytes;
    // Failed
    std::string error;
    bool timedOut = false;
    // One of the UrlError codes.
    int errorCode = 0;
};

} // namespace port
