#pragma once
// Turns a literal text into a death-test pattern that matches it exactly.

#include <string>

namespace testsupport {

inline std::string RegexEscaped(const std::string& text)
{
    std::string out;
    for (char c : text) {
        if (std::string(".()[]{}*+?^$|\\").find(c) != std::string::npos)
            out.push_back('\\');
        out.push_back(c);
    }
    return out;
}

} // namespace testsupport
