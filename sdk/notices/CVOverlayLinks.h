#pragma once
// The pseudo-addresses that the publisher's overlay pages use to ask the SDK for
// something ("http://[run]<game code>", "http://[blankLink]<address>", ...) and the text
// steps of the overlays' navigation filters. A marker counts only at the very start of
// an address; anywhere else the address is an ordinary link. Stateless; any thread.

#include <optional>
#include <string>

class CVOverlayLinks {
  public:
    using Text = std::optional<std::string>;

    // Look up another game and offer to run or install it.
    static constexpr const char* kRun = "http://[run]";
    // Open the address outside the application.
    static constexpr const char* kBlankLink = "http://[blankLink]";
    // Load the address with the player's user key.
    static constexpr const char* kUserIdLink = "http://[userIdLink]";
    // Load the address in the overlay's own web view.
    static constexpr const char* kSelfLink = "http://[selfLink]";

    // A page's reward: "http://receiveRewardOk/" (or all lower case) at the start, with the
    // script to run after the first "action=".
    static bool isRewardAddress(const Text& address);
    // The text after the first "action="; absent when there is none or nothing follows.
    static Text rewardScript(const std::string& address);

    // What follows the marker when the address starts with it; absent otherwise.
    static Text afterMarker(const Text& address, const char* marker);
    // The address with "&userId=" and the key when it holds a "?", else "?userId=".
    static std::string withUserId(const std::string& address, const std::string& userKey);
    // The address with its percent escapes replaced; absent when they do not decode to
    // UTF-8.
    static Text decoded(const std::string& address);
    // Whether the address's host is the publisher's web domain or a host under it.
    static bool isOnWebDomain(const std::string& address);
    // ASCII letters lower-cased.
    static std::string lowered(const std::string& text);
};
