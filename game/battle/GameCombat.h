#pragma once
// How units and skill effects enter the battle: enemies and friends from the map's wave
// triggers, summons from the deck, the infinity waves of world 100, and the hero skills from
// the cast to what they leave in the world. The scene owns it and draws what it holds.

#include "engine/platform/system/VtPoint.h"
#include "game/foundation/ui/Tween.h"

#include <memory>
#include <vector>

class SceneGame;
class Skill;
class SpriteDataManager;
class StageWaveRecord;
class UnitCharacter;

class GameCombat {
  public:
    explicit GameCombat(SceneGame& scene);
    ~GameCombat();

    // Map waves in a stage battle; infinity waves in world 100.
    void UpdateSpawning();
    void SetSpawningEnabled(bool enabled) { m_spawningEnabled = enabled; }
    bool IsSpawningEnabled() const { return m_spawningEnabled; }
    // `code`: the army id in bits 0-3, the deck slot in bits 4-7. Null (and nothing spent)
    // when the mana is short.
    UnitCharacter* SummonArmyUnit(int code, int manaCost, bool free, bool withSound);
    // A wave's friendly unit, free and without its call, with the "letgo_friends" notice the first time.
    void SummonWaveFriend(int id);
    void CountWaveFired() { ++m_wavesFired; }
    // The HUD's wave banner has played: the next infinity wave comes.
    void StartNextWave();
    void DressWaveEnemies(const StageWaveRecord& entry);
    // `code`: the skill in bits 0-3, the deck slot in bits 4-7.
    void UseHeroSkill(int code);
    void StartSkillCast(int skill);
    void UpdateSkills();
    void ApplyHeroSkill();

    bool IsCasting() const { return m_cast.casting; }
    // When the cast began, on the game clock.
    double GetCastStart() const { return m_cast.start; }
    int GetWaveCounter() const { return m_waveCounter; }
    int GetSummonCount() const { return m_summonCount; }
    // Map triggers and infinity waves that have fired in this battle.
    int GetWavesFired() const { return m_wavesFired; }
    int GetActiveSkillCount() const { return static_cast<int>(m_skills.size()); }
    const std::vector<std::unique_ptr<Skill>>& GetSkills() const { return m_skills; }
    const std::vector<float>& GetFireMarks() const { return m_fireMarks; }
    const Tween& GetSkillFlash() const { return m_skillFlash; }
    // The heal area lasts until this time, around its centre.
    double GetHealEnd() const { return m_healEnd; }
    const VtPoint& GetHealCentre() const { return m_healCentre; }

  private:
    struct SkillCast {
        bool casting = false;
        double start = 0.0;
        bool slotsBlocked = false;
        double unblockTime = 0.0;
        int skill = 0;
    };

    void SpawnFromMap();
    void SpawnEnemy(const StageWaveRecord& entry, double x, double y);
    void CheckInfinityWave();
    void FireHeroSkill();
    void MarkArea(int skill, int animation);
    void StartHealArea(const VtPoint& hero);
    void LayFireTrail();
    void TickHealArea();

    SceneGame& m_scene;
    bool m_spawningEnabled = true;
    bool m_friendNoticeShown = false;
    int m_waveCounter = 0;
    bool m_noWaveRowsLogged = false;
    int m_trackedEnemyCount = -1;
    double m_enemyCountChangeTime = 0.0;
    int m_summonCount = 0;
    int m_wavesFired = 0;
    std::vector<std::unique_ptr<Skill>> m_skills;
    std::vector<float> m_fireMarks;
    double m_fireSkillEnd = 0.0;
    double m_nextHealTick = 0.0;
    double m_healEnd = 0.0;
    VtPoint m_healCentre;
    SkillCast m_cast;
    Tween m_skillFlash;
    SpriteDataManager* m_skillSprite = nullptr;
};
