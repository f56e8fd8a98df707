/*
 * Applies an upgrade result to the owned item and draws the value before and after it. SetResult
 * writes the item first and then prepares two stat lines that share a base value and differ in
 * their bonus. Init starts a one-second tween; OnUpdate advances and drops it, and OnDraw uses its
 * value as the opacity of a white sheet over the popup. In the guided tutorial, touches go to
 * IsTutorialStep first, which advances the guide when the finger lifts.
 */
#include "game/items/popups/PopupItemUpgradeResult.h"

#include "engine/graphics/Vtgraphic.h"
#include "engine/platform/device/VtDevice.h"
#include "engine/platform/input/VtTouch.h"
#include "game/foundation/managers/EquipmentTutorial.h"
#include "game/foundation/managers/TutorialManager.h"
#include "game/foundation/player/ItemData.h"
#include "game/foundation/player/ItemStatLayout.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/resources/SpriteDataManager.h"
#include "game/foundation/ui/NumberFont.h"
#include "game/foundation/ui/Tween.h"

#include <algorithm>

#include <cmath>

namespace {

constexpr int kSuccessTitleFrame = 43;
constexpr int kFailureTitleFrame = 44;
constexpr int kBetweenLines = 47;
constexpr int kStandardButtonFace = 78;
constexpr int kConfirmButton = 11;
constexpr int kStatValueFont = 0;
constexpr int kBonusFont = 4;
constexpr float kFlashSeconds = 1.0f;

// Both conditions are needed: the equipment guide must be the current category, and its stage must
// count as cleared.
bool InGuidedCategory()
{
    return TutorialManager::GetInstance()->GetCategory() == EquipmentTutorial::kEquipmentGuide &&
           EquipmentTutorial::IsCategoryStageCleared(EquipmentTutorial::kEquipmentGuide);
}

} // namespace

// Constructor and destructor are defined here because the header just forward-declares Tween, and
// unique_ptr needs the complete type to destroy it.
PopupItemUpgradeResult::PopupItemUpgradeResult() = default;
PopupItemUpgradeResult::~PopupItemUpgradeResult() = default;

bool PopupItemUpgradeResult::Init(int param, const char* text)
{
    m_flash = std::make_unique<Tween>();
    // The first component runs from 1 to 0 and is read back through GetX as the alpha in OnDraw.
    m_flash->Start(1.0f, 0.0f, 0.0f, 0.0f, kFlashSeconds, Tween::kLinear);
    PopupItemBase::Init(param, text);
    CentreFrameOnScreen();
    return true;
}

void PopupItemUpgradeResult::SetResult(const ItemUpgradeResult& result)
{
    // Taken as a non-const pointer into the player's data, because the new level and value are
    // written straight into it below.
    ItemData* item = UserDataManager::GetInstance()->FindItemBySeq(result.itemSequenceNumber);
    m_result = result;
    SetItemSeq(result.itemSequenceNumber);
    if (!item) {
        const VtRect standard = CardFrameBox(kStandardButtonFace);
        AddButton(kConfirmButton, CardCentreX() + standard.x, CardBottom() - standard.height - 25, standard.width,
                  standard.height);
        return;
    }
    // Written whatever the outcome code says, since levelAfter and bonusAfter describe the state
    // after a failure as well. It happens before SetItem, so a lookup of the item from there on
    // finds the new values.
    item->upgradeCount = result.levelAfter;
    item->upgradeValue = result.bonusAfter;
    SetItem(item->kind, item->itemIndex, item->databaseSequenceNumber, 0, 0);
    // An upgrade leaves the base stat alone, so the second line copies the first and gets its own
    // bonus below. The copy has to come after SetItem has prepared the first line.
    m_lines[1].iconFrame = m_lines[0].iconFrame;
    m_lines[1].value = m_lines[0].value;
    m_lines[1].perMille = m_lines[0].perMille;
    const ItemStatLayout* layout = ItemStatLayout::OfKind(item->kind);
    // The item's first option counts in both bonuses: an option of 30 with 20 before and 35 after
    // gives 50 and 65. A kind without a layout adds 0.
    const int option = layout ? item->statSlots[layout->option1] : 0;
    m_lines[0].bonus = result.bonusBefore + option;
    m_lines[1].bonus = result.bonusAfter + option;
}

void PopupItemUpgradeResult::OnUpdate()
{
    if (m_flash) {
        m_flash->Update();
        // Dropping the finished tween is what ends the flash: IsFlashing and OnDraw both test the
        // pointer.
        if (!m_flash->IsActive())
            m_flash.reset();
    }
    PopupItemBase::OnUpdate();
}

