#include "game/lobby/SceneLeafBlueShop.h"

namespace {

int g_returnScene = 0;

} // namespace

void SceneLeafBlueShop::SetReturnScene(int index) { g_returnScene = index; }

int SceneLeafBlueShop::GetReturnScene() { return g_returnScene; }
