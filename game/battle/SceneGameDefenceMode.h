#pragma once
// The defence-mode battle scene. In this form it is the stage battle in battle mode 1.

#include "game/battle/SceneGame.h"

class SceneGameDefenceMode : public SceneGame {
public:
    SceneGameDefenceMode(int layerCount, float gravityX, float gravityY, VtRect worldRect)
        : SceneGame(layerCount, gravityX, gravityY, worldRect)
    {
        SetBattleMode(1);
    }
};
