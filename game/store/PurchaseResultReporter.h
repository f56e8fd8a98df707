#pragma once
// The link between the purchase screens and the store: it asks for the payment method,
// has the publisher network prepare billing, starts the purchase of one catalogue product,
// receives the outcome from the network's bridge events, keeps the store's receipt and
// builds the parameters of the purchase report ("salesbuyresult.php").
// Screens call it on the frame thread; the outcome and the receipt are set between frames.

#include "game/store/StoreProduct.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

class RequestParams;

class PurchaseResultReporter {
  public:
    enum Result { kNone = 0, kPaid = 1, kFailed = 2, kCancelled = 3 };
    static constexpr int kMethodPopupParam = 24;
    static constexpr int kFirstMethodButton = 122;
    static constexpr int kSecondMethodButton = 120;
    static constexpr int kCancelButton = 104;

    // Created on first use, never destroyed.
    static PurchaseResultReporter* GetInstance();

    // Keeps a copy; a product added twice is listed twice and lookups take the first.
    void AddStoreProduct(const StoreProduct& product);
    void ClearStoreProducts() { m_catalogue.clear(); }
    const std::vector<StoreProduct>& GetStoreProducts() const { return m_catalogue; }
    // Forgets the catalogue, the payment method, the outcome and the receipt, and closes the
    // payment-method popup: the reporter as the game starts.
    void Clear();

    // On the publisher network: the payment-method popup, or with store code 30 or 31
    // billing prepared at once with method 0. Elsewhere nothing.
    void BeginPayment();
    // While the payment-method popup is open: its buttons, and false. Without it: true
    // while a started purchase has no outcome taken yet.
    bool UpdatePaymentSelect();
    // Forgets the method and closes the payment-method popup when it is open.
    void ClosePaymentSelect();
    bool IsBillingReady() const { return m_billingReady; }
    int GetPaymentMethod() const { return m_paymentMethod; }

    // Starts the purchase of the catalogue product whose index equals `salesIndex`. False
    // when there is none: the outcome is then "failed" and the reporter is not busy. Type
    // and price are not used.
    bool StartPurchase(int32_t salesType, int32_t salesIndex, int32_t price);
    // The outcome of the network; a paid purchase also takes the network's receipt and the
    // catalogue index of the product the platform completed.
    void SetResult(int result);
    // The catalogue index of the product the last paid purchase completed (a purchase kept
    // from an earlier attempt completes before the one asked for); -1 for none.
    int32_t GetBoughtIdx() const { return m_boughtIdx; }
    // Null empties the receipt.
    void SetReceipt(const char* text) { m_receipt = text ? text : ""; }
    const std::string& GetReceipt() const { return m_receipt; }
    // The outcome once (then 0); taking one ends the busy state.
    int TakeResult();
    // Ends a wait for an outcome that will never come.
    void ClearBusy() { m_busy = false; }
    bool IsBusy() const { return m_busy; }
    // The text of "serv_msg_015".
    const char* GetFailMessage() const;

    // The report's parameters: the player, the sale, the present fields, the carrier and,
    // with a receipt held, the receipt and its order number; "eventlure" from 2 on.
    RequestParams BuildResultQuery(int salesType, int salesIndex, bool presentType, const char* presentEmail,
                                   int presentSeq, int eventLure) const;

  private:
    PurchaseResultReporter() = default;

    void PrepareBilling(int method);
    void StartPlatformPurchase(const StoreProduct& product);
    void CloseMethodPopup();
    // The idx of the first catalogue entry with the product id; -1 for none.
    int32_t IdxOfProduct(const char* productId) const;
    int FindMethodPopup() const;

    uint8_t m_paymentMethod = 0;
    bool m_billingReady = false;
    std::atomic<int> m_result{kNone};
    std::atomic<bool> m_busy{false};
    std::string m_receipt;
    std::vector<StoreProduct> m_catalogue;
    int m_methodPopup = -1;
    int m_selected = -1;
    std::atomic<int32_t> m_boughtIdx{-1};
};
