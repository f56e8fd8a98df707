#pragma once
// The battle scene. In this form it is inert: no hero, terrain or HUD yet, battle mode 0,
// and the services it gives its units do nothing.

#include "engine/platform/system/VtRect.h"
#include "game/battle/Scene.h"

class InterfaceGame;
class Terrain;
class UnitCharacter;

class SceneGame : public Scene {
public:
    SceneGame(int layerCount, float /*gravityX*/, float /*gravityY*/, VtRect /*worldRect*/) : Scene(layerCount) {}

    // The HUD (InterfaceGame), or null.
    void* GetSubObject() override { return nullptr; }
    UnitCharacter* GetHero() const { return nullptr; }
    Terrain* GetTerrain() const { return nullptr; }
    // 0 the stage battle, 1 defence mode.
    int GetBattleMode() const { return 0; }
    bool IsInfinityMode() const { return false; }
    // Experience of a kill, passed on to the pet form.
    void AddKillExp(int /*amount*/) {}
    // Switches the chosen pet supports off on the player's side.
    void ClearAuraFlags(bool /*attack*/, bool /*defence*/, bool /*heal*/, bool /*haste*/) {}
    void SetHeroMoveSound(int /*soundId*/) {}
};
