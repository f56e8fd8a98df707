#pragma once
// The inventory page of the equipment screen: on the page base it adds the inventory tab (every
// owned item), a five-column list that scrolls with a knob, the automatic equip and sell
// buttons, the item popup and what its buttons start: equipping by hand, selling one item or
// a proposed set, upgrading with the offer read from the upgrade table, and buying bag room.
// Its server requests are sent with the player's number first (a waiting local save goes up
// first), and its replies are taken by id, one per frame, never a reply of another screen;
// a request that gets no usable answer is completed on the device and saved for the next
// upload, a refusal changes nothing. The page opens on the inventory tab. Frame thread only.

#include "engine/platform/system/VtPoint.h"
#include "engine/platform/system/VtRect.h"
#include "game/foundation/popups/PopupManager.h"
#include "game/items/EquimentInterface.h"
#include "game/items/ItemUpgradeInfo.h"

#include <cstdint>
#include <memory>

class AutoEquimentSimulation;
class ButtonObject;
class CharacterProperty;
class ItemAutoSell;
struct ItemSellList;
class ItemUpgradeTable;
class PopupItemUpgradeRoulette;
class RequestParams;
class Scroll;
class StringUnit;
class TiXmlElement;
struct RXHttpRequest;

class EquipmentItemPage : public EquimentInterface {
  public:
    static constexpr int kPopupParam = 20;
    static constexpr int kLobbyPopupParam = 24;
    static constexpr int kStatCount = 5;
    static constexpr double kThumbLift = 16.0;

    // What SendRequest can start. Only the upgrade offer is answered on the device; the
    // others go to the game server.
    enum RequestKind { kSellRequest, kUpgradeOfferRequest, kUpgradeRequest, kBagExpansionRequest, kAutoSellRequest };

    EquipmentItemPage();
    ~EquipmentItemPage() override;

    // Builds the tab, the list and its scroll, the inventory cell of the strip and the
    // automatic buttons; `reopened` is set when the page rebuilds itself. True.
    virtual bool Init(int tab, bool reopened);
    void SetTab(int tab) override;
    // How the shown character's comparison rows would change with the item popup's item.
    void UpdateComparison() override;
    void Draw() override;
    void Update() override;
    void Release() override;
    bool Touch() override;
    void HandlePopups() override;
    // The equipment screen's back button closes the page.
    void OnClose() {}

    // Release and Init on the same tab, keeping the sub-tab and the scroll position.
    void Rebuild();
    void SendRequest(RequestKind kind, int itemSeq);
    // The parameters every request of the page starts with: "seq", the player's number.
    static RequestParams BeginRequest();
    // Sends to a random game server's script; a waiting local save is uploaded first.
    static void SendGameRequest(int requestId, const char* script, const RequestParams& params);
    // Takes at most one finished reply of the page's requests and handles it.
    void PollReplies();
    void CloseMessagePopup();
    // Reads the upgrade table and opens the upgrade popup with the offer for the owned item
    // with that number, or a message box saying why there is none.
    void PrepareUpgrade(int itemSeq);
    // The wheel between an upgrade and its result, spinning from now (created when none is).
    PopupItemUpgradeRoulette* StartRoulette();
    bool IsRouletteShowing() const { return m_roulette != nullptr; }
    PopupItemUpgradeRoulette* GetRoulette() const { return m_roulette.get(); }

    // Upgrading.
    void RequestUpgrade(int itemSeq);
    void UpgradeLocally();
    // Selling.
    void RequestSell(int itemSeq);
    void SellLocally();
    // The automatic sale's proposal in its popup, or the "not_sell" box when it is empty.
    void ShowAutoSellProposal(const ItemSellList& proposal);
    // Sends the held automatic sale; nothing without one.
    void RequestAutoSell();
    void AutoSellLocally();
    // Equipping: puts the item on the shown character or takes it off.
    void ToggleEquip(int itemSeq);
    // The five comparison values of a character record with an item (or none).
    void ComputeStats(const CharacterProperty& character, const ItemData* item, int32_t (&values)[kStatCount]) const;
    // Bag expansion.
    void RequestOpenInventory();
    void OpenInventoryLocally();

    VtRect GetListView() const { return m_listView; }
    int GetListMargin() const { return m_listMargin; }
    VtRect GetScrollBar() const { return m_scrollBar; }
    double GetThumbOffset() const { return m_thumbOffset; }
    // The list's drawing offset: y is minus the scroll position.
    VtPoint GetScrollOffset() const { return m_scrollOffset; }
    Scroll* GetScroll() const { return m_scroll.get(); }
    bool IsDraggingThumb() const { return m_draggingThumb; }
    const ItemUpgradeInfo& GetUpgradeOffer() const { return m_upgradeOffer; }
    PopupHandle GetItemPopup() const { return m_itemPopup; }
    PopupHandle GetMessagePopup() const { return m_messagePopup; }
    PopupHandle GetUpgradePopup() const { return m_upgradePopup; }
    PopupHandle GetSalePopup() const { return m_salePopup; }
    PopupHandle GetSlotBuyPopup() const { return m_slotBuyPopup; }
    PopupHandle GetCurrencyPopup() const { return m_currencyPopup; }
    PopupHandle GetAutoEquipPopup() const { return m_autoEquipPopup; }
    bool HasAutoSellList() const { return m_autoSellList != nullptr; }
    bool IsUpgradeSucceeded() const { return m_upgradeSucceeded; }

