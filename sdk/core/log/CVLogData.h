#pragma once
// One tracking-log record: the values fixed when its log sender is set up and the six
// that each tracking log replaces. A plain value.

#include "sdk/core/net/CVRequest.h"

#include <cstdint>
#include <string>

struct CVLogData {
    std::string ver;
    std::string logType;
    // A fresh id per log sender, not the device's tracking id.
    std::string trackingId;
    std::string clientId;
    // Nothing sets it; sent only when not empty.
    std::string clientType;
    int32_t channel = 0;
    std::string appId;
    std::string deviceName;
    std::string os;
    std::string osVer;
    std::string appVer;
    // Per log.
    int32_t behaviorType = 0;
    int32_t trackingCategory = 0;
    std::string trackingDesc;
    int32_t domainCategory = 0;
    std::string domainSubCategory;
    std::string referer;
    std::string location;

    // The form fields of a tracking log: the fourteen fixed ones in order ("v", "lt",
    // "tid", "cid", "ch", "aid", "dn", "os", "ov", "av", "bt", "tc", "dc", "l"), then "ct",
    // "td", "dsc" and "r" when not empty. Values as they stand, integers in decimal.
    CVRequest::Pairs trackingFields() const;
};
