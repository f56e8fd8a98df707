#pragma once
// Turns the SDK's own HTTP traffic into network game logs (log id 201). A sampled share
// of finished calls is sent at once; a sampled share of failed calls is kept in the user
// defaults ("CV_LATENCY_GAMELOG_KEY", oldest first) and sent as a batch after the next
// call that finishes. The share comes from the remote configuration of the configured
// service code; calls to the game-log host are never sampled, and without a loaded remote
// configuration nothing is sent or kept. Main thread.

#include <json/value.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class CVNetworkLatencyManager {
  public:
    using Text = std::optional<std::string>;

    static std::shared_ptr<CVNetworkLatencyManager> sharedNetworkLatencyManager();

    // A finished call: its start (seconds since 1970), address, method, network status
    // and latency in milliseconds.
    void sendLatencyDataWithNow_url_method_networkStatus_latency(double now, const std::string& url,
                                                                 const std::string& method,
                                                                 const std::optional<std::string>& networkStatus,
                                                                 uint32_t latency);
    // Sends the kept failures, in order, and forgets them.
    void sendTimeoutDataArray();
    // A failed call.
    void addTimeoutDataWithNow_url_method_networkStatus(double now, const std::string& url, const std::string& method,
                                                        const std::optional<std::string>& networkStatus);

    // The "game_log_url" of the loaded remote configuration; absent before it is loaded.
    Text gameLogServerUrl() const;
    // The sampling decision for a call to the address.
    bool isAvailableLatencyData(const std::string& url) const;
    // The record of a call; null when the address lacks a scheme, host or path. Detail id
    // 1 with "Latency" above zero milliseconds, else detail id 2 without it.
    Json::Value MakeLatencyDataWithNow_url_method_networkStatus_latency(double now, const std::string& url,
                                                                        const std::string& method,
                                                                        const std::optional<std::string>& networkStatus,
                                                                        uint32_t latency) const;

  private:
    CVNetworkLatencyManager() = default;

    Json::Value StoredFailures() const;
};
