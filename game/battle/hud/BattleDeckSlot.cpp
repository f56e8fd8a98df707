/*
 * Holds one army unit and one skill for a deck position, shows one of the two sides and turns
 * touches on it into queued events. FindContents picks the contents once, at construction; after
 * that Update stores the mana, advances the tweens and either carries on a flip or watches for the
 * moment a side becomes ready. Touch queues the request and settles a skill's stored use or price,
 * while the cooldown waits for a separate call to StartCooldown. Draw reads the same tweens and
 * flags, so shade, glow and counts follow what Update and the touches leave behind.
 */
#include "game/battle/hud/BattleDeckSlot.h"

#include "engine/graphics/Vtgraphic.h"
#include "engine/platform/system/VtRand.h"
#include "engine/sprite/VtSpriteNSymbol.h"
#include "game/foundation/events/EventQueue.h"
#include "game/foundation/managers/TutorialManager.h"
#include "game/foundation/maps/StageMapData.h"
#include "game/foundation/player/ArmySlot.h"
#include "game/foundation/player/ItemData.h"
#include "game/foundation/player/PlayerValues.h"
#include "game/foundation/player/SkillSlot.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/resources/SoundId.h"
#include "game/foundation/resources/SoundManager.h"
#include "game/foundation/resources/SpriteDataManager.h"
#include "game/foundation/resources/SpriteDataManagerAtlas.h"
#include "game/foundation/resources/SpriteSheet.h"
#include "game/foundation/tables/CharacterProperty.h"
#include "game/foundation/tables/GameDataTable.h"
#include "game/foundation/tables/LevelUpRow.h"
#include "game/foundation/tables/SkillProperty.h"
#include "game/foundation/ui/NumberFont.h"
#include "game/foundation/ui/TimeManager.h"

#include <cmath>
#include <iterator>

namespace {

constexpr int kLockSymbol = 19;
constexpr int kArmyShade = 47;
constexpr int kSkillShade = 61;
constexpr int kFirstDigit = 34;
constexpr int kCostSymbol = 23;
constexpr int kTimesSymbol = 152;
constexpr int kArmyIconsPerLevel = 12;
constexpr int kSummonEvent = 3;
constexpr int kSkillEvent = 4;
constexpr int kCoolTimeRow = 3;
constexpr int kHeroId = 30;
constexpr int kLastArmy = 11;
constexpr int kLastSkill = 10;
constexpr double kDimmed = 0.35;
constexpr float kFlipSeconds = 0.15f;
constexpr double kFlipDelay = 0.05;
// Indexed by slot, so in that tutorial slot 0 holds unit 3 whatever the player's own deck says.
constexpr int kTutorialArmy[6] = {3, 10, 11, 7, 6, 5};
constexpr int kSkillIcons[11] = {62, 63, 64, 65, 66, 67, 68, 69, 164, 165, 166};
// Badges of army ids 0-6 (shown in world 0); later ids have none.
constexpr int kArmyBadges[7] = {146, 147, 148, 146, 147, 149, 150};
constexpr double kBadgeDrop = 38.0;
constexpr double kBadgeLift = 15.0;
constexpr double kPriceTagLift = 13.0;
constexpr int kArmyGlow = 15;
constexpr int kSkillGlow = 16;
constexpr int kPriceTagAnimation = 18;
constexpr int kPressSymbol = 78;
constexpr int kSparkleSymbol = 77;
constexpr int kCountFont = 1;
constexpr int kEmptyCountFont = 4;
constexpr int kRightAligned = 1;

bool IsFirstTutorialStage()
{
    return TutorialManager::IsTutorialStage();
}

// The sum of the hero's worn items' cooldown cuts, as a share.
float HeroCooldownCut()
{
    const CharacterProperty* hero = GameDataTable::GetInstance()->FindCharacter(kHeroId);
    if (!hero)
        return 0.0f;
    // Equipment places may be null and then count as 0. Cuts of 50 and 30 add up to 80, which
    // gives a share of 0.08.
    int cut = 0;
    for (const ItemData* item : hero->equipment)
        cut += item ? item->GetCooldownCut() : 0;
    return static_cast<float>(cut) / 1000.0f;
}

} // namespace

