/*
 * Edits an in-memory copy of the pending entries, which reaches the file only through Save.
 * Entries stay raw JSON and are turned into Purchase objects when a field is needed, so entries no
 * edit touches are written back unchanged. The "state" text alone separates registrations from
 * purchases, and the lookups and removals build on Find and RemoveIf with a test for the kind and
 * the ids.
 */
#include "game/store/PendingPurchaseList.h"

#include "engine/platform/system/VtDebug.h"
#include "game/store/DataSaver.h"

namespace {

constexpr const char* kState = "state";
constexpr const char* kRegistered = "registered";

bool IsRegistration(const Json::Value& entry)
{
    // The 5 is the length of "state".
    const Json::Value* state = entry.isObject() ? entry.find(kState, kState + 5) : nullptr;
    return state && state->isString() && state->asString() == kRegistered;
}

// A dictionary with no state, or with any state but "registered", counts as a purchase.
bool IsPurchase(const Json::Value& entry)
{
    return entry.isObject() && !IsRegistration(entry);
}

std::string TransactionIdOf(const Json::Value& entry)
{
    return Purchase::initWithDictionary(entry).transactionId();
}

} // namespace

// Two loaded lists do not see each other's changes, and the one saved last wins. Load, change and
// save without another load between.
PendingPurchaseList PendingPurchaseList::Load()
{
    return PendingPurchaseList(DataSaver::loadFile().value_or(Json::Value(Json::arrayValue)));
}

bool PendingPurchaseList::Save() const
{
    return DataSaver::saveFile(m_requests);
}

template <typename Test> int PendingPurchaseList::Find(Test test) const
{
    for (Json::ArrayIndex i = 0; i < m_requests.size(); ++i)
        if (test(m_requests[i]))
            return static_cast<int>(i);
    return -1;
}

// The kept entries hold their order but move up, so an index from Find is not valid afterwards.
// The test also receives entries that are no dictionary.
template <typename Test> bool PendingPurchaseList::RemoveIf(Test test)
{
    Json::Value kept(Json::arrayValue);
    for (const Json::Value& entry : m_requests)
        if (!test(entry))
            kept.append(entry);
    const bool removed = kept.size() != m_requests.size();
    m_requests = kept;
    return removed;
}

std::vector<Purchase> PendingPurchaseList::Purchases() const
{
    std::vector<Purchase> purchases;
    for (Json::ArrayIndex i = 0; i < m_requests.size(); ++i) {
        if (IsPurchase(m_requests[i]))
            purchases.push_back(Purchase::initWithDictionary(m_requests[i]));
        else if (!m_requests[i].isObject())
            VtDebug_Log("IAP : entry %u of [%s] is no purchase; left as it is", i, DataSaver::kFileName);
    }
    return purchases;
}

bool PendingPurchaseList::HoldsStoreTransaction(const std::string& transactionIdOnMarket) const
{
    return Find([&](const Json::Value& entry) {
               return IsPurchase(entry) &&
                      Purchase::initWithDictionary(entry).transactionIdOnMarket() == transactionIdOnMarket;
           }) >= 0;
}

void PendingPurchaseList::AddRegistration(const std::string& transactionId, const std::string& itemId)
{
    // With an item registered as "A", registering it as "B" leaves just "B", at the end of the
    // list. A paid purchase of the item is not touched.
    RemoveIf([&](const Json::Value& entry) {
        return IsRegistration(entry) && Purchase::initWithDictionary(entry).itemId() == itemId;
    });
    Purchase registered;
    registered.setTransactionId(transactionId);
    registered.setItemId(itemId);
    Json::Value entry = registered.getDictionary();
    entry[kState] = kRegistered;
    m_requests.append(entry);
}

std::string PendingPurchaseList::RegistrationOf(const std::string& itemId, const std::string& inFlight) const
{
    const int found = Find([&](const Json::Value& entry) {
        const Purchase registered = Purchase::initWithDictionary(entry);
        // If the item's one registration is `inFlight`, the result is empty; an empty `inFlight`
        // excludes no registration that has an id.
        return IsRegistration(entry) && registered.itemId() == itemId && registered.transactionId() != inFlight;
    });
    return found < 0 ? std::string() : TransactionIdOf(m_requests[static_cast<Json::ArrayIndex>(found)]);
}

bool PendingPurchaseList::RemoveRegistration(const std::string& transactionId)
{
    return RemoveIf(
        [&](const Json::Value& entry) { return IsRegistration(entry) && TransactionIdOf(entry) == transactionId; });
}

void PendingPurchaseList::AddPurchase(const Purchase& purchase)
{
    // A purchase without an id skips the search and is appended, so it cannot replace a
    // registration whose id is empty too.
    const int registration = purchase.transactionId().empty() ? -1 : Find([&](const Json::Value& entry) {
        return IsRegistration(entry) && TransactionIdOf(entry) == purchase.transactionId();
    });
    if (registration < 0)
        m_requests.append(purchase.getDictionary());
    else
        m_requests[static_cast<Json::ArrayIndex>(registration)] = purchase.getDictionary();
}

bool PendingPurchaseList::SetTransactionId(const std::string& transactionIdOnMarket, const std::string& transactionId)
{
    const int found = Find([&](const Json::Value& entry) {
        return IsPurchase(entry) &&
               Purchase::initWithDictionary(entry).transactionIdOnMarket() == transactionIdOnMarket;
    });
    if (found < 0)
        return false;
    Json::Value& entry = m_requests[static_cast<Json::ArrayIndex>(found)];
    // The entry is rebuilt from the Purchase, so it keeps the fields getDictionary writes and no
    // others.
    Purchase purchase = Purchase::initWithDictionary(entry);
    purchase.setTransactionId(transactionId);
    entry = purchase.getDictionary();
    return true;
}

bool PendingPurchaseList::RemovePurchases(const std::vector<Purchase>& purchases)
{
    return RemoveIf([&](const Json::Value& entry) {
        if (!IsPurchase(entry))
            return false;
        const Purchase kept = Purchase::initWithDictionary(entry);
        // Both ids must match: with entries 7/a and 7/b, removing 7/a leaves 7/b. A kept purchase
        // without a server id is never removed here; it first needs one from SetTransactionId.
        for (const Purchase& purchase : purchases)
            if (!kept.transactionId().empty() && purchase.transactionId() == kept.transactionId() &&
                purchase.transactionIdOnMarket() == kept.transactionIdOnMarket())
                return true;
        return false;
    });
}
