/*
 * Shows one item's card with its stat and option values in stacked boxes, a re-roll price and, at
 * some steps, the tutorial guide on top. SetItem stores the grade and rounds per-mille values to
 * percent, so OnDraw can print them as they are. The grade decides how many boxes may appear, how
 * far down they start and which currency the price uses; the price itself comes from the contents
 * given to SetShopContents. At some guide steps OnTouch keeps touches from the buttons.
 */
#include "game/items/popups/PopupItemOptionReload.h"

#include "engine/platform/device/VtDevice.h"
#include "engine/platform/input/VtTouch.h"
#include "game/foundation/managers/TutorialManager.h"
#include "game/foundation/player/ItemData.h"
#include "game/foundation/resources/SpriteDataManager.h"
#include "game/foundation/resources/SpriteDataManagerAtlas.h"
#include "game/foundation/resources/SpriteSheet.h"
#include "game/foundation/ui/ButtonObject.h"
#include "game/foundation/ui/NumberFont.h"

#include <algorithm>

#include <cmath>

namespace {

constexpr int kOptionBox = 4;
constexpr int kLink = 47;
constexpr int kLinkTop = 48;
constexpr int kFirstOptionMark = 49;
constexpr int kSecondOptionMark = 50;
constexpr int kValueFont = 0;
constexpr int kBottom = 0x300;
constexpr double kNumbersLeftOfRightEdge = 58.0;

// Halves round away from zero: 125 gives 13, 124 gives 12, and 4 gives 0, which DrawOptionLine
// raises to 1.
int WholePercent(int perMille)
{
    return static_cast<int>(std::lround(perMille / 10.0));
}

} // namespace

PopupItemOptionReload::~PopupItemOptionReload()
{
    OnClose();
}

bool PopupItemOptionReload::Init(int param, const char* text)
{
    PopupItemBase::Init(param, text);
    CentreFrameOnScreen();
    return true;
}

void PopupItemOptionReload::SetItem(const ItemData& item)
{
    m_grade = item.grade;
    PopupItemBase::SetItem(item.kind, item.itemIndex, item.databaseSequenceNumber, 0, 0);
    // The rounding overwrites the values, so it must run just once on them; a second pass would
    // turn 12 into 1. perMille stays set because it still selects the percent sign.
    if (m_lines[0].perMille) {
        m_lines[0].value = WholePercent(m_lines[0].value);
        m_lines[0].bonus = WholePercent(m_lines[0].bonus);
    }
    if (m_lines[1].perMille && m_lines[1].value > 0)
        m_lines[1].value = WholePercent(m_lines[1].value);
}

void PopupItemOptionReload::OnDraw()
{
    DrawCardFrame();
    if (m_sheet && !m_entries.empty()) {
        const VtRect screen = VtDevice_GetScreenRect();
        const VtRect plate = CardFrameBox(kTitlePlate);
        const VtRect box = CardFrameBox(kStatBox);
        const VtRect link = CardFrameBox(kLink);
        const VtRect mark = CardFrameBox(kSecondOptionMark);
        const VtPoint title = VtPoint::Make(screen.width / 2, m_frameRect.y + plate.height - 15);
        DrawCardText(*m_entries.front(), title);
        VtPoint p = VtPoint::Make(title.x, title.y + plate.height / 2 + box.height / 2 + 5);
        // Fewer boxes start lower on the card: with boxes 60 high, grade 1 moves down by 80, grade
        // 2 by 30 and grade 3 not at all.
        if (m_grade == 2)
            p.y += 30;
        else if (m_grade == 1)
            p.y += box.height + 20;
        m_sheet->DrawFrame(kStatBox, 0.0, p.x, p.y, 0.0, 0.0, 0.0, SpriteDataManager::kFlipNone);
        DrawOptionLine(m_lines[0].iconFrame, m_lines[0].value, m_lines[0].perMille, p);
        if (m_lines[0].value > 0 && m_grade > 1) {
            // The link overlaps the box above by 3. With boxes 60 and a link 20 high, its centre
            // lies 37 below the stat box's centre and the next box's centre 40 below that, 77 in
            // all.
            const VtPoint top = VtPoint::Make(p.x, p.y + box.height / 2 + link.height / 2 - 3);
            m_sheet->DrawFrame(kLinkTop, 0.0, top.x, top.y, 0.0, 0.0, 0.0, SpriteDataManager::kFlipNone);
            p = VtPoint::Make(top.x, top.y + link.height / 2 + box.height / 2);
            m_sheet->DrawFrame(kOptionBox, 0.0, p.x, p.y, 0.0, 0.0, 0.0, SpriteDataManager::kFlipNone);
            // Lines up the mark with the box's left edge; both marks are placed by the second
            // mark's offset.
            m_sheet->DrawFrame(kFirstOptionMark, 0.0, p.x + box.x - mark.x, p.y, 0.0, 0.0, 0.0,
                               SpriteDataManager::kFlipNone);
            DrawOptionLine(m_lines[0].iconFrame, m_lines[0].bonus, m_lines[0].perMille, p);
        }
        if (m_lines[1].value > 0 && m_grade > 2) {
            // p is still the last box drawn, so this one follows below the first option, or below
            // the stat box if that option was left out.
            p.y += box.height;
            m_sheet->DrawFrame(kOptionBox, 0.0, p.x, p.y, 0.0, 0.0, 0.0, SpriteDataManager::kFlipNone);
            m_sheet->DrawFrame(kSecondOptionMark, 0.0, p.x + box.x - mark.x, p.y, 0.0, 0.0, 0.0,
                               SpriteDataManager::kFlipNone);
            DrawOptionLine(m_lines[1].iconFrame, m_lines[1].value, m_lines[1].perMille, p);
        }
    }
    DrawButtons();
    DrawRerollPrice();
    // The first active step in this list is drawn and the rest are passed over. Step 6 is shown
    // but leaves touches to the buttons, as IsGuideTakingTouches does not test it.
    for (int step : {0, 4, 5, 6}) {
        if (TutorialManager::GetInstance()->IsStepActive(step)) {
            TutorialManager::GetInstance()->DrawCurrentStep(VtPoint::Make(0, 0));
            break;
        }
    }
}

