// The store stand-in's file of unfinished transactions: a damaged file is kept aside with
// one line and never written over, and every transaction that can still be read is
// delivered as an unfinished one.

#include "port/clients/StoreTransactionFile.h"

#include "port/app/MainThreadQueue.h"
#include "port/clients/StoreClient.h"
#include "port/core/Paths.h"
#include "port/core/Settings.h"
#include "tests/support/app/RegressionInputs.h"
#include "tests/support/app/TestRoots.h"
#include "tests/support/app/recorders/LogCapture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using port::StoreClient;
using port::StoreTransactionFile;
using testsupport::LogCapture;
using testsupport::TestRoots;

// The receipt is itself JSON, {"r":"}"}, with escaped quotes and a closing brace inside a string.
// A reader that salvages transactions by counting braces without following strings would end this
// one too early.
const char* kPaid =
    "{\"state\":\"purchased\",\"identifier\":\"T1\",\"date\":1700000000,\"receipt\":\"{\\\"r\\\":\\\"}\\\"}\","
    "\"productIdentifier\":\"blue_500\",\"error\":\"\"}";
// The opposite of the paid one in its optional texts: an empty receipt and an error that is filled
// in.
const char* kFailed = "{\"state\":\"failed\",\"identifier\":\"T2\",\"date\":1700000001,\"receipt\":\"\","
                      "\"productIdentifier\":\"leaf_100\",\"error\":\"payment not approved\"}";

class Observed : public StoreClient::Observer {
  public:
    void UpdatedTransactions(const std::vector<StoreClient::Transaction>& transactions) override
    {
        // Appends over all calls, so the list shows the order of delivery and would also show a
        // transaction delivered twice.
        for (const StoreClient::Transaction& transaction : transactions)
            identifiers.push_back(transaction.identifier);
    }
    std::vector<std::string> identifiers;
};

std::string Read(const std::string& path)
{
    std::string bytes;
    TestRoots::ReadFile(path, &bytes);
    return bytes;
}

TEST(StoreTransactionFile, ADamagedFileIsKeptAsideAndWhatStillReadsIsDelivered)
{
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> delivered;
    };
    // The layout that Save writes: a bracket, one transaction a line, and a closing bracket, each
    // on its own line.
    const std::string both = std::string("[\n") + kPaid + ",\n" + kFailed + "\n]\n";
    // Cutting 20 characters from the end takes the 3 of the closing lines and 17 of the second
    // transaction, which then stops inside "payment"; only T1 is whole. The spoiled case shows
    // that reading picks up again after rubbish. A lone object outside an array is not taken as a
    // transaction, and an empty file counts as damaged too.
    const std::vector<Case> cases = {
        {"cut inside the second", both.substr(0, both.size() - 20), {"T1"}},
        {"cut after the first", std::string("[\n") + kPaid + ",", {"T1"}},
        {"spoiled between", std::string("[") + kPaid + ", @@ ," + kFailed + "]", {"T1", "T2"}},
        {"an object", "{\"state\":\"purchased\"}", {}},
        {"not text", std::string("\x01\x02\xff[", 4), {}},
        {"empty", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Fresh roots for each case, since a copy left by the case before would change the name
        // the next damaged file gets.
        TestRoots roots;
        port::Settings::Set("store_mode", "sandbox");
        TestRoots::WriteFile(StoreTransactionFile::Path(), c.text);
        LogCapture log;
        Observed observer;
        StoreClient::AddObserver(&observer);
        // Delivery to the observer goes through the main thread queue, so nothing has arrived
        // until it is run.
        port::MainThreadQueue::RunPending();
        // The observer is a local of this pass and was registered by pointer, so it is removed
        // before it goes out of scope.
        StoreClient::RemoveObserver(&observer);
        StoreClient::Restart();

        EXPECT_EQ(c.delivered, observer.identifiers);
        // Counts any line that mentions the file, so a second message in other words would fail
        // here; the next check then fixes the wording.
        EXPECT_EQ(1u, log.Count("store_transactions.json")) << "one line";
        EXPECT_EQ(1u, log.Count("[store_transactions.json] is damaged; kept as store_transactions.json.damaged, " +
                                std::to_string(c.delivered.size()) + " transaction(s) still read"));
        // The copy holds the damaged bytes unchanged, including those that could not be read.
        EXPECT_EQ(c.text, Read(StoreTransactionFile::Path() + ".damaged"));
        std::vector<std::string> kept;
        for (const StoreClient::Transaction& transaction : StoreClient::UnfinishedInFile())
            kept.push_back(transaction.identifier);
        EXPECT_EQ(c.delivered, kept) << "what still reads is the new file";
    }
}

