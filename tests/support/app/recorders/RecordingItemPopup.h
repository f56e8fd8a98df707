#pragma once
// An item popup for tests that keeps what the popup manager hands over to the item popups
// that act on it (re-roll item, shop entry, upgrade offer and result, the automatic
// equipment numbers, the level-up target), which the card itself ignores. Hand it to the
// manager with Open under the popup type under test.

#include "game/foundation/player/ItemData.h"
#include "game/foundation/popups/PopupItemBase.h"
#include "game/items/ItemUpgradeInfo.h"
#include "game/items/ItemUpgradeResult.h"
#include "game/items/shop/ItemShopContents.h"

#include <array>
#include <optional>

namespace testsupport {

class RecordingItemPopup : public PopupItemBase {
  public:
    struct Received {
        std::optional<ItemData> item;
        std::optional<ItemShopContents> shopContents;
        std::optional<ItemUpgradeInfo> upgradeInfo;
        std::optional<ItemUpgradeResult> result;
        std::optional<std::array<int, kAutoEquipSeqCount>> itemSeqs;
        std::optional<int> army;
        std::optional<int> skill;
    };

    // Adopted by the popup manager as a popup of that type; returns the handle.
    static int Open(int type);
    // The recording popup under the handle, or null.
    static RecordingItemPopup* Find(int handle);

    using PopupItemBase::SetItem;
    void SetItem(const ItemData& item) override { m_received.item = item; }
    void SetUpgradeInfo(const ItemUpgradeInfo& info) override { m_received.upgradeInfo = info; }
    void SetResult(const ItemUpgradeResult& result) override { m_received.result = result; }
    void SetShopContents(const ItemShopContents& contents) override { m_received.shopContents = contents; }
    void SetItems(const int (&itemSeqs)[kAutoEquipSeqCount]) override;
    void SetArmy(int index) override { m_received.army = index; }
    void SetSkill(int index) override { m_received.skill = index; }

    const Received& Got() const { return m_received; }

  private:
    Received m_received;
};

} // namespace testsupport
