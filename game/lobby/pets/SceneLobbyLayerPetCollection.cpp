/*
 * Runs the lobby layer where the player browses pets, previews one at its levels and combines
 * materials into it. Init builds the controls and requests the collection. Touch passes touches to
 * the controls, while Update and ButtonActions read the resulting clicks. The list view and the
 * combine view share the same four buttons, which PlaceButtons moves, and m_combine.IsOpen()
 * decides which view gets the input. m_selected points into m_entries, so the two must be cleared
 * together.
 */
#include "game/lobby/pets/SceneLobbyLayerPetCollection.h"

#include "engine/graphics/StringManager.h"
#include "engine/platform/device/VtDevice.h"
#include "engine/platform/input/VtTouch.h"
#include "engine/platform/system/VtDebug.h"
#include "game/foundation/GameAccessors.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/popups/PopupManager.h"
#include "game/foundation/popups/PopupType.h"
#include "game/foundation/requests/HttpRequestId.h"
#include "game/foundation/requests/RXHttp.h"
#include "game/foundation/requests/RequestParams.h"
#include "game/foundation/requests/ServerList.h"
#include "game/foundation/resources/SoundId.h"
#include "game/foundation/resources/SoundManager.h"
#include "game/foundation/resources/SpriteDataManager.h"
#include "game/foundation/resources/SpriteDataManagerAtlas.h"
#include "game/foundation/resources/SpriteSheet.h"
#include "game/foundation/ui/Scroll.h"
#include "game/foundation/ui/ScrollBar.h"
#include "game/lobby/SceneLobby.h"
#include "game/lobby/pets/PetShopPopupBuy.h"

#include <algorithm>

#include <string>

namespace {

constexpr int kPetCostumeLayer = 1;
constexpr int kShopButton = 11;
constexpr double kScrollSpeed = 30.0;

void PlayButtonSound()
{
    SoundManager::GetInstance()->PlaySound(kSoundClick);
}

} // namespace

SceneLobbyLayerPetCollection::SceneLobbyLayerPetCollection(int layerId, ChangeSceneCallback callback)
    : SceneLayer(layerId, callback)
{
}

SceneLobbyLayerPetCollection::~SceneLobbyLayerPetCollection()
{
    Release();
}

bool SceneLobbyLayerPetCollection::Init()
{
    const VtRect screen = VtDevice_GetScreenRect();
    m_cx = (screen.x + screen.width) / 2;
    // The layout's centre lies 50 below the screen's: a 960 by 640 screen at the origin gives
    // (480, 370).
    m_cy = (screen.y + screen.height) / 2 + 50;
    CreateButtons();
    m_list = std::make_unique<Scroll>();
    m_list->Init(m_cx - 166, m_cy - 178, 518, 323, 0, 0, kScrollSpeed, true);
    m_bar = VtRect::Make(m_cx + 365, m_cy - 174, 13, kBarHeight);
    // -1 stands for no popup in these handles.
    m_waitIndicator = m_purchasePopup = m_messageBox = -1;
    m_combine.Init();
    m_knob = VtPoint::Make(0, 0);
    SpriteDataManagerAtlas* atlas = SpriteDataManagerAtlas::GetInstance();
    m_interface = atlas->Get(kSheetUi1);
    m_sheet = atlas->Get(kSheetCharacterList);
    m_icons = atlas->Get(kSheetCharacterShop);
    m_materialIcons = atlas->Get(kSheetPetFace);
    m_total = m_owned = m_maxLevel = 0;
    ClearEntries();
    SendCollectionRequest();
    m_replyReceived = false;
    return true;
}

void SceneLobbyLayerPetCollection::CreateButtons()
{
    m_back = std::make_unique<ButtonObject>();
    m_levelDown = std::make_unique<ButtonObject>();
    m_levelUp = std::make_unique<ButtonObject>();
    m_action = std::make_unique<ButtonObject>();
    PlaceButtons(false);
}

