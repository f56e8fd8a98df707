/*
 * Converts a purchase to and from its JSON dictionary. Both directions share the key constants, so
 * a renamed key stops dictionaries saved earlier from giving that field back. Reading goes through
 * TextOf, which turns whatever it finds into text, while writing stores strings.
 */
#include "game/store/Purchase.h"

#include "engine/platform/system/VtDebug.h"
#include "port/core/JsonNumber.h"

namespace {

constexpr const char* kTransactionId = "tId";
constexpr const char* kItemId = "itemId";
constexpr const char* kTransactionIdOnMarket = "tIdMarket";
constexpr const char* kDate = "date";
constexpr const char* kReceipt = "receipt";

std::string TextOf(const Json::Value& dictionary, const char* key)
{
    // A value that is not an object counts as one without the key, so a damaged entry gives empty
    // texts.
    const Json::Value* value =
        dictionary.isObject() ? dictionary.find(key, key + std::char_traits<char>::length(key)) : nullptr;
    if (!value)
        return std::string();
    if (value->isString())
        return value->asString();
    // An integer 1234 becomes "1234"; a value with no integer text becomes empty.
    return port::JsonNumber::IntegerText(*value).value_or(std::string());
}

} // namespace

Purchase Purchase::initWithDictionary(const Json::Value& dictionary)
{
    Purchase purchase;
    purchase.transactionId_ = TextOf(dictionary, kTransactionId);
    purchase.itemId_ = TextOf(dictionary, kItemId);
    purchase.transactionIdOnMarket_ = TextOf(dictionary, kTransactionIdOnMarket);
    purchase.date_ = TextOf(dictionary, kDate);
    purchase.receipt_ = TextOf(dictionary, kReceipt);
    return purchase;
}

Json::Value Purchase::getDictionary() const
{
    Json::Value dictionary(Json::objectValue);
    dictionary[kTransactionId] = transactionId_;
    dictionary[kItemId] = itemId_;
    dictionary[kTransactionIdOnMarket] = transactionIdOnMarket_;
    dictionary[kDate] = date_;
    dictionary[kReceipt] = receipt_;
    return dictionary;
}

bool Purchase::isSame(const char* transactionId) const
{
    // The null test comes first because a std::string must not be compared with a null pointer. An
    // empty id matches a purchase whose id is empty.
    return transactionId && transactionId_ == transactionId;
}

void Purchase::print() const
{
    VtDebug_Log("transactionId: %s", transactionId_.c_str());
    VtDebug_Log("itemId: %s", itemId_.c_str());
    VtDebug_Log("transactionIdOnMarket: %s", transactionIdOnMarket_.c_str());
    VtDebug_Log("date: %s", date_.c_str());
    VtDebug_Log("receipt: %s", receipt_.c_str());
}
