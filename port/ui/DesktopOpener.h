#pragma once
// Hands a URL to the desktop: starts "xdg-open" with posix_spawnp and the argv
// {"xdg-open", url} (never a shell), and reaps the child on a helper thread so the
// main loop never waits. Callers check the URL first (UrlHandOffPolicy).

#include <string>

namespace port {

class DesktopOpener {
  public:
    // False (with a log line) when the process could not be started.
    static bool Open(const std::string& url);
};

} // namespace port
