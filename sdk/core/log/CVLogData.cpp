/*
 * Flattens the record into ordered name and value pairs, with the fixed fields first and the
 * optional ones after them.
 */
#include "sdk/core/log/CVLogData.h"

CVRequest::Pairs CVLogData::trackingFields() const
{
    CVRequest::Pairs fields = {
        {"v", ver},
        {"lt", logType},
        {"tid", trackingId},
        {"cid", clientId},
        {"ch", std::to_string(channel)},
        {"aid", appId},
        {"dn", deviceName},
        {"os", os},
        {"ov", osVer},
        {"av", appVer},
        {"bt", std::to_string(behaviorType)},
        {"tc", std::to_string(trackingCategory)},
        {"dc", std::to_string(domainCategory)},
        {"l", location},
    };
    // Holds pointers to the members, so a string is copied only when it is appended; the order
    // here is the order of sending.
    const std::pair<const char*, const std::string*> optional[] = {
        {"ct", &clientType}, {"td", &trackingDesc}, {"dsc", &domainSubCategory}, {"r", &referer}};
    for (const auto& field : optional)
        if (!field.second->empty())
            fields.emplace_back(field.first, *field.second);
    return fields;
}
