#pragma once
// Puts the player's language into the loaded game tables from the downloaded
// "bin/language.xml" (names and descriptions of achievements, characters, level-up rows,
// items, skills, item prefixes and pets), and formats the numbered message templates
// with up to two arguments whose ASCII punctuation becomes full-width. Stateless: build
// one on the stack, call, let it go. Texts are cut to their fields on UTF-8 boundaries.

#include <string>

class TiXmlElement;

class GameTextLoader {
  public:
    static constexpr int kMessageCount = 20;

    // Reloads the text table, then applies "language.xml"; a missing or broken file, or
    // one without the player's language, changes nothing.
    void LoadLanguageXml(int languageIndex);
    // Template `index` with the first "arg0" and "arg1" replaced by the arguments made
    // full-width; a null argument keeps its placeholder. An index outside 0-19 leaves
    // `output` as it was.
    void FormatText(std::string& output, int index, const char* first, const char* second);
    // A null text gives "".
    void ToFullWidthPunctuation(std::string& output, const char* text);

    // The process-wide message templates ("messageNames"); empty until set.
    static void SetMessageName(int index, const char* text);
    static const std::string& GetMessageName(int index);

  private:
    void ApplyAchievements(const TiXmlElement* section);
    void ApplyCharacterNames(const TiXmlElement* section);
    void ApplyLevelUpRows(const TiXmlElement* section);
    void ApplyItems(const TiXmlElement* section);
    void ApplySkills(const TiXmlElement* section);
    void ApplyItemPrefixes(const TiXmlElement* section);
    void ApplyPetInfo(const TiXmlElement* section);
};