void PopupItemUpgradeResult::OnDraw()
{
    DrawCardFrame();
    const VtRect screen = VtDevice_GetScreenRect();
    // Code 0 is the success title, and each other code shows the failure title.
    const int titleFrame = m_result.result == 0 ? kSuccessTitleFrame : kFailureTitleFrame;
    const VtRect title = CardFrameBox(titleFrame);
    const VtRect plate = CardFrameBox(kTitlePlate);
    const VtRect box = CardFrameBox(kStatBox);
    const VtRect between = CardFrameBox(kBetweenLines);
    if (m_sheet)
        m_sheet->DrawFrame(titleFrame, 0.0, screen.width / 2, m_frameRect.y + title.height, 0.0, 0.0, 0.0,
                           SpriteDataManager::kFlipNone);
    // Positions run down the middle of the screen as centres, each adding half of both
    // neighbouring heights, so a change in the art's size moves what lies below it.
    const VtPoint p1 =
        VtPoint::Make(screen.width / 2, m_frameRect.y + title.height + title.height / 2 + plate.height / 2);
    if (!m_entries.empty()) {
        DrawCardText(*m_entries.front(), p1);
        const VtPoint p2 = VtPoint::Make(p1.x, p1.y + plate.height / 2 + box.height / 2 + 5);
        DrawResultLine(0, p2);
        const VtPoint p3 = VtPoint::Make(p2.x, p2.y + box.height / 2 + between.height / 2);
        if (m_sheet)
            m_sheet->DrawFrame(kBetweenLines, 0.0, p3.x, p3.y, 0.0, 0.0, 0.0, SpriteDataManager::kFlipNone);
        DrawResultLine(1, VtPoint::Make(p3.x, p3.y + between.height / 2 + box.height / 2));
    }
    DrawButtons();
    // Drawn after the card and the buttons so that it covers them, but before the hint, which
    // stays readable. The state is pushed and popped so the white colour and the fading alpha do
    // not tint later drawing.
    if (m_flash) {
        Vtgraphic_State_Push();
        Vtgraphic_Color_Set(1.0, 1.0, 1.0);
        Vtgraphic_Alpha_Set(m_flash->GetX());
        Vtgraphic_Rect_Fill(screen.x, screen.y, screen.width, screen.height);
        Vtgraphic_State_Pop();
    }
    DrawTutorialHint();
}

// The old line on frame 3, the new one on frame 4; a per-mille value shows at least 1 %.
void PopupItemUpgradeResult::DrawResultLine(int line, VtPoint point)
{
    if (!m_sheet)
        return;
    const StatLine& stat = m_lines[line];
    const VtRect box = CardFrameBox(kStatBox);
    m_sheet->DrawFrame(kStatBox + line, 0.0, point.x, point.y, 0.0, 0.0, 0.0, SpriteDataManager::kFlipNone);
    m_sheet->DrawFrame(stat.iconFrame, 0.0, point.x, point.y, 0.0, 0.0, 0.0, SpriteDataManager::kFlipNone);
    const int flags = stat.perMille ? NumberFont::kMiddle | NumberFont::kPercentSign : NumberFont::kMiddle;
    // Integer division drops the remainder, so 57 per mille shows as 5 and 5 per mille would show
    // as 0; the lower bound lifts that to 1.
    const int value = stat.perMille ? std::max(1, stat.value / 10) : stat.value;
    NumberFont* numbers = NumberFont::GetInstance();
    numbers->DrawNumber(kStatValueFont, NumberFont::kAlignCentre, static_cast<float>(point.x + box.width / 2 - 58),
                        static_cast<float>(point.y), value, flags);
    // A zero or negative bonus gets no number at all, so the lower bound of 1 below applies just
    // to positive bonuses.
    if (stat.bonus <= 0)
        return;
    // The bonus is rounded, unlike the value: 14 gives 1, 15 gives 2, and 3 would round to 0 and
    // is raised to 1.
    const int bonus = stat.perMille ? std::max(1, static_cast<int>(std::lround(stat.bonus / 10.0))) : stat.bonus;
    numbers->DrawNumber(kBonusFont, NumberFont::kAlignRight, static_cast<float>(point.x + box.width / 2),
                        static_cast<float>(point.y - box.height / 2), bonus, flags | NumberFont::kPlusSign);
}

// This query has a side effect: a call while the last touch state is "ended" completes the step.
// Calling it more than once for one touch could therefore move the guide on by more than one step.
bool PopupItemUpgradeResult::IsTutorialStep()
{
    if (!InGuidedCategory() ||
        !(TutorialManager::GetInstance()->IsStepActive(10) || TutorialManager::GetInstance()->IsStepActive(11) ||
          TutorialManager::GetInstance()->IsStepActive(12)))
        return false;
    if (VtTouch_GetLastState() == VtTouchState_Ended)
        TutorialManager::GetInstance()->CompleteStep();
    return true;
}

bool PopupItemUpgradeResult::OnTouch()
{
    // The touch that completes a step is used up here, so it cannot also press a button under the
    // hint.
    if (IsTutorialStep())
        return true;
    return PopupItemBase::OnTouch();
}

void PopupItemUpgradeResult::DrawTutorialHint()
{
    if (!InGuidedCategory())
        return;
    // Step 13 is drawn here but is not among the steps IsTutorialStep takes, so in that step
    // touches reach the popup's own buttons. The loop stops at the first active step, so one hint
    // is drawn at most.
    for (int step : {10, 11, 12, 13}) {
        if (TutorialManager::GetInstance()->IsStepActive(step)) {
            TutorialManager::GetInstance()->DrawCurrentStep(VtPoint());
            return;
        }
    }
}
