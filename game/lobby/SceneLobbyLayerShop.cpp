/*
 * Runs the lobby's shop screen: a grid of category pictures and the page that opens from the one
 * pressed. Update drives a small state machine: a press leads from idle through chosen, flipping
 * and opened back to idle, with the page built when the flip ends and drawn once idle returns. The
 * item shop, special offers and lottery are held here and dropped when they report that they have
 * finished, while the currency categories go to the money manager. Tweens carry the grid's
 * opacity, the intro, the flip and the panel, and the touch, draw and button code reads them.
 */
#include "game/lobby/SceneLobbyLayerShop.h"

#include "engine/graphics/Vtgraphic.h"
#include "engine/platform/device/VtAdtrace.h"
#include "engine/platform/device/VtDevice.h"
#include "engine/platform/system/VtMath.h"
#include "engine/platform/system/VtRect.h"
#include "game/foundation/managers/EquipmentTutorial.h"
#include "game/foundation/managers/TutorialManager.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/popups/PopupType.h"
#include "game/foundation/resources/SoundId.h"
#include "game/foundation/resources/SoundManager.h"
#include "game/foundation/resources/SpriteDataManager.h"
#include "game/foundation/resources/SpriteDataManagerAtlas.h"
#include "game/foundation/resources/SpriteSheet.h"
#include "game/foundation/text/TextScript.h"
#include "game/foundation/ui/ActivityIndicator.h"
#include "game/foundation/ui/ButtonObject.h"
#include "game/foundation/ui/MoneyManager.h"
#include "game/foundation/ui/TimeManager.h"
#include "game/foundation/ui/Tween.h"
#include "game/items/shop/SceneLobbyEquipmentShop.h"
#include "game/popups/lottery/Lottery.h"
#include "game/store/CurrencyShop.h"
#include "game/store/SpecialOfferShop.h"

#include <cmath>

namespace {

constexpr int kGridAnimation = 0;
constexpr int kShopTitleAnimation = 11;
constexpr int kBackAnimation = 3;
constexpr int kMarkAnimations[] = {9, 7, 8};
// The event bit of each mark for category 0. The category index is added, so category 2 reads bits
// 7, 18 and 26.
constexpr int kMarkFirstBits[] = {5, 16, 24};
constexpr double kMenuBarHeight = 70.0;
constexpr double kGap = 24.0;
constexpr double kTitleX = 80.0;
constexpr double kPanelBackGap = 20.0;
constexpr float kGridSeconds = 0.35f;
constexpr float kPanelSeconds = 0.85f;
constexpr float kIntroSeconds = 0.85f;
constexpr float kFlipSeconds = 0.15f;
constexpr float kFlipDegrees = 180.0f;
constexpr double kFlipGrowth = 0.25;
constexpr int kSine = 7;
constexpr int kHomeLayer = 19;
constexpr int kShopLayer = 22;
constexpr int kMessageParam = 24;
constexpr int kOkButton = 11;
constexpr uint64_t kLotteryMask = 7;
constexpr int kShopGuide = 5;
constexpr int kItemShopGuide = 6;
constexpr int kItemShopGuideLastStep = 8;
constexpr int kGuidePanelCategory = 7;
constexpr int kGuidePanelBackStep = 6;
// The currency tab each currency category opens.
constexpr int kCurrencyTabs[] = {2, 1, 3};
// Subtracted from the category to index kCurrencyTabs: categories 3, 4 and 5 open tabs 2, 1 and 3.
constexpr int kFirstCurrencyCategory = 3;

TutorialManager* Tutorial()
{
    return TutorialManager::GetInstance();
}

bool IsLotteryUnlocked()
{
    // Compared as a number: two low bits give 3 and keep the lottery locked, three give 7 and open
    // it.
    return UserDataManager::GetInstance()->GetWorldClearBits(0) >= kLotteryMask;
}

VtPoint Centre(const ButtonObject& button)
{
    const VtRect rect = button.GetRect();
    return VtPoint::Make(rect.x + rect.width / 2, rect.y + rect.height / 2);
}

} // namespace

SceneLobbyLayerShop::SceneLobbyLayerShop()
{
    // Draw uses the tween's X as the opacity, so 1 shows the grid in full before any fade has run.
    m_grid.SetCurrent(1.0, 1.0);
}

