// The collection screen's combine view: entering and leaving it, the materials and their
// purchase popup, the checks before a combination and its request.

#include "engine/graphics/StringManager.h"
#include "engine/graphics/StringUnit.h"
#include "game/foundation/GameAccessors.h"
#include "game/foundation/player/PetRecord.h"
#include "game/foundation/player/PlayerValues.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/popups/PopupManager.h"
#include "game/foundation/popups/PopupType.h"
#include "game/foundation/requests/HttpRequestId.h"
#include "game/foundation/requests/RequestParams.h"
#include "game/foundation/resources/SpriteDataManagerAtlas.h"
#include "game/foundation/resources/SpriteSheet.h"
#include "game/foundation/tables/GameDataTable.h"
#include "game/foundation/tables/GameTextRecord.h"
#include "game/foundation/text/TextFormat.h"
#include "game/foundation/text/TextScript.h"
#include "game/foundation/ui/Scroll.h"
#include "game/items/popups/PopupItemUpgradeRoulette.h"
#include "game/lobby/pets/PetShopPopupBuy.h"
#include "game/lobby/pets/SceneLobbyLayerPetCollection.h"

#include <cmath>
#include <string>

namespace {

// Runs the view that offers the selected pet's combination. Entering it turns the selected entry's
// material mask into a short list of entries, and the buttons and description are then built from
// that list and the entry, so a pet has to be selected first. The action button either leaves the
// view or goes through the checks on materials, currency and levels before the request goes out.
// Sending it changes neither balances nor pets; the result is applied only after the wheel has
// finished. A click on a material opens the purchase popup, filled from that material's entry.
constexpr int kCurrencyParam = 20;
constexpr int kShopButton = 11;
constexpr int kCloseBoxButton = 104;
constexpr size_t kMaxToastLength = 127;
constexpr int kDescriptionFontSize = 19;
constexpr double kScrollSpeed = 30.0;
constexpr int kLeftAligned = 0;
constexpr int kMaterialSize = 80;

// x0 is the first button's offset from the screen centre and step the distance to the next one.
// Three materials therefore stand at -97, 43 and 183 from m_cx.
struct MaterialRow {
    double x0, step;
};

// By material count.
constexpr MaterialRow kMaterialRows[] = {{0, 0}, {0, 0}, {-44, 160}, {-97, 140}, {-128, 120}};

} // namespace

// The rate is in thousandths. The product is taken in 64 bits because a large cost times 1000
// would overflow an int. A cost of 999 at rate 150 gives 849150 / 1000, so 849.
int SceneLobbyLayerPetCollection::DiscountedCost(int cost, int rate)
{
    return static_cast<int>(static_cast<int64_t>(cost) * (1000 - rate) / 1000);
}

// Rounding up can put this one above the price that is checked: 999 at rate 150 is 849.15, shown
// as 850 but checked as 849.
int SceneLobbyLayerPetCollection::ShownDiscountedCost(int cost, int rate)
{
    return static_cast<int>(std::ceil(cost * (1.0f - rate / 1000.0f)));
}

void SceneLobbyLayerPetCollection::EnterCombineView()
{
    m_combineView = true;
    // Comes before the buttons, whose number and spacing depend on m_materialCount. It reads
    // m_selected without a null check, as MakeDescription does.
    TakeMaterials();
    CreateMaterialButtons();
    // Fetched only when no sheet is held; LeaveCombineView releases it and clears the pointer,
    // which keeps the two calls paired.
    if (!m_combineSheet)
        m_combineSheet = SpriteDataManagerAtlas::GetInstance()->Get(kSheetCharacterMix);
    PlaceButtons(true);
    MakeDescription();
}

// Bits from 0 upward; at most four, later bits ignored.
void SceneLobbyLayerPetCollection::TakeMaterials()
{
    m_materialCount = 0;
    for (PetCollectionEntry*& material : m_materials)
        material = nullptr;
    const uint64_t mask = m_selected->materialMask;
    // Bit b stands for pet type b + 1, so a mask of 36 (bits 2 and 5) lists types 3 and 6 in that
    // order.
    for (int bit = 0; bit < 64 && m_materialCount < kMaxMaterials; ++bit) {
        // A type without an entry still takes a slot, as null. Code that walks the materials has
        // to test each pointer.
        if (mask & (uint64_t(1) << bit))
            m_materials[m_materialCount++] = FindEntry(bit + 1);
    }
    RecountMaterialsOwned();
}

