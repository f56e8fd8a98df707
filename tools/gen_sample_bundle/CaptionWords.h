#pragma once
// The words the sample sheets' labels and captions show in each language a player can pick: for each
// English label or caption, the French, German and Italian a player of that language reads on such a
// box, short enough to fit where the English does. A counted name ("Day 3") keeps its number; the sample
// skills' names (and their first words, on the battle's skill icons) come from the languages' sample texts.
// Marks, numbers and names that read the same in every language have no entry.

#include <string>

class CaptionWords {
  public:
    // What `english` reads in the language ("en", "fr", "de", "it"); the English itself for English,
    // another language, or a text with no entry.
    static std::string In(const std::string& language, const std::string& english);
};
