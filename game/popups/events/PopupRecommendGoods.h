#pragma once
// The recommended goods (popup type 43): two discounted packages of one kind when the
// player lacks something, kind 3 soul bought with leaf, kind 1 blue bought in the store.
// The opener calls SetupOffer at once; without two offers of the kind, before the kind's
// show counter reached its threshold, or when the kind already showed today, the popup has
// finished before its first frame. A purchase is reported to "salesbuyresult.php"
// (request 15, resent five seconds after a failed transfer) and kept in the pending
// report file until its own reply arrives.

#include "game/foundation/player/RecommendOffer.h"
#include "game/foundation/popups/PopupWindow.h"
#include "game/popups/events/SalesPurchaseReport.h"

#include <cstdint>
#include <memory>

class PopupRecommendGoods : public PopupWindow {
  public:
    static constexpr int kParam = 20;
    static constexpr int kRequestId = 15;
    static constexpr int kBlueKind = 1;
    static constexpr int kSoulKind = 3;
    enum State { kFirstOffer = 0, kSecondOffer = 1, kCloseChosen = 2, kIdle = 3 };

    PopupRecommendGoods();
    ~PopupRecommendGoods() override;

    bool Init(int param, const char* text) override;
    void OnUpdate() override;
    void OnDraw() override;
    bool OnTouch() override;
    void OnClose() override {}

    bool SetupOffer(int kind);
    void HttpSendPurchaseResult();
    void ReceivePurchaseResult();

    // The times a kind's offer was wanted since it last showed (kinds 1 and 3; others 0).
    static uint16_t GetShowCount(int kind);
    static void SetShowCount(int kind, uint16_t count);

    // 0 and 1 the offers, 2 the close button; null when absent.
    const ButtonObject* GetOfferButton(int index) const;
    int GetMessageHandle() const { return m_message; }

    static double s_retryTime;

  private:
    // False when the kind's counter is below the threshold or it showed today already.
    static bool PassesDailyGate(int kind, int threshold);
    static float DollarsOf(int won);
    void PollButtons();
    void StartStorePurchase();
    void TakeStoreResult(int result);
    void OnAnswer(SalesPurchaseReport::Answer* answer);
    void PollMessage();
    void DrawOffer(int index, double x);
    void DrawSheetAnimation(int animation, double x, double y);
    VtPoint Centre() const;

    int m_kind = kBlueKind;
    int m_state = kIdle;
    std::unique_ptr<RecommendOffer> m_offers[2];
    std::unique_ptr<ButtonObject> m_buttons[3];
    double m_pressUntil[2] = {};
    int m_indicator = -1;
    int m_message = -1;
    bool m_closeAfterMessage = false;
    bool m_wroteReportFile = false;
    SalesPurchaseReport m_report;
    // The sale being reported: the chosen offer, or what the last paid store purchase completed.
    SalesPurchaseReport::Bought m_bought;
};
