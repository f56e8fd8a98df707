#pragma once
// Symbols 0 and 1 of sprite set 198 falling and spinning across the screen, one new drop
// per update until the maximum is falling; each drop falls for 3 to 9 seconds.

#include "game/foundation/ui/ParticleObject.h"

class ParticleRain : public ParticleObject {
  public:
    ParticleRain();

    void Release() override;
    void Update() override;
    void Draw() override;
    void Spawn() override;

  private:
    bool m_stopping = false;
};
