#pragma once
// Gives the sample sets' placeholder symbols the sizes their screens lay them out at
// (SymbolSizes): each listed set's picture is laid out anew, wide enough to stay within the
// largest texture side, every other symbol copied as it is and each resized one filled with
// its box's colour, its hot spot where SymbolSizes puts it or else at the same place within
// it. The frames and animations keep drawing the same symbols.

#include "tests/support/sprites/SpriteSheet.h"
#include "tools/gen_sample_bundle/SetFile.h"
#include "tools/gen_sample_bundle/SymbolSizes.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class SymbolResizer {
  public:
    explicit SymbolResizer(std::string folder) : m_folder(std::move(folder)) {}

    // Resizes the symbols of every listed set in the folder; false when a set or its picture
    // cannot be read or written, a resized symbol is not one plain colour, or a picture does
    // not fit one texture.
    bool ResizeAll() const;

  private:
    // Each symbol's size on the new picture, and whether SymbolSizes changed it.
    static std::vector<SymbolSizes::Size> NewSizes(const std::string& setFile, const SetFile& set,
                                                   std::vector<bool>* resized);
    // Lays the set's symbols out on a new picture and moves them there; false as above.
    static bool Relayout(const std::string& setFile, SetFile& set, const testsupport::SpriteSheet& old,
                         testsupport::SpriteSheet* sheet);
    static void Copy(const testsupport::SpriteSheet& from, const SetFile::Symbol& symbol, int x, int y,
                     testsupport::SpriteSheet* to);
    static void Fill(uint32_t colour, int x, int y, int width, int height, testsupport::SpriteSheet* to);
    bool ResizeSet(const std::string& setFile) const;

    std::string m_folder;
};