SceneLobbyLayerShop::SceneLobbyLayerShop(int /*layerId*/, ChangeSceneCallback callback) : SceneLayer(callback)
{
    m_grid.SetCurrent(1.0, 1.0);
}

SceneLobbyLayerShop::~SceneLobbyLayerShop()
{
    Release();
}

bool SceneLobbyLayerShop::Init()
{
    m_sheet = SpriteDataManagerAtlas::GetInstance()->Get(kSheetShopIcon);
    const VtRect screen = VtDevice_GetScreenRect();
    const double gridHeight = m_sheet ? m_sheet->GetAnimationFrameRect(kGridAnimation, 0, 0).height : 0.0;
    m_gridCentre.x = screen.width / 2;
    // A screen 480 high leaves 410 below the menu bar. A grid 300 high is centred there at 70 +
    // 205 = 275, while one 420 high does not fit and rests on the bottom edge at 480 - 210 = 270,
    // reaching under the bar.
    m_gridCentre.y = screen.height - kMenuBarHeight <= gridHeight
                         ? screen.height - gridHeight / 2
                         : kMenuBarHeight + (screen.height - kMenuBarHeight) / 2;
    CreateButtons();
    StartShopGuide();
    VtAdtrace::GetInstance()->ReportAction("open_shop", "main");
    ShowServerErrorIfPending();
    ActivityIndicator::GetInstance()->Hide();
    return true;
}

void SceneLobbyLayerShop::CreateButtons()
{
    SpriteDataManager* currency = SpriteDataManagerAtlas::GetInstance()->Get(kSheetBlueLeaf);
    const VtRect back = currency ? currency->GetAnimationFrameRect(kBackAnimation, 0, 0) : VtRect();
    m_back = std::make_unique<ButtonObject>();
    m_back->Create(0.0, 0.0, back.width, back.height, true);
    m_panelBack = std::make_unique<ButtonObject>();
    m_panelBack->Create(0.0, 0.0, back.width, back.height, true);
    const VtRect picture = m_sheet ? m_sheet->GetAnimationFrameRect(1, 0, 0) : VtRect();
    for (int i = 0; i < kCategories; ++i) {
        // With pictures of 200 by 150 the columns are 224 apart. The rows lie 75 + 6 = 81 above
        // and below the grid's centre, which leaves 12 between them.
        const int column = i % 3;
        const double x = m_gridCentre.x - (1 - column) * (picture.width + kGap);
        const double rowOffset = picture.height / 2 + kGap / 4;
        const double y = i < 3 ? m_gridCentre.y - rowOffset : m_gridCentre.y + rowOffset;
        m_categories[i] = std::make_unique<ButtonObject>();
        m_categories[i]->Create(x - picture.width / 2, y - picture.height / 2, picture.width, picture.height, false);
    }
}

void SceneLobbyLayerShop::StartShopGuide()
{
    if (EquipmentTutorial::IsCategoryStageCleared(kShopGuide))
        Tutorial()->SetCategory(kShopGuide);
}

void SceneLobbyLayerShop::ShowServerErrorIfPending()
{
    PopupManager* popups = PopupManager::GetInstance();
    if (!popups->IsServerErrorPending())
        return;
    m_errorPopup =
        popups->OpenPopup(kPopupMessageBox, kMessageParam, TextScript::GetInstance()->GetText("serv_msg_101"));
    popups->AddButton(m_errorPopup, kOkButton);
    // Init and the closing of the lottery both come through here, and a flag left set would open
    // the same message again.
    popups->SetServerErrorPending(false);
}

