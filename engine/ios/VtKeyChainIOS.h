#pragma once
// The platform half of VtKeyChain, over this machine's keychain store. Each call
// reports a failure through an optional error record: domain "VtKeyChain", code the
// store's status, or -1001 when the service, account or password is missing.

#include "port/keychain/KeychainStore.h"

#include <optional>
#include <string>
#include <vector>

class VtKeyChainIOS {
  public:
    static constexpr int kMissingArgument = -1001;

    struct Error {
        std::string domain;
        int code = 0;
    };
    using Account = port::KeychainStore::Item;

    // The stored text when it is at least one byte long.
    std::optional<std::string> passwordForService(const char* service, const char* account, Error* error = nullptr);
    // Replaces any item of service and account; true when the new one was stored.
    bool setPassword(const char* password, const char* service, const char* account, Error* error = nullptr);
    bool deletePasswordForService(const char* service, const char* account, Error* error = nullptr);
    // The items of one service (of all services when `service` is null).
    std::vector<Account> accountsForService(const char* service, Error* error = nullptr);
    std::vector<Account> allAccounts(Error* error = nullptr);
};
