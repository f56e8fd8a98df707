/*
 * Runs the deck screen: four tabs choose between the skill, army, base and pet pages, with a
 * shared menu and close button around them. Init lays out the panel and builds the parts, Update
 * moves clicks and popup answers into page and selection changes, and Touch hands each touch to
 * the first part that takes it. The owner calls SetStage to set the cost, then polls TryStart and
 * IsCloseClicked, which report the player's decision. m_page decides which page is live, and popup
 * handles are -1 while no popup is tracked.
 */
#include "game/stageselect/DeckPanel.h"

#include "engine/platform/device/VtDevice.h"
#include "engine/platform/input/VtTouch.h"
#include "engine/platform/system/VtDebug.h"
#include "game/foundation/GameAccessors.h"
#include "game/foundation/managers/SocialManager.h"
#include "game/foundation/managers/TutorialManager.h"
#include "game/foundation/player/ArmySlot.h"
#include "game/foundation/player/PlayerValues.h"
#include "game/foundation/player/SkillSlot.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/popups/PopupType.h"
#include "game/foundation/resources/SoundId.h"
#include "game/foundation/resources/SoundManager.h"
#include "game/foundation/resources/SpriteDataManager.h"
#include "game/foundation/resources/SpriteDataManagerAtlas.h"
#include "game/foundation/resources/SpriteSheet.h"
#include "game/foundation/tables/StageRecord.h"
#include "game/foundation/tables/StageTable.h"
#include "game/foundation/text/TextScript.h"
#include "game/foundation/ui/ActivityIndicator.h"
#include "game/foundation/ui/ButtonObject.h"
#include "game/foundation/ui/MoneyManager.h"
#include "game/lobby/menu/MainMenu.h"
#include "game/popups/account/PopupAccountNew.h"
#include "game/popups/events/PopupRecommendGoods.h"
#include "game/social/hub/PopupSocial.h"
#include "game/stageselect/deck/ArmyDeckPanel.h"
#include "game/stageselect/deck/BaseLevelUpPanel.h"
#include "game/stageselect/deck/DeckPageRequests.h"
#include "game/stageselect/deck/DeckSheet.h"
#include "game/stageselect/deck/PetSelect.h"
#include "game/stageselect/deck/SkillDeckPanel.h"
#include "game/store/CurrencyShop.h"

namespace {

constexpr double kMenuBelowCentre = 75.0;
constexpr int kMenuKind = 2;
constexpr double kCloseSize = 70.0;
constexpr double kTabWidth = 133.0;
constexpr double kTabHeight = 70.0;
constexpr double kTabsLeft = 66.0;
constexpr double kTabsTop = 20.0;
constexpr int kWaitParam = 20;
constexpr int kSoulOffer = 3;
constexpr int kSoulTab = 3;
constexpr int kGuestLogin = 1;
constexpr uint64_t kSupportClearMask = 14;
constexpr int kFriendChosen = 1;
constexpr int kSupportFlag = 1;
constexpr int kTouchEnded = 3;

struct DeckTutorialStep {
    int category;
    int step;
};

// TryStart offers each of these pairs; a pair has an effect only if both its category and its step
// match the running tutorial.
constexpr DeckTutorialStep kStartSteps[] = {{4, 10}, {11, 15}, {9, 11}, {12, 11}, {13, 11}};
constexpr int kTapSteps[] = {0, 3, 4, 8, 9};
constexpr DeckTutorialStep kBaseTabStep = {11, 3};
constexpr DeckTutorialStep kFriendSlotStep = {12, 6};

void CompleteIfActive(const DeckTutorialStep& step)
{
    TutorialManager* tutorial = TutorialManager::GetInstance();
    if (tutorial->GetCategory() == step.category && tutorial->IsStepActive(step.step))
        tutorial->CompleteStep();
}

std::unique_ptr<ButtonObject> MakeButton(double x, double y, double width, double height)
{
    auto button = std::make_unique<ButtonObject>();
    button->Create(x, y, width, height, true);
    return button;
}

// Takes the owning pointer by address so that it can call the button's Release before destroying
// it and leave the owner null. An empty pointer is accepted, which allows repeated calls.
void ReleaseButton(std::unique_ptr<ButtonObject>* button)
{
    if (*button)
        (*button)->Release();
    button->reset();
}

} // namespace

// The screen's rectangle is only a starting value; Layout replaces it during Init.
DeckPanel::DeckPanel() : m_panelRect(VtDevice_GetScreenRect()) {}

