#pragma once
// Stand-in for the store's billing service: no network and no payment. The billing set-up
// and every purchase request are recorded (Recorder) and logged by name; the outcome of a
// purchase arrives only when a script delivers it through the publisher bridge. The
// payload key is neither recorded nor logged.

#include <string>

namespace port {

class CallRecorder;

class StoreClient {
  public:
    struct BillingSetup {
        int userSeq = 0;
        std::string userId;
        std::string registerUrl;
        std::string verifyUrl;
        std::string consumeUrl;
        std::string payloadKey;
    };

    static void InitializeBilling(const BillingSetup& setup);
    // An empty receiver buys for the player.
    static void RequestPurchase(const std::string& productId, const std::string& receiver);

    static CallRecorder& Recorder();
};

} // namespace port
