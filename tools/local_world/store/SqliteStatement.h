#pragma once
// One prepared SQLite statement with bound parameters only; every failure throws
// StorageError, so the transaction around it rolls back.

#include <cstdint>
#include <stdexcept>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace localworld {

class StorageError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class SqliteStatement {
  public:
    SqliteStatement(sqlite3* database, const std::string& sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    // Parameters count from 1.
    SqliteStatement& Bind(int parameter, int64_t value);
    SqliteStatement& Bind(int parameter, const std::string& text);
    // True while a row is there to read.
    bool Step();
    // Steps a statement that returns no rows.
    void Run();
    int64_t Int(int column) const;
    std::string Text(int column) const;

  private:
    void Check(int result, const char* what) const;

    sqlite3* m_database;
    sqlite3_stmt* m_statement = nullptr;
};

} // namespace localworld