void SceneLobbyLayerShop::Update()
{
    m_grid.Update();
    m_intro.Update();
    m_flip.Update();
    m_panel.Update();
    // A press is taken at the end of Update, so the sound and the flip start one call later, and
    // the panel slides in one call after the page is built.
    switch (m_state) {
    case kOpened:
        m_state = kIdle;
        // These two categories fade the grid out, and UpdateOpenPage fades it back in when their
        // pages close. The two places must match, or the grid stays invisible.
        if (m_chosen == kItemShop || m_chosen == kLottery)
            m_grid.Start(1.0f, 1.0f, 0.0f, 0.0f, kGridSeconds, Tween::kLinear);
        SlidePanel(1.0f);
        break;
    case kFlipping:
        if (!m_flip.IsActive()) {
            // Set before the call because a locked lottery puts the state back to idle from inside
            // it. In the other order that would be overwritten, and the panel would slide in
            // without a page.
            m_state = kOpened;
            OpenChosenCategory();
        }
        break;
    case kChosen:
        SoundManager::GetInstance()->PlaySound(kSoundSelect);
        m_state = kFlipping;
        m_flip.Stop();
        m_flip.Start(0.0f, 0.0f, kFlipDegrees, 0.0f, kFlipSeconds, Tween::kLinear);
        break;
    default:
        break;
    }
    UpdateOpenPage();
    PopupManager* popups = PopupManager::GetInstance();
    if (m_errorPopup != -1 && popups->IsButtonClicked(m_errorPopup, kOkButton)) {
        popups->ClosePopup(m_errorPopup);
        m_errorPopup = -1;
    }
    // Y tells whether the intro has begun. Every start keeps it at 1, so the intro plays once and
    // does not replay after the back button has run X down to 0.
    if (static_cast<int>(m_intro.GetY()) == 0)
        m_intro.Start(0.0f, 1.0f, 1.0f, 1.0f, kIntroSeconds, kSine);
    if (m_state == kIdle)
        ChooseCategory();
}

void SceneLobbyLayerShop::OpenChosenCategory()
{
    switch (m_chosen) {
    case kItemShop:
        CloseItemShop();
        m_itemShop = std::make_unique<SceneLobbyEquipmentShop>();
        m_itemShop->Init();
        break;
    case kSpecialOffers:
        m_specialOffers = std::make_unique<SpecialOfferShop>();
        break;
    case kLottery:
        if (IsLotteryUnlocked()) {
            m_lottery = std::make_unique<Lottery>();
        } else {
            m_state = kIdle;
            PopupManager::GetInstance()->OpenPopup(kPopupAutoText, kMessageParam,
                                                   TextScript::GetInstance()->GetText("shop_lottery_open"));
        }
        break;
    default:
        OpenCurrencyTab(kCurrencyTabs[m_chosen - kFirstCurrencyCategory]);
        break;
    }
}

// Currency categories build no page in this class, so UpdateOpenPage has nothing to watch for
// them.
void SceneLobbyLayerShop::OpenCurrencyTab(int tab)
{
    MoneyManager* money = MoneyManager::GetInstance();
    money->SetPaused(false);
    CurrencyShop::SetTab(tab);
    money->OpenShop();
    money->SetLobbyStartLayer(kShopLayer);
}

void SceneLobbyLayerShop::UpdateOpenPage()
{
    // One page is handled per call, in the order lottery, special offers, item shop. Touch and
    // DrawOpenPage use the same order, so the page updated is also the one touched and drawn.
    if (m_lottery) {
        m_lottery->Update();
        if (!m_lottery->IsAlive()) {
            m_lottery.reset();
            FadeGridIn();
            SlidePanel(0.0f);
            ShowServerErrorIfPending();
        }
    } else if (m_specialOffers) {
        m_specialOffers->Update();
        if (!m_specialOffers->IsOpen()) {
            m_specialOffers.reset();
            SlidePanel(0.0f);
        }
    } else if (m_itemShop) {
        m_itemShop->Update();
        m_itemShop->ButtonActions();
        if (!m_itemShop->IsAlive()) {
            CloseItemShop();
            FadeGridIn();
            SlidePanel(0.0f);
            // Leaving the item shop at the last step of its guide completes that step and hands
            // back to the shop guide, whose step 1 waits for the item shop guide to be complete.
            if (Tutorial()->GetCategory() == kItemShopGuide && Tutorial()->IsStepActive(kItemShopGuideLastStep)) {
                Tutorial()->CompleteStep();
                Tutorial()->SetCategory(kShopGuide);
            }
        }
    }
}

void SceneLobbyLayerShop::CloseItemShop()
{
    // Close must run before the object is destroyed. A null pointer is skipped, so callers need no
    // test of their own.
    if (m_itemShop)
        m_itemShop->Close();
    m_itemShop.reset();
}

void SceneLobbyLayerShop::FadeGridIn()
{
    m_grid.Start(0.0f, 0.0f, 1.0f, 1.0f, kGridSeconds, Tween::kLinear);
}

void SceneLobbyLayerShop::SlidePanel(float to)
{
    // Starts from the current X, so a slide reversed halfway carries on from where it stands
    // instead of jumping.
    m_panel.Start(m_panel.GetX(), 0.0f, to, 0.0f, kPanelSeconds, kSine);
}

