/*
 * Gives the page cache its access to SQLite. Both public calls take the same path: Open, Prepare
 * with the texts bound, step, then release through the owning pointers on every way out. Failures
 * show only as false or as an empty result.
 */
#include "sdk/notices/CVCPDatabase.h"

#include "port/core/Paths.h"
#include "port/fs/FileSystem.h"

#include <memory>
#include <sqlite3.h>

namespace {

// Two seconds. The setting belongs to a connection, so Open applies it each time.
constexpr int kBusyTimeoutMs = 2000;

// sqlite3_close refuses a connection that still has an open statement, so the statement must go
// first.
struct ConnectionCloser {
    void operator()(sqlite3* connection) const { sqlite3_close(connection); }
};
struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Connection = std::unique_ptr<sqlite3, ConnectionCloser>;
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

Connection Open()
{
    // SQLite creates a missing file but not a missing folder.
    port::FileSystem::CreateFolders(port::Paths::Caches());
    sqlite3* raw = nullptr;
    const int status = sqlite3_open(CVCPDatabase::path().c_str(), &raw);
    // SQLite can hand back a connection even when opening fails, and that one needs closing too,
    // so it is owned before the status is tested.
    Connection connection(raw);
    if (status != SQLITE_OK) {
        connection.reset();
        return connection;
    }
    // The preload writes pages on its own thread while the main thread reads: wait for
    // the other connection's lock instead of losing the statement.
    sqlite3_busy_timeout(raw, kBusyTimeoutMs);
    return connection;
}

// Callers declare it after its connection, so it is finalised before the close.
Statement Prepare(sqlite3* connection, const std::string& sql, const std::vector<std::string>& texts)
{
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(connection, sql.c_str(), static_cast<int>(sql.size()), &raw, nullptr) != SQLITE_OK)
        return Statement(raw);
    Statement statement(raw);
    // SQLite counts parameters from 1, so texts[0] goes to the first "?". It copies each text, and
    // a text too many fails the whole call.
    for (size_t i = 0; i < texts.size(); ++i) {
        if (sqlite3_bind_text(raw, static_cast<int>(i + 1), texts[i].data(), static_cast<int>(texts[i].size()),
                              SQLITE_TRANSIENT) != SQLITE_OK)
            return Statement();
    }
    return statement;
}

} // namespace

std::string CVCPDatabase::path()
{
    return port::Paths::Caches() + "/corvapop.db";
}

bool CVCPDatabase::execute(const std::string& sql, const std::vector<std::string>& texts)
{
    Connection connection = Open();
    if (!connection)
        return false;
    Statement statement = Prepare(connection.get(), sql, texts);
    if (!statement)
        return false;
    const int status = sqlite3_step(statement.get());
    // A row counts as success too, though its content is not read.
    return status == SQLITE_DONE || status == SQLITE_ROW;
}

std::vector<std::optional<std::string>> CVCPDatabase::column(const std::string& sql,
                                                             const std::vector<std::string>& texts)
{
    std::vector<std::optional<std::string>> values;
    Connection connection = Open();
    if (!connection)
        return values;
    Statement statement = Prepare(connection.get(), sql, texts);
    if (!statement)
        return values;
    for (;;) {
        const int status = sqlite3_step(statement.get());
        if (status == SQLITE_DONE)
            return values;
        // Rows already read are dropped, so callers never act on part of a result.
        if (status != SQLITE_ROW)
            return {};
        // The text is asked for before its length, which then counts the bytes of that form. The
        // pointer lasts only until the next step, hence the copy.
        const unsigned char* text = sqlite3_column_text(statement.get(), 0);
        if (text)
            values.emplace_back(std::string(reinterpret_cast<const char*>(text),
                                            static_cast<size_t>(sqlite3_column_bytes(statement.get(), 0))));
        else
            values.emplace_back(std::nullopt);
    }
}
