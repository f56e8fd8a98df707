/*
 * Checks a JSON value's type before reading it, so callers get null or an absent text instead of a
 * jsoncpp exception.
 */
#include "sdk/core/CVJson.h"

#include "port/core/JsonNumber.h"

namespace CVJson {

const Json::Value& Member(const Json::Value& object, const char* key)
{
    // Returns a reference into the object, so it must not outlive it.
    return object.isObject() ? object[key] : Json::Value::nullSingleton();
}

bool Holds(const Json::Value& object, const char* key)
{
    // Also true for a member that holds null, which Member cannot tell from a missing one.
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
    return port::JsonNumber::IntegerText(value);
}

std::optional<std::string> MemberText(const Json::Value& object, const char* key)
{
    return TextOf(Member(object, key));
}

} // namespace CVJson
