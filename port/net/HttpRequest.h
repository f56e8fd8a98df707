#pragma once
// One HTTP transfer as the platform client runs it.

#include <string>
#include <utility>
#include <vector>

namespace port {

struct HttpRequest {
    enum class Method { Get, Post };

    Method method = Method::Get;
    std::string url;
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;
    // Seconds allowed until the final response header block has arrived; <= 0: no limit.
    int headerTimeoutSeconds = 0;
};

} // namespace port