BattleDeckSlot::BattleDeckSlot(SpriteDataManager* sheet, int index, const VtPoint& origin, double width, double height,
                               bool unlocked)
    : m_sheet(sheet), m_index(index), m_unlocked(unlocked), m_frameSymbol(kArmyFrame)
{
    m_centre.Set(origin.x + width * index, origin.y);
    m_touchRect = VtRect{m_centre.x - width / 2, m_centre.y - height / 2, width, height};
    m_flipTween.SetCurrent(0.0, 1.0);
    // Must come before GetArmyId, which answers -1 until m_army is set; no badge would be chosen
    // then.
    FindContents();
    m_skillCooldownCut = HeroCooldownCut();
    const int army = GetArmyId();
    if (army >= 0 && army < static_cast<int>(std::size(kArmyBadges)) && StageMapData::GetInstance()->GetWorld() == 0)
        m_badgeSymbol = kArmyBadges[army];
}

void BattleDeckSlot::FindContents()
{
    UserDataManager* user = UserDataManager::GetInstance();
    if (IsFirstTutorialStage()) {
        m_army = user->GetArmy(kTutorialArmy[m_index]);
        m_skill = user->GetSkill(m_index);
        return;
    }
    // The loop stops at the first owned unit placed at this position; without one, m_army stays
    // null and this side is empty.
    for (int i = 0; i <= kLastArmy && !m_army; ++i) {
        ArmySlot* army = user->GetArmy(i);
        if (army && army->owned && army->deckPosition == m_index)
            m_army = army;
    }
    // Here the army side still comes from the player's deck, but only slot 0 gets a skill.
    if (TutorialManager::IsTutorialStage3()) {
        m_skill = m_index == 0 ? user->GetSkill(0) : nullptr;
        return;
    }
    for (int i = 0; i <= kLastSkill && !m_skill; ++i) {
        SkillSlot* skill = user->GetSkill(i);
        if (skill && skill->owned && skill->deckPosition == m_index)
            m_skill = skill;
    }
}

int BattleDeckSlot::GetArmyId() const
{
    return m_army ? m_army->unitIndex : -1;
}

int BattleDeckSlot::GetSkillId() const
{
    return m_skill ? m_skill->skillIndex : -1;
}

int BattleDeckSlot::ArmyCost() const
{
    // A cost of 0 also stands for an empty slot or a unit without a table record.
    const CharacterProperty* record = m_army ? GameDataTable::GetInstance()->FindCharacter(GetArmyId()) : nullptr;
    return record ? record->GetManaCost() : 0;
}

void BattleDeckSlot::Update(int mana)
{
    m_mana = mana;
    for (Tween* tween : {&m_flipTween, &m_armyCooldown, &m_skillCooldown, &m_armyFlash, &m_skillFlash, &m_pressTween})
        tween->Update();
    // The ready watch is skipped during a flip. Its flags stay set, so a flash that falls due then
    // plays afterwards.
    if (m_flipState != 0) {
        AdvanceFlip();
        return;
    }
    WatchArmyReady();
    WatchSkillReady();
}

void BattleDeckSlot::WatchArmyReady()
{
    if (!m_army)
        return;
    const int cost = ArmyCost();
    // The flag makes the flash and sound play once per change. With a cost of 50 and no cooldown
    // running, they play when mana goes from 49 to 50, stay silent at 51, and are armed again once
    // mana falls below 50 or a new cooldown starts.
    if (m_armyWaitingReady && m_mana >= cost && !m_armyCooldown.IsActive()) {
        m_armyWaitingReady = false;
        m_armySparkAngle = VtRand_Next() % 360;
        m_armyFlash.Start(0.0f, 0.0f, 1.3f, 1.0f, 0.3f, 1);
        SoundManager::GetInstance()->PlaySound(kSoundReady);
    } else if (!m_armyWaitingReady && m_mana < cost) {
        m_armyWaitingReady = true;
    }
}

void BattleDeckSlot::WatchSkillReady()
{
    if (!m_skillWaitingReady || m_skillCooldown.IsActive())
        return;
    m_skillWaitingReady = false;
    m_skillSparkAngle = VtRand_Next() % 360;
    m_skillFlash.Start(0.0f, 0.0f, 1.3f, 1.0f, 0.3f, 1);
}

void BattleDeckSlot::AdvanceFlip()
{
    switch (m_flipState) {
    case 1:
        if (TimeManager::Now() > m_flipStart) {
            m_flipTween.Start(0.0f, 1.0f, -90.0f, 0.0f, kFlipSeconds, 0);
            m_flipState = 2;
        }
        break;
    case 2:
        // At -90 degrees the card is edge-on and fully faded, so the side and its frame are
        // exchanged unseen. Resuming at -270 brings the new side in from the opposite edge, and
        // -360 is the same pose as 0, where the next flip begins.
        if (!m_flipTween.IsActive()) {
            m_flipState = 3;
            m_mode = m_pendingMode;
            m_frameSymbol = m_mode == kSkillSide ? kSkillFrame : kArmyFrame;
            m_flipTween.Start(-270.0f, 0.0f, -360.0f, 1.0f, kFlipSeconds, 0);
        }
        break;
    default:
        m_flipState = 0;
        break;
    }
}

