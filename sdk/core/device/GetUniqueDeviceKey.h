#pragma once
// The device key: a random identifier made once and kept in the keychain item "cvdid" of
// the access group that the publisher's applications share ("<bundle seed>" followed by
// the setting "sdk_device_id_group_suffix", default ".example.corvane.shared"), so every
// one of them on this device finds the same key. Main thread.

#include <optional>
#include <string>

class GetUniqueDeviceKey {
  public:
    // A new UUID, "XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX" in upper-case hexadecimal.
    static std::string makeUuid();
    // makeUuid without its hyphens: 32 upper-case hexadecimal digits.
    static std::string generateUuid();
    // The team prefix of the application's keychain group (learned from a probe item
    // with the account "bundleSeedID"); absent when the keychain cannot tell.
    static std::optional<std::string> bundleSeedID();
    // The keychain group the publisher's applications share: the bundle seed followed by
    // the group suffix; absent when the seed is unknown.
    static std::optional<std::string> sharedAccessGroup();
    // The stored key, made and stored on first use. A key the keychain refuses to store
    // is kept in memory for the rest of the run.
    static std::string getUniqueDeviceKey();
};
