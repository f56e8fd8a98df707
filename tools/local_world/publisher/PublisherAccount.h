#pragma once
// A publisher account as the account service's device-user and user replies give it.

#include <string>

namespace localworld {

struct PublisherAccount {
    // The user number.
    std::string cn;
    std::string emailId;
    std::string facebookId;
    std::string mobileNumber;
    bool emailIdSetting = false;
    bool facebookIdSetting = false;
    bool mobileNumberSetting = false;
};

} // namespace localworld
