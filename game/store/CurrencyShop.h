#pragma once
// The leaf, blue and soul shop. An owner creates it, runs Update, Draw and Touch every frame
// and deletes it once IsClosed. It downloads the product list, shows one tab's products in a
// horizontal list, asks for confirmation and has the product paid through the store or with
// leaf. It takes only the replies of its own list request.

#include "game/foundation/ui/ShopOverlay.h"
#include "game/foundation/ui/Tween.h"
#include "game/popups/events/SalesPurchaseReport.h"
#include "game/store/CurrencyProduct.h"

#include <memory>
#include <string>
#include <vector>

class Scroll;
class SpriteDataManager;
class TiXmlElement;
struct SocialUser;

class CurrencyShop : public ShopOverlay {
  public:
    enum State { kRequest = -1, kWaitList = 0, kPickPayment = 1, kWaitBilling = 2, kLayout = 3, kShown = 4 };

    explicit CurrencyShop(bool specialProducts);
    ~CurrencyShop() override;
    CurrencyShop(const CurrencyShop&) = delete;
    CurrencyShop& operator=(const CurrencyShop&) = delete;

    // The product tab: 0 all, 1 leaf, 2 blue, 3 soul.
    static void SetTab(int tab);
    static int GetTab();
    // The friend a bought present goes to; null for the player's own purchases. Not owned.
    static SocialUser* s_presentTarget;
    // Tells the present target of a bought present: a social message naming `giver` and the
    // amount of the kind, when the network allows one now, and the notice banner in any case.
    static void TellPresentTarget(int salesType, int amount, const char* giver);
    // Every product of the last list reply, in reply order.
    static const std::vector<std::unique_ptr<CurrencyProduct>>& GetProducts();
    // Forgets the product list and when a waiting report is sent again.
    static void ClearProducts();

    // Fade in and out with the open flag; keep the spare tween running.
    void SetDisplayFlags(bool fade, bool spare);
    // Rebuilds the shown rows from the product list for the current tab and payment method.
    void RefreshList() override;
    void Update() override;
    void Draw() override;
    void Touch() override;
    bool IsClosed() const override { return m_closed; }
    bool IsShown() const override { return m_open; }
    int GetState() const { return m_state; }
    const std::vector<CurrencyProduct*>& GetVisibleList() const { return m_visible; }
    bool GetGoldPayment() const { return m_goldPayment; }

  private:
    // The product tab: 0 all, 1 leaf, 2 blue, 3 soul.
    static int s_tab;
    // Every product of the last list reply, in reply order.
    static std::vector<std::unique_ptr<CurrencyProduct>> s_products;
    // When the waiting report is sent again (game-clock seconds); 0 for none. Outlives the
    // shop.
    static double s_resultRetryTime;

    // Reports the selected product to the game server and keeps a copy until it answers.
    void SendPurchaseResult();
    // While the report waits: its resend, then the server's verdict.
    void UpdatePurchaseResult();
    void SettlePurchase(SalesPurchaseReport::Answer* answer);
    // The product a paid store purchase completed: the list's product of the reporter's
    // completed index, else the selected one.
    void SelectBoughtProduct();
    bool TakeStoreResult();
    void AdvanceTweens();
    void TakeListReply();
    void StepState();
    void SendListRequest();
    void PickPayment();
    void LayOut();
    void InitScroll();
    bool ParseList(const TiXmlElement* server);
    void MarkPayment();
    bool Passes(const CurrencyProduct& product, bool tabOnly) const;
    void PollMessageBox();
    void PollConfirmation();
    void Confirm();
    void PayWithLeaf();
    void BeginClose();
    void UpdateClosing();
    void OpenPendingConfirmation();
    void ShowMessage(const char* text);
    void OpenIndicator();
    void ClosePopup(int* handle);
    void TapAt(double x, double y);
    std::string ConfirmationText(const CurrencyProduct& product) const;
    std::string PriceLine(const CurrencyProduct& product) const;
    void DrawRow(CurrencyProduct* product, double centreX, double centreY, double rowWidth);
    // "$4.05": the dollar mark, the dollars, a point and two-digit cents, centred on centreX.
    void DrawDollarPrice(int32_t cents, double centreX, float y);
    bool InListArea(double x, double y) const;
    double RowWidth() const;

    SpriteDataManager* m_sheet = nullptr;
    SpriteDataManager* m_topBar = nullptr;
    SpriteDataManager* m_icons = nullptr;
    std::string m_listUrl;
    int m_state = kRequest;
    int m_message = -1;
    int m_confirmation = -1;
    int m_indicator = -1;
    std::unique_ptr<Scroll> m_scroll;
    std::vector<CurrencyProduct*> m_visible;
    CurrencyProduct* m_selected = nullptr;
    bool m_open = true;
    bool m_closeRequested = false;
    bool m_closedByButton = false;
    bool m_offerLeafAfterShortage = false;
    bool m_waitingForResult = false;
    bool m_closed = false;
    bool m_goldPayment = false;
    bool m_fade = false;
    bool m_spare = false;
    double m_listArea[4] = {0.0, 0.0, 0.0, 0.0};
    double m_totalWidth = 0.0;
    double m_pressX = 0.0;
    double m_pressY = 0.0;
    double m_dragAccumulator = 0.0;
    bool m_dragged = false;
    std::string m_pendingConfirmation;
    Tween m_listOffset;
    Tween m_background;
    Tween m_openClose;
    Tween m_spareTween;
    SalesPurchaseReport m_report;
};
