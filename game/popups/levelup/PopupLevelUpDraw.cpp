// The level-up popup's picture: title, the card or slot, the name plate, then the two stat
// columns and the cost button of an army, or the value and the three priced buttons of a skill.

#include "engine/graphics/StringManager.h"
#include "engine/graphics/StringUnit.h"
#include "engine/graphics/VtGraphic_Color.h"
#include "engine/graphics/Vtgraphic.h"
#include "game/foundation/resources/SpriteDataManager.h"
#include "game/foundation/resources/SpriteDataManagerAtlas.h"
#include "game/foundation/resources/SpriteSheet.h"
#include "game/foundation/ui/ButtonObject.h"
#include "game/foundation/ui/NumberFont.h"
#include "game/popups/levelup/PopupLevelUp.h"
#include "game/stageselect/deck/ArmyCard.h"
#include "game/stageselect/deck/DeckSlotButton.h"

#include <string>

namespace {

constexpr int kStatColumn = 56;
constexpr int kColumnMark = 59;
constexpr int kEmptyPip = 60;
constexpr int kFullPip = 61;
constexpr int kCapMark = 166;
constexpr int kSkillTitle = 171;
constexpr int kSecondBadge = 179;
constexpr int kThirdBadge = 180;
constexpr int kCloseFace = 1;
constexpr int kAtCapFace = 96, kAtCapPressedFace = 97;
constexpr int kConfirmSymbol = 105, kConfirmPressedSymbol = 107;
constexpr int kConfirmFrame = 98;
constexpr int kCurrencySymbol = 11;
constexpr int kLevelLabelSymbol = 28;
constexpr int kValueBoxAnimation = 3;
constexpr int kPipCount = 10;
constexpr int kSkillWithCentredIcon = 8;
constexpr int kSkillWithoutValue = 9;
constexpr int kPlainFont = 1, kBetterFont = 4, kWorseFont = 5, kPriceFont = 0;
constexpr int kLeft = 0, kCentre = 2;
constexpr int kPercent = 0x202;
constexpr double kPressedScale = 1.1;
const VtGraphic_Color kBlack = VtGraphic_Color::Make(0.0, 0.0, 0.0);

float F(double value)
{
    return static_cast<float>(value);
}

} // namespace

// Draws from back to front, with the tutorial hint last so that it lies on top. The order also
// carries the layout: DrawTitle returns the point from which the name plate is placed, and the
// plate's point in turn places the stats or the skill value. Without a sheet nothing is drawn.
void PopupLevelUp::OnDraw()
{
    if (!m_sheet)
        return;
    DrawCardFrame();
    const VtPoint title = DrawTitle();
    if (m_armyCard)
        m_armyCard->Draw();
    if (m_skillSlot)
        m_skillSlot->Draw();
    // With no name text, the parts below are placed from the title point instead.
    VtPoint plate = title;
    if (m_nameText)
        DrawName(title, &plate);
    // A popup with no target takes the skill branch, where the null slot leaves just the buttons
    // and prices.
    if (m_isArmy)
        DrawArmy(title, plate);
    else
        DrawSkill(title, plate);
    DrawTutorialHint();
}

VtPoint PopupLevelUp::DrawTitle()
{
    // The army title's box measures both titles, so everything below keeps the same height
    // whichever one is drawn.
    const VtRect box = CardFrameBox(kArmyTitle);
    const VtPoint point = VtPoint::Make(m_frameRect.x + m_frameRect.width / 2, m_frameRect.y + box.height);
    m_sheet->DrawFrame(m_isArmy ? kArmyTitle : kSkillTitle, 0.0, point.x, point.y, 0.0, 0.0, 0.0,
                       SpriteDataManager::kFlipNone);
    // With frame y 100 and title height 40 the title is drawn at 140 and this returns 170, the
    // same y as the top of the card in CardPoint.
    return VtPoint::Make(point.x, point.y + box.height / 2 + 10);
}

