// The collection screen's drawing: the list view (counts, detail panel, knob, cells) and
// the combine view (pet, stats, description, materials, cost, status line, wheel).

#include "engine/graphics/StringManager.h"
#include "engine/graphics/VtGraphic_Color.h"
#include "engine/graphics/Vtgraphic.h"
#include "engine/platform/input/VtTimer.h"
#include "game/foundation/GameAccessors.h"
#include "game/foundation/resources/SpriteDataManager.h"
#include "game/foundation/tables/CharacterProperty.h"
#include "game/foundation/tables/GameDataTable.h"
#include "game/foundation/tables/GameTextRecord.h"
#include "game/foundation/text/TextScript.h"
#include "game/foundation/ui/ButtonObject.h"
#include "game/foundation/ui/NumberFont.h"
#include "game/foundation/ui/Scroll.h"
#include "game/foundation/ui/TimeManager.h"
#include "game/items/popups/PopupItemUpgradeRoulette.h"
#include "game/lobby/pets/SceneLobbyLayerPetCollection.h"

#include <algorithm>

#include <cmath>

namespace {

// Draws the screen from state that other methods set, and changes none of it. Draw picks one of
// two views: the list, with counts, a panel for the selected pet and the scrolled cells, or the
// combine view. Both take the previewed level's character record through ShownLevelRecord and
// share the stats, arrow and gauge helpers, which is why those take their positions as arguments.
// Draw order decides what lies on top, so backgrounds come first and marks or the wheel last. The
// cells are drawn under a translation and clip that have to be undone before anything else is
// drawn.
constexpr int kBackAnimation = 7;
constexpr int kHeroRecord = 30;
constexpr int kGaugeCells = 10;
constexpr int kFilledCell = 1;
constexpr int kEmptyCell = 2;
constexpr int kCountFont = 11;
constexpr int kLevelFont = 0;
constexpr int kLevelFlags = 0x200;
constexpr int kNameFontSize = 20;
constexpr int kCentredText = 1;
constexpr double kDimmed = 0.5;
constexpr int kPreviewAnimation = 16;

// Selects the time an animation runs on: TimeManager's total time or VtTimer's current time. In
// the cells, the level-five mark and the selection mark use the second.
enum Clock { kGameClock, kWallClock };

void DrawAnimation(SpriteDataManager* set, int animation, double x, double y, double alpha = 1.0,
                   Clock clock = kGameClock, int flip = SpriteDataManager::kFlipNone)
{
    // A sheet that is not loaded draws nothing, so callers pass their pointers unchecked.
    if (!set)
        return;
    const double time = clock == kWallClock ? VtTimer::GetCurrentTime() : TimeManager::GetInstance()->GetTotalTime();
    set->DrawAnimation(animation, time, 0.0, x, y, 0.0, 0.0, 0.0, 1.0, 1.0, alpha, flip);
}

void DrawNumber(int font, double x, double y, int value, int flags = 0)
{
    NumberFont::GetInstance()->DrawNumber(font, NumberFont::kAlignCentre, static_cast<float>(x), static_cast<float>(y),
                                          value, flags);
}

void DrawBoxText(const VtRect& box, const char* text, int fontSize)
{
    StringManager::GetInstance()->DrawText(box, text ? text : "", kCentredText, kWhite, fontSize, 0.0f, false);
}

} // namespace

void SceneLobbyLayerPetCollection::Draw()
{
    // Comes before the reply test, so the way back is visible while the collection is still
    // awaited.
    DrawBackButton();
    if (!m_replyReceived)
        return;
    // The combine view replaces the list view entirely; none of the list's parts are drawn under
    // it.
    if (m_combine.IsOpen()) {
        DrawCombineView();
        return;
    }
    DrawAnimation(m_sheet, 0, m_cx, m_cy);
    DrawCounts();
    if (m_selected)
        DrawDetailPanel();
    else
        DrawEmptyPanel();
    DrawAnimation(m_sheet, 9, m_bar.x + 7, m_bar.y + m_knob.y);
    DrawCells();
}

