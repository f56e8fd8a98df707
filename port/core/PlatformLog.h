#pragma once
// The platform console log: one line per call, written to standard error.
// Contract: callable from any thread; each line is written with a single write.
// Tests replace the sink to assert what was (and was not) logged.

#include <functional>
#include <string>

namespace port {

class PlatformLog {
  public:
    using Sink = std::function<void(const std::string& line)>;

    // Writes one line (a trailing newline in `line` is not doubled).
    static void Write(const char* line);
    // Replaces the destination; an empty sink restores standard error.
    static void SetSink(Sink sink);
};

} // namespace port
