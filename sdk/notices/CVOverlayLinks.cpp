#include "sdk/notices/CVOverlayLinks.h"

#include "sdk/core/Custom.h"

#include <algorithm>

#include <cctype>
#include <cstring>

CVOverlayLinks::Text CVOverlayLinks::afterMarker(const Text& address, const char* marker)
{
    const size_t length = std::strlen(marker);
    if (!address || address->compare(0, length, marker) != 0)
        return std::nullopt;
    return address->substr(length);
}

std::string CVOverlayLinks::withUserId(const std::string& address, const std::string& userKey)
{
    const char* separator = address.find('?') != std::string::npos ? "&userId=" : "?userId=";
    return address + separator + userKey;
}

CVOverlayLinks::Text CVOverlayLinks::decoded(const std::string& address)
{
    return Custom::stringByReplacingPercentEscapes(address);
}

std::string CVOverlayLinks::lowered(const std::string& text)
{
    std::string lower = text;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}
