/*
 * Exercises the IAP library together with StoreClient and the pending file that DataSaver writes.
 * Start creates a library that answers into AnswerLog, and Pump runs the queued work, since a
 * purchase takes several turns of the main thread queue. Restart drops the library and keeps the
 * files, which shows what a new process would find. The tests hold the library to one order: the
 * server's id is written before the payment, the paid purchase is written before the store
 * transaction is finished, and consuming takes the entry out again.
 */
#include "engine/platform/system/VtDebug.h"
#include "game/store/DataSaver.h"
#include "game/store/IAP.h"
#include "port/app/MainThreadQueue.h"
#include "port/clients/CallRecorder.h"
#include "port/clients/StoreClient.h"
#include "port/core/Paths.h"
#include "port/core/Settings.h"
#include "tests/support/app/RegressionInputs.h"
#include "tests/support/app/TempHomeTest.h"
#include "tests/support/app/TestRoots.h"
#include "tests/support/app/recorders/LogCapture.h"
#include "tests/support/player/PendingPurchaseFile.h"

#include <algorithm>
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using port::StoreClient;
using testsupport::LogCapture;
using testsupport::TestRoots;

// Keeps what the library answers, one line per answer.
class AnswerLog : public IAPDelegate {
  public:
    void onInitialize(const IAPResult& result) override { Add("initialize", result); }
    void onGetRemainTransactions_purchases(const IAPResult& result, const std::vector<Purchase>& purchases) override
    {
        remain = purchases;
        Add("remain", result);
    }
    // A refusal may come without a purchase, so the pointer is checked before use. A completed one
    // is copied into bought and logged with its item, as in "purchase with item blue_500 0";
    // without one the line is just "purchase 9".
    void onPurchase_purchase(const IAPResult& result, const Purchase* purchase) override
    {
        Add(purchase ? "purchase with item " + purchase->itemId() : "purchase", result);
        if (purchase)
            bought.push_back(*purchase);
    }
    void onConsumeItems(const IAPResult& result) override { Add("consume", result); }

    std::vector<std::string> answers;
    std::vector<Purchase> remain;
    std::vector<Purchase> bought;

  private:
    // Joins the answer's name and its numeric code, so tests can compare the whole sequence of
    // answers as a list of strings.
    void Add(const std::string& what, const IAPResult& result)
    {
        answers.push_back(what + " " + std::to_string(result.getResponse()));
    }
};

class BillingLibrary : public testsupport::TempHomeTest {
  protected:
    void SetUp() override
    {
        VtDebug_Enable(1);
        port::Settings::Set("store_mode", "sandbox");
        Start();
    }

    // A new library object, as a new process makes one.
    void Start()
    {
        // Assigned in place, so the address given to the library stays that of the member. Answers
        // from before a restart are gone, and a test that needs an older value has to copy it
        // first.
        log = AnswerLog();
        iap = IAP::initWithDelegate_debuggable(&log, false);
        iap->initialize();
        // Transactions the store still holds from an earlier run are delivered in these turns, so
        // they are dealt with by the time Start returns.
        Pump();
    }

    // The process ends: the library and the store's memory go, the files stay.
    void Restart()
    {
        // The old library is destroyed before the new one is made. Assigning in Start alone would
        // create the new one first, and two would exist for a moment.
        iap.reset();
        StoreClient::Restart();
        Start();
    }

    // Work that runs may queue more work, so this goes on until the queue is empty. The limit of
    // 20 turns ends the loop if the queue keeps refilling itself.
    static void Pump()
    {
        for (int turn = 0; turn < 20 && port::MainThreadQueue::HasPending(); ++turn)
            port::MainThreadQueue::RunPending();
    }

    // Gives back nothing itself: the outcome is in log.answers, and a completed purchase in
    // log.bought, once the queue has been pumped.
    void Buy(const std::string& transactionId, const std::string& item)
    {
        iap->purchase_itemId(transactionId, item);
        Pump();
    }