// A transaction dated outside the calendar (a date no clock gives) is not read: the file
// is kept aside with one line and the other transactions go on, in a new file.
TEST(StoreTransactionFile, TransactionsDatedOutsideTheCalendarAreLeftOutAndTheFileKept)
{
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> kept;
    };
    // The date is put in as bare text, so each case controls the exact digits in the file. The
    // receipt and error fields are left out, and such a transaction still reads.
    auto dated = [](const char* identifier, const char* date) {
        return std::string("{\"state\":\"purchased\",\"identifier\":\"") + identifier + "\",\"date\":" + date +
               ",\"productIdentifier\":\"p\"}";
    };
    // The limits are inclusive: a and b lie on the first and last accepted second and are kept,
    // while c and d lie one second beyond and are dropped. In both cases two transactions fall
    // out, which is the number in the expected line.
    const std::vector<Case> cases = {
        {"regression input", testsupport::RegressionInputs::Bytes("store-transactions-date-1e300.json"), {"c"}},
        {"first and last calendar days",
         "[" + dated("a", "-62135510400") + "," + dated("b", "253402214399") + "," + dated("c", "-62135510401") + "," +
             dated("d", "253402214400") + "]",
         {"a", "b"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestRoots roots;
        TestRoots::WriteFile(StoreTransactionFile::Path(), c.text);
        LogCapture log;
        std::vector<std::string> read;
        // This first load does the work: it sets the file aside, logs the line and leaves a new
        // file with the remaining transactions.
        for (const StoreClient::Transaction& transaction : StoreTransactionFile::Load())
            read.push_back(transaction.identifier);
        EXPECT_EQ(c.kept, read);
        EXPECT_EQ(1u, log.Count());
        EXPECT_EQ(1u, log.Count("[store_transactions.json] holds 2 transaction(s) dated outside the calendar; kept as "
                                "store_transactions.json.damaged, " +
                                std::to_string(c.kept.size()) + " transaction(s) still read"));
        EXPECT_EQ(c.text, Read(StoreTransactionFile::Path() + ".damaged"));
        // The second load reads the new file, so it must give the same transactions without the
        // dropped ones.
        std::vector<std::string> inNewFile;
        for (const StoreClient::Transaction& transaction : StoreTransactionFile::Load())
            inNewFile.push_back(transaction.identifier);
        EXPECT_EQ(c.kept, inNewFile);
    }
}

// A file that parses can still hold entries that are no transaction object: they are
// passed over and the objects beside them read.
TEST(StoreTransactionFile, EntriesThatAreNoObjectArePassedOver)
{
    struct Case {
        std::string text;
        std::vector<std::string> read;
    };
    // All four texts are valid JSON, so they are not damage. The nested [2] is not searched for
    // transactions, and the last case shows that objects keep their order when other values stand
    // between them.
    const std::vector<Case> cases = {
        {"[1]", {}},
        {"[\"x\"]", {}},
        {"[null, [2], true]", {}},
        {std::string("[1, ") + kPaid + ", \"x\", " + kFailed + "]", {"T1", "T2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TestRoots roots;
        TestRoots::WriteFile(StoreTransactionFile::Path(), c.text);
        std::vector<std::string> read;
        for (const StoreClient::Transaction& transaction : StoreTransactionFile::Load())
            read.push_back(transaction.identifier);
        EXPECT_EQ(c.read, read);
        // Loading leaves this file as it was: the passed-over entries are not a reason to set it
        // aside or rewrite it.
        EXPECT_EQ(c.text, Read(StoreTransactionFile::Path()));
    }
}

// A second damage finds the first copy in place and leaves it.
TEST(StoreTransactionFile, ASecondDamagedFileDoesNotReplaceTheFirstCopy)
{
    TestRoots roots;
    TestRoots::WriteFile(StoreTransactionFile::Path(), "[{\"identifier\":");
    // This load moves the first damaged file to the .damaged name, which makes that name taken for
    // the second one below.
    EXPECT_TRUE(StoreTransactionFile::Load().empty());
    TestRoots::WriteFile(StoreTransactionFile::Path(), std::string("[") + kPaid);
    // Opened after the first load, so only the line for the second damage is counted.
    LogCapture log;
    ASSERT_EQ(1u, StoreTransactionFile::Load().size());
    EXPECT_EQ("[{\"identifier\":", Read(StoreTransactionFile::Path() + ".damaged"));
    // With the plain name taken the copy gets the suffix .1, and the message has to name that file
    // and not the first.
    EXPECT_EQ(std::string("[") + kPaid, Read(StoreTransactionFile::Path() + ".damaged.1"));
    EXPECT_EQ(1u, log.Count("kept as store_transactions.json.damaged.1, 1 transaction(s) still read"));
}

TEST(StoreTransactionFile, TransactionsRoundTripOnePerLine)
{
    TestRoots roots;
    StoreClient::Transaction paid;
    paid.state = StoreClient::TransactionState::Purchased;
    paid.identifier = "T1";
    // The half second must survive the file. It is exact in binary, so the comparison below can be
    // for equality.
    paid.date = 1700000000.5;
    // Holds quotes and a backslash followed by n, not a real line break. Both need escaping on the
    // way out, and the receipt must come back character for character.
    paid.receipt = "{\"line\":\"a\\nb\"}";
    paid.productIdentifier = "blue_500";
    // The same transaction twice: equal identifiers are not merged, and two come back.
    ASSERT_TRUE(StoreTransactionFile::Save({paid, paid}));
    const std::string text = Read(StoreTransactionFile::Path());
    // Four line ends: the opening bracket, two transactions and the closing bracket.
    EXPECT_EQ(4, std::count(text.begin(), text.end(), '\n')) << text;
    const std::vector<StoreClient::Transaction> read = StoreTransactionFile::Load();
    ASSERT_EQ(2u, read.size());
    EXPECT_EQ(StoreClient::TransactionState::Purchased, read[1].state);
    EXPECT_EQ(paid.receipt, read[1].receipt);
    EXPECT_EQ(paid.date, read[1].date);
    EXPECT_FALSE(std::filesystem::exists(StoreTransactionFile::Path() + ".damaged"));
}

} // namespace
