/*
 * Measures the hero in two sets of equipment and draws both results side by side. SetItems does
 * the measuring: it wears the first set, measures, wears the second, measures again and stores the
 * comparison, and drawing then reads the stored numbers. Wearing a set writes to the hero's shared
 * record and to the equipped flags of the player's items, so the change outlasts the popup. The
 * marked armies arrive separately and feed only the icon row.
 */
#include "game/items/popups/PopupAutoEquipResult.h"

#include "engine/platform/device/VtDevice.h"
#include "engine/scene/Box2dBodyData.h"
#include "engine/scene/RXProjectSceneMain.h"
#include "game/battle/Scene.h"
#include "game/foundation/GameAccessors.h"
#include "game/foundation/managers/EquipmentTutorial.h"
#include "game/foundation/managers/TutorialManager.h"
#include "game/foundation/player/ItemData.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/resources/SpriteDataManager.h"
#include "game/foundation/resources/SpriteDataManagerAtlas.h"
#include "game/foundation/tables/CharacterProperty.h"
#include "game/foundation/tables/GameDataTable.h"
#include "game/foundation/ui/NumberFont.h"
#include "game/items/EquimentInterface.h"
#include "game/units/UnitCharacter.h"

#include <box2d/box2d.h>

#include <cstdio>
#include <memory>
#include <string>

namespace {

constexpr int kHeroId = 30;
constexpr int kHeroSlots = 5;
constexpr int kListTitle = 53;
constexpr int kHeaderBox = 45;
constexpr int kHeaderLabel = 165;
constexpr int kFirstArmyIcon = 27;
constexpr int kStatsFrame = 55;
constexpr int kColumnFrame = 56;
constexpr int kPortrait = 57;
constexpr int kPortraitForType1 = 58;
constexpr int kEmptyCell = 60;
constexpr int kFullCell = 61;
constexpr int kGaugeCells = 10;
constexpr int kNeutralFont = 1;
constexpr int kBetterFont = 4;
constexpr int kWorseFont = 5;

int8_t Compare(int before, int after)
{
    return static_cast<int8_t>(after > before ? 1 : (after < before ? -1 : 0));
}

} // namespace

PopupAutoEquipResult::PopupAutoEquipResult() = default;
PopupAutoEquipResult::~PopupAutoEquipResult() = default;

bool PopupAutoEquipResult::Init(int param, const char* text)
{
    // Runs before SetItems. Clearing the flags afterwards would show every changed stat in the
    // neutral font.
    for (int i = 0; i < kStats; ++i) {
        m_beforeFlags[i] = 0;
        m_afterFlags[i] = 0;
    }
    const bool result = PopupItemBase::Init(param, text);
    CentreFrameOnScreen();
    return result;
}

void PopupAutoEquipResult::SetItems(const int (&seqs)[kAutoEquipSeqCount])
{
    // The order matters: each measurement reads the equipment worn at that moment, and the set
    // worn last is the one the hero keeps.
    WearHeroSet(seqs, true);
    MeasureHero(m_before);
    WearHeroSet(seqs + kHeroSlots, false);
    MeasureHero(m_after);
    CreateTypeButtons(0, false, 0);
    CompareStats();
}

// Putting the before set back touches only slots that hold an item; the after set only
// slots whose new item the player owns.
void PopupAutoEquipResult::WearHeroSet(const int* seqs, bool beforeSet)
{
    CharacterProperty* hero = GameDataTable::GetInstance()->FindCharacter(kHeroId);
    if (!hero)
        return;
    for (int slot = 0; slot < kHeroSlots; ++slot) {
        // A reference to the record's own pointer, so the assignment below changes the hero's
        // equipment and not a copy.
        ItemData*& worn = hero->equipment[slot];
        ItemData* item = Player()->FindItemBySeq(seqs[slot]);
        // Suppose a slot holds item 12, with 7 as its before number and 12 as its after number.
        // The first pass swaps 12 for 7 and the second swaps it back. If the player no longer has
        // 7, the first pass leaves the slot empty.
        if (beforeSet ? !worn : !item)
            continue;
        // The old flag is cleared before the new one is set. When both are the same item, the
        // reverse order would leave a worn item marked as not worn.
        if (worn)
            worn->equippedFlag = 0;
        worn = item;
        if (item)
            item->equippedFlag = 1;
    }
}