DeckPanel::~DeckPanel()
{
    // Does nothing more if the owner already released the panel, since Release leaves the pointers
    // null.
    Release();
}

bool DeckPanel::Init(bool /*unused*/)
{
    SpriteDataManagerAtlas* atlas = SpriteDataManagerAtlas::GetInstance();
    m_pageSprites = atlas->Get(kSheetUi1);
    m_buttonSprites = atlas->Get(kSheetSkillPreview);
    atlas->Get(kSheetCostume);
    atlas->SetupHeroSprites();
    // Needs m_pageSprites from above for the frame sizes, and has to precede the menu, tabs and
    // pages, which take their positions from its results.
    Layout();
    m_menu = std::make_unique<MainMenu>();
    m_menu->Init(static_cast<float>(m_panelRect.y + m_panelRect.height / 2 + kMenuBelowCentre), kMenuKind, false);
    m_closeButton = MakeButton(0.0, 0.0, kCloseSize, kCloseSize);
    CreateTabs();
    CreatePages();
    // Stops at the first army that is both owned and new; one is enough to set the flag. The
    // skills below work the same way.
    for (int i = 0; i < UserDataManager::kArmyCount && !m_armyNew; ++i) {
        const ArmySlot* army = Player()->GetArmy(i);
        m_armyNew = army && army->owned && army->isNew;
    }
    for (int i = 0; i < UserDataManager::kSkillCount && !m_skillNew; ++i) {
        const SkillSlot* skill = Player()->GetSkill(i);
        m_skillNew = skill && skill->owned && skill->isNew;
    }
    ActivityIndicator::GetInstance()->Hide();
    return true;
}

// The frame belongs to the page now open, as the animation number is m_page plus an offset; Layout
// can therefore give other results after a page change. Without sprites the rectangle is a default
// one.
VtRect DeckPanel::PageFrame() const
{
    return m_pageSprites
               ? m_pageSprites->GetAnimationFrameRect(static_cast<uint8_t>(m_page + kFirstPageAnimation), 0, 0)
               : VtRect();
}

VtRect DeckPanel::StripFrame() const
{
    return m_pageSprites ? m_pageSprites->GetAnimationFrameRect(DeckSheet::kStripAnimation, 0, 0) : VtRect();
}

// How far the strip moves up when the page and the strip are taller than the screen.
double DeckPanel::StripAdjustment() const
{
    const VtRect screen = VtDevice_GetScreenRect();
    // Rounded to float just as in Layout, so both take the same side of the comparison with the
    // screen height.
    const double total = static_cast<float>(PageFrame().height + StripFrame().height);
    // On a 960 x 640 screen with a total of 700 the strip moves up by 60 / 2 * 1.5 = 45 points; a
    // total of 640 or less gives 0.
    return total > screen.height ? (total - screen.height) / 2 * (screen.width / screen.height) : 0.0;
}

void DeckPanel::Layout()
{
    const VtRect screen = VtDevice_GetScreenRect();
    const VtRect page = PageFrame();
    const VtRect strip = StripFrame();
    // Centres the page alone first; the branches below then raise it to make room for the strip
    // underneath.
    m_panelRect =
        VtRect::Make((screen.width - page.width) / 2, (screen.height - page.height) / 2, page.width, page.height);
    const double total = static_cast<float>(page.height + strip.height);
    // Half the strip's height centres page and strip as one block: on a 640 high screen, a page of
    // 480 and a strip of 100 start at 80 - 50 = 30 and end at 610.
    if (total <= screen.height)
        m_panelRect.y -= strip.height / 2;
    else
        m_panelRect.y -= (total - screen.height) * (screen.width / screen.height);
    m_guideY = m_panelRect.y;
    // The page's origin has x 0 and takes only its height from the panel, unlike the strip's,
    // which is centred across the screen.
    m_pageOrigin = VtPoint::Make(0, m_panelRect.y);
    m_stripOrigin =
        VtPoint::Make((screen.width - strip.width) / 2, m_panelRect.y + m_panelRect.height - StripAdjustment());
}

