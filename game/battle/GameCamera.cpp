#include "game/battle/GameCamera.h"

GameCamera* GameCamera::GetInstance()
{
    static GameCamera* instance = new GameCamera();
    return instance;
}

