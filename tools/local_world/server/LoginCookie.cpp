/*
 * Finds a named token in a request's Cookie headers and builds the Set-Cookie value that carries
 * one. Both work on plain text and keep nothing between calls; the token is neither encoded nor
 * checked.
 */
#include "tools/local_world/server/LoginCookie.h"

#include <algorithm>
#include <httplib.h>

namespace localworld {

namespace {

constexpr const char* kPath = "/gs";

std::string Trimmed(const std::string& text)
{
    const size_t first = text.find_first_not_of(' ');
    const size_t last = text.find_last_not_of(' ');
    return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
}

} // namespace

std::string LoginCookie::TokenOf(const httplib::Request& request, const char* name)
{
    const std::string prefix = std::string(name) + "=";
    const size_t headers = request.get_header_value_count("Cookie");
    for (size_t header = 0; header < headers; ++header) {
        const std::string cookies = request.get_header_value("Cookie", header);
        // With no ';' left, `end` is the size and the step past it ends the loop. "a=1;
        // gs_login=x" gives "a=1", then " gs_login=x", trimmed so the prefix can match at 0.
        for (size_t start = 0; start <= cookies.size();) {
            const size_t end = std::min(cookies.find(';', start), cookies.size());
            const std::string pair = Trimmed(cookies.substr(start, end - start));
            if (pair.compare(0, prefix.size(), prefix) == 0)
                return pair.substr(prefix.size());
            start = end + 1;
        }
    }
    return std::string();
}

std::string LoginCookie::SetCookie(const char* name, const std::string& token)
{
    return std::string(name) + "=" + token + "; Path=" + kPath + "; HttpOnly";
}

} // namespace localworld
