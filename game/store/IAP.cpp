/*
 * Runs a purchase from the product request through the payment to the store's verdict, changing
 * the pending-purchase file at each step. purchase_itemId registers the ids and asks for the
 * product, the response adds the payment, and UpdatedTransactions later brings the result. Each
 * file change loads the list afresh, edits it and saves it, so no copy is held between calls.
 * Answer ends a wait by clearing waitingItem_, while transactionId_ keeps the last id asked for.
 * initialize must have succeeded before a purchase is accepted.
 */
#include "game/store/IAP.h"

#include "engine/platform/system/VtDebug.h"
#include "game/store/PendingPurchaseList.h"
#include "port/core/DeviceInfo.h"

#include <ctime>

namespace {

using port::StoreClient;

} // namespace

std::unique_ptr<IAP> IAP::initWithDelegate_debuggable(IAPDelegate* delegate, bool debuggable)
{
    if (!delegate)
        return nullptr;
    return std::unique_ptr<IAP>(new IAP(delegate, debuggable));
}

// self_ holds the only strong reference, so weak copies of it expire with this object.
IAP::IAP(IAPDelegate* delegate, bool debuggable)
    : delegate_(delegate), debuggable_(debuggable), self_(std::make_shared<IAP*>(this))
{
}

IAP::~IAP()
{
    if (observing_)
        StoreClient::RemoveObserver(this);
}

void IAP::initialize()
{
    if (!StoreClient::CanMakePayments()) {
        delegate_->onInitialize(IAPResult::Of(IAPResult::kNotSupported));
        return;
    }
    // Stays false when payments are not possible, which makes purchase_itemId refuse and the
    // destructor skip the removal.
    observing_ = true;
    StoreClient::AddObserver(this);
    delegate_->onInitialize(IAPResult::Of(IAPResult::kSuccess));
}

void IAP::getRemainTransactions()
{
    delegate_->onGetRemainTransactions_purchases(IAPResult::Of(IAPResult::kSuccess),
                                                 PendingPurchaseList::Load().Purchases());
}

void IAP::purchase_itemId(const std::string& transactionId, const std::string& itemId)
{
    if (transactionId.empty() || itemId.empty()) {
        // Goes straight to the delegate: Answer would stay silent with no purchase waiting, or end
        // the wait of an earlier one.
        delegate_->onPurchase_purchase(IAPResult::Of(IAPResult::kInvalidParameter), nullptr);
        return;
    }
    // Without the store's updates the purchase would never be answered.
    if (!observing_) {
        delegate_->onPurchase_purchase(IAPResult::Of(IAPResult::kNotSupported), nullptr);
        return;
    }
    transactionId_ = transactionId;
    waitingItem_ = itemId;
    // Written before the payment is asked for: a payment the store delivers after a restart
    // finds the id it was paid for. Without it such a payment is registered again later.
    PendingPurchaseList pending = PendingPurchaseList::Load();
    pending.AddRegistration(transactionId, itemId);
    pending.Save();
    if (debuggable_)
        VtDebug_Log("requestPurchaseItemApple");
    // The response can arrive after this object is gone; the weak pointer then fails to lock and
    // the response is dropped.
    std::weak_ptr<IAP*> self = self_;
    StoreClient::RequestProducts(
        {itemId}, [self](const std::optional<StoreClient::ProductsResponse>& response, const std::string&) {
            if (std::shared_ptr<IAP*> alive = self.lock())
                (*alive)->productsRequest_didReceiveResponse(response);
        });
}

void IAP::productsRequest_didReceiveResponse(const std::optional<StoreClient::ProductsResponse>& response)
{
    if (debuggable_)
        VtDebug_Log("SKProductRequest got response");
    // No payment was added at this point, so the registration can go.
    if (!response) {
        DropRegistration(transactionId_);
        Answer(IAPResult::Of(IAPResult::kIncomplete), nullptr);
        return;
    }
    const bool paying = !response->products.empty();
    if (paying) {
        const StoreClient::Product& product = response->products.front();
        if (debuggable_) {
            VtDebug_Log("Title : %s", product.title.c_str());
            VtDebug_Log("Description : %s", product.description.c_str());
            VtDebug_Log("Price : %s", product.price.c_str());
        }
        // From here the outcome comes through UpdatedTransactions, so a response without invalid
        // identifiers returns with the purchase still waiting.
        StoreClient::AddPayment(product.identifier);
        if (response->invalidIdentifiers.empty())
            return;
    }
    if (debuggable_ && !response->invalidIdentifiers.empty())
        VtDebug_Log("Invalid Identifiers : %s", response->invalidIdentifiers.front().c_str());
    // Once a payment was added the registration stays, because the store may still deliver it and
    // its id is then needed.
    if (!paying)
        DropRegistration(transactionId_);
    Answer(IAPResult::Of(IAPResult::kInvalidItem), nullptr);
}

void IAP::UpdatedTransactions(const std::vector<StoreClient::Transaction>& transactions)
{
    for (const StoreClient::Transaction& transaction : transactions) {
        switch (transaction.state) {
        case StoreClient::TransactionState::Purchased:
            completeTransaction(transaction);
            break;
        case StoreClient::TransactionState::Failed:
            failedTransaction(transaction);
            break;
        case StoreClient::TransactionState::Restored:
            restoreTransaction(transaction);
            break;
        case StoreClient::TransactionState::Purchasing:
            break;
        }
    }
}

