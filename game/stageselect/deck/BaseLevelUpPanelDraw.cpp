// Drawing of the base-upgrade page: the six type buttons with their icons and the pulsing
// highlight, the selected upgrade's level and effect now and after the next level, the
// level-up button with its price, the level-up effect and the description in the strip.

#include "engine/graphics/StringManager.h"
#include "engine/graphics/VtGraphic_Color.h"
#include "engine/platform/device/VtDevice.h"
#include "game/foundation/player/PlayerValues.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/resources/SpriteDataManager.h"
#include "game/foundation/tables/LevelUpRow.h"
#include "game/foundation/ui/ButtonObject.h"
#include "game/foundation/ui/NumberFont.h"
#include "game/foundation/ui/TimeManager.h"
#include "game/stageselect/deck/BaseLevelUpPanel.h"
#include "game/stageselect/deck/DeckSheet.h"

namespace {

constexpr int kTypeFrameSymbol = 152;
// Type icons fill symbols 135 to 140 and type pictures animations 16 to 21, both in type order, so
// the type is simply added to the first number.
constexpr int kFirstTypeIcon = 135;
constexpr int kHighlightSymbol = 154;
constexpr int kFirstPictureAnimation = 16;
constexpr int kMaximumAnimation = 22;
constexpr int kLevelUpEffectAnimation = 49;
constexpr int kCurrentFont = 1;
constexpr int kNextFont = 4;
constexpr int kRightAligned = 1;
constexpr int kCentred = 2;
constexpr int kPercentFlag = 2;
// Types 0 and 1 are shown as plain numbers, those from 2 on with the percent flag.
constexpr int kFirstPercentType = 2;
constexpr int kDescriptionFontSize = 20;
// Right edges of the current and the next effect value in the info box.
constexpr double kCurrentEffectRight = 140;
constexpr double kNextEffectRight = 270;

// A symbol's rectangle may start away from its drawing origin, so that offset is subtracted. For a
// box at x 100 with width 161 and a symbol rectangle at x -10 with width 40, the symbol is drawn
// at 100 + 60.5 + 10 = 170.5.
void DrawSymbolCentredIn(SpriteDataManager* sprites, int symbol, const VtRect& box, double alpha)
{
    const VtRect size = sprites->GetSymbolRect(symbol);
    sprites->DrawSymbol(symbol, box.x + (box.width - size.width) / 2 - size.x,
                        box.y + (box.height - size.height) / 2 - size.y, 0, 0, 0, alpha, 0);
}

void DrawEffect(int font, double right, double y, const LevelUpRow& row, int type, int level)
{
    const int flags = type >= kFirstPercentType ? kPercentFlag : 0;
    NumberFont::GetInstance()->DrawNumber(font, kRightAligned, static_cast<float>(right), static_cast<float>(y),
                                          BaseLevelUpPanel::EffectValue(row, type, level), flags);
}

} // namespace

// Draws nothing until Init has set the sheet. The effect comes last, over the page, and is skipped
// while m_levelUpTime is 0.0, meaning no level has been raised yet.
void BaseLevelUpPanel::Draw()
{
    if (!m_sprites)
        return;
    DrawTypes();
    DrawInfo();
    DrawLevelUpButton();
    if (m_levelUpTime != 0.0) {
        const VtRect screen = VtDevice_GetScreenRect();
        DeckSheet::DrawAnimationAt(m_sprites, kLevelUpEffectAnimation, TimeManager::Now() - m_levelUpTime,
                                   screen.x + screen.width / 2, screen.y + screen.height / 2);
    }
}

void BaseLevelUpPanel::DrawTypes()
{
    for (int type = 0; type < kTypeCount; ++type) {
        const VtRect box = m_typeButtons[static_cast<size_t>(type)]->GetRect();
        m_sprites->DrawSymbol(kTypeFrameSymbol, box.x, box.y, 0, 0, 0, 1.0, 0);
        // Icon and highlight are centred on the frame as drawn, using the symbol's own size,
        // because the button's box is laid out separately and need not match it.
        const VtRect frame = VtRect::Make(box.x, box.y, m_sprites->GetSymbolRect(kTypeFrameSymbol).width,
                                          m_sprites->GetSymbolRect(kTypeFrameSymbol).height);
        DrawSymbolCentredIn(m_sprites, kFirstTypeIcon + type, frame, 1.0);
        if (type == m_selectedType)
            DrawSymbolCentredIn(m_sprites, kHighlightSymbol, frame, m_highlight.GetValue());
    }
    for (auto& button : m_typeButtons)
        button->Draw();
}

