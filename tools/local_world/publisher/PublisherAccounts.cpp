#include "tools/local_world/publisher/PublisherAccounts.h"

#include "tools/local_world/publisher/PasswordHash.h"
#include "tools/local_world/store/WorldStore.h"

namespace localworld {
namespace {

constexpr int kTokenBytes = 16;
// The throttle's keys: an e-mail id's and a device's never meet.
constexpr const char* kEmailKey = "email:";
constexpr const char* kDeviceKey = "device:";

} // namespace

std::string PublisherAccounts::Add(const std::string& emailId, const std::string& passwordHash)
{
    std::string userNumber;
    if (emailId.empty() || passwordHash.empty())
        return userNumber;
    m_store.InTransaction([&] {
        PublisherAccountTable table(m_store);
        if (!table.OfEmail(emailId))
            userNumber = table.Add(emailId, passwordHash);
    });
    return userNumber;
}

bool PublisherAccounts::Knows(const std::string& emailId) const
{
    return Stored([&](PublisherAccountTable& table) { return table.OfEmail(emailId); }).has_value();
}

PasswordSignIn PublisherAccounts::SignInWithPassword(const std::string& emailId, const std::string& password,
                                                     const std::string& deviceKey)
{
    std::vector<std::string> keys{kEmailKey + emailId};
    if (!deviceKey.empty())
        keys.push_back(kDeviceKey + deviceKey);
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const std::chrono::seconds wait = m_throttle.Admit(keys, m_now());
        if (wait.count() > 0)
            return PasswordSignIn{std::nullopt, wait};
    }
    const std::optional<PublisherAccountRecord> record =
        Stored([&](PublisherAccountTable& table) { return table.OfEmail(emailId); });
    // The hash takes its time outside the lock, so other sign-ins go on meanwhile.
    if (!record) {
        PasswordHash::MatchNothing(password);
        return PasswordSignIn();
    }
    if (!PasswordHash::Matches(record->passwordHash, password))
        return PasswordSignIn();
    if (!deviceKey.empty())
        m_store.InTransaction([&] { PublisherAccountTable(m_store).TieDevice(deviceKey, record->account.cn); });
    std::lock_guard<std::mutex> lock(m_mutex);
    m_throttle.Succeeded(keys);
    return PasswordSignIn{Open(record->account.cn), std::chrono::seconds(0)};
}

std::optional<AccountSession> PublisherAccounts::SignInByDevice(const std::string& deviceKey)
{
    const std::optional<PublisherAccount> account = OfDevice(deviceKey);
    if (!account)
        return std::nullopt;
    std::lock_guard<std::mutex> lock(m_mutex);
    return Open(account->cn);
}

std::optional<AccountSession> PublisherAccounts::SignInByPersistentToken(const std::string& persistentToken)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto found = m_sessions.find(persistentToken);
    if (found == m_sessions.end() || persistentToken.empty() || m_now() - found->second.opened >= kPersistentLifetime)
        return std::nullopt;
    return Open(found->second.values.userNumber);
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
    const auto found = m_userTokens.find(userNumber);
    return found != m_userTokens.end() && !userToken.empty() && found->second.token == userToken &&
           m_now() < found->second.end;
}

std::optional<PublisherAccount> PublisherAccounts::OfDevice(const std::string& deviceKey) const
{
    if (deviceKey.empty())
        return std::nullopt;
    const std::optional<PublisherAccountRecord> record =
        Stored([&](PublisherAccountTable& table) { return table.OfDevice(deviceKey); });
    return record ? std::optional<PublisherAccount>(record->account) : std::nullopt;
}

std::optional<PublisherAccount> PublisherAccounts::OfUserNumber(const std::string& userNumber) const
{
    const std::optional<PublisherAccountRecord> record =
        Stored([&](PublisherAccountTable& table) { return table.OfUserNumber(userNumber); });
    return record ? std::optional<PublisherAccount>(record->account) : std::nullopt;
}

std::optional<int> PublisherAccounts::DeviceCount(const std::string& publicToken) const
{
    std::string userNumber;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (const auto& entry : m_sessions)
            if (!publicToken.empty() && entry.second.values.publicToken == publicToken && IsLive(entry.second))
                userNumber = entry.second.values.userNumber;
    }
    if (userNumber.empty())
        return std::nullopt;
    int count = 0;
    m_store.InTransaction([&] { count = PublisherAccountTable(m_store).DeviceCount(userNumber); });
    return count;
}

std::optional<PublisherAccountRecord> PublisherAccounts::Stored(
    const std::function<std::optional<PublisherAccountRecord>(PublisherAccountTable&)>& find) const
{
    std::optional<PublisherAccountRecord> record;
    m_store.InTransaction([&] {
        PublisherAccountTable table(m_store);
        record = find(table);
    });
    return record;
}

std::optional<AccountSession> PublisherAccounts::Open(const std::string& userNumber)
{
    const Clock::time_point now = m_now();
    for (auto entry = m_sessions.begin(); entry != m_sessions.end();) {
        if (now - entry->second.opened >= kPersistentLifetime)
            entry = m_sessions.erase(entry);
        else
            ++entry;
    }
    AccountSession session;
    session.userNumber = userNumber;
    session.displayCn = "P-" + session.userNumber;
    for (std::string* token :
         {&session.publicToken, &session.secureToken, &session.persistentToken, &session.userToken}) {
        *token = PasswordHash::RandomHex(kTokenBytes);
        if (token->empty())
            return std::nullopt;
    }
    m_sessions[session.persistentToken] = Session{session, now};
    m_userTokens[userNumber] = UserToken{session.userToken, now + kSessionLifetime};
    return session;
}

bool PublisherAccounts::IsLive(const Session& session) const
{
    return m_now() - session.opened < kSessionLifetime;
}

} // namespace localworld
