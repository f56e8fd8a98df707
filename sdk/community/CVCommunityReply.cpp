/*
 * Builds the client's results from a code and a text; the named outcomes go through Result, so
 * they share one domain.
 */
#include "sdk/community/CVCommunityReply.h"

#include "sdk/community/CVCommunity.h"
#include "sdk/core/net/CVResult.h"

namespace CVCommunityReply {

ResultPtr Result(int32_t code, const std::string& message)
{
    return CVResult::initWithDomain_response_message(std::string(CVResult::kDomain), code, message);
}

ResultPtr Success()
{
    return Result(CVResult::kSuccess, "Success");
}

ResultPtr NetworkUnavailable()
{
    return Result(CVResult::kNetworkUnavailable, "Network unavailable");
}

ResultPtr NoSecurity()
{
    return Result(CVResult::kRequestFailed, "No security");
}

ResultPtr FacebookNotOpen()
{
    return Result(CVResult::kNotAuthenticated, "Error - Facebook is not 'isOpen'");
}

// The integer itself survives only in the text: 404 gives kRequestFailed with "Community error
// code: 404", so a caller that needs the number must keep it.
ResultPtr ResultOfCode(int32_t code)
{
    if (code == CVResult::kSuccess)
        return Success();
    if (code == CVCommunity::kConnectionFailed)
        return NetworkUnavailable();
    return Result(CVResult::kRequestFailed, "Community error code: " + std::to_string(code));
}

} // namespace CVCommunityReply
