#include "sdk/community/CVCommunityReply.h"

#include "sdk/community/CVCommunity.h"
#include "sdk/core/CVResult.h"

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

ResultPtr ResultOfCode(int32_t code)
{
    if (code == CVResult::kSuccess)
        return Success();
    if (code == CVCommunity::kConnectionFailed)
        return NetworkUnavailable();
    return Result(CVResult::kRequestFailed, "Community error code: " + std::to_string(code));
}

const Json::Value& Member(const Json::Value& value, const char* key)
{
    static const Json::Value null;
    return value.isObject() ? value[key] : null;
}

bool Holds(const Json::Value& value, const char* key)
{
    return value.isObject() && value.isMember(key);
}

std::optional<std::string> TextOf(const Json::Value& value)
{
    return value.isString() ? std::optional<std::string>(value.asString()) : std::nullopt;
}

} // namespace CVCommunityReply
