/*
 * Writes and looks up sign-in sessions as rows of publisher_sessions. Tokens are hashed when
 * stored and hashed again for a lookup, so the table can match them without holding their text.
 * The three lookups share Find, and the row number it returns is what SetPublicToken needs.
 */
#include "tools/local_world/publisher/PublisherSessionTable.h"

#include "port/crypto/Sha256.h"
#include "tools/local_world/store/SqliteStatement.h"
#include "tools/local_world/store/WorldStore.h"

namespace localworld {

void PublisherSessionTable::Add(const AccountSession& session, int64_t opened)
{
    // User numbers are stored as integers. std::stoll throws on text that does not start with a
    // number, before the insert runs.
    SqliteStatement(m_store.Connection(),
                    "INSERT INTO publisher_sessions (user_number, opened, public_hash, secure_hash, persistent_hash,"
                    " user_hash) VALUES (?, ?, ?, ?, ?, ?)")
        .Bind(1, std::stoll(session.userNumber))
        .Bind(2, opened)
        .Bind(3, port::Sha256::LowerHex(session.publicToken))
        .Bind(4, port::Sha256::LowerHex(session.secureToken))
        .Bind(5, port::Sha256::LowerHex(session.persistentToken))
        .Bind(6, port::Sha256::LowerHex(session.userToken))
        .Run();
}

void PublisherSessionTable::ForgetOpenedBy(int64_t opened)
{
    SqliteStatement(m_store.Connection(), "DELETE FROM publisher_sessions WHERE opened <= ?").Bind(1, opened).Run();
}

std::optional<StoredSession> PublisherSessionTable::OfPersistentToken(const std::string& token)
{
    return Find("persistent_hash = ?", port::Sha256::LowerHex(token));
}

std::optional<StoredSession> PublisherSessionTable::OfPublicToken(const std::string& token)
{
    return Find("public_hash = ?", port::Sha256::LowerHex(token));
}

std::optional<StoredSession> PublisherSessionTable::LatestOf(const std::string& userNumber)
{
    // The column is compared as text, so a user number that is not numeric finds nothing instead
    // of throwing.
    return Find("CAST(user_number AS TEXT) = ?", userNumber);
}

void PublisherSessionTable::SetPublicToken(int64_t number, const std::string& token)
{
    // Overwriting the hash is what ends the old public token; the session's other tokens keep
    // working.
    SqliteStatement(m_store.Connection(), "UPDATE publisher_sessions SET public_hash = ? WHERE number = ?")
        .Bind(1, port::Sha256::LowerHex(token))
        .Bind(2, number)
        .Run();
}

std::optional<StoredSession> PublisherSessionTable::Find(const std::string& where, const std::string& value)
{
    // `where` becomes part of the SQL, so it must be fixed text from this class; outside values go
    // through the bound parameter. The highest row number counts as latest.
    SqliteStatement statement(m_store.Connection(),
                              "SELECT number, user_number, opened, secure_hash, user_hash FROM publisher_sessions"
                              " WHERE " +
                                  where + " ORDER BY number DESC LIMIT 1");
    statement.Bind(1, value);
    if (!statement.Step())
        return std::nullopt;
    return StoredSession{statement.Int(0), std::to_string(statement.Int(1)), statement.Int(2), statement.Text(3),
                         statement.Text(4)};
}

} // namespace localworld
