/*
 * Takes URLs apart and resolves references, using curl's URL parser for hosts, paths and
 * resolving, and plain text scans for the scheme and for cutting the query. Text that cannot be
 * parsed gives an empty string rather than an error.
 */
#include "port/net/UrlText.h"

#include <curl/curl.h>

#include <cctype>

namespace port {
namespace {

std::string Part(const std::string& url, CURLUPart part)
{
    CURLU* handle = curl_url();
    std::string value;
    char* text = nullptr;
    // The flag lets curl parse URLs whose scheme it cannot transfer, so their parts can be read
    // too.
    if (curl_url_set(handle, CURLUPART_URL, url.c_str(), CURLU_NON_SUPPORT_SCHEME) == CURLUE_OK &&
        curl_url_get(handle, part, &text, 0) == CURLUE_OK && text)
        value = text;
    curl_free(text);
    curl_url_cleanup(handle);
    return value;
}

} // namespace

std::string UrlText::Resolve(const std::string& base, const std::string& reference)
{
    CURLU* handle = curl_url();
    std::string target;
    char* resolved = nullptr;
    if (curl_url_set(handle, CURLUPART_URL, base.c_str(), 0) == CURLUE_OK &&
        curl_url_set(handle, CURLUPART_URL, reference.c_str(), 0) == CURLUE_OK &&
        curl_url_get(handle, CURLUPART_URL, &resolved, 0) == CURLUE_OK && resolved)
        target = resolved;
    curl_free(resolved);
    curl_url_cleanup(handle);
    return target;
}

std::string UrlText::Scheme(const std::string& url)
{
    // A letter, then letters, digits, "+", "-" or ".", up to the first ":".
    std::string scheme;
    for (char c : url) {
        const unsigned char byte = static_cast<unsigned char>(c);
        if (c == ':')
            return scheme;
        const bool allowed =
            std::isalpha(byte) || (!scheme.empty() && (std::isdigit(byte) || c == '+' || c == '-' || c == '.'));
        if (!allowed)
            return "";
        scheme += static_cast<char>(std::tolower(byte));
    }
    return "";
}

std::string UrlText::WithoutQuery(const std::string& url)
{
    // Without "?" or "#" the search yields npos, and substr then returns the whole URL.
    return url.substr(0, url.find_first_of("?#"));
}

std::string UrlText::Host(const std::string& url)
{
    return Part(url, CURLUPART_HOST);
}

std::string UrlText::Path(const std::string& url)
{
    return Part(url, CURLUPART_PATH);
}

} // namespace port