void SceneLobbyLayerPetCollection::DrawBackButton()
{
    if (!m_back)
        return;
    if (!m_combine.IsOpen())
        DrawAnimation(m_interface, kBackAnimation, 0, 0);
    m_back->Draw();
}

void SceneLobbyLayerPetCollection::DrawCounts()
{
    const double y = m_cy + 155;
    DrawNumber(kCountFont, m_cx + 342, y, m_maxLevel);
    DrawNumber(kCountFont, m_cx + 76, y, m_owned);
    // The slash is the middle of "owned / total", with the two numbers centred 27 to its left and
    // right.
    NumberFont::GetInstance()->DrawString(kCountFont, NumberFont::kAlignCentre, static_cast<float>(m_cx + 103),
                                          static_cast<float>(y), "/", 0);
    DrawNumber(kCountFont, m_cx + 130, y, m_total);
}

void SceneLobbyLayerPetCollection::DrawEmptyPanel()
{
    // The arrows, gauge, level and name use the positions of DrawDetailPanel, so selecting a pet
    // fills them in place. Controls that have no use yet are dimmed.
    DrawAnimation(m_sheet, 3, m_cx - 347, m_cy - 189, kDimmed);
    DrawAnimation(m_sheet, 4, m_cx - 232, m_cy - 189, kDimmed);
    DrawAnimation(m_sheet, 17, m_cx - 277, m_cy - 82);
    DrawAnimation(m_sheet, 7, m_cx - 274, m_cy + 132, kDimmed);
    for (int i = 0; i < kGaugeCells; ++i)
        DrawAnimation(m_sheet, kEmptyCell, m_cx - 334 + 13 * i, m_cy + 57);
    DrawNumber(kLevelFont, m_cx - 250, m_cy - 171, 0, kLevelFlags);
    DrawNumber(kCountFont, m_cx - 292, m_cy + 23, 0);
    DrawNumber(kCountFont, m_cx - 201, m_cy + 23, 0);
    DrawBoxText(VtRect::Make(m_cx - 353, m_cy - 9, 150, 32), "????", kNameFontSize);
}

const CharacterProperty* SceneLobbyLayerPetCollection::ShownLevelRecord() const
{
    // A preview level of 0 shows the level-one record.
    const int level = std::max(m_previewLevel, 1);
    // Each pet type has five consecutive records, one per level, starting at 50 for type 1. Type 3
    // at level 4 is 2 * 5 + 4 + 49 = 63. The result is null when the table lacks that record, and
    // m_selected must be set.
    return GameDataTable::GetInstance()->FindCharacter((m_selected->petType - 1) * 5 + level + 49);
}

void SceneLobbyLayerPetCollection::DrawDetailPanel()
{
    const CharacterProperty* record = ShownLevelRecord();
    // Without a record the whole panel stays blank, because the gauge, stats and name all read
    // from it.
    if (!record)
        return;
    DrawArrows(m_sheet, 3, m_cx - 347, m_cx - 232, m_cy - 189);
    DrawAnimation(m_preview, kPreviewAnimation, m_cx - 277, m_cy - 27, 1.0, kGameClock,
                  SpriteDataManager::kFlipLeftRight);
    const bool offer = m_selected->combinable && m_selected->ownedState != PetCollectionEntry::kOwned;
    const int pressed = m_action->IsDown() ? 1 : 0;
    // Animations come in pairs, released then pressed: 5 and 6 while a combination is on offer, 7
    // and 8 otherwise.
    DrawAnimation(m_sheet, (offer ? 5 : 7) + pressed, m_cx - 274, m_cy + 132);
    DrawSpeedGauge(*record, m_cx - 334, m_cy + 57);
    DrawStats(*record, std::max(m_previewLevel, 1), m_cx - 250, m_cx - 305, m_cy);
    DrawBoxText(VtRect::Make(m_cx - 353, m_cy - 9, 150, 32), record->name, kNameFontSize);
}