// Two columns share one layout: the current level and effect on the left, the next on the right.
// Level 4 below the maximum shows 4 beside 5, each with its own EffectValue.
void BaseLevelUpPanel::DrawInfo() const
{
    const LevelUpRow* row = SelectedRow();
    if (!row)
        return;
    const double ax = m_pageOrigin.x + 53;
    const double ay = m_pageOrigin.y + 86;
    const int level = SelectedLevel();
    NumberFont* numbers = NumberFont::GetInstance();
    DeckSheet::DrawAnimationAt(m_sprites, kFirstPictureAnimation + m_selectedType, TimeManager::Now(), ax, ay);
    const double labelWidth = m_sprites->GetSymbolRect(DeckSheet::kLevelLabelSymbol).width;
    m_sprites->DrawSymbol(DeckSheet::kLevelLabelSymbol, ax + 50, ay + 170, 0, 0, 0, 1.0, 0);
    numbers->DrawNumber(kCurrentFont, NumberFont::kAlignLeft, static_cast<float>(ax + 50 + labelWidth),
                        static_cast<float>(ay + 170), level, 0);
    DrawEffect(kCurrentFont, ax + kCurrentEffectRight, ay + 200, *row, m_selectedType, level);
    // At the maximum there is no next level, so the right column gets an animation and dashes, and
    // the return keeps level + 1 from being drawn.
    if (level >= row->maximumLevel) {
        DeckSheet::DrawAnimationAt(m_sprites, kMaximumAnimation, TimeManager::Now(), ax + 180, ay + 180);
        numbers->DrawString(kNextFont, kRightAligned, static_cast<float>(ax + kNextEffectRight),
                            static_cast<float>(ay + 200), "---", 0);
        return;
    }
    m_sprites->DrawSymbol(DeckSheet::kLevelLabelSymbol, ax + 180, ay + 170, 0, 0, 0, 1.0, 0);
    numbers->DrawNumber(kNextFont, NumberFont::kAlignLeft, static_cast<float>(ax + 180 + labelWidth),
                        static_cast<float>(ay + 170), level + 1, 0);
    DrawEffect(kNextFont, ax + kNextEffectRight, ay + 200, *row, m_selectedType, level + 1);
}

void BaseLevelUpPanel::DrawLevelUpButton()
{
    const VtRect button = m_levelUpButton->GetRect();
    // The look constants are themselves animation numbers of the sheet; -1 stands until UpdateLook
    // first finds a row.
    if (m_look >= 0)
        DeckSheet::DrawAnimationAt(m_sprites, m_look, TimeManager::Now(), button.x + 10, button.y);
    // These two looks are chosen only below the maximum, in the same pass that sets m_price, so
    // the number is the price they were chosen for.
    if (m_look == kLookBluePrice || m_look == kLookLeafPrice)
        NumberFont::GetInstance()->DrawNumber(kCurrentFont, kCentred, static_cast<float>(button.x + 55),
                                              static_cast<float>(button.y + 70), m_price, 0);
    m_levelUpButton->Draw();
}

void BaseLevelUpPanel::DrawDescription()
{
    const LevelUpRow* row = SelectedRow();
    if (!m_sprites || !row)
        return;
    const VtRect icon = m_sprites->GetSymbolRect(kFirstTypeIcon + m_selectedType);
    m_sprites->DrawSymbol(kFirstTypeIcon + m_selectedType, m_stripOrigin.x + 30, m_stripOrigin.y, 0, 0, 0, 1.0, 0);
    const double x = m_stripOrigin.x + 30 + icon.width + 10;
    // The text box starts 10 after the icon and ends 20 before the right screen edge: strip x 0
    // and icon width 60 give x = 100, and a screen width of 800 leaves 800 - 100 - 20 = 680.
    const VtRect box = VtRect::Make(x, m_stripOrigin.y + 10, VtDevice_GetScreenRect().width - x - 20, icon.height);
    StringManager::GetInstance()->DrawText(box, row->text, StringManager::kAlignLeft, kWhite, kDescriptionFontSize,
                                           0.0f, true);
}
