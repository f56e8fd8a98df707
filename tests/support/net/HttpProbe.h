#pragma once
// Runs one VtHttpDownload the way a screen would and records what its owner sees: every
// status with the thread it arrived on, and the received bytes. The calling thread plays
// the main thread: it pumps the main-thread queue, bounded in time.

#include "tests/support/app/WaitLimit.h"

#include <memory>
#include <string>
#include <thread>
#include <vector>

class VtHttpDownload;

namespace testsupport {

class HttpProbe {
  public:
    HttpProbe();
    // Cancels a transfer still running.
    ~HttpProbe();
    HttpProbe(const HttpProbe&) = delete;
    HttpProbe& operator=(const HttpProbe&) = delete;

    VtHttpDownload& Download() { return *m_download; }

    // GET with a header timeout; pumps until a terminal status or `boundSeconds`.
    // Returns whether a terminal status came.
    bool Get(const std::string& url, int timeoutSeconds = 0, double boundSeconds = kWaitLimitSeconds);
    // Starts what the download was set up with and pumps as Get does. The download may be
    // set up and started again after it ended.
    bool StartAndWait(double boundSeconds = kWaitLimitSeconds);
    // Pumps until a terminal status or `boundSeconds`.
    bool WaitForEnd(double boundSeconds);
    // Pumps for `seconds` whatever happens (to see that nothing more arrives).
    void Pump(double seconds);

    const std::vector<int>& Statuses() const { return m_statuses; }
    const std::vector<std::thread::id>& Threads() const { return m_threads; }
    // Buffer_GetTotalBytes as each status arrived.
    const std::vector<int>& Totals() const { return m_totals; }
    // The bytes the download holds.
    std::string Bytes() const;
    // A terminal status came since the last start.
    bool Ended() const;

  private:
    static void OnStatus(void* caller, int status);

    std::unique_ptr<VtHttpDownload> m_download;
    std::vector<int> m_statuses;
    std::vector<std::thread::id> m_threads;
    std::vector<int> m_totals;
    size_t m_runStart = 0;
};

} // namespace testsupport
