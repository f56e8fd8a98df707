#pragma once
// Where a running test is, for the hang guard to say when it stops the test: the waits it is
// in (innermost last), each named by the line that waits and how many frames it has run,
// and what the last frame showed. The test drivers keep it; it is cleared as each test
// starts. Safe from any thread. A report only: no test's result depends on it.

#include <string>

namespace testsupport {

class TestProgress {
  public:
    // While it lives, the test waits at the line that made it (or the line its maker was
    // called from, when the maker passes its own caller on) for `what`.
    class Wait {
      public:
        explicit Wait(const std::string& what, const char* file = __builtin_FILE(), int line = __builtin_LINE());
        ~Wait();
        Wait(const Wait&) = delete;
        Wait& operator=(const Wait&) = delete;

        // One more frame run while waiting.
        void Frame();

      private:
        size_t m_index;
    };

    // A driver ran one more frame.
    static void FrameRun();
    // What the last frame showed: the game-scene host's scene, its index and class.
    static void GameSceneShown();
    static void Clear();
    // One line per wait, then the last frame's; "no wait and no frame" when there were none.
    static std::string Describe();
};

} // namespace testsupport
