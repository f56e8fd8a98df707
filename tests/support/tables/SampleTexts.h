#pragma once
// The sample bundle's texts for the keys the game looks up: the start-up texts, every
// screen's labels, messages and server messages and the skill descriptions, with the same
// conversions ("%d", "%s") as the game fills in. Numbered families (server messages,
// descriptions of the sample armies, pets and items) cover the numbers the sample tables use.
// Every offered language has the English table's keys in the same order.

#include "tests/support/tables/SampleTextWords.h"

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

class SampleTexts {
  public:
    using Texts = SampleTextWords::Texts;

    // (key, text) beyond the start-up texts and the skill descriptions, each key once.
    static Texts English();
    // The same for any language's words.
    static Texts Of(const SampleTextWords& words);
    // The whole text table of a language: start-up texts, Of, "skill_desc_0" ... "skill_desc_10".
    static Texts Table(const std::string& language);
    // A language's words; English for a language without its own.
    static SampleTextWords Words(const std::string& language);
    // The language codes of the sample bundle's text tables, "en" first.
    static const std::vector<std::string>& LanguageCodes();
    // The languages a player can pick, each with its own words, "en" first.
    static const std::vector<std::string>& OfferedLanguages();
    // The words (runs of three or more ASCII letters, lower-cased) of the English table that
    // the language's table and the names and texts its "language.xml" gives never use: a screen
    // of that language showing one shows English.
    static std::set<std::string> EnglishOnlyWords(const std::string& language);
};

} // namespace testsupport