// Builds a temporary hero from the current equipment and player level, reads its stats and
// destroys it on return. Without a scene or a hero record the array keeps its earlier values.
bool PopupAutoEquipResult::MeasureHero(int (&stats)[kStats])
{
    Scene* scene = RXProjectSceneMain::GetInstance()->GetGameScene();
    if (!scene || !GameDataTable::GetInstance()->FindCharacter(kHeroId))
        return false;
    SpriteDataManagerAtlas::GetInstance()->SetupHeroSprites();
    SpriteDataManager* sprite = SpriteDataManagerAtlas::GetInstance()->Get(EquimentInterface::PrepareHeroSpriteSet());
    auto hero =
        std::make_unique<UnitCharacter>(scene, sprite, kHeroId, 0.0f, 0.0f, 0, Player()->GetPlayerValues()->level, 0);
    if (Box2dBodyData* body = hero->GetBody()) {
        // A disabled body takes no part in collisions or simulation, so the temporary hero cannot
        // disturb the scene while it exists.
        if (b2Body* physics = body->GetBody())
            physics->SetEnabled(false);
    }
    ReadHeroStats(*hero, stats);
    return true;
}

void PopupAutoEquipResult::ReadHeroStats(const UnitCharacter& unit, int (&stats)[kStats])
{
    const CharacterProperty* record = unit.GetStats();
    const CharacterProperty* hero = GameDataTable::GetInstance()->FindCharacter(kHeroId);
    stats[kMaxHp] = unit.GetMaxHp();
    stats[kDefence] = record->defence;
    // Integer division drops the half: 11 and 14 give 12.
    stats[kMeanAttack] = (record->nearAttackMin + record->nearAttackMax) / 2;
    stats[kAttackInterval] = static_cast<int>(record->attackInterval * 1000.0f);
    // The gauge counts the speed gained over the table's value in steps of 0.1, plus one cell. A
    // gain of 0.35 becomes 3.5 and then 4 cells, no gain gives 1, and a gain of 0.05 is too small
    // to be scaled and also gives 1. A loss of 0.5 gives 0.
    double d = static_cast<double>(record->moveSpeed) - (hero ? hero->moveSpeed : 0.0f);
    if (d / 0.1 > 1.0)
        d = d / 0.1;
    stats[kSpeedGauge] = static_cast<int>(d + 1.0);
}

void PopupAutoEquipResult::CompareStats()
{
    // Only the after flags are filled in. The before flags stay 0, so the left column is drawn in
    // the neutral font.
    for (int stat : {kMaxHp, kDefence, kMeanAttack})
        m_afterFlags[stat] = Compare(m_before[stat], m_after[stat]);
    m_afterFlags[kAttackInterval] = CompareInterval(m_before[kAttackInterval], m_after[kAttackInterval]);
}

int8_t PopupAutoEquipResult::CompareInterval(int beforeMs, int afterMs)
{
    // The arguments are swapped because less is better here. From 1250 to 1190 compares 11 with 12
    // and gives 1, while 1290 and 1210 both become 12 and give 0.
    return Compare(static_cast<int>(afterMs / 100.0f), static_cast<int>(beforeMs / 100.0f));
}

void PopupAutoEquipResult::OnDraw()
{
    DrawCardFrame();
    DrawHeader();
    const VtRect screen = VtDevice_GetScreenRect();
    const VtRect title = CardFrameBox(kListTitle);
    const VtRect header = CardFrameBox(kHeaderBox);
    const VtRect stats = CardFrameBox(kStatsFrame);
    const VtRect column = CardFrameBox(kColumnFrame);
    // The same sum as the header box's y in DrawHeader. Change both together, or the stats will no
    // longer sit 10 below the box.
    const double headerY = m_frameRect.y + title.height + title.height / 2 + header.height / 2 + 10;
    const VtPoint a = VtPoint::Make(screen.width / 2, headerY + header.height / 2 + 10 + stats.height / 2);
    DrawFrameAt(m_sheet, kStatsFrame, a.x, a.y);
    const int portrait = Player()->GetPlayerValues()->heroSex == 1 ? kPortraitForType1 : kPortrait;
    DrawFrameAt(m_sheet, portrait, a.x, a.y);
    const double portraitWidth = CardFrameBox(portrait).width;
    // Each column keeps a gap of 15 from the portrait, whichever of the two portraits is shown.
    DrawStatColumn(a.x - column.width / 2 - portraitWidth / 2 - 15, a.y, m_before, m_beforeFlags);
    DrawStatColumn(a.x + portraitWidth / 2 + 15 + column.width / 2, a.y, m_after, m_afterFlags);
    DrawButtons();
    DrawTutorialHint();
}

