#pragma once
// The event-goods offer of the lobby (popup type 50): the event's web page above, one or
// two buy buttons (or a button to the currency shop) below, a not-today tick and a close
// button. A leaf-priced offer is reported at once; any other is bought in the store first.
// Either way the purchase goes to "salesbuyresult.php" (request 34, resent five seconds
// after a failed transfer) and the server's totals are applied. The page is hidden while a
// popup opened after this one is open, and while a failure or success message shows.

#include "engine/platform/system/VtRect.h"
#include "engine/platform/widgets/VtWebView.h"
#include "game/foundation/popups/PopupBase.h"
#include "game/foundation/ui/ButtonMap.h"
#include "game/popups/events/SalesPurchaseReport.h"

#include <memory>

struct EventGoods;

class PopupBuyEventWebView : public PopupBase, public VtClassCallback<VtWebViewEvent, void> {
  public:
    static constexpr int kRequestId = 34;
    static constexpr int kCloseButton = 3;
    static constexpr int kNotTodayButton = 4;
    static constexpr int kShopButton = 5;
    static constexpr int kNotTodayFlag = 6;

    // What one offer button buys; the price is cents for the store, the leaf cost for
    // leaf-priced offers (the whole price in the integer-price build).
    struct OfferSlot {
        int salesType = 0;
        int firstAmount = 0;
        int price = 0;
        int salesIndex = 0;
        int bonus = 0;
    };

    PopupBuyEventWebView();
    ~PopupBuyEventWebView() override;

    bool Init(int param, const char* text) override;
    void OnUpdate() override;
    void OnDraw() override;
    bool OnTouch() override;
    void OnClose() override;
    void OnEvent(VtWebViewEvent event, int /*value*/, void* /*data*/) override { OnWebViewEvent(event); }
    // No page event changes the popup.
    void OnWebViewEvent(VtWebViewEvent /*event*/) {}

    // Nothing for an empty address; replaces a page already open.
    void OpenWebView(const char* address);

    const OfferSlot& GetSlot(int index) const { return m_slots[index == 0 ? 0 : 1]; }
    // Null when the popup has no such button.
    const ButtonObject* GetButton(int id) const;
    const VtWebView* GetWebView() const { return m_webView.get(); }
    bool IsNotTodayTicked() const { return m_notToday; }
    int GetMessageHandle() const { return m_message; }

    static double s_retryTime;

  private:
    static constexpr int kCentred = 2;
    static constexpr int kMoneyIcon = 103;
    static constexpr int kCross = 2;
    void CreateButtons(int mode);
    void FillSlots(const EventGoods& goods);
    void ShowWebView(bool shown);
    void StartPurchase();
    void ReportPaidPurchase();
    void PollButtons();
    void OnButton(int id);
    void PollMessage();
    void SendPurchaseResult();
    // The report's reply or a finished store purchase, taken; true when the frame ends here.
    bool ReceivePurchaseResult();
    void OnAnswer(SalesPurchaseReport::Answer* answer);
    void DrawButton(int id);
    void DrawSheetAnimation(int animation, double x, double y);
    void DeleteWebView();

    ButtonMap m_buttons;
    OfferSlot m_slots[2];
    VtRect m_frame;
    std::unique_ptr<VtWebView> m_webView;
    SalesPurchaseReport m_report;
    // The sale being reported: the selected offer, or what the last paid store purchase completed.
    SalesPurchaseReport::Bought m_bought;
    int m_selected = -1;
    int m_pressed = -1;
    int m_message = -1;
    bool m_purchaseRequested = false;
    bool m_noOffer = false;
    bool m_closeAfterMessage = false;
    bool m_notToday = false;
};
