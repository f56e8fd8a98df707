// The hub's drawing: the dim and the opening pulse, the tab strip, each page's panel and its
// clipped list, the scroll thumb, the back and close buttons, the VS soul cost and the
// tutorial guides. Rows lay out their button rectangles while drawn (see the row drawing).

#include "engine/graphics/StringManager.h"
#include "engine/graphics/VtGraphicTexture2D.h"
#include "engine/graphics/Vtgraphic.h"
#include "engine/platform/device/VtDevice.h"
#include "engine/platform/system/VtMath.h"
#include "game/foundation/managers/TutorialManager.h"
#include "game/foundation/player/SocialUser.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/records/SocialRow.h"
#include "game/foundation/resources/SpriteDataManager.h"
#include "game/foundation/resources/SpriteDataManagerAtlas.h"
#include "game/foundation/resources/SpriteSheet.h"
#include "game/foundation/text/TextScript.h"
#include "game/foundation/ui/ButtonObject.h"
#include "game/foundation/ui/NumberFont.h"
#include "game/foundation/ui/Scroll.h"
#include "game/foundation/ui/TimeManager.h"
#include "game/social/hub/PopupSocial.h"
#include "game/social/hub/SocialTab.h"
#include "game/units/UnitSoulEffect.h"

#include <cstdio>

namespace {

// Paints the hub back to front once per call of OnDraw: the dim, the inactive tabs, the current
// page, the scroll thumb, the active tab, then the buttons, the soul cost and the guide. The page
// kind selects one page function, which draws its panel and then its rows inside a clip that it
// pushes and pops itself. Positions derive from the shared centre, the list rectangle and the
// scroll offset, so the pages must be loaded and the scroller set up before the rows land
// correctly. Drawing also changes state: it records which rows are visible, advances the hand's
// tween and ends the slot highlights.
constexpr double kDimAlpha = 0.6;
constexpr double kPulseAmplitude = 0.08;
constexpr int kRowFrame = 12;
constexpr int kEmptyRowFrame = 69;
constexpr double kRowGap = 5.0;
// Tab pictures by page kind: the active one, the inactive one follows it.
constexpr int kTabPictures[6] = {2, 97, 4, 6, 51, 95};
constexpr double kInactiveTabDrop = 4.0;
constexpr int kPostBadgeSymbol = 141;
constexpr int kVsNewMark = 111;
constexpr int kPointingHand = 75;
constexpr float kHandSwingSeconds = 2.0f;
constexpr int kThumb = 10;
constexpr int kSupportBack = 127;
constexpr int kSheetCloseFrame = 104;
constexpr int kSlotFlash = 36;
constexpr double kSlotPitch = 77.0;
constexpr double kSlotSide = 53.0;
constexpr int kDefenceReward = 101;
constexpr int kDefenceEnter = 112;
constexpr int kDefenceEnterLock = 107;
constexpr int kDefenceLevelPlate = 108;
constexpr int kDefenceLevelLock = 109;
constexpr int kDefenceStepBuy = 122;
constexpr uint64_t kDefenceOpenMask = 15;
constexpr int kSoulCostAnimation = 3;
constexpr double kSoulCostSeconds = 0.55;
constexpr int kGuideCategory = 12;
constexpr int kFirstSlotGuide = 7;
constexpr int kSecondSlotGuide = 8;
constexpr int kListGuide = 9;
constexpr int kBackGuide = 10;
constexpr int kCentred = 2;
constexpr int kFlip = SpriteDataManager::kFlipNone;

// Clear bits of world 0 as one number; the defence page compares this number with
// kDefenceOpenMask.
uint64_t FirstWorldClearMask()
{
    return UserDataManager::GetInstance()->GetWorldClearBits(0);
}

NumberFont* Digits()
{
    return NumberFont::GetInstance();
}

} // namespace

