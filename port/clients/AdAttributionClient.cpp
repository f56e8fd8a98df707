/*
 * Keep is the single path for reports: it writes to the call recorder, then appends the report
 * with the calling thread's id to a process-wide list. One mutex guards that list, and Reports
 * hands out a copy made under it. Restart empties the list but leaves the recorder's calls in
 * place.
 */
#include "port/clients/AdAttributionClient.h"

#include "port/clients/CallRecorder.h"

#include <mutex>

namespace port {

namespace {

std::mutex g_reportMutex;

// Hold g_reportMutex for as long as the returned reference is used.
std::vector<AdAttributionReport>& ReportList()
{
    static std::vector<AdAttributionReport> reports;
    return reports;
}

void Keep(const char* kind, const std::string& first, const std::string& second)
{
    // An empty first text drops the second from the recorded arguments, though the report below
    // keeps both.
    AdAttributionClient::Recorder().Record(kind, first.empty() ? std::string() : first + " " + second);
    std::lock_guard<std::mutex> lock(g_reportMutex);
    ReportList().push_back(AdAttributionReport{kind, first, second, std::this_thread::get_id()});
}

} // namespace

void AdAttributionClient::Restart()
{
    std::lock_guard<std::mutex> lock(g_reportMutex);
    ReportList().clear();
}

CallRecorder& AdAttributionClient::Recorder()
{
    static CallRecorder recorder("AdAttributionClient");
    return recorder;
}

void AdAttributionClient::ReportOpen()
{
    Keep("open", std::string(), std::string());
}

void AdAttributionClient::ReportAction(const std::string& key, const std::string& value)
{
    Keep("action", key, value);
}

void AdAttributionClient::ReportInAppPurchase(const std::string& currency, const std::string& amount)
{
    Keep("purchase", currency, amount);
}

std::vector<AdAttributionReport> AdAttributionClient::Reports()
{
    std::lock_guard<std::mutex> lock(g_reportMutex);
    return ReportList();
}

} // namespace port
