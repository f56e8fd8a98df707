#pragma once
// One bought store product waiting for the game server's confirmation: five texts, never
// absent (a missing one is empty), kept in the pending-purchase file as a dictionary.

#include <json/value.h>

#include <string>

class Purchase {
  public:
    Purchase() = default;
    // Missing keys become empty texts; numbers are read as their decimal text.
    static Purchase initWithDictionary(const Json::Value& dictionary);
    Json::Value getDictionary() const;
    // Whether the text is this purchase's game-server transaction id.
    bool isSame(const char* transactionId) const;
    // Logs the five fields.
    void print() const;

    const std::string& transactionId() const { return transactionId_; }
    const std::string& itemId() const { return itemId_; }
    const std::string& transactionIdOnMarket() const { return transactionIdOnMarket_; }
    const std::string& date() const { return date_; }
    const std::string& receipt() const { return receipt_; }
    void setTransactionId(std::string text) { transactionId_ = std::move(text); }
    void setItemId(std::string text) { itemId_ = std::move(text); }
    void setTransactionIdOnMarket(std::string text) { transactionIdOnMarket_ = std::move(text); }
    void setDate(std::string text) { date_ = std::move(text); }
    void setReceipt(std::string text) { receipt_ = std::move(text); }

  private:
    std::string transactionId_;
    std::string itemId_;
    std::string transactionIdOnMarket_;
    std::string date_;
    std::string receipt_;
};