// Every panel picture goes through here, so a hub without its panel sprite draws no panel and
// needs no check at the call sites. Code that uses m_panelSprite directly has to test it itself.
void PopupSocial::DrawPanel(int animation, double x, double y, double elapsed)
{
    if (m_panelSprite)
        m_panelSprite->DrawAnimation(animation, elapsed, 0.0, x, y, 0.0, 0.0, 0.0, 1.0, 1.0, 1.0, kFlip);
}

void PopupSocial::OnDraw()
{
    if (m_background)
        DimScreen(kDimAlpha);
    // The return value tells whether a graphics state was pushed. It has to be kept until the end,
    // because only then may the matching pop run.
    const bool pulsing = PushOpeningScale(kPulseAmplitude);
    // Inactive tabs go under the page panel and the active one goes over it after the page, which
    // is why the strip is drawn in two passes.
    DrawTabs(false);
    DrawPage();
    DrawScrollThumb();
    DrawTabs(true);
    DrawBackButton();
    DrawCloseButton();
    DrawSoulCost();
    DrawTutorialGuide();
    if (pulsing)
        Vtgraphic_State_Pop();
}

// An unknown page kind draws nothing, while the tabs and buttons around it still appear.
void PopupSocial::DrawPage()
{
    switch (m_pageKind) {
    case kSupportPage:
        DrawSupportPage();
        break;
    case kRankingPage:
        DrawRankingPage();
        break;
    case kInvitationPage:
        DrawInvitePage();
        break;
    case kPostPage:
        DrawPostPage();
        break;
    case kVersusPage:
        DrawVsPage();
        break;
    case kDefencePage:
        DrawDefencePage();
        break;
    default:
        break;
    }
}

void PopupSocial::DrawTabs(bool activePass)
{
    for (const SocialTab* tab : m_tabs) {
        // The comparison selects the tabs of this pass: with false the tabs of other pages match,
        // with true only those of the current page.
        if ((tab->kind == m_pageKind) == activePass)
            DrawTab(*tab, activePass);
    }
    // The hand waits for the second pass so that neither the page panel nor a tab covers it.
    if (activePass)
        DrawInvitePointer();
}

void PopupSocial::DrawTab(const SocialTab& tab, bool activePass)
{
    // Guards the index into kTabPictures, which has six entries. A new page kind above
    // kDefencePage needs an entry there and a wider check here.
    if (tab.kind < 0 || tab.kind > kDefencePage)
        return;
    // Panel pictures are placed by the centre of the tab rectangle, not by its corner.
    const double tx = tab.rect.x + tab.rect.width / 2;
    const double ty = tab.rect.y + tab.rect.height / 2;
    // Kind 0 gives picture 2 when active and 3 when inactive; kind 1 gives 97 and 98.
    const int base = kTabPictures[tab.kind];
    if (activePass)
        DrawPanel(base, tx, ty);
    else
        DrawPanel(base + 1, tx, ty + kInactiveTabDrop);
    const int posts = SocialManager::GetInstance()->GetPostCount();
    // The post count shows only while another page is open and there is at least one post. The
    // sprite is tested here because DrawSymbol bypasses DrawPanel.
    if (!activePass && tab.kind == kPostPage && posts > 0 && m_panelSprite) {
        m_panelSprite->DrawSymbol(kPostBadgeSymbol, tx + 65, ty - 10, 0.0, 0.0, 0.0, 1.0, kFlip);
        Digits()->DrawNumber(11, kCentred, static_cast<float>(tx + 65), static_cast<float>(ty - 10), posts,
                             NumberFont::kMiddle);
    }
    // Unlike the post badge, this mark stays on the active tab too. The running clock serves as
    // its elapsed time, so it needs no start time of its own.
    if (tab.kind == kVersusPage && m_vsNewMark)
        DrawPanel(kVsNewMark, tx - 30, ty - 20, TimeManager::Now());
}

