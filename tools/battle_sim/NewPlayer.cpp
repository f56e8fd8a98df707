#include "tools/battle_sim/NewPlayer.h"

#include "engine/platform/device/VtDevice.h"
#include "game/battle/SceneGame.h"
#include "game/battle/hud/BattleDeckBar.h"
#include "game/battle/hud/InterfaceGame.h"
#include "game/battle/terrain/Terrain.h"
#include "game/battle/tutorial/IngameTutorial_Stage1.h"
#include "game/units/UnitCharacter.h"
#include "game/units/states/StateCommon.h"
#include "game/units/states/StateMoveWalk.h"

#include <cmath>

namespace {

constexpr int kDown = 0;
constexpr int kUp = 3;
// The enemy-behind warning's distance; a hero walked back to an enemy goes on until the
// enemy is at most this far behind, so a flyer above is in the arrow rain ahead (pixels).
constexpr float kBehind = 2.0f * kPixelsPerMetre;
constexpr float kUnder = 0.5f * kPixelsPerMetre;
// How near an enemy is for a skill.
constexpr float kSkillReach = 5.0f * kPixelsPerMetre;
// Where the hero stops before the enemy base, and a little more.
constexpr float kBeforeBase = 2.5f * kPixelsPerMetre;

VtPoint Centre(const VtRect& rect)
{
    return VtPoint::Make(rect.x + rect.width / 2, rect.y + rect.height / 2);
}

bool AnyFlipping(const BattleDeckBar& bar)
{
    for (int slot = 0; slot < BattleDeckBar::kSlotCount; ++slot) {
        if (bar.GetSlot(slot).IsFlipping())
            return true;
    }
    return false;
}

} // namespace

std::vector<BattleScriptTouch> NewPlayer::TouchesFor(const SceneGame* battle, long long frame)
{
    std::vector<BattleScriptTouch> touches;
    if (m_pressed) {
        touches.push_back({frame, kUp, m_pressed->x, m_pressed->y, kTapFinger});
        m_pressed.reset();
    }
    const bool fighting = battle && battle->GetState() == SceneGame::kPlaying &&
                          battle->GetBattlePhase() == SceneGame::kFighting && battle->GetHud();
    Hold(fighting ? WantedWalk(*battle) : kStand, fighting ? battle->GetHero() : nullptr, frame, &touches);
    if (!fighting || frame < m_nextTap)
        return touches;
    if (const std::optional<VtPoint> point = NextTap(*battle))
        Tap(*point, frame, &touches);
    return touches;
}

// A change of direction lifts the finger first; it comes down on the other half a frame later.
// A hero that stopped walking under the finger (a skill cast ends standing) is walked again
// the same way.
void NewPlayer::Hold(Walk walk, const UnitCharacter* hero, long long frame, std::vector<BattleScriptTouch>* touches)
{
    const bool stopped = hero && m_walk != kStand && hero->GetFSM()->GetCurrentState() != StateMoveWalk::Instance();
    if (walk == m_walk && !stopped)
        return;
    if (m_walk != kStand) {
        const VtPoint held = WalkPoint(m_walk);
        touches->push_back({frame, kUp, held.x, held.y, kWalkFinger});
        m_walk = kStand;
        return;
    }
    const VtPoint point = WalkPoint(walk);
    touches->push_back({frame, kDown, point.x, point.y, kWalkFinger});
    m_walk = walk;
}

void NewPlayer::Tap(const VtPoint& point, long long frame, std::vector<BattleScriptTouch>* touches)
{
    touches->push_back({frame, kDown, point.x, point.y, kTapFinger});
    m_pressed = point;
    m_nextTap = frame + kTapGap;
}

std::optional<VtPoint> NewPlayer::NextTap(const SceneGame& battle)
{
    const InterfaceGame& hud = *battle.GetHud();
    const BattleDeckBar* bar = hud.GetDeckBar();
    if (!bar || hud.IsInfinityMode() || AnyFlipping(*bar))
        return std::nullopt;
    const std::optional<VtPoint> skill = EnemyNearHero(battle) ? ReadySkill(*bar) : std::nullopt;
    if (bar->GetMode() == BattleDeckBar::kSkillSide) {
        // One skill, then back to the army.
        const bool use = skill && !m_skillUsed;
        m_skillUsed = use;
        return use ? *skill : Centre(bar->GetSwitchRect());
    }
    if (const std::optional<VtPoint> army = ArmyTap(*bar))
        return army;
    if (skill)
        return Centre(bar->GetSwitchRect());
    return std::nullopt;
}

