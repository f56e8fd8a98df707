/*
 * Finds an open FreeType face for a font name and a character. A font name becomes a fontconfig
 * pattern, the pattern a sorted list of candidate files, and the first candidate whose character
 * set has the code point is opened. Each stage is remembered in a map, failures included, so a
 * repeated request neither searches nor logs again.
 */
#include "port/graphics/SystemFontFaces.h"

#include "port/core/PlatformLog.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstring>

namespace port {

namespace {

// The platform's own font names all stand for the sans-serif system face here.
std::string FamilyPattern(const char* fontName)
{
    if (!fontName || !*fontName || std::strcmp(fontName, "Helvetica") == 0 || std::strcmp(fontName, "AppleGothic") == 0)
        return "sans-serif";
    return fontName;
}

} // namespace

// One pattern's search result. The charset pointers in candidates point into sorted, so that set
// must live as long as they do.
struct SystemFontFaces::Family {
    struct Candidate {
        std::string file;
        int index;
        FcCharSet* charset; // owned by the sorted set
    };
    FcFontSet* sorted = nullptr;
    std::vector<Candidate> candidates;
    // Answers by code point; null is stored too when no face could be opened.
    std::map<unsigned int, FT_FaceRec_*> chosen;
};

SystemFontFaces& SystemFontFaces::Instance()
{
    // Held by pointer and never deleted, so no destructor runs at exit while other static objects
    // may still use the faces.
    static SystemFontFaces* instance = new SystemFontFaces();
    return *instance;
}

SystemFontFaces::SystemFontFaces()
{
    if (FT_Init_FreeType(&m_library)) {
        PlatformLog::Write("SystemFontFaces : FreeType could not start");
        m_library = nullptr;
    }
    FcInit();
}

SystemFontFaces::Family& SystemFontFaces::FamilyOf(const char* fontName)
{
    const std::string pattern = FamilyPattern(fontName);
    auto found = m_families.find(pattern);
    if (found != m_families.end())
        return *found->second;
    // Entered in the map before the query runs, so a pattern that fails to parse stays an empty
    // family.
    Family* family = new Family();
    m_families[pattern] = family;
    FcPattern* query = FcNameParse(reinterpret_cast<const FcChar8*>(pattern.c_str()));
    if (!query)
        return *family;
    // Fontconfig expects both substitutions before a sort; they apply the configured aliases and
    // fill in defaults.
    FcConfigSubstitute(nullptr, query, FcMatchPattern);
    FcDefaultSubstitute(query);
    FcResult result = FcResultNoMatch;
    // FcTrue trims fonts that add no characters beyond those earlier in the list.
    family->sorted = FcFontSort(nullptr, query, FcTrue, nullptr, &result);
    FcPatternDestroy(query);
    for (int i = 0; family->sorted && i < family->sorted->nfont; ++i) {
        FcPattern* font = family->sorted->fonts[i];
        FcChar8* file = nullptr;
        int index = 0;
        FcCharSet* charset = nullptr;
        if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch ||
            FcPatternGetCharSet(font, FC_CHARSET, 0, &charset) != FcResultMatch)
            continue;
        // The result may be ignored: index stays 0, the first face in the file, if the pattern has
        // none.
        FcPatternGetInteger(font, FC_INDEX, 0, &index);
        family->candidates.push_back({reinterpret_cast<const char*>(file), index, charset});
    }
    if (family->candidates.empty())
        PlatformLog::Write(("SystemFontFaces : no installed font for [" + pattern + "]").c_str());
    return *family;
}

FT_FaceRec_* SystemFontFaces::FaceFor(const char* fontName, unsigned int codePoint)
{
    Family& family = FamilyOf(fontName);
    auto chosen = family.chosen.find(codePoint);
    if (chosen != family.chosen.end())
        return chosen->second;
    FT_FaceRec_* face = nullptr;
    for (const Family::Candidate& candidate : family.candidates) {
        if (FcCharSetHasChar(candidate.charset, codePoint)) {
            face = OpenFace(candidate.file, candidate.index);
            if (face)
                break;
        }
    }
    // No candidate with the character could be opened, so the best match serves and draws its own
    // missing-glyph shape.
    if (!face && !family.candidates.empty())
        face = OpenFace(family.candidates.front().file, family.candidates.front().index);
    family.chosen[codePoint] = face;
    return face;
}

FT_FaceRec_* SystemFontFaces::OpenFace(const std::string& file, int index)
{
    const std::string key = file + "#" + std::to_string(index);
    auto found = m_faces.find(key);
    if (found != m_faces.end())
        return found->second;
    FT_Face face = nullptr;
    if (!m_library || FT_New_Face(m_library, file.c_str(), index, &face)) {
        PlatformLog::Write(("SystemFontFaces : [" + file + "] could not be opened").c_str());
        face = nullptr;
    }
    // A null is kept as well, so a broken file is tried and logged once.
    m_faces[key] = face;
    return face;
}

} // namespace port
