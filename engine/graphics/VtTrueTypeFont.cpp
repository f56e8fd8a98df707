/*
 * Hands out rendered TrueType units and keeps the fonts and slots behind them. Both public create
 * calls pack their arguments into a Request for Create, which takes a slot, finds or loads the
 * font, lets the unit lay itself out and files it under the slot. Units hold plain pointers to
 * fonts in m_fonts, so the fonts must outlive them.
 */
#include "engine/graphics/VtTrueTypeFont.h"

#include "engine/graphics/VtTrueTypeFontUnit.h"
#include "engine/graphics/VtTrueTypeFont_TTFFileData.h"
#include "engine/platform/system/VtDebug.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstring>

namespace {

constexpr size_t kSlotReserveStep = 200;

} // namespace

// Lives only for one create call: the box and colour are references and the strings are the
// caller's pointers, so none of it may be stored.
struct VtTrueTypeFont::Request {
    const VtRect& box;
    double fontSize;
    int32_t alignment;
    const VtGraphic_Color& color;
    const char* folder; // null: the application bundle
    const char* fontFileName;
    const char* text;
    int32_t newlineMode;
    int32_t autoSizeMode;
    int32_t* slotOut;
};

namespace {

// A plain pointer and not a local static, so that DeleteInstance can clear it and a later
// GetInstance can build a new object.
VtTrueTypeFont* g_trueTypeFont = nullptr;

} // namespace

VtTrueTypeFont* VtTrueTypeFont::GetInstance()
{
    if (!g_trueTypeFont)
        g_trueTypeFont = new VtTrueTypeFont();
    return g_trueTypeFont;
}

void VtTrueTypeFont::DeleteInstance()
{
    delete g_trueTypeFont;
    g_trueTypeFont = nullptr;
}

VtTrueTypeFont::VtTrueTypeFont()
{
    if (FT_Init_FreeType(&m_library))
        VtDebug_Fatal("VtTrueTypeFont : Failed Initialize Freetype.");
}

VtTrueTypeFont::~VtTrueTypeFont()
{
    // Units go first because they point at the fonts, and fonts go before the library because
    // FT_Done_FreeType also destroys the faces still open in it.
    ReleaseAll();
    for (VtTrueTypeFont_TTFFileData* font : m_fonts)
        delete font;
    FT_Done_FreeType(m_library);
}

VtTrueTypeFontUnit* VtTrueTypeFont::CreateFromBundle(const VtRect& box, double fontSize, int32_t alignment,
                                                     const VtGraphic_Color& color, const char* fontFileName,
                                                     const char* text, int32_t newlineMode, int32_t autoSizeMode,
                                                     int32_t* slotOut)
{
    return Create(
        Request{box, fontSize, alignment, color, nullptr, fontFileName, text, newlineMode, autoSizeMode, slotOut});
}

VtTrueTypeFontUnit* VtTrueTypeFont::CreateFromFolder(const VtRect& box, double fontSize, int32_t alignment,
                                                     const VtGraphic_Color& color, const char* folder,
                                                     const char* fontFileName, const char* text, int32_t newlineMode,
                                                     int32_t autoSizeMode, int32_t* slotOut)
{
    // A null folder has to be refused here, as in a Request it would select the application
    // bundle.
    if (!folder) {
        VtDebug_Log("VtTrueTypeFont : CreateFromFolder without a folder");
        return nullptr;
    }
    return Create(
        Request{box, fontSize, alignment, color, folder, fontFileName, text, newlineMode, autoSizeMode, slotOut});
}

VtTrueTypeFontUnit* VtTrueTypeFont::Create(const Request& request)
{
    const int32_t slot = TakeSlot();
    VtTrueTypeFont_TTFFileData* font = FindOrLoadFont(request.folder, request.fontFileName);
    if (!font) {
        // The slot was taken before the font was known, so a failed load gives it back. The
        // caller's slot number is left unwritten.
        m_slotFlags[static_cast<size_t>(slot)] = 0;
        return nullptr;
    }
    VtTrueTypeFontUnit* unit = new VtTrueTypeFontUnit();
    unit->Layout(font, request.box, request.fontSize, request.alignment, request.color, request.text,
                 request.newlineMode, request.autoSizeMode);
    unit->SetSlot(slot);
    m_units[slot] = unit;
    if (request.slotOut)
        *request.slotOut = slot;
    return unit;
}

int32_t VtTrueTypeFont::TakeSlot()
{
    // The lowest free slot wins: flags 1,0,1 give slot 1, while 1,1 gives the new slot 2.
    for (size_t i = 0; i < m_slotFlags.size(); ++i) {
        if (m_slotFlags[i] == 0) {
            m_slotFlags[i] = 1;
            return static_cast<int32_t>(i);
        }
    }
    // Once the vector is full it asks for room for 200 more flags, so the pushes that follow do
    // not reallocate one by one.
    if (m_slotFlags.size() == m_slotFlags.capacity())
        m_slotFlags.reserve(m_slotFlags.size() + kSlotReserveStep);
    m_slotFlags.push_back(1);
    return static_cast<int32_t>(m_slotFlags.size() - 1);
}

VtTrueTypeFont_TTFFileData* VtTrueTypeFont::FindOrLoadFont(const char* folder, const char* fontFileName)
{
    if (!fontFileName) {
        VtDebug_Log("VtTrueTypeFont : no font file name");
        return nullptr;
    }
    // The folder plays no part in the comparison: once a file name is loaded, a request for that
    // name in another folder gets the same font. Failed loads are not remembered, so the next
    // request tries again.
    for (VtTrueTypeFont_TTFFileData* font : m_fonts)
        if (std::strcmp(font->GetFileName(), fontFileName) == 0)
            return font;
    VtTrueTypeFont_TTFFileData* font = new VtTrueTypeFont_TTFFileData();
    const int loaded =
        folder ? font->LoadWithFileName(folder, fontFileName) : font->LoadWithFileNameInBundle(fontFileName);
    if (!loaded) {
        delete font;
        return nullptr;
    }
    m_fonts.push_back(font);
    return font;
}

void VtTrueTypeFont::Delete(VtTrueTypeFontUnit*& unit)
{
    if (!unit || unit->GetSlot() < 0)
        return;
    // The number is copied first because it is still needed after the unit is gone.
    const int32_t slot = unit->GetSlot();
    m_units.erase(slot);
    delete unit;
    if (static_cast<size_t>(slot) < m_slotFlags.size())
        m_slotFlags[static_cast<size_t>(slot)] = 0;
    unit = nullptr;
}

void VtTrueTypeFont::ReleaseAll()
{
    // Pointers kept by holders are not nulled and must not be used afterwards. With the flags
    // cleared, numbering starts again at slot 0.
    for (auto& entry : m_units)
        delete entry.second;
    m_units.clear();
    m_slotFlags.clear();
}