    // The kept purchases as the file holds them.
    static std::vector<Purchase> Pending()
    {
        const auto entries = testsupport::PendingPurchaseFile::Read(port::Paths::Documents());
        EXPECT_TRUE(entries.has_value()) << "the kept purchases read as a property list";
        std::vector<Purchase> purchases;
        // value_or returns a vector by value, and the loop keeps that temporary alive to its end.
        // An unreadable file gives no entries here, besides the failure recorded above.
        for (const testsupport::PendingPurchaseEntry& entry :
             entries.value_or(std::vector<testsupport::PendingPurchaseEntry>())) {
            // The entry's state is not looked at, so one that is registered but not yet paid is
            // listed too. An empty result therefore means that no such entry is left either.
            Purchase purchase;
            purchase.setTransactionId(entry.tId);
            purchase.setItemId(entry.itemId);
            purchase.setTransactionIdOnMarket(entry.tIdMarket);
            purchase.setDate(entry.date);
            purchase.setReceipt(entry.receipt);
            purchases.push_back(purchase);
        }
        return purchases;
    }

    // The raw bytes show a rewrite that comparing the parsed entries would miss.
    static std::string FileBytes()
    {
        std::string bytes;
        TestRoots::ReadFile(DataSaver::Path(), &bytes);
        return bytes;
    }

    // Compares whole lines: "add payment leaf_100" does not match a longer line that merely
    // contains it.
    static bool Recorded(const std::string& call)
    {
        for (const std::string& recorded : StoreClient::Recorder().Calls())
            if (recorded == call)
                return true;
        return false;
    }

    // Saves fail while the documents folder is a plain file.
    static void BlockDocuments()
    {
        // On POSIX systems this removes a folder only while it is empty, so blocking has to come
        // before the first save of a test.
        std::remove(port::Paths::Documents().c_str());
        TestRoots::WriteFile(port::Paths::Documents(), "not a folder");
    }
    // Removes the plain file and does not create the folder again; the purchase saved after the
    // next restart shows that saving works from there.
    static void UnblockDocuments() { std::remove(port::Paths::Documents().c_str()); }

    // Declared before iap and so destroyed after it, because the library holds a pointer to this
    // log.
    AnswerLog log;
    std::unique_ptr<IAP> iap;
};

TEST_F(BillingLibrary, AMissingIdAnswersTwoWithoutAskingTheStore)
{
    Buy("TX1", "");
    Buy("", "leaf_100");
    EXPECT_EQ((std::vector<std::string>{"initialize 0", "purchase 2", "purchase 2"}), log.answers);
    // The substring covers a request for any product, so not even a price or name lookup may have
    // gone out.
    for (const std::string& call : StoreClient::Recorder().Calls())
        EXPECT_EQ(std::string::npos, call.find("products request")) << call;
}

TEST_F(BillingLibrary, WithoutPaymentsNothingIsObservedAndAPurchaseAnswersOne)
{
    // SetUp has already started a library in sandbox mode, so the new mode needs a new one. Start
    // also empties the log, which leaves only the answers given with the store off.
    port::Settings::Set("store_mode", "off");
    iap.reset();
    Start();
    Buy("TX1", "leaf_100");
    EXPECT_EQ((std::vector<std::string>{"initialize 1", "purchase 1"}), log.answers);
    EXPECT_FALSE(Recorded("add payment leaf_100"));
}

