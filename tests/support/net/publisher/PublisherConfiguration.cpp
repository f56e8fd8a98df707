#include "tests/support/net/publisher/PublisherConfiguration.h"

#include "tests/support/net/publisher/PublisherCipher.h"

#include <json/json.h>

namespace testsupport {

std::string PublisherConfiguration::Compact(const Json::Value& value)
{
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "";
    return Json::writeString(builder, value);
}

void PublisherConfiguration::AddEntry(Json::Value& list, const char* name, const std::optional<std::string>& value)
{
    if (!value)
        return;
    Json::Value entry(Json::objectValue);
    entry["key"] = name;
    entry["value"] = *value;
    list.append(entry);
}

std::string PublisherConfiguration::ListReply(const std::string& listText, const std::string& checksum,
                                              const std::string& countryCode, const std::string& trailer)
{
    if (checksum == PublisherCipher::Checksum(listText))
        return "{\"resCode\":1,\"geoLocation\":\"" + countryCode + "\"}";
    return "{\"resCode\":0,\"geoLocation\":\"" + countryCode + "\",\"result\":" + listText + "}" + trailer;
}

std::string PublisherConfiguration::SecurityReply(const std::optional<std::string>& key,
                                                  const std::optional<std::string>& iv)
{
    Json::Value result(Json::arrayValue);
    AddEntry(result, "key", key);
    AddEntry(result, "iv", iv);
    Json::Value reply(Json::objectValue);
    reply["resCode"] = 0;
    reply["result"] = result;
    return Compact(reply);
}

} // namespace testsupport
