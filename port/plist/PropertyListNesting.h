#pragma once
// A check of a property list's shape before libplist reads it: libplist builds, and frees,
// the tree one stack frame per level, and reads a binary list in time that grows with the
// square of its depth, copying an object once for every reference to it. A list passes when
// its containers nest at most JsonText::kMaxDepth deep and, in the binary form, when it
// unfolds to no more nodes than it has bytes (which a list without shared containers never
// does; references cannot loop). Linear in the list's size.
// Contract: stateless; any thread.

#include <string>

namespace port {

class PropertyListNesting {
  public:
    // True for a list that passes and for text that is no list at all (libplist refuses
    // that itself); false for a binary list whose references cannot be followed.
    static bool Passes(const std::string& bytes);
};

} // namespace port
