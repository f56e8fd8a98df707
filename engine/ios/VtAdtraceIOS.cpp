/*
 * Wraps each report in a task for the main-thread queue, which calls the ad-attribution client.
 */
#include "engine/ios/VtAdtraceIOS.h"

#include "port/app/MainThreadQueue.h"
#include "port/clients/AdAttributionClient.h"

#include <string>

void VtAdtraceIOS::ReportOpen()
{
    port::MainThreadQueue::Post([] { port::AdAttributionClient::ReportOpen(); });
}

void VtAdtraceIOS::ReportAction(const char* key, const char* value)
{
    // The task owns string copies, since the caller's pointers may be gone when it runs; neither
    // may be null.
    port::MainThreadQueue::Post(
        [key = std::string(key), value = std::string(value)] { port::AdAttributionClient::ReportAction(key, value); });
}

void VtAdtraceIOS::ReportInAppPurchase(const char* currency, const char* amount)
{
    port::MainThreadQueue::Post([currency = std::string(currency), amount = std::string(amount)] {
        port::AdAttributionClient::ReportInAppPurchase(currency, amount);
    });
}