void DeckPanel::CreateTabs()
{
    // From left to right the tabs are skill, army, base and pet, each starting where the last one
    // ends: 66, 199, 332 and 465 points from the panel's left edge.
    const double x = m_panelRect.x + kTabsLeft;
    const double y = m_panelRect.y + kTabsTop;
    m_skillTab = MakeButton(x, y, kTabWidth, kTabHeight);
    m_armyTab = MakeButton(x + kTabWidth, y, kTabWidth, kTabHeight);
    m_baseTab = MakeButton(x + 2 * kTabWidth, y, kTabWidth, kTabHeight);
    m_petTab = MakeButton(x + 3 * kTabWidth, y, kTabWidth, kTabHeight);
}

void DeckPanel::CreatePages()
{
    m_armyPage = std::make_unique<ArmyDeckPanel>();
    m_armyPage->Init(m_pageOrigin, m_stripOrigin, 0.0f);
    m_skillPage = std::make_unique<SkillDeckPanel>();
    m_skillPage->Init(m_pageOrigin.x, m_pageOrigin.y, m_stripOrigin.x, m_stripOrigin.y);
    m_basePage = std::make_unique<BaseLevelUpPanel>();
    m_basePage->Init(m_pageOrigin, m_stripOrigin);
    // Kept apart from the other pages because RebuildPetPage creates this one again later.
    CreatePetPage();
}

void DeckPanel::CreatePetPage()
{
    m_petPage = std::make_unique<PetSelect>();
    m_petPage->Init(m_pageOrigin, m_stripOrigin, 0);
}

void DeckPanel::SetStage(int world, int stage, int cost)
{
    m_world = world;
    m_stage = stage;
    m_stageCost = cost;
    // A cost of -1 asks for the one in the stage table; other values are used as given. A stage
    // missing from the table costs 0, so LacksSoul then lets a player with no soul through.
    if (cost == -1) {
        const StageRecord* record = StageTable::GetInstance()->FindStage(world, stage);
        if (!record)
            VtDebug_Log("DeckPanel::SetStage: no stage record for %d-%d, cost 0", world, stage);
        m_stageCost = record ? record->soulCost : 0;
    }
    // Menu and army page are told only if they exist, so a call before Init still sets the stage
    // and cost but does not reach them.
    if (m_menu)
        m_menu->SetStage(world, stage);
    if (m_armyPage)
        m_armyPage->SetStage(world, stage);
}

void DeckPanel::ResetSelection()
{
    // Both pages select their first owned item whichever page is open, but m_selection follows
    // only the open one. On the base and pet pages it keeps its value.
    const int army = m_armyPage ? m_armyPage->SelectFirstOwned() : -1;
    const int skill = m_skillPage ? m_skillPage->SelectFirstOwned() : -1;
    if (m_page == kSkillPage)
        m_selection = skill;
    else if (m_page == kArmyPage)
        m_selection = army;
}

void DeckPanel::RebuildPetPage()
{
    if (m_petPage)
        m_petPage->Release();
    m_petPage.reset();
    // Recomputed before the new page is made, so that it gets origins fitting the page now open.
    // The other pages and the tabs are not moved by this.
    Layout();
    CreatePetPage();
}

// Measured from the screen's width, so the point is the page's centre.
VtPoint DeckPanel::GetGuidePoint() const
{
    const VtRect page = PageFrame();
    return VtPoint::Make((VtDevice_GetScreenRect().width - page.width) / 2 + page.width / 2,
                         m_guideY + page.height / 2);
}

// Tabs and message buttons are handled before UpdatePage, so a page chosen in this frame is also
// updated in this frame.
void DeckPanel::Update()
{
    PopupAccountNew::CloseOnChoice(&m_accountPopup);
    UpdateTabs();
    UpdateMessagePopup();
    UpdatePage();
    UpdateSupportSlots();
    UpdateFriendPopup();
}

// Every tab is asked each frame, so the last one clicked wins.
void DeckPanel::UpdateTabs()
{
    if (m_armyTab && m_armyTab->IsClicked()) {
        m_page = kArmyPage;
        // The page can be used without a test here: Init creates it along with the tabs, and
        // Release drops this tab before the page.
        m_selection = m_armyPage->GetSelected();
    }
    if (m_skillTab && m_skillTab->IsClicked()) {
        m_page = kSkillPage;
        // Clears what another page had selected; UpdatePage puts in the skill page's own selection
        // in the same frame if it has one.
        m_selection = -1;
    }
    if (m_baseTab && m_baseTab->IsClicked()) {
        m_page = kBasePage;
        CompleteIfActive(kBaseTabStep);
    }
    if (m_petTab && m_petTab->IsClicked())
        m_page = kPetPage;
}

