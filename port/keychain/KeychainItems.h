#pragma once
// Generic-password items of the keychain, kept in KeychainStore (one store entry per
// item). An item is identified by its access group, account and service; it also carries
// a generic attribute, a label, a description and its value bytes. Access groups are
// shared by every program that uses the same keychain folder. An item added without a
// group is put in "<keychain_team_prefix>.<bundle_identifier>" (settings; the prefix
// defaults to "GLIMMERFOLK"). Values are never logged.
// Contract: any thread (the store serialises calls); statuses are the platform's.

#include <optional>
#include <string>
#include <vector>

namespace port {

struct KeychainItem {
    std::string generic;
    std::string accessGroup;
    std::string account;
    std::string service;
    std::string label;
    std::string description;
    std::string value;
};

// Which items an operation applies to: every attribute that is set must match.
struct KeychainQuery {
    std::optional<std::string> generic;
    std::optional<std::string> accessGroup;
    std::optional<std::string> account;
    std::optional<std::string> service;
};

class KeychainItems {
  public:
    enum Status {
        kSuccess = 0,
        kIoError = -36,
        kBadParameter = -50,
        kDuplicateItem = -25299,
        kItemNotFound = -25300,
    };

    // The first matching item.
    static Status Find(const KeychainQuery& query, KeychainItem* item);
    // kDuplicateItem when an item with the same group, account and service exists. An
    // empty access group is replaced by the default one (written back into `item`).
    static Status Add(KeychainItem* item);
    // Replaces the attributes of the first matching item with `attributes` (the item
    // keeps its access group when `attributes` has none).
    static Status Update(const KeychainQuery& query, const KeychainItem& attributes);
    // Deletes every matching item.
    static Status Delete(const KeychainQuery& query);

    static std::string DefaultAccessGroup();
};

} // namespace port
