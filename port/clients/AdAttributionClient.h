#pragma once
// Stand-in for the ad-attribution client: open, action (key, value) and purchase
// (currency, amount) reports are recorded in order with the thread that delivered them
// and logged one line each (without their texts), never sent. Called on the main thread;
// reading the record is thread-safe.

#include <string>
#include <thread>
#include <vector>

namespace port {

class CallRecorder;

struct AdAttributionReport {
    // "open", "action" or "purchase".
    std::string kind;
    // Key and value, or currency and amount; empty for open.
    std::string first;
    std::string second;
    std::thread::id thread;
};

class AdAttributionClient {
  public:
    static void ReportOpen();
    static void ReportAction(const std::string& key, const std::string& value);
    static void ReportInAppPurchase(const std::string& currency, const std::string& amount);

    static CallRecorder& Recorder();
    // Oldest first.
    static std::vector<AdAttributionReport> Reports();
    // Tests: forgets the reports, as a new process would.
    static void Restart();
};

} // namespace port