  private:
    void LayOutList();
    // The selected sub-tab's card grid below its tab button.
    double ContentHeight() const;
    void CreateAutoButtons();
    void CreateAutoButton(std::unique_ptr<ButtonObject>* button, StringUnit** label, int animation,
                          const char* textKey);
    void SelectTutorialCategory();
    // The current category's stage is cleared, so its hints show.
    static bool IsTutorialArmed();
    // Takes every touch while a guided step of the inventory runs; a release completes it.
    bool TutorialTouchGate();

    void OpenClickedCard();
    void OpenClickedSlotCard();
    void OpenItemPopup(const ItemData& item, int mode);
    void UpdateScrollBar();
    void UpdateRoulette();
    void TrackThumb();
    void DragThumb();
    void ClearListTouch();

    void HandleItemPopup();
    void HandleUpgradePopup();
    void CloseItemPopup();
    void ClosePopupHandle(PopupHandle* handle);
    void ShowMessage(const char* textKey);
    // A toast of the text-table key; `param` picks its style.
    static void ShowToast(const char* textKey, int param);
    // The not-enough-currency box whose OK opens the currency shop on that tab.
    void ShowCurrencyShort(bool blue);
    void RefreshLists();

    // Upgrading.
    void StartUpgrade(int itemSeq);
    void OnUpgradeReply(const TiXmlElement& server);
    void FinishRoulette();
    // Selling.
    void SellFromItemPopup();
    // False when the sale is refused and the rest of the frame's update is skipped.
    bool UpdateAutoSellButton();
    void TakeAutoSellProposal();
    void HandleSellPopup();
    void OnSellReply(const TiXmlElement& server);
    void OnAutoSellReply(const TiXmlElement& server);
    // Adds the credited amount when the new total agrees with it, else takes the total.
    static void ApplyBlueUpdate(int credited, const TiXmlElement& server);
    static bool MaySell();
    // Equipping.
    void ToggleHeroEquip(ItemData& item);
    void ToggleArmyEquip(ItemData& item);
    void ShowSlotItem(int kind, const ItemData* item);
    void UpdateAutoEquipButton();
    void TakeAutoEquipResult();
    void HandleAutoEquipPopup();
    // Bag expansion.
    void OpenSlotBuy();
    void HandleSlotBuyPopup();
    void HandleCurrencyPopup();
    void OnOpenInventoryReply(const TiXmlElement& server);
    void ShowGrownBag();
    // A reply's balance; false (and one log line) when the reply lacks it.
    static bool ReadBalance(const TiXmlElement& server, const char* name, int* value);
    // Null when the offer can be made, else the key of the reason.
    static const char* BuildOffer(const ItemUpgradeTable& table, int itemSeq, ItemUpgradeInfo* offer);

    static RXHttpRequest* TakeOwnReply();
    void HandleReply(const RXHttpRequest& reply);
    // What the sale, upgrade and bag expansion flows do on success, or on the device when the
    // server could not answer.
    void ApplyReply(int requestId, const TiXmlElement& server);
    void CompleteLocally(int requestId);
    void ShowRefusal(int requestId, const char* textKey);

    void DrawThumb();
    void DrawAutoButtons();
    void DrawAutoButton(ButtonObject& button, StringUnit* label, int animation);
    void DrawList();
    void DrawTutorialHints();

    int m_listMargin = 0;
    VtRect m_listView;
    std::unique_ptr<Scroll> m_scroll;
    VtPoint m_scrollOffset;
    VtRect m_scrollBar;
    double m_thumbOffset = -kThumbLift;
    bool m_draggingThumb = false;
    std::unique_ptr<ButtonObject> m_autoEquipButton;
    std::unique_ptr<ButtonObject> m_autoSellButton;
    StringUnit* m_autoEquipLabel = nullptr;
    StringUnit* m_autoSellLabel = nullptr;
    std::unique_ptr<PopupItemUpgradeRoulette> m_roulette;
    ItemUpgradeInfo m_upgradeOffer;
    PopupHandle m_itemPopup = -1;
    PopupHandle m_messagePopup = -1;
    PopupHandle m_upgradePopup = -1;
    PopupHandle m_salePopup = -1;
    PopupHandle m_slotBuyPopup = -1;
    PopupHandle m_currencyPopup = -1;
    PopupHandle m_autoEquipPopup = -1;
    int m_pendingItem = -1;
    std::unique_ptr<ItemSellList> m_autoSellList;
    bool m_upgradeSucceeded = false;
    std::unique_ptr<AutoEquimentSimulation> m_autoEquip;
    std::unique_ptr<ItemAutoSell> m_autoSell;
};
