#pragma once
// Scripts the Facebook stand-in for a test: the session the test starts with, the states
// a login plays (one per main-loop turn), Graph results and errors by path, and the calls
// the SDK made. Starts from an empty script and an empty record; leaves them so.

#include <json/value.h>

#include <string>
#include <vector>

namespace testsupport {

class FacebookScript {
  public:
    FacebookScript();
    ~FacebookScript();
    FacebookScript(const FacebookScript&) = delete;
    FacebookScript& operator=(const FacebookScript&) = delete;

    // The active session is already open with the token.
    void StartOpen(const std::string& accessToken);
    // A login opens the session with the token.
    void LoginOpens(const std::string& accessToken);
    // A login fails (or is cancelled): the session closes after a failed login.
    void LoginFails();
    void GraphResult(const std::string& path, const Json::Value& result);
    void GraphError(const std::string& path, int code, const std::string& description);

    // The stand-in's record: "call" or "call arguments", oldest first.
    std::vector<std::string> Calls() const;

  private:
    void Apply();

    Json::Value m_script{Json::objectValue};
};

} // namespace testsupport
