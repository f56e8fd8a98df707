// The pet purchase popup's drawing: panel, pet, name and stats, description, footer.

#include "engine/graphics/StringManager.h"
#include "engine/graphics/StringUnit.h"
#include "engine/graphics/VtGraphic_Color.h"
#include "engine/graphics/Vtgraphic.h"
#include "engine/sprite/VtSpriteNSymbol.h"
#include "game/foundation/managers/TutorialManager.h"
#include "game/foundation/resources/SpriteDataManager.h"
#include "game/foundation/tables/CharacterProperty.h"
#include "game/foundation/tables/GameDataTable.h"
#include "game/foundation/ui/ButtonObject.h"
#include "game/foundation/ui/NumberFont.h"
#include "game/foundation/ui/Scroll.h"
#include "game/foundation/ui/TimeManager.h"
#include "game/lobby/pets/PetShopPopupBuy.h"

namespace {

constexpr int kPanelFrame = 0;
constexpr int kCloseSymbol = 9;
constexpr int kInfoFrame = 55;
constexpr int kRowSymbol = 93;
constexpr int kHpLabelFrame = 159;
constexpr int kAttackLabelFrame = 160;
constexpr int kPortraitSymbol = 5;
constexpr int kCompanionAnimation = 8;
constexpr int kIdleAnimation = 16;
// The pressed image follows the normal one: 58 and 60 become 59 and 61 while an action is pending,
// and the buy symbol 50 becomes 51.
constexpr int kSelectAnimation = 58;
constexpr int kTakeOffAnimation = 60;
constexpr int kBuySymbol = 50;
constexpr int kBlueMark = 0;
constexpr int kLeafMark = 1;
constexpr int kNumberFont = 0;
constexpr int kNumberFlags = 0x200;
constexpr int kBuyNameFontSize = 23;
constexpr int kGuideCategory = 7;
constexpr int kGuideStep = 4;
constexpr int kGuidePetType = 3;

const VtGraphic_Color kBlack = VtGraphic_Color::Make(0.0, 0.0, 0.0);

// Passes the current time, so the animation runs on the game clock and no start time has to be
// kept. A null set draws nothing.
void DrawAnimationNow(SpriteDataManager* set, int animation, double x, double y,
                      int flip = SpriteDataManager::kFlipNone)
{
    if (set)
        set->DrawAnimation(animation, TimeManager::Now(), 0.0, x, y, 0.0, 0.0, 0.0, 1.0, 1.0, 1.0, flip);
}

void DrawSymbol(SpriteDataManager* set, int symbol, double x, double y)
{
    if (set)
        set->DrawSymbol(symbol, x, y, 0.0, 0.0, 0.0, 1.0, SpriteDataManager::kFlipNone);
}

void DrawFrame(SpriteDataManager* set, int frame, double x, double y)
{
    if (set)
        set->DrawFrame(frame, 0.0, x, y, 0.0, 0.0, 0.0, SpriteDataManager::kFlipNone);
}

// A missing set or symbol gives a default rectangle, so callers can use the size without a null
// check.
VtRect SymbolSize(SpriteDataManager* set, int symbol)
{
    const VtSpriteNSymbol* found = set ? set->GetSymbol(symbol) : nullptr;
    return found ? found->sourceRect : VtRect();
}

void DrawRightAlignedNumber(double x, double y, int value)
{
    NumberFont::GetInstance()->DrawNumber(kNumberFont, NumberFont::kAlignRight, static_cast<float>(x),
                                          static_cast<float>(y), value, kNumberFlags);
}

} // namespace

VtRect PetShopPopupBuy::PanelSize() const
{
    return m_panel ? m_panel->GetFrameRect(kPanelFrame) : VtRect();
}

// Draws from back to front, with the guide last so that it lies on top. An item with neither a pet
// type nor a character id gets the panel and buttons but no pet details.
void PetShopPopupBuy::OnDraw()
{
    const VtRect panel = PanelSize();
    DrawFrame(m_panel, kPanelFrame, m_centreX, m_centreY);
    if (m_item.petType != 0 || m_item.characterId != 0)
        DrawPet(panel);
    DrawCloseButton(panel);
    DrawFooter(panel);
    DrawTutorialGuide();
}

// Puts the symbol inside the panel's top right corner. With a 600 by 400 panel centred on (480,
// 320) and a 60 by 60 symbol, its centre is (750, 150) and the button area starts at (720, 120).
void PetShopPopupBuy::DrawCloseButton(const VtRect& panel)
{
    const VtRect symbol = SymbolSize(m_panel, kCloseSymbol);
    const double x = m_centreX + panel.width / 2 - symbol.width / 2;
    const double y = m_centreY - panel.height / 2 + symbol.height / 2;
    DrawSymbol(m_panel, kCloseSymbol, x, y);
    ButtonObject* close = GetButton(kCloseButton);
    if (!close)
        return;
    // The symbol is placed by its centre but the button by its corner, hence the half sizes. This
    // call replaces the empty area from the constructor.
    close->Create(x - symbol.width / 2, y - symbol.height / 2, symbol.width, symbol.height, true);
    close->Draw();
}

