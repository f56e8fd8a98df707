#pragma once
// The sessions the publisher's sign-ins opened, in the world's store, so a restart keeps
// them: each with its account's user number, when it was opened (seconds since 1970) and its
// public, secure, persistent and user tokens, each kept only as its SHA-256. Every call runs
// inside the store's InTransaction.

#include "tools/local_world/publisher/AccountSession.h"

#include <cstdint>
#include <optional>
#include <string>

namespace localworld {

class WorldStore;

// A stored session: its row, its account, when it was opened and the hashes of the tokens
// a request must show alongside the one it was found by.
struct StoredSession {
    int64_t number = 0;
    std::string userNumber;
    int64_t opened = 0;
    std::string secureHash;
    std::string userHash;
};

class PublisherSessionTable {
  public:
    explicit PublisherSessionTable(WorldStore& store) : m_store(store) {}

    void Add(const AccountSession& session, int64_t opened);
    // Forgets the sessions opened at or before `opened`.
    void ForgetOpenedBy(int64_t opened);
    std::optional<StoredSession> OfPersistentToken(const std::string& token);
    std::optional<StoredSession> OfPublicToken(const std::string& token);
    // The account's latest session.
    std::optional<StoredSession> LatestOf(const std::string& userNumber);
    void SetPublicToken(int64_t number, const std::string& token);

  private:
    // The latest session among those the WHERE clause, with its one parameter, selects.
    std::optional<StoredSession> Find(const std::string& where, const std::string& value);

    WorldStore& m_store;
};

} // namespace localworld
