#pragma once
// Writes "language.xml" fixtures: LANGUAGE / <language code> / <section> / rows. Rows
// are "INFO" elements unless named otherwise; attributes are optional and escaped.

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

class LanguageXmlWriter {
  public:
    using Attributes = std::vector<std::pair<std::string, std::string>>;

    LanguageXmlWriter& Row(const std::string& language, const std::string& section, const Attributes& attributes,
                           const std::string& element = "INFO");
    std::string Text() const;
    // Into the save folder's "bin/language.xml".
    void Write(const std::string& saveFolder) const;

  private:
    struct RowRecord {
        std::string element;
        Attributes attributes;
    };
    // Language, then section, in the order first used.
    std::vector<std::pair<std::string, std::vector<std::pair<std::string, std::vector<RowRecord>>>>> m_languages;
};

} // namespace testsupport
