// The deck screen's drawing: page background, page, strip with the support-friend slots,
// close button, tabs with their NEW badges, the menu bar and the tutorial guides.

#include "engine/graphics/StringManager.h"
#include "engine/graphics/VtGraphicTexture2D.h"
#include "engine/graphics/Vtgraphic.h"
#include "engine/platform/device/VtDevice.h"
#include "game/foundation/managers/SocialManager.h"
#include "game/foundation/managers/TutorialManager.h"
#include "game/foundation/player/SocialUser.h"
#include "game/foundation/resources/SpriteDataManager.h"
#include "game/foundation/resources/SpriteDataManagerAtlas.h"
#include "game/foundation/resources/SpriteSheet.h"
#include "game/foundation/tables/StageRecord.h"
#include "game/foundation/tables/StageTable.h"
#include "game/foundation/text/TextScript.h"
#include "game/foundation/ui/ButtonObject.h"
#include "game/foundation/ui/TimeManager.h"
#include "game/lobby/menu/MainMenu.h"
#include "game/stageselect/DeckPanel.h"
#include "game/stageselect/deck/ArmyDeckPanel.h"
#include "game/stageselect/deck/BaseLevelUpPanel.h"
#include "game/stageselect/deck/DeckSheet.h"
#include "game/stageselect/deck/PetSelect.h"
#include "game/stageselect/deck/SkillDeckPanel.h"

namespace {

constexpr int kCloseAnimation = 7;
constexpr int kSlotFrameAnimation = 33;
constexpr int kEmptySlotAnimation = 36;
constexpr int kNoSlotNoteAnimation = 58;
constexpr int kSlotBackSymbol = 2;
constexpr int kNoPictureAnimation = 41;
// The entry at index 0 is padding, so the placeholder kind itself can serve as the index.
// DrawSupportSlot tests for kind 1 or 2 before it reads the table, and another kind would need
// both a new entry and a wider test.
constexpr int kPlaceholderAnimations[] = {0, 43, 42}; // by placeholder kind 1 and 2
constexpr double kPictureSide = 70.0;
constexpr double kSlotsLeft = 585.0;
constexpr double kSlotSpacing = 90.0;
constexpr double kStatsX = 90.0;
constexpr double kStatsBelowTop = 240.0;
constexpr int kNoSlotFontSize = 24;
constexpr int kNoSlotKind = 1;

// A null sheet draws nothing, so callers in this file pass their sheet unchecked. The default time
// is evaluated at each call, which is what keeps the animations running from frame to frame.
void Animate(SpriteDataManager* sprites, int animation, double x, double y, double elapsed = TimeManager::Now())
{
    if (sprites)
        sprites->DrawAnimation(animation, elapsed, 0.0, x, y, 0.0, 0.0, 0.0, 1.0, 1.0, 1.0, 0);
}

// The social sheet, loaded only when a slot draws from it: an empty slot does not.
SpriteDataManager* SocialSheet()
{
    return SpriteDataManagerAtlas::GetInstance()->Get(kSheetKakao);
}

// The animation's first frame scaled to a square of kPictureSide.
void AnimateInSquare(SpriteDataManager* sprites, int animation, double x, double y, double elapsed = TimeManager::Now())
{
    if (!sprites)
        return;
    // The cast keeps only the low eight bits, so an animation number above 255 would be measured
    // from the wrong frame while the right one is drawn.
    const VtRect frame = sprites->GetAnimationFrameRect(static_cast<uint8_t>(animation), 0, 0);
    // A frame 140 wide gets a scale of 0.5. Width and height are scaled apart, so a frame that is
    // not square is distorted to fill the square, and a frame without extent keeps 1.0 and so
    // avoids a division by zero.
    const double scaleX = frame.width > 0 ? kPictureSide / frame.width : 1.0;
    const double scaleY = frame.height > 0 ? kPictureSide / frame.height : 1.0;
    // The frame's own offset is scaled and taken off, so that its top left corner lands on x, y.
    // With frame.x at -10 and a scale of 0.5 the origin goes to x + 5, and the frame's left edge
    // falls back on x.
    sprites->DrawAnimation(animation, elapsed, 0.0, x - frame.x * scaleX, y - frame.y * scaleY, 0.0, 0.0, 0.0, scaleX,
                           scaleY, 1.0, 0);
}

// One row of the guide table. DrawTutorialGuides walks the rows in order and draws for the first
// one whose category, active step, page and base type all hold.
struct GuideRule {
    int category;
    int step;
    // -1 any page.
    int page;
    // -1 any selected base type.
    int baseType;
};

// Guides drawn at the panel's centre.
constexpr GuideRule kCentreGuides[] = {
    {4, 10, -1, -1},
    {9, 11, -1, -1},
    {9, 5, DeckPanel::kSkillPage, -1},
    {11, 15, -1, -1},
    {11, 3, -1, -1},
    {11, 9, DeckPanel::kBasePage, -1},
    {11, 10, DeckPanel::kBasePage, 2},
    {11, 11, DeckPanel::kBasePage, -1},
    {11, 12, DeckPanel::kBasePage, 1},
    {12, 11, -1, -1},
    {13, 11, -1, -1},
};
// This step shows no guide: DrawTutorialGuides completes it as soon as it finds it active.
constexpr int kAtOnceStep = 5;
constexpr int kFriendGuideCategory = 12;
constexpr int kFriendGuideStep = 6;

} // namespace

