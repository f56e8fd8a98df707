#include "port/clients/StoreClient.h"

#include "port/app/MainThreadQueue.h"
#include "port/clients/CallRecorder.h"
#include "port/clients/StoreTransactionFile.h"
#include "port/core/Clock.h"
#include "port/core/JsonText.h"
#include "port/core/Settings.h"

#include <algorithm>
#include <json/json.h>

#include <cstdio>
#include <deque>
#include <set>

namespace port {

namespace {

struct StoreState {
    std::vector<StoreClient::Observer*> observers;
    std::deque<StoreClient::PaymentOutcome> scriptedPayments;
    std::optional<std::string> productsFailure;
    std::set<std::string> invalidProducts;
    std::optional<StoreClient::Transaction> lastCompleted;
    int counter = 0;
    // Answers posted before a restart are dropped.
    int generation = 0;
};

// Never destroyed: game singletons torn down at exit still remove their observers.
StoreState& SharedStore()
{
    static StoreState* state = new StoreState();
    return *state;
}

bool IsSandbox()
{
    return Settings::GetString("store_mode", "off") == "sandbox";
}

std::string NextIdentifier()
{
    char text[48];
    std::snprintf(text, sizeof text, "%lld%04d", static_cast<long long>(Clock::RealTime() * 1000.0),
                  ++SharedStore().counter % 10000);
    return text;
}

std::string SandboxReceipt(const StoreClient::Transaction& transaction)
{
    Json::Value receipt(Json::objectValue);
    receipt["product"] = transaction.productIdentifier;
    receipt["transaction"] = transaction.identifier;
    receipt["date"] = static_cast<Json::Int64>(transaction.date);
    return JsonText::Compact(receipt);
}

// Hands the transactions to the observers (or the one given) on a later turn.
void Deliver(std::vector<StoreClient::Transaction> transactions, StoreClient::Observer* only = nullptr)
{
    if (transactions.empty())
        return;
    const int generation = SharedStore().generation;
    MainThreadQueue::Post([transactions = std::move(transactions), only, generation] {
        if (generation != SharedStore().generation)
            return;
        const std::vector<StoreClient::Observer*> observers = SharedStore().observers;
        for (StoreClient::Observer* observer : observers) {
            const auto& current = SharedStore().observers;
            bool stillObserving = std::find(current.begin(), current.end(), observer) != current.end();
            if (stillObserving && (!only || observer == only))
                observer->UpdatedTransactions(transactions);
        }
    });
}

// Queues a decided transaction: kept in the file until finished, then delivered.
void Decide(StoreClient::Transaction transaction)
{
    std::vector<StoreClient::Transaction> unfinished = StoreTransactionFile::Load();
    unfinished.push_back(transaction);
    StoreTransactionFile::Save(unfinished);
    if (transaction.state == StoreClient::TransactionState::Purchased)
        SharedStore().lastCompleted = transaction;
    Deliver({transaction});
}

StoreClient::PaymentOutcome NextOutcome()
{
    StoreState& state = SharedStore();
    if (state.scriptedPayments.empty())
        return StoreClient::PaymentOutcome::Approve;
    StoreClient::PaymentOutcome outcome = state.scriptedPayments.front();
    state.scriptedPayments.pop_front();
    return outcome;
}

} // namespace

CallRecorder& StoreClient::Recorder()
{
    static CallRecorder recorder("StoreClient");
    return recorder;
}

bool StoreClient::CanMakePayments()
{
    Recorder().Record("can make payments");
    return IsSandbox();
}

void StoreClient::AddObserver(Observer* observer)
{
    Recorder().Record("add observer");
    if (!observer)
        return;
    std::vector<Observer*>& observers = SharedStore().observers;
    if (std::find(observers.begin(), observers.end(), observer) == observers.end())
        observers.push_back(observer);
    Deliver(StoreTransactionFile::Load(), observer);
}

void StoreClient::RemoveObserver(Observer* observer)
{
    std::vector<Observer*>& observers = SharedStore().observers;
    observers.erase(std::remove(observers.begin(), observers.end(), observer), observers.end());
}

void StoreClient::AddPayment(const std::string& productIdentifier)
{
    Recorder().Record("add payment", productIdentifier);
    Transaction transaction;
    transaction.identifier = NextIdentifier();
    transaction.date = Clock::RealTime();
    transaction.productIdentifier = productIdentifier;
    const PaymentOutcome outcome = IsSandbox() ? NextOutcome() : PaymentOutcome::Fail;
    if (outcome == PaymentOutcome::Approve) {
        transaction.state = TransactionState::Purchased;
        transaction.receipt = SandboxReceipt(transaction);
    } else {
        transaction.state = TransactionState::Failed;
        transaction.error = outcome == PaymentOutcome::Cancel ? "cancelled by the user" : "payment not approved";
    }
    Decide(transaction);
}

void StoreClient::FinishTransaction(const std::string& transactionIdentifier)
{
    Recorder().Record("finish transaction", transactionIdentifier);
    std::vector<Transaction> unfinished = StoreTransactionFile::Load();
    auto finished = std::remove_if(unfinished.begin(), unfinished.end(), [&](const Transaction& transaction) {
        return transaction.identifier == transactionIdentifier;
    });
    if (finished == unfinished.end())
        return;
    unfinished.erase(finished, unfinished.end());
    StoreTransactionFile::Save(unfinished);
}

void StoreClient::RequestProducts(const std::vector<std::string>& identifiers, ProductsHandler handler)
{
    std::string joined;
    for (const std::string& identifier : identifiers)
        joined += (joined.empty() ? "" : " ") + identifier;
    Recorder().Record("products request", joined);
    StoreState& state = SharedStore();
    std::optional<std::string> failure = state.productsFailure;
    state.productsFailure.reset();
    ProductsResponse response;
    for (const std::string& identifier : identifiers) {
        if (state.invalidProducts.count(identifier))
            response.invalidIdentifiers.push_back(identifier);
        else
            response.products.push_back({identifier, identifier, identifier, "0.99"});
    }
    const int generation = state.generation;
    MainThreadQueue::Post([handler, failure, response, generation] {
        if (generation != SharedStore().generation || !handler)
            return;
        if (failure)
            handler(std::nullopt, *failure);
        else
            handler(response, std::string());
    });
}

void StoreClient::ScriptPayment(PaymentOutcome outcome)
{
    SharedStore().scriptedPayments.push_back(outcome);
}

void StoreClient::ScriptProductsFailure(const std::string& error)
{
    SharedStore().productsFailure = error;
}

void StoreClient::ScriptInvalidProduct(const std::string& identifier)
{
    SharedStore().invalidProducts.insert(identifier);
}

void StoreClient::DeliverCompletionAgain()
{
    if (SharedStore().lastCompleted)
        Deliver({*SharedStore().lastCompleted});
}

void StoreClient::DeliverRestored(const std::string& productIdentifier)
{
    Transaction transaction;
    transaction.state = TransactionState::Restored;
    transaction.identifier = NextIdentifier();
    transaction.date = Clock::RealTime();
    transaction.productIdentifier = productIdentifier;
    Decide(transaction);
}

void StoreClient::Restart()
{
    StoreState& state = SharedStore();
    const int generation = state.generation + 1;
    const int counter = state.counter;
    state = StoreState();
    state.generation = generation;
    state.counter = counter;
}

std::vector<StoreClient::Transaction> StoreClient::UnfinishedInFile()
{
    return StoreTransactionFile::Load();
}

} // namespace port
