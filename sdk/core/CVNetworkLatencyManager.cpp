/*
 * Gives the SDK one shared object to report call timings to; the three reporting methods have
 * empty bodies, so a sample handed in leaves no trace.
 */
#include "sdk/core/CVNetworkLatencyManager.h"

std::shared_ptr<CVNetworkLatencyManager> CVNetworkLatencyManager::sharedNetworkLatencyManager()
{
    // Built once, on first use, even with several threads; std::make_shared could not reach the
    // private constructor.
    static std::shared_ptr<CVNetworkLatencyManager> shared(new CVNetworkLatencyManager());
    return shared;
}

void CVNetworkLatencyManager::sendLatencyDataWithNow_url_method_networkStatus_latency(
    double, const std::string&, const std::string&, const std::optional<std::string>&, uint32_t)
{
}

void CVNetworkLatencyManager::sendTimeoutDataArray() {}

void CVNetworkLatencyManager::addTimeoutDataWithNow_url_method_networkStatus(double, const std::string&,
                                                                            const std::string&,
                                                                            const std::optional<std::string>&)
{
}
