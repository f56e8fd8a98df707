/*
 * Fills and empties the level-up popup, whose drawing methods read the values stored here. Init
 * centres the frame and has to come before SetArmy or SetSkill, because both place things by the
 * frame rectangle. Each setter adds its buttons first, then looks up the player and table records
 * and stops if one is missing, which leaves the card or slot null. OnClose puts the fields back to
 * their defaults and releases the card, the slot and the name string.
 */
#include "game/popups/levelup/PopupLevelUp.h"

#include "engine/graphics/StringManager.h"
#include "engine/graphics/StringUnit.h"
#include "engine/graphics/VtGraphic_Color.h"
#include "engine/platform/device/VtDevice.h"
#include "game/foundation/GameAccessors.h"
#include "game/foundation/managers/EquipmentTutorial.h"
#include "game/foundation/managers/TutorialManager.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/resources/SpriteSheet.h"
#include "game/foundation/tables/CharacterProperty.h"
#include "game/foundation/tables/GameDataTable.h"
#include "game/foundation/tables/SkillProperty.h"
#include "game/foundation/text/TextFormat.h"
#include "game/foundation/text/TextScript.h"
#include "game/foundation/ui/ButtonObject.h"
#include "game/stageselect/deck/ArmyCard.h"
#include "game/stageselect/deck/DeckSlotButton.h"

#include <cstdio>
#include <string>

namespace {

constexpr int kBuyButtonFace = 78;
constexpr int kNameFontSize = 24;
constexpr double kCardSide = 80.0;

// Icon frames of sheet 174 by skill type 1-7.
constexpr int kSkillIcons[] = {68, 69, 70, 71, 17, 181, 68};

} // namespace

// The header just forward-declares ArmyCard and DeckSlotButton, so the constructor and destructor
// are defined here, where the unique_ptr members see complete types.
PopupLevelUp::PopupLevelUp() = default;

PopupLevelUp::~PopupLevelUp()
{
    // The object is still a PopupLevelUp at this point, so a virtual OnClose call made by Close
    // reaches the override below; from the base destructor it would not.
    Close();
}

int PopupLevelUp::ArmyCost(const CharacterProperty& record, int level)
{
    // A price of 100 at level 12 with base cap 10 and rate 0.5 gives 1200 + 600 = 1800. At level
    // 10 itself there is no surcharge and the cost is 1000.
    float cost = static_cast<float>(level * record.levelUpPrice);
    if (level > record.baseMaximumLevel)
        cost = cost * record.levelSurchargeRate + cost;
    return static_cast<int>(cost);
}

// Single precision, as the skill deck panel charges: 7 a use gives 70, 189 and 490.
int PopupLevelUp::SkillPrice(int button, int cost)
{
    switch (button) {
    case kBuyTen:
        return cost * 10;
    case kBuyThirty:
        return static_cast<int>(static_cast<float>(cost * 30) * 0.9f);
    case kBuyHundred:
        // In double precision 700 x 0.7 falls just under 490 and truncates to 489; the float
        // product rounds to 490 before the cast.
        return static_cast<int>(static_cast<float>(cost * 100) * 0.7f);
    default:
        return 0;
    }
}

int PopupLevelUp::Mark(int row, int current, int next)
{
    const int sign = next < current ? -1 : (next > current ? 1 : 0);
    // An interval going from 20 to 18 has sign -1 and is returned as 1, so it shows as better.
    return row == ArmyStatPreview::kAttackInterval ? -sign : sign;
}

bool PopupLevelUp::Init(int param, const char* text)
{
    PopupItemBase::Init(param, text);
    CentreFrameOnScreen();
    return true;
}

void PopupLevelUp::OnUpdate()
{
    PopupItemBase::OnUpdate();
}

VtPoint PopupLevelUp::CardPoint() const
{
    const VtRect screen = VtDevice_GetScreenRect();
    const VtRect panel = CardFrameBox(kStatPanel);
    const VtRect title = CardFrameBox(kArmyTitle);
    // The card's left edge lines up with the stat panel's, and its top with the y that DrawTitle
    // returns: frame y 100 and title height 40 give 170.
    return VtPoint::Make(screen.width / 2 - panel.width / 2, m_frameRect.y + title.height + title.height / 2 + 10);
}

void PopupLevelUp::CreateNameText(const char* name, const std::string& secondLine)
{
    const std::string text = std::string(name) + "\n" + secondLine;
    const VtRect plate = CardFrameBox(kNamePlate);
    m_nameText = StringManager::GetInstance()->CreateString(VtRect::Make(0, 0, plate.width, plate.height), text.c_str(),
                                                            kCentred, kWhite, kNameFontSize, 0.0f, true);
}

void PopupLevelUp::FillArmyStats(int spriteSet, int level, int awakening, int (&stats)[ArmyStatPreview::kStatCount])
{
    ArmyStatPreview::Measure(spriteSet, m_armyIndex, level, awakening, stats);
}

