#pragma once
// One dictionary kept in one generic-password keychain item, named by its generic
// attribute and optionally shared through an access group. The item's account and
// value (the dictionary's JSON text) are written as soon as they change.
// Main thread.

#include "port/keychain/KeychainItems.h"

#include <json/value.h>

#include <memory>
#include <optional>
#include <string>

class CVKeychainItem {
  public:
    // Looks the item up; when there is none, an empty item is kept and nothing is written.
    static std::shared_ptr<CVKeychainItem>
    initWithIdentifier_accessGroup(const std::string& identifier, const std::optional<std::string>& accessGroup);

    // {"account": text, "data": the value's JSON}, each left out when absent.
    Json::Value load() const;
    // Sets the account, then the value; each step writes only when it changes something.
    // An absent account or a null dictionary leaves that part alone. False when the
    // keychain refused a write or the dictionary has no JSON form.
    bool save_data(const std::optional<std::string>& account, const Json::Value& data);
    // Deletes the item; one that is already gone is no error.
    void clear();

  private:
    CVKeychainItem(const std::string& identifier, const std::optional<std::string>& accessGroup);

    port::KeychainQuery Query() const;
    bool Write(const port::KeychainItem& changed);

    std::optional<std::string> m_accessGroup;
    port::KeychainItem m_item;
    bool m_stored = false;
};
