// The home screen's drawing, its touches and the tutorial hints over it.

#include "engine/graphics/Vtgraphic.h"
#include "engine/platform/device/VtDevice.h"
#include "engine/platform/input/VtTouch.h"
#include "engine/sprite/VtSpriteNSymbol.h"
#include "game/foundation/managers/TutorialManager.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/resources/SpriteDataManager.h"
#include "game/foundation/ui/ButtonObject.h"
#include "game/foundation/ui/NumberFont.h"
#include "game/foundation/ui/TimeManager.h"
#include "game/lobby/SceneLobbyLayerInfiniteMode.h"
#include "game/social/hub/PopupSocial.h"

#include <initializer_list>

namespace {

// The camp animation of army units 0 to 11.
constexpr int kArmyAnimations[UserDataManager::kArmyCount] = {1, 2, 5, 12, 3, 4, 10, 11, 6, 7, 8, 9};
constexpr int kCampBackground = 0;
constexpr int kCampForeground = 13;
constexpr double kHeldScale = 1.1;
constexpr int kPanelSymbol = 21;
constexpr double kPanelLeftOfEntry = 100.0;
// Badge corners as fractions of the entry's inner 80 %.
constexpr double kBadgeCorners[][2] = {{0.5, 0.5}, {0, 1}, {1, 1}, {0, 0}, {1, 0}, {0.5, 0}};
constexpr int kBadgeCount = 11;
constexpr int kBadgeA = 12;
constexpr int kBadgeAStyle1 = 15;
constexpr int kBadgeB = 13;
constexpr int kBadgeC = 14;
constexpr int kBadgeCStyle1 = 16;
constexpr int kCountFont = 1;
constexpr double kCountLeft = 2.0;
constexpr double kCountAbove = 10.0;
constexpr int kFlipNone = 0;
constexpr int kTouchEnded = 3;

// Stops at the first step for which the test holds; an empty list gives false.
bool AnyStep(std::initializer_list<int> steps, bool (*holds)(int))
{
    for (int step : steps) {
        if (holds(step))
            return true;
    }
    return false;
}

TutorialManager* Tutorial()
{
    return TutorialManager::GetInstance();
}

bool IsActive(int step)
{
    return Tutorial()->IsStepActive(step);
}

// Always asks about category 15, whatever category is current, so it only makes sense in that
// branch below.
bool IsCleared(int step)
{
    return Tutorial()->IsStepStageCleared(15, step);
}

bool IsComplete(int category)
{
    return Tutorial()->IsCategoryComplete(category);
}

} // namespace

// Categories 17 and 16 need one of their first steps active; category 15 goes by cleared steps
// plus other finished categories. The two variants differ for steps 6, 7 and 9. With step 6
// cleared and category 4 unfinished, for example, the touch variant is true and the drawing
// variant false.
bool SceneLobbyLayerInfiniteMode::IsTutorialHintShown(bool forTouch) const
{
    switch (Tutorial()->GetCategory()) {
    case 17:
        return AnyStep({0, 1, 2, 3, 4, 5, 6, 7}, IsActive);
    case 16:
        return AnyStep({0, 1, 2, 3, 4, 5}, IsActive);
    case 15:
        if (AnyStep({0, 1, 2, 12, 13, 14}, IsCleared))
            return true;
        if (AnyStep({6, 7}, IsCleared) && (forTouch || IsComplete(4)))
            return true;
        if (IsCleared(9) && (forTouch ? IsComplete(5) || IsComplete(6) : IsComplete(7)))
            return true;
        return IsCleared(16) && IsComplete(10);
    default:
        return false;
    }
}

void SceneLobbyLayerInfiniteMode::Draw()
{
    DrawCamp();
    // The calls inside use the menu sheet without testing it again, so they must stay within this
    // check.
    if (m_menuSheet) {
        // Where entries overlap (the notice entry lies over the game service's), a tap performs
        // the lowest index: it is drawn last, on top, so the entry seen is the one tapped.
        for (int i = kGameCenter; i >= 0; --i)
            DrawEntry(i);
        // Entries 15 and 16 are left out of the loop above because the panel draws them itself,
        // over its own background. Badges come after all entries so that no neighbouring picture
        // covers them.
        DrawGameCenterPanel();
        for (const LobbyMenuEntry& entry : m_entries)
            DrawBadge(entry);
    }
    if (m_social)
        m_social->OnDraw();
    DrawTutorial();
}