void PopupLevelUp::SetArmy(int index)
{
    m_isArmy = true;
    m_armyIndex = index;
    CreateTypeButtons(0, false, 0);
    ArmySlot* army = Player()->GetArmy(index);
    const CharacterProperty* record = GameDataTable::GetInstance()->FindCharacter(index);
    if (!army || !record || index < ArmyStatPreview::kFirstArmy || index > ArmyStatPreview::kLastArmy)
        return;
    m_level = army->level;
    const int awakening = army->awakeLevel;
    FillArmyStats(kSheetArmy, m_level, awakening, m_current);
    // The next level is measured even at the cap; DrawArmy then shows dashes in its place.
    FillArmyStats(kSheetArmySecond, m_level + 1, awakening, m_next);
    // Two awakenings of 10 levels each on a base of 20 make a cap of 40.
    m_cap = awakening * record->levelsPerEvolution + record->baseMaximumLevel;
    const char* levelWord = TextScript::GetInstance()->GetText("skill_level");
    const std::string range =
        "(" + std::string(levelWord) + std::to_string(m_level) + " / " + levelWord + std::to_string(m_cap) + ")";
    CreateNameText(record->name, range);
    for (int row = 0; row < kRows; ++row)
        m_marks[row] = static_cast<int8_t>(Mark(row, m_current[row], m_next[row]));
    const VtPoint card = CardPoint();
    m_armyCard = std::make_unique<ArmyCard>();
    m_armyCard->Create(card.x, card.y, kCardSide, kCardSide, army, false);
    m_armyCost = ArmyCost(*record, m_level);
    m_atCap = m_level >= m_cap;
    if (m_atCap)
        SetButtonId(kAtCapButton);
}

void PopupLevelUp::SetSkill(int index)
{
    m_isSkill = true;
    m_skillIndex = index;
    const double cx = m_frameRect.x + m_frameRect.width / 2;
    const VtRect face = CardFrameBox(kBuyButtonFace);
    // Init centred the frame, so half its height below the screen centre is its bottom edge; the
    // buttons end 25 above that.
    const double y = VtDevice_GetScreenRect().height / 2 + m_frameRect.height / 2 - face.height - 25;
    AddButton(kBuyThirty, cx + face.x, y, face.width, face.height);
    AddButton(kBuyTen, cx - face.width - 2 + face.x, y, face.width, face.height);
    AddButton(kBuyHundred, cx + face.width + 2 + face.x, y, face.width, face.height);
    const VtRect close = CardFrameBox(1);
    AddButton(kCloseButton, m_frameRect.x + m_frameRect.width - close.width - 12, m_frameRect.y - 10, close.width + 30,
              close.height + 30);
    SkillSlot* skill = Player()->GetSkill(index);
    const SkillProperty* property = GameDataTable::GetInstance()->GetSkill(index);
    if (!skill || !property)
        return;
    const VtPoint card = CardPoint();
    m_skillSlot = std::make_unique<DeckSlotButton>();
    m_skillSlot->Setup(VtRect::Make(card.x, card.y, kCardSide, kCardSide), skill);
    CreateNameText(property->name, TextFormat::Fill(TextScript::GetInstance()->GetText("skill_value"), {skill->count}));
    // Level 3 at 5 a level on a base of 100 gives 115. For types 2 to 6 the integer division below
    // turns that into 11 and drops the remainder.
    m_skillValue = skill->level * property->powerPerLevel + property->basePower;
    const int type = property->value2;
    // Type 1 reads entry 0 and type 7 entry 6; a type outside that range falls back to frame 0
    // instead of reading past the table.
    m_skillIcon = type >= 1 && type <= 7 ? kSkillIcons[type - 1] : 0;
    if (type >= 2 && type <= 6) {
        m_skillPerMille = true;
        m_skillValue /= 10;
    }
    m_skillCost = property->value3;
}

void PopupLevelUp::DrawTutorialHint()
{
    TutorialManager* tutorial = TutorialManager::GetInstance();
    const int category = tutorial->GetCategory();
    if (!EquipmentTutorial::IsCategoryStageCleared(category))
        return;
    // Each test excludes just the opposite kind of target, so a popup that has not been filled yet
    // passes both.
    const bool skillStep = category == 9 && tutorial->IsStepActive(6) && !m_isArmy;
    const bool armyStep = category == 4 && tutorial->IsStepActive(7) && !m_isSkill;
    if (skillStep || armyStep)
        tutorial->DrawCurrentStep(VtPoint());
}

void PopupLevelUp::Reset()
{
    m_isArmy = m_isSkill = false;
    m_armyIndex = m_skillIndex = -1;
    m_level = m_cap = m_armyCost = m_skillCost = m_skillValue = m_skillIcon = 0;
    m_atCap = m_skillPerMille = false;
    for (int i = 0; i < ArmyStatPreview::kStatCount; ++i)
        m_current[i] = m_next[i] = 0;
    for (int8_t& mark : m_marks)
        mark = 0;
}

void PopupLevelUp::OnClose()
{
    Reset();
    // Release runs before the object is destroyed, and the pointers end up null, so a second pass
    // through here finds nothing left to release.
    if (m_armyCard)
        m_armyCard->Release();
    m_armyCard.reset();
    if (m_skillSlot)
        m_skillSlot->Release();
    m_skillSlot.reset();
    if (m_nameText)
        StringManager::GetInstance()->ReleaseString(m_nameText);
    m_nameText = nullptr;
    PopupItemBase::OnClose();
}