// Level at (levelX, y - 171); hit points at hpX and attack 91 to its right, at y + 23.
void SceneLobbyLayerPetCollection::DrawStats(const CharacterProperty& record, int level, double levelX, double hpX,
                                             double y)
{
    DrawNumber(kLevelFont, levelX, y - 171, level, kLevelFlags);
    // Shown as a tenth of the table's value, rounded down: 1234 appears as 123.
    DrawNumber(kCountFont, hpX, y + 23, record.hp / 10);
    // The mean of the two attack limits is rounded down before the division by ten: 105 and 120
    // give 112, shown as 11.
    DrawNumber(kCountFont, hpX + 91, y + 23, ((record.nearAttackMin + record.nearAttackMax) / 2) / 10);
}

void SceneLobbyLayerPetCollection::DrawArrows(SpriteDataManager* sheet, int downAnimation, double downX, double upX,
                                              double y)
{
    double down = 1.0, up = 1.0;
    if (m_selected->level == 0) {
        down = up = kDimmed;
    } else {
        // The down arrow dims at level 1 and the up arrow at the pet's own level. With preview 1
        // of level 3, down is dim and up is bright.
        if (m_previewLevel < 2)
            down = kDimmed;
        if (m_previewLevel >= m_selected->level)
            up = kDimmed;
    }
    DrawAnimation(sheet, downAnimation, downX, y, down);
    DrawAnimation(sheet, downAnimation + 1, upX, y, up);
}

// Cell i fills while i < g: g = r + 1 for r = (s - h) / 0.1 above 1, else (s - h) + 1.
void SceneLobbyLayerPetCollection::DrawSpeedGauge(const CharacterProperty& record, double x, double y)
{
    const CharacterProperty* hero = GameDataTable::GetInstance()->FindCharacter(kHeroRecord);
    // Without a hero record the pet's whole speed counts as the difference.
    const double difference = record.moveSpeed - (hero ? hero->moveSpeed : 0.0f);
    const double steps = difference / 0.1;
    // A pet 0.35 faster than the hero has 3.5 steps, so filled is 4.5 and cells 0 to 4 light up.
    // Equal speed gives 1 and lights one cell; a pet slower by 1 or more lights none. Values above
    // ten need no clamp, since the loop ends at the last cell.
    const double filled = steps > 1 ? steps + 1 : difference + 1;
    for (int i = 0; i < kGaugeCells; ++i)
        DrawAnimation(m_sheet, i < filled ? kFilledCell : kEmptyCell, x + 13 * i, y);
}

void SceneLobbyLayerPetCollection::DrawCells()
{
    const VtRect view = m_list->GetViewRect();
    // Turns a cell's place in the list into a screen position. With the view at 100 and an offset
    // of 200 it is -100, so a cell at 269 appears at 169.
    const double translateY = view.y - m_list->GetOffset().y;
    Vtgraphic_State_Push();
    Vtgraphic_ClipRect_Set(view.x, view.y, view.width, view.height);
    Vtgraphic_Translate_Set(view.x, translateY);
    for (const auto& entry : m_entries)
        DrawCell(*entry, translateY);
    // Ends the clip and translation, which would otherwise shift and cut whatever is drawn next.
    Vtgraphic_State_Pop();
}

