#include "sdk/core/CVJson.h"

namespace CVJson {

const Json::Value& Member(const Json::Value& object, const char* key)
{
    return object.isObject() ? object[key] : Json::Value::nullSingleton();
}

bool Holds(const Json::Value& object, const char* key)
{
    return object.isObject() && object.isMember(key);
}

std::optional<std::string> TextOf(const Json::Value& value)
{
    if (!value.isString())
        return std::nullopt;
    return value.asString();
}

std::optional<std::string> TextOrWholeNumber(const Json::Value& value)
{
    if (value.isString())
        return value.asString();
    if (!value.isIntegral())
        return std::nullopt;
    return value.isInt64() ? std::to_string(value.asInt64()) : std::to_string(value.asUInt64());
}

std::optional<std::string> MemberText(const Json::Value& object, const char* key)
{
    return TextOf(Member(object, key));
}

} // namespace CVJson
