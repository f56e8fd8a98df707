// The equipment page base's drawing: the panel with its slot cards, the preview and the
// comparison rows, and the list of the selected sub-tab.

#include "engine/graphics/VtGraphic2D.h"
#include "engine/graphics/Vtgraphic.h"
#include "engine/platform/device/VtDevice.h"
#include "game/foundation/player/ArmySlot.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/resources/SpriteDataManager.h"
#include "game/foundation/resources/SpriteDataManagerAtlas.h"
#include "game/foundation/resources/SpriteSheet.h"
#include "game/foundation/ui/NumberFont.h"
#include "game/foundation/ui/TimeManager.h"
#include "game/items/EquimentInterface.h"
#include "game/items/EquipmentItem.h"
#include "game/items/EquipmentTabButton.h"
#include "game/items/EquipmentTabStrip.h"
#include "game/units/UnitCharacter.h"

#include <cmath>
#include <cstdio>

namespace {

constexpr int kLevelFont = 0;
constexpr int kLevelLabelAnimation = 58;
constexpr int kLevelTagAnimation = 62;
constexpr double kLevelCentreX = 275.0;
constexpr double kLevelCentreY = 60.0;
constexpr int kStarCount = 10;
constexpr int kEmptyStar = 41;
constexpr double kStarsX = 146.0;
constexpr double kStarsY = 291.0;
// Neighbouring stars overlap by this much: with a star 24 wide they start at 146, 166, 186 and so
// on.
constexpr double kStarOverlap = 4.0;
constexpr double kListLeft = 300.0;
constexpr double kListTop = 10.0;
constexpr double kListRightMargin = 350.0;
constexpr double kListBottomMargin = 25.0;
constexpr double kCardsLeft = 310.0;
constexpr double kCardsTop = 50.0;

// Both indices are needed because rows and bonuses are numbered differently: the attack is row 1
// but bonus 0.
struct RowPlace {
    int row;
    int bonus;
    double x, y;
};
const RowPlace kNumberRows[] = {
    {EquimentInterface::kHitPointsRow, EquimentInterface::kHitPointsBonus, 148, 228},
    {EquimentInterface::kAttackRow, EquimentInterface::kAttackBonus, 146, 257},
    {EquimentInterface::kDefenceRow, EquimentInterface::kDefenceBonus, 243, 227},
};
constexpr double kIntervalX = 244.0;
constexpr double kIntervalY = 258.0;

// Filled stars by row style.
int FilledStar(int style)
{
    switch (style) {
    case 4:
        return 42;
    case 5:
        return 43;
    default:
        return 40;
    }
}

} // namespace

// The strip is drawn in two parts, its back before the panel and its front after it. Both stay
// outside the translation, since the strip was set up with the panel's own position. Slot cards
// and comparison rows use places relative to the panel, so they need the translation and move with
// m_verticalOffset.
void EquimentInterface::DrawPanel()
{
    if (m_strip)
        m_strip->DrawBack();
    Vtgraphic_State_Push();
    Vtgraphic_Translate_Set(m_panelRect.x, m_panelRect.y + m_verticalOffset);
    if (m_uiSheet)
        m_uiSheet->DrawAnimation(PanelAnimation(), TimeManager::Now(), 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 1.0, 1.0, 1.0,
                                 SpriteDataManager::kFlipNone);
    for (auto& entry : m_slotCards)
        entry.second->Draw();
    DrawComparison();
    Vtgraphic_State_Pop();
    if (m_strip)
        m_strip->DrawFront();
}

void EquimentInterface::DrawComparison()
{
    if (m_tab == kInventoryTab)
        return;
    if (m_preview) {
        m_preview->Draw();
        DrawPreviewLevel();
    }
    DrawComparisonRows();
    DrawRatingStars();
}

// The label and the level, centred together on the level's place.
void EquimentInterface::DrawPreviewLevel()
{
    // A null army stands for the hero further down, so an army tab without a record has to leave
    // here or it would show the player's own level.
    const ArmySlot* army = m_tab == kHeroTab ? nullptr : UserDataManager::GetInstance()->GetArmy(m_tab);
    if (!m_uiSheet || (m_tab != kHeroTab && !army))
        return;
    const int level = army ? army->level : UserDataManager::GetInstance()->GetPlayerValues()->level;
    m_uiSheet->DrawAnimation(kLevelLabelAnimation, TimeManager::Now(), 0.0, kLevelCentreX, kLevelCentreY, 0.0, 0.0, 0.0,
                             1.0, 1.0, 1.0, SpriteDataManager::kFlipNone);
    NumberFont* font = NumberFont::GetInstance();
    const NumberFont::Size size = font->MeasureNumber(kLevelFont, level, 0);
    const VtRect tag = Box(kLevelTagAnimation);
    // With a tag 20 wide and a number 30 wide, left is 275 - 25 = 250; the number starts at 270
    // and ends at 300, so the pair is centred on 275.
    const double left = kLevelCentreX - (size.width + tag.width) / 2;
    m_uiSheet->DrawAnimation(kLevelTagAnimation, TimeManager::Now(), 0.0, left, kLevelCentreY - tag.height / 2, 0.0,
                             0.0, 0.0, 1.0, 1.0, 1.0, SpriteDataManager::kFlipNone);
    font->DrawNumber(kLevelFont, NumberFont::kAlignLeft, static_cast<float>(left + tag.width),
                     static_cast<float>(kLevelCentreY - size.height / 2), level, 0);
}