void DeckPanel::CloseMessagePopup()
{
    Popups()->ClosePopup(m_messagePopup);
    // Marks that no message is tracked, so UpdateMessagePopup stops asking about a closed popup.
    m_messagePopup = -1;
}

void DeckPanel::UpdateMessagePopup()
{
    if (m_messagePopup == -1)
        return;
    PopupManager* popups = Popups();
    // The new-skill, new-army and soul messages share one handle but carry different buttons, so
    // every id is tried. A jump button closes the message and opens its page with a selection.
    if (popups->IsButtonClicked(m_messagePopup, kToSkillsButton)) {
        CloseMessagePopup();
        m_page = kSkillPage;
        m_selection = m_skillPage->SelectFirstOwned();
    } else if (popups->IsButtonClicked(m_messagePopup, kToArmiesButton)) {
        CloseMessagePopup();
        m_page = kArmyPage;
        m_selection = m_armyPage->GetSelected();
    } else if (popups->IsButtonClicked(m_messagePopup, kCloseMessageButton)) {
        CloseMessagePopup();
    } else if (popups->IsButtonClicked(m_messagePopup, kToShopButton)) {
        CloseMessagePopup();
        MoneyManager::GetInstance()->OpenShop();
    }
}

void DeckPanel::UpdatePage()
{
    switch (m_page) {
    case kSkillPage:
        m_skillPage->Update();
        // A page reporting -1 does not clear m_selection, so the last choice stays until something
        // else resets it.
        if (m_skillPage->GetSelected() != -1)
            m_selection = m_skillPage->GetSelected();
        break;
    case kArmyPage:
        m_armyPage->Update();
        if (m_armyPage->GetSelected() != -1)
            m_selection = m_armyPage->GetSelected();
        break;
    case kBasePage:
        m_basePage->Update();
        break;
    case kPetPage:
        if (m_petPage)
            m_petPage->Update();
        break;
    default:
        break;
    }
}

void DeckPanel::UpdateSupportSlots()
{
    if (m_page != kSkillPage && m_page != kArmyPage)
        return;
    for (std::unique_ptr<ButtonObject>& slot : m_supportSlots) {
        if (!slot || !slot->IsClicked())
            continue;
        // A comparison of numbers, not a bit test: a value of 14 or less is refused with a message
        // and a sound, while 15, or any value with bit 4 or higher set, goes on.
        if (Player()->GetWorldClearBits(0) <= kSupportClearMask) {
            Popups()->OpenPopup(kPopupAutoText, DeckPageRequests::kMessageParam, Text("notusedsupport"));
            SoundManager::GetInstance()->PlaySound(kSoundRefused);
            continue;
        }
        OpenSupportFriends();
    }
}

void DeckPanel::OpenSupportFriends()
{
    // The account popup comes in addition to the friend list, not instead of it, and only for a
    // guest login when the world index is above 0.
    if (m_world > 0 && Player()->GetLoginType() == kGuestLogin)
        OpenAccountPopup();
    PopupManager* popups = Popups();
    m_friendPopup = popups->OpenPopup(kPopupSocial, DeckPageRequests::kMessageParam, "");
    // The popup is set up only if it can be found under the new handle; mode and stage go in
    // before its tab is added.
    if (auto* social = popups->FindPopupAs<PopupSocial>(m_friendPopup, kPopupSocial)) {
        social->SetMode(PopupSocial::kSupportFriends);
        social->SetStage(m_world, m_stage);
        social->AddTab(0);
    }
    CompleteIfActive(kFriendSlotStep);
}

void DeckPanel::OpenAccountPopup()
{
    // The earlier account popup is closed first, because only one handle is kept and the old one
    // would be lost.
    if (m_accountPopup != -1)
        Popups()->ClosePopup(m_accountPopup);
    m_accountPopup = Popups()->OpenPopup(kPopupAccountNew, kWaitParam, "");
}

// A popup that has gone keeps its handle until the panel is released.
void DeckPanel::UpdateFriendPopup()
{
    if (m_friendPopup == -1)
        return;
    PopupManager* popups = Popups();
    auto* social = popups->FindPopupAs<PopupSocial>(m_friendPopup, kPopupSocial);
    // Anything but a chosen friend leaves the popup open and tracked for the next frame.
    if (!social || social->TakeRequest() != kFriendChosen)
        return;
    popups->ClosePopupByPointer(social);
    m_friendPopup = -1;
}