// A hand swinging between -30 and -15 degrees over the invitation tab.
void PopupSocial::DrawInvitePointer()
{
    // Both the reward flag in the player's data and the hub's own switch must be set for the hand
    // to appear.
    if (!UserDataManager::GetInstance()->GetPopupInviteReward() || !m_invitePointer)
        return;
    for (const SocialTab* tab : m_tabs) {
        if (tab->kind != kInvitationPage)
            continue;
        // The tween moves on only when the hand is drawn, and it restarts as soon as it has run
        // out, which makes the swing endless.
        m_invitePointerTween.Update();
        if (!m_invitePointerTween.IsActive())
            m_invitePointerTween.Start(0.0f, 0.0f, 180.0f, 0.0f, kHandSwingSeconds, 0);
        // X runs from 0 to 180 degrees, so the sine goes 0, 1, 0 and the angle goes -30, -15, -30.
        // Start and end agree, so the restart causes no jump.
        const double angle = 15.0 * VtMath::GetInstance()->Sin(m_invitePointerTween.GetX()) - 30.0;
        if (m_panelSprite)
            m_panelSprite->DrawAnimation(kPointingHand, 0.0, 0.0, tab->rect.x + tab->rect.width / 2 - 30,
                                         tab->rect.y + tab->rect.height / 2 - 20, 0.0, 0.0, angle, 1.0, 1.0, 1.0,
                                         kFlip);
        // One hand is enough; a second invitation tab would also advance the tween twice per
        // frame.
        return;
    }
}

// Rows without a user, such as the ranking header, are measured by a different frame from ordinary
// rows.
double PopupSocial::RowHeight(const SocialRow* row) const
{
    return PanelFrame(row->user ? kRowFrame : kEmptyRowFrame).height;
}

// The y given is the row's centre. With a list from 100 to 370 and a row 60 high, centres from 70
// to 400 count as inside, so a partly visible row is still drawn and the clip cuts it.
bool PopupSocial::IsInsideList(double y, double height) const
{
    return y + height / 2 >= m_listRect.y && y - height / 2 <= m_listRect.y + m_listRect.height;
}

// Without a scroller the list stays at its top.
double PopupSocial::ListOffset() const
{
    return m_scroll ? m_scroll->GetOffset().y : 0.0;
}

// Leaves a graphics state pushed; the caller must pop it after drawing its rows, or the clip would
// also cut whatever follows.
void PopupSocial::PushListClip() const
{
    Vtgraphic_State_Push();
    Vtgraphic_ClipRect_Set(m_listRect.x, m_listRect.y, m_listRect.width, m_listRect.height);
}

// Fixed pitch gives every row the ordinary row's height; mixed pitch gives user-less rows
// their own. Rows outside the clip are skipped and cannot be pressed.
void PopupSocial::DrawList(bool mixedPitch, bool skipWithoutGame)
{
    const double rowHeight = PanelFrame(kRowFrame).height;
    // This is the centre of the first row. It uses the ordinary height in both modes, even when a
    // lower or higher header comes first.
    double y = m_listRect.y + rowHeight / 2 - ListOffset();
    // A negative value means that no row has been placed yet, so the first one gets no step before
    // it.
    double previousHeight = -1.0;
    for (SocialRow* row : m_rows) {
        // A skipped row takes no space, because the loop moves on before the position and the
        // previous height are touched.
        if (skipWithoutGame && row->user && row->user->m_nSeq <= 0)
            continue;
        const double height = mixedPitch ? RowHeight(row) : rowHeight;
        // Mixed pitch goes from centre to centre: after a row 40 high, one 60 high lies 20 + 30 +
        // 5 = 55 lower. With fixed pitch and an ordinary height of 60 the step is 65 for every
        // row.
        if (previousHeight >= 0)
            y += mixedPitch ? previousHeight / 2 + height / 2 + kRowGap : rowHeight + kRowGap;
        previousHeight = height;
        // Written for rows outside the clip as well, so that a row scrolled away does not keep its
        // old visible state.
        row->visible = IsInsideList(y, height);
        if (row->visible)
            DrawRow(static_cast<float>(m_centre.x), static_cast<float>(y), row);
    }
}

