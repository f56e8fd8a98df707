/*
 * Keeps purchase records in three tables: registrations, credits and consumed transactions. Each
 * call prepares its own statement on the store's connection and holds nothing between calls, so
 * the database is the only state. Writes use RETURNING, and the row that comes back, or its
 * absence, is the answer: a new number, or whether this call was the one that changed something.
 */
#include "tools/local_world/store/BillingLedger.h"

#include "tools/local_world/store/SqliteStatement.h"
#include "tools/local_world/store/WorldStore.h"

namespace localworld {

namespace {

// ReadCredit reads these by position, so a column added or moved here must be moved there too.
constexpr const char* kCreditColumns = "order_number, transaction_id, market_transaction_id, item_id, user_seq";

BillingCredit ReadCredit(const SqliteStatement& statement)
{
    return BillingCredit{statement.Int(0), statement.Text(1), statement.Text(2), statement.Text(3), statement.Int(4)};
}

} // namespace

int64_t BillingLedger::Register(const std::string& itemId)
{
    SqliteStatement statement(m_store.Connection(),
                              "INSERT INTO billing_registrations (item_id) VALUES (?) RETURNING number");
    statement.Bind(1, itemId);
    if (!statement.Step())
        throw StorageError("no transaction number was given");
    const int64_t number = statement.Int(0);
    // Steps past the returned row to the end of the insert, where a failure still throws. The
    // number is read before this because the row is gone afterwards.
    statement.Run();
    return number;
}

std::optional<std::string> BillingLedger::RegisteredItem(int64_t number)
{
    SqliteStatement statement(m_store.Connection(), "SELECT item_id FROM billing_registrations WHERE number = ?");
    statement.Bind(1, number);
    if (!statement.Step())
        return std::nullopt;
    return statement.Text(0);
}

std::optional<BillingCredit> BillingLedger::FindCredit(const std::string& transactionId,
                                                       const std::string& marketTransactionId)
{
    SqliteStatement statement(m_store.Connection(),
                              std::string("SELECT ") + kCreditColumns +
                                  " FROM billing_credits WHERE transaction_id = ? AND market_transaction_id = ?");
    statement.Bind(1, transactionId).Bind(2, marketTransactionId);
    if (!statement.Step())
        return std::nullopt;
    return ReadCredit(statement);
}

// Does not look for an earlier credit of the same pair; FindCredit tells a caller that. An order
// number already in the argument is overwritten by the one the database gives.
BillingCredit BillingLedger::AddCredit(BillingCredit credit)
{
    SqliteStatement statement(m_store.Connection(),
                              "INSERT INTO billing_credits (transaction_id, market_transaction_id, item_id, user_seq,"
                              " collected) VALUES (?, ?, ?, ?, 0) RETURNING order_number");
    statement.Bind(1, credit.transactionId)
        .Bind(2, credit.marketTransactionId)
        .Bind(3, credit.itemId)
        .Bind(4, credit.userSeq);
    if (!statement.Step())
        throw StorageError("no order number was given");
    credit.orderNumber = statement.Int(0);
    statement.Run();
    return credit;
}

std::vector<BillingCredit> BillingLedger::Credits()
{
    SqliteStatement statement(m_store.Connection(),
                              std::string("SELECT ") + kCreditColumns + " FROM billing_credits ORDER BY order_number");
    std::vector<BillingCredit> credits;
    while (statement.Step())
        credits.push_back(ReadCredit(statement));
    return credits;
}

// Test and mark are one UPDATE, so no separate read can go stale. For order 7, the first matching
// call finds collected = 0, sets it and gets a row back: true. A second call matches nothing and
// returns false, as does a wrong account or item.
bool BillingLedger::Collect(int64_t orderNumber, int64_t userSeq, const std::string& itemId)
{
    SqliteStatement statement(m_store.Connection(),
                              "UPDATE billing_credits SET collected = 1 WHERE order_number = ? AND user_seq = ?"
                              " AND item_id = ? AND collected = 0 RETURNING order_number");
    statement.Bind(1, orderNumber).Bind(2, userSeq).Bind(3, itemId);
    const bool collected = statement.Step();
    statement.Run();
    return collected;
}

// A transaction already present makes the insert do nothing and return no row, so Step gives
// false. This depends on the table holding transaction_id as unique; without that, each call would
// count as the first.
bool BillingLedger::Consume(const std::string& transactionId)
{
    SqliteStatement statement(m_store.Connection(),
                              "INSERT INTO billing_consumed (transaction_id) VALUES (?) ON CONFLICT DO NOTHING"
                              " RETURNING transaction_id");
    statement.Bind(1, transactionId);
    const bool first = statement.Step();
    statement.Run();
    return first;
}

std::set<std::string> BillingLedger::Consumed()
{
    SqliteStatement statement(m_store.Connection(), "SELECT transaction_id FROM billing_consumed");
    std::set<std::string> consumed;
    while (statement.Step())
        consumed.insert(statement.Text(0));
    return consumed;
}

} // namespace localworld