void BattleDeckSlot::BeginFlip(int mode)
{
    // The delay grows with the index, so the row turns as a wave: slot 0 has no delay and slot 5
    // waits 0.25 seconds.
    m_flipStart = TimeManager::Now() + kFlipDelay * m_index;
    m_pendingMode = mode;
    m_flipState = 1;
}

bool BattleDeckSlot::Touch(const VtPoint& point)
{
    if (!VtRect::IsPointStrictlyInside(m_touchRect, point))
        return false;
    // A locked or turning slot still takes the touch, although it does nothing with it.
    if (!m_unlocked || m_flipState != 0)
        return true;
    if (m_mode == kArmySide)
        TouchArmy();
    else
        TouchSkill();
    return true;
}

void BattleDeckSlot::TouchArmy() const
{
    // Mana is not checked here; the cost travels with the event. The code packs the slot above the
    // lowest four bits, so slot 2 with unit 5 gives 37, and ids must stay below 16.
    if (m_army && !m_armyCooldown.IsActive())
        EventQueue::GetInstance()->Push(kSummonEvent, (m_index << 4) | GetArmyId(), ArmyCost(), 0);
}

void BattleDeckSlot::TouchSkill()
{
    if (!m_skill || m_skillCooldown.IsActive() || m_blocked)
        return;
    const int code = (m_index << 4) | m_skill->skillIndex;
    if (IsFirstTutorialStage() || TutorialManager::IsTutorialStage3()) {
        EventQueue::GetInstance()->Push(kSkillEvent, code, 0, 0);
        return;
    }
    UserDataManager* user = UserDataManager::GetInstance();
    // Stored uses go first, and blue is spent only when none is left.
    if (m_skill->count > 0) {
        EventQueue::GetInstance()->Push(kSkillEvent, code, 0, 0);
        --m_skill->count;
        return;
    }
    const int32_t price = user->GetSkillPrice(m_skill->skillIndex);
    if (!MayAffordSkill()) {
        SoundManager::GetInstance()->PlaySound(kSoundRefused);
        return;
    }
    // The price joins the total spent in this battle, which MayAffordSkill takes off the player's
    // blue, so later purchases allow for it.
    user->AddBlueSpentInBattle(price);
    EventQueue::GetInstance()->Push(kSkillEvent, code, 0, 0);
}

bool BattleDeckSlot::MayAffordSkill() const
{
    UserDataManager* user = UserDataManager::GetInstance();
    // With 100 blue and 60 already spent in this battle, 40 is spare: a price of 40 passes and 41
    // does not. An empty slot answers false before any price is looked up.
    const int32_t spare = user->GetPlayerValues()->blue - user->GetBlueSpentInBattle();
    return m_skill && user->GetSkillPrice(m_skill->skillIndex) <= spare;
}

void BattleDeckSlot::StartCooldown(int kind)
{
    if (kind == kArmySide) {
        const CharacterProperty* record = m_army ? GameDataTable::GetInstance()->FindCharacter(GetArmyId()) : nullptr;
        const double seconds = record ? record->coolTime / 1000.0 : 0.0;
        const LevelUpRow* row = GameDataTable::GetInstance()->GetLevelUpRow(kCoolTimeRow);
        const int level = UserDataManager::GetInstance()->GetPlayerValues()->heroUpgrades[kCoolTimeRow];
        // The effect counts in thousandths per level: 20 at level 5 gives a cut of 0.1, so a
        // coolTime of 8000 becomes 7.2 seconds. Without a unit record the time is 0.
        const double cut = (row ? row->effectPerLevel : 0) * level / 1000.0;
        m_armyCooldown.Start(0.0f, 0.0f, 1.0f, 0.0f, static_cast<float>(seconds - seconds * cut), 0);
        m_armyWaitingReady = true;
        m_pressTween.Start(1.0f, 0.2f, 1.35f, 0.75f, 0.2f, 0);
        return;
    }
    const SkillProperty* record = m_skill ? GameDataTable::GetInstance()->GetSkill(m_skill->skillIndex) : nullptr;
    const double seconds = record ? record->coolTime / 1000.0 : 0.0;
    // Skills use the item cut read at construction instead of the hero upgrade. A coolTime of
    // 30000 with a cut of 0.08 lasts 27.6 seconds.
    m_skillCooldown.Start(0.0f, 0.0f, 1.0f, 0.0f, static_cast<float>(seconds - seconds * m_skillCooldownCut), 0);
    m_skillWaitingReady = true;
}