void PopupSocial::DrawSupportPage()
{
    const double cx = m_centre.x;
    const double cy = m_centre.y;
    DrawPanel(0, cx, cy);
    DrawTitleText(VtRect::Make(cx - 120, cy - 168, 300, 55), 20, TextScript::GetInstance()->GetText("social_text_00"),
                  true);
    // The slots lie above the list area, so they are drawn before the clip is set.
    DrawSupportSlots();
    PushListClip();
    DrawList(false, false);
    // Drawn while the clip is active, so the guide is cut off at the list's edges just like the
    // row it points to.
    DrawSupportGuide();
    Vtgraphic_State_Pop();
    // Comes after the pop because the highlight belongs to the slots outside the list.
    DrawSupportSlotFlash();
}

void PopupSocial::DrawSupportSlots()
{
    SocialManager* social = SocialManager::GetInstance();
    for (int slot = 0; slot < 2; ++slot) {
        SocialUser* user = social->GetSelectedFriend(slot);
        if (!user)
            continue;
        // Slot 0 starts 282 left of the centre and slot 1 starts 77 further right, at 205 left.
        // DrawSupportSlotFlash repeats these offsets, so both places must change together.
        const double x = m_centre.x - 282 + kSlotPitch * slot;
        const double y = m_centre.y - 170;
        // The whole picture is scaled into a square with sides of 53, whatever its own size. A
        // user without a picture gets the placeholder near the middle of the same square, 27 being
        // about half its side.
        if (user->m_pImage)
            user->m_pImage->DrawRegion(x, y, kSlotSide, kSlotSide, 0.0, 0.0, user->m_pImage->GetWidth(),
                                       user->m_pImage->GetHeight());
        else
            DrawPlaceholder(user, x + 27, y + 27);
    }
}

void PopupSocial::DrawSupportGuide()
{
    TutorialManager* tutorial = TutorialManager::GetInstance();
    if (m_rows.empty() || tutorial->GetCategory() != kGuideCategory)
        return;
    // Subtracting the scroll offset makes the guide move along with the rows.
    const double top = m_centre.y - ListOffset() - 60;
    int step = -1;
    double y = top;
    if (tutorial->IsStepActive(kFirstSlotGuide)) {
        step = kFirstSlotGuide;
    } else if (tutorial->IsStepActive(kSecondSlotGuide)) {
        step = kSecondSlotGuide;
        y += 70;
    }
    if (step < 0)
        return;
    // The translation is pushed and popped here, inside the list clip's own state, so it does not
    // shift what is drawn later.
    Vtgraphic_State_Push();
    Vtgraphic_Translate_Set(m_centre.x + 225, y);
    tutorial->DrawStepIndex(step);
    Vtgraphic_State_Pop();
}

// The highlight of a freshly filled slot runs backwards to its start, then ends.
void PopupSocial::DrawSupportSlotFlash()
{
    const double now = TimeManager::Now();
    for (int slot = 0; slot < 2; ++slot) {
        // Zero means that the slot has no highlight running.
        if (m_supportPickTime[slot] <= 0)
            continue;
        // The stored time is the end of the highlight, so the remaining time serves as the elapsed
        // time: with an end at 10.5 and a clock at 10.2 the animation is shown at 0.3, and it
        // reaches 0 at the end.
        DrawPanel(kSlotFlash, m_centre.x - 282 + kSlotPitch * slot + 27, m_centre.y - 170 + 26,
                  m_supportPickTime[slot] - now);
        if (now >= m_supportPickTime[slot])
            m_supportPickTime[slot] = 0;
    }
}

void PopupSocial::DrawRankingPage()
{
    DrawPanel(1, m_centre.x, m_centre.y);
    PushListClip();
    // Mixed pitch is needed because SortRows puts a header without a user in front.
    DrawList(true, false);
    Vtgraphic_State_Pop();
}

void PopupSocial::DrawInvitePage()
{
    DrawPanel(1, m_centre.x, m_centre.y);
    PushListClip();
    // The grid places its own cells; it only receives the centre column and the centre of the
    // first row, already moved by the scroll offset.
    DrawInviteGrid(static_cast<float>(m_centre.x),
                   static_cast<float>(m_listRect.y + PanelFrame(kRowFrame).height / 2 - ListOffset()));
    Vtgraphic_State_Pop();
}

