#pragma once
// The configuration service's replies as they travel: a list reply that only confirms a
// saved list whose checksum matches, else carries the whole list, and the security reply
// with the key and vector.

#include <json/value.h>

#include <optional>
#include <string>

namespace testsupport {

class PublisherConfiguration {
  public:
    // Appends {"key": name, "value": value} to a result list; nothing for an absent value.
    static void AddEntry(Json::Value& list, const char* name, const std::optional<std::string>& value);
    // The members of an object as such a list, in name order.
    static Json::Value EntryList(const Json::Value& object);
    // "resCode" 1 when `checksum` is the checksum of `listText`; otherwise "resCode" 0 with
    // the list as "result", followed by `trailer`.
    static std::string ListReply(const std::string& listText, const std::string& checksum,
                                 const std::string& countryCode, const std::string& trailer = "");
    // "resCode" 0 and a "result" list of {"key", "value"} entries "key" and "iv"; an absent
    // value is left out.
    static std::string SecurityReply(const std::optional<std::string>& key, const std::optional<std::string>& iv);
};

} // namespace testsupport
