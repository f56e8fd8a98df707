/*
 * Keeps what all units share and measures it on the game clock. Age and the three modifiers are
 * worked out when read, by comparing stored times with TimeManager::Now, so nothing here needs a
 * call per frame. Serials come from one counter common to all units, restarted by
 * ResetSerialCounter.
 */
#include "game/units/UnitBasic.h"

#include "game/battle/SceneGame.h"
#include "game/foundation/ui/TimeManager.h"

namespace {

// Starts at 1 because serial 0 means that the unit took no number.
int g_serialCounter = 1;

} // namespace

UnitBasic::UnitBasic(Scene* scene, SpriteDataManager* sprite)
    : m_scene(scene), m_sprite(sprite), m_birthTime(TimeManager::Now())
{
}

UnitBasic::~UnitBasic()
{
    m_scene = nullptr;
    m_sprite = nullptr;
}

SceneGame* UnitBasic::GetBattleScene() const
{
    return m_battleFlag ? dynamic_cast<SceneGame*>(m_scene) : nullptr;
}

double UnitBasic::GetAge() const
{
    // Born at 10 with scale 0.5, a unit is 2 seconds old at 14. A new scale applies to the whole
    // age, not just to the time from now on.
    return (TimeManager::Now() - m_birthTime) * m_timeScale;
}

void UnitBasic::ResetTime(double seconds)
{
    m_birthTime = TimeManager::Now() + seconds;
}

void UnitBasic::SetEnemy(int enemy)
{
    m_enemy = enemy;
    m_direction = enemy == 0 ? 1 : 0;
}

void UnitBasic::SetSize(float width, float height)
{
    m_width = width;
    m_height = height;
    m_size = (width + height) / 2.0f;
}

void UnitBasic::AssignSerial()
{
    m_serial = g_serialCounter++;
}

void UnitBasic::ResetSerialCounter()
{
    g_serialCounter = 1;
}

bool UnitBasic::SetAttackBoost(float fraction, double seconds)
{
    // A new boost replaces a running one, even a stronger or longer one; nothing adds up.
    m_attackBoost = fraction;
    m_attackBoostUntil = TimeManager::Now() + seconds;
    return true;
}

bool UnitBasic::SetGuard(float fraction, double seconds)
{
    m_guard = fraction;
    m_guardUntil = TimeManager::Now() + seconds;
    return true;
}

bool UnitBasic::SetSpeedBoost(float value, double seconds)
{
    m_speedBoost = value;
    m_speedBoostUntil = TimeManager::Now() + seconds;
    return true;
}

float UnitBasic::GetAttackBoost() const
{
    return TimeManager::Now() < m_attackBoostUntil ? m_attackBoost : 0.0f;
}

float UnitBasic::GetGuard() const
{
    return TimeManager::Now() <= m_guardUntil ? m_guard : 0.0f;
}

float UnitBasic::GetSpeedBoost() const
{
    return TimeManager::Now() <= m_speedBoostUntil ? m_speedBoost : 0.0f;
}
