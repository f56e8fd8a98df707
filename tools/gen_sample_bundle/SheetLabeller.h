#pragma once
// Writes a label on the plain boxes of the sample bundle's sprite sheets that SymbolNames
// names, so a person can tell what a box on a screen is or does; a box without a name (one
// that carries no action) keeps none. Only symbols that are mostly one opaque colour
// get a label; pictures (the logo, gradients) stay as they are. A few labels keep to the left
// end or a corner of their box, where the screen draws nothing over it; a few panels
// also carry captions beside the numbers drawn over them (SymbolCaptions). The labels
// cover a small part of each box, so the box's colour stays the most of it. The characters'
// boxes become figures (FigureShape) instead, and the frames drawn over the battle's slots, the
// friends' portraits, the rival's picture and the lesson's ring keep only their border; the battle slots' shades
// become a see-through dark.
// Labels and captions read in one language (CaptionWords): English on the bundle's own sheets, and
// each other language on its copies of the sheets whose words differ from the English.

#include "tests/support/sprites/LabelFont.h"
#include "tools/gen_sample_bundle/SetFile.h"

#include <set>
#include <string>
#include <utility>

class SheetLabeller {
  public:
    explicit SheetLabeller(std::string folder, std::string language = "en")
        : m_folder(std::move(folder)), m_language(std::move(language))
    {
    }

    // Labels the symbols of every ".vt" set in the folder; false when a set or its picture
    // could not be read or written back, or a symbol is too small for its name.
    bool LabelAll() const;
    // The same, leaving the folder's pictures as they are: the labelled copies of the pictures whose words differ
    // from the English go into `into` (made when missing) under their own names.
    bool LabelAllInto(const std::string& into) const;
    // The label a plain box of that size in the set shows: its name in the language where it fits, else "".
    static std::string LabelOf(const std::string& setFile, int index, int width, int height,
                               const std::string& language = "en");
    // Where in such a box, from its top left corner, the label's letters stand; empty (width 0) for none.
    static testsupport::LabelBox LabelTextBox(const std::string& setFile, int index, int width, int height,
                                              const std::string& language = "en");

  private:
    // Where the symbol's label goes: the whole box, or the part of it the screen leaves free.
    static testsupport::LabelBox LabelArea(const std::string& setFile, int index, const SetFile::Symbol& symbol);
    // Labels the symbol, draws a figure for a character's symbol or hollows a frame; false when it stays as it was.
    bool Mark(testsupport::SpriteSheet& sheet, const std::string& setFile, int index,
              const SetFile::Symbol& symbol) const;
    // Whether the symbol's label or one of its captions reads otherwise in the language than in English.
    bool Translated(const std::string& setFile, int index) const;
    // Whether every symbol the names table names fits its name, and every caption its box; says which do not.
    bool NamesFit(const std::string& setFile, const SetFile& set) const;
    // Labels the set's pictures in place (`into` empty) or into `into`, adding the names of those whose words
    // differ from the English to `translated`.
    bool LabelSet(const std::string& setFile, const std::string& into, std::set<std::string>* translated) const;
    std::vector<std::string> SetFiles() const;

    std::string m_folder;
    std::string m_language;
};
