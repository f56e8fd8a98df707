#pragma once
// What the platform HTTP client reports about one transfer, in this order:
// one Response (final header block), any number of Data, then Finished or Failed.

#include <cstdint>
#include <string>

namespace port {

struct HttpEvent {
    enum class Kind { Response, Data, Finished, Failed };

    uint64_t transferId = 0;
    Kind kind = Kind::Failed;
    // Response
    long httpStatus = 0;
    long long contentLength = -1;
    std::string effectiveUrl;
    // Data
    std::string bytes;
    // Failed
    std::string error;
    bool timedOut = false;
};

} // namespace port