void PopupLevelUp::DrawName(const VtPoint& title, VtPoint* plate)
{
    // The plate is shifted until its right edge meets the stat panel's, which leaves room for the
    // card on the left. A panel 500 wide and a plate 400 wide move the plate's centre 50 to the
    // right.
    const VtRect panel = CardFrameBox(kStatPanel);
    const VtRect name = CardFrameBox(kNamePlate);
    const VtRect heading = CardFrameBox(kArmyTitle);
    *plate = VtPoint::Make(title.x + (panel.width - name.width) / 2, title.y + heading.height / 2 + 20);
    m_sheet->DrawFrame(kNamePlate, 0.0, plate->x, plate->y, 0.0, 0.0, 0.0, SpriteDataManager::kFlipNone);
    const VtPoint size = m_nameText->GetSize();
    // The string was created as wide as the plate, so it starts at the plate's left edge and just
    // its height is centred here: a text 48 high on a plate 60 high starts 6 down. The black copy
    // goes first, one unit right and down, so that the white one covers all but its edge.
    const VtPoint shadow =
        VtPoint::Make(plate->x - name.width / 2 + 1, plate->y - name.height / 2 + (name.height - size.y) / 2 + 1);
    StringManager* strings = StringManager::GetInstance();
    strings->DrawStringColor(shadow, m_nameText, kBlack);
    strings->DrawStringColor(VtPoint::Make(shadow.x - 1, shadow.y - 1), m_nameText, kWhite);
}

void PopupLevelUp::DrawArmy(const VtPoint& title, const VtPoint& plate)
{
    // Without a card SetArmy stopped at a missing record, so no stats were measured and just the
    // buttons follow.
    if (m_armyCard) {
        const VtRect panel = CardFrameBox(kStatPanel);
        const VtRect name = CardFrameBox(kNamePlate);
        const VtRect column = CardFrameBox(kStatColumn);
        const VtRect mark = CardFrameBox(kColumnMark);
        const double y = plate.y + name.height / 2 + 10 + panel.height / 2;
        m_sheet->DrawFrame(kStatPanel, 0.0, title.x, y, 0.0, 0.0, 0.0, SpriteDataManager::kFlipNone);
        m_sheet->DrawFrame(kColumnMark, 0.0, title.x, y, 0.0, 0.0, 0.0, SpriteDataManager::kFlipNone);
        // Both columns stand equally far from the title's x. A column 200 wide and a mark 40 wide
        // put them 100 + 20 + 15 = 135 to either side.
        const VtPoint current = VtPoint::Make(title.x - column.width / 2 - mark.width / 2 - 15, y);
        const VtPoint next = VtPoint::Make(title.x + mark.width / 2 + 15 + column.width / 2, y);
        DrawStatColumn(current, m_current, false, false);
        // The next column alone is coloured by m_marks. At the cap it shows dashes, and the level
        // -1 below selects the cap mark for its label.
        DrawStatColumn(next, m_next, true, m_atCap);
        const double labelY = y - column.height / 2 + 5;
        DrawLevelLabel(current, labelY, m_level);
        DrawLevelLabel(next, labelY, m_atCap ? -1 : m_level + 1);
    }
    DrawArmyButtons();
}

void PopupLevelUp::DrawStatColumn(const VtPoint& centre, const int (&stats)[ArmyStatPreview::kStatCount], bool marks,
                                  bool dashes)
{
    m_sheet->DrawFrame(kStatColumn, 0.0, centre.x, centre.y, 0.0, 0.0, 0.0, SpriteDataManager::kFlipNone);
    NumberFont* numbers = NumberFont::GetInstance();
    const float x = F(centre.x - 25);
    if (dashes) {
        for (int row = 0; row < kRows; ++row)
            numbers->DrawString(kBetterFont, kLeft, x, F(centre.y - 65 + 30 * row), "---", 0);
        numbers->DrawString(kBetterFont, kLeft, x, F(centre.y + 55), "---", 0);
        return;
    }
    // Rows sit 30 apart, at -60, -30, 0 and 30 from the column's centre, and the pips follow at
    // 60.
    for (int row = 0; row < kRows; ++row) {
        const int mark = marks ? m_marks[row] : 0;
        const int font = mark == 1 ? kBetterFont : (mark == -1 ? kWorseFont : kPlainFont);
        const float y = F(centre.y - 60 + 30 * row);
        if (row == ArmyStatPreview::kAttackInterval)
            numbers->DrawString(font, kLeft, x, y, ArmyStatPreview::IntervalText(stats[row]).c_str(),
                                NumberFont::kMiddle);
        else
            numbers->DrawNumber(font, kLeft, x, y, stats[row], NumberFont::kMiddle);
    }
    // Neighbouring pips overlap by 4. A value of 3 draws 3 full and 7 empty ones; 0 or less leaves
    // all ten empty, and 10 or more fills them all.
    const double step = CardFrameBox(kEmptyPip).width - 4;
    for (int i = 0; i < kPipCount; ++i)
        m_sheet->DrawFrame(i < stats[ArmyStatPreview::kSpeedPips] ? kFullPip : kEmptyPip, 0.0, centre.x - 25 + step * i,
                           centre.y + 60, 0.0, 0.0, 0.0, SpriteDataManager::kFlipNone);
}