void IAP::completeTransaction(const StoreClient::Transaction& transaction)
{
    if (debuggable_)
        VtDebug_Log("SKPaymentTransactionStatePurchased");
    // The transaction handled last is ignored when it is delivered again.
    if (transaction.identifier == identifier_)
        return;
    const PendingPurchaseList pending = PendingPurchaseList::Load();
    // The purchase is already in the file, for example when the game ended between saving and
    // finishing. Saving it again would list it twice, so just the finishing is made up for.
    if (pending.HoldsStoreTransaction(transaction.identifier)) {
        identifier_ = transaction.identifier;
        StoreClient::FinishTransaction(transaction.identifier);
        return;
    }
    // The match is by product alone, as a store transaction does not carry the game server's id.
    const bool waitedFor = WaitsFor(transaction);
    Purchase purchase;
    // With no purchase waiting, an item registered as "A" in an earlier run gets "A". The last
    // requested id is passed along so that its registration is not taken for this older payment.
    purchase.setTransactionId(waitedFor ? transactionId_
                                        : pending.RegistrationOf(transaction.productIdentifier, transactionId_));
    purchase.setItemId(transaction.productIdentifier);
    purchase.setDate(getStringfromDate(transaction.date));
    purchase.setTransactionIdOnMarket(transaction.identifier);
    purchase.setReceipt(transaction.receipt);
    // identifier_ is still unchanged here, so the repeated delivery is not skipped as already
    // handled.
    if (!savePurchase(purchase)) {
        // Left with the store, which delivers it again.
        if (waitedFor)
            Answer(IAPResult::Of(IAPResult::kIncomplete), nullptr);
        return;
    }
    // Finishing comes after the save because the store stops delivering a finished transaction.
    identifier_ = transaction.identifier;
    StoreClient::FinishTransaction(transaction.identifier);
    if (waitedFor)
        Answer(IAPResult::Of(IAPResult::kSuccess), &purchase);
}

void IAP::failedTransaction(const StoreClient::Transaction& transaction)
{
    if (debuggable_)
        VtDebug_Log("SKPaymentTransactionStateFailed: %s", transaction.error.c_str());
    const bool waitedFor = WaitsFor(transaction);
    // Chosen as in completeTransaction: the waiting id, or else an older registration of the same
    // item. An empty id drops nothing.
    DropRegistration(waitedFor
                         ? transactionId_
                         : PendingPurchaseList::Load().RegistrationOf(transaction.productIdentifier, transactionId_));
    // A failed transaction also stays in the store's queue until it is finished.
    StoreClient::FinishTransaction(transaction.identifier);
    if (waitedFor)
        Answer(IAPResult::Of(IAPResult::kIncomplete), nullptr);
}

void IAP::restoreTransaction(const StoreClient::Transaction& transaction)
{
    if (debuggable_)
        VtDebug_Log("SKPaymentTransactionStateRestored: %s", transaction.identifier.c_str());
    // Nothing is saved or answered for a restored transaction; finishing takes it off the queue.
    StoreClient::FinishTransaction(transaction.identifier);
}

void IAP::DropRegistration(const std::string& transactionId)
{
    PendingPurchaseList pending = PendingPurchaseList::Load();
    // The file is written again only when a registration was really removed.
    if (!transactionId.empty() && pending.RemoveRegistration(transactionId))
        pending.Save();
}

bool IAP::savePurchase(const Purchase& purchase)
{
    PendingPurchaseList pending = PendingPurchaseList::Load();
    pending.AddPurchase(purchase);
    return pending.Save();
}

bool IAP::saveTransactionId(const Purchase& purchase)
{
    PendingPurchaseList pending = PendingPurchaseList::Load();
    // When no kept purchase has that store transaction, the file is not written and the result is
    // false.
    return pending.SetTransactionId(purchase.transactionIdOnMarket(), purchase.transactionId()) && pending.Save();
}

void IAP::consumeItems(const std::vector<Purchase>& purchases)
{
    PendingPurchaseList pending = PendingPurchaseList::Load();
    // Finding nothing to remove counts as success; kIncomplete means that the changed list could
    // not be written.
    const bool saved = !pending.RemovePurchases(purchases) || pending.Save();
    delegate_->onConsumeItems(IAPResult::Of(saved ? IAPResult::kSuccess : IAPResult::kIncomplete));
}

std::string IAP::getStringfromDate(double secondsSince1970)
{
    // The day is the local one and the time of day is lost. Eight digits and the closing null take
    // 9 of the 16 characters.
    const std::tm parts = port::DeviceInfo::LocalTime(secondsSince1970);
    char text[16];
    std::strftime(text, sizeof text, "%Y%m%d", &parts);
    return text;
}

bool IAP::WaitsFor(const StoreClient::Transaction& transaction) const
{
    return !waitingItem_.empty() && transaction.productIdentifier == waitingItem_;
}

void IAP::Answer(const IAPResult& result, const Purchase* purchase)
{
    if (waitingItem_.empty())
        return;
    // Cleared before the delegate is called, so a purchase started inside the callback keeps its
    // own wait.
    waitingItem_.clear();
    delegate_->onPurchase_purchase(result, purchase);
}
