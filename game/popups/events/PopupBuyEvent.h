#pragma once
// The limited sale offer of the lobby (popup type 37): two currency packages bought with
// real money through the store, and a close button that asks for confirmation. The whole
// purchase happens inside the popup: the store purchase, its report to the game server
// ("salesbuyresult.php", request 34, resent five seconds after a failed transfer) and the
// new totals. A click buys on the next frame. PopupBuyEvent2 is a second layout of the
// same flow; what differs is in the virtual steps below.

#include "engine/platform/system/VtRect.h"
#include "game/foundation/popups/PopupBase.h"
#include "game/foundation/ui/ButtonMap.h"
#include "game/popups/events/SalesPurchaseReport.h"

class PopupBuyEvent : public PopupBase {
  public:
    // The leaf icon of the event sheet.
    static constexpr int kLeafIcon = 9;

    // Prices in whole units on this build, in cents otherwise.
    static bool IsWholePriceBuild();

    static constexpr int kRequestId = 34;
    static constexpr int kCloseButton = 3;
    static constexpr int kMessageButton = 11;
    static constexpr int kConfirmCancelButton = 104;

    // What one offer button buys. The price is in cents (the whole price in the
    // integer-price build).
    struct OfferSlot {
        int secondKind = 0;
        int secondAmount = 0;
        int salesType = 0;
        int firstAmount = 0;
        int price = 0;
        int salesIndex = 0;
        int bonus = 0;
    };

    PopupBuyEvent();
    ~PopupBuyEvent() override;

    bool Init(int param, const char* text) override;
    void OnUpdate() override;
    void OnDraw() override;
    bool OnTouch() override;
    void OnClose() override;

    const OfferSlot& GetSlot(int index) const { return m_slots[index == 0 ? 0 : 1]; }
    // Null when the popup has no such button.
    const ButtonObject* GetButton(int id) const;
    int GetMessageHandle() const { return m_message; }

    // The retry time of all popups of this class (game-clock seconds, 0 none).
    static double s_retryTime;

  protected:
    // A layout with its own class-wide retry time.
    explicit PopupBuyEvent(double* retryTime);

    // Fills both slots from the offer record; false when the player has none.
    virtual bool FillSlots();
    virtual int FrameAnimation() const { return 19; }
    virtual int PanelAnimation() const { return 20; }
    virtual double ButtonDrop() const { return 40; }
    virtual double FirstOfferShift() const { return 0; }
    virtual void OnCloseClicked();
    // The amount the purchase log gets.
    virtual float LoggedAmount(const OfferSlot& slot) const;
    virtual void DrawOffers();

    void SendPurchaseResult();
    // The report's reply or a finished store purchase, taken; true when the frame ends here.
    bool ReceivePurchaseResult();
    void DrawCloseButton();
    // The price as drawn: "%.2f" of the cents, or the whole price.
    void DrawPrice(double x, double y, int price);
    void DrawSheetAnimation(int animation, double x, double y);
    VtRect SheetBounds(int animation) const { return AnimationBounds(animation); }
    VtPoint Centre() const;

    ButtonMap m_buttons;
    OfferSlot m_slots[2];
    VtRect m_frame;
    int m_selected = -1;
    bool m_purchaseRequested = false;
    bool m_noOffer = false;
    bool m_closeAfterMessage = false;
    int m_message = -1;
    int m_confirm = -1;

  private:
    static constexpr int kMoneyIcon = 22;
    static constexpr int kCross = 2;
    static constexpr int kCentred = 2;
    void CreateButtons();
    void StartStorePurchase();
    void ReportPaidPurchase();
    void PollButtons();
    void PollMessage();
    void PollConfirmation();
    void OnAnswer(SalesPurchaseReport::Answer* answer);

    SalesPurchaseReport m_report;
    // The sale the last paid store purchase completed.
    SalesPurchaseReport::Bought m_bought;
};