bool DeckPanel::TryStart()
{
    // Once a start was accepted, further presses report false, so the owner gets a single true.
    if (!m_menu || !m_menu->IsButtonClicked(MainMenu::kStartButton) || m_startAccepted)
        return false;
    // Done before the checks below, so the tutorial moves on even when the start is then held
    // back.
    for (const DeckTutorialStep& step : kStartSteps)
        CompleteIfActive(step);
    // Evaluation stops at the first hit, so one press opens at most one of these messages. With a
    // new skill and a new army both unplaced, the first press warns of the skill, the second of
    // the army, and the third gets to the soul check.
    if (WarnAboutNewSkill() || WarnAboutNewArmy() || LacksSoul())
        return false;
    SocialManager* social = SocialManager::GetInstance();
    // One chosen friend in either of the two places is enough to set the flag, and it is saved
    // before the start is reported.
    if (social->GetSelectedFriend(0) || social->GetSelectedFriend(1)) {
        Player()->SetFlagBits(kSupportFlag);
        Player()->Save();
    }
    m_startAccepted = true;
    return true;
}

void DeckPanel::OpenWarning(const char* textKey, int firstButton)
{
    PopupManager* popups = Popups();
    // The handle goes to m_messagePopup so that UpdateMessagePopup can act on the two buttons
    // added here.
    m_messagePopup = popups->OpenPopup(kPopupMessageBox, DeckPageRequests::kMessageParam, Text(textKey));
    popups->AddButton(m_messagePopup, firstButton);
    popups->AddButton(m_messagePopup, kCloseMessageButton);
}

bool DeckPanel::WarnAboutNewSkill()
{
    // The warning is given once; after that the same press goes through even if the new skill is
    // still not in the deck.
    if (m_skillWarningShown)
        return false;
    for (int i = 0; i < UserDataManager::kSkillCount; ++i) {
        const SkillSlot* skill = Player()->GetSkill(i);
        // A deck position of -1 means the skill is not placed, so a new skill already in the deck
        // raises no warning.
        if (skill && skill->isNew && skill->deckPosition == -1) {
            OpenWarning("deck_select_skill", kToSkillsButton);
            m_skillWarningShown = true;
            return true;
        }
    }
    return false;
}

bool DeckPanel::WarnAboutNewArmy()
{
    // Has its own flag, so having seen the skill warning does not suppress this one.
    if (m_armyWarningShown)
        return false;
    for (int i = 0; i < UserDataManager::kArmyCount; ++i) {
        const ArmySlot* army = Player()->GetArmy(i);
        if (army && army->isNew && army->deckPosition == -1) {
            OpenWarning("deck_select_army", kToArmiesButton);
            m_armyWarningShown = true;
            return true;
        }
    }
    return false;
}

// Not enough soul: the recommended soul offer, or when there is none the shortage message
// whose shop button opens the soul tab.
bool DeckPanel::LacksSoul()
{
    const PlayerValues* values = Player()->GetPlayerValues();
    // Normal and bonus soul count together, and an exact match is enough: 3 + 2 covers a cost of
    // 5. m_stageCost has to be set through SetStage beforehand.
    if (values->soul + values->bonusSoul >= m_stageCost)
        return false;
    SoundManager::GetInstance()->PlaySound(kSoundRefused);
    PopupManager* popups = Popups();
    const PopupHandle offerHandle = popups->OpenPopup(kPopupRecommendGoods, kWaitParam, "");
    auto* offer = popups->FindPopupAs<PopupRecommendGoods>(offerHandle, kPopupRecommendGoods);
    // Falls back to the message when the offer popup is not found or SetupOffer returns false.
    // Either way the function reports true and the start is held back.
    if (!offer || !offer->SetupOffer(kSoulOffer)) {
        CurrencyShop::SetTab(kSoulTab);
        m_messagePopup = popups->OpenPopup(kPopupMessageBox, DeckPageRequests::kMessageParam, Text("not_enough_soul"));
        popups->AddButton(m_messagePopup, kToShopButton);
        popups->AddButton(m_messagePopup, kCloseMessageButton);
    }
    return true;
}

bool DeckPanel::IsCloseClicked()
{
    if (!m_closeButton || !m_closeButton->IsClicked())
        return false;
    SoundManager::GetInstance()->PlaySound(kSoundClick);
    // Drops the selection here and in both pages; clearing only this one would let UpdatePage copy
    // the page's selection back. Closing the panel itself is left to the caller.
    m_selection = -1;
    if (m_armyPage)
        m_armyPage->ClearSelection();
    if (m_skillPage)
        m_skillPage->ClearSelection();
    return true;
}