// Works from back to front, so the menu bar covers the pages and the tutorial guide covers
// everything else. It also changes state: the first draw on the army or skill page creates the
// support slots, and a tutorial step can be completed here.
void DeckPanel::Draw()
{
    // The backgrounds follow one another on the sheet in page order: page 0 plays animation 2 and
    // page 3 plays animation 5. A new page needs its background at the next number.
    Animate(m_pageSprites, m_page + kFirstPageAnimation, m_panelRect.x, m_panelRect.y);
    DrawPage();
    DrawStrip();
    if (m_closeButton) {
        const VtRect close = m_closeButton->GetRect();
        Animate(m_pageSprites, kCloseAnimation, close.x, close.y);
        m_closeButton->Draw();
    }
    DrawTabs();
    if (m_menu)
        m_menu->Draw();
    DrawTutorialGuides();
}

// The skill, army and base pages are used unchecked, so they must exist before the first draw.
// Only the pet page may be null.
void DeckPanel::DrawPage()
{
    Vtgraphic_State_Push();
    switch (m_page) {
    case kSkillPage:
        m_skillPage->Draw();
        break;
    case kArmyPage:
        m_armyPage->Draw();
        break;
    case kBasePage:
        m_basePage->Draw();
        break;
    case kPetPage:
        if (m_petPage) {
            m_petPage->Draw();
            // DrawStats takes no position, so the origin is moved for it. The push and pop around
            // the switch keep this shift from moving the strip and tabs drawn afterwards.
            Vtgraphic_Translate_Set(kStatsX, m_panelRect.y + kStatsBelowTop);
            m_petPage->DrawStats();
        }
        break;
    default:
        break;
    }
    Vtgraphic_State_Pop();
}

void DeckPanel::DrawStrip()
{
    const VtRect screen = VtDevice_GetScreenRect();
    const VtRect strip = StripFrame();
    const double adjustment = StripAdjustment();
    const double stripTop = m_panelRect.y + m_panelRect.height - adjustment;
    // The strip is centred across the screen, and its animation is placed by its bottom edge,
    // hence the added height.
    Animate(m_pageSprites, DeckSheet::kStripAnimation, (screen.width - strip.width) / 2, stripTop + strip.height);
    switch (m_page) {
    case kSkillPage:
        m_skillPage->DrawDeck();
        break;
    case kArmyPage:
        m_armyPage->DrawDeck();
        break;
    case kBasePage:
        m_basePage->DrawDescription();
        break;
    case kPetPage:
        if (m_petPage)
            m_petPage->DrawDescription();
        break;
    default:
        break;
    }
    if (m_page != kSkillPage && m_page != kArmyPage)
        return;
    // The slots are made on first need, because their height depends on the strip's position.
    // Testing slot 0 is enough since both are created together, and they keep this position for
    // later frames.
    if (!m_supportSlots[0])
        CreateSupportSlots(stripTop);
    for (int slot = 0; slot < kSupportSlots; ++slot)
        DrawSupportSlot(slot);
    DrawNoSlotNote(stripTop);
}

