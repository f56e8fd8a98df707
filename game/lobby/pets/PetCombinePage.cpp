/*
 * Carries a pet combination from the choice of materials to the new pet in the player's records.
 * Enter copies pointers to the material entries out of the screen's list, and the buttons, the
 * ownership flag and the final result all work from that array and its count. The screen polls the
 * page: IsReadyToCombine gates the start, StartWheel begins the show, and UpdateWheel applies the
 * result when the wheel stops. Enter, the currency check and the result read the screen's
 * selection without a null test, so a pet must be selected when they run.
 */
#include "game/lobby/pets/PetCombinePage.h"

#include "engine/graphics/StringManager.h"
#include "engine/graphics/StringUnit.h"
#include "game/foundation/GameAccessors.h"
#include "game/foundation/gamelog/GameLogManager.h"
#include "game/foundation/player/PetRecord.h"
#include "game/foundation/player/PlayerValues.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/popups/PopupManager.h"
#include "game/foundation/popups/PopupType.h"
#include "game/foundation/resources/SpriteDataManagerAtlas.h"
#include "game/foundation/resources/SpriteSheet.h"
#include "game/foundation/tables/GameDataTable.h"
#include "game/foundation/tables/GameTextRecord.h"
#include "game/foundation/text/TextFormat.h"
#include "game/foundation/ui/MoneyManager.h"
#include "game/foundation/ui/Scroll.h"
#include "game/items/popups/PopupItemUpgradeRoulette.h"
#include "game/lobby/pets/PetShopItem.h"
#include "game/lobby/pets/PetShopPopupBuy.h"
#include "game/lobby/pets/SceneLobbyLayerPetCollection.h"
#include "game/store/CurrencyShop.h"

#include <cmath>
#include <string>

namespace {

constexpr int kCurrencyParam = 20;
constexpr int kCombineShopButton = 11;
constexpr int kCombineCloseButton = 104;
constexpr size_t kMaxToastLength = 127;
constexpr int kCombineDescriptionFontSize = 19;
constexpr double kDescriptionScrollSpeed = 30.0;
constexpr int kMaterialSize = 80;
constexpr int kPetWheel = 2;
constexpr int kWheelSuccess = 1;

// x0 is the first button's offset from the screen's centre and step the distance to the next. Four
// materials land at -128, -8, 112 and 232. The table is indexed by the count, so it needs
// kMaxMaterials + 1 rows.
struct MaterialRow {
    double x0, step;
};

// By material count.
constexpr MaterialRow kMaterialRows[] = {{0, 0}, {0, 0}, {-44, 160}, {-97, 140}, {-128, 120}};

} // namespace

PetCombinePage::PetCombinePage(const SceneLobbyLayerPetCollection& screen) : m_screen(screen) {}

// Defined here because Scroll and the roulette are incomplete types in the header, and their
// unique_ptr members need the full types to delete them.
PetCombinePage::~PetCombinePage() = default;

// The rate is per mille. The product is formed in 64 bits so that a large cost cannot overflow
// before the division. A cost of 999 at rate 100 gives 899100 / 1000, which truncates to 899.
int PetCombinePage::DiscountedCost(int cost, int rate)
{
    return static_cast<int>(static_cast<int64_t>(cost) * (1000 - rate) / 1000);
}

// The same 999 at rate 100 comes to about 899.1 and is shown as 900, so the shown price can be one
// above the one HasEnoughCurrency compares.
int PetCombinePage::ShownDiscountedCost(int cost, int rate)
{
    return static_cast<int>(std::ceil(cost * (1.0f - rate / 1000.0f)));
}

void PetCombinePage::Enter()
{
    // Must be set before the materials are taken, because RecountMaterialsOwned does nothing while
    // the page is closed.
    m_open = true;
    TakeMaterials();
    CreateMaterialButtons();
    // The sheet is fetched only when none is held, since Leave releases it once.
    if (!m_sheet)
        m_sheet = SpriteDataManagerAtlas::GetInstance()->Get(kSheetCharacterMix);
    MakeDescription();
}

