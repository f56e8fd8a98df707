/*
 * Runs the pet purchase popup: it takes one offer, reacts to its buttons and changes the
 * companion, sends a purchase or leads to the currency shop. SetupBuy or SetupInfo copies the
 * offer and prepares the sprite and text. OnUpdate turns a tap into a time in m_pendingTime, and
 * RunPendingAction acts once that time has come; 0.0 means nothing is pending. The popup does not
 * close itself but sets m_done for its opener.
 */
#include "game/lobby/pets/PetShopPopupBuy.h"

#include "engine/graphics/StringManager.h"
#include "engine/graphics/StringUnit.h"
#include "engine/platform/device/VtDevice.h"
#include "game/foundation/GameAccessors.h"
#include "game/foundation/player/PetRecord.h"
#include "game/foundation/player/PlayerValues.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/popups/PopupType.h"
#include "game/foundation/requests/HttpRequestId.h"
#include "game/foundation/requests/RXHttp.h"
#include "game/foundation/requests/RequestParams.h"
#include "game/foundation/requests/ServerList.h"
#include "game/foundation/resources/SpriteDataManager.h"
#include "game/foundation/resources/SpriteDataManagerAtlas.h"
#include "game/foundation/resources/SpriteSheet.h"
#include "game/foundation/text/TextScript.h"
#include "game/foundation/ui/ButtonObject.h"
#include "game/foundation/ui/MoneyManager.h"
#include "game/foundation/ui/Scroll.h"
#include "game/foundation/ui/TimeManager.h"
#include "game/store/CurrencyShop.h"

#include <string>

namespace {

constexpr int kBuyPetCostumeLayer = 1;
constexpr int kBuyMessageParam = 24;
constexpr int kBuyShopButton = 11;
constexpr int kBuyCloseButton = 104;
constexpr int kShopLayer = 22;
constexpr double kActionDelay = 0.25;
constexpr int kBuyDescriptionFontSize = 20;
constexpr double kDescriptionWidth = 400;
constexpr double kDescriptionHeight = 180;
constexpr double kBuyScrollSpeed = 30.0;

} // namespace

PetShopPopupBuy::PetShopPopupBuy()
{
    SpriteDataManagerAtlas* atlas = SpriteDataManagerAtlas::GetInstance();
    m_marks = atlas->Get(kSheetBlueLeaf);
    m_panel = atlas->Get(kSheetItemPopup);
    m_portrait = atlas->Get(kSheetLeafShop);
    m_popupSheet = atlas->Get(kSheetUi2);
    auto* close = new ButtonObject();
    // No area yet: DrawCloseButton places the button from the panel's size on each draw.
    close->Create(0, 0, 0, 0, true);
    SetButton(kCloseButton, close);
    const VtRect screen = VtDevice_GetScreenRect();
    m_centreX = screen.width / 2;
    m_centreY = screen.height / 2;
}

// The message box is a popup of its own and would stay open if it were not closed here. The pet's
// sprite set is given up only when a companion is selected and is of another type, so the
// companion's own set stays loaded.
PetShopPopupBuy::~PetShopPopupBuy()
{
    CloseMessageBox();
    const PetRecord* companion = UserDataManager::GetInstance()->GetSelectedPet();
    if (m_pet && companion && companion->petType != m_item.petType)
        SpriteDataManagerAtlas::GetInstance()->Delete(m_pet, true);
    StringManager* strings = StringManager::GetInstance();
    if (m_description)
        strings->ReleaseString(m_description);
    if (m_name)
        strings->ReleaseString(m_name);
}

// Drops the base window's frame, text and button, since OnDraw paints its own panel. The pointer
// is cleared so the button cannot be freed twice.
bool PetShopPopupBuy::Init(int, const char*)
{
    m_frameShown = false;
    ReleaseText();
    delete m_frameButton;
    m_frameButton = nullptr;
    return true;
}

void PetShopPopupBuy::SetupBuy(bool selectMode, const PetShopItem& item)
{
    m_selectMode = selectMode;
    m_infoOnly = false;
    CopyItem(item);
    const PetRecord* companion = UserDataManager::GetInstance()->GetSelectedPet();
    // True only in select mode; it switches the footer from select to take off and makes
    // RunPendingAction clear the companion.
    m_isSelected = selectMode && companion && companion->petType == item.petType;
    LoadPetSprite();
    auto* button = new ButtonObject();
    button->Create(0, 0, 0, 0, true);
    SetButton(selectMode ? kSelectButton : kBuyButton, button);
    MakeDescription();
}

void PetShopPopupBuy::SetupInfo(const PetShopItem& item)
{
    // m_selectMode is set as well, so DrawFooter takes its select branch and stops there on
    // m_infoOnly.
    m_infoOnly = true;
    m_selectMode = true;
    m_isSelected = false;
    CopyItem(item);
    LoadPetSprite();
    MakeDescription();
}

void PetShopPopupBuy::CopyItem(const PetShopItem& item)
{
    m_item = item;
    if (m_item.description.size() > PetShopItem::kMaxDescription)
        m_item.description.resize(PetShopItem::kMaxDescription);
    // The name is made on the first draw and then kept, so it must go when the item changes or the
    // old pet's name would stay.
    if (m_name) {
        StringManager::GetInstance()->ReleaseString(m_name);
        m_name = nullptr;
    }
}