void SceneLobbyLayerPetCollection::CreateMaterialButtons()
{
    const MaterialRow row = kMaterialRows[m_materialCount];
    // Null slots get a button too, which keeps the row's spacing; clicks on them are ignored in
    // OpenClickedMaterial.
    for (int i = 0; i < m_materialCount; ++i) {
        m_materialButtons[i] = std::make_unique<ButtonObject>();
        m_materialButtons[i]->Create(m_cx + row.x0 + row.step * i, m_cy - 12, kMaterialSize, kMaterialSize, true);
    }
}

void SceneLobbyLayerPetCollection::DestroyMaterialButtons()
{
    for (auto& button : m_materialButtons)
        button.reset();
}

void SceneLobbyLayerPetCollection::MakeDescription()
{
    // The old scroll and string go first, since m_description is a raw pointer that has to be
    // handed back to StringManager before it is overwritten.
    m_descriptionScroll.reset();
    ReleaseDescription();
    const VtRect box = m_selected->combinable ? VtRect::Make(m_cx - 95, m_cy - 152, 370, 120)
                                              : VtRect::Make(m_cx - 95, m_cy - 140, 370, 188);
    const GameTextRecord* text = GameDataTable::GetInstance()->FindGameText(m_selected->petType);
    // Laid out in a box 170 taller than the visible one, so that the measured height can show
    // whether the text overflows.
    m_description = StringManager::GetInstance()->CreateString(
        VtRect::Make(0, 0, box.width - 5, box.height + 170), text ? text->text : "", kLeftAligned,
        VtGraphic_Color::Make(1.0, 1.0, 1.0), kDescriptionFontSize, 0.0f, true);
    const double height = m_description ? m_description->GetSize().y : 0.0;
    // Text shorter than the box gets no scroll, and a null scroll is what marks it as fitting. For
    // a combinable pet the box is 120 high: a text of 150 gets a scroll set up with 150 + 20 =
    // 170.
    if (height < box.height)
        return;
    m_descriptionScroll = std::make_unique<Scroll>();
    m_descriptionScroll->Init(box.x, box.y, box.width, box.height, 0, height + 20, kScrollSpeed, true);
}

void SceneLobbyLayerPetCollection::ReleaseDescription()
{
    if (m_description)
        StringManager::GetInstance()->ReleaseString(m_description);
    // Cleared so that a second call does not release the same string again.
    m_description = nullptr;
}

void SceneLobbyLayerPetCollection::LeaveCombineView()
{
    m_combineView = false;
    SpriteDataManagerAtlas::GetInstance()->Release(kSheetCharacterMix);
    m_combineSheet = nullptr;
    PlaceButtons(false);
    m_descriptionScroll.reset();
    DestroyMaterialButtons();
    // With a count of zero the loops over materials do nothing until the view is entered again.
    m_materialCount = 0;
}

void SceneLobbyLayerPetCollection::OnCombineAction()
{
    // With nothing to combine, or the pet already owned, the same button serves as a way back to
    // the list.
    if (!m_selected || !m_selected->combinable || m_selected->ownedState == PetCollectionEntry::kOwned) {
        LeaveCombineView();
        return;
    }
    // The order matters because the last two checks report their own failure: the first one that
    // fails stops the rest, so at most one message appears. Missing materials give no message
    // here.
    if (!m_allMaterialsOwned || !HasEnoughCurrency() || !MaterialsReachLimit())
        return;
    SendCombineRequest();
}

// The check takes the discount off, truncated.
bool SceneLobbyLayerPetCollection::HasEnoughCurrency()
{
    const PlayerValues* values = UserDataManager::GetInstance()->GetPlayerValues();
    const bool leaf = m_selected->combineCurrency == PetCollectionEntry::kLeaf;
    const int price = DiscountedCost(m_selected->combineCost, m_selected->discountRate);
    // A balance equal to the price is enough. Otherwise a box with a shop and a close button
    // opens, and the function returns at once without waiting for the answer.
    if ((leaf ? values->leaf : values->blue) >= price)
        return true;
    m_currencyBox = Popups()->OpenPopup(kPopupMessageBox, kCurrencyParam, Text(leaf ? "buy_not_leaf" : "buy_not_blue"));
    Popups()->AddButton(m_currencyBox, kShopButton);
    Popups()->AddButton(m_currencyBox, kCloseBoxButton);
    return false;
}

