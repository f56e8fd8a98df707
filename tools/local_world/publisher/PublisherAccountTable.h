#pragma once
// The publisher accounts in the world's store, so a restart keeps them: each under its user
// number, with its e-mail id, its password in PasswordHash's form, and the devices tied to
// it, each kept only as the SHA-256 of its key. User numbers are given from
// kFirstUserNumber on, each above every one given before. Every call runs inside the
// store's InTransaction.

#include "tools/local_world/publisher/PublisherAccount.h"

#include <optional>
#include <string>

namespace localworld {

class WorldStore;

// A stored account with its password's stored form.
struct PublisherAccountRecord {
    PublisherAccount account;
    std::string passwordHash;
};

class PublisherAccountTable {
  public:
    static constexpr int kFirstUserNumber = 10001;

    explicit PublisherAccountTable(WorldStore& store) : m_store(store) {}

    // A new account's user number.
    std::string Add(const std::string& emailId, const std::string& passwordHash);
    std::optional<PublisherAccountRecord> OfEmail(const std::string& emailId);
    std::optional<PublisherAccountRecord> OfUserNumber(const std::string& userNumber);
    std::optional<PublisherAccountRecord> OfDevice(const std::string& deviceKey);
    // Ties the device to the account, and unties it from any other.
    void TieDevice(const std::string& deviceKey, const std::string& userNumber);
    int DeviceCount(const std::string& userNumber);

  private:
    // The account of the row the statement's WHERE clause, with its one parameter, selects.
    std::optional<PublisherAccountRecord> Find(const std::string& where, const std::string& value);

    WorldStore& m_store;
};

} // namespace localworld
