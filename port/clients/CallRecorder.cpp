/*
 * Each call is logged by name and then kept with its arguments in a list that one mutex guards.
 */
#include "port/clients/CallRecorder.h"

#include "port/core/PlatformLog.h"

namespace port {

// Stores the pointer without copying the text, so the name must outlive the recorder.
CallRecorder::CallRecorder(const char* clientName) : m_clientName(clientName) {}

void CallRecorder::Record(const std::string& call, const std::string& arguments)
{
    const std::string line = std::string(m_clientName) + " : " + call;
    PlatformLog::Write(line.c_str());
    std::lock_guard<std::mutex> lock(m_mutex);
    m_calls.push_back(arguments.empty() ? call : call + " " + arguments);
}

std::vector<std::string> CallRecorder::Calls() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_calls;
}

void CallRecorder::Clear()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_calls.clear();
}

} // namespace port
