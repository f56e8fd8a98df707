#include "game/store/IAP.h"

#include "engine/platform/system/VtDebug.h"
#include "game/store/DataSaver.h"

#include <ctime>

namespace {

using port::StoreClient;

bool FileHoldsStoreTransaction(const std::string& identifier)
{
    const std::optional<Json::Value> requests = DataSaver::loadFile();
    if (!requests)
        return false;
    for (const Json::Value& entry : *requests)
        if (entry.isObject() && Purchase::initWithDictionary(entry).transactionIdOnMarket() == identifier)
            return true;
    return false;
}

bool IsConsumed(const Json::Value& entry, const std::vector<Purchase>& purchases)
{
    const std::string transactionId = Purchase::initWithDictionary(entry).transactionId();
    for (const Purchase& purchase : purchases)
        if (entry.isObject() && purchase.transactionId() == transactionId)
            return true;
    return false;
}

} // namespace

std::unique_ptr<IAP> IAP::initWithDelegate_debuggable(IAPDelegate* delegate, bool debuggable)
{
    if (!delegate)
        return nullptr;
    return std::unique_ptr<IAP>(new IAP(delegate, debuggable));
}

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
    observing_ = true;
    StoreClient::AddObserver(this);
    delegate_->onInitialize(IAPResult::Of(IAPResult::kSuccess));
}

void IAP::getRemainTransactions()
{
    std::vector<Purchase> purchases;
    if (const std::optional<Json::Value> requests = DataSaver::loadFile()) {
        for (Json::ArrayIndex i = 0; i < requests->size(); ++i) {
            if ((*requests)[i].isObject())
                purchases.push_back(Purchase::initWithDictionary((*requests)[i]));
            else
                VtDebug_Log("IAP : entry %u of [%s] is no purchase; left as it is", i, DataSaver::kFileName);
        }
    }
    delegate_->onGetRemainTransactions_purchases(IAPResult::Of(IAPResult::kSuccess), purchases);
}

void IAP::purchase_itemId(const std::string& transactionId, const std::string& itemId)
{
    if (transactionId.empty() || itemId.empty()) {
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
    if (debuggable_)
        VtDebug_Log("requestPurchaseItemApple");
    std::weak_ptr<IAP*> self = self_;
    StoreClient::RequestProducts({itemId}, [self](const std::optional<StoreClient::ProductsResponse>& response,
                                                  const std::string&) {
        if (std::shared_ptr<IAP*> alive = self.lock())
            (*alive)->productsRequest_didReceiveResponse(response);
    });
}

void IAP::productsRequest_didReceiveResponse(const std::optional<StoreClient::ProductsResponse>& response)
{
    if (debuggable_)
        VtDebug_Log("SKProductRequest got response");
    if (!response) {
        Answer(IAPResult::Of(IAPResult::kIncomplete), nullptr);
        return;
    }
    if (!response->products.empty()) {
        const StoreClient::Product& product = response->products.front();
        if (debuggable_) {
            VtDebug_Log("Title : %s", product.title.c_str());
            VtDebug_Log("Description : %s", product.description.c_str());
            VtDebug_Log("Price : %s", product.price.c_str());
        }
        StoreClient::AddPayment(product.identifier);
        if (response->invalidIdentifiers.empty())
            return;
    }
    if (debuggable_ && !response->invalidIdentifiers.empty())
        VtDebug_Log("Invalid Identifiers : %s", response->invalidIdentifiers.front().c_str());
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
    if (transaction.identifier == identifier_)
        return;
    if (FileHoldsStoreTransaction(transaction.identifier)) {
        identifier_ = transaction.identifier;
        StoreClient::FinishTransaction(transaction.identifier);
        return;
    }
    Purchase purchase;
    purchase.setTransactionId(transactionId_);
    purchase.setItemId(transaction.productIdentifier);
    purchase.setDate(getStringfromDate(transaction.date));
    purchase.setTransactionIdOnMarket(transaction.identifier);
    purchase.setReceipt(transaction.receipt);
    const bool waitedFor = WaitsFor(transaction);
    if (!savePurchase(purchase)) {
        // Left with the store, which delivers it again.
        if (waitedFor)
            Answer(IAPResult::Of(IAPResult::kIncomplete), nullptr);
        return;
    }
    identifier_ = transaction.identifier;
    StoreClient::FinishTransaction(transaction.identifier);
    if (waitedFor)
        Answer(IAPResult::Of(IAPResult::kSuccess), &purchase);
}

void IAP::failedTransaction(const StoreClient::Transaction& transaction)
{
    if (debuggable_)
        VtDebug_Log("SKPaymentTransactionStateFailed: %s", transaction.error.c_str());
    StoreClient::FinishTransaction(transaction.identifier);
    if (WaitsFor(transaction))
        Answer(IAPResult::Of(IAPResult::kIncomplete), nullptr);
}

void IAP::restoreTransaction(const StoreClient::Transaction& transaction)
{
    if (debuggable_)
        VtDebug_Log("SKPaymentTransactionStateRestored: %s", transaction.identifier.c_str());
    StoreClient::FinishTransaction(transaction.identifier);
}

bool IAP::savePurchase(const Purchase& purchase)
{
    Json::Value requests = DataSaver::loadFile().value_or(Json::Value(Json::arrayValue));
    requests.append(purchase.getDictionary());
    return DataSaver::saveFile(requests);
}

void IAP::consumeItems(const std::vector<Purchase>& purchases)
{
    const std::optional<Json::Value> requests = DataSaver::loadFile();
    bool saved = true;
    if (requests) {
        Json::Value kept(Json::arrayValue);
        for (const Json::Value& entry : *requests)
            if (!IsConsumed(entry, purchases))
                kept.append(entry);
        if (kept.size() != requests->size())
            saved = DataSaver::saveFile(kept);
    }
    delegate_->onConsumeItems(IAPResult::Of(saved ? IAPResult::kSuccess : IAPResult::kIncomplete));
}

std::string IAP::getStringfromDate(double secondsSince1970)
{
    const std::time_t time = static_cast<std::time_t>(secondsSince1970);
    std::tm parts{};
    localtime_r(&time, &parts);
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
    waitingItem_.clear();
    delegate_->onPurchase_purchase(result, purchase);
}
