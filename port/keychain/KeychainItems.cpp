/*
 * Keeps password items as JSON text in KeychainStore, one entry per item, and lets callers find,
 * add, update and delete them by attributes. An entry's name is a hash of access group, account
 * and service, so a duplicate is found by looking for that name. A query may leave fields open and
 * so cannot be hashed; Find, Update and Delete read every entry and compare instead. No items are
 * held in memory between calls.
 */
#include "port/keychain/KeychainItems.h"

#include "port/core/DeviceInfo.h"
#include "port/core/JsonText.h"
#include "port/core/PlatformLog.h"
#include "port/core/Settings.h"
#include "port/crypto/Sha256.h"
#include "port/keychain/KeychainStore.h"

#include <json/json.h>

#include <memory>

namespace port {
namespace {

// The store's service under which every generic-password item is kept.
constexpr const char* kStoreService = "genp";
// Part of the digest used for the name; 16 bytes give 32 hex digits. Changing it would change the
// name computed for items already stored.
constexpr size_t kStoreAccountBytes = 16;

// An item with the name it was read under, which Update and Delete need to address the entry.
struct StoredItem {
    std::string storeAccount;
    KeychainItem item;
};

std::string HexOf(const uint8_t* bytes, size_t length)
{
    static const char kDigits[] = "0123456789abcdef";
    std::string text;
    for (size_t i = 0; i < length; ++i) {
        text += kDigits[bytes[i] >> 4];
        text += kDigits[bytes[i] & 0x0F];
    }
    return text;
}

// Reverses HexOf: "3f" becomes the byte 0x3F. Odd lengths and characters other than 0-9 and a-f
// fail, capitals included; after a bad digit, bytes holds the part decoded so far.
bool BytesOfHex(const std::string& hex, std::string* bytes)
{
    auto digit = [](char c) {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        return -1;
    };
    if (hex.size() % 2 != 0)
        return false;
    bytes->clear();
    for (size_t i = 0; i < hex.size(); i += 2) {
        int high = digit(hex[i]);
        int low = digit(hex[i + 1]);
        if (high < 0 || low < 0)
            return false;
        bytes->push_back(static_cast<char>(high * 16 + low));
    }
    return true;
}

// The store entry of an item follows from what identifies it.
std::string StoreAccountOf(const KeychainItem& item)
{
    // The separator keeps field borders apart: account "ab" with service "c" would otherwise read
    // the same as "a" with "bc". Generic, label, description and value are not part of the
    // identity, so items differing only in those share an entry.
    const std::string identity = item.accessGroup + '\x1f' + item.account + '\x1f' + item.service;
    return HexOf(Sha256::Of(identity).data(), kStoreAccountBytes);
}

std::string Encode(const KeychainItem& item)
{
    Json::Value root(Json::objectValue);
    root["gena"] = item.generic;
    root["agrp"] = item.accessGroup;
    root["acct"] = item.account;
    root["svce"] = item.service;
    root["labl"] = item.label;
    root["desc"] = item.description;
    // The value can be arbitrary bytes, which a JSON string cannot carry unchanged, so it is
    // written as hex.
    root["v_Data"] = HexOf(reinterpret_cast<const uint8_t*>(item.value.data()), item.value.size());
    return JsonText::Compact(root);
}

bool Decode(const std::string& text, KeychainItem* item)
{
    Json::Value root;
    if (!JsonText::Parse(text, &root) || !root.isObject())
        return false;
    // All seven must be present as strings; a missing one reads as JSON null and fails the check,
    // so no half-filled item is accepted.
    const char* fields[] = {"gena", "agrp", "acct", "svce", "labl", "desc", "v_Data"};
    for (const char* field : fields)
        if (!root[field].isString())
            return false;
    item->generic = root["gena"].asString();
    item->accessGroup = root["agrp"].asString();
    item->account = root["acct"].asString();
    item->service = root["svce"].asString();
    item->label = root["labl"].asString();
    item->description = root["desc"].asString();
    return BytesOfHex(root["v_Data"].asString(), &item->value);
}

// A field left unset in the query matches anything, so an empty query matches every item. A field
// set to an empty string matches only an empty one.
bool Matches(const KeychainQuery& query, const KeychainItem& item)
{
    return (!query.generic || *query.generic == item.generic) &&
           (!query.accessGroup || *query.accessGroup == item.accessGroup) &&
           (!query.account || *query.account == item.account) && (!query.service || *query.service == item.service);
}

KeychainItems::Status FromStore(KeychainStore::Status status)
{
    switch (status) {
    case KeychainStore::kSuccess:
        return KeychainItems::kSuccess;
    case KeychainStore::kItemNotFound:
        return KeychainItems::kItemNotFound;
    case KeychainStore::kBadParameter:
        return KeychainItems::kBadParameter;
    default:
        return KeychainItems::kIoError;
    }
}

// Every readable item; an entry that does not parse is logged and left out.
KeychainItems::Status ReadAll(std::vector<StoredItem>* items)
{
    const std::string service = kStoreService;
    std::vector<KeychainStore::Item> entries;
    KeychainStore::Status listed = KeychainStore::List(&service, &entries);
    // Nothing stored yet counts as success with an empty list; each caller then reports for itself
    // that nothing was found.
    if (listed == KeychainStore::kItemNotFound)
        return KeychainItems::kSuccess;
    if (listed != KeychainStore::kSuccess)
        return FromStore(listed);
    for (const KeychainStore::Item& entry : entries) {
        std::string bytes;
        // An entry that cannot be read is passed over so that it does not hide the others.
        if (KeychainStore::Read(service, entry.account, &bytes) != KeychainStore::kSuccess)
            continue;
        StoredItem stored{entry.account, {}};
        if (Decode(bytes, &stored.item))
            items->push_back(std::move(stored));
        else
            PlatformLog::Write("KeychainItems : an item does not parse and is skipped");
    }
    return KeychainItems::kSuccess;
}

// Returns the first match in the order the store lists its entries; further matches are not
// reported.
KeychainItems::Status FindStored(const KeychainQuery& query, StoredItem* found)
{
    std::vector<StoredItem> items;
    KeychainItems::Status status = ReadAll(&items);
    if (status != KeychainItems::kSuccess)
        return status;
    for (StoredItem& stored : items) {
        if (Matches(query, stored.item)) {
            *found = std::move(stored);
            return KeychainItems::kSuccess;
        }
    }
    return KeychainItems::kItemNotFound;
}

bool Exists(const std::string& storeAccount)
{
    std::string ignored;
    return KeychainStore::Read(kStoreService, storeAccount, &ignored) == KeychainStore::kSuccess;
}

KeychainItems::Status Write(const KeychainItem& item, const std::string& storeAccount)
{
    return FromStore(KeychainStore::Write(kStoreService, storeAccount, Encode(item)));
}

} // namespace

KeychainItems::Status KeychainItems::Find(const KeychainQuery& query, KeychainItem* item)
{
    StoredItem found;
    Status status = FindStored(query, &found);
    // item may be null when the caller only wants to know whether a match exists.
    if (status == kSuccess && item)
        *item = std::move(found.item);
    return status;
}

KeychainItems::Status KeychainItems::Add(KeychainItem* item)
{
    if (!item)
        return kBadParameter;
    // Has to come before the name is computed, since the group is part of the identity. The
    // default is written into the caller's item, which thus shows the group used.
    if (item->accessGroup.empty())
        item->accessGroup = DefaultAccessGroup();
    const std::string storeAccount = StoreAccountOf(*item);
    if (Exists(storeAccount))
        return kDuplicateItem;
    return Write(*item, storeAccount);
}

// Replaces the first matching item with attributes as a whole: fields left empty there become
// empty in the store, except the access group, which is carried over from the old item.
KeychainItems::Status KeychainItems::Update(const KeychainQuery& query, const KeychainItem& attributes)
{
    StoredItem found;
    Status status = FindStored(query, &found);
    if (status != kSuccess)
        return status;
    KeychainItem updated = attributes;
    if (updated.accessGroup.empty())
        updated.accessGroup = found.item.accessGroup;
    const std::string storeAccount = StoreAccountOf(updated);
    // With the identity unchanged the entry is overwritten in place; the duplicate check below
    // would find the item itself.
    if (storeAccount == found.storeAccount)
        return Write(updated, storeAccount);
    if (Exists(storeAccount))
        return kDuplicateItem;
    // The new entry is written before the old one goes, so a failed write leaves the old item in
    // the store.
    status = Write(updated, storeAccount);
    if (status == kSuccess)
        KeychainStore::Delete(kStoreService, found.storeAccount);
    return status;
}

// Removes every matching item, not just the first. One successful removal is enough for kSuccess,
// even if others fail.
KeychainItems::Status KeychainItems::Delete(const KeychainQuery& query)
{
    std::vector<StoredItem> items;
    Status status = ReadAll(&items);
    if (status != kSuccess)
        return status;
    bool deleted = false;
    for (const StoredItem& stored : items) {
        if (!Matches(query, stored.item))
            continue;
        if (KeychainStore::Delete(kStoreService, stored.storeAccount) == KeychainStore::kSuccess)
            deleted = true;
    }
    return deleted ? kSuccess : kItemNotFound;
}

// Joins a configurable prefix and the bundle identifier with a dot. The result enters the identity
// hash of items added without a group, so a changed prefix gives them a different entry name.
std::string KeychainItems::DefaultAccessGroup()
{
    return Settings::GetString("keychain_team_prefix", "GLIMMERFOLK") + "." + DeviceInfo::BundleIdentifier();
}

} // namespace port
