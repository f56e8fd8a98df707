#pragma once
// The stat side shared by every battle unit: the alive flag, hit points, walking speed and
// the unit's own copy of its character record after level growth and equipment. Units that
// never fight keep no copy. A maximum of 0 or less is kept as given (and logged), but
// GetMaxHp never answers below 1, so callers may always divide by it.

#include "engine/platform/system/VtPoint.h"

#include <cstdint>
#include <memory>

class CharacterProperty;

class Property {
  public:
    // The id of every unit that is not a character.
    static constexpr int kNonCharacterId = 10000;

    Property();
    virtual ~Property();
    Property(const Property&) = delete;
    Property& operator=(const Property&) = delete;

    // Records the level; with a record, replaces the stats copy by one grown to that level and
    // fitted with its equipment, and fills hit points and walking speed from it.
    void LoadStats(const CharacterProperty* record, int level);

    bool IsAlive() const { return m_alive; }
    // Also refills hit points (alive) or empties them (dead).
    void SetAlive(bool alive);
    void SetHpAndMax(int32_t hp);
    void SetHp(int32_t maxHp, int32_t hp);
    int32_t GetHp() const { return m_hp; }
    int32_t GetMaxHp() const { return m_maxHp > 0 ? m_maxHp : 1; }
    // Heals or hurts within [0, maximum]; returns the new hit points, 0 on a dead unit.
    int32_t AddHp(int32_t amount);

    void SetMoveSpeed(float x, float y) { m_moveSpeed.Set(x, y); }
    const VtPoint& GetMoveSpeed() const { return m_moveSpeed; }
    CharacterProperty* GetStats() const { return m_stats.get(); }
    int GetLevel() const { return m_level; }

  private:
    // n = level - 1 times each growth value; level 0 shrinks the values.
    static void ApplyLevelGrowth(CharacterProperty* stats, int level);
    // Adds the items of the record's equipment slots, in slot order.
    static void ApplyEquipment(CharacterProperty* stats);
    // Logs a maximum of 0 or less.
    static void CheckMaximum(int id, int32_t maxHp);

    bool m_alive = true;
    VtPoint m_moveSpeed;
    int32_t m_hp = 0;
    int32_t m_maxHp = 0;
    std::unique_ptr<CharacterProperty> m_stats;
    int m_level = 0;
};
