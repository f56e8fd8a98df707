/*
 * Reads and writes the account and device rows through SQL statements with bound values. The three
 * account lookups share Find and differ only in their WHERE clause. TieDevice and OfDevice must
 * hash the device key in the same way, or tied devices would no longer be found. The object holds
 * only a reference to the store, so several calls can form one step inside the caller's
 * transaction.
 */
#include "tools/local_world/publisher/PublisherAccountTable.h"

#include "port/crypto/Sha256.h"
#include "tools/local_world/store/SqliteStatement.h"
#include "tools/local_world/store/WorldStore.h"

namespace localworld {

std::string PublisherAccountTable::Add(const std::string& emailId, const std::string& passwordHash)
{
    // On an empty table MAX is NULL, so COALESCE falls back to the first bound value: the first
    // account gets 10001 and the next 10002. The aggregate yields one row even then, so there is
    // always a row to insert.
    SqliteStatement statement(m_store.Connection(),
                              "INSERT INTO publisher_accounts (user_number, email_id, password_hash)"
                              " SELECT COALESCE(MAX(user_number) + 1, ?), ?, ? FROM publisher_accounts"
                              " RETURNING user_number");
    statement.Bind(1, kFirstUserNumber).Bind(2, emailId).Bind(3, passwordHash);
    if (!statement.Step())
        throw StorageError("no user number was given");
    const std::string userNumber = std::to_string(statement.Int(0));
    statement.Run();
    return userNumber;
}

std::optional<PublisherAccountRecord> PublisherAccountTable::OfEmail(const std::string& emailId)
{
    return Find("email_id = ?", emailId);
}

std::optional<PublisherAccountRecord> PublisherAccountTable::OfUserNumber(const std::string& userNumber)
{
    // Compared as text, so input that is no number just matches nothing; "010001" does not find
    // 10001 either.
    return Find("CAST(user_number AS TEXT) = ?", userNumber);
}

std::optional<PublisherAccountRecord> PublisherAccountTable::OfDevice(const std::string& deviceKey)
{
    return Find("user_number = (SELECT user_number FROM publisher_devices WHERE device_hash = ?)",
                port::Sha256::LowerHex(deviceKey));
}

void PublisherAccountTable::TieDevice(const std::string& deviceKey, const std::string& userNumber)
{
    // std::stoll throws for text that does not start with a number, so userNumber should come from
    // Add or from a record's cn.
    SqliteStatement(m_store.Connection(),
                    "INSERT OR REPLACE INTO publisher_devices (device_hash, user_number) VALUES (?, ?)")
        .Bind(1, port::Sha256::LowerHex(deviceKey))
        .Bind(2, std::stoll(userNumber))
        .Run();
}

int PublisherAccountTable::DeviceCount(const std::string& userNumber)
{
    SqliteStatement statement(m_store.Connection(),
                              "SELECT COUNT(*) FROM publisher_devices WHERE CAST(user_number AS TEXT) = ?");
    statement.Bind(1, userNumber);
    return statement.Step() ? static_cast<int>(statement.Int(0)) : 0;
}

std::optional<PublisherAccountRecord> PublisherAccountTable::Find(const std::string& where, const std::string& value)
{
    // The clause is joined into the SQL as it is, so pass only fixed text with exactly one "?";
    // the caller's data goes in through Bind.
    SqliteStatement statement(m_store.Connection(),
                              "SELECT user_number, email_id, password_hash FROM publisher_accounts WHERE " + where);
    statement.Bind(1, value);
    if (!statement.Step())
        return std::nullopt;
    PublisherAccountRecord record;
    record.account.cn = std::to_string(statement.Int(0));
    record.account.emailId = statement.Text(1);
    record.account.emailIdSetting = true;
    record.passwordHash = statement.Text(2);
    return record;
}

} // namespace localworld
