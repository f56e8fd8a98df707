/*
 * Looks up headers and cookies in a received request and supplies its timestamps. Header names are
 * matched without regard to case, and the first match wins. Cookies reads its pairs through
 * Header.
 */
#include "tests/support/net/FakeRequestRecord.h"

#include <chrono>
#include <strings.h>

namespace testsupport {

bool FakeRequestRecord::HasHeader(const std::string& name) const
{
    for (const auto& header : headers)
        if (strcasecmp(header.first.c_str(), name.c_str()) == 0)
            return true;
    return false;
}

// An absent header and an empty one both give ""; HasHeader tells them apart.
std::string FakeRequestRecord::Header(const std::string& name) const
{
    for (const auto& header : headers)
        if (strcasecmp(header.first.c_str(), name.c_str()) == 0)
            return header.second;
    return "";
}

std::map<std::string, std::string> FakeRequestRecord::Cookies() const
{
    const std::string header = Header("Cookie");
    std::map<std::string, std::string> cookies;
    size_t start = 0;
    while (start < header.size()) {
        size_t end = header.find(';', start);
        if (end == std::string::npos)
            end = header.size();
        std::string pair = header.substr(start, end - start);
        pair.erase(0, pair.find_first_not_of(' '));
        const size_t equals = pair.find('=');
        // Splits at the first "=", so "t=a=b" gives t the value "a=b". A repeated name keeps its
        // last value.
        if (equals != std::string::npos)
            cookies[pair.substr(0, equals)] = pair.substr(equals + 1);
        start = end + 1;
    }
    return cookies;
}

double FakeRequestRecord::SteadyNow()
{
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

} // namespace testsupport