void SceneLobbyLayerPetCollection::DrawCell(const PetCollectionEntry& entry, double translateY)
{
    entry.button->Draw();
    const VtRect cell = entry.button->GetRect();
    const VtRect view = m_list->GetViewRect();
    // Cells that start below the view are skipped here. Those scrolled off the top are not; the
    // clip hides them.
    if (view.y + view.height <= cell.y + translateY + 4)
        return;
    DrawAnimation(m_sheet, 10, cell.x, cell.y);
    Vtgraphic_State_Push();
    // Clip rectangles are in screen coordinates while the drawing is translated, so translateY is
    // added by hand and the cell is cut to the list's view. With a view from 100 to 400, a cell
    // 125 high at screen y 40 ends at 161 and is clipped to 100 to 161.
    const double top = std::max(cell.y + translateY, view.y);
    const double bottom = std::min(cell.y + translateY + cell.height - 4, view.y + view.height);
    // A cell wholly above the view would give a negative height, so it is held at zero.
    Vtgraphic_ClipRect_Set(view.x + cell.x + 1, top, cell.width - 4, std::max(bottom - top, 0.0));
    DrawAnimation(m_icons, entry.petType - 1, cell.x + 67, cell.y + 67);
    // Back to the list's clip, because the marks that follow are not limited to the icon's area.
    Vtgraphic_State_Pop();
    if (entry.ownedState == PetCollectionEntry::kNotOwned) {
        DrawAnimation(m_sheet, 12, cell.x, cell.y);
        DrawAnimation(m_sheet, 13, cell.x, cell.y);
    }
    DrawAnimation(m_sheet, 11, cell.x, cell.y);
    if (entry.level == 5)
        DrawAnimation(m_sheet, 19, cell.x, cell.y, 1.0, kWallClock);
    if (entry.isNew)
        DrawAnimation(m_sheet, 14, cell.x, cell.y);
    if (entry.isEvent)
        DrawAnimation(m_sheet, 20, cell.x, cell.y);
    if (entry.combinable)
        DrawAnimation(m_sheet, 22, cell.x, cell.y);
    if (entry.ownedState == PetCollectionEntry::kOwned)
        DrawAnimation(m_sheet, 21, cell.x, cell.y);
    // Compares addresses, so exactly the selected entry is marked; drawn last, the mark lies over
    // the others.
    if (&entry == m_selected)
        DrawAnimation(m_sheet, 18, cell.x, cell.y, 1.0, kWallClock);
}

void SceneLobbyLayerPetCollection::DrawCombineView()
{
    SpriteDataManager* sheet = m_combine.GetSheet();
    const bool combinable = m_selected->combinable;
    DrawAnimation(sheet, combinable ? 1 : 0, m_cx, m_cy);
    const CharacterProperty* record = ShownLevelRecord();
    if (record) {
        DrawArrows(sheet, 2, m_cx - 292, m_cx - 179, m_cy - 190);
        DrawAnimation(m_preview, kPreviewAnimation, m_cx - 224, m_cy - 38, 1.0, kGameClock,
                      SpriteDataManager::kFlipLeftRight);
        DrawSpeedGauge(*record, m_cx - 280, m_cy + 56);
        DrawStats(*record, std::max(m_previewLevel, 1), m_cx - 196, m_cx - 249, m_cy);
        const GameTextRecord* text = GameDataTable::GetInstance()->FindGameText(m_selected->petType);
        // A combinable pet takes its name from the game text and the others from the character
        // record. A missing game text gives an empty name.
        const char* name = combinable ? (text ? text->name : "") : record->name;
        DrawBoxText(VtRect::Make(m_cx - 297, m_cy - 10, 150, 32), name, kNameFontSize);
        DrawCombineDescription(combinable);
    }
    if (!combinable) {
        DrawAnimation(sheet, 14, m_cx - 90, m_cy + 128);
        // Materials and cost are drawn only when the level's record was found; the status line
        // below does not depend on it.
        DrawAnimation(sheet, 16, m_cx - 90, m_cy + 128);
    } else if (record) {
        DrawMaterials();
        DrawCost();
    }
    DrawStatusLine();
    // Last, so that the wheel covers the whole view while it exists.
    if (PopupItemUpgradeRoulette* roulette = m_combine.GetRoulette())
        roulette->Draw();
}

void SceneLobbyLayerPetCollection::DrawCombineDescription(bool combinable)
{
    StringUnit* description = m_combine.GetDescription();
    if (!description)
        return;
    StringManager* strings = StringManager::GetInstance();
    const Scroll* scroll = m_combine.GetDescriptionScroll();
    if (!scroll) {
        // The fixed position matches the box MakeDescription measured against: its top, and 5 in
        // from its left edge.
        strings->DrawStringColor(VtPoint::Make(m_cx - 90, m_cy - (combinable ? 152 : 140)), description, kWhite);
        return;
    }
    const VtRect view = scroll->GetViewRect();
    Vtgraphic_State_Push();
    Vtgraphic_ClipRect_Set(view.x, view.y, view.width, view.height);
    // Moves the text up by the scroll offset inside the clipped box, with a margin of 5 above the
    // first line.
    strings->DrawStringColor(VtPoint::Make(view.x, view.y - scroll->GetOffset().y + 5), description, kWhite);
    Vtgraphic_State_Pop();
}

