#pragma once
// The remote configuration the local world's configuration service lists: every service
// address whose absence stops the SDK's start-up (the sign-in engine's, the profile,
// community and push services, the game log), the token refresh, the tracking log and the
// notice modules' services (event popups, game info, notice count, notice board), all on
// the world's plain listener under kServiceRoot. The logs, the account service and
// sign-in pages and the notice modules' services are served there; the other services get
// the plain listener's error reply.

#include <json/value.h>

#include <string>

namespace localworld {

class PublisherAddresses {
  public:
    static constexpr const char* kServiceRoot = "/publisher";
    static constexpr const char* kGameLogPath = "/publisher/log/game";
    static constexpr const char* kTrackingRoot = "/publisher/log/tracking";

    // {"key", "value"} objects, addresses on `plainBase` ("http://127.0.0.1:P").
    static Json::Value List(const std::string& plainBase);
};

} // namespace localworld
