#pragma once
// The record the client stand-ins keep of their calls: each call is logged by name
// ("<Client> : <call>") and kept with its arguments for tests. Arguments are never
// logged (they may be application ids or tokens). Thread-safe.

#include <mutex>
#include <string>
#include <vector>

namespace port {

class CallRecorder {
  public:
    explicit CallRecorder(const char* clientName);

    void Record(const std::string& call, const std::string& arguments = std::string());
    // "call" or "call arguments", oldest first.
    std::vector<std::string> Calls() const;
    void Clear();

  private:
    const char* m_clientName;
    mutable std::mutex m_mutex;
    std::vector<std::string> m_calls;
};

} // namespace port
