#pragma once
// The localised text table: "string.xml" (texts by key) and "tip.xml" (loading tips) of
// the player's language, a downloaded copy in the save folder's "bin/" winning over the
// bundle's. Both files: root "RESOURCES" with "string" children; in "string.xml" the
// attribute "name" is the key. Frame thread only; a reload invalidates earlier texts.

#include <map>
#include <string>
#include <vector>

class TiXmlDocument;

class TextScript {
  public:
    static TextScript* GetInstance();
    // Frees the texts; the next GetInstance loads them afresh.
    static void DeleteInstance();

    // Empties the table, then loads both files for the language.
    void Load(int language);
    // The text for the key; a null key gives "error text!!!", a missing one
    // "error text!!! : <key>" (at most 510 characters, valid until the next miss).
    const char* GetText(const char* key);
    // One tip at random, or "".
    const char* GetRandomTip() const;
    void Clear();

  private:
    TextScript();
    void LoadStringXml();
    void LoadTipXml();
    // Looks the language-specific file up; false when neither copy exists.
    bool Locate(const char* fileName, std::string* folder, std::string* name) const;
    // Reads and parses the file; false when it could not be read or parsed.
    bool Read(const std::string& folder, const std::string& name, TiXmlDocument* document) const;

    int m_language = 0;
    std::string m_folder;
    const char* m_errorText = "error text!!!";
    std::map<std::string, std::string> m_texts;
    std::vector<std::string> m_tips;
    char m_result[512] = {};
};
