// The store's log-ins, the marks of the accounts guests logged in to with their devices, and
// the publisher accounts that own accounts.

#include "tools/local_world/store/SqliteStatement.h"
#include "tools/local_world/store/WorldStore.h"

namespace localworld {

namespace {

// The table of a kind's log-ins; a fixed name, never outside input.
std::string LoginTable(LoginKind kind)
{
    switch (kind) {
    case LoginKind::Game:
        return "logins";
    case LoginKind::Publisher:
        return "publisher_logins";
    case LoginKind::Withdrawal:
        return "withdrawal_logins";
    }
    // Reached only by a value outside the listed kinds. The switch has no default, so a compiler
    // can warn when a new kind is added without a table.
    return std::string();
}

} // namespace

// A hash already in the kind's table has its whole row replaced, so the account number changes
// along with the end.
void WorldStore::PutLogin(LoginKind kind, const std::string& tokenHash, const LoginRecord& login)
{
    SqliteStatement statement(m_database, "INSERT OR REPLACE INTO " + LoginTable(kind) +
                                              " (token_hash, seq, ends) VALUES (?, ?, ?)");
    statement.Bind(1, tokenHash).Bind(2, login.seq).Bind(3, login.ends).Run();
}

// The end is returned but not compared with the clock: a login that has ended is still found until
// RemoveLoginsEndedBy deletes it, so the caller has to check `ends`.
std::optional<LoginRecord> WorldStore::FindLogin(LoginKind kind, const std::string& tokenHash)
{
    SqliteStatement statement(m_database, "SELECT seq, ends FROM " + LoginTable(kind) + " WHERE token_hash = ?");
    statement.Bind(1, tokenHash);
    if (!statement.Step())
        return std::nullopt;
    // Result columns count from 0, while bound parameters count from 1.
    return LoginRecord{static_cast<int>(statement.Int(0)), statement.Int(1)};
}

void WorldStore::RemoveLoginsEndedBy(LoginKind kind, int64_t now)
{
    // The bound is inclusive: with `now` 100, a login ending at 100 goes and one ending at 101
    // stays. Other kinds' tables are untouched.
    SqliteStatement(m_database, "DELETE FROM " + LoginTable(kind) + " WHERE ends <= ?").Bind(1, now).Run();
}

bool WorldStore::IsGuest(int seq)
{
    // The row's presence is the mark, so the query selects a constant and only whether a row comes
    // back matters.
    SqliteStatement statement(m_database, "SELECT 1 FROM guests WHERE seq = ?");
    statement.Bind(1, seq);
    return statement.Step();
}

void WorldStore::MarkGuest(int seq)
{
    // OR IGNORE lets an account be marked again without an error.
    SqliteStatement(m_database, "INSERT OR IGNORE INTO guests (seq) VALUES (?)").Bind(1, seq).Run();
}

bool WorldStore::IsGuestDevice(int seq, const std::string& deviceHash)
{
    // Both columns must match, so a device noted for one account does not count for another.
    SqliteStatement statement(m_database, "SELECT 1 FROM guest_devices WHERE seq = ? AND device_hash = ?");
    statement.Bind(1, seq).Bind(2, deviceHash);
    return statement.Step();
}

void WorldStore::AddGuestDevice(int seq, const std::string& deviceHash)
{
    SqliteStatement(m_database, "INSERT OR IGNORE INTO guest_devices (seq, device_hash) VALUES (?, ?)")
        .Bind(1, seq)
        .Bind(2, deviceHash)
        .Run();
}

std::optional<int> WorldStore::PublisherOwnerOf(int seq)
{
    SqliteStatement statement(m_database, "SELECT user_number FROM publisher_players WHERE seq = ?");
    statement.Bind(1, seq);
    if (!statement.Step())
        return std::nullopt;
    return static_cast<int>(statement.Int(0));
}

void WorldStore::SetNickname(int seq, const std::string& nickname)
{
    // The name binds first, in the order of the SQL and not of the arguments. An unknown `seq`
    // updates no row and raises no SQL error.
    SqliteStatement(m_database, "UPDATE accounts SET nickname = ? WHERE seq = ?").Bind(1, nickname).Bind(2, seq).Run();
}

void WorldStore::SetPublisherOwner(int seq, int userNumber)
{
    // REPLACE, unlike the IGNORE of the guest marks, lets a later call hand the account to a new
    // owner.
    SqliteStatement(m_database, "INSERT OR REPLACE INTO publisher_players (seq, user_number) VALUES (?, ?)")
        .Bind(1, seq)
        .Bind(2, userNumber)
        .Run();
}

} // namespace localworld
