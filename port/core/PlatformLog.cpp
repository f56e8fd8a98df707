/*
 * Sends each line to the installed sink or, without one, to standard error. One mutex covers both
 * the choice of destination and the writing, so lines from different threads do not mix.
 */
#include "port/core/PlatformLog.h"

#include <mutex>
#include <string>
#include <unistd.h>

namespace port {
namespace {

std::mutex& SinkMutex()
{
    static std::mutex mutex;
    return mutex;
}

PlatformLog::Sink& CurrentSink()
{
    static PlatformLog::Sink sink;
    return sink;
}

void WriteToStderr(const std::string& line)
{
    std::string out = line;
    // The newline joins the text before writing, so that one write can carry the whole line; the
    // loop handles a short write.
    out.push_back('\n');
    size_t done = 0;
    while (done < out.size()) {
        ssize_t n = ::write(STDERR_FILENO, out.data() + done, out.size() - done);
        if (n <= 0)
            return;
        done += static_cast<size_t>(n);
    }
}

} // namespace

void PlatformLog::Write(const char* line)
{
    std::string text = line ? line : "";
    while (!text.empty() && text.back() == '\n')
        text.pop_back();
    std::lock_guard<std::mutex> lock(SinkMutex());
    // The sink runs with the mutex held, so it must not call Write or SetSink itself.
    if (CurrentSink())
        CurrentSink()(text);
    else
        WriteToStderr(text);
}

void PlatformLog::SetSink(Sink sink)
{
    std::lock_guard<std::mutex> lock(SinkMutex());
    CurrentSink() = std::move(sink);
}

} // namespace port
