#include "tools/local_world/publisher/PublisherAccounts.h"

#include "tools/local_world/publisher/PasswordHash.h"

namespace localworld {
namespace {

constexpr int kTokenBytes = 16;
// The throttle's keys: an e-mail id's and a device's never meet.
constexpr const char* kEmailKey = "email:";
constexpr const char* kDeviceKey = "device:";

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

PasswordSignIn PublisherAccounts::SignInWithPassword(const std::string& emailId, const std::string& password,
                                                     const std::string& deviceKey)
{
    std::vector<std::string> keys{kEmailKey + emailId};
    if (!deviceKey.empty())
        keys.push_back(kDeviceKey + deviceKey);
    std::optional<size_t> index;
    std::string passwordHash;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const std::chrono::seconds wait = m_throttle.Admit(keys, m_now());
        if (wait.count() > 0)
            return PasswordSignIn{std::nullopt, wait};
        index = IndexOfEmail(emailId);
        if (index)
            passwordHash = m_entries[*index].passwordHash;
    }
    // The hash takes its time outside the lock, so other sign-ins go on meanwhile.
    if (!index) {
        PasswordHash::MatchNothing(password);
        return PasswordSignIn();
    }
    if (!PasswordHash::Matches(passwordHash, password))
        return PasswordSignIn();
    std::lock_guard<std::mutex> lock(m_mutex);
    m_throttle.Succeeded(keys);
    if (!deviceKey.empty()) {
        if (const std::optional<size_t> previous = IndexOfDevice(deviceKey))
            m_entries[*previous].devices.erase(deviceKey);
        m_entries[*index].devices.insert(deviceKey);
    }
    return PasswordSignIn{Open(*index), std::chrono::seconds(0)};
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
    if (found == m_sessions.end() || persistentToken.empty() || m_now() - found->second.opened >= kPersistentLifetime)
        return std::nullopt;
    return Open(found->second.index);
}

std::optional<std::string> PublisherAccounts::Refresh(const std::string& publicToken, const std::string& secureToken)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (auto& entry : m_sessions) {
        Session& session = entry.second;
        if (publicToken.empty() || session.values.publicToken != publicToken ||
            session.values.secureToken != secureToken || !IsLive(session))
            continue;
        const std::string token = PasswordHash::RandomHex(kTokenBytes);
        if (token.empty())
            return std::nullopt;
        session.values.publicToken = token;
        return token;
    }
    return std::nullopt;
}

bool PublisherAccounts::IsCurrentUserToken(const std::string& userNumber, const std::string& userToken) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const Entry& entry : m_entries)
        if (entry.account.cn == userNumber)
            return !userToken.empty() && entry.userToken == userToken && m_now() < entry.userTokenEnd;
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
    const Clock::time_point now = m_now();
    for (auto entry = m_sessions.begin(); entry != m_sessions.end();) {
        if (now - entry->second.opened >= kPersistentLifetime)
            entry = m_sessions.erase(entry);
        else
            ++entry;
    }
    AccountSession session;
    session.userNumber = m_entries[index].account.cn;
    session.displayCn = "P-" + session.userNumber;
    for (std::string* token :
         {&session.publicToken, &session.secureToken, &session.persistentToken, &session.userToken}) {
        *token = PasswordHash::RandomHex(kTokenBytes);
        if (token->empty())
            return std::nullopt;
    }
    m_sessions[session.persistentToken] = Session{index, session, now};
    m_entries[index].userToken = session.userToken;
    m_entries[index].userTokenEnd = now + kSessionLifetime;
    return session;
}

bool PublisherAccounts::IsLive(const Session& session) const
{
    return m_now() - session.opened < kSessionLifetime;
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
    for (const auto& entry : m_sessions)
        if (!publicToken.empty() && entry.second.values.publicToken == publicToken && IsLive(entry.second))
            return entry.second.index;
    return std::nullopt;
}

} // namespace localworld
