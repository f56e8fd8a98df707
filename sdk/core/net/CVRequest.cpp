/*
 * A request is built through one factory that fills in the defaults, and can then be turned into
 * text in a full or a redacted form. Both forms share one formatter, so their layout stays the
 * same; the extra header fields appear in neither.
 */
#include "sdk/core/net/CVRequest.h"

#include <cstdio>

namespace {

constexpr const char* kHidden = "\u2026";

std::string DescribeParams(const CVRequest::Pairs& params, bool redacted)
{
    // An empty list is printed as "(null)", the same text as an absent address or content type.
    if (params.empty())
        return "(null)";
    std::string text = "{\n";
    for (const auto& param : params)
        text += "    " + param.first + " = " + (redacted ? kHidden : param.second) + ";\n";
    return text + "}";
}

} // namespace

std::shared_ptr<CVRequest> CVRequest::initWithUrl(const Text& url)
{
    return initWithUrl_method_timeOut(url, std::nullopt, kDefaultTimeOut);
}

std::shared_ptr<CVRequest> CVRequest::initWithUrl_method(const Text& url, const Text& method)
{
    return initWithUrl_method_timeOut(url, method, kDefaultTimeOut);
}

std::shared_ptr<CVRequest> CVRequest::initWithUrl_method_timeOut(const Text& url, const Text& method, float timeOut)
{
    // Only absence is refused here; an empty address still produces a request.
    if (!url)
        return nullptr;
    return std::shared_ptr<CVRequest>(new CVRequest(*url, method.value_or("POST"), timeOut));
}

CVRequest::CVRequest(const std::string& url, const std::string& method, float timeOut)
    : m_url(url), m_method(method), m_timeOut(timeOut)
{
}

std::string CVRequest::description() const
{
    return Describe(m_url.value_or("(null)"), false);
}

std::string CVRequest::redactedDescription() const
{
    std::string url = m_url.value_or("(null)");
    size_t query = url.find('?');
    if (query != std::string::npos)
        url = url.substr(0, query + 1) + kHidden;
    return Describe(url, true);
}

std::string CVRequest::Describe(const std::string& url, bool redacted) const
{
    char timeout[32];
    std::snprintf(timeout, sizeof timeout, "%.1f", static_cast<double>(m_timeOut));
    return "<CVRequest : URL(" + url + "), method(" + m_method + "), contentType(" + m_contentType.value_or("(null)") +
           "), timeout(" + timeout + "), params(" + DescribeParams(m_params, redacted) + ")>";
}