// Every way the store can refuse ends in one answer, no pending entry and no transaction
// left with the store.
TEST_F(BillingLibrary, StoreRefusalsAnswerTheirCodeAndLeaveNothingBehind)
{
    struct Case {
        const char* name;
        std::function<void()> script;
        const char* answer;
    };
    const std::vector<Case> cases = {
        {"invalid product", [] { StoreClient::ScriptInvalidProduct("leaf_100"); }, "purchase 8"},
        {"products failure", [] { StoreClient::ScriptProductsFailure("no network"); }, "purchase 9"},
        {"payment failed", [] { StoreClient::ScriptPayment(StoreClient::PaymentOutcome::Fail); }, "purchase 9"},
        {"payment cancelled", [] { StoreClient::ScriptPayment(StoreClient::PaymentOutcome::Cancel); }, "purchase 9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Comes before the script, so the case begins with an empty log and a fresh library, and
        // its first line is "initialize 0" again.
        Restart();
        c.script();
        Buy("TX1", "leaf_100");
        EXPECT_EQ((std::vector<std::string>{"initialize 0", c.answer}), log.answers);
        // Covers the entry written when the purchase was registered as well: a refusal has to take
        // that one back out.
        EXPECT_TRUE(Pending().empty());
        EXPECT_TRUE(StoreClient::UnfinishedInFile().empty());
    }
}

TEST_F(BillingLibrary, ACompletedPurchaseIsSavedWithAllFiveFieldsAndFinished)
{
    Buy("TX7", "blue_500");
    ASSERT_EQ((std::vector<std::string>{"initialize 0", "purchase with item blue_500 0"}), log.answers);
    const std::vector<Purchase> pending = Pending();
    ASSERT_EQ(1u, pending.size());
    const Purchase& saved = pending[0];
    EXPECT_EQ("TX7", saved.transactionId());
    EXPECT_EQ("blue_500", saved.itemId());
    EXPECT_FALSE(saved.transactionIdOnMarket().empty());
    EXPECT_EQ(8u, saved.date().size());
    EXPECT_NE(std::string::npos, saved.receipt().find("\"product\":\"blue_500\"")) << saved.receipt();
    // The delegate gets the same purchase as the file holds, so an entry can later be consumed
    // through the copy in log.bought.
    EXPECT_EQ(saved.getDictionary(), log.bought.at(0).getDictionary());
    EXPECT_TRUE(Recorded("finish transaction " + saved.transactionIdOnMarket()));
    EXPECT_TRUE(StoreClient::UnfinishedInFile().empty());
    // This is the store's id for the transaction, not the server's TX7.
    EXPECT_EQ(saved.transactionIdOnMarket(), iap->identifier());
}

// The server's id is on disk before the store is asked to pay; the process then ends with
// the payment made and not yet delivered, and the next start matches the delivery to it.
TEST_F(BillingLibrary, APaymentDeliveredAfterARestartKeepsTheIdRegisteredBeforeIt)
{
    // Called without Pump, so the checks below see the moment when the entry is written and the
    // payment still waits in the queue.
    iap->purchase_itemId("TX7", "blue_500");
    EXPECT_FALSE(Recorded("add payment blue_500"));
    const auto registered = testsupport::PendingPurchaseFile::Read(port::Paths::Documents());
    ASSERT_TRUE(registered.has_value());
    ASSERT_EQ(1u, registered->size());
    EXPECT_EQ("TX7", registered->at(0).tId);
    EXPECT_EQ("blue_500", registered->at(0).itemId);
    EXPECT_EQ("registered", registered->at(0).state);

    // A single turn: it makes the payment but does not deliver its completion. Pump would go on
    // and finish the purchase before the restart.
    port::MainThreadQueue::RunPending();
    ASSERT_TRUE(Recorded("add payment blue_500"));
    ASSERT_EQ(1u, StoreClient::UnfinishedInFile().size());
    // Copied before the restart, since the transaction is finished during it and the list is empty
    // afterwards.
    const std::string market = StoreClient::UnfinishedInFile()[0].identifier;
    Restart();
    const std::vector<Purchase> pending = Pending();
    ASSERT_EQ(1u, pending.size());
    EXPECT_EQ("TX7", pending[0].transactionId());
    EXPECT_EQ(market, pending[0].transactionIdOnMarket());
    EXPECT_TRUE(StoreClient::UnfinishedInFile().empty());
}

TEST_F(BillingLibrary, ACompletionDeliveredTwiceGivesOneEntryAndOneAnswer)
{
    Buy("TX7", "blue_500");
    // The first completion is already saved and finished here, so the second has to be recognised
    // by what the file holds and must not answer again.
    StoreClient::DeliverCompletionAgain();
    Pump();
    EXPECT_EQ(1u, Pending().size());
    EXPECT_EQ((std::vector<std::string>{"initialize 0", "purchase with item blue_500 0"}), log.answers);
}

// The money is paid: a save that fails must leave the purchase with the store.
TEST_F(BillingLibrary, AFailedSaveLeavesTheTransactionWithTheStoreUntilASaveWorks)
{
    // Blocks the save made at registration too. The payment still takes place, as the one
    // unfinished transaction below shows.
    BlockDocuments();
    Buy("TX7", "blue_500");
    EXPECT_EQ((std::vector<std::string>{"initialize 0", "purchase 9"}), log.answers);
    ASSERT_EQ(1u, StoreClient::UnfinishedInFile().size());
    const std::string market = StoreClient::UnfinishedInFile()[0].identifier;
    EXPECT_FALSE(Recorded("finish transaction " + market));

    UnblockDocuments();
    Restart();
    Pump();
    const std::vector<Purchase> pending = Pending();
    ASSERT_EQ(1u, pending.size());
    // Only the market id and the item are compared, because the entry that ties TX7 to the payment
    // could not be written while the folder was blocked.
    EXPECT_EQ(market, pending[0].transactionIdOnMarket());
    EXPECT_EQ("blue_500", pending[0].itemId());
    EXPECT_TRUE(StoreClient::UnfinishedInFile().empty());
    EXPECT_EQ((std::vector<std::string>{"initialize 0"}), log.answers) << "no purchase waited for it";
}

// The process ended after the save and before the finish: the redelivery adds nothing.
TEST_F(BillingLibrary, ARedeliveredTransactionAlreadySavedIsOnlyFinished)
{
    // With no library alive, nothing handles the payment and it stays unfinished. The entry
    // written by hand below carries its market id, which makes the redelivered transaction the
    // same purchase.
    iap.reset();
    StoreClient::AddPayment("blue_500");
    const std::string market = StoreClient::UnfinishedInFile().at(0).identifier;
    Purchase saved;
    saved.setTransactionId("TX7");
    saved.setItemId("blue_500");
    saved.setTransactionIdOnMarket(market);
    Json::Value requests(Json::arrayValue);
    requests.append(saved.getDictionary());
    ASSERT_TRUE(DataSaver::saveFile(requests));

    Restart();
    EXPECT_EQ(1u, Pending().size());
    EXPECT_TRUE(StoreClient::UnfinishedInFile().empty());
}

// A restored transaction is finished without being saved first, unlike a new payment, as it adds
// no entry to the pending file.
TEST_F(BillingLibrary, RestoredTransactionsAreFinishedAndNotReported)
{
    StoreClient::DeliverRestored("blue_500");
    Pump();
    EXPECT_TRUE(StoreClient::UnfinishedInFile().empty());
    EXPECT_TRUE(Pending().empty());
    EXPECT_EQ((std::vector<std::string>{"initialize 0"}), log.answers);
}

TEST_F(BillingLibrary, ConsumingRemovesOnlyTheGivenPurchases)
{
    Buy("TX1", "leaf_100");
    Buy("TX2", "blue_500");
    // Taken with both purchases in the file, so the comparison would show any change that
    // consuming the unknown TX9 made.
    const std::string before = FileBytes();
    Purchase unknown;
    unknown.setTransactionId("TX9");
    iap->consumeItems({unknown});
    EXPECT_EQ(before, FileBytes()) << "an unknown purchase leaves the file as it was";

    iap->consumeItems({log.bought.at(0)});
    ASSERT_EQ(1u, Pending().size());
    EXPECT_EQ("TX2", Pending()[0].transactionId());

    iap->consumeItems({log.bought.at(1)});
    // No value is returned although the file exists: the next check finds its "requests" key still
    // there, so the list was emptied and the file not deleted.
    EXPECT_FALSE(DataSaver::loadFile().has_value()) << "an empty list reads as none";
    EXPECT_NE(std::string::npos, FileBytes().find("requests")) << FileBytes();
    // Three calls, three answers: consuming a purchase that the file does not hold also answers 0.
    EXPECT_EQ(3, std::count(log.answers.begin(), log.answers.end(), std::string("consume 0")));
}

// A purchase is removed for its own store transaction only: another payment that got the
// same server id (from a world that gave an id twice) stays kept, on disk and after a restart.
TEST_F(BillingLibrary, ConsumingKeepsAnotherPaymentWithTheSameServerId)
{
    // Both payments carry TX1, and only their market ids differ. Matching on the server's id would
    // remove both entries when the second is consumed.
    Buy("TX1", "leaf_100");
    Buy("TX1", "blue_500");
    ASSERT_EQ(2u, log.bought.size());
    ASSERT_NE(log.bought[0].transactionIdOnMarket(), log.bought[1].transactionIdOnMarket());
    iap->consumeItems({log.bought[1]});
    ASSERT_EQ(1u, Pending().size());
    // Checked before the restart, which empties log.bought.
    EXPECT_EQ(log.bought[0].transactionIdOnMarket(), Pending()[0].transactionIdOnMarket());

    Restart();
    // The answer arrives within the call, so no Pump is needed before log.remain is read.
    iap->getRemainTransactions();
    ASSERT_EQ(1u, log.remain.size());
    EXPECT_EQ("leaf_100", log.remain[0].itemId());
    EXPECT_EQ("TX1", log.remain[0].transactionId());
}

TEST_F(BillingLibrary, KeptPurchasesAreReadForgivinglyAndInOrder)
{
    // Three entries: one without a receipt, a plain string, and one whose tId is an integer. The
    // library is already running, so the answers below show that it reads the file when asked and
    // not just at its start.
    TestRoots::WriteFile(
        DataSaver::Path(),
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>requests</key><array>"
        "<dict><key>tId</key><string>TX1</string><key>itemId</key><string>leaf_100</string></dict>"
        "<string>not a purchase</string>"
        "<dict><key>tId</key><integer>2</integer><key>receipt</key><string>r</string></dict>"
        "</array></dict></plist>");
    LogCapture capture;
    iap->getRemainTransactions();
    EXPECT_EQ(1u, capture.Count("corvaneBilling.save")) << "the odd entry, once";
    ASSERT_EQ(2u, log.remain.size());
    EXPECT_EQ("TX1", log.remain[0].transactionId());
    EXPECT_EQ("", log.remain[0].receipt()) << "no receipt reads as an empty one";
    // The integer 2 is read as the text "2" and is not logged; the one log line belongs to the
    // plain string.
    EXPECT_EQ("2", log.remain[1].transactionId());
    EXPECT_EQ("r", log.remain[1].receipt());

    Buy("TX3", "soul_10");
    std::optional<Json::Value> requests = DataSaver::loadFile();
    ASSERT_TRUE(requests.has_value());
    // 3 + 1 = 4: the string that was skipped on reading still takes its place in the list, so TX3
    // is at index 3.
    EXPECT_EQ(4u, requests->size()) << "the odd entry is kept, the new one appended";
    EXPECT_EQ("TX3", Purchase::initWithDictionary((*requests)[3]).transactionId());
}

// A damaged file is kept aside, never overwritten, and new purchases go on: a truncated
// one, and a binary one whose key holds a NUL byte (libplist asserts on it).
TEST_F(BillingLibrary, ADamagedFileIsMovedAsideWithOneLogLine)
{
    const std::string damagedFiles[] = {
        "<?xml version=\"1.0\"?><plist><dict><key>requests</key><array><dict>",
        testsupport::RegressionInputs::Bytes("plist-binary-key-with-nul.plist"),
    };
    for (const std::string& damaged : damagedFiles) {
        SCOPED_TRACE(damaged.substr(0, 8));
        // Removes what the previous round's purchase saved, so the file holds nothing but this
        // case's bytes.
        std::remove(DataSaver::Path().c_str());
        // An earlier copy set aside is never replaced: each case starts without one.
        std::remove((DataSaver::Path() + ".damaged").c_str());
        TestRoots::WriteFile(DataSaver::Path(), damaged);
        LogCapture capture;
        log.remain.clear();
        iap->getRemainTransactions();
        EXPECT_TRUE(log.remain.empty());
        // The total and the tagged count are both 1, so the single line logged is the one about
        // the save file.
        EXPECT_EQ(1u, capture.Count());
        EXPECT_EQ(1u, capture.Count("corvaneBilling.save"));
        std::string aside;
        ASSERT_TRUE(TestRoots::ReadFile(DataSaver::Path() + ".damaged", &aside));
        EXPECT_EQ(damaged, aside);

        // The damaged file is out of the way by now, so the purchase goes into a new list and is
        // its only entry.
        Buy("TX1", "leaf_100");
        EXPECT_EQ(1u, Pending().size());
    }
}

TEST_F(BillingLibrary, ResultsCarryTheLibraryMessages)
{
    struct Case {
        IAPResult::Code code;
        const char* message;
    };
    const Case cases[] = {
        {IAPResult::kSuccess, "Success"},
        {IAPResult::kNotSupported, "In app purchase is not supported now."},
        {IAPResult::kInvalidParameter, "Invalid parameter, Check your parameter."},
        {IAPResult::kInvalidItem, "Item invalidate, Check item id or state on itunes connect."},
        {IAPResult::kIncomplete, "Purchase is incompleted."},
    };
    for (const Case& c : cases) {
        const IAPResult result = IAPResult::Of(c.code);
        EXPECT_EQ(c.code, result.getResponse());
        EXPECT_EQ(c.message, result.getMessage());
        // Success is tied to kSuccess alone; the other four codes listed have to read as failures.
        EXPECT_EQ(c.code == IAPResult::kSuccess, result.isSuccess());
    }
}

} // namespace
