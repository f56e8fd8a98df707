/*
 * Builds reply texts for a configuration service as JSON. Both reply kinds carry their data as an
 * array of key and value pairs, which one local helper appends. The list reply is joined from
 * strings around a list text the caller already holds, while the security reply is built as a JSON
 * value and written out compactly.
 */
#include "tests/support/net/publisher/PublisherConfiguration.h"

#include "tests/support/net/CompactJson.h"
#include "tests/support/net/publisher/PublisherCipher.h"

#include <json/json.h>

namespace testsupport {

namespace {

void Append(Json::Value& list, const std::string& name, const Json::Value& value)
{
    Json::Value entry(Json::objectValue);
    entry["key"] = name;
    entry["value"] = value;
    list.append(entry);
}

} // namespace

void PublisherConfiguration::AddEntry(Json::Value& list, const char* name, const std::optional<std::string>& value)
{
    if (value)
        Append(list, name, *value);
}

// Starting from an array value keeps the result a list even when the object has no members, so it
// is written as [] and not null.
Json::Value PublisherConfiguration::EntryList(const Json::Value& object)
{
    Json::Value list(Json::arrayValue);
    for (const std::string& name : object.getMemberNames())
        Append(list, name, object[name]);
    return list;
}

std::string PublisherConfiguration::ListReply(const std::string& listText, const std::string& checksum,
                                              const std::string& countryCode, const std::string& trailer)
{
    // The checksum covers the exact text passed in, so the same entries with other spacing or
    // order count as a changed list and are sent whole.
    if (checksum == PublisherCipher::Checksum(listText))
        return "{\"resCode\":1,\"geoLocation\":\"" + countryCode + "\"}";
    // The list text goes in unparsed, which keeps the bytes sent identical to those the checksum
    // was taken over. The trailer lands after the closing brace, outside the JSON object, and the
    // short confirming reply never has it.
    return "{\"resCode\":0,\"geoLocation\":\"" + countryCode + "\",\"result\":" + listText + "}" + trailer;
}

std::string PublisherConfiguration::SecurityReply(const std::optional<std::string>& key,
                                                  const std::optional<std::string>& iv)
{
    Json::Value result(Json::arrayValue);
    // The key goes before the vector; with both absent the result is still an empty array.
    AddEntry(result, "key", key);
    AddEntry(result, "iv", iv);
    Json::Value reply(Json::objectValue);
    reply["resCode"] = 0;
    reply["result"] = result;
    return CompactJson::Write(reply);
}

} // namespace testsupport
