/*
 * The three factories all end in the one private constructor, with absent texts and code 0 as
 * defaults, so init() yields a success.
 */
#include "sdk/core/net/CVResult.h"

#include <cstdio>

std::shared_ptr<CVResult> CVResult::init()
{
    return initWithDomain_response_message(std::nullopt, 0, std::nullopt);
}

std::shared_ptr<CVResult> CVResult::initWithResponse_message(int32_t response, const Text& message)
{
    return initWithDomain_response_message(std::nullopt, response, message);
}

std::shared_ptr<CVResult> CVResult::initWithDomain_response_message(const Text& domain, int32_t response,
                                                                    const Text& message)
{
    return std::shared_ptr<CVResult>(new CVResult(domain, response, message));
}

CVResult::CVResult(const Text& domain, int32_t response, const Text& message)
    : m_domain(domain), m_response(response), m_message(message)
{
}

std::string CVResult::description() const
{
    char code[16];
    // The cast matches what %X expects and shows negative codes in two's complement: 0x10001
    // prints as "10001" and -1 as "FFFFFFFF", without prefix or padding.
    std::snprintf(code, sizeof code, "%0X", static_cast<unsigned int>(m_response));
    return "<CVResult : domain(" + m_domain.value_or("(null)") + "), response(" + code + "), message(" +
           m_message.value_or("(null)") + ")>";
}