bool DeckPanel::IsMenuButtonClicked(int id)
{
    return m_menu && m_menu->IsButtonClicked(id);
}

// Only sound and animation: no soul is taken here.
void DeckPanel::PlayStartEffects()
{
    SoundManager::GetInstance()->PlaySound(kSoundBattleStart);
    MoneyManager::GetInstance()->FlashSoul();
    if (m_menu)
        m_menu->StartCostAnimation();
}

bool DeckPanel::IsTutorialStageCleared()
{
    TutorialManager* tutorial = TutorialManager::GetInstance();
    // Looks up the stage tied to the current tutorial category and asks whether the one before it
    // is cleared.
    return TutorialManager::IsPreviousStageCleared(tutorial->GetCategoryStage(tutorial->GetCategory()));
}

bool DeckPanel::IsTutorialTap()
{
    TutorialManager* tutorial = TutorialManager::GetInstance();
    // Both conditions have to hold before the steps are looked at; otherwise touches reach the
    // panel as usual.
    if (tutorial->GetCategory() != kTapCategory || !IsTutorialStageCleared())
        return false;
    for (int step : kTapSteps) {
        if (tutorial->IsStepActive(step))
            return true;
    }
    return false;
}

void DeckPanel::Touch()
{
    // During such a step the whole screen acts as one button: the touch goes no further, and only
    // lifting the finger completes the step, so a press or a drag does not skip ahead.
    if (IsTutorialTap()) {
        if (VtTouch_GetLastState() == kTouchEnded)
            TutorialManager::GetInstance()->CompleteStep();
        return;
    }
    if (m_menu && m_menu->Touch())
        return;
    // The first button to take the touch ends the search, so where areas overlap the earlier one
    // in this list wins, and the page below gets only what is left.
    for (ButtonObject* button :
         {m_armyTab.get(), m_skillTab.get(), m_closeButton.get(), m_baseTab.get(), m_petTab.get()}) {
        if (button && button->Touch())
            return;
    }
    // The same page test as in UpdateSupportSlots, so the slots cannot catch touches on the base
    // and pet pages.
    if (m_page == kSkillPage || m_page == kArmyPage) {
        for (std::unique_ptr<ButtonObject>& slot : m_supportSlots) {
            if (slot && slot->Touch())
                return;
        }
    }
    switch (m_page) {
    case kSkillPage:
        m_skillPage->Touch();
        break;
    case kArmyPage:
        m_armyPage->Touch();
        break;
    case kBasePage:
        m_basePage->Touch();
        break;
    case kPetPage:
        if (m_petPage)
            m_petPage->Touch();
        break;
    default:
        break;
    }
}

// The button stays owned by the panel and must not be used after Release. An unknown page gives
// null, as does a tab not created yet.
ButtonObject* DeckPanel::GetTab(int page) const
{
    switch (page) {
    case kSkillPage:
        return m_skillTab.get();
    case kArmyPage:
        return m_armyTab.get();
    case kBasePage:
        return m_baseTab.get();
    case kPetPage:
        return m_petTab.get();
    default:
        return nullptr;
    }
}

ButtonObject* DeckPanel::GetSupportSlot(int slot) const
{
    // The range is tested before indexing; a number outside it and an empty slot both give null.
    return slot >= 0 && slot < kSupportSlots ? m_supportSlots[slot].get() : nullptr;
}

// Each part's own Release runs before its object is destroyed, and its pointer ends up null.
// Because every step accepts null, the owner may call this and the destructor can still repeat it.
void DeckPanel::Release()
{
    if (m_menu)
        m_menu->Release();
    m_menu.reset();
    ReleaseButton(&m_closeButton);
    ReleaseButton(&m_armyTab);
    ReleaseButton(&m_skillTab);
    if (m_armyPage)
        m_armyPage->Release();
    m_armyPage.reset();
    if (m_skillPage)
        m_skillPage->Release();
    m_skillPage.reset();
    if (m_basePage)
        m_basePage->Release();
    m_basePage.reset();
    if (m_petPage)
        m_petPage->Release();
    m_petPage.reset();
    ReleaseButton(&m_baseTab);
    ReleaseButton(&m_petTab);
    for (std::unique_ptr<ButtonObject>& slot : m_supportSlots)
        ReleaseButton(&slot);
}
