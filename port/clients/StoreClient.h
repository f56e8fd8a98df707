#pragma once
// Stand-in for the store's payment queue and product requests. No network and no payment:
// the setting "store_mode" chooses "off" (the default: payments are not allowed, every
// payment fails) or "sandbox" (every product is valid and each payment is approved on the
// next turn, its receipt a small UTF-8 JSON text of product, transaction and date).
// Every call is recorded (Recorder) and logged by name. Answers come on a later main-loop
// turn. As a real store does, a transaction stays in the queue until it is finished: those
// not finished are delivered again to each observer added, and they are kept in a private
// file under the home folder (StoreTransactionFile), so a new process gets them too.
// Tests script the outcome of the next payments and of the next products request, deliver
// a completion twice or a restored transaction, and restart the store (its memory goes,
// the file stays). Main thread.

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace port {

class CallRecorder;

class StoreClient {
  public:
    enum class TransactionState { Purchasing, Purchased, Failed, Restored };

    struct Product {
        std::string identifier;
        std::string title;
        std::string description;
        std::string price;
    };

    struct ProductsResponse {
        std::vector<Product> products;
        std::vector<std::string> invalidIdentifiers;
    };

    struct Transaction {
        TransactionState state = TransactionState::Purchasing;
        std::string identifier;
        // Seconds since 1970.
        double date = 0;
        std::string receipt;
        std::string productIdentifier;
        std::string error;
    };

    class Observer {
      public:
        virtual ~Observer() = default;
        // The transactions whose state changed, in order.
        virtual void UpdatedTransactions(const std::vector<Transaction>& transactions) = 0;
    };

    // The response, or std::nullopt and the error text when the request failed.
    using ProductsHandler =
        std::function<void(const std::optional<ProductsResponse>& response, const std::string& error)>;

    enum class PaymentOutcome { Approve, Fail, Cancel };

    static bool CanMakePayments();
    // The observer (not owned) gets every unfinished transaction on a later turn.
    static void AddObserver(Observer* observer);
    static void RemoveObserver(Observer* observer);
    static void AddPayment(const std::string& productIdentifier);
    // Removes the transaction from the queue and from the file.
    static void FinishTransaction(const std::string& transactionIdentifier);
    static void RequestProducts(const std::vector<std::string>& identifiers, ProductsHandler handler);

    // Tests: the outcome of the next payments, in order (sandbox approves the unscripted).
    static void ScriptPayment(PaymentOutcome outcome);
    // Tests: the next products request fails with this text.
    static void ScriptProductsFailure(const std::string& error);
    // Tests: the product is reported invalid by the next products requests.
    static void ScriptInvalidProduct(const std::string& identifier);
    // Tests: delivers the last completed transaction once more, as a store may.
    static void DeliverCompletionAgain();
    // Tests: delivers a restored transaction of the product.
    static void DeliverRestored(const std::string& productIdentifier);
    // Tests: forgets observers, scripts and pending answers, as a new process would; the
    // file of unfinished transactions stays.
    static void Restart();
    // Tests: the unfinished transactions as the file holds them.
    static std::vector<Transaction> UnfinishedInFile();

    static CallRecorder& Recorder();
};

} // namespace port
