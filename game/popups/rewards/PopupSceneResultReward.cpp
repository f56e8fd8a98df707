/*
 * Shows one stage reward that pops in over a rotating glow. The constructor fetches the sprite
 * sheets, and SetReward picks the frame, builds the text and stores the one id or icon that
 * DrawPicture later uses to choose the picture. OnUpdate runs two tweens, one for the glow's angle
 * and one for the scale of the whole popup, and AdvancePop moves through the opening steps.
 * Drawing waits for m_shown and touches wait for m_ready, both of which AdvancePop sets.
 */
#include "game/popups/rewards/PopupSceneResultReward.h"

#include "engine/graphics/StringManager.h"
#include "engine/graphics/VtGraphic_Color.h"
#include "engine/graphics/Vtgraphic.h"
#include "engine/platform/device/VtDevice.h"
#include "game/foundation/player/ItemData.h"
#include "game/foundation/resources/SpriteDataManager.h"
#include "game/foundation/resources/SpriteDataManagerAtlas.h"
#include "game/foundation/resources/SpriteSheet.h"
#include "game/foundation/tables/CharacterProperty.h"
#include "game/foundation/tables/GameDataTable.h"
#include "game/foundation/text/TextFormat.h"
#include "game/foundation/text/TextScript.h"
#include "game/foundation/ui/Tween.h"

#include <cstring>
#include <string>

namespace {

constexpr int kDefaultFrame = 75, kSkillFrame = 106, kItemFrame = 107;
constexpr int kGlowSymbol = 8, kSettledAnimation = 5, kSkillFrameSymbol = 45;
// A pet type maps to a character id in steps of five: type 1 gives 1 * 5 + 45 = 50.
constexpr int kPetCharacterBase = 45, kPetCharacterStride = 5;
constexpr int kLevelledKinds = 5;
constexpr int kLevelsPerGrade = 6;
constexpr int kTextSize = 16;
constexpr int kLowArmyIds = 7;
constexpr double kPictureAbove = 40.0;

std::string Text(const std::string& key)
{
    return TextScript::GetInstance()->GetText(key.c_str());
}

// Builds numbered text keys: "get_army_" with 3 looks up "get_army_3".
std::string NumberedText(const char* prefix, int number)
{
    return Text(prefix + std::to_string(number));
}

std::string NamedReward(const char* name, const std::string& description)
{
    return TextFormat::Fill(Text("result_reward_get").c_str(), {name, description});
}

// Grades other than 2 and 3 count as normal.
const char* GradeKey(int grade)
{
    return grade == 3 ? "ls_item_rare" : grade == 2 ? "ls_item_magic" : "ls_item_normal";
}

} // namespace

PopupSceneResultReward::PopupSceneResultReward()
{
    SpriteDataManagerAtlas* atlas = SpriteDataManagerAtlas::GetInstance();
    // The hero sprites are set up before the army sheet is fetched.
    atlas->SetupHeroSprites();
    m_armySprites = atlas->Get(kSheetArmy);
    m_skillFrame = atlas->Get(kSheetResultBoard);
    m_skillIcons = atlas->Get(kSheetSkillIcon);
    m_itemIcons = atlas->Get(kSheetCostume);
    m_petPictures = atlas->Get(kSheetCharacterShop);
    m_screen = VtDevice_GetScreenRect();
}

bool PopupSceneResultReward::Init(int param, const char* text)
{
    PopupWindow::Init(param, text);
    // Set after the base Init so that this value stands whatever the base does with it.
    m_frameShown = false;
    return true;
}

void PopupSceneResultReward::SetReward(int rewardId, int index, int /*grade*/, const ItemData* item)
{
    m_rewardId = rewardId;
    m_rewardIndex = index;
    switch (rewardId) {
    case kArmyReward:
        SetArmy(index);
        break;
    case kSkillReward:
        SetSkill(index);
        break;
    case kPetReward:
        SetPet(index);
        break;
    default:
        // Without an item the default frame and the empty text stay, and no picture is drawn.
        if (item)
            SetItem(*item);
        break;
    }
}

