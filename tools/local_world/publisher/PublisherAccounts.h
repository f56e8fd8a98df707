#pragma once
// The publisher accounts the world knows, in memory: each has an e-mail id, its password
// in PasswordHash's form, the device keys that signed in to it and the sessions its
// sign-ins opened. Every sign-in opens a session of new random tokens for its own account
// alone; the user token the game hands its game server is the latest session's. A session's
// public, secure and user tokens are honoured kSessionLifetime after its sign-in, its
// persistent token kPersistentLifetime (the SDK keeps its cookies about a month). Password
// sign-ins are slowed down after failures (SignInThrottle) and take as long for an e-mail id
// no account has as for one. Thread-safe.

#include "tools/local_world/publisher/AccountSession.h"
#include "tools/local_world/publisher/PublisherAccount.h"
#include "tools/local_world/publisher/SignInThrottle.h"

#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace localworld {

// A password sign-in's outcome: the session it opened, or none; when the attempt was not
// taken because of earlier failures, how long until the next one is.
struct PasswordSignIn {
    std::optional<AccountSession> session;
    std::chrono::seconds wait{0};
};

class PublisherAccounts {
  public:
    using Clock = std::chrono::steady_clock;

    // User numbers are given from here on.
    static constexpr int kFirstUserNumber = 10001;
    static constexpr std::chrono::hours kSessionLifetime{24};
    static constexpr std::chrono::seconds kPersistentLifetime{2629743};

    explicit PublisherAccounts(std::function<Clock::time_point()> now = &Clock::now) : m_now(std::move(now)) {}

    // A new account; its user number, or empty when the e-mail id is empty or taken or
    // the hash is empty.
    std::string Add(const std::string& emailId, const std::string& passwordHash);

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
    // number gave; each sign-in of an account replaces the token of the one before.
    bool IsCurrentUserToken(const std::string& userNumber, const std::string& userToken) const;

    std::optional<PublisherAccount> OfDevice(const std::string& deviceKey) const;
    std::optional<PublisherAccount> OfUserNumber(const std::string& userNumber) const;
    // The devices tied to the account of the session with this public token.
    std::optional<int> DeviceCount(const std::string& publicToken) const;

  private:
    struct Entry {
        PublisherAccount account;
        std::string passwordHash;
        std::set<std::string> devices;
        std::string userToken;
        Clock::time_point userTokenEnd;
    };
    struct Session {
        size_t index = 0;
        AccountSession values;
        Clock::time_point opened;
    };

    // Opens a session for the entry at `index`; none when no random tokens can be had.
    std::optional<AccountSession> Open(size_t index);
    // Whether the session's public, secure and user tokens are still honoured.
    bool IsLive(const Session& session) const;
    std::optional<size_t> IndexOfDevice(const std::string& deviceKey) const;
    std::optional<size_t> IndexOfEmail(const std::string& emailId) const;
    std::optional<size_t> IndexOfPublicToken(const std::string& publicToken) const;

    std::function<Clock::time_point()> m_now;
    mutable std::mutex m_mutex;
    std::vector<Entry> m_entries;
    // Every session whose persistent token is honoured, by that token.
    std::map<std::string, Session> m_sessions;
    SignInThrottle m_throttle;
};

} // namespace localworld