// Every layer is drawn at the screen centre with the same time, which keeps the background, the
// units and the foreground aligned and in step. Units are drawn in index order between the two, so
// a higher index lies in front.
void SceneLobbyLayerInfiniteMode::DrawCamp() const
{
    if (!m_campSheet)
        return;
    const VtRect screen = VtDevice_GetScreenRect();
    const double cx = screen.width / 2, cy = screen.height / 2;
    const double time = TimeManager::GetInstance()->GetTotalTime();
    auto draw = [&](int animation) {
        m_campSheet->DrawAnimation(animation, time, 0.0, cx, cy, 0.0, 0.0, 0.0, 1.0, 1.0, 1.0, kFlipNone);
    };
    draw(kCampBackground);
    UserDataManager* player = UserDataManager::GetInstance();
    for (int unit = 0; unit < UserDataManager::kArmyCount; ++unit) {
        const ArmySlot* army = player->GetArmy(unit);
        if (army && army->owned == 1)
            draw(kArmyAnimations[unit]);
    }
    draw(kCampForeground);
}

void SceneLobbyLayerInfiniteMode::DrawEntry(int index)
{
    const LobbyMenuEntry& entry = m_entries[index];
    ButtonObject* button = m_buttons[index].get();
    if (!entry.visible || !button)
        return;
    const bool held = button->IsDown();
    const uint32_t picture = held ? entry.pressedPicture : entry.normalPicture;
    Vtgraphic_State_Push();
    // Scaling around the entry's centre makes a held entry grow evenly: one 100 wide gains 5 on
    // each side. The push and pop keep the scale from reaching whatever is drawn next.
    if (held) {
        Vtgraphic_ScaleCenter_Set(entry.x + entry.width / 2, entry.y + entry.height / 2);
        Vtgraphic_Scale_Set(kHeldScale, kHeldScale);
    }
    // A frame picture carries a marker besides its number, so the mask must strip it before the
    // number is used.
    if (LobbyMenuEntry::IsFrame(picture))
        m_menuSheet->DrawFrame(static_cast<int>(picture & LobbyMenuEntry::kFrameIndexMask), 0.0, entry.x, entry.y, 0.0,
                               0.0, 0.0, kFlipNone);
    else
        m_menuSheet->DrawSymbol(static_cast<int>(picture), entry.x, entry.y, 0.0, 0.0, 0.0, 1.0, kFlipNone);
    Vtgraphic_State_Pop();
    button->Draw();
}

// Draws and hit tests share this point, so the visible panel and its touch area cannot drift
// apart. Without the symbol, height and hot spot count as 0.
VtPoint SceneLobbyLayerInfiniteMode::GameCenterPanelPoint() const
{
    const LobbyMenuEntry& anchor = m_entries[kGameCenter];
    const VtSpriteNSymbol* panel = m_menuSheet ? m_menuSheet->GetSymbol(kPanelSymbol) : nullptr;
    const double height = panel ? panel->sourceRect.height : 0.0;
    const double hotY = panel ? panel->hotSpot.y : 0.0;
    // The drawing point 100 left of the entry's centre, the picture's bottom on its top.
    return VtPoint::Make(anchor.x + anchor.width / 2 - kPanelLeftOfEntry, anchor.y - height + hotY);
}

// Takes the hot spot off again to get the top left corner. With the entry's top at 255, a panel
// 100 high and a hot spot at 10, the drawing point is 165 and the rectangle runs from 155 to 255,
// ending exactly at the entry.
VtRect SceneLobbyLayerInfiniteMode::GameCenterPanelRect() const
{
    const VtSpriteNSymbol* panel = m_menuSheet ? m_menuSheet->GetSymbol(kPanelSymbol) : nullptr;
    if (!panel)
        return VtRect();
    const VtPoint point = GameCenterPanelPoint();
    return VtRect::Make(point.x - panel->hotSpot.x, point.y - panel->hotSpot.y, panel->sourceRect.width,
                        panel->sourceRect.height);
}

void SceneLobbyLayerInfiniteMode::DrawGameCenterPanel()
{
    if (!IsGameCenterPanelOpen())
        return;
    const VtPoint point = GameCenterPanelPoint();
    m_menuSheet->DrawSymbol(kPanelSymbol, point.x, point.y, 0.0, 0.0, 0.0, 1.0, kFlipNone);
    DrawEntry(kGameCenterView);
    DrawEntry(kGameCenterInvite);
}

