#pragma once
// Stand-in for the store's billing service: no network and no payment. The billing set-up
// and every purchase request are recorded (Recorder) and logged by name; a purchase fails
// on a later main-loop turn, as no store takes payments here, unless tests deliver the
// outcome themselves through the publisher bridge. The payload key is neither recorded nor
// logged.

#include <functional>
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

    // Whether the purchase was paid.
    using Outcome = std::function<void(bool paid)>;

    static void InitializeBilling(const BillingSetup& setup);
    // An empty receiver buys for the player.
    static void RequestPurchase(const std::string& productId, const std::string& receiver, Outcome outcome);
    // While set, purchases get no outcome from the store (tests deliver it).
    static void SetOutcomesFromTests(bool fromTests);

    static CallRecorder& Recorder();
};

} // namespace port
