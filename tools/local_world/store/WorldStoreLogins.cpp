// The store's log-ins and the marks of the accounts guests logged in to.

#include "tools/local_world/store/SqliteStatement.h"
#include "tools/local_world/store/WorldStore.h"

namespace localworld {

void WorldStore::PutLogin(const std::string& tokenHash, const LoginRecord& login)
{
    SqliteStatement statement(m_database, "INSERT OR REPLACE INTO logins (token_hash, seq, ends) VALUES (?, ?, ?)");
    statement.Bind(1, tokenHash).Bind(2, login.seq).Bind(3, login.ends).Run();
}

std::optional<LoginRecord> WorldStore::FindLogin(const std::string& tokenHash)
{
    SqliteStatement statement(m_database, "SELECT seq, ends FROM logins WHERE token_hash = ?");
    statement.Bind(1, tokenHash);
    if (!statement.Step())
        return std::nullopt;
    return LoginRecord{static_cast<int>(statement.Int(0)), statement.Int(1)};
}

void WorldStore::RemoveLoginsEndedBy(int64_t now)
{
    SqliteStatement(m_database, "DELETE FROM logins WHERE ends <= ?").Bind(1, now).Run();
}

bool WorldStore::IsGuest(int seq)
{
    SqliteStatement statement(m_database, "SELECT 1 FROM guests WHERE seq = ?");
    statement.Bind(1, seq);
    return statement.Step();
}

void WorldStore::MarkGuest(int seq)
{
    SqliteStatement(m_database, "INSERT OR IGNORE INTO guests (seq) VALUES (?)").Bind(1, seq).Run();
}

} // namespace localworld