// Each test overrides the one before, so a count beats badge C, C beats B and B beats A. Only A
// and C have a second look for style 1.
void SceneLobbyLayerInfiniteMode::DrawBadge(const LobbyMenuEntry& entry) const
{
    if (!entry.visible)
        return;
    const bool inviteSwitch = UserDataManager::GetInstance()->GetPopupInviteReward();
    int symbol = -1;
    if (entry.badgeA)
        symbol = entry.badgeStyle == 1 ? kBadgeAStyle1 : kBadgeA;
    if (entry.badgeB)
        symbol = kBadgeB;
    // Badge C is held back while the invite-reward switch is on, and for kSocialTab2 in every
    // case; a lower badge chosen above then remains.
    if (entry.badgeC && !inviteSwitch && entry.index != kSocialTab2)
        symbol = entry.badgeStyle == 1 ? kBadgeCStyle1 : kBadgeC;
    if (entry.badgeCount >= 0)
        symbol = kBadgeCount;
    if (symbol < 0)
        return;
    const double* corner = kBadgeCorners[entry.badgeCorner];
    // The corner picks a point within the inner 80 %: for an entry at x 200 and 100 wide, fraction
    // 0 gives 210, 0.5 gives 250 and 1 gives 290.
    const double x = entry.x + 0.1 * entry.width + 0.8 * entry.width * corner[0];
    const double y = entry.y + 0.1 * entry.height + 0.8 * entry.height * corner[1];
    const ButtonObject* button = m_buttons[entry.index].get();
    Vtgraphic_State_Push();
    // Uses the entry's centre and scale, not the badge's own, so the badge moves along with its
    // held entry.
    if (button && button->IsDown()) {
        Vtgraphic_ScaleCenter_Set(entry.x + entry.width / 2, entry.y + entry.height / 2);
        Vtgraphic_Scale_Set(kHeldScale, kHeldScale);
    }
    m_menuSheet->DrawSymbol(symbol, x, y, 0.0, 0.0, 0.0, 1.0, kFlipNone);
    if (entry.badgeCount >= 0)
        NumberFont::GetInstance()->DrawNumber(kCountFont, NumberFont::kAlignCentre, static_cast<float>(x - kCountLeft),
                                              static_cast<float>(y - kCountAbove), entry.badgeCount, 0);
    Vtgraphic_State_Pop();
}

// Drawing here also changes tutorial state: in category 15 it synchronises category 3 and
// completes guide steps below 5 on every frame. Step 5 is tested after that, so the test sees the
// updated progress.
void SceneLobbyLayerInfiniteMode::DrawTutorial() const
{
    TutorialManager* tutorial = Tutorial();
    if (IsTutorialHintShown(false))
        tutorial->DrawCurrentStep(VtPoint());
    if (tutorial->GetCategory() != 15)
        return;
    const VtRect screen = VtDevice_GetScreenRect();
    Vtgraphic_State_Push();
    // Step 5 is drawn relative to the screen centre, unlike the hint above, which uses the
    // untranslated origin.
    Vtgraphic_Translate_Set(screen.width / 2, screen.height / 2);
    tutorial->SyncCategoryWithProgress(3);
    tutorial->CompleteProgressGuideBelow(5);
    if (tutorial->IsStepActive(5))
        tutorial->DrawCurrentStep(VtPoint());
    Vtgraphic_State_Pop();
}

// Asks the layers from top to bottom: tutorial hint, social panel, small panel, then entries. The
// first that applies takes the touch and nothing beneath it reacts.
void SceneLobbyLayerInfiniteMode::Touch()
{
    if (IsTutorialHintShown(true)) {
        // A hint swallows touches in every state but moves on only when the finger lifts, so one
        // tap completes one step.
        if (VtTouch_GetLastState() != kTouchEnded)
            return;
        TutorialManager* tutorial = Tutorial();
        tutorial->CompleteStep();
        // Finishing category 16 leads straight into 15; for other categories the category is left
        // as it is.
        if (tutorial->GetCategory() == 16 && tutorial->IsCategoryComplete(16))
            tutorial->SetCategory(15);
        return;
    }
    if (m_social && m_social->GetMode() != PopupSocial::kClosed) {
        m_social->OnTouch();
        return;
    }
    if (IsGameCenterPanelOpen()) {
        TouchGameCenterPanel();
        return;
    }
    // Hidden entries take no touches; of entries that overlap, only the one on top does, so
    // one tap performs one entry.
    for (int i = 0; i < kEntryCount; ++i) {
        // The visible test is needed although hidden entries mostly lack buttons: the two panel
        // entries keep theirs while the panel is closed.
        if (m_entries[i].visible && m_buttons[i] && m_buttons[i]->Touch())
            return;
    }
}

// Inside the panel the touch only goes to its two buttons; Update then collects the click, and
// PerformEntry closes the panel. Outside, the panel closes when the finger lifts, not when it goes
// down, and the entries beneath do not receive that touch.
void SceneLobbyLayerInfiniteMode::TouchGameCenterPanel()
{
    const int state = VtTouch_GetLastState();
    VtTouch_FindFirst(state);
    if (VtTouch_IsEnd())
        return;
    const VtPoint point = VtTouch_GetPosition(VtTouch_GetIndex());
    if (VtRect::IsPointInside(GameCenterPanelRect(), point)) {
        for (int entry : {kGameCenterInvite, kGameCenterView}) {
            if (m_buttons[entry])
                m_buttons[entry]->Touch();
        }
    } else if (state == kTouchEnded) {
        ShowGameCenterPanel(false);
    }
}