void BattleDeckSlot::ResetCooldown(int kind)
{
    if (kind == kArmySide) {
        m_armyCooldown.Stop();
        // Clearing the flag makes the reset itself silent. If mana is short, the next watch arms
        // it again, and the flash follows when the mana suffices.
        m_armyWaitingReady = false;
        m_armySparkAngle = VtRand_Next() % 360;
    } else {
        m_skillCooldown.Stop();
        m_skillWaitingReady = false;
        m_skillSparkAngle = VtRand_Next() % 360;
    }
}

int BattleDeckSlot::SkillUses() const
{
    // Matches the free use in TouchSkill: a count of 1 keeps away both the price tag and the
    // unaffordable look.
    if (IsFirstTutorialStage() || TutorialManager::IsTutorialStage3())
        return 1;
    return m_skill ? m_skill->count : 0;
}

void BattleDeckSlot::Draw() const
{
    if (!m_sheet)
        return;
    const double alpha = m_flipTween.GetY();
    // The rotation holds until the pop, so all parts turn as one card about the slot's centre and
    // the next slot is not affected.
    Vtgraphic_State_Push();
    Vtgraphic_RotateCenter_Set(m_centre.x, m_centre.y);
    Vtgraphic_Rotate_Set(0.0, m_flipTween.GetX(), 0.0);
    if (!m_unlocked) {
        m_sheet->DrawSymbol(m_frameSymbol, m_centre.x, m_centre.y, 0, 0, 0, alpha, 0);
        m_sheet->DrawSymbol(kLockSymbol, m_centre.x, m_centre.y, 0, 0, 0, alpha, 0);
    } else if (m_mode == kArmySide && m_army) {
        DrawArmy(alpha);
    } else if (m_mode == kSkillSide && m_skill) {
        DrawSkill(alpha);
    } else {
        m_sheet->DrawSymbol(m_frameSymbol, m_centre.x, m_centre.y, 0, 0, 0, alpha, 0);
    }
    Vtgraphic_State_Pop();
}

void BattleDeckSlot::DrawArmy(double alpha) const
{
    VtPoint at = m_centre;
    if (m_badgeSymbol >= 0 && m_sheet->GetSymbol(m_badgeSymbol)) {
        m_sheet->DrawSymbol(m_badgeSymbol, at.x, at.y + kBadgeDrop, 0, 0, 0, alpha, 0);
        at.y -= kBadgeLift;
    }
    const bool dim = m_armyCooldown.IsActive() || m_mana < ArmyCost();
    // The lower value wins: a ready icon fades with the flip, and a dimmed one stays at 0.35 until
    // alpha falls below that.
    const double iconAlpha = std::fmin(dim ? kDimmed : 1.0, alpha);
    if (SpriteDataManager* icons = SpriteDataManagerAtlas::GetInstance()->Get(kSheetEvolutionCharacter))
        icons->DrawSymbol(GetArmyId() + kArmyIconsPerLevel * m_army->level, at.x, at.y, 0, 0, 0, iconAlpha, 0);
    DrawShade(kArmyShade, m_armyCooldown, at, alpha);
    m_sheet->DrawSymbol(m_frameSymbol, at.x, at.y, 0, 0, 0, alpha, 0);
    if (iconAlpha >= 1.0)
        m_sheet->DrawAnimation(kArmyGlow, TimeManager::Now(), 0, at.x, at.y, 0, 0, 0, 1, 1, 1, 0);
    if (m_flipState == 0)
        DrawDigits(at, alpha);
    if (m_pressTween.IsActive())
        m_sheet->DrawSymbol(kPressSymbol, at.x, at.y, 0, 0, 0, alpha, 0);
    if (m_armyFlash.IsActive())
        m_sheet->DrawSymbol(kSparkleSymbol, at.x, at.y, 0, 0, m_armySparkAngle, alpha, 0);
}

