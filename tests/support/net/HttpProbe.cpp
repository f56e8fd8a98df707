/*
 * Runs a VtHttpDownload and records each status it reports, with the thread and the total size at
 * that moment. The waiting methods pump MainThreadQueue on the calling thread while they check the
 * recorded statuses. m_runStart marks where the current run begins, so one probe can start several
 * downloads.
 */
#include "tests/support/net/HttpProbe.h"

#include "engine/platform/net/VtHttpDownload.h"
#include "port/app/MainThreadQueue.h"

#include <chrono>

namespace testsupport {
namespace {

bool IsTerminal(int status)
{
    return status >= 2;
}

} // namespace

HttpProbe::HttpProbe() : m_download(std::make_unique<VtHttpDownload>())
{
    m_download->UserCallback_Set(&HttpProbe::OnStatus, this);
}

HttpProbe::~HttpProbe()
{
    if (!m_download->ObjectCanBedeletedByOwner())
        m_download->Download_Cancel();
}

bool HttpProbe::Get(const std::string& url, int timeoutSeconds, double boundSeconds)
{
    m_download->URL_Set(url.c_str());
    m_download->TimeoutInterval_Set(timeoutSeconds);
    return StartAndWait(boundSeconds);
}

bool HttpProbe::StartAndWait(double boundSeconds)
{
    // Set before the start, so that a status reported during Download_Start already belongs to
    // this run.
    m_runStart = m_statuses.size();
    m_download->Download_Start();
    return WaitForEnd(boundSeconds);
}

bool HttpProbe::WaitForEnd(double boundSeconds)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(boundSeconds);
    while (!Ended() && std::chrono::steady_clock::now() < deadline) {
        // Sleeps only when the queue was empty, so waiting work runs without delay.
        if (port::MainThreadQueue::RunPending() == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return Ended();
}

// Runs for the full time even after an end status, so that late callbacks are recorded too.
void HttpProbe::Pump(double seconds)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < deadline) {
        if (port::MainThreadQueue::RunPending() == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

std::string HttpProbe::Bytes() const
{
    const unsigned char* bytes = m_download->Buffer_Get();
    if (!bytes)
        return std::string();
    // The explicit length keeps zero bytes within the body.
    return std::string(reinterpret_cast<const char*>(bytes),
                       static_cast<size_t>(m_download->Buffer_GetReceivedBytes()));
}

bool HttpProbe::Ended() const
{
    for (size_t i = m_runStart; i < m_statuses.size(); ++i)
        if (IsTerminal(m_statuses[i]))
            return true;
    return false;
}

// The three lists grow together, so one index describes one callback.
void HttpProbe::OnStatus(void* caller, int status)
{
    auto* probe = static_cast<HttpProbe*>(caller);
    probe->m_statuses.push_back(status);
    probe->m_threads.push_back(std::this_thread::get_id());
    probe->m_totals.push_back(probe->m_download->Buffer_GetTotalBytes());
}

} // namespace testsupport
