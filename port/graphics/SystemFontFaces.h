#pragma once
// FreeType faces for system-font text, chosen through fontconfig: the best face of the
// family and, for a character it lacks, the first face of fontconfig's sorted list that has
// it (so Hangul, kana and Hanzi come from a CJK font). Faces open once and stay open.
// Contract: not thread-safe; callers serialise every use, including the faces returned.

#include <map>
#include <string>
#include <vector>

struct FT_FaceRec_;
struct FT_LibraryRec_;

namespace port {

class SystemFontFaces {
  public:
    static SystemFontFaces& Instance();

    // The face that draws `codePoint` for the font name; the family's first face when none
    // has it; null when no font is installed at all.
    FT_FaceRec_* FaceFor(const char* fontName, unsigned int codePoint);
    FT_LibraryRec_* Library() const { return m_library; }

  private:
    struct Family;

    SystemFontFaces();

    Family& FamilyOf(const char* fontName);
    FT_FaceRec_* OpenFace(const std::string& file, int index);

    FT_LibraryRec_* m_library = nullptr;
    std::map<std::string, Family*> m_families;
    std::map<std::string, FT_FaceRec_*> m_faces;
};

} // namespace port
