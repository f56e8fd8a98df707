#pragma once
// One page renderer process (the program glimmerfolk_web_renderer, found in the running
// program's folder or a folder above it). It is started with posix_spawn, no shell, as the
// leader of a process group of its own, with no descriptor of the game's but its channel and
// picture (its standard input and output lead nowhere), and held to an address-space limit
// (in a renderer built with a sanitizer, whose shadow memory breaks that limit, the
// sanitizer's own memory limit stands in), set by the renderer before it reads anything, and
// to a CPU-time limit for each call, which it sets before each. Messages travel over a socket
// pair that the game only reads and writes without waiting; painted pixels come back through
// a sealed shared picture of kMaxPictureBytes that neither side can resize. Stop, and the
// destructor, kill the process group (the renderer and whatever it started) and reap the
// renderer.
// Contract: main thread.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <sys/types.h>

namespace port {
namespace ui {

class WebRendererProcess {
  public:
    static constexpr size_t kMaxPictureBytes = size_t{4096} * 4096 * 4;
    static constexpr const char* kProgramName = "glimmerfolk_web_renderer";
    // The renderer's descriptors: its end of the socket pair and the shared picture.
    static constexpr int kChannelDescriptor = 3;
    static constexpr int kPictureDescriptor = 4;
    // The renderer's exit status when an allocation passed its memory limit.
    static constexpr int kOutOfMemoryStatus = 3;

    struct Limits {
        int64_t maxMegabytes = 0;
        // The CPU time of each call.
        int64_t cpuSeconds = 0;
    };

    // Null, with the reason, when it cannot start.
    static std::unique_ptr<WebRendererProcess> Start(const Limits& limits, std::string* why);
    ~WebRendererProcess();
    WebRendererProcess(const WebRendererProcess&) = delete;
    WebRendererProcess& operator=(const WebRendererProcess&) = delete;

    // Queues bytes of frames, moved rather than copied, and writes what the socket takes now.
    void Send(std::string bytes);
    // Writes more of the queued bytes; false once the renderer's end is closed.
    bool Flush();
    bool HasUnsent() const { return !m_unsent.empty(); }
    // Appends what has arrived, up to `maxBytes` (the rest stays in the socket), without
    // waiting; false once the renderer's end is closed.
    bool Receive(std::string* bytes, size_t maxBytes);
    // The renderer's own CPU time so far (user and system), in seconds.
    double CpuSeconds() const;
    // The shared picture's bytes.
    const uint8_t* Picture() const { return m_picture; }
    // Kills and reaps the renderer (once); how it ended, for a log line.
    std::string Stop();

    static std::string ProgramPath();
    // How many times slower than a plain build the renderer runs (sanitizer builds).
    static int Slowdown();
    // True in a program built with a sanitizer whose shadow memory an address-space limit
    // would break.
    static bool Sanitized();

  private:
    WebRendererProcess() = default;
    bool Spawn(const Limits& limits, std::string* why);

    pid_t m_pid = 0;
    int m_channel = -1;
    int m_pictureFile = -1;
    uint8_t* m_picture = nullptr;
    // The queued pieces, and how much of the first one was written.
    std::deque<std::string> m_unsent;
    size_t m_sent = 0;
};

} // namespace ui
} // namespace port
