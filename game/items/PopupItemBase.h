#pragma once
// The item-card popup and the base of the item popups. In this form it keeps what the
// manager hands it (item, sequence number, target, contents) for its owner to read back;
// the card, its buttons and their clicks come with the item screens, so no click is
// reported yet. Hand-overs that an item popup class takes as its own are virtual.

#include "game/foundation/player/ItemData.h"
#include "game/foundation/popups/PopupBase.h"
#include "game/items/ItemShopContents.h"
#include "game/items/ItemUpgradeInfo.h"
#include "game/items/ItemUpgradeResult.h"

#include <array>
#include <cstdint>
#include <optional>

class PopupItemBase : public PopupBase {
public:
    static constexpr int kAutoEquipSeqCount = 10;

    // The arguments of SetItem (kind, index, seq, extra, mode).
    struct ItemCall {
        int kind = 0;
        int index = 0;
        int seq = -1;
        int extra = 0;
        int mode = 0;
    };
    enum class Target { kNone, kArmy, kSkill };
    // Everything the popup was handed so far.
    struct HandOvers {
        std::optional<ItemData> ownedItem;
        std::optional<ItemCall> itemCall;
        std::optional<ItemData> item;
        std::optional<ItemShopContents> shopContents;
        std::optional<ItemUpgradeInfo> upgradeInfo;
        std::optional<ItemUpgradeResult> result;
        std::optional<std::array<int, kAutoEquipSeqCount>> itemSeqs;
        int buttonId = -1;
        bool buttonsCreated = false;
        Target target = Target::kNone;
        int targetIndex = -1;
    };

    PopupItemBase() = default;

    // Gives the first button other than the close button this id.
    void SetButtonId(int id) { m_handOvers.buttonId = id; }
    // Consumes the click.
    virtual bool IsButtonClicked(int id);
    // The item's database sequence number; -1 for a table item.
    int GetItemSeq() const { return m_itemSeq; }
    void SetItemSeq(int seq) { m_itemSeq = seq; }
    // An item record the caller holds; the card keeps sequence number -1.
    void SetOwnedItem(const ItemData& item) { m_handOvers.ownedItem = item; }
    // A table item (seq -1) or the owned item with that sequence number; mode is 1, 0 or -1.
    void SetItem(int kind, int index, int seq, int extra, int8_t mode);
    virtual void SetItem(const ItemData& item) { m_handOvers.item = item; }
    void CreateButtons() { m_handOvers.buttonsCreated = true; }
    virtual void SetUpgradeInfo(const ItemUpgradeInfo& info) { m_handOvers.upgradeInfo = info; }
    virtual void SetResult(const ItemUpgradeResult& result) { m_handOvers.result = result; }
    virtual void SetShopContents(const ItemShopContents& contents) { m_handOvers.shopContents = contents; }
    // The hero's five item sequence numbers before the automatic equipment pass, then the five after.
    virtual void SetItems(const int (&itemSeqs)[kAutoEquipSeqCount]);
    virtual void SetArmy(int index);
    virtual void SetSkill(int index);

    const HandOvers& GetHandOvers() const { return m_handOvers; }

private:
    int m_itemSeq = -1;
    HandOvers m_handOvers;
};
