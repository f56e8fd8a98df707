#pragma once
// One request as the fake server received it.

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

struct FakeRequestRecord {
    std::string method;
    std::string path;
    std::string query;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    // Seconds on the steady clock.
    double time = 0;
    // Arrived over TLS.
    bool tls = false;
    // Game scripts only: "<script>" of "/gs/<script>.php", the deciphered parameters,
    // the key used to decipher them and what went wrong, if anything.
    std::string script;
    std::map<std::string, std::string> params;
    std::string keyUsed;
    std::string decodeError;

    bool HasHeader(const std::string& name) const;
    std::string Header(const std::string& name) const;
    // The "name=value" pairs of the Cookie header.
    std::map<std::string, std::string> Cookies() const;

    // Now, as `time` holds it.
    static double SteadyNow();
};

} // namespace testsupport
