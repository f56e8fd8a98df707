#pragma once
// The next stage from the world map, its information and the deck: the battle, its pause menu,
// left by its close button, and, once a person's summons have won it, its result, left by its
// next button for the lobby's home screen. A walk reads each of those frames.

#include "tests/support/app/ScreenControl.h"
#include "tests/support/app/WalkedScreen.h"

#include <functional>
#include <string>
#include <vector>

class SceneGame;

namespace testsupport {

class MainRoadApp;
class ScreenStack;

class NextStageRoad {
  public:
    // Reads the frame shown now, named, with the controls it shows.
    using Look = std::function<void(const std::string& name, const std::vector<ScreenControl>& controls)>;

    static void Play(MainRoadApp& road, ScreenStack& stack, const std::vector<WalkedScreen>& screens, const Look& look);
    // The battle scene, or null.
    static SceneGame* Battle();
};

} // namespace testsupport
