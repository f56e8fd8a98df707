/*
 * Owns one SQLite statement from prepare to finalize and turns error codes into exceptions. Bind
 * the parameters before the first Step, and read columns only while Step has returned true.
 */
#include "tools/local_world/store/SqliteStatement.h"

#include <sqlite3.h>

namespace localworld {

SqliteStatement::SqliteStatement(sqlite3* database, const std::string& sql) : m_database(database)
{
    Check(sqlite3_prepare_v2(database, sql.c_str(), -1, &m_statement, nullptr), "prepare");
}

SqliteStatement::~SqliteStatement()
{
    sqlite3_finalize(m_statement);
}

SqliteStatement& SqliteStatement::Bind(int parameter, int64_t value)
{
    Check(sqlite3_bind_int64(m_statement, parameter, value), "bind");
    return *this;
}

SqliteStatement& SqliteStatement::Bind(int parameter, const std::string& text)
{
    // SQLITE_TRANSIENT makes SQLite copy the text, so a temporary string may be bound.
    Check(sqlite3_bind_text(m_statement, parameter, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT),
          "bind");
    return *this;
}

bool SqliteStatement::Step()
{
    const int result = sqlite3_step(m_statement);
    if (result == SQLITE_ROW)
        return true;
    // SQLITE_DONE is the normal end but not SQLITE_OK, so it is mapped before the check.
    Check(result == SQLITE_DONE ? SQLITE_OK : result, "step");
    return false;
}

void SqliteStatement::Run()
{
    while (Step()) {
    }
}

int64_t SqliteStatement::Int(int column) const
{
    return sqlite3_column_int64(m_statement, column);
}

std::string SqliteStatement::Text(int column) const
{
    // The text is fetched before its byte count, since fetching may convert the value and change
    // its length. NULL reads as an empty string.
    const unsigned char* text = sqlite3_column_text(m_statement, column);
    return text ? std::string(reinterpret_cast<const char*>(text),
                              static_cast<size_t>(sqlite3_column_bytes(m_statement, column)))
                : std::string();
}

void SqliteStatement::Check(int result, const char* what) const
{
    if (result != SQLITE_OK)
        throw StorageError(std::string("sqlite ") + what + ": " + sqlite3_errmsg(m_database));
}

} // namespace localworld
