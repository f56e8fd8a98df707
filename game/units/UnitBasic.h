#pragma once
// The base of every battle unit: the one interface through which the scene, the physics
// contact listener and the states reach any unit, and what all units share: the owning
// scene, the sprite set, the age on the game clock, facing and side, size, and three timed
// modifiers (attack boost, guard, speed boost). Neither the scene nor the sprite is owned.

#include "engine/platform/system/VtPoint.h"
#include "game/units/Property.h"

class Box2dBodyData;
class Scene;
class SceneGame;
class SpriteDataManager;

class UnitBasic : public Property {
  public:
    UnitBasic(Scene* scene, SpriteDataManager* sprite);
    ~UnitBasic() override;

    // One frame of behaviour; callers ignore the result.
    virtual int Update() = 0;
    // Draws in scene coordinates.
    virtual void Draw() = 0;
    // At a contact's begin and end. With `bySensor` only the sensor's owner is told, after its
    // touching list changed. Called during the physics step: record only, change no body.
    virtual void OnContact(UnitBasic* other, bool begin, bool bySensor) = 0;
    virtual Box2dBodyData* GetBody() const = 0;
    virtual void SetPosition(float x, float y) = 0;
    virtual int GetKind() const = 0;
    virtual int GetId() const = 0;
    // How far above its body the unit's head is drawn; orders walkers for drawing.
    virtual int GetHeightOffset() const = 0;
    virtual int QueryFlag(int flag) const = 0;
    // Pixels; also kept as the position cache.
    virtual VtPoint GetPosition() const = 0;

    Scene* GetParentsScene() const { return m_scene; }
    // The owning scene when it is a battle and the unit takes part in it, else null (tests,
    // the previews): outside a battle there is no hero, terrain, base or HUD, and the battle
    // mode is 0.
    SceneGame* GetBattleScene() const;
    SpriteDataManager* GetSprite() const { return m_sprite; }

    // Game-clock seconds since birth, times the time scale.
    double GetAge() const;
    // Birth becomes now + seconds: the animation clock restarts (later for a positive value).
    void ResetTime(double seconds);
    float GetTimeScale() const { return m_timeScale; }
    void SetTimeScale(float scale) { m_timeScale = scale; }

    // 1 faces +x, 0 faces -x; drawn as the horizontal flip.
    void SetDirection(int direction) { m_direction = direction; }
    int GetDirection() const { return m_direction; }
    // Allies face +x, enemies -x.
    void SetEnemy(int enemy);
    bool IsEnemy() const { return m_enemy != 0; }

    void SetSize(float width, float height);
    float GetWidth() const { return m_width; }
    float GetHeight() const { return m_height; }
    // The mean of width and height.
    float GetSize() const { return m_size; }

    // 0 unless the unit took a number; characters take 1, 2, ... in each scene.
    int GetSerial() const { return m_serial; }
    void AssignSerial();
    static void ResetSerialCounter();

    // Each holds for `seconds` from now.
    bool SetAttackBoost(float fraction, double seconds);
    bool SetGuard(float fraction, double seconds);
    bool SetSpeedBoost(float value, double seconds);
    // The fraction while now is before the end, else 0.
    float GetAttackBoost() const;
    // The value up to and including the end, else 0.
    float GetGuard() const;
    float GetSpeedBoost() const;

  protected:
    mutable VtPoint m_positionCache;
    // The unit takes part in its scene's battle; a preview clears it.
    bool m_battleFlag = true;

  private:
    int m_serial = 0;
    Scene* m_scene;
    SpriteDataManager* m_sprite;
    double m_birthTime;
    int m_direction = 0;
    float m_width = 0.0f;
    float m_height = 0.0f;
    float m_size = 0.0f;
    int m_enemy = 0;
    float m_timeScale = 1.0f;
    double m_attackBoostUntil = 0.0;
    float m_attackBoost = 0.0f;
    double m_guardUntil = 0.0;
    float m_guard = 0.0f;
    double m_speedBoostUntil = 0.0;
    float m_speedBoost = 0.0f;
};