// Bits from 0 upward; at most four, later bits ignored.
void PetCombinePage::TakeMaterials()
{
    ClearMaterials();
    const uint64_t mask = m_screen.GetSelected()->materialMask;
    for (int bit = 0; bit < 64 && m_materialCount < kMaxMaterials; ++bit) {
        // Bit numbers start at 0 and pet types at 1, so a mask of 0x5 takes types 1 and 3. A type
        // without an entry still fills a slot with null, which keeps the combination from counting
        // as complete.
        if (mask & (uint64_t(1) << bit))
            m_materials[m_materialCount++] = m_screen.FindEntry(bit + 1);
    }
    RecountMaterialsOwned();
}

// The entries belong to the screen and the page only points at them, so these pointers must be
// dropped before the screen destroys or rebuilds its entries.
void PetCombinePage::ClearMaterials()
{
    for (PetCollectionEntry*& material : m_materials)
        material = nullptr;
    m_materialCount = 0;
}

void PetCombinePage::CreateMaterialButtons()
{
    const VtPoint centre = m_screen.GetCentre();
    const MaterialRow row = kMaterialRows[m_materialCount];
    for (int i = 0; i < m_materialCount; ++i) {
        m_materialButtons[i] = std::make_unique<ButtonObject>();
        m_materialButtons[i]->Create(centre.x + row.x0 + row.step * i, centre.y - 12, kMaterialSize, kMaterialSize,
                                     true);
    }
}

void PetCombinePage::DestroyMaterialButtons()
{
    for (auto& button : m_materialButtons)
        button.reset();
}

void PetCombinePage::MakeDescription()
{
    m_descriptionScroll.reset();
    ReleaseDescription();
    const VtPoint centre = m_screen.GetCentre();
    const PetCollectionEntry* selected = m_screen.GetSelected();
    // A combinable pet gets the short box, which ends 32 above the centre and leaves room for the
    // material buttons. Otherwise the text may run down to 48 below it.
    const VtRect box = selected->combinable ? VtRect::Make(centre.x - 95, centre.y - 152, 370, 120)
                                            : VtRect::Make(centre.x - 95, centre.y - 140, 370, 188);
    const GameTextRecord* text = GameDataTable::GetInstance()->FindGameText(selected->petType);
    // The string gets 170 more height than the visible box, so that longer text can be laid out
    // and then scrolled through.
    m_description = StringManager::GetInstance()->CreateString(
        VtRect::Make(0, 0, box.width - 5, box.height + 170), text ? text->text : "", StringManager::kAlignLeft,
        VtGraphic_Color::Make(1.0, 1.0, 1.0), kCombineDescriptionFontSize, 0.0f, true);
    const double height = m_description ? m_description->GetSize().y : 0.0;
    // Text that fits needs no scroll. Text exactly as tall as the box already gets one, with 20 of
    // extra space at the end.
    if (height < box.height)
        return;
    m_descriptionScroll = std::make_unique<Scroll>();
    m_descriptionScroll->Init(box.x, box.y, box.width, box.height, 0, height + 20, kDescriptionScrollSpeed, true);
}

void PetCombinePage::ReleaseDescription()
{
    // The string is handed back to StringManager and not deleted here. Clearing the pointer lets
    // MakeDescription and Release both call this without returning it twice.
    if (m_description)
        StringManager::GetInstance()->ReleaseString(m_description);
    m_description = nullptr;
}

void PetCombinePage::Leave()
{
    m_open = false;
    SpriteDataManagerAtlas::GetInstance()->Release(kSheetCharacterMix);
    m_sheet = nullptr;
    m_descriptionScroll.reset();
    DestroyMaterialButtons();
    // Setting the count to zero is enough to disable the old pointers, because the loops over the
    // materials stop at the count. The description string stays until the next MakeDescription or
    // Release.
    m_materialCount = 0;
}

void PetCombinePage::Release()
{
    m_descriptionScroll.reset();
    DestroyMaterialButtons();
    m_roulette.reset();
    ClearMaterials();
    ReleaseDescription();
}

