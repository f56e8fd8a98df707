#include "tools/local_world/publisher/PublisherAccounts.h"

#include "tools/local_world/publisher/PasswordHash.h"

namespace localworld {
namespace {

constexpr int kTokenBytes = 16;

} // namespace

std::string PublisherAccounts::Add(const std::string& emailId, const std::string& passwordHash)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (emailId.empty() || passwordHash.empty() || IndexOfEmail(emailId))
        return std::string();
    Entry entry;
    entry.account.cn = std::to_string(kFirstUserNumber + static_cast<int>(m_entries.size()));
    entry.account.emailId = emailId;
    entry.account.emailIdSetting = true;
    entry.passwordHash = passwordHash;
    m_entries.push_back(entry);
    return entry.account.cn;
}

std::optional<AccountSession> PublisherAccounts::SignInWithPassword(const std::string& emailId,
                                                                    const std::string& password,
                                                                    const std::string& deviceKey)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const std::optional<size_t> index = IndexOfEmail(emailId);
    if (!index || !PasswordHash::Matches(m_entries[*index].passwordHash, password))
        return std::nullopt;
    if (!deviceKey.empty()) {
        if (const std::optional<size_t> previous = IndexOfDevice(deviceKey))
            m_entries[*previous].devices.erase(deviceKey);
        m_entries[*index].devices.insert(deviceKey);
    }
    return Open(*index);
}

std::optional<AccountSession> PublisherAccounts::SignInByDevice(const std::string& deviceKey)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const std::optional<size_t> index = IndexOfDevice(deviceKey);
    return index ? Open(*index) : std::nullopt;
}

std::optional<AccountSession> PublisherAccounts::SignInByPersistentToken(const std::string& persistentToken)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto found = m_sessions.find(persistentToken);
    return found == m_sessions.end() || persistentToken.empty() ? std::nullopt : Open(found->second.first);
}

std::optional<std::string> PublisherAccounts::Refresh(const std::string& publicToken, const std::string& secureToken)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (auto& session : m_sessions) {
        AccountSession& values = session.second.second;
        if (publicToken.empty() || values.publicToken != publicToken || values.secureToken != secureToken)
            continue;
        const std::string token = PasswordHash::RandomHex(kTokenBytes);
        if (token.empty())
            return std::nullopt;
        values.publicToken = token;
        return token;
    }
    return std::nullopt;
}

bool PublisherAccounts::IsCurrentUserToken(const std::string& userNumber, const std::string& userToken) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const Entry& entry : m_entries)
        if (entry.account.cn == userNumber)
            return !userToken.empty() && entry.userToken == userToken;
    return false;
}

std::optional<PublisherAccount> PublisherAccounts::OfDevice(const std::string& deviceKey) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const std::optional<size_t> index = IndexOfDevice(deviceKey);
    return index ? std::optional<PublisherAccount>(m_entries[*index].account) : std::nullopt;
}

std::optional<PublisherAccount> PublisherAccounts::OfUserNumber(const std::string& userNumber) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const Entry& entry : m_entries)
        if (entry.account.cn == userNumber)
            return entry.account;
    return std::nullopt;
}

std::optional<int> PublisherAccounts::DeviceCount(const std::string& publicToken) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const std::optional<size_t> index = IndexOfPublicToken(publicToken);
    return index ? std::optional<int>(static_cast<int>(m_entries[*index].devices.size())) : std::nullopt;
}

std::optional<AccountSession> PublisherAccounts::Open(size_t index)
{
    AccountSession session;
    session.userNumber = m_entries[index].account.cn;
    session.displayCn = "P-" + session.userNumber;
    for (std::string* token :
         {&session.publicToken, &session.secureToken, &session.persistentToken, &session.userToken}) {
        *token = PasswordHash::RandomHex(kTokenBytes);
        if (token->empty())
            return std::nullopt;
    }
    m_sessions[session.persistentToken] = {index, session};
    m_entries[index].userToken = session.userToken;
    return session;
}

std::optional<size_t> PublisherAccounts::IndexOfDevice(const std::string& deviceKey) const
{
    for (size_t i = 0; i < m_entries.size(); ++i)
        if (!deviceKey.empty() && m_entries[i].devices.count(deviceKey) > 0)
            return i;
    return std::nullopt;
}

std::optional<size_t> PublisherAccounts::IndexOfEmail(const std::string& emailId) const
{
    for (size_t i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].account.emailId == emailId)
            return i;
    return std::nullopt;
}

std::optional<size_t> PublisherAccounts::IndexOfPublicToken(const std::string& publicToken) const
{
    for (const auto& session : m_sessions)
        if (!publicToken.empty() && session.second.second.publicToken == publicToken)
            return session.second.first;
    return std::nullopt;
}

} // namespace localworld