// The first enabled category pressed in index order this frame.
void SceneLobbyLayerShop::ChooseCategory()
{
    for (int i = 0; i < kCategories; ++i) {
        if (!m_enabled[i] || !m_categories[i] || !m_categories[i]->IsPressed())
            continue;
        m_chosen = i;
        m_flip.Stop();
        m_flip.SetCurrent(0.0, i);
        m_state = kChosen;
        AdvanceShopGuide();
        return;
    }
}

void SceneLobbyLayerShop::AdvanceShopGuide()
{
    TutorialManager* tutorial = Tutorial();
    if (tutorial->GetCategory() != kShopGuide)
        return;
    // One call completes at most one step. Step 0 needs just a press, step 1 also the finished
    // item shop guide, and step 2 also the unlocked lottery.
    if (tutorial->IsStepActive(0) || (tutorial->IsStepActive(1) && tutorial->IsCategoryComplete(kItemShopGuide)) ||
        (tutorial->IsStepActive(2) && IsLotteryUnlocked()))
        tutorial->CompleteStep();
}

bool SceneLobbyLayerShop::IsPageOpen() const
{
    return m_lottery || m_specialOffers || m_itemShop;
}

bool SceneLobbyLayerShop::IsPanelIn() const
{
    // X above 0 rules out a hidden panel, and the activity test rules out one still sliding in
    // either direction.
    return m_panel.GetX() > 0.0f && !m_panel.IsActive();
}

void SceneLobbyLayerShop::ButtonActions()
{
    // While the lottery is busy a click on the panel's back button has no effect here.
    if (IsPanelIn() && m_panelBack && m_panelBack->IsClicked() && !(m_lottery && m_lottery->IsBusy())) {
        SetNextLayer(kHomeLayer);
        SlidePanel(0.0f);
        if (Tutorial()->GetCategory() == kGuidePanelCategory && Tutorial()->IsStepActive(kGuidePanelBackStep))
            Tutorial()->CompleteStep();
    }
    if (m_back && m_back->IsClicked()) {
        SetNextLayer(kHomeLayer);
        // Runs the intro from where it stands back to 0. Touch then finds the intro not done and
        // passes no more touches to the back button.
        m_intro.Start(m_intro.GetX(), 1.0f, 0.0f, 1.0f, kIntroSeconds, kSine);
        SlidePanel(0.0f);
    }
}

bool SceneLobbyLayerShop::IsBackButtonClicked()
{
    return m_back && m_back->IsClicked();
}

bool SceneLobbyLayerShop::IsPanelBackClicked()
{
    return IsPanelIn() && m_panelBack && m_panelBack->IsClicked();
}

void SceneLobbyLayerShop::Touch()
{
    // The panel's back button is asked first because an open page takes every touch that gets past
    // it. The pictures behind a page therefore receive none.
    if (IsPanelIn() && m_panelBack && m_panelBack->Touch())
        return;
    if (m_lottery) {
        m_lottery->Touch();
        return;
    }
    if (m_specialOffers) {
        m_specialOffers->Touch();
        return;
    }
    if (m_itemShop) {
        m_itemShop->Touch();
        return;
    }
    const bool introDone = m_intro.GetX() > 0.0f && !m_intro.IsActive();
    // The back button is tried before the state is tested, so it still answers during a flip,
    // while the pictures take touches in idle alone.
    if ((introDone && m_back && m_back->Touch()) || m_state != kIdle)
        return;
    for (int i = 0; i < kCategories; ++i) {
        if (m_enabled[i] && m_categories[i])
            m_categories[i]->Touch();
    }
}

void SceneLobbyLayerShop::Draw()
{
    const double alpha = m_grid.GetX();
    const bool faded = alpha != 1.0;
    // The opacity is pushed for the grid alone and popped before the page and header, which would
    // otherwise fade with it.
    if (faded) {
        Vtgraphic_State_Push();
        Vtgraphic_Alpha_Set(alpha);
    }
    DrawCategories();
    if (faded)
        Vtgraphic_State_Pop();
    // A page already exists in the opened state, but it is held back until the next Update returns
    // to idle and starts the panel.
    if (m_state == kIdle)
        DrawOpenPage();
    DrawHeader();
}