void PopupSocial::DrawPostPage()
{
    DrawPanel(1, m_centre.x, m_centre.y);
    PushListClip();
    DrawList(false, false);
    Vtgraphic_State_Pop();
}

void PopupSocial::DrawVsPage()
{
    DrawPanel(1, m_centre.x, m_centre.y);
    PushListClip();
    // Users whose m_nSeq is zero or less are left out, while rows without a user remain.
    DrawList(true, true);
    Vtgraphic_State_Pop();
}

void PopupSocial::DrawDefencePage()
{
    const double cx = m_centre.x;
    const double cy = m_centre.y;
    const double now = TimeManager::Now();
    // The bits are compared as a number: 7 keeps the mode locked, 15 and anything greater opens
    // it.
    const bool locked = FirstWorldClearMask() < kDefenceOpenMask;
    const VtRect reward = m_defenceRects[0];
    const VtRect enter = m_defenceRects[1];
    DrawPanel(99, cx, cy);
    DrawPanel(kDefenceReward, reward.x + reward.width / 2, reward.y + reward.height / 2, now);
    DrawPanel(kDefenceEnter, enter.x + enter.width / 2, enter.y + enter.height / 2, now);
    // The lock is laid over the enter button, so it has to follow it.
    if (locked)
        DrawPanel(kDefenceEnterLock, enter.x + enter.width / 2, enter.y + enter.height / 2);
    // DrawDefenceLevel reads the picked row without a check of its own, so this test must stay in
    // front of it. The picked row is set when the defence rows are restored.
    if (selectedRankRow) {
        DrawDefenceLevel();
        if (locked)
            DrawPanel(kDefenceLevelLock, cx, cy);
    }
    Digits()->DrawNumber(0, kCentred, static_cast<float>(cx + 160), static_cast<float>(cy - 138),
                         UserDataManager::GetInstance()->GetDefenceModeState()->soulCost, NumberFont::kMiddle);
    PushListClip();
    DrawList(true, false);
    Vtgraphic_State_Pop();
}

// The player's own defence level (the next one once it scored) and the step purchase button.
void PopupSocial::DrawDefenceLevel()
{
    const double cx = m_centre.x;
    const double cy = m_centre.y;
    DrawPanel(kDefenceLevelPlate, cx, cy);
    // The frame rectangle is relative to the point where the plate is drawn, hence the centre is
    // added to it for the digits below.
    const VtRect plate = m_panelSprite ? m_panelSprite->GetAnimationFrameRect(kDefenceLevelPlate, 0, 0) : VtRect();
    // A row at level 4 with a score of 0 shows 4; with any score above 0 it shows 5.
    const int level = selectedRankRow->defenceLevel + (selectedRankRow->defenceScore > 0 ? 1 : 0);
    Digits()->DrawNumber(6, kCentred, static_cast<float>(cx + plate.x + 40),
                         static_cast<float>(cy + plate.y + plate.height / 2 + 1), level, NumberFont::kMiddle);
    DrawPanel(kDefenceStepBuy, cx, cy);
}

void PopupSocial::DrawScrollThumb()
{
    // There is no thumb while the hub is closed or in its defence check.
    if (m_mode == kClosed || m_mode == kDefenceCheck)
        return;
    DrawPanel(kThumb, m_scrollThumbRect.x + m_scrollThumbRect.width / 2 - 14,
              m_scrollThumbRect.y + m_scrollThumbRect.height / 2 - 10);
}

