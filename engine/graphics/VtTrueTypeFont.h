#pragma once
// The TrueType text renderer: owns the FreeType library, the rendered units keyed by slot
// number (a freed slot is the first one reused) and the font files loaded so far, which
// are looked up by file name and kept for the life of the process. Frame thread only.

#include "engine/graphics/VtGraphic_Color.h"
#include "engine/platform/system/VtRect.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

struct FT_LibraryRec_;
class VtTrueTypeFontUnit;
class VtTrueTypeFont_TTFFileData;

class VtTrueTypeFont {
  public:
    // Created on the first call; a FreeType start failure ends the process.
    static VtTrueTypeFont* GetInstance();
    // Frees every unit, slot and loaded font; the next GetInstance starts afresh.
    static void DeleteInstance();
    ~VtTrueTypeFont();

    // A laid-out and rendered unit, or null when the font file cannot be loaded.
    VtTrueTypeFontUnit* CreateFromBundle(const VtRect& box, double fontSize, int32_t alignment,
                                         const VtGraphic_Color& color, const char* fontFileName, const char* text,
                                         int32_t newlineMode, int32_t autoSizeMode, int32_t* slotOut);
    VtTrueTypeFontUnit* CreateFromFolder(const VtRect& box, double fontSize, int32_t alignment,
                                         const VtGraphic_Color& color, const char* folder, const char* fontFileName,
                                         const char* text, int32_t newlineMode, int32_t autoSizeMode, int32_t* slotOut);
    // Frees the unit and its slot and nulls the pointer; nothing for a unit without a slot.
    void Delete(VtTrueTypeFontUnit*& unit);
    // Frees every unit and slot; loaded fonts stay.
    void ReleaseAll();

    FT_LibraryRec_* GetLibrary() const { return m_library; }
    size_t GetUnitCount() const { return m_units.size(); }

  private:
    struct Request;

    VtTrueTypeFont();

    VtTrueTypeFontUnit* Create(const Request& request);
    int32_t TakeSlot();
    VtTrueTypeFont_TTFFileData* FindOrLoadFont(const char* folder, const char* fontFileName);

    FT_LibraryRec_* m_library = nullptr;
    std::map<int32_t, VtTrueTypeFontUnit*> m_units;
    std::vector<uint8_t> m_slotFlags;
    std::vector<VtTrueTypeFont_TTFFileData*> m_fonts;
};
