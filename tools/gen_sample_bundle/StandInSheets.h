#pragma once
// Sets that no screen fixture describes, so the sample bundle holds every sheet the game
// loads: each a row of boxes of one size and distinct colours, one symbol, frame and looping
// animation per box, centred on the drawing point; the labeller then numbers them.

#include <string>

class StandInSheets {
  public:
    // Writes every stand-in set and its picture into `folder`; false when one cannot be written.
    static bool Write(const std::string& folder);
};
