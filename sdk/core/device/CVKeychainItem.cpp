/*
 * Keeps a memory copy of one keychain item, m_item, and writes it through on change. Construction
 * looks the item up and records in m_stored whether it was found, which later decides between
 * updating and adding. save_data builds a changed copy for each part and hands it to Write, which
 * replaces m_item only after the keychain accepted it.
 */
#include "sdk/core/device/CVKeychainItem.h"

#include "port/core/PlatformLog.h"
#include "sdk/core/Custom.h"

std::shared_ptr<CVKeychainItem>
CVKeychainItem::initWithIdentifier_accessGroup(const std::string& identifier,
                                               const std::optional<std::string>& accessGroup)
{
    return std::shared_ptr<CVKeychainItem>(new CVKeychainItem(identifier, accessGroup));
}

CVKeychainItem::CVKeychainItem(const std::string& identifier, const std::optional<std::string>& accessGroup)
    : m_accessGroup(accessGroup)
{
    // Set before Find, because Query reads the identifier from m_item.
    m_item.generic = identifier;
    m_stored = port::KeychainItems::Find(Query(), &m_item) == port::KeychainItems::kSuccess;
    if (!m_stored)
        m_item.accessGroup = accessGroup.value_or("");
}

Json::Value CVKeychainItem::load() const
{
    Json::Value loaded(Json::objectValue);
    if (!m_item.account.empty())
        loaded["account"] = m_item.account;
    if (m_item.value.empty())
        return loaded;
    Json::Value data = Custom::parsingByJson(m_item.value);
    if (data.isNull())
        port::PlatformLog::Write(("CVKeychainItem : the value of [" + m_item.generic + "] is not JSON").c_str());
    else
        loaded["data"] = data;
    return loaded;
}

bool CVKeychainItem::save_data(const std::optional<std::string>& account, const Json::Value& data)
{
    bool stored = true;
    if (account) {
        port::KeychainItem changed = m_item;
        changed.account = *account;
        stored = Write(changed);
    }
    if (!data.isNull()) {
        std::optional<std::string> json = Custom::getJsonString(data);
        if (!json)
            return false;
        port::KeychainItem changed = m_item;
        changed.value = *json;
        // Write stands on the left so that the value is still written when the account write
        // failed. The copy is taken after that first step, so it carries a newly stored account.
        stored = Write(changed) && stored;
    }
    return stored;
}

void CVKeychainItem::clear()
{
    port::KeychainItems::Delete(Query());
    // The identifier outlives the reset, so the same object can save again; with m_stored false
    // that save adds a new item.
    const std::string identifier = m_item.generic;
    m_item = port::KeychainItem();
    m_item.generic = identifier;
    m_item.accessGroup = m_accessGroup.value_or("");
    m_stored = false;
}

port::KeychainQuery CVKeychainItem::Query() const
{
    port::KeychainQuery query;
    query.generic = m_item.generic;
    query.accessGroup = m_accessGroup;
    return query;
}

bool CVKeychainItem::Write(const port::KeychainItem& changed)
{
    // Saving an empty account to a fresh item changes nothing, so it succeeds without creating an
    // item.
    if (changed.account == m_item.account && changed.value == m_item.value)
        return true;
    port::KeychainItem written = changed;
    port::KeychainItems::Status status = port::KeychainItems::kItemNotFound;
    if (m_stored)
        status = port::KeychainItems::Update(Query(), written);
    // Reached directly for an item not yet stored, and also when an update finds the item gone
    // since it was looked up; it is then added again.
    if (status == port::KeychainItems::kItemNotFound)
        status = port::KeychainItems::Add(&written);
    if (status != port::KeychainItems::kSuccess)
        return false;
    m_item = written;
    m_stored = true;
    return true;
}