// The list view's places, or the combine view's.
void SceneLobbyLayerPetCollection::PlaceButtons(bool combine)
{
    // The same button objects serve both views, so a change of view must call this or touches
    // would still land on the old places.
    if (combine) {
        m_back->Create(m_cx + 274, m_cy - 238, 96, 96, false);
        m_levelDown->Create(m_cx - 327, m_cy - 224, 96, 103, false);
        m_levelUp->Create(m_cx - 214, m_cy - 224, 96, 103, false);
        m_action->Create(m_cx - 90, m_cy + 128, 189, 53, false);
        return;
    }
    m_back->Create(0, 0, 70, 70, false);
    m_levelDown->Create(m_cx - 382, m_cy - 224, 96, 103, false);
    m_levelUp->Create(m_cx - 267, m_cy - 224, 96, 103, false);
    m_action->Create(m_cx - 367, m_cy + 105, 189, 50, false);
}

// The entries are owned by m_entries and m_selected is a bare pointer to one of them, so it is
// reset along with them.
void SceneLobbyLayerPetCollection::ClearEntries()
{
    m_entries.clear();
    m_selected = nullptr;
    m_selectedIndex = m_selectedType = -1;
    m_combine.ClearMaterials();
}

// Returns the first match or null. The entry stays owned by m_entries, so the pointer is good only
// until ClearEntries.
PetCollectionEntry* SceneLobbyLayerPetCollection::FindEntry(int petType) const
{
    for (const auto& entry : m_entries) {
        if (entry->petType == petType)
            return entry.get();
    }
    return nullptr;
}

void SceneLobbyLayerPetCollection::SendCollectionRequest()
{
    RequestParams params;
    params.SetInt("seq", UserDataManager::GetInstance()->GetUserSeq());
    SendRequest(HP_PETDECK_INFOGET, "pet_dogam.php", params);
}

// Uploads a waiting local save first; shows the wait indicator.
void SceneLobbyLayerPetCollection::SendRequest(int id, const char* script, const RequestParams& params)
{
    const char* base = ServerList::GetInstance()->GetRandomServer();
    const std::string url = std::string(base ? base : "") + script;
    RXHttp::GetInstance()->RequestAfterSave(id, url.c_str(), params);
    OpenWaitIndicator();
}

void SceneLobbyLayerPetCollection::OpenWaitIndicator()
{
    // One indicator serves overlapping requests: a second request keeps the open one, and a single
    // CloseWaitIndicator removes it.
    if (m_waitIndicator == -1)
        m_waitIndicator = Popups()->OpenPopup(kPopupNetworkIndicator, PopupManager::kTextSize, "");
}

void SceneLobbyLayerPetCollection::CloseWaitIndicator()
{
    if (m_waitIndicator != -1)
        Popups()->ClosePopup(m_waitIndicator);
    m_waitIndicator = -1;
}

void SceneLobbyLayerPetCollection::ShowToast(const char* text, int param)
{
    Popups()->OpenPopup(kPopupAutoText, param, text);
}

// Replies come first, so the rest of the frame works on the new state. An open currency box then
// takes the whole frame, and in the combine view so does the wheel while UpdateWheel returns true.
void SceneLobbyLayerPetCollection::Update()
{
    DispatchReply();
    if (m_combine.GetCurrencyBox() != -1) {
        m_combine.UpdateCurrencyBox();
        return;
    }
    UpdateMessageBox();
    UpdatePurchasePopup();
    if (m_combine.IsOpen() && m_combine.UpdateWheel())
        return;
    UpdateLevelButtons();
    if (m_action->IsClicked()) {
        PlayButtonSound();
        if (m_combine.IsOpen())
            OnCombineAction();
        else if (m_selected)
            EnterCombineView();
    }
    m_combine.UpdateDescription();
    // Asked again because the action button above may just have switched the view.
    if (m_combine.IsOpen()) {
        // Gets the address of the handle, so that a popup opened there can be followed by
        // UpdatePurchasePopup.
        m_combine.OpenClickedMaterial(&m_purchasePopup);
        return;
    }
    m_list->Update();
    SelectClickedCell();
    UpdateKnob();
}

void SceneLobbyLayerPetCollection::UpdateMessageBox()
{
    if (m_messageBox == -1 || !Popups()->IsButtonClicked(m_messageBox, kShopButton))
        return;
    Popups()->ClosePopup(m_messageBox);
    m_messageBox = -1;
}

