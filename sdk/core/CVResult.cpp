/*
 * Builds the result record, moving both texts into their members.
 */
#include "sdk/core/CVResult.h"

#include <utility>

CVResult::CVResult(std::string domain, int response, std::string message)
    : m_domain(std::move(domain)), m_response(response), m_message(std::move(message))
{
}
