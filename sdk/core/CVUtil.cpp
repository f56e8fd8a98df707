/*
 * Turns reachability flags into a status code and its text, and passes identifier requests on to
 * GetUniqueDeviceKey.
 */
#include "sdk/core/CVUtil.h"

#include "port/net/Reachability.h"
#include "sdk/core/device/GetUniqueDeviceKey.h"

int CVUtil::getNetworkStatus()
{
    const port::ReachabilityFlags flags = port::Reachability::Current();
    if (!flags.readable || !flags.reachable)
        return kNotConnected;
    // Tested before connectionRequired, so a reachable cellular route counts even if its
    // connection is still to be made.
    if (flags.cellular)
        return kCellular;
    if (!flags.connectionRequired)
        return kConnected;
    // A connection still to be made counts only when it comes up on demand without the user.
    if (flags.onDemand && !flags.interventionRequired)
        return kConnected;
    return kNotConnected;
}

std::string CVUtil::networkStatusText(int status)
{
    switch (status) {
    case kConnected:
        return "WIFI";
    case kCellular:
        return "WWAN";
    default:
        return "Not connected";
    }
}

std::string CVUtil::getUUID()
{
    return GetUniqueDeviceKey::generateUuid();
}

std::string CVUtil::getUDID()
{
    return GetUniqueDeviceKey::getUniqueDeviceKey();
}
