#pragma once
// One HTTP cookie as the cookie store keeps it.

#include <optional>
#include <string>

namespace port {

struct Cookie {
    std::string name;
    std::string value;
    // As given: a leading dot lets sub-domains match too.
    std::string domain;
    std::string path = "/";
    // Seconds since 1970; none for a session cookie.
    std::optional<double> expires;
    bool secure = false;
    int version = 0;
    // The address whose response set it, when it came from one.
    std::string originUrl;
};

} // namespace port
