#pragma once
// Which URLs may be handed to the desktop: absolute http or https URLs (scheme in any
// case) with a host part and no control characters or spaces.

#include <string>

namespace port {

class UrlHandOffPolicy {
  public:
    static bool IsAllowed(const std::string& url);
};

} // namespace port