// The popup may have deleted the pet set the preview draws: the preview is taken again.
void SceneLobbyLayerPetCollection::UpdatePurchasePopup()
{
    if (m_purchasePopup == -1)
        return;
    auto* popup = Popups()->FindPopupAs<PetShopPopupBuy>(m_purchasePopup, kPopupPetShopBuy);
    // A popup that can no longer be found counts as finished, so its handle is cleared too.
    if (popup && !popup->IsDone())
        return;
    Popups()->ClosePopup(m_purchasePopup);
    m_purchasePopup = -1;
    // Dropped without a Delete, since the popup may already have deleted this set.
    m_preview = nullptr;
    LoadPreviewSprite();
}

// The level has no limit check here: TouchList and TouchCombineView pass touches to a button only
// while its step stays between 1 and the pet's level. If both were clicked, up wins.
void SceneLobbyLayerPetCollection::UpdateLevelButtons()
{
    const bool down = m_levelDown->IsClicked();
    const bool up = m_levelUp->IsClicked();
    if (!down && !up)
        return;
    PlayButtonSound();
    m_previewLevel += up ? 1 : -1;
    // Costumes count from 0, so preview level 3 wears costume 2; the lower bound keeps level 0 at
    // costume 0.
    if (m_preview)
        m_preview->SetCostume(kPetCostumeLayer, std::max(m_previewLevel - 1, 0));
}

void SceneLobbyLayerPetCollection::SelectClickedCell()
{
    for (const auto& entry : m_entries) {
        if (entry->button->IsClicked()) {
            Select(entry.get());
            return;
        }
    }
}

void SceneLobbyLayerPetCollection::Select(PetCollectionEntry* entry)
{
    m_selected = entry;
    m_selectedIndex = entry->index;
    m_selectedType = entry->petType;
    m_selectedLevel = entry->level;
    m_previewLevel = entry->level;
    // The old set is given back before the new one is loaded, as m_preview holds only one.
    if (m_preview)
        SpriteDataManagerAtlas::GetInstance()->Delete(m_preview, false);
    m_preview = nullptr;
    LoadPreviewSprite();
}

void SceneLobbyLayerPetCollection::LoadPreviewSprite()
{
    if (!m_selected)
        return;
    m_preview = SpriteDataManagerAtlas::GetInstance()->Get(kSheetFirstPet + m_selected->petType);
    if (m_preview)
        m_preview->SetCostume(kPetCostumeLayer, std::max(m_selected->level - 1, 0));
}

double SceneLobbyLayerPetCollection::ScrollRange() const
{
    return ScrollBar::Range(m_list->GetContentSize().y, m_list->GetViewSize().y);
}

// The reverse of DragScrollBar: the list's offset sets the knob, measured from the top of the bar.
// A list scrolled halfway puts it at half of kBarHeight.
void SceneLobbyLayerPetCollection::UpdateKnob()
{
    m_knob.y =
        ScrollBar::Fraction(m_list->GetOffset().y, m_list->GetContentSize().y, m_list->GetViewSize().y) * kBarHeight;
}

void SceneLobbyLayerPetCollection::ButtonActions()
{
    // The button does not exist after Release, hence the null test. From the combine view, back
    // returns to the list first; only from the list does it lead home.
    if (!m_back || !m_back->IsClicked())
        return;
    PlayButtonSound();
    if (m_combine.IsOpen())
        LeaveCombineView();
    else
        SetNextLayer(SceneLobby::kHomeLayer);
}

void SceneLobbyLayerPetCollection::Touch()
{
    // Input is held back while a request is waiting or the roulette exists.
    if (m_waitIndicator != -1 || m_combine.GetRoulette())
        return;
    if (m_combine.IsOpen()) {
        TouchCombineView();
        return;
    }
    if (m_back->Touch())
        return;
    m_action->Touch();
    if (m_list->Touch()) {
        // The list has taken the touch as a scroll, so the cells forget their press and the drag
        // does not end up selecting a pet.
        for (const auto& entry : m_entries)
            entry->button->ClearState();
        return;
    }
    TouchList();
    DragScrollBar();
}

