#pragma once
// The defence-mode battle scene. In this form it is inert.

#include "game/battle/SceneGame.h"

class SceneGameDefenceMode : public SceneGame {
public:
    using SceneGame::SceneGame;
};
