#include "port/core/JsonText.h"

#include <json/writer.h>

#include <memory>

namespace port {

bool JsonText::Parse(const std::string& text, Json::Value* root, std::string* errors,
                     const Json::CharReaderBuilder* builder)
{
    const Json::CharReaderBuilder defaults;
    std::string reason;
    try {
        std::unique_ptr<Json::CharReader> reader((builder ? *builder : defaults).newCharReader());
        if (reader->parse(text.data(), text.data() + text.size(), root, &reason))
            return true;
    } catch (const std::exception& error) {
        reason = error.what();
    }
    *root = Json::Value();
    if (errors)
        *errors = reason;
    return false;
}

std::string JsonText::Compact(const Json::Value& value)
{
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "";
    return Json::writeString(builder, value);
}

} // namespace port
