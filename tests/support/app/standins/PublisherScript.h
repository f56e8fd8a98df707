#pragma once
// Plays the publisher platform's side of the publisher bridge as the SDK will: each event
// reaches VtCorvaneS::SystemCallback as the main thread delivers it (between frames, under
// the frame lock). No GoogleTest here.

#include <string>

namespace testsupport {

class PublisherScript {
  public:
    struct Account {
        std::string userKey = "qzat0000000042";
        std::string userToken = "token-42";
        // The Facebook identity the platform signs in with.
        std::string userId = "100042";
        std::string nickname = "Platform Player";
    };

    static void PlatformReady();
    static void PlatformFailure();
    static void SignInFailed();
    static void SignInCancelled();
    // The key and token through UserInfo_Set and event 1, then what the profile and
    // friend-list events make of it: the own record (its token and "CN"), the placeholder
    // friends, the guest-start flag and the logged-in flag.
    static void SignIn(const Account& account);

    // The store's outcomes of a purchase: the bridge's purchase text (the receipt), then
    // event 14; event 15 (failed); event 16 (cancelled).
    static void PurchasePaid(const std::string& receipt);
    static void PurchaseFailed();
    static void PurchaseCancelled();
};

} // namespace testsupport
