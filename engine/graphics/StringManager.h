#pragma once
// The rendered-text cache: a text with its box size, font size and colour becomes one
// StringUnit, kept under a key and reused, so a text drawn every frame renders once.
// Units are counted: each CreateString adds a reference and ReleaseString takes one away.
// Frame thread only, no lock.

#include "engine/graphics/VtGraphic_Color.h"
#include "engine/platform/system/VtPoint.h"
#include "engine/platform/system/VtRect.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class StringUnit;

class StringManager {
  public:
    // Alignments of a text's lines in its box.
    static constexpr int32_t kAlignLeft = 0;
    static constexpr int32_t kAlignCentre = 1;
    static constexpr int32_t kAlignRight = 2;

    static StringManager* GetInstance();
    virtual ~StringManager();

    // 0 system font, 1 TrueType; units keep the kind they were made with.
    void SetFontKind(int32_t kind) { m_fontKind = kind; }
    int32_t GetFontKind() const { return m_fontKind; }

    // The text followed by font size, box size and colour; position and alignment do not count.
    std::string MakeKey(const VtRect& box, const char* text, int32_t alignment, const VtGraphic_Color& color,
                        int32_t fontSize, float spacing) const;
    StringUnit* Find(const std::string& key) const;
    // The cached unit for these values with one more reference; breaks lines first when asked.
    StringUnit* CreateString(const VtRect& box, const char* text, int32_t alignment, const VtGraphic_Color& color,
                             int32_t fontSize, float spacing, bool breakLines);
    // A copy of the text with line breaks before words that would pass the box width (TrueType only).
    std::string LayoutText(const VtRect& box, const char* text, int32_t alignment, const VtGraphic_Color& color,
                           int32_t fontSize, float spacing) const;
    // Draws the text with its box's top-left corner at the box position, creating the unit on first use.
    void DrawText(const VtRect& box, const char* text, int32_t alignment, const VtGraphic_Color& color,
                  int32_t fontSize, float spacing, bool breakLines);
    void DrawString(const VtPoint& position, StringUnit* unit);
    void DrawStringColor(const VtPoint& position, StringUnit* unit, const VtGraphic_Color& color);
    // Takes one reference away; the last one frees the unit and its rendered text.
    void ReleaseString(StringUnit* unit);
    // Frees every unit and every rendered text of both fonts.
    void ReleaseAll();

    size_t GetCount() const { return m_units.size(); }
    // The texts of the units in the cache.
    std::vector<std::string> GetTexts() const;

  private:
    StringManager();

    void DrawTrueType(const VtPoint& position, StringUnit* unit, const VtGraphic_Color& color) const;

    std::map<std::string, StringUnit*> m_units;
    int32_t m_fontKind = 0;
};
