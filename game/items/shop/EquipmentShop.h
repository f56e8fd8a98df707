#pragma once
// The item shop page: for the hero or one army unit, a row of sub-tabs (all kinds, then one
// per kind) over a grid of the shop's entries, five per row, scrolled with a knob; tapping an
// entry opens the purchase popup and the comparison rows show what it would change against
// the item the character wears. The catalogue is the contents of "/bin/sicl.bin", read by the
// first page that opens in a run and shared by every page after it (a file that fails its
// check leaves the catalogue empty until the program restarts; a missing file is tried again
// by the next page, and the page stays not ready: no grid touches). The page also runs the
// item shop guide. While a result wheel turns the page only turns it.
// Purchases: a shop entry, a bag expansion when the bag is full and the re-roll of the options
// of the item just bought each go to the game server (a waiting local save is uploaded first)
// and complete on the device when the server cannot be reached; the page takes only the
// replies of its own requests, one per frame. Frame thread only.

#include "engine/platform/system/VtPoint.h"
#include "engine/platform/system/VtRect.h"
#include "game/foundation/player/ItemData.h"
#include "game/foundation/popups/PopupManager.h"
#include "game/foundation/ui/KnobGrip.h"
#include "game/items/EquimentInterface.h"
#include "game/items/shop/EquipmentShopPurchase.h"
#include "game/items/shop/ItemShopContents.h"

#include <memory>

class PopupItemUpgradeRoulette;
class Scroll;
class Tween;
struct RXHttpRequest;

class EquipmentShop : public EquimentInterface {
  public:
    static constexpr int kPopupParam = 20;
    static constexpr int kGuideCategory = 6;
    static constexpr int kMessageBoxParam = 24;
    static constexpr int kMaxBagExpansions = 9;

    EquipmentShop();
    ~EquipmentShop() override;

    void BuildHeroAllTab(double cardWidth, double cardHeight, SpriteDataManager* iconSheet) override;
    void BuildHeroKindTabs(double cardWidth, double cardHeight, SpriteDataManager* iconSheet) override;
    void BuildArmyAllTab(double cardWidth, double cardHeight, SpriteDataManager* iconSheet) override;
    void BuildArmyKindTabs(double cardWidth, double cardHeight, SpriteDataManager* iconSheet) override;
    void SetTab(int tab) override;
    // Bonuses: the selected entry's values minus those of the item worn in its kind.
    void UpdateComparison() override;
    void Draw() override;
    void Update() override;
    void Release() override;
    bool Touch() override;
    // The purchase, bag expansion and re-roll popups, the message box and the not-enough box.
    void HandlePopups() override;
    // With `slideIn` the page rises from below the screen over a second. True.
    virtual bool Init(int tab, bool slideIn);

    // Reads the catalogue unless a page already did, then rebuilds the sub-tabs and marks the
    // page ready; a missing file leaves the page not ready.
    void ReadItemShopContentsList();
    bool IsReady() const { return m_ready; }
    // The wheel between a purchase and its item, spinning from now (created when none is).
    PopupItemUpgradeRoulette* StartRoulette();
    bool IsRouletteShowing() const { return m_roulette != nullptr; }

    // The first entry with that shop number, kinds 0 to 6 in turn; null for none and for -1.
    static const ItemShopContents* FindShopContents(int shopSequenceNumber);
    static int GetShopContentsCount(int kind);
    static const ItemShopContents* GetShopContents(int kind, int position);
    // Forgets the catalogue; the next page reads it from its file again.
    static void ClearShopContents();