void PetShopPopupBuy::LoadPetSprite()
{
    if (m_pet)
        return;
    m_pet = SpriteDataManagerAtlas::GetInstance()->Get(kSheetFirstPet + m_item.petType);
    // Levels count from 1 and costumes from 0, so level 3 wears costume 2. Level 0 leaves the
    // costume alone.
    if (m_pet && m_item.level > 0)
        m_pet->SetCostume(kBuyPetCostumeLayer, m_item.level - 1);
}

void PetShopPopupBuy::MakeDescription()
{
    StringManager* strings = StringManager::GetInstance();
    if (m_description)
        strings->ReleaseString(m_description);
    m_description = strings->CreateString(VtRect::Make(0, 0, kDescriptionWidth - 5, 350), m_item.description.c_str(),
                                          StringManager::kAlignLeft, VtGraphic_Color::Make(1.0, 1.0, 1.0),
                                          kBuyDescriptionFontSize, 0.0f, true);
    m_descriptionScroll.reset();
    const double height = m_description ? m_description->GetSize().y : 0.0;
    // A text less than 180 high is drawn in place. One 240 high gets a scroll with a view of 180
    // and a content height of 260.
    if (m_item.petType == 0 || height < kDescriptionHeight)
        return;
    m_descriptionScroll = std::make_unique<Scroll>();
    m_descriptionScroll->Init(m_centreX - 190, m_centreY - 40, kDescriptionWidth, kDescriptionHeight, 0, height + 20,
                              kBuyScrollSpeed, true);
}

void PetShopPopupBuy::OnUpdate()
{
    UpdateMessageBox();
    if (IsPending() && TimeManager::Now() >= m_pendingTime) {
        // Cleared before the action runs, so one tap acts once.
        m_pendingTime = 0.0;
        RunPendingAction();
        return;
    }
    if (m_descriptionScroll)
        m_descriptionScroll->Update();
    if (m_done)
        return;
    if (IsButtonClicked(kCloseButton)) {
        m_done = true;
        return;
    }
    if (IsButtonClicked(kBuyButton) || IsButtonClicked(kSelectButton))
        m_pendingTime = TimeManager::Now() + kActionDelay;
}

void PetShopPopupBuy::UpdateMessageBox()
{
    if (m_messageBox == -1)
        return;
    if (Popups()->IsButtonClicked(m_messageBox, kBuyShopButton)) {
        m_done = true;
        CloseMessageBox();
        // The shortage picks the tab, so it is reset only further down: blue opens tab 2, leaf tab
        // 1.
        CurrencyShop::SetTab(m_shortage == kBlueShort ? 2 : 1);
        MoneyManager::GetInstance()->OpenShop();
        MoneyManager::GetInstance()->SetLobbyStartLayer(kShopLayer);
        m_shortage = kNoShortage;
    } else if (Popups()->IsButtonClicked(m_messageBox, kBuyCloseButton)) {
        CloseMessageBox();
        m_shortage = kNoShortage;
    }
}

void PetShopPopupBuy::RunPendingAction()
{
    if (!m_selectMode) {
        CheckAndBuy();
        return;
    }
    if (!GetButton(kSelectButton))
        return;
    // Passing -1 takes the current companion off.
    UserDataManager::GetInstance()->SelectPet(m_isSelected ? -1 : m_item.petType);
    m_done = true;
}

// Blue first, so only one message shows when both are short.
void PetShopPopupBuy::CheckAndBuy()
{
    const PlayerValues* values = UserDataManager::GetInstance()->GetPlayerValues();
    // A price below 1 skips its check. With prices of 50 blue and 10 leaf and a player holding 60
    // and 5, blue passes and the leaf message shows.
    if (m_item.bluePrice > 0 && values->blue < m_item.bluePrice)
        ShowShortage("petshop_not_enough_blue", kBlueShort);
    else if (m_item.leafPrice > 0 && values->leaf < m_item.leafPrice)
        ShowShortage("petshop_not_enough_leaf", kLeafShort);
    else
        SendPurchase();
}

void PetShopPopupBuy::ShowShortage(const char* key, int shortage)
{
    // m_messageBox holds a single handle, so an earlier box is closed before its handle is
    // overwritten.
    CloseMessageBox();
    m_messageBox = Popups()->OpenPopup(kPopupMessageBox, kBuyMessageParam, TextScript::GetInstance()->GetText(key));
    Popups()->AddButton(m_messageBox, kBuyShopButton);
    Popups()->AddButton(m_messageBox, kBuyCloseButton);
    m_shortage = shortage;
}

void PetShopPopupBuy::CloseMessageBox()
{
    if (m_messageBox != -1)
        Popups()->ClosePopup(m_messageBox);
    m_messageBox = -1;
}

void PetShopPopupBuy::SendPurchase() const
{
    // Only the user and the contents index are sent, not the prices. m_done stays unset, so the
    // popup remains open while the reply is on its way.
    RequestParams params;
    params.SetInt("seq", UserDataManager::GetInstance()->GetUserSeq());
    params.SetInt("nContentsIDX", m_item.contentsIndex);
    const char* base = ServerList::GetInstance()->GetRandomServer();
    const std::string url = std::string(base ? base : "") + "pet_shop_contents_buy.php";
    RXHttp::GetInstance()->Request(HP_PETSHOP_BUY, url.c_str(), params);
}

bool PetShopPopupBuy::OnTouch()
{
    // Touches during the delay are dropped, so a second tap cannot restart the timer or close the
    // popup before the action runs.
    if (IsPending())
        return false;
    if (PopupWindow::OnTouch())
        return true;
    return m_descriptionScroll && m_descriptionScroll->Touch();
}