// The stat icon, then the number; a per-mille line shows at least 1 percent.
void PopupItemOptionReload::DrawOptionLine(int iconFrame, int value, bool perMille, VtPoint at)
{
    const VtRect box = CardFrameBox(kStatBox);
    m_sheet->DrawFrame(iconFrame, 0.0, at.x, at.y, 0.0, 0.0, 0.0, SpriteDataManager::kFlipNone);
    NumberFont::GetInstance()->DrawNumber(
        kValueFont, NumberFont::kAlignCentre, static_cast<float>(at.x + box.width / 2 - kNumbersLeftOfRightEdge),
        static_cast<float>(at.y), perMille ? std::max(1, value) : value,
        perMille ? NumberFont::kMiddle | NumberFont::kPercentSign : NumberFont::kMiddle);
}

void PopupItemOptionReload::DrawRerollPrice()
{
    const ButtonObject* button = GetButton(kRerollButton);
    SpriteDataManager* currency = SpriteDataManagerAtlas::GetInstance()->Get(kSheetBlueLeaf);
    if (!button)
        return;
    const bool leaf = m_grade == 3;
    const int price = leaf ? m_contents.rerollLeafPrice : m_grade == 2 ? m_contents.rerollBluePrice : 0;
    const int icon = leaf ? kLeafIcon : kBlueIcon;
    NumberFont* numbers = NumberFont::GetInstance();
    const NumberFont::Size number = numbers->MeasureNumber(kValueFont, price, kBottom);
    const VtRect iconBox = currency ? currency->GetAnimationFrameRect(icon, 0, 0) : VtRect();
    // The icon follows the number without a gap: widths of 50 and 30 make 80, so the number starts
    // 40 left of the anchor, at the middle of the button, and the icon 10 right of the anchor.
    const double width = number.width + iconBox.width;
    const VtRect rect = button->GetRect();
    const VtPoint anchor = VtPoint::Make(rect.x + rect.width / 2 + 40, rect.y + rect.height - 23);
    numbers->DrawNumber(kValueFont, NumberFont::kAlignLeft, static_cast<float>(anchor.x - width / 2),
                        static_cast<float>(anchor.y), price, kBottom);
    if (currency)
        currency->DrawAnimation(icon, GameTime(), 0.0, anchor.x - width / 2 + number.width - iconBox.x,
                                anchor.y + iconBox.y, 0.0, 0.0, 0.0, 1.0, 1.0, 1.0, SpriteDataManager::kFlipNone);
}

bool PopupItemOptionReload::IsGuideTakingTouches() const
{
    return TutorialManager::GetInstance()->IsStepActive(0) || TutorialManager::GetInstance()->IsStepActive(4) ||
           TutorialManager::GetInstance()->IsStepActive(5);
}

bool PopupItemOptionReload::OnTouch()
{
    if (!IsGuideTakingTouches())
        return PopupItemBase::OnTouch();
    // The release alone advances the guide; other touch states are taken without effect, so a
    // press does not skip a step early.
    if (VtTouch_GetLastState() == VtTouchState_Ended)
        TutorialManager::GetInstance()->CompleteStep();
    return true;
}
