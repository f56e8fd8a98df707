/*
 * Installs itself as the platform log's sink and stores each line under a mutex that the readers
 * take too, so lines may arrive from another thread during a read. The destructor sets an empty
 * sink, not the previous one, so captures should not overlap.
 */
#include "tests/support/app/recorders/LogCapture.h"

#include "port/core/PlatformLog.h"

namespace testsupport {

LogCapture::LogCapture()
{
    port::PlatformLog::SetSink([this](const std::string& line) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_lines.push_back(line);
    });
}

LogCapture::~LogCapture()
{
    port::PlatformLog::SetSink({});
}

std::vector<std::string> LogCapture::Lines() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_lines;
}

bool LogCapture::Contains(const std::string& fragment) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const auto& line : m_lines)
        if (line.find(fragment) != std::string::npos)
            return true;
    return false;
}

size_t LogCapture::Count() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_lines.size();
}

size_t LogCapture::Count(const std::string& fragment) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    size_t count = 0;
    // Counts lines, not occurrences: a line holding the fragment twice adds 1.
    for (const auto& line : m_lines)
        count += line.find(fragment) != std::string::npos ? 1 : 0;
    return count;
}

} // namespace testsupport
