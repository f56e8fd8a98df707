#pragma once
// The lobby's screens a walk has opened, each over the one it opens from: reaching a screen
// first leaves those over the screen it opens from, each by its own way back.

#include "tests/support/app/WalkedScreen.h"

#include <functional>
#include <string>
#include <vector>

namespace testsupport {

class MainRoadApp;

class ScreenStack {
  public:
    // `whileOpening` runs the frames until a screen shows, when a walk watches them; none: the stack runs them.
    explicit ScreenStack(MainRoadApp& road, std::function<void(const WalkedScreen&)> whileOpening = nullptr);

    // Opens the screen from the one it opens from, and waits until it shows, its opening over.
    void Reach(const WalkedScreen& screen);
    // Leaves every screen opened over the one named, each by its own way back.
    void LeaveUpTo(const std::string& name);
    // The screens opened so far went with the lobby: the walk starts again from the home screen.
    void BackHome();

  private:
    MainRoadApp& m_road;
    std::function<void(const WalkedScreen&)> m_whileOpening;
    std::vector<WalkedScreen> m_open;
};

} // namespace testsupport