void DeckPanel::CreateSupportSlots(double stripTop)
{
    const VtRect frame = m_pageSprites ? m_pageSprites->GetAnimationFrameRect(kSlotFrameAnimation, 0, 0) : VtRect();
    // The cast drops the fraction so the slots sit on whole pixels: a strip top of 500, a strip
    // 120 high and a frame 85 high give 517.5, which becomes 517.
    const double y = static_cast<int>(stripTop + (StripFrame().height - frame.height) / 2);
    for (int k = 0; k < kSupportSlots; ++k) {
        m_supportSlots[k] = std::make_unique<ButtonObject>();
        m_supportSlots[k]->Create(kSlotsLeft + kSlotSpacing * k, y, frame.width, frame.height, true);
    }
}

// Exactly one picture is chosen, in a fixed order: the empty hint without a friend, then a
// placeholder kind, then the friend's own image, then the general no-picture animation. A
// placeholder thus wins over a loaded image. The slot buttons must already exist.
void DeckPanel::DrawSupportSlot(int slot) const
{
    ButtonObject* button = m_supportSlots[slot].get();
    const VtRect rect = button->GetRect();
    if (m_pageSprites)
        m_pageSprites->DrawSymbol(kSlotBackSymbol, rect.x + 7, rect.y + 7, 0.0, 0.0, 0.0, 1.0, 0);
    const SocialUser* friendUser = SocialManager::GetInstance()->GetSelectedFriend(slot);
    if (!friendUser) {
        // Slot 1's hint runs a second ahead of slot 0's.
        const double elapsed = TimeManager::Now() + (3 * slot) / 2;
        // The division is on integers, so 3 * slot / 2 gives 0 for slot 0 and 1 for slot 1.
        AnimateInSquare(m_pageSprites, kEmptySlotAnimation, rect.x + 5, rect.y + 5, elapsed);
    } else if (friendUser->m_byPlaceholder == 1 || friendUser->m_byPlaceholder == 2) {
        AnimateInSquare(SocialSheet(), kPlaceholderAnimations[friendUser->m_byPlaceholder], rect.x + 7, rect.y + 7);
    } else if (VtGraphicTexture2D* picture = friendUser->m_pImage) {
        // The whole texture is stretched to the square, whatever its proportions.
        picture->DrawRegion(rect.x + 7, rect.y + 7, kPictureSide, kPictureSide, 0, 0, picture->GetWidth(),
                            picture->GetHeight());
    } else {
        AnimateInSquare(SocialSheet(), kNoPictureAnimation, rect.x + 7, rect.y + 7);
    }
    // The frame comes after the picture so that it lies over the picture's edges.
    Animate(m_pageSprites, kSlotFrameAnimation, rect.x, rect.y);
    button->Draw();
}

// A stage of kind 1 needs no support friends: a note over the slots says so.
void DeckPanel::DrawNoSlotNote(double stripTop) const
{
    // A stage missing from the table gets no note. The slots themselves are drawn in either case.
    const StageRecord* record = StageTable::GetInstance()->FindStage(m_world, m_stage);
    if (!record || record->stageType != kNoSlotKind)
        return;
    const VtRect screen = VtDevice_GetScreenRect();
    const VtRect strip = StripFrame();
    const double x = (screen.width - strip.width) / 2 + 20;
    const double y = stripTop + 20;
    Animate(m_pageSprites, kNoSlotNoteAnimation, x, y);
    StringManager* strings = StringManager::GetInstance();
    StringUnit* note = strings->CreateString(
        VtRect::Make(0, 0, strip.width - 30, strip.height - 40), TextScript::GetInstance()->GetText("dont_need_slot"),
        StringManager::kAlignLeft, VtGraphic_Color::Make(1, 1, 1), kNoSlotFontSize, 0.0f, false);
    if (!note)
        return;
    strings->DrawString(VtPoint::Make(x, y + 20), note);
    // The string is created anew for each drawn frame, so it has to be released here or one would
    // pile up per frame.
    strings->ReleaseString(note);
}