void PopupSocial::DrawBackButton()
{
    if (m_dockedInLobby)
        return;
    if (m_pageKind == kSupportPage) {
        // The picture's first frame has an offset of its own. Subtracting it puts the frame's
        // corner on m_backRect: with a frame x of -280 and a wanted x of 20, the picture is drawn
        // at 300.
        const VtRect first = m_panelSprite ? m_panelSprite->GetAnimationFrameRect(kSupportBack, 0, 0) : VtRect();
        DrawPanel(kSupportBack, m_backRect.x - first.x, m_backRect.y - first.y);
        return;
    }
    if (SpriteDataManager* sheet = SpriteDataManagerAtlas::GetInstance()->Get(kSheetUi2))
        sheet->DrawFrame(kSheetCloseFrame, 0.0, m_backRect.x, m_backRect.y, 0.0, 0.0, 0.0, kFlip);
}

void PopupSocial::DrawCloseButton()
{
    if (!m_closeButton)
        return;
    const VtRect rect = m_closeButton->GetRect();
    if (SpriteDataManager* sheet = SpriteDataManagerAtlas::GetInstance()->Get(kSheetUi2))
        sheet->DrawFrame(kSheetCloseFrame, 0.0, rect.x, rect.y, 0.0, 0.0, 0.0, kFlip);
}

// The VS battle's soul cost: the lobby's spending picture first, then the cost rising and
// fading with the effect tween.
void PopupSocial::DrawSoulCost()
{
    // A start time of zero means that no battle has been paid for.
    if (m_battleStartTime != 0.0) {
        const double x = VtDevice_GetScreenRect().width + 5;
        const double elapsed = TimeManager::Now() - m_battleStartTime;
        // The spending picture runs for the first 0.55 seconds; the falling number takes its place
        // afterwards.
        if (elapsed < kSoulCostSeconds) {
            if (m_dockSpriteB)
                m_dockSpriteB->DrawAnimation(kSoulCostAnimation, elapsed, 0.0, x, 25, 0.0, 0.0, 0.0, 1.0, 1.0, 1.0,
                                             kFlip);
        } else {
            char cost[16];
            // The longest int with the extra sign and the terminator needs 13 characters, so 16
            // are enough.
            std::snprintf(cost, sizeof cost, "-%d", static_cast<int>(m_vsSoulCost));
            Vtgraphic_State_Push();
            // The tween's X is the alpha and its Y the vertical shift. It started together with
            // the picture and lasts one second, so the number first appears at an alpha of about
            // 0.45. The surrounding push and pop keep this alpha from the effects drawn below.
            Vtgraphic_Alpha_Set(m_effectTween.GetX());
            Digits()->DrawString(6, kCentred, static_cast<float>(x), static_cast<float>(25 + m_effectTween.GetY()),
                                 cost, NumberFont::kMiddle);
            Vtgraphic_State_Pop();
        }
    }
    // The fly-in effects are drawn with or without a battle.
    for (const std::unique_ptr<UnitSoulEffect>& effect : m_effects)
        effect->Draw();
}

void PopupSocial::DrawTutorialGuide()
{
    TutorialManager* tutorial = TutorialManager::GetInstance();
    if (tutorial->GetCategory() != kGuideCategory)
        return;
    // Only these two steps are handled here; the two slot steps are drawn with the support list,
    // because they scroll with it.
    if (tutorial->IsStepActive(kListGuide))
        tutorial->DrawStepIndex(kListGuide);
    else if (tutorial->IsStepActive(kBackGuide))
        tutorial->DrawStepIndex(kBackGuide);
}

void PopupSocial::DrawTitleText(VtRect box, int size, const char* text, bool show)
{
    // A missing text or a false flag draws nothing.
    if (!show || !text)
        return;
    StringManager::GetInstance()->DrawText(VtRect::Make(box.x - 1, box.y - 1, box.width, box.height), text, 1,
                                           VtGraphic_Color::Make(0.6, 1.0, 1.0), size, 0.0f, true);
}

// The sign goes in front of the grouped digits.
const char* PopupSocial::FormatScore(int value)
{
    // The text is kept in a member because the caller gets a bare pointer into it. The pointer
    // holds only until the next call, so two scores cannot be formatted first and drawn
    // afterwards.
    m_caption = NumberFont::FormatWithCommas(value);
    return m_caption.c_str();
}