// The slots in turn, from the one after the last tapped.
std::optional<VtPoint> NewPlayer::ArmyTap(const BattleDeckBar& bar)
{
    for (int step = 1; step <= BattleDeckBar::kSlotCount; ++step) {
        const int index = (m_lastArmySlot + step) % BattleDeckBar::kSlotCount;
        const BattleDeckSlot& slot = bar.GetSlot(index);
        if (slot.IsUnlocked() && slot.IsArmyReady() && !slot.IsArmyCooling()) {
            m_lastArmySlot = index;
            return slot.GetCentre();
        }
    }
    return std::nullopt;
}

std::optional<VtPoint> NewPlayer::ReadySkill(const BattleDeckBar& bar)
{
    for (int index = 0; index < BattleDeckBar::kSlotCount; ++index) {
        const BattleDeckSlot& slot = bar.GetSlot(index);
        if (slot.IsUnlocked() && slot.HasReadySkill() && !slot.IsSkillCooling())
            return slot.GetCentre();
    }
    return std::nullopt;
}

NewPlayer::Walk NewPlayer::WantedWalk(const SceneGame& battle) const
{
    if (const auto* lesson = dynamic_cast<const IngameTutorial_Stage1*>(battle.GetTutorial())) {
        if (lesson->GetStep() == IngameTutorial_Stage1::kMoveLeft)
            return kLeft;
    }
    const UnitCharacter* hero = battle.GetHero();
    if (!hero || hero->GetHp() <= 0)
        return kStand;
    const float heroX = static_cast<float>(hero->GetPosition().x);
    if (const UnitCharacter* enemy = NearestEnemy(battle)) {
        const float ahead = static_cast<float>(enemy->GetPosition().x) - heroX;
        // The arrow rain falls ahead of the hero: a flyer is fought from below and behind it.
        const float nearest = StateCommon::IsFlyer(enemy) ? kUnder : -kUnder;
        if (ahead < -kBehind || (m_walk == kLeft && ahead < nearest))
            return kLeft;
        if (ahead <= kBehind && !StateCommon::IsFlyer(enemy))
            return kStand;
    }
    const UnitBox2dObject* base = battle.GetTerrain() ? battle.GetTerrain()->GetEnemyBaseUnit() : nullptr;
    if (base && base->GetHp() > 0 && static_cast<float>(base->GetPosition().x) - heroX <= kBeforeBase)
        return kStand;
    return kRight;
}

const UnitCharacter* NewPlayer::NearestEnemy(const SceneGame& battle)
{
    const UnitCharacter* hero = battle.GetHero();
    if (!hero)
        return nullptr;
    const UnitCharacter* nearest = nullptr;
    float nearestDistance = 0.0f;
    for (int index = 0; index < battle.GetObjectCount(Scene::kEnemyLayer); ++index) {
        const auto* enemy = dynamic_cast<const UnitCharacter*>(battle.GetObject(Scene::kEnemyLayer, index));
        if (!enemy || enemy->GetHp() <= 0)
            continue;
        const float distance = std::fabs(enemy->GetPosition().x - hero->GetPosition().x);
        if (!nearest || distance < nearestDistance) {
            nearest = enemy;
            nearestDistance = distance;
        }
    }
    return nearest;
}

bool NewPlayer::EnemyNearHero(const SceneGame& battle)
{
    const UnitCharacter* enemy = NearestEnemy(battle);
    return enemy && std::fabs(enemy->GetPosition().x - battle.GetHero()->GetPosition().x) <= kSkillReach;
}

// The middle of the screen's left or right half above the deck bar.
VtPoint NewPlayer::WalkPoint(Walk walk)
{
    const VtRect screen = VtDevice_GetScreenRect();
    const double y = (screen.height - InterfaceGame::kBottomStrip) / 2;
    return VtPoint::Make(screen.width * (walk == kLeft ? 0.25 : 0.75), y);
}
