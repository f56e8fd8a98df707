#pragma once
// The publisher accounts the world knows, kept in its store (PublisherAccountTable) so a
// restart keeps them: each has an e-mail id, its password in PasswordHash's form and the
// device keys that signed in to it. The sessions its sign-ins open are kept there too
// (PublisherSessionTable), so the SDK's sign-in by persistent token still works after a
// restart. Every sign-in opens a session of new random tokens for its own account alone; the
// user token the game hands its game server is the latest session's. A session's public,
// secure and user tokens are honoured kSessionLifetime after its sign-in, its persistent
// token kPersistentLifetime (the SDK keeps its cookies about a month), both on the real
// clock (LoginSessions::Now). Password sign-ins are slowed down after failures
// (SignInThrottle, in the store, on the clock given) and take as long for an e-mail id no
// account has as for one. Thread-safe.

#include "tools/local_world/publisher/AccountSession.h"
#include "tools/local_world/publisher/PublisherAccount.h"
#include "tools/local_world/publisher/PublisherAccountTable.h"
#include "tools/local_world/publisher/PublisherSessionTable.h"
#include "tools/local_world/publisher/SignInThrottle.h"

#include <chrono>
#include <functional>
#include <optional>
#include <string>

namespace localworld {

class WorldStore;

// A password sign-in's outcome: the session it opened, or none; when the attempt was not
// taken because of earlier failures, how long until the next one is.
struct PasswordSignIn {
    std::optional<AccountSession> session;
    std::chrono::seconds wait{0};
};

class PublisherAccounts {
  public:
    using Clock = SignInThrottle::Clock;

    static constexpr std::chrono::hours kSessionLifetime{24};
    static constexpr std::chrono::seconds kPersistentLifetime{2629743};

    explicit PublisherAccounts(WorldStore& store, std::function<Clock::time_point()> now = &SignInThrottle::Now)
        : m_store(store), m_now(std::move(now))
    {
    }

    // A new account; its user number, or empty when the e-mail id is empty or taken or
    // the hash is empty.
    std::string Add(const std::string& emailId, const std::string& passwordHash);
    bool Knows(const std::string& emailId) const;

    // A session of the account of this e-mail id when the password is its own; the
    // device key (plain), when there is one, is tied to the account.
    PasswordSignIn SignInWithPassword(const std::string& emailId, const std::string& password,
                                      const std::string& deviceKey);
    // A session of the account the device key is tied to.
    std::optional<AccountSession> SignInByDevice(const std::string& deviceKey);
    // A session of the account whose session has this persistent token.
    std::optional<AccountSession> SignInByPersistentToken(const std::string& persistentToken);
    // A new public token for the session of both tokens; the old one no longer counts.
    std::optional<std::string> Refresh(const std::string& publicToken, const std::string& secureToken);

    // Whether the user token is the one the latest sign-in of the account of this user
    // number gave; each sign-in of an account replaces the token of the one before. Called
    // inside the store's InTransaction, as a game script is.
    bool IsCurrentUserToken(const std::string& userNumber, const std::string& userToken) const;

    std::optional<PublisherAccount> OfDevice(const std::string& deviceKey) const;
    std::optional<PublisherAccount> OfUserNumber(const std::string& userNumber) const;
    // The devices tied to the account of the session with this public token.
    std::optional<int> DeviceCount(const std::string& publicToken) const;

  private:
    // The stored account `find` picks from the table, found in one store transaction.
    std::optional<PublisherAccountRecord>
    Stored(const std::function<std::optional<PublisherAccountRecord>(PublisherAccountTable&)>& find) const;
    // Opens and stores a session for the account of this user number, inside the store's
    // InTransaction; none when no random tokens can be had.
    std::optional<AccountSession> Open(const std::string& userNumber);
    // The stored live session with this public token, inside the store's InTransaction.
    std::optional<StoredSession> LiveOfPublicToken(const std::string& publicToken) const;

    WorldStore& m_store;
    std::function<Clock::time_point()> m_now;
};

} // namespace localworld