void SceneLobbyLayerPetCollection::DrawMaterials()
{
    static constexpr double kLinkStart[] = {0, 0, 63, 1, -41};
    static constexpr double kLinkStep[] = {0, 0, 160, 140, 120};
    SpriteDataManager* sheet = m_combine.GetSheet();
    const int count = m_combine.GetMaterialCount();
    // One link fewer than there are materials, so a single one has none. Three materials at -97,
    // 43 and 183 get links at 1 and 141.
    for (int i = 0; i + 1 < count; ++i)
        DrawAnimation(sheet, 12, m_cx + kLinkStart[count] + kLinkStep[count] * i, m_cy + 18);
    for (int i = 0; i < count; ++i) {
        const PetCollectionEntry* material = m_combine.GetMaterial(i);
        const ButtonObject* button = m_combine.GetMaterialButton(i);
        if (!material || !button)
            continue;
        const VtRect at = button->GetRect();
        const bool owned = material->ownedState == PetCollectionEntry::kOwned;
        DrawAnimation(sheet, 5, at.x, at.y);
        DrawAnimation(m_materialIcons, material->petType - 1, at.x + 41, at.y + 41);
        DrawAnimation(sheet, owned ? 6 : 7, at.x, at.y);
        DrawAnimation(sheet, owned ? 4 : 6, at.x, at.y);
        const bool forSale = material->purchaseCurrency != PetCollectionEntry::kNoCurrency;
        // Animation 22 appears only on a material that is not owned and has a price, the same case
        // in which a click opens the offer to buy.
        DrawAnimation(sheet, owned || !forSale ? 21 : 22, at.x, at.y);
    }
}

void SceneLobbyLayerPetCollection::DrawCost()
{
    SpriteDataManager* sheet = m_combine.GetSheet();
    const double x = m_cx - 90, y = m_cy + 128;
    if (m_selected->ownedState == PetCollectionEntry::kOwned) {
        DrawAnimation(sheet, 14, x, y);
        DrawAnimation(sheet, 16, x, y);
        return;
    }
    // The animations for missing materials sit one before the normal ones, so d turns 14 into 13,
    // and 11 or 9 into 10 or 8.
    const int d = m_combine.AreAllMaterialsOwned() ? 0 : -1;
    DrawAnimation(sheet, 14 + d, x, y);
    // The full cost stays in place even with a discount; the reduced price is a second number,
    // drawn only when the entry is discounted.
    DrawNumber(kLevelFont, m_cx - 5, m_cy + 153, m_selected->combineCost, kLevelFlags);
    const bool leaf = m_selected->combineCurrency == PetCollectionEntry::kLeaf;
    DrawAnimation(sheet, (leaf ? 11 : 9) + d, x, y);
    if (!m_selected->isDiscounted)
        return;
    DrawAnimation(sheet, 19, x, y);
    DrawAnimation(sheet, 20, x, y);
    DrawNumber(kLevelFont, m_cx - 151, m_cy + 165,
               ShownDiscountedCost(m_selected->combineCost, m_selected->discountRate), kLevelFlags);
}

void SceneLobbyLayerPetCollection::DrawStatusLine()
{
    const VtRect box = VtRect::Make(m_cx - 251, m_cy + 94, 504, 31);
    const bool owned = m_selected->ownedState == PetCollectionEntry::kOwned;
    // Combinable adds 1 and owned adds 2, so the four cases cover each combination: case 2 is
    // owned but not combinable, and the default is both.
    switch ((m_selected->combinable ? 1 : 0) + (owned ? 2 : 0)) {
    case 0:
        DrawBoxText(box, Text("petmix_off"), 20);
        break;
    case 1:
        if (m_combine.AreAllMaterialsOwned())
            DrawBoxText(box, Text("petmix_on"), 20);
        else
            DrawBoxText(box, Text("petmix_cant"), 15);
        break;
    case 2:
        DrawBoxText(box, Text("petmix_have2"), 20);
        break;
    default:
        DrawBoxText(box, Text("petmix_have"), 20);
        break;
    }
}
