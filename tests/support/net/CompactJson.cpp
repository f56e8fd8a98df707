/*
 * Serialises a JSON value with jsoncpp, whose empty "indentation" setting puts everything on one
 * line.
 */
#include "tests/support/net/CompactJson.h"

#include <json/writer.h>

namespace testsupport {

std::string CompactJson::Write(const Json::Value& value)
{
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "";
    return Json::writeString(builder, value);
}

} // namespace testsupport