void SceneLobbyLayerShop::DrawCategories()
{
    if (!m_sheet)
        return;
    m_sheet->DrawAnimation(kGridAnimation, 0.0, 0.0, m_gridCentre.x, m_gridCentre.y, 0.0, 0.0, 0.0, 1.0, 1.0, 1.0, 0);
    if (!IsPageOpen()) {
        const VtRect title = m_sheet->GetAnimationFrameRect(kShopTitleAnimation, 0, 0);
        m_sheet->DrawAnimation(kShopTitleAnimation, 0.0, 0.0, kTitleX - title.x, -title.y, 0.0, 0.0, 0.0, 1.0, 1.0, 1.0,
                               0);
    }
    const bool flipping = m_flip.IsActive();
    for (int i = 0; i < kCategories; ++i)
        DrawCategory(i, flipping && i == m_chosen);
    // The flipping picture above all others.
    if (flipping && m_categories[m_chosen])
        DrawCategory(m_chosen, true);
}

void SceneLobbyLayerShop::DrawCategory(int index, bool flipping)
{
    ButtonObject* button = m_categories[index].get();
    if (!button)
        return;
    if (m_enabled[index])
        button->Draw();
    const VtPoint centre = Centre(*button);
    // The flip runs from 0 to 180, so the sine rises and falls once: the scale is 1.0 at the
    // start, 1.25 at 90 and 1.0 again at the end.
    const double scale = flipping ? 1.0 + kFlipGrowth * VtMath::GetInstance()->Sin(m_flip.GetX()) : 1.0;
    m_sheet->DrawAnimation(index + 1, 0.0, 0.0, centre.x, centre.y, 0.0, 0.0, 0.0, scale, scale, 1.0, 0);
    const uint32_t marks = static_cast<uint32_t>(UserDataManager::GetInstance()->GetEventBits());
    for (int m = 0; m < 3; ++m) {
        // The shift binds tighter than the &, so this tests a single bit. Several marks can show
        // on one picture.
        if (marks >> (index + kMarkFirstBits[m]) & 1u)
            m_sheet->DrawAnimation(kMarkAnimations[m], 0.0, 0.0, centre.x, centre.y, 0.0, 0.0, 0.0, 1.0, 1.0, 1.0, 0);
    }
}

void SceneLobbyLayerShop::DrawOpenPage()
{
    if (m_lottery)
        m_lottery->Draw();
    else if (m_specialOffers)
        m_specialOffers->Draw();
    else if (m_itemShop)
        m_itemShop->Draw();
}

void SceneLobbyLayerShop::DrawHeader()
{
    SpriteDataManagerAtlas* atlas = SpriteDataManagerAtlas::GetInstance();
    SpriteDataManager* interface = atlas->Get(kSheetUi1);
    double headerWidth = 0.0;
    if (interface) {
        interface->DrawAnimation(kScreenHeaderAnimation, TimeManager::Now(), 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 1.0, 1.0,
                                 1.0, 0);
        headerWidth = interface->GetAnimationFrameRect(kScreenHeaderAnimation, 0, 0).width;
    }
    if (m_back)
        m_back->Draw();
    const double panel = m_panel.GetX();
    if (panel <= 0.0)
        return;
    const double c = headerWidth + kPanelBackGap;
    if (SpriteDataManager* currency = atlas->Get(kSheetBlueLeaf))
        currency->DrawAnimation(kBackAnimation, TimeManager::Now(), 0.0, c, 0.0, 0.0, 0.0, 0.0, 1.0, 1.0, panel, 0);
    if (m_panelBack) {
        Vtgraphic_State_Push();
        // The button was created at the origin, so it is moved to c to match the picture drawn
        // above. The pop keeps the shift from reaching later drawing.
        Vtgraphic_Translate_Set(c, 0.0);
        m_panelBack->Draw();
        Vtgraphic_State_Pop();
    }
}

void SceneLobbyLayerShop::Release()
{
    // The destructor calls Release as well. Each pointer is emptied here, so a second call finds
    // nothing left to release.
    for (std::unique_ptr<ButtonObject>* button : {&m_back, &m_panelBack}) {
        if (*button)
            (*button)->Release();
        button->reset();
    }
    for (auto& category : m_categories) {
        if (category)
            category->Release();
        category.reset();
    }
    m_lottery.reset();
    m_specialOffers.reset();
    // Goes through CloseItemShop rather than a plain reset so that an item shop still open gets
    // its Close call.
    CloseItemShop();
    MoneyManager::GetInstance()->SetPaused(false);
}