void BattleDeckSlot::DrawSkill(double alpha) const
{
    const int uses = SkillUses();
    const bool affordable = MayAffordSkill();
    const bool priceTag = uses == 0 && affordable;
    const int icon = kSkillIcons[m_skill->skillIndex % 11];
    const VtPoint& centre = m_centre;
    VtPoint at = centre;
    double iconAlpha = 1.0;
    // There are three looks. A skill with stored uses keeps its place, one that can be bought
    // moves up to make room for the price tag, and one that cannot be paid for lies under a full
    // shade, with iconAlpha at 0 to keep the glow off.
    if (uses == 0 && !affordable) {
        m_sheet->DrawSymbol(icon, at.x, at.y, 0, 0, 0, 1.0, 0);
        m_sheet->DrawSymbol(kSkillShade, at.x, at.y, 0, 0, 0, 1.0, 0);
        iconAlpha = 0.0;
    } else {
        if (priceTag)
            at.y -= kPriceTagLift;
        const bool dim = m_skillCooldown.IsActive() || m_blocked;
        iconAlpha = std::fmin(dim ? kDimmed : 1.0, alpha);
        m_sheet->DrawSymbol(icon, at.x, at.y, 0, 0, 0, iconAlpha, 0);
        DrawShade(kSkillShade, m_skillCooldown, at, alpha);
    }
    m_sheet->DrawSymbol(m_frameSymbol, at.x, at.y, 0, 0, 0, alpha, 0);
    if (iconAlpha >= 1.0)
        m_sheet->DrawAnimation(kSkillGlow, TimeManager::Now(), 0, at.x, at.y, 0, 0, 0, 1, 1, 1, 0);
    if (m_flipState == 0)
        DrawSkillCounts(uses, priceTag, alpha);
    if (m_skillFlash.IsActive() && uses > 0)
        m_sheet->DrawSymbol(kSparkleSymbol, at.x, at.y, 0, 0, m_skillSparkAngle, alpha, 0);
}

// The price tag of a skill bought with blue, and the stored use count.
void BattleDeckSlot::DrawSkillCounts(int uses, bool priceTag, double alpha) const
{
    const double x = m_centre.x;
    const double y = m_centre.y;
    NumberFont* numbers = NumberFont::GetInstance();
    if (priceTag) {
        const int price = UserDataManager::GetInstance()->GetSkillPrice(m_skill->skillIndex);
        m_sheet->DrawAnimation(kPriceTagAnimation, TimeManager::Now(), 0, x, y + 26, 0, 0, 0, 1, 1, alpha, 0);
        numbers->DrawNumber(kCountFont, kRightAligned, static_cast<float>(x + (price >= 1000 ? 12 : 6)),
                            static_cast<float>(y + 16), price, 0);
    }
    // m_centre does not include the lift given to the icon, so it is added here: the count sits 41
    // above the centre with a price tag and 28 without.
    const double countY = y - 28 - (priceTag ? kPriceTagLift : 0.0);
    m_sheet->DrawSymbol(kTimesSymbol, x - 12, countY, 0, 0, 0, alpha, 0);
    numbers->DrawNumber(uses == 0 ? kEmptyCountFont : kCountFont, kRightAligned, static_cast<float>(x - 25),
                        static_cast<float>(countY), uses, NumberFont::kMiddle);
}

// The shade shrinks from the top as the cooldown runs.
void BattleDeckSlot::DrawShade(int symbol, const Tween& cooldown, const VtPoint& at, double alpha) const
{
    const VtSpriteNSymbol* record = m_sheet->GetSymbol(symbol);
    if (!cooldown.IsActive() || !record)
        return;
    const double w = record->sourceRect.width;
    const double h = record->sourceRect.height;
    const double left = at.x - w / 2;
    const double top = at.y - h / 2;
    Vtgraphic_State_Push();
    // GetX runs from 0 to 1. For a shade 80 high at 0.25, the clip starts 20 lower and leaves the
    // bottom 60 visible. The inner push and pop keep the clip off the frame drawn next.
    Vtgraphic_ClipRect_Set(left, top + h * cooldown.GetX(), w, h);
    m_sheet->DrawSymbol(symbol, at.x, at.y, 0, 0, 0, alpha, 0);
    Vtgraphic_State_Pop();
}

// The mana cost in the digit symbols, drawn leftwards from the cost position, which a badge raises with the frame.
void BattleDeckSlot::DrawDigits(const VtPoint& at, double alpha) const
{
    const VtSpriteNSymbol* size = m_sheet->GetSymbol(kCostSymbol);
    double x = at.x - (size ? size->sourceRect.width / 2 : 0.0);
    const double y = at.y - (size ? size->sourceRect.height / 2 : 0.0) - 5;
    int cost = ArmyCost();
    // The lowest digit comes first: 125 draws symbols 39, 36 and 35 from right to left, with 4
    // taken off each step to close the gaps. Testing at the end lets a cost of 0 still draw one
    // digit.
    do {
        const int symbol = kFirstDigit + cost % 10;
        const VtSpriteNSymbol* glyph = m_sheet->GetSymbol(symbol);
        m_sheet->DrawSymbol(symbol, x, y, 0, 0, 0, alpha, 0);
        x -= (glyph ? glyph->sourceRect.width : 0.0) - 4;
        cost /= 10;
    } while (cost > 0);
}