void EquimentInterface::DrawComparisonRows()
{
    NumberFont* font = NumberFont::GetInstance();
    for (const RowPlace& place : kNumberRows) {
        const ComparisonRow& row = m_rows[place.row];
        // The test looks at the base value alone; a bonus can neither hide a row nor bring one
        // back.
        if (row.value >= 0)
            font->DrawNumber(row.style, NumberFont::kAlignLeft, static_cast<float>(place.x),
                             static_cast<float>(place.y), row.value + m_bonuses[place.bonus], 0);
    }
    const ComparisonRow& interval = m_rows[kIntervalRow];
    if (interval.value < 0)
        return;
    // Tenths of a second; the decimal digit of a 10 s or longer interval gives way to the S.
    float seconds = std::round(static_cast<float>(interval.value + m_bonuses[kIntervalBonus]) / 100.0f) / 10.0f;
    // A negative bonus larger than the interval would print a negative time; this also turns a
    // rounded -0.0 into 0.0.
    if (seconds <= 0.0f)
        seconds = 0.0f;
    char text[64];
    std::snprintf(text, sizeof text, "%01.1f", static_cast<double>(seconds));
    // The format yields at least three characters, so index 3 is the end of a short text or a
    // character of a longer one: 1250 rounds to 1.3 and prints 1.3S, while 12.4 seconds prints
    // 12.S.
    text[3] = 'S';
    text[4] = '\0';
    font->DrawString(interval.style, NumberFont::kAlignLeft, static_cast<float>(kIntervalX),
                     static_cast<float>(kIntervalY), text, 0);
}

void EquimentInterface::DrawRatingStars()
{
    const ComparisonRow& rating = m_rows[kRatingRow];
    SpriteDataManager* stars = SpriteDataManagerAtlas::GetInstance()->Get(kSheetUi1);
    if (rating.value < 0 || !stars)
        return;
    // A sum of 10 or more fills all the stars and one of 0 or less none; a rating of 3 with a
    // bonus of 2 fills the first five.
    const int filled = rating.value + m_bonuses[kRatingBonus];
    for (int i = 0; i < kStarCount; ++i) {
        const int animation = i < filled ? FilledStar(rating.style) : kEmptyStar;
        const VtRect box = stars->GetAnimationFrameRect(static_cast<uint8_t>(animation), 0, 0);
        stars->DrawAnimation(animation, TimeManager::Now(), 0.0, kStarsX + i * (box.width - kStarOverlap), kStarsY, 0.0,
                             0.0, 0.0, 1.0, 1.0, 1.0, SpriteDataManager::kFlipNone);
    }
}

// The panel's x cancels out in the right edge, which stays 50 short of the screen's: x + 300 +
// width - (x + 350). The bottom lies 15 above the panel's, as the area starts 10 down and is 25
// shorter.
VtRect EquimentInterface::ListArea(double panelX, double panelY, double panelHeight)
{
    const VtRect screen = VtDevice_GetScreenRect();
    return VtRect::Make(panelX + kListLeft, panelY + kListTop, screen.width - (panelX + kListRightMargin),
                        panelHeight - kListBottomMargin);
}

void EquimentInterface::Draw()
{
    DrawPanel();
    const VtRect box = Box(m_tab == kHeroTab ? 0 : 1);
    const VtRect list = ListArea(m_panelRect.x, m_panelRect.y, box.height);
    const VtRect oldClip = Vtgraphic_ClipRect_Get();
    // Set before the translation, in the same coordinates as m_panelRect. The former rectangle is
    // put back at the end, or later drawing would stay cut to the list.
    Vtgraphic_ClipRect_Set(list.x, list.y, list.width, list.height);
    Vtgraphic_State_Push();
    // Sub-tabs and cards get an origin 10 right of and 40 below the list area's corner.
    Vtgraphic_Translate_Set(m_panelRect.x + kCardsLeft, m_panelRect.y + kCardsTop);
    for (auto& subTab : m_subTabs)
        subTab->DrawTab();
    if (m_selectedSubTab >= 0 && m_selectedSubTab < GetSubTabCount())
        GetSubTab(m_selectedSubTab)->DrawCards();
    Vtgraphic_State_Pop();
    Vtgraphic_ClipRect_Set(oldClip.x, oldClip.y, oldClip.width, oldClip.height);
}
