#pragma once
// The sample bundle's "achievement.vt" (set 176), which the achievement banner and the
// achievements screen both draw from: the screen's frames (panel, strip, scroll track and
// knob, row, icons, reward pictures) where the banner has only a small placeholder, the
// banner's own boxes everywhere else. Symbol, frame and animation i show the same box.

#include <string>

class AchievementSheet {
  public:
    // Writes the set and its picture into `folder`; false when either cannot be written.
    static bool Write(const std::string& folder);
};