// A level of -1 draws the cap mark instead of the label and number.
void PopupLevelUp::DrawLevelLabel(const VtPoint& column, double y, int level)
{
    if (level < 0) {
        m_sheet->DrawFrame(kCapMark, 0.0, column.x, y, 0.0, 0.0, 0.0, SpriteDataManager::kFlipNone);
        return;
    }
    // If the page is absent the number is still drawn. The label is placed its own width left of
    // the column's centre, where the left-aligned number begins.
    SpriteDataManager* page = SpriteDataManagerAtlas::GetInstance()->Get(kSheetUi1);
    if (page) {
        const VtRect label = page->GetSymbolRect(kLevelLabelSymbol);
        page->DrawSymbol(kLevelLabelSymbol, column.x - label.width, y - label.height / 2, 0.0, 0.0, 0.0, 1.0,
                         SpriteDataManager::kFlipNone);
    }
    NumberFont::GetInstance()->DrawNumber(kPlainFont, kLeft, F(column.x), F(y), level, NumberFont::kMiddle);
}

// Each button is looked up by its id and skipped if absent. At the cap SetArmy has changed the
// confirm button's id to kAtCapButton, so that face is drawn instead and the method returns before
// the cost.
void PopupLevelUp::DrawArmyButtons()
{
    if (ButtonObject* close = GetButton(kCloseButton)) {
        const VtRect rect = close->GetRect();
        const VtRect face = CardFrameBox(kCloseFace);
        // Subtracting the box offset puts the face's own left edge 10 inside the button: rect x
        // 400 and face x -30 draw at 440, and the face starts at 410.
        m_sheet->DrawFrame(kCloseFace, 0.0, rect.x - face.x + 10, rect.y - face.y + 10, 0.0, 0.0, 0.0,
                           SpriteDataManager::kFlipNone);
        close->Draw();
    }
    if (ButtonObject* ok = GetButton(kAtCapButton)) {
        const VtRect rect = ok->GetRect();
        const int frame = ok->IsDown() ? kAtCapPressedFace : kAtCapFace;
        // The offset belongs to the frame being drawn, so a pressed face of another size keeps the
        // same top left corner.
        const VtRect face = CardFrameBox(frame);
        m_sheet->DrawFrame(frame, 0.0, static_cast<int>(rect.x - face.x + 25), static_cast<int>(rect.y - face.y + 20),
                           0.0, 0.0, 0.0, SpriteDataManager::kFlipNone);
        ok->Draw();
    }
    ButtonObject* confirm = GetButton(kConfirmButton);
    if (!confirm)
        return;
    const VtRect rect = confirm->GetRect();
    const VtRect face = CardFrameBox(kConfirmFrame);
    const double x = rect.x + 10 - face.x;
    const double y = rect.y + 20 - face.y;
    const bool down = confirm->IsDown();
    m_sheet->DrawSymbol(down ? kConfirmPressedSymbol : kConfirmSymbol, x, y, 0.0, 0.0, 0.0, 1.0,
                        SpriteDataManager::kFlipNone);
    NumberFont* numbers = NumberFont::GetInstance();
    const float costWidth = numbers->MeasureNumber(kPriceFont, m_armyCost, 0).width;
    const double currencyWidth = m_sheet->GetSymbolRect(kCurrencySymbol).width;
    // The scale is set between push and pop so that it enlarges the cost and currency symbol, but
    // not the face drawn before or the button's own drawing after.
    Vtgraphic_State_Push();
    if (down) {
        Vtgraphic_ScaleCenter_Set(rect.x + rect.width / 2, rect.y + rect.height / 2);
        Vtgraphic_Scale_Set(kPressedScale, kPressedScale);
    }
    // Number and symbol are centred as a pair. With widths of 60 and 20 the number covers -40 to
    // 20 around x and the symbol 20 to 40.
    numbers->DrawNumber(kPriceFont, kCentre, F(x - currencyWidth / 2), F(y), m_armyCost, NumberFont::kMiddle);
    m_sheet->DrawSymbol(kCurrencySymbol, x + costWidth / 2, y, 0.0, 0.0, 0.0, 1.0, SpriteDataManager::kFlipNone);
    Vtgraphic_State_Pop();
    confirm->Draw();
}

