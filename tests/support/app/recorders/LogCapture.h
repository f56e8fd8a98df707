#pragma once
// Captures every platform log line for the life of the object.

#include <mutex>
#include <string>
#include <vector>

namespace testsupport {

class LogCapture {
  public:
    LogCapture();
    ~LogCapture();

    std::vector<std::string> Lines() const;
    bool Contains(const std::string& fragment) const;
    size_t Count() const;
    // Lines holding the fragment.
    size_t Count(const std::string& fragment) const;

  private:
    mutable std::mutex m_mutex;
    std::vector<std::string> m_lines;
};

} // namespace testsupport
