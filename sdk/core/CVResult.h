#pragma once
// The SDK's result record, handed to every completion: a domain, a response code (0 is
// success) and a message.

#include <string>

class CVResult {
  public:
    static constexpr const char* kDomain = "REVAVURI_ZAZ";
    static constexpr int kSuccess = 0;
    // A module or a remote item was not obtained.
    static constexpr int kNotObtained = 65538;
    static constexpr int kNotSupported = 81921;

    CVResult(std::string domain, int response, std::string message);

    bool isSuccess() const { return m_response == kSuccess; }
    int response() const { return m_response; }
    const std::string& domain() const { return m_domain; }
    const std::string& message() const { return m_message; }

  private:
    std::string m_domain;
    int m_response;
    std::string m_message;
};
