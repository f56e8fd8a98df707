#pragma once
// The base of the tutorials that run inside the first battles. The battle creates one by
// world and stage, activates it when play starts, steps it every playing frame (also while
// the battle holds for it) and draws it with the battle; before activation it neither
// changes nor draws anything. Every tutorial shows two warnings: an enemy has slipped more
// than 2 m behind the hero, and the player's base has been hit (4 s after a change of its
// hit points; further changes during those 4 s are noticed when they end).
// Drawing is of the tutorial sprite set; screen points are logical pixels.

#include "engine/platform/system/VtPoint.h"
#include "engine/platform/system/VtRect.h"
#include "game/units/PhysicsScale.h"

class InterfaceGame;
class SceneGame;
class SpriteDataManager;
class Tween;

class IngameTutorial {
  public:
    static constexpr double kWarningSeconds = 4.0;

    // The player's base, when the map has one, gives the hit points the base warning starts from.
    explicit IngameTutorial(SceneGame* scene);
    virtual ~IngameTutorial();
    IngameTutorial(const IngameTutorial&) = delete;
    IngameTutorial& operator=(const IngameTutorial&) = delete;

    // Both do nothing until the tutorial is active.
    void Update();
    void Draw();
    bool IsActive() const { return m_active; }
    void Activate() { m_active = true; }

    // Game-clock ends of the two warnings.
    double GetEnemyBehindUntil() const { return m_enemyBehindUntil; }
    double GetBaseHitUntil() const { return m_baseHitUntil; }

  protected:
    // One active frame of the tutorial's own script and drawing.
    virtual void Step() = 0;
    virtual void Paint() = 0;

    void UpdateWarnings();
    void DrawWarnings() const;

    SceneGame* GetScene() const { return m_scene; }
    // Null while the battle has no interface.
    InterfaceGame* GetHud() const;
    SpriteDataManager* GetSprite() const { return m_sprite; }
    const VtRect& GetScreen() const { return m_screen; }
    static double Now();
    static void PlayHintSound();

    // An animation of the set at a screen point, at that elapsed time.
    void DrawAnimation(int animation, double x, double y, double elapsed, double scale = 1.0, double alpha = 1.0,
                       int flip = 0) const;
    // An animation at a map point (world pixels), placed the way the camera places the units.
    void DrawInWorld(int animation, const VtPoint& point) const;
    // The instruction panel, floating by the bob angle (degrees) below the top of the screen.
    void DrawPanel(int animation, double bobDegrees, double elapsed, double scale = 1.0, double alpha = 1.0) const;
    // Black at 0.4 over the rectangle.
    static void Dim(const VtRect& rect);
    // Restarts the tween whenever it has ended: (0, 0) to (359, 0) over 2 s.
    static void KeepBobbing(Tween* bob);
    // Three swings that die out: (0, 0.35) to (1080, 0) over 0.75 s.
    static void StartWobble(Tween* wobble);
    // The scale the wobble gives: sin(x) * y + 1.
    static double WobbleScale(const Tween& wobble);

  private:
    static constexpr int kEnemyLayer = 1;
    void CheckBaseHit(double now);
    void CheckEnemyBehind(double now);

    VtRect m_screen;
    SpriteDataManager* m_sprite = nullptr;
    SceneGame* m_scene;
    bool m_active = false;
    double m_enemyBehindUntil = 0.0;
    double m_baseHitUntil = 0.0;
    int m_lastBaseHp = 0;
};
