/*
 * Accepts a URL by three checks on its text: a known scheme, no forbidden bytes, and something
 * other than a slash after the scheme.
 */
#include "port/ui/UrlHandOffPolicy.h"

#include <cctype>

namespace port {
namespace {

// The prefix must be lower case, since only the text is folded.
bool HasPrefixIgnoringCase(const std::string& text, const char* prefix)
{
    size_t i = 0;
    for (; prefix[i]; ++i)
        if (i >= text.size() || std::tolower(static_cast<unsigned char>(text[i])) != prefix[i])
            return false;
    return true;
}

// Zero doubles as the answer for any other scheme.
size_t SchemeLength(const std::string& url)
{
    if (HasPrefixIgnoringCase(url, "https://"))
        return 8;
    if (HasPrefixIgnoringCase(url, "http://"))
        return 7;
    return 0;
}

bool HasControlOrSpace(const std::string& url)
{
    // Unsigned, so bytes from 0x80 up do not turn negative and count as control characters.
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7F)
            return true;
    return false;
}

} // namespace

bool UrlHandOffPolicy::IsAllowed(const std::string& url)
{
    const size_t scheme = SchemeLength(url);
    if (scheme == 0 || HasControlOrSpace(url))
        return false;
    // A host must follow the scheme.
    return scheme < url.size() && url[scheme] != '/';
}

} // namespace port
