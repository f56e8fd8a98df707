#pragma once
// The result screen's item rewards: keeping entries against the free bag places, the space
// messages, buying more places, and settling the keep-or-sell choices from the game
// server's reply or on the device. The requests themselves are the scene's: the page says
// which one its popups asked for.

#include "game/battle/result/ResultRewardEntry.h"

#include <memory>
#include <vector>

class ItemData;
class SceneResult;
class TiXmlElement;

class ResultItemsPage {
  public:
    using Entries = std::vector<std::unique_ptr<ResultRewardEntry>>;

    explicit ResultItemsPage(SceneResult& scene);

    // Free places of the bag and its capacity as the player data holds them.
    void CountFreeSlots();
    // One entry per incoming item; each adds a slot and its gap to the row's width.
    void BuildEntries(double slotWidth);
    // Keeps the entry, or every entry left when it is null; false when the bag is too small.
    bool Keep(ResultRewardEntry* entry);
    bool HasUnkept() const;
    // Asks before leaving with entries not kept (once the player has not said never
    // again); true while the question is open.
    bool ConfirmUnselected();
    // The space messages, the shop offer and the question about entries not kept; true
    // when the player confirmed the question and the choices are to be sent.
    bool UpdateMessagePopups();
    // True when places were bought and the purchase is to be sent.
    bool UpdateSlotBuyPopup();
    // The bag's message, with the slot purchase offered after its OK when asked.
    void ShowMessage(const char* text, bool offerSlotPurchase);
    // The shop's offer when the player lacks the currency for places.
    void ShowShopOffer(const char* text);
    void CloseShopOffer();

    // The server's answer to the choices: true when every entry was settled.
    bool ApplyChoices(const TiXmlElement* server);
    // The server refused the choices: its bag replaces the player's and nothing is kept.
    void RefuseChoices(const TiXmlElement* server);
    void SettleLocally();
    // The server's answer to a purchase of places; true when the bag grew (the scene puts
    // the row back to its start).
    bool ApplyPlacesReply(const TiXmlElement* server);
    // The bag grows by one purchase of places on the device.
    void BuyPlacesLocally();

    const Entries& GetEntries() const { return m_entries; }
    float GetRowWidth() const { return m_rowWidth; }
    int GetFreeSlots() const { return m_freeSlots; }
    int GetInventoryCapacity() const { return m_inventoryCapacity; }
    int GetKeptCount() const { return m_keptCount; }
    int GetSoldCount() const { return m_soldCount; }

  private:
    int OfferedSlotPurchases() const;
    bool KeepOne(ResultRewardEntry* entry);
    bool KeepAll();
    bool UpdateUnselectConfirm();
    void RebuildInventory(const TiXmlElement* server);
    void KeepSettledItem(ItemData* item, int seq);
    void DropSettledEntries(const ItemData* item);
    void ShowGrownBag();

    SceneResult& m_scene;
    Entries m_entries;
    float m_rowWidth = 0.0f;
    int m_inventoryCapacity = 0;
    int m_freeSlots = 0;
    int m_keptCount = 0;
    int m_soldCount = 0;
    bool m_offerSlotPurchase = false;
    int m_messagePopup = -1;
    int m_shopOfferPopup = -1;
    int m_unselectConfirmPopup = -1;
    int m_slotBuyPopup = -1;
};