void SceneLobbyLayerPetCollection::TouchList()
{
    for (const auto& entry : m_entries)
        entry->button->Touch();
    if (!m_selected)
        return;
    // Keeps the preview within the pet's levels: for a level 3 pet shown at 3 only the down button
    // reacts, at 2 both do.
    if (m_previewLevel > 1)
        m_levelDown->Touch();
    if (m_previewLevel < m_selected->level)
        m_levelUp->Touch();
}

// A touch that begins on the bar drags the list with it; above or below the bar it snaps.
void SceneLobbyLayerPetCollection::DragScrollBar()
{
    const int state = VtTouch_GetLastState();
    const VtPoint at = VtTouch_GetPosition(VtTouch_FindFirst(state));
    if (state == VtTouchState_Began && VtRect::IsPointInside(m_bar, at)) {
        m_draggingBar = true;
        VtDebug_Log("TOUCHED");
    } else if (state == VtTouchState_Ended) {
        m_draggingBar = false;
    }
    // Once begun, the drag goes on when the finger leaves the bar and ends only with the touch.
    if (!m_draggingBar)
        return;
    // A finger a quarter of the way down gives 0.25, which moves a list with a range of 400 to
    // offset 100. Beyond either end the value stays at 0 or 1.
    const double fraction = std::clamp((at.y - m_bar.y) / kBarHeight, 0.0, 1.0);
    m_knob.y = fraction * kBarHeight;
    // The list must move along with the knob, because UpdateKnob works the knob out again from the
    // list's offset.
    m_list->SetOffset(0, ScrollRange() * fraction);
}

// Also called by the destructor, so handles and pointers are reset as they are given up and a
// repeated call does not close or delete them twice.
void SceneLobbyLayerPetCollection::Release()
{
    CloseWaitIndicator();
    if (m_messageBox != -1)
        Popups()->ClosePopup(m_messageBox);
    m_messageBox = -1;
    m_back.reset();
    m_levelDown.reset();
    m_levelUp.reset();
    m_action.reset();
    m_list.reset();
    m_combine.Release();
    SpriteDataManagerAtlas* atlas = SpriteDataManagerAtlas::GetInstance();
    if (m_icons)
        atlas->Delete(m_icons, false);
    if (m_materialIcons)
        atlas->Delete(m_materialIcons, false);
    m_icons = m_materialIcons = nullptr;
    ClearEntries();
}

void SceneLobbyLayerPetCollection::EnterCombineView()
{
    m_combine.Enter();
    PlaceButtons(true);
}

void SceneLobbyLayerPetCollection::LeaveCombineView()
{
    m_combine.Leave();
    PlaceButtons(false);
}

void SceneLobbyLayerPetCollection::OnCombineAction()
{
    // For a pet that is already owned or cannot be combined, the button just leaves the view.
    // Otherwise it sends the request once the materials are ready, and does nothing before that.
    if (!m_selected || !m_selected->combinable || m_selected->ownedState == PetCollectionEntry::kOwned) {
        LeaveCombineView();
        return;
    }
    if (m_combine.IsReadyToCombine())
        SendCombineRequest();
}

void SceneLobbyLayerPetCollection::SendCombineRequest()
{
    RequestParams params;
    params.SetInt("seq", UserDataManager::GetInstance()->GetUserSeq());
    // Needs a selected pet, which OnCombineAction has checked. The materials go as one decimal
    // number, so a mask of 5 is sent as the text 5.
    params.Set("petdata", std::to_string(static_cast<int64_t>(m_selected->materialMask)).c_str());
    SendRequest(HP_PETDECK_MIX, "pet_combine.php", params);
}

// The list, its cells and the scroll bar get no touches here, so the selection cannot change while
// materials are being combined.
void SceneLobbyLayerPetCollection::TouchCombineView()
{
    if (m_selected) {
        if (m_previewLevel > 1)
            m_levelDown->Touch();
        if (m_previewLevel < m_selected->level)
            m_levelUp->Touch();
    }
    m_back->Touch();
    m_action->Touch();
    m_combine.Touch();
}