// The frame is chosen before the lookup, so an unknown id still gets one. Text and m_armyId are
// set only after a hit, which leaves an unknown unit without a picture. SetSkill and SetPet work
// the same way.
void PopupSceneResultReward::SetArmy(int id)
{
    m_frameAnimation = kDefaultFrame;
    const CharacterProperty* army = GameDataTable::GetInstance()->FindCharacter(id);
    if (!army)
        return;
    m_rewardText = NamedReward(army->name, NumberedText("get_army_", id));
    m_armyId = id;
}

void PopupSceneResultReward::SetSkill(int id)
{
    m_frameAnimation = kSkillFrame;
    const SkillProperty* skill = GameDataTable::GetInstance()->GetSkill(id);
    if (!skill)
        return;
    m_rewardText = NamedReward(skill->name, NumberedText("skill_desc_", id));
    m_skillId = id;
}

void PopupSceneResultReward::SetPet(int type)
{
    m_frameAnimation = kDefaultFrame;
    const CharacterProperty* pet =
        GameDataTable::GetInstance()->FindCharacter(type * kPetCharacterStride + kPetCharacterBase);
    if (!pet)
        return;
    m_rewardText = NamedReward(pet->name, NumberedText("get_pet_", type));
    // Keeps the type, not the character id, because DrawPicture derives its animation number from
    // the type.
    m_petType = type;
}

void PopupSceneResultReward::SetItem(const ItemData& item)
{
    m_itemIcon = item.costumeSymbol;
    m_frameAnimation = kItemFrame;
    std::string text = TextFormat::Fill(Text("result_reward_item_get").c_str(), {NumberedText("ir_info_", item.kind)});
    // Kinds 0 to 4 show the item level itself. Higher kinds show a grade, the level divided by six
    // and rounded up: levels 1 to 6 give 1, level 7 gives (7 + 5) / 6 = 2.
    if (item.kind < kLevelledKinds)
        text += TextFormat::Fill(Text("itemget_level").c_str(), {static_cast<int>(item.itemLevel)});
    else
        text += "GRADE " + std::to_string((item.itemLevel + kLevelsPerGrade - 1) / kLevelsPerGrade) + "\r\n";
    // The length is bounded by the array size, so a name that fills the array without a terminator
    // is not read past its end.
    text += Text(GradeKey(item.grade)) + " : " + std::string(item.name, strnlen(item.name, sizeof item.name));
    m_rewardText = text;
}

void PopupSceneResultReward::OnUpdate()
{
    m_glow.Update();
    m_pop.Update();
    // Restarts the glow whenever it ends, which makes it turn from 0 to 359 degrees every 8
    // seconds for as long as the popup updates.
    if (!m_glow.IsActive())
        m_glow.Start(0.0f, 0.0f, 359.0f, 0.0f, 8.0f, Tween::kLinear);
    // Runs after m_pop.Update, so a tween that ends in this update moves the opening on at once.
    AdvancePop();
    PopupWindow::OnUpdate();
}

// Grows to 1.2 in 0.2 s, settles to 1.0 in 0.08 s, then takes touches.
void PopupSceneResultReward::AdvancePop()
{
    switch (m_popStep) {
    case -1:
        m_popStep = 0;
        break;
    case 0:
        m_shown = true;
        m_pop.Start(0.0f, 0.0f, 1.2f, 0.0f, 0.2f, Tween::kLinear);
        m_popStep = 1;
        break;
    case 1:
        if (!m_pop.IsActive()) {
            m_pop.Start(1.2f, 0.0f, 1.0f, 0.0f, 0.08f, Tween::kLinear);
            // Taken when growth ends, not when the popup opens. A value above zero also tells
            // OnDraw to start the kSettledAnimation overlay.
            m_openTime = GameTime();
            m_popStep = 2;
        }
        break;
    case 2:
        if (!m_pop.IsActive()) {
            m_ready = true;
            m_popStep = 3;
        }
        break;
    default:
        break;
    }
}