void PetShopPopupBuy::DrawFooter(const VtRect& panel)
{
    const double anchorX = m_centreX;
    const double anchorY = m_centreY + panel.height / 2 - 40;
    // Centred on the anchor: with the panel's bottom edge at 520 the anchor is at 480 and the area
    // runs from 465 to 495.
    const VtRect footer = VtRect::Make(m_centreX - 80, m_centreY + panel.height / 2 - 55, 160, 30);
    const int pressed = IsPending() ? 1 : 0;
    ButtonObject* button = nullptr;
    if (m_selectMode) {
        // Information mode has m_selectMode set too, so it must be ruled out before a footer is
        // drawn.
        if (m_infoOnly)
            return;
        DrawAnimationNow(m_popupSheet, (m_isSelected ? kTakeOffAnimation : kSelectAnimation) + pressed, anchorX,
                         anchorY);
        button = GetButton(kSelectButton);
    } else {
        DrawSymbol(m_popupSheet, kBuySymbol + pressed, anchorX, anchorY);
        DrawPrice(anchorX + 50, anchorY);
        button = GetButton(kBuyButton);
    }
    if (!button)
        return;
    button->Create(footer.x, footer.y, footer.width, footer.height, true);
    button->Draw();
}

// An item without a price shows 0 beside the blue mark.
void PetShopPopupBuy::DrawPrice(double x, double y)
{
    // Shows one currency only. Prices of 0 blue and 40 leaf show 40 with the leaf mark; 30 blue
    // and 5 leaf show just the 30, though CheckAndBuy tests both.
    if (m_item.bluePrice < 1 && m_item.leafPrice >= 1) {
        DrawAnimationNow(m_marks, kLeafMark, x, y);
        DrawRightAlignedNumber(x - 38, y, m_item.leafPrice);
        return;
    }
    DrawAnimationNow(m_marks, kBlueMark, x, y);
    DrawRightAlignedNumber(x - 30, y, m_item.bluePrice >= 1 ? m_item.bluePrice : 0);
}

void PetShopPopupBuy::DrawPet(const VtRect& panel)
{
    DrawFrame(m_panel, kInfoFrame, m_centreX, m_centreY + 50);
    DrawDescription();
    DrawSymbol(m_portrait, kPortraitSymbol, m_centreX - 130, m_centreY - 120);
    DrawAnimationNow(m_pet, m_isSelected ? kCompanionAnimation : kIdleAnimation, m_centreX - 140, m_centreY - 90,
                     SpriteDataManager::kFlipLeftRight);
    DrawStats(panel);
}

void PetShopPopupBuy::DrawDescription()
{
    if (!m_description)
        return;
    StringManager* strings = StringManager::GetInstance();
    VtPoint at = VtPoint::Make(m_centreX - 200, m_centreY - 40);
    // The clip for a scrolled text must not reach later drawing, so the state is saved here and
    // restored at the end.
    Vtgraphic_State_Push();
    if (m_descriptionScroll) {
        const VtRect view = m_descriptionScroll->GetViewRect();
        Vtgraphic_ClipRect_Set(view.x, view.y, view.width, view.height);
        // The view stays put and the text moves up: a view at y 280 with an offset of 40 starts
        // the text at 240.
        at = VtPoint::Make(view.x, view.y - m_descriptionScroll->GetOffset().y);
    }
    // The black copy goes first, so the white text lies over its own shadow.
    strings->DrawStringColor(VtPoint::Make(at.x + 1, at.y + 1), m_description, kBlack);
    strings->DrawStringColor(at, m_description, kWhite);
    Vtgraphic_State_Pop();
}

void PetShopPopupBuy::DrawStats(const VtRect& panel)
{
    const CharacterProperty* record = GameDataTable::GetInstance()->FindCharacter(m_item.characterId);
    const VtRect box = VtRect::Make(m_centreX - 30, m_centreY - panel.height / 2 + 25, panel.width / 2 - 20, 35);
    DrawSymbol(m_panel, kRowSymbol, box.x + 116, box.y + 20);
    // Without a level record the empty name row is all that shows; the name and both figures come
    // from the record.
    if (!record)
        return;
    StringManager* strings = StringManager::GetInstance();
    // Made once and kept, as this runs on each draw; CopyItem drops it when the item changes.
    if (!m_name)
        m_name = strings->CreateString(VtRect::Make(0, 0, box.width, box.height), record->name,
                                       StringManager::kAlignLeft, kWhite, kBuyNameFontSize, 0.0f, false);
    if (m_name) {
        strings->DrawStringColor(VtPoint::Make(box.x + 10, box.y + 5), m_name, kBlack);
        strings->DrawStringColor(VtPoint::Make(box.x + 9, box.y + 4), m_name, kWhite);
    }
    // Shows a tenth of each value, rounded down. 1250 hit points show as 125; an attack of 83 to
    // 90 averages to 86 and shows as 8.
    const int values[2] = {record->hp / 10, ((record->nearAttackMin + record->nearAttackMax) / 2) / 10};
    const int labels[2] = {kHpLabelFrame, kAttackLabelFrame};
    for (int row = 0; row < 2; ++row) {
        // Rows follow the name at steps of 45: with box.y at 100 they start at 145 and 190.
        const double rowY = box.y + 45 * (row + 1);
        DrawSymbol(m_panel, kRowSymbol, box.x + 116, rowY + 20);
        DrawFrame(m_panel, labels[row], box.x + 60, rowY + 20);
        DrawRightAlignedNumber(box.x + 220, rowY + 20, values[row]);
    }
}

void PetShopPopupBuy::DrawTutorialGuide()
{
    TutorialManager* tutorial = TutorialManager::GetInstance();
    // All three must hold: the tutorial's category, its active step and the pet type on show.
    // Other pets opened during that step get no guide.
    if (tutorial->GetCategory() == kGuideCategory && tutorial->IsStepActive(kGuideStep) &&
        m_item.petType == kGuidePetType)
        tutorial->DrawCurrentStep(VtPoint::Make(0, 0));
}
