#pragma once
// Collects the timing of every SDK call. For now it takes the samples the request layer
// hands it and does nothing with them.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class CVNetworkLatencyManager {
  public:
    static std::shared_ptr<CVNetworkLatencyManager> sharedNetworkLatencyManager();

    // A finished call: its start (seconds since 1970), address, method, network status
    // and latency in milliseconds.
    void sendLatencyDataWithNow_url_method_networkStatus_latency(double now, const std::string& url,
                                                                 const std::string& method,
                                                                 const std::optional<std::string>& networkStatus,
                                                                 uint32_t latency);
    void sendTimeoutDataArray();
    // A failed call.
    void addTimeoutDataWithNow_url_method_networkStatus(double now, const std::string& url, const std::string& method,
                                                        const std::optional<std::string>& networkStatus);

  private:
    CVNetworkLatencyManager() = default;
};
