#pragma once
// Writes a label on every plain box of the sample bundle's sprite sheets, so a person can
// tell the boxes on a screen apart: the symbol's name where SymbolNames knows it, otherwise
// the sheet's name and the symbol's number. Only symbols that are mostly one opaque colour
// get a label; pictures (the logo, gradients) stay as they are. The labels cover a small
// part of each box, so the box's colour stays the most of it. The characters' boxes become
// figures (FigureShape) instead.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {
struct SpriteSheet;
}

class SheetLabeller {
  public:
    explicit SheetLabeller(std::string folder) : m_folder(std::move(folder)) {}

    // Labels the symbols of every ".vt" set in the folder; false when a set or its picture
    // could not be read or written back, or a symbol is too small for its name.
    bool LabelAll() const;

  private:
    struct Symbol {
        int image, x, y, width, height;
    };
    struct SetOutline {
        std::vector<std::string> images;
        std::vector<Symbol> symbols;
    };

    // The images and symbols of a binary set; false when the bytes are not one.
    static bool ReadOutline(const std::string& bytes, SetOutline* outline);
    // The label for the symbol, shortened until it fits the box; "" when nothing fits.
    static std::string LabelFor(const std::string& setFile, int index, const Symbol& symbol);
    // The colour most of the box has, when at least three quarters of it is that opaque colour.
    static bool PlainColour(const testsupport::SpriteSheet& sheet, const Symbol& symbol, uint32_t* colour);
    // Labels the symbol, or draws a figure for a character's symbol; false when it stays as it was.
    static bool Mark(testsupport::SpriteSheet& sheet, const std::string& setFile, int index, const Symbol& symbol);
    // Whether every symbol the names table names fits its name; says which do not.
    static bool NamesFit(const std::string& setFile, const SetOutline& outline);
    bool LabelSet(const std::string& setFile) const;

    std::string m_folder;
};
