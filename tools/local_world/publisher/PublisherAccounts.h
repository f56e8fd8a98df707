#pragma once
// The publisher accounts the world knows, in memory: each has an e-mail id, its password
// in PasswordHash's form, the device keys that signed in to it and the sessions its
// sign-ins opened. Every sign-in opens a session of new random tokens for its own account
// alone; the user token the game hands its game server is the latest session's. Thread-safe.

#include "tools/local_world/publisher/AccountSession.h"
#include "tools/local_world/publisher/PublisherAccount.h"

#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace localworld {

class PublisherAccounts {
  public:
    // User numbers are given from here on.
    static constexpr int kFirstUserNumber = 10001;

    // A new account; its user number, or empty when the e-mail id is empty or taken or
    // the hash is empty.
    std::string Add(const std::string& emailId, const std::string& passwordHash);

    // A session of the account of this e-mail id when the password is its own; the
    // device key (plain), when there is one, is tied to the account.
    std::optional<AccountSession> SignInWithPassword(const std::string& emailId, const std::string& password,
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
    };

    // Opens a session for the entry at `index`; none when no random tokens can be had.
    std::optional<AccountSession> Open(size_t index);
    std::optional<size_t> IndexOfDevice(const std::string& deviceKey) const;
    std::optional<size_t> IndexOfEmail(const std::string& emailId) const;
    std::optional<size_t> IndexOfPublicToken(const std::string& publicToken) const;

    mutable std::mutex m_mutex;
    std::vector<Entry> m_entries;
    // Every session opened, by persistent token: the entry's index and the session.
    std::map<std::string, std::pair<size_t, AccountSession>> m_sessions;
};

} // namespace localworld
