/*
 * Recognises the overlay pages' special addresses and does the text work around them, with
 * afterMarker as the shared prefix test.
 */
#include "sdk/notices/CVOverlayLinks.h"

#include "port/net/UrlText.h"
#include "sdk/core/Custom.h"
#include "sdk/core/net/CVWebDomain.h"

#include <algorithm>

#include <cctype>
#include <cstring>

bool CVOverlayLinks::isRewardAddress(const Text& address)
{
    // The prefix test minds case, so only these two spellings count.
    return afterMarker(address, "http://receiveRewardOk/") || afterMarker(address, "http://receiverewardok/");
}

CVOverlayLinks::Text CVOverlayLinks::rewardScript(const std::string& address)
{
    return Custom::substringFromToken(address, "action=");
}

CVOverlayLinks::Text CVOverlayLinks::afterMarker(const Text& address, const char* marker)
{
    const size_t length = std::strlen(marker);
    // An address shorter than the marker compares unequal, so it needs no length check. One equal
    // to the marker gives an empty text, not an absent one.
    if (!address || address->compare(0, length, marker) != 0)
        return std::nullopt;
    return address->substr(length);
}

std::string CVOverlayLinks::withUserId(const std::string& address, const std::string& userKey)
{
    // "p" with key "7" becomes "p?userId=7", and "p?a=1" becomes "p?a=1&userId=7".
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

bool CVOverlayLinks::isOnWebDomain(const std::string& address)
{
    const std::string host = lowered(port::UrlText::Host(address));
    const std::string domain = lowered(CVWebDomain());
    if (host.empty() || domain.empty())
        return false;
    // The dot stops mere look-alikes: for domain "a.b", host "x.a.b" matches, but "xa.b" does not.
    // The size test comes first so that the subtraction cannot wrap below zero.
    return host == domain || (host.size() > domain.size() &&
                              host.compare(host.size() - domain.size() - 1, std::string::npos, "." + domain) == 0);
}