void DeckPanel::DrawTabs() const
{
    auto drawBadge = [this](const ButtonObject& tab) {
        const VtRect rect = tab.GetRect();
        const VtRect badge =
            m_pageSprites ? m_pageSprites->GetAnimationFrameRect(DeckSheet::kNewBadgeAnimation, 0, 0) : VtRect();
        // The badge is anchored on the tab's right edge, half its own height below the tab's top.
        Animate(m_pageSprites, DeckSheet::kNewBadgeAnimation, rect.x + rect.width, rect.y + badge.height / 2);
    };
    if (m_armyTab) {
        m_armyTab->Draw();
        if (m_armyNew)
            drawBadge(*m_armyTab);
    }
    if (m_skillTab) {
        m_skillTab->Draw();
        if (m_skillNew)
            drawBadge(*m_skillTab);
    }
    if (m_baseTab)
        m_baseTab->Draw();
    if (m_petTab)
        m_petTab->Draw();
}

VtPoint DeckPanel::PanelCentre() const
{
    return VtPoint::Make(m_panelRect.x + m_panelRect.width / 2, m_panelRect.y + m_panelRect.height / 2);
}

// The step is drawn at 0, 0 after the origin has moved, so its own coordinates count from the
// given point.
void DeckPanel::DrawGuideAt(VtPoint at) const
{
    Vtgraphic_State_Push();
    Vtgraphic_Translate_Set(at.x, at.y);
    TutorialManager::GetInstance()->DrawCurrentStep(VtPoint::Make(0, 0));
    Vtgraphic_State_Pop();
}

// At most one guide is drawn per frame, and the first case that applies ends the method. Nothing
// is drawn until the tutorial stage is cleared.
void DeckPanel::DrawTutorialGuides() const
{
    if (!IsTutorialStageCleared())
        return;
    TutorialManager* tutorial = TutorialManager::GetInstance();
    const int category = tutorial->GetCategory();
    if (IsTutorialTap()) {
        tutorial->DrawCurrentStep(VtPoint::Make(0, 0));
        return;
    }
    if (category == kTapCategory && tutorial->IsStepActive(kAtOnceStep)) {
        tutorial->CompleteStep();
        return;
    }
    for (const GuideRule& rule : kCentreGuides) {
        if (rule.category != category || !tutorial->IsStepActive(rule.step))
            continue;
        if (rule.page != -1 && rule.page != m_page)
            continue;
        // Rows that name a base type also name the base page, so the selected type is only asked
        // for while that page is showing.
        if (rule.baseType != -1 && m_basePage->GetSelectedType() != rule.baseType)
            continue;
        DrawGuideAt(PanelCentre());
        return;
    }
    if (category == kFriendGuideCategory && tutorial->IsStepActive(kFriendGuideStep) &&
        (m_page == kSkillPage || m_page == kArmyPage)) {
        const VtRect screen = VtDevice_GetScreenRect();
        const VtRect strip = StripFrame();
        // This is the middle of the strip as DrawStrip places it: with the panel's bottom at 500,
        // an adjustment of 10 and a strip 120 high, the guide goes to 550. A change to the strip's
        // position must be made in both places.
        DrawGuideAt(
            VtPoint::Make(screen.width / 2, m_panelRect.y + m_panelRect.height + strip.height / 2 - StripAdjustment()));
    }
}