bool PetCombinePage::IsReadyToCombine()
{
    // The order decides what the player sees. A missing material fails silently, a currency
    // shortfall opens the box and skips the level check, and only then can the level toast appear,
    // so one call shows at most one message.
    return m_allMaterialsOwned && HasEnoughCurrency() && MaterialsReachLimit();
}

// The check takes the discount off, truncated.
bool PetCombinePage::HasEnoughCurrency()
{
    const PetCollectionEntry* selected = m_screen.GetSelected();
    const PlayerValues* values = UserDataManager::GetInstance()->GetPlayerValues();
    // Anything other than leaf is checked against blue. With a cost of 500 and a rate of 200 the
    // price is 400, and a balance of exactly 400 passes.
    const bool leaf = selected->combineCurrency == PetCollectionEntry::kLeaf;
    const int price = DiscountedCost(selected->combineCost, selected->discountRate);
    if ((leaf ? values->leaf : values->blue) >= price)
        return true;
    m_currencyBox = Popups()->OpenPopup(kPopupMessageBox, kCurrencyParam, Text(leaf ? "buy_not_leaf" : "buy_not_blue"));
    Popups()->AddButton(m_currencyBox, kCombineShopButton);
    Popups()->AddButton(m_currencyBox, kCombineCloseButton);
    return false;
}

// A material the player's pets lack fails like one below the limit.
bool PetCombinePage::MaterialsReachLimit()
{
    const int limitLevel = m_screen.GetLimitLevel();
    for (int i = 0; i < m_materialCount; ++i) {
        if (!m_materials[i])
            continue;
        const PetRecord* pet = UserDataManager::GetInstance()->FindPet(m_materials[i]->petType);
        if (pet && pet->petLevel >= limitLevel)
            continue;
        std::string text = TextFormat::Fill(Text("petmix_lv_fail"), {limitLevel});
        if (text.size() > kMaxToastLength)
            text.resize(kMaxToastLength);
        // The first material that falls short ends the check, so several low pets still raise a
        // single toast.
        Popups()->OpenPopup(kPopupAutoText, PopupManager::kTextSize, text.c_str());
        return false;
    }
    return true;
}

void PetCombinePage::UpdateCurrencyBox()
{
    if (Popups()->IsButtonClicked(m_currencyBox, kCombineCloseButton)) {
        Popups()->ClosePopup(m_currencyBox);
        // The handle is forgotten with the popup, so later polls do not ask about a box that has
        // closed.
        m_currencyBox = -1;
    } else if (Popups()->IsButtonClicked(m_currencyBox, kCombineShopButton)) {
        Popups()->ClosePopup(m_currencyBox);
        m_currencyBox = -1;
        const PetCollectionEntry* selected = m_screen.GetSelected();
        const bool blue = selected && selected->combineCurrency == PetCollectionEntry::kBlue;
        // The tab follows the currency that ran short, 2 for blue and 1 otherwise, and is set
        // before the shop is opened.
        CurrencyShop::SetTab(blue ? 2 : 1);
        MoneyManager::GetInstance()->OpenShop();
        MoneyManager::GetInstance()->SetLobbyStartLayer(0);
    }
}

void PetCombinePage::OpenClickedMaterial(PopupHandle* purchasePopup)
{
    for (int i = 0; i < m_materialCount; ++i) {
        if (!m_materialButtons[i] || !m_materialButtons[i]->IsClicked() || !m_materials[i])
            continue;
        const PetCollectionEntry& material = *m_materials[i];
        *purchasePopup = Popups()->OpenPopup(kPopupPetShopBuy, PopupManager::kTextSize, "");
        auto* popup = Popups()->FindPopupAs<PetShopPopupBuy>(*purchasePopup, kPopupPetShopBuy);
        if (!popup)
            return;
        // An owned material, or one without a price, opens as information only. A used-up material
        // that has a price can be bought again.
        if (material.ownedState == PetCollectionEntry::kOwned ||
            material.purchaseCurrency == PetCollectionEntry::kNoCurrency)
            popup->SetupInfo(MaterialItem(material));
        else
            popup->SetupBuy(false, MaterialItem(material));
        return;
    }
}

