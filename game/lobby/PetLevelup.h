#pragma once
// The presentation over the result screen when the companion pet gained a level: the pet in
// its old look for a second, a fade-out, the new look popping in a little enlarged and
// settling, then a turning glow and a level-up stamp until the player taps. The host runs
// Update every frame, draws it over its own content, gives it every touch while it exists
// and deletes it once IsActive turns false. Frame thread only.

#include "engine/platform/system/VtRect.h"
#include "game/foundation/ui/Tween.h"

class SpriteDataManager;

class PetLevelup {
  public:
    // Loads the pet's set and the popup sheet and dresses the pet for the old level.
    PetLevelup(int petType, int levelBefore, int levelAfter);
    virtual ~PetLevelup();
    PetLevelup(const PetLevelup&) = delete;
    PetLevelup& operator=(const PetLevelup&) = delete;

    void Update();
    // Nothing before the first update.
    void Draw();
    // A tap ends the presentation once the glow shows.
    void Touch();
    bool IsActive() const { return m_active; }

    int GetPetType() const { return m_petType; }
    int GetLevelBefore() const { return m_levelBefore; }
    int GetLevelAfter() const { return m_levelAfter; }
    // 0 created, 1-2 waiting, 3 fading out, 4 re-dressed, 5 popping in, 6 glowing.
    int GetState() const { return m_state; }
    // The pet's alpha and scale.
    float GetAlpha() const { return m_look.GetX(); }
    float GetScale() const { return m_look.GetY(); }
    float GetGlowAngle() const { return m_glow.GetX(); }
    // The level the pet is dressed for.
    int GetDressedLevel() const { return m_dressedLevel; }

  private:
    void Dress(int level);
    void DrawGlowAndStamp(double cx, double cy);

    int m_petType;
    int m_levelBefore;
    int m_levelAfter;
    int m_state = 0;
    VtRect m_screen;
    // A only times the waits; B is the pet's (alpha, scale); C's x the glow's angle.
    Tween m_timer;
    Tween m_look;
    Tween m_glow;
    SpriteDataManager* m_pet = nullptr;
    SpriteDataManager* m_sheet = nullptr;
    int m_dressedLevel = 0;
    bool m_active = true;
};
