#pragma once
// The network status that goes with each SDK call, and two identifiers.

#include <string>

class CVUtil {
  public:
    enum NetworkStatus { kNotConnected = 0, kConnected = 1, kCellular = 2 };

    // From the reachability flags of the default route, read once, synchronously.
    static int getNetworkStatus();
    // "Not connected", "WIFI" or "WWAN".
    static std::string networkStatusText(int status);
    // A new random identifier (32 upper-case hexadecimal digits).
    static std::string getUUID();
    // The device key.
    static std::string getUDID();
};