PetShopItem PetCombinePage::MaterialItem(const PetCollectionEntry& material) const
{
    PetShopItem item;
    // Type 3, for example, maps to record 3 * 5 + 45 = 60.
    item.characterId = PetCollectionEntry::LevelOneRecord(material.petType);
    item.petType = material.petType;
    item.level = 1;
    item.contentsIndex = material.shopIndex;
    if (material.purchaseCurrency == PetCollectionEntry::kLeaf)
        item.leafPrice = material.purchasePrice;
    else
        item.bluePrice = material.purchasePrice;
    if (const GameTextRecord* text = GameDataTable::GetInstance()->FindGameText(material.petType))
        item.description = std::string(text->text).substr(0, PetShopItem::kMaxDescription);
    return item;
}

void PetCombinePage::UpdateDescription()
{
    if (m_descriptionScroll)
        m_descriptionScroll->Update();
}

void PetCombinePage::Touch()
{
    if (m_descriptionScroll)
        m_descriptionScroll->Touch();
    for (int i = 0; i < m_materialCount; ++i) {
        if (m_materialButtons[i])
            m_materialButtons[i]->Touch();
    }
}

void PetCombinePage::RecountMaterialsOwned()
{
    if (!m_open)
        return;
    // Starts from true and is cleared by any slot that is null or not owned, so a pet without
    // materials passes. A used-up material counts as not owned.
    m_allMaterialsOwned = true;
    for (int i = 0; i < m_materialCount; ++i) {
        if (!m_materials[i] || m_materials[i]->ownedState != PetCollectionEntry::kOwned)
            m_allMaterialsOwned = false;
    }
}

void PetCombinePage::StartWheel()
{
    if (!m_roulette)
        m_roulette = std::make_unique<PopupItemUpgradeRoulette>();
    m_roulette->Init();
    m_roulette->SetMode(kPetWheel);
    // The outcome is handed to the wheel in advance: it only presents the combination and does not
    // decide it.
    m_roulette->SetResult(kWheelSuccess);
}

bool PetCombinePage::UpdateWheel()
{
    if (!m_roulette)
        return false;
    m_roulette->Update();
    // ApplyCombineResult destroys the wheel, so the result is applied once and the next call
    // returns false.
    if (m_roulette->IsFinished())
        ApplyCombineResult();
    return true;
}

void PetCombinePage::ApplyCombineResult()
{
    PetCollectionEntry* selected = m_screen.GetSelected();
    selected->ownedState = PetCollectionEntry::kOwned;
    selected->level = 1;
    // Slots that stay at -1 tell the log that no material was there.
    int materialTypes[kMaxMaterials] = {-1, -1, -1, -1};
    for (int i = 0; i < m_materialCount; ++i) {
        PetCollectionEntry* material = m_materials[i];
        if (!material)
            continue;
        material->ownedState = PetCollectionEntry::kUsedUp;
        materialTypes[i] = material->petType;
        PetRecord* companion = Player()->GetSelectedPet();
        // The companion is deselected while its record still exists, before RemovePet takes that
        // pet away.
        if (companion && companion->petType == material->petType)
            companion->selected = 0;
        Player()->RemovePet(material->petType);
    }
    PetRecord pet;
    pet.dataTableId = static_cast<int16_t>(PetCollectionEntry::LevelOneRecord(selected->petType));
    pet.petType = static_cast<uint8_t>(selected->petType);
    pet.petLevel = 1;
    Player()->SetPet(pet);
    m_roulette.reset();
    GameLogManager* log = GameLogManager::GetInstance();
    // The last two arguments are the blue and the leaf cost, and only the currency used is filled
    // in. A combination without a currency is not logged.
    if (selected->combineCurrency == PetCollectionEntry::kLeaf)
        log->LogPetCombine(selected->petType, materialTypes, 0, selected->combineCost);
    else if (selected->combineCurrency == PetCollectionEntry::kBlue)
        log->LogPetCombine(selected->petType, materialTypes, selected->combineCost, 0);
}