void PopupLevelUp::DrawSkill(const VtPoint& title, const VtPoint& plate)
{
    if (m_skillSlot) {
        const VtRect box = m_sheet->GetAnimationFrameRect(kValueBoxAnimation, 0, 0);
        const double y = plate.y + box.height / 2;
        m_sheet->DrawAnimation(kValueBoxAnimation, 0.0, 0.0, title.x, y, 0.0, 0.0, 0.0, 1.0, 1.0, 1.0,
                               SpriteDataManager::kFlipNone);
        const double iconX = m_skillIndex == kSkillWithCentredIcon ? title.x : title.x - 50;
        m_sheet->DrawFrame(m_skillIcon, 0.0, iconX, y, 0.0, 0.0, 0.0, SpriteDataManager::kFlipNone);
        // The sum of box.x and box.width is the box's right edge relative to the title's x, so the
        // value is placed 20 beyond that edge.
        const float valueX = F(title.x + box.x + box.width + 20);
        NumberFont* numbers = NumberFont::GetInstance();
        if (m_skillIndex == kSkillWithoutValue)
            numbers->DrawString(kPriceFont, kCentre, valueX, F(y - 8), "-", 0);
        else
            numbers->DrawNumber(kPriceFont, kCentre, valueX, F(y), m_skillValue,
                                m_skillPerMille ? kPercent : NumberFont::kMiddle);
    }
    // The prices lie on the button faces, so the buttons have to be drawn first.
    DrawButtons();
    DrawSkillPrices();
}

void PopupLevelUp::DrawSkillPrices()
{
    NumberFont* numbers = NumberFont::GetInstance();
    const double currencyWidth = m_sheet->GetSymbolRect(kCurrencySymbol).width;
    for (int id : {kBuyTen, kBuyThirty, kBuyHundred}) {
        const ButtonObject* button = GetButton(id);
        if (!button)
            continue;
        const VtRect rect = button->GetRect();
        // When SetSkill found no record, m_skillCost is still 0 and the buttons show a price of 0.
        const int price = SkillPrice(id, m_skillCost);
        const float width = numbers->MeasureNumber(kPriceFont, price, 0).width;
        // Number, a gap of 5 and the symbol are centred as one group. Widths of 50 and 25 on a
        // button 150 wide make a group of 80 that starts 35 in.
        const double x = rect.x + (rect.width - (width + currencyWidth + 5)) / 2;
        const double y = rect.y + rect.height / 2 + rect.height / 4 - 5;
        numbers->DrawNumber(kPriceFont, kLeft, F(x), F(y), price, NumberFont::kMiddle);
        m_sheet->DrawSymbol(kCurrencySymbol, x + width + 5 + currencyWidth / 2, y, 0.0, 0.0, 0.0, 1.0,
                            SpriteDataManager::kFlipNone);
        // Ten uses have no discount in SkillPrice, and their button gets no badge.
        if (id != kBuyTen)
            m_sheet->DrawFrame(id == kBuyThirty ? kSecondBadge : kThirdBadge, 0.0,
                               rect.x + rect.width / 2 + rect.width / 4, rect.y - 10, 0.0, 0.0, 0.0,
                               SpriteDataManager::kFlipNone);
    }
}
