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
#include "game/foundation/ui/KnobGrip.h"
#include "game/items/EquimentInterface.h"
#include "game/items/InventoryBagExpansion.h"
#include "game/items/InventoryEquipping.h"
#include "game/items/InventorySale.h"
#include "game/items/InventoryUpgrade.h"
#include "game/items/ItemUpgradeInfo.h"

#include <cstdint>
#include <memory>

class ButtonObject;
class CharacterProperty;
struct ItemSellList;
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
    static constexpr int kStatCount = InventoryEquipping::kStatCount;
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
    void PrepareUpgrade(int itemSeq) { m_upgrade.Prepare(itemSeq); }
    // The wheel between an upgrade and its result, spinning from now (created when none is).
    PopupItemUpgradeRoulette* StartRoulette() { return m_upgrade.StartRoulette(); }
    bool IsRouletteShowing() const { return m_upgrade.IsRouletteShowing(); }
    PopupItemUpgradeRoulette* GetRoulette() const { return m_upgrade.GetRoulette(); }

    // The upgrade table's field readers: a little-endian 32-bit value, or `n` bytes passed
    // over, each byte added unsigned to the running sum; the cursor moves past them. The
    // caller has checked that the bytes are there.
    static int32_t ReadTableInt(const uint8_t*& cursor, uint32_t* sum);
    static void ReadTableBytes(const uint8_t*& cursor, int n, uint32_t* sum);
    void HandleUpgradePopup() { m_upgrade.HandlePopup(); }
    void RequestUpgrade(int itemSeq) { m_upgrade.Request(itemSeq); }
    void OnUpgradeReply(const TiXmlElement& server) { m_upgrade.OnReply(server); }
    void UpgradeLocally() { m_upgrade.CompleteLocally(); }
    void HandleSellPopup() { m_sale.HandlePopup(); }
    void RequestSell(int itemSeq) { m_sale.RequestSell(itemSeq); }
    void OnSellReply(const TiXmlElement& server) { m_sale.OnSellReply(server); }
    void SellLocally() { m_sale.SellLocally(); }
    // The automatic sale's proposal in its popup, or the "not_sell" box when it is empty.
    void ShowAutoSellProposal(const ItemSellList& proposal) { m_sale.ShowAutoSellProposal(proposal); }
    // Sends the held automatic sale; nothing without one.
    void RequestAutoSell() { m_sale.RequestAutoSell(); }
    void OnAutoSellReply(const TiXmlElement& server) { m_sale.OnAutoSellReply(server); }
    void AutoSellLocally() { m_sale.AutoSellLocally(); }
    // Equipping: puts the item on the shown character or takes it off.
    void ToggleEquip(int itemSeq) { m_equipping.ToggleEquip(itemSeq); }
    // The hero's item, or an army unit's: the item goes on or comes off its wearer's slot.
    void ToggleHeroEquip(ItemData& item) { m_equipping.ToggleHeroEquip(item); }
    void ToggleArmyEquip(ItemData& item) { m_equipping.ToggleArmyEquip(item); }
    void HandleAutoEquipPopup() { m_equipping.HandleAutoEquipPopup(); }
    // The five comparison values of a character record with an item (or none).
    void ComputeStats(const CharacterProperty& character, const ItemData* item, int32_t (&values)[kStatCount]) const
    {
        m_equipping.ComputeStats(character, item, values);
    }
    // Bag expansion.
    void HandleSlotBuyPopup() { m_bagExpansion.HandleSlotBuyPopup(); }
    void RequestOpenInventory();
    void OnOpenInventoryReply(const TiXmlElement& server) { m_bagExpansion.OnReply(server); }
    void OpenInventoryLocally() { m_bagExpansion.CompleteLocally(); }
    // A reply's balance; false (and one log line) when the reply lacks it.
    static bool ReadBalance(const TiXmlElement& server, const char* name, int* value);

    VtRect GetListView() const { return m_listView; }
    int GetListMargin() const { return m_listMargin; }
    VtRect GetScrollBar() const { return m_scrollBar; }
    double GetThumbOffset() const { return m_thumbOffset; }
    // The list's drawing offset: y is minus the scroll position.
    VtPoint GetScrollOffset() const { return m_scrollOffset; }
    Scroll* GetScroll() const { return m_scroll.get(); }
    bool IsDraggingThumb() const { return m_thumbGrip.IsHeld(); }
    const ItemUpgradeInfo& GetUpgradeOffer() const { return m_upgrade.GetOffer(); }
    PopupHandle GetItemPopup() const { return m_itemPopup; }
    PopupHandle GetMessagePopup() const { return m_messagePopup; }
    PopupHandle GetUpgradePopup() const { return m_upgrade.GetPopup(); }
    PopupHandle GetSalePopup() const { return m_sale.GetPopup(); }
    PopupHandle GetSlotBuyPopup() const { return m_bagExpansion.GetSlotBuyPopup(); }
    PopupHandle GetCurrencyPopup() const { return m_currencyPopup; }
    PopupHandle GetAutoEquipPopup() const { return m_equipping.GetAutoEquipPopup(); }
    const ButtonObject* GetAutoEquipButton() const { return m_autoEquipButton.get(); }
    const ButtonObject* GetAutoSellButton() const { return m_autoSellButton.get(); }
    bool HasAutoSellList() const { return m_sale.HasAutoSellList(); }
    bool IsUpgradeSucceeded() const { return m_upgrade.IsSucceeded(); }

  private:
    // The automatic buttons' frames of the page sheet.
    static constexpr int kAutoEquipAnimation = 3;
    static constexpr int kAutoSellAnimation = 5;

    friend class InventoryBagExpansion;
    friend class InventoryEquipping;
    friend class InventorySale;
    friend class InventoryUpgrade;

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
    void ClearListTouch();

    void HandleItemPopup();
    void CloseItemPopup();
    void ShowMessage(const char* textKey);
    // A toast of the text-table key; `param` picks its style.
    static void ShowToast(const char* textKey, int param);
    // The not-enough-currency box (upgrading and bag expansion) whose OK opens the currency
    // shop on that tab.
    void ShowCurrencyShort(bool blue);
    void HandleCurrencyPopup();
    void RefreshLists();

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
    KnobGrip m_thumbGrip;
    std::unique_ptr<ButtonObject> m_autoEquipButton;
    std::unique_ptr<ButtonObject> m_autoSellButton;
    StringUnit* m_autoEquipLabel = nullptr;
    StringUnit* m_autoSellLabel = nullptr;
    PopupHandle m_itemPopup = -1;
    PopupHandle m_messagePopup = -1;
    PopupHandle m_currencyPopup = -1;
    // The item of the sale or upgrade in flight; -1 for none.
    int m_pendingItem = -1;
    InventoryUpgrade m_upgrade{*this};
    InventorySale m_sale{*this};
    InventoryEquipping m_equipping{*this};
    InventoryBagExpansion m_bagExpansion{*this};
};
