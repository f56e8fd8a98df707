/*
 * Chooses one of the offered languages from an Accept-Language header or a locale name, and
 * English when nothing fits. Both ways reduce a tag to its lower-cased primary part and check it
 * against the list in All; the header way also compares the ranks of its ranges.
 */
#include "tools/local_world/publisher/PageLanguage.h"

#include <algorithm>

#include <cctype>
#include <cstdlib>
#include <sstream>

namespace localworld {
namespace {

std::string Trimmed(const std::string& text)
{
    const size_t begin = text.find_first_not_of(" \t");
    // Blank text has to stop here, as substr throws when its start is npos.
    if (begin == std::string::npos)
        return std::string();
    return text.substr(begin, text.find_last_not_of(" \t") - begin + 1);
}

// The primary subtag, lower-cased: "fr" of "FR-ca" and of "fr_FR".
std::string PrimaryTag(const std::string& tag)
{
    // Without a separator the search gives npos, and substr then takes the whole tag.
    std::string primary = tag.substr(0, tag.find_first_of("-_"));
    std::transform(primary.begin(), primary.end(), primary.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return primary;
}

bool IsOffered(const std::string& language)
{
    const std::vector<std::string>& all = PageLanguage::All();
    return std::find(all.begin(), all.end(), language) != all.end();
}

// The rank of a range's parameters ("q=0.5"): 1 without one, 0 for a value that is no number from 0 to 1.
double Rank(const std::string& parameters)
{
    std::istringstream pieces(parameters);
    std::string piece;
    while (std::getline(pieces, piece, ';')) {
        piece = Trimmed(piece);
        if (piece.size() < 2 || (piece[0] != 'q' && piece[0] != 'Q') || piece[1] != '=')
            continue;
        const std::string value = piece.substr(2);
        char* end = nullptr;
        const double rank = std::strtod(value.c_str(), &end);
        // The number must use up the whole value: "0.5x" stops at the "x" and ranks 0, as do "1.5"
        // and an empty value.
        return !value.empty() && end == value.c_str() + value.size() && rank >= 0.0 && rank <= 1.0 ? rank : 0.0;
    }
    return 1.0;
}

} // namespace

const std::vector<std::string>& PageLanguage::All()
{
    static const std::vector<std::string> languages = {kEnglish, "fr", "de", "it"};
    return languages;
}

std::string PageLanguage::FromAcceptLanguage(const std::string& header)
{
    std::string best = kEnglish;
    // Starting at 0 with a strict comparison means "q=0" is never chosen and the earlier of two
    // equal ranks wins. In "es,de;q=0.7,fr;q=0.9", "es" is not offered, "de" leads with 0.7 and
    // "fr" replaces it with 0.9.
    double bestRank = 0.0;
    std::istringstream ranges(header);
    std::string range;
    while (std::getline(ranges, range, ',')) {
        const size_t semicolon = range.find(';');
        const std::string language = PrimaryTag(Trimmed(range.substr(0, semicolon)));
        const double rank = semicolon == std::string::npos ? 1.0 : Rank(range.substr(semicolon + 1));
        if (IsOffered(language) && rank > bestRank) {
            best = language;
            bestRank = rank;
        }
    }
    return best;
}

std::string PageLanguage::FromLocale(const std::string& locale)
{
    const std::string language = PrimaryTag(Trimmed(locale));
    return IsOffered(language) ? language : kEnglish;
}

std::string PageLanguage::FromHeaders(bool hasAcceptLanguage, const std::string& acceptLanguage,
                                      const std::string& locale)
{
    // Presence of the header decides, not its content: an empty header gives English without a
    // look at the locale.
    return hasAcceptLanguage ? FromAcceptLanguage(acceptLanguage) : FromLocale(locale);
}

} // namespace localworld
