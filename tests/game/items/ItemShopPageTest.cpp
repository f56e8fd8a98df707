#include "game/foundation/player/InventoryRecord.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/popups/PopupManager.h"
#include "game/foundation/tables/ItemProperty.h"
#include "game/foundation/tables/ItemPropertyManager.h"
#include "game/items/EquipmentItem.h"
#include "game/items/EquipmentShop.h"
#include "game/items/EquipmentTabButton.h"
#include "game/items/Item.h"
#include "game/items/ItemShopContents.h"
#include "tests/support/app/LobbyTestEnvironment.h"
#include "tests/support/app/PopupInspector.h"
#include "tests/support/app/ScreenHostScene.h"
#include "tests/support/player/PlayerStateBuilder.h"
#include "tests/support/tables/ItemShopContentsFile.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

namespace itemshoppagetest {

using testsupport::ItemShopContentsFile;
using testsupport::LobbyTestEnvironment;
using testsupport::PopupInspector;
using testsupport::PopupListing;
using testsupport::ScreenHostScene;

constexpr int kHero = EquimentInterface::kHeroTab;
constexpr int kArmyUnit = 3;

// An army item property whose class mask is `mask`.
void AddArmyProperty(int kind, int16_t index, int32_t mask)
{
    ItemProperty property;
    property.kind = kind;
    property.index = index;
    property.groupMask = mask;
    ItemPropertyManager::GetInstance()->AddItemProperty(&property);
}

// The shop page hosted as its lobby screen hosts it.
class ItemShopPage : public ::testing::Test {
  protected:
    void SetUp() override
    {
        m_scene = ScreenHostScene::Install();
        ASSERT_NE(nullptr, m_scene);
        UserDataManager::GetInstance()->GetPlayerValues()->level = 20;
        UserDataManager::GetInstance()->GetInventory(0)->capacity = 10;
    }
    void TearDown() override
    {
        m_scene->Host(static_cast<EquimentInterface*>(nullptr));
        page.reset();
        ScreenHostScene::Uninstall();
    }

    void Write(const ItemShopContentsFile& file)
    {
        std::string error;
        ASSERT_TRUE(file.WriteInto(env.SaveFolder(), &error)) << error;
    }
    // Three hero entries (kinds 0, 2, 4) and army entries 51 (kind 5) and 61 (kind 6) for
    // unit 3 only, 52 for no unit.
    void WriteCatalogue()
    {
        AddArmyProperty(5, 1, 1 << kArmyUnit);
        AddArmyProperty(6, 1, 1 << kArmyUnit);
        AddArmyProperty(5, 2, 0);
        Write(ItemShopContentsFile()
                  .Add(ItemShopContentsFile::Row(11, 0, 1))
                  .Add(ItemShopContentsFile::Row(12, 2, 1))
                  .Add(ItemShopContentsFile::Row(13, 4, 1))
                  .Add(ItemShopContentsFile::Row(51, 5, 1))
                  .Add(ItemShopContentsFile::Row(52, 5, 2))
                  .Add(ItemShopContentsFile::Row(61, 6, 1)));
    }
    void Open(int tab)
    {
        page = std::make_unique<EquipmentShop>();
        page->Init(tab, false);
        m_scene->Host(page.get());
        env.Frame(*m_scene);
    }
    VtPoint CardCentre(int index) const
    {
        const VtRect rect = page->GetSubTab(page->GetSelectedSubTab())->GetCard(index)->GetRect();
        const VtRect view = page->GetGridView();
        return VtPoint::Make(view.x + page->GetGridMargin() + page->GetScrollPosition().x + rect.x + rect.width / 2,
                             view.y + page->GetScrollPosition().y + rect.y + rect.height / 2);
    }

    LobbyTestEnvironment env;
    std::unique_ptr<EquipmentShop> page;

  private:
    ScreenHostScene* m_scene = nullptr;

  protected:
    void Tap(VtPoint at) { env.Tap(*m_scene, at); }
    void Frame() { env.Frame(*m_scene); }
};

TEST_F(ItemShopPage, WithoutTheCatalogueThePageIsNotReadyAndItsGridTakesNoTouch)
{
    Open(kHero);
    EXPECT_FALSE(page->IsReady());
    ASSERT_GT(page->GetSubTabCount(), 0) << "the sub-tabs are built from the empty lists";
    Tap(CardCentre(0));
    EXPECT_EQ(0, PopupManager::GetInstance()->GetCount());
    EXPECT_EQ(-1, page->GetPurchasePopup());
}

TEST_F(ItemShopPage, WhileTheWheelTurnsTouchesDoNothingAndPopupsAreNotPolled)
{
    WriteCatalogue();
    testsupport::OwnedItemSpec worn;
    worn.kind = 2;
    worn.seq = 70;
    worn.wornBy = kHero;
    testsupport::PlayerStateBuilder().OwnedItem(worn);
    Open(kHero);

    // The worn item's slot card opens its detail popup.
    const VtRect slot = page->GetSlotCard(2)->GetRect();
    const VtRect panel = page->GetPanelRect();
    Tap(VtPoint::Make(panel.x + slot.x + slot.width / 2, panel.y + slot.y + slot.height / 2));
    const PopupHandle detail = page->GetItemPopup();
    ASSERT_NE(-1, detail);
    EXPECT_EQ(70, PopupManager::GetInstance()->GetItemSeq(detail));

    page->StartRoulette();
    ASSERT_TRUE(PopupInspector::ClickButton(detail, 104));
    Frame();
    EXPECT_EQ(detail, page->GetItemPopup()) << "the page polled its popups while the wheel turned";
    Tap(CardCentre(0));
    EXPECT_TRUE(page->Touch());
    EXPECT_EQ(-1, page->GetPurchasePopup());
}

} // namespace itemshoppagetest
