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
#include "game/items/shop/ItemShopContents.h"

#include <initializer_list>
#include <memory>

class PopupItemUpgradeRoulette;
class Scroll;
class TiXmlDocument;
class TiXmlElement;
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
    void Buy(int purchaseGrade);
    void OfferBagExpansion();
    void ConfirmBagExpansion();
    void RequestBagExpansion();
    // Re-rolls the options of the item the re-roll popup shows; the item stays in the bag
    // until its replacement is made.
    void RequestOptionChange();
    // Takes at most one finished reply of the page's requests and handles it.
    void DispatchResponses();
    void OnBuyReply(const RXHttpRequest& reply);
    void OnOptionChangeReply(const RXHttpRequest& reply);
    void OnOpenInventoryReply(const RXHttpRequest& reply);
    // Completions on the device, written to the local save.
    void BuyLocally();
    void ChangeOptionLocally();
    void OpenInventoryLocally();
    static int GetBagExpansionCount();
    // The price of the next expansion, in blue or in leaf, from the player's price words.
    static int GetBagExpansionPrice(bool* blue);

    int GetPurchaseGrade() const { return m_purchaseGrade; }
    int GetChargedPrice() const { return m_chargedPrice; }
    int GetLastNewItemSeq() const { return m_lastNewItemSeq; }
    const ItemData& GetNewItem() const { return m_newItem; }
    PopupItemUpgradeRoulette* GetRoulette() const { return m_roulette.get(); }
    PopupHandle GetMessagePopup() const { return m_messagePopup; }
    PopupHandle GetShortBox() const { return m_shortBox; }
    PopupHandle GetBagExpansionPopup() const { return m_bagExpansionPopup; }
    PopupHandle GetNetworkIndicator() const { return m_networkIndicator; }

    VtRect GetGridView() const { return m_gridView; }
    int GetGridMargin() const { return m_gridMargin; }
    VtRect GetTrack() const { return m_track; }
    VtPoint GetThumbOffset() const { return m_thumbOffset; }
    VtPoint GetScrollPosition() const { return m_scrollPosition; }
    Scroll* GetScroll() const { return m_scroll.get(); }
    PopupHandle GetItemPopup() const { return m_itemPopup; }
    PopupHandle GetPurchasePopup() const { return m_purchasePopup; }
    PopupHandle GetOptionPopup() const { return m_optionPopup; }

  private:
    void LayOutPage();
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
    void DragBar();

    void DrawGrid();
    void DrawGridGuide();

    // EquipmentShopPurchase.cpp
    void HandlePurchasePopup();
    void HandleBagExpansionPopup();
    void HandleOptionPopup();
    void HandleMessagePopup();
    void HandleShortBox();
    // False (and the bag full handled) when the bag has no free place.
    bool PreCheckBag();
    void ClosePurchasePopup();
    void CloseMessagePopup();
    void ShowMessage(const char* textKey, int param);
    // The not-enough box: the currency shop opens on the tab of the missing currency.
    void ShowShortBox(const char* textKey, bool blue, bool withCancel);
    void ShowNetworkIndicator();
    void CloseNetworkIndicator();
    // The owned or incoming item with that number.
    static ItemData* FindBagItem(int seq);

    // EquipmentShopReplies.cpp
    // The entry of the selected shop number; zeroed when there is none.
    ItemShopContents SelectedEntry() const;
    // Builds the new item, hands it to a fresh re-roll popup and keeps it among the incoming
    // items; false when the item table has no such item.
    bool MakeNewItem(int seq, int kind, int index, int grade, const int (&optionTypes)[2],
                     const int (&optionValues)[2]);
    // The wheel of a hero item, with the re-roll popup hidden until it stops.
    void SpinForNewItem(int roulette, int stopCode);
    static void RollOptions(int kind, int index, int grade, int (&optionTypes)[2], int (&optionValues)[2]);
    // Takes the re-rolled item out of the bag before its replacement goes in.
    void RemoveRerolledItem();
    // Balances of a success reply; a missing element leaves its balance with a log line.
    void ApplyBalances(const TiXmlElement& server, const char* blueName, const char* leafName);
    static void RecheckAchievements(const std::initializer_list<int>& types);

    bool m_ready = false;
    PopupHandle m_messagePopup = -1;
    PopupHandle m_itemPopup = -1;
    PopupHandle m_purchasePopup = -1;
    PopupHandle m_optionPopup = -1;
    PopupHandle m_networkIndicator = -1;
    VtPoint m_scrollPosition;
    std::unique_ptr<Tween> m_slideIn;
    VtRect m_track;
    VtPoint m_thumbOffset;
    KnobGrip m_barGrip;
    VtRect m_gridView;
    int m_gridMargin = 0;
    std::unique_ptr<Scroll> m_scroll;
    std::unique_ptr<PopupItemUpgradeRoulette> m_roulette;

    PopupHandle m_bagExpansionPopup = -1;
    PopupHandle m_shortBox = -1;
    int m_selectedShopSeq = -1;
    int m_purchaseGrade = 1;
    int m_chargedPrice = 0;
    bool m_chargedInBlue = true;
    int m_lastNewItemSeq = -1;
    ItemShopContents m_boughtEntry;
    ItemData m_newItem;
    // The item whose options are being re-rolled; -1 for none.
    int m_rerolledItemSeq = -1;
    int m_rerolledItemGrade = 0;
};
