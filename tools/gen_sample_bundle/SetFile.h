#pragma once
// A binary sprite set of the sample bundle as the generator's last steps see it: its pictures'
// names and its symbols' rectangles and hot spots, read from the file's bytes. A symbol can be
// moved to another rectangle of its picture; the rest of the file (frames, animations) stays
// as it was, so every frame keeps drawing the same symbol.

#include "tests/support/sprites/SpriteSheet.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class SetFile {
  public:
    struct Symbol {
        int image, x, y, width, height, hotX, hotY;
        // Where the symbol's record starts in the bytes.
        size_t at;
    };

    // Reads the set at `path`; false when it cannot be read or is not a set.
    bool Read(const std::string& path);
    // Writes the bytes back to `path`; false when that fails.
    bool Write(const std::string& path) const;

    const std::vector<std::string>& Images() const { return m_images; }
    const std::vector<Symbol>& Symbols() const { return m_symbols; }
    // Gives the symbol a new rectangle and hot spot on the same picture.
    void Move(size_t index, int x, int y, int width, int height, int hotX, int hotY);

    // Reads a PNG picture; false when it cannot be read.
    static bool ReadPicture(const std::string& path, testsupport::SpriteSheet* sheet);
    // The colour most of the symbol's box has, when at least three quarters of it (less wholly transparent
    // columns at its sides, a glyph's margins) is that opaque colour.
    static bool PlainColour(const testsupport::SpriteSheet& sheet, const Symbol& symbol, uint32_t* colour);

  private:
    // The images and symbols of the bytes; false when they are not a set.
    bool ReadOutline();
    void PutInt16(size_t at, int value);

    std::string m_bytes;
    std::vector<std::string> m_images;
    std::vector<Symbol> m_symbols;
};
