/*
 * Asks fontconfig for its best match and accepts it only if the family is the one requested, since
 * fontconfig offers a substitute when it has no such font.
 */
#include "port/graphics/FontLocator.h"

#include <fontconfig/fontconfig.h>

#include <cstring>

namespace port {

std::string FontLocator::FileOf(const char* family, const char* style)
{
    if (!family || !FcInit())
        return std::string();
    FcPattern* query = FcPatternCreate();
    FcPatternAddString(query, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    if (style)
        FcPatternAddString(query, FC_STYLE, reinterpret_cast<const FcChar8*>(style));
    // Both substitutions have to be applied before FcFontMatch.
    FcConfigSubstitute(nullptr, query, FcMatchPattern);
    FcDefaultSubstitute(query);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, query, &result);
    FcPatternDestroy(query);
    std::string path;
    // These strings belong to the match, so the path is copied before the pattern is destroyed.
    FcChar8* matchedFamily = nullptr;
    FcChar8* file = nullptr;
    // The comparison is case-sensitive and covers the first family name only; the style is not
    // compared.
    if (match && FcPatternGetString(match, FC_FAMILY, 0, &matchedFamily) == FcResultMatch &&
        std::strcmp(reinterpret_cast<const char*>(matchedFamily), family) == 0 &&
        FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch)
        path = reinterpret_cast<const char*>(file);
    if (match)
        FcPatternDestroy(match);
    return path;
}

} // namespace port