bool PopupSceneResultReward::OnTouch()
{
    if (!m_ready)
        return false;
    return PopupWindow::OnTouch();
}

void PopupSceneResultReward::OnDraw()
{
    if (!m_shown)
        return;
    const double centreX = m_screen.x + m_screen.width / 2;
    const double centreY = m_screen.y + m_screen.height / 2;
    const double scale = m_pop.current.x;
    // Everything up to the matching pop is scaled about the screen centre, including what the base
    // class draws. The push and pop must stay paired, or the scale would leak into later drawing.
    Vtgraphic_State_Push();
    Vtgraphic_ScaleCenter_Set(centreX, centreY);
    Vtgraphic_Scale_Set(scale, scale);
    if (m_sheet) {
        m_sheet->DrawAnimation(m_frameAnimation, GameTime(), 0.0, centreX, centreY, 0.0, 0.0, 0.0, 1.0, 1.0, 1.0,
                               SpriteDataManager::kFlipNone);
        m_sheet->DrawSymbol(kGlowSymbol, centreX, centreY - kPictureAbove, 0.0, 0.0, m_glow.current.x, 1.0,
                            SpriteDataManager::kFlipNone);
    }
    DrawPicture(centreX, centreY - kPictureAbove);
    if (!m_rewardText.empty())
        StringManager::GetInstance()->DrawText(VtRect::Make(centreX - 170, centreY + 50, 340, 120),
                                               m_rewardText.c_str(), kLeftAligned, kWhite, kTextSize, 0.0f, true);
    PopupWindow::OnDraw();
    Vtgraphic_State_Pop();
    // Drawn after the pop, so at full size, and timed from m_openTime so that it plays from its
    // beginning.
    if (m_openTime > 0.0 && m_sheet)
        m_sheet->DrawAnimation(kSettledAnimation, GameTime() - m_openTime, 0.0, centreX, centreY, 0.0, 0.0, 0.0, 1.0,
                               1.0, 1.0, SpriteDataManager::kFlipNone);
}

void PopupSceneResultReward::DrawPicture(double x, double y)
{
    const double now = GameTime();
    const int flip = SpriteDataManager::kFlipNone;
    // The first id that is not negative and has its sheet wins, in the order army, skill, pet,
    // item. All of them start at -1, which means not set.
    if (m_armyId >= 0 && m_armySprites) {
        // Units with ids 0 to 7 are drawn 40 lower, which cancels the offset the caller applied
        // and puts them at the screen centre.
        const double drop = m_armyId <= kLowArmyIds ? kPictureAbove : 0.0;
        // Animations are six apart per unit: id 3 plays animation 18.
        m_armySprites->DrawAnimation(m_armyId * 6, now, 0.0, x, y + drop, 0.0, 0.0, 0.0, 1.5, 1.5, 1.0, flip);
    } else if (m_skillId >= 0 && m_skillIcons) {
        // Skill symbols start at 3, so skill 2 uses symbol 5. The frame goes on top of the icon.
        m_skillIcons->DrawSymbol(m_skillId + 3, x, y, 0.0, 0.0, 0.0, 1.0, flip);
        if (m_skillFrame)
            m_skillFrame->DrawSymbol(kSkillFrameSymbol, x, y, 0.0, 0.0, 0.0, 1.0, flip);
    } else if (m_petType >= 0 && m_petPictures) {
        // Pet types count from 1 and animations from 0.
        m_petPictures->DrawAnimation(m_petType - 1, now, 0.0, x, y, 0.0, 0.0, 0.0, 1.25, 1.25, 1.0, flip);
    } else if (m_itemIcon >= 0 && m_itemIcons) {
        m_itemIcons->DrawSymbolScaled(m_itemIcon, x, y, 0.0, 0.0, 0.0, 1.25, 1.25, 1.0, flip);
    }
}