// A material the player's pets lack fails like one below the limit.
bool SceneLobbyLayerPetCollection::MaterialsReachLimit()
{
    for (int i = 0; i < m_materialCount; ++i) {
        if (!m_materials[i])
            continue;
        const PetRecord* pet = UserDataManager::GetInstance()->FindPet(m_materials[i]->petType);
        // Levels come from the player's own pet records, not from the collection entries. The
        // first material that fails ends the loop, so one toast is shown however many are too low.
        if (pet && pet->petLevel >= m_limitLevel)
            continue;
        std::string text = TextFormat::Fill(Text("petmix_lv_fail"), {m_limitLevel});
        if (text.size() > kMaxToastLength)
            text.resize(kMaxToastLength);
        ShowToast(text.c_str(), PopupManager::kTextSize);
        return false;
    }
    return true;
}

void SceneLobbyLayerPetCollection::SendCombineRequest()
{
    RequestParams params;
    params.SetInt("seq", UserDataManager::GetInstance()->GetUserSeq());
    // The server gets the mask itself as a signed decimal: 36 is sent as "36", and a mask with bit
    // 63 set as a negative number.
    params.Set("petdata", std::to_string(static_cast<int64_t>(m_selected->materialMask)).c_str());
    SendRequest(HP_PETDECK_MIX, "pet_combine.php", params);
}

// False while the wheel turns; the result is applied once it has stopped.
bool SceneLobbyLayerPetCollection::UpdateRoulette()
{
    // Returns true on every frame that starts with a wheel, including the one that applies the
    // result.
    if (!m_roulette)
        return false;
    m_roulette->Update();
    if (m_roulette->IsFinished())
        ApplyCombineResult();
    return true;
}

void SceneLobbyLayerPetCollection::OpenClickedMaterial()
{
    for (int i = 0; i < m_materialCount; ++i) {
        if (!m_materialButtons[i] || !m_materialButtons[i]->IsClicked() || !m_materials[i])
            continue;
        const PetCollectionEntry& material = *m_materials[i];
        m_purchasePopup = Popups()->OpenPopup(kPopupPetShopBuy, PopupManager::kTextSize, "");
        auto* popup = Popups()->FindPopupAs<PetShopPopupBuy>(m_purchasePopup, kPopupPetShopBuy);
        if (!popup)
            return;
        // An owned material, or one without a purchase currency, opens as information only; the
        // others open with the offer to buy.
        if (material.ownedState == PetCollectionEntry::kOwned ||
            material.purchaseCurrency == PetCollectionEntry::kNoCurrency)
            popup->SetupInfo(MaterialItem(material));
        else
            popup->SetupBuy(false, MaterialItem(material));
        // One popup per call, even if several buttons report a click.
        return;
    }
}

PetShopItem SceneLobbyLayerPetCollection::MaterialItem(const PetCollectionEntry& material) const
{
    PetShopItem item;
    // The pet's level-one character record, the same number ShownLevelRecord gives for level 1:
    // type 3 gives 60.
    item.characterId = material.petType * 5 + 45;
    item.petType = material.petType;
    item.level = 1;
    item.contentsIndex = material.shopIndex;
    // Everything but leaf fills the blue price, even an entry without a currency, which
    // OpenClickedMaterial shows through SetupInfo.
    if (material.purchaseCurrency == PetCollectionEntry::kLeaf)
        item.leafPrice = material.purchasePrice;
    else
        item.bluePrice = material.purchasePrice;
    if (const GameTextRecord* text = GameDataTable::GetInstance()->FindGameText(material.petType))
        item.description = std::string(text->text).substr(0, PetShopItem::kMaxDescription);
    return item;
}

void SceneLobbyLayerPetCollection::TouchCombineView()
{
    if (m_selected) {
        // The arrows take touches only while the preview can move, between 1 and the pet's level.
        // At preview 3 of level 3 only the down arrow reacts, in step with the dimming in
        // DrawArrows.
        if (m_previewLevel > 1)
            m_levelDown->Touch();
        if (m_previewLevel < m_selected->level)
            m_levelUp->Touch();
    }
    m_back->Touch();
    m_action->Touch();
    if (m_descriptionScroll)
        m_descriptionScroll->Touch();
    for (int i = 0; i < m_materialCount; ++i) {
        if (m_materialButtons[i])
            m_materialButtons[i]->Touch();
    }
}
