/*
 * Signs publisher accounts in and checks the tokens of their sessions, all on top of the world's
 * store. Each way of signing in proves who the user is by password, device or persistent token,
 * and then calls Open, which issues a new set of tokens. Later requests present a token, which is
 * looked up and checked for age. Open and LiveOfPublicToken start no transaction and are called
 * inside one, whereas Stored wraps a single account lookup in its own.
 */
#include "tools/local_world/publisher/PublisherAccounts.h"

#include "port/crypto/Sha256.h"
#include "tools/local_world/publisher/PasswordHash.h"
#include "tools/local_world/store/LoginSessions.h"
#include "tools/local_world/store/WorldStore.h"

#include <vector>

namespace localworld {
namespace {

constexpr int kTokenBytes = 16;
// The throttle's keys: an e-mail id's and a device's never meet.
constexpr const char* kEmailKey = "email:";
constexpr const char* kDeviceKey = "device:";

// Whether a session opened at `opened` is younger than `lifetime` now.
bool OpenedWithin(int64_t opened, std::chrono::seconds lifetime)
{
    // The limit itself is already too old: with a lifetime of 60, a session opened at 100 passes
    // at 159 but not at 160.
    return LoginSessions::Now() - opened < lifetime.count();
}

} // namespace

std::string PublisherAccounts::Add(const std::string& emailId, const std::string& passwordHash)
{
    std::string userNumber;
    if (emailId.empty() || passwordHash.empty())
        return userNumber;
    // The check and the insert share one transaction, so two calls for the same e-mail id cannot
    // both find it free. An id already taken leaves userNumber empty.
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
    // Without this test, sign-ins that name no device would all be throttled under one shared key.
    if (!deviceKey.empty())
        keys.push_back(kDeviceKey + deviceKey);
    std::chrono::seconds wait{0};
    // Runs in a transaction of its own, finished before the password is looked at, so a wrong
    // password later on does not undo what the throttle stored.
    m_store.InTransaction([&] { wait = SignInThrottle(m_store).Admit(keys, m_now()); });
    if (wait.count() > 0)
        return PasswordSignIn{std::nullopt, wait};
    const std::optional<PublisherAccountRecord> record =
        Stored([&](PublisherAccountTable& table) { return table.OfEmail(emailId); });
    // The hash takes its time outside the store's transactions, so other requests go on
    // meanwhile.
    if (!record) {
        // An unknown e-mail id costs a derivation too and returns the same empty result as a wrong
        // password, so the two cases look alike to the caller.
        PasswordHash::MatchNothing(password);
        return PasswordSignIn();
    }
    if (!PasswordHash::Matches(record->passwordHash, password))
        return PasswordSignIn();
    std::optional<AccountSession> session;
    // Tying the device, opening the session and telling the throttle belong to one transaction.
    // The throttle gets the same keys that Admit was given.
    m_store.InTransaction([&] {
        if (!deviceKey.empty())
            PublisherAccountTable(m_store).TieDevice(deviceKey, record->account.cn);
        session = Open(record->account.cn);
        SignInThrottle(m_store).Succeeded(keys);
    });
    return PasswordSignIn{session, std::chrono::seconds(0)};
}

std::optional<AccountSession> PublisherAccounts::SignInByDevice(const std::string& deviceKey)
{
    std::optional<AccountSession> session;
    if (deviceKey.empty())
        return session;
    // An unknown device leaves the session empty. The lookup and Open share a transaction, so the
    // account cannot change between them.
    m_store.InTransaction([&] {
        const std::optional<PublisherAccountRecord> record = PublisherAccountTable(m_store).OfDevice(deviceKey);
        if (record)
            session = Open(record->account.cn);
    });
    return session;
}

std::optional<AccountSession> PublisherAccounts::SignInByPersistentToken(const std::string& persistentToken)
{
    std::optional<AccountSession> session;
    if (persistentToken.empty())
        return session;
    m_store.InTransaction([&] {
        const std::optional<StoredSession> stored = PublisherSessionTable(m_store).OfPersistentToken(persistentToken);
        // Measured against kPersistentLifetime, not the kSessionLifetime that the other tokens are
        // held to. Open then issues four new tokens instead of extending the stored session.
        if (stored && OpenedWithin(stored->opened, kPersistentLifetime))
            session = Open(stored->userNumber);
    });
    return session;
}

std::optional<std::string> PublisherAccounts::Refresh(const std::string& publicToken, const std::string& secureToken)
{
    std::optional<std::string> refreshed;
    m_store.InTransaction([&] {
        const std::optional<StoredSession> stored = LiveOfPublicToken(publicToken);
        // Needs both tokens of the same session. Only the hash of the secure token is stored, so
        // the one presented is hashed before comparing.
        if (!stored || stored->secureHash != port::Sha256::LowerHex(secureToken))
            return;
        const std::string token = PasswordHash::RandomHex(kTokenBytes);
        // Leaving here keeps the old public token in place when no random bytes can be had.
        if (token.empty())
            return;
        PublisherSessionTable(m_store).SetPublicToken(stored->number, token);
        refreshed = token;
    });
    return refreshed;
}

bool PublisherAccounts::IsCurrentUserToken(const std::string& userNumber, const std::string& userToken) const
{
    // Only the user's latest session is consulted, so a user token from an earlier sign-in is no
    // longer current, even within its lifetime.
    const std::optional<StoredSession> latest = PublisherSessionTable(m_store).LatestOf(userNumber);
    return latest && !userToken.empty() && latest->userHash == port::Sha256::LowerHex(userToken) &&
           OpenedWithin(latest->opened, kSessionLifetime);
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
    // Stays empty when the token has no live session, which differs from a count of 0 for an
    // account without devices.
    std::optional<int> count;
    m_store.InTransaction([&] {
        const std::optional<StoredSession> stored = LiveOfPublicToken(publicToken);
        if (stored)
            count = PublisherAccountTable(m_store).DeviceCount(stored->userNumber);
    });
    return count;
}

// The table passed to `find` lives only for the transaction, so the callback should return a
// record and not keep the reference.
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
    AccountSession session;
    session.userNumber = userNumber;
    session.displayCn = "P-" + session.userNumber;
    // Each token is 16 random bytes written as 32 hex digits. All four are drawn before the table
    // is touched, so a failure returns without a half-made session in the store.
    for (std::string* token :
         {&session.publicToken, &session.secureToken, &session.persistentToken, &session.userToken}) {
        *token = PasswordHash::RandomHex(kTokenBytes);
        if (token->empty())
            return std::nullopt;
    }
    const int64_t now = LoginSessions::Now();
    PublisherSessionTable table(m_store);
    // Clears out sessions past the persistent lifetime, the same limit SignInByPersistentToken
    // applies, each time a new one is opened.
    table.ForgetOpenedBy(now - std::chrono::seconds(kPersistentLifetime).count());
    table.Add(session, now);
    return session;
}

// Empty for a blank or unknown token and for a session past kSessionLifetime, so callers need just
// one test.
std::optional<StoredSession> PublisherAccounts::LiveOfPublicToken(const std::string& publicToken) const
{
    if (publicToken.empty())
        return std::nullopt;
    const std::optional<StoredSession> stored = PublisherSessionTable(m_store).OfPublicToken(publicToken);
    return stored && OpenedWithin(stored->opened, kSessionLifetime) ? stored : std::nullopt;
}

} // namespace localworld
