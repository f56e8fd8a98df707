#include "tests/support/net/FakeRequestRecord.h"

#include <strings.h>

namespace testsupport {

bool FakeRequestRecord::HasHeader(const std::string& name) const
{
    for (const auto& header : headers)
        if (strcasecmp(header.first.c_str(), name.c_str()) == 0)
            return true;
    return false;
}

std::string FakeRequestRecord::Header(const std::string& name) const
{
    for (const auto& header : headers)
        if (strcasecmp(header.first.c_str(), name.c_str()) == 0)
            return header.second;
    return "";
}

} // namespace testsupport
