#pragma once
// The keychain of this machine: items addressed by (service, account) in a private
// folder under the home (Home + "/keychain", mode 0700, outside Documents and Caches),
// one file per item (mode 0600) named from the hex of service and account, holding a
// magic, the value's length and the value. Writes go to a temporary file that is synced
// and renamed over the old one, so an item is either the old or the new value. An item
// file that does not parse is renamed aside (".corrupt") with a log line and reads as
// missing. Values are never logged. Calls from any thread; one lock serialises them.

#include <string>
#include <vector>

namespace port {

class KeychainStore {
  public:
    enum Status {
        kSuccess = 0,
        kIoError = -36,
        kBadParameter = -50,
        kItemNotFound = -25300,
    };

    struct Item {
        std::string service;
        std::string account;
    };

    // Longest service or account name the store accepts, in bytes (both in hex, plus
    // the temporary's suffix, must fit one file name).
    static constexpr size_t kMaxNameLength = 60;
    // Longest value the store keeps, in bytes.
    static constexpr size_t kMaxValueLength = 64 * 1024;

    static Status Read(const std::string& service, const std::string& account, std::string* value);
    static Status Write(const std::string& service, const std::string& account, const std::string& value);
    // kItemNotFound when there was nothing to delete.
    static Status Delete(const std::string& service, const std::string& account);
    // Every item of `service`, or of all services when `service` is null.
    static Status List(const std::string* service, std::vector<Item>* items);

    static std::string Folder();
};

} // namespace port