// With a box 300 wide and icons of 40, five icons fit in 280, so the pitch is 40 and the first
// sits 80 left of the centre. Ten do not fit: the pitch shrinks to 26, the icons overlap and the
// first sits 120 left. An empty set takes the second branch, which avoids dividing by zero.
void PopupAutoEquipResult::IconRow(double centreX, double* pitch, double* firstX) const
{
    const double icon = CardFrameBox(kFirstArmyIcon).width;
    const double box = CardFrameBox(kHeaderBox).width;
    const double count = static_cast<double>(m_marked.size());
    *pitch = icon;
    if (icon * count > box - 20) {
        *pitch = (box - icon / 2 - 20) / count;
        *firstX = centreX - ((box - 20) / 2 - icon / 2);
    } else {
        *firstX = centreX - (icon * count / 2 - icon / 2);
    }
}

void PopupAutoEquipResult::DrawHeader()
{
    const VtRect screen = VtDevice_GetScreenRect();
    const VtRect title = CardFrameBox(kListTitle);
    const VtRect header = CardFrameBox(kHeaderBox);
    DrawFrameAt(m_sheet, kListTitle, screen.width / 2, m_frameRect.y + title.height);
    const VtPoint b =
        VtPoint::Make(screen.width / 2, m_frameRect.y + title.height + title.height / 2 + header.height / 2 + 10);
    DrawFrameAt(m_sheet, kHeaderBox, b.x, b.y);
    DrawFrameAt(m_sheet, kHeaderLabel, b.x, b.y - header.height / 2 + 5);
    double pitch = 0.0;
    double x = 0.0;
    IconRow(b.x, &pitch, &x);
    // The set yields each army once in ascending order, so marking a unit twice still draws one
    // icon.
    for (int army : m_marked) {
        DrawFrameAt(m_sheet, kFirstArmyIcon + army, x, b.y + 10);
        x += pitch;
    }
}

// Rows in the neutral, better or worse font; the interval as seconds ("1.2S"), then the
// speed gauge's ten cells.
void PopupAutoEquipResult::DrawStatColumn(double x, double y, const int (&stats)[kStats], const int8_t (&flags)[kStats])
{
    DrawFrameAt(m_sheet, kColumnFrame, x, y);
    NumberFont* numbers = NumberFont::GetInstance();
    // Relies on the order of Stat: the four text rows come first, from y - 60 in steps of 30, and
    // the gauge takes the fifth place at y + 60.
    for (int row = 0; row <= kAttackInterval; ++row) {
        const int font = flags[row] == 0 ? kNeutralFont : (flags[row] > 0 ? kBetterFont : kWorseFont);
        const float rowX = static_cast<float>(x - 25);
        const float rowY = static_cast<float>(y - 60 + 30 * row);
        if (row != kAttackInterval) {
            numbers->DrawNumber(font, NumberFont::kAlignLeft, rowX, rowY, stats[row], NumberFont::kMiddle);
            continue;
        }
        char seconds[32];
        std::snprintf(seconds, sizeof seconds, "%f", stats[row] / 1000.0);
        // Keeps the first three characters, so the value is cut and not rounded: 1290 prints as
        // "1.290000" and shows "1.2S".
        const std::string shown = std::string(seconds).substr(0, 3) + "S";
        numbers->DrawString(font, NumberFont::kAlignLeft, rowX, rowY, shown.c_str(), NumberFont::kMiddle);
    }
    // Four less than the frame's width, so neighbouring cells overlap slightly.
    const double cell = CardFrameBox(kEmptyCell).width - 4;
    // A gauge of 0 or less leaves all ten cells empty, and one above ten fills them all.
    for (int i = 0; i < kGaugeCells; ++i)
        DrawFrameAt(m_sheet, i < stats[kSpeedGauge] ? kFullCell : kEmptyCell, x - 25 + cell * i, y + 60);
}

void PopupAutoEquipResult::DrawTutorialHint()
{
    TutorialManager* tutorial = TutorialManager::GetInstance();
    const int category = tutorial->GetCategory();
    if (!EquipmentTutorial::IsCategoryStageCleared(category))
        return;
    // Each of the two categories shows its hint at one step only, and this popup draws the step
    // without completing it.
    if ((category == 8 && tutorial->IsStepActive(1)) || (category == 2 && tutorial->IsStepActive(3)))
        tutorial->DrawCurrentStep(VtPoint());
}