    // Purchase of the entry the purchase popup shows at grade 1 (blue) or 2 (leaf).
    void Buy(int purchaseGrade) { m_purchase.Buy(purchaseGrade); }
    void OfferBagExpansion() { m_purchase.OfferBagExpansion(); }
    void ConfirmBagExpansion() { m_purchase.ConfirmBagExpansion(); }
    void RequestBagExpansion() { m_purchase.RequestBagExpansion(); }
    // Re-rolls the options of the item the re-roll popup shows; the item stays in the bag
    // until its replacement is made.
    void RequestOptionChange() { m_purchase.RequestOptionChange(); }
    // Takes at most one finished reply of the page's requests and handles it.
    void DispatchResponses() { m_purchase.DispatchResponses(); }
    void OnBuyReply(const RXHttpRequest& reply) { m_purchase.OnBuyReply(reply); }
    void OnOptionChangeReply(const RXHttpRequest& reply) { m_purchase.OnOptionChangeReply(reply); }
    void OnOpenInventoryReply(const RXHttpRequest& reply) { m_purchase.OnOpenInventoryReply(reply); }
    // Completions on the device, written to the local save.
    void BuyLocally() { m_purchase.BuyLocally(); }
    void ChangeOptionLocally() { m_purchase.ChangeOptionLocally(); }
    void OpenInventoryLocally() { m_purchase.OpenInventoryLocally(); }
    static int GetBagExpansionCount() { return EquipmentShopPurchase::GetBagExpansionCount(); }
    // The price of the next expansion, in blue or in leaf, from the player's price words.
    static int GetBagExpansionPrice(bool* blue) { return EquipmentShopPurchase::GetBagExpansionPrice(blue); }

    int GetPurchaseGrade() const { return m_purchase.GetPurchaseGrade(); }
    int GetChargedPrice() const { return m_purchase.GetChargedPrice(); }
    int GetLastNewItemSeq() const { return m_purchase.GetLastNewItemSeq(); }
    const ItemData& GetNewItem() const { return m_purchase.GetNewItem(); }
    PopupItemUpgradeRoulette* GetRoulette() const { return m_roulette.get(); }
    PopupHandle GetMessagePopup() const { return m_purchase.GetMessagePopup(); }
    PopupHandle GetShortBox() const { return m_purchase.GetShortBox(); }
    PopupHandle GetBagExpansionPopup() const { return m_purchase.GetBagExpansionPopup(); }
    PopupHandle GetNetworkIndicator() const { return m_purchase.GetNetworkIndicator(); }

    VtRect GetGridView() const { return m_gridView; }
    int GetGridMargin() const { return m_gridMargin; }
    VtRect GetTrack() const { return m_track; }
    VtPoint GetThumbOffset() const { return m_thumbOffset; }
    VtPoint GetScrollPosition() const { return m_scrollPosition; }
    Scroll* GetScroll() const { return m_scroll.get(); }
    PopupHandle GetItemPopup() const { return m_itemPopup; }
    PopupHandle GetPurchasePopup() const { return m_purchase.GetPurchasePopup(); }
    PopupHandle GetOptionPopup() const { return m_purchase.GetOptionPopup(); }

  private:
    // Button ids of the shop's popups.
    static constexpr int kOkButton = 11;
    static constexpr int kCloseButton = 104;
    // The kind tab the guide points at.
    static constexpr int kGuideKindTab = 3;

    void LayoutPage();
    void RebuildTabs();
    // The sub-tab's card grid below its button, as the scroll's content height.
    void SetContentFromSubTab(int index);
    void StartGuide();
    void AddShopCard(EquipmentTabButton* subTab, const ItemShopContents* entry, double cardWidth, double cardHeight,
                     SpriteDataManager* iconSheet);
    // An army unit wears an entry whose property's class mask holds the unit's bit.
    bool IsWornByTab(const ItemShopContents& entry) const;
    void AddArmyEntries(EquipmentTabButton* subTab, int kind, double cardWidth, double cardHeight,
                        SpriteDataManager* iconSheet);

    // False while the wheel still turns.
    bool UpdateRoulette();
    void UpdateScrollBar();
    void OpenClickedSlotCard();
    void OpenClickedEntry();
    bool IsGuideArmed() const;
    bool IsPageGuideShown() const;
    bool TouchGuide();

    void DrawGrid();
    void DrawGridGuide();

    bool m_ready = false;
    PopupHandle m_itemPopup = -1;
    VtPoint m_scrollPosition;
    std::unique_ptr<Tween> m_slideIn;
    VtRect m_track;
    VtPoint m_thumbOffset;
    KnobGrip m_barGrip;
    VtRect m_gridView;
    int m_gridMargin = 0;
    std::unique_ptr<Scroll> m_scroll;
    std::unique_ptr<PopupItemUpgradeRoulette> m_roulette;
    EquipmentShopPurchase m_purchase{*this};
};
