#pragma once
// A scripted list of touches for the battle simulator: one per line,
// "<frame> <down|move|up> <x> <y> [finger]", "#" starts a comment, blank lines are skipped.
// The touches of a frame are given before that frame runs, in file order.

#include <string>
#include <vector>

struct BattleScriptTouch {
    long long frame = 0;
    // 0 down, 1 move, 3 up (the touch phases).
    int phase = 0;
    double x = 0.0;
    double y = 0.0;
    int finger = 0;
};

class BattleScript {
  public:
    static constexpr int kFingers = 10;

    // False with one line in `error` (the file, the line number) on the first bad line.
    bool Load(const std::string& path, std::string* error);
    bool Parse(const std::string& text, std::string* error);
    // The touches of this frame, in file order.
    std::vector<BattleScriptTouch> TouchesAt(long long frame) const;
    size_t Size() const { return m_touches.size(); }
    // The frame of the last touch, -1 for an empty script.
    long long LastFrame() const;

  private:
    std::vector<BattleScriptTouch> m_touches;
};
