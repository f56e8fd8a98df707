#pragma once
// What the view layer shows over the game, read from its view tree as a person reads it: the
// text of every shown label, the title of every shown button, and the words of every shown
// web view's page (its text and its pictures' alt texts; not its head). Views under a hidden
// view do not count.

#include <string>
#include <vector>

namespace testsupport {

class OverlayTexts {
  public:
    // The window's views and the controllers presented over them, now.
    static std::vector<std::string> Shown();
    // The words a page shows: its body's text and its pictures' alt texts, each run of text one entry.
    static std::vector<std::string> PageTexts(const std::string& html);
};

} // namespace testsupport
