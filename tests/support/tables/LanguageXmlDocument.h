#pragma once
// A "language.xml" document: LANGUAGE / <language code> / <section> / rows. Rows are
// "INFO" elements unless named otherwise; attributes are optional and escaped.

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

class LanguageXmlDocument {
  public:
    using Attributes = std::vector<std::pair<std::string, std::string>>;

    LanguageXmlDocument& Row(const std::string& language, const std::string& section, const Attributes& attributes,
                             const std::string& element = "INFO");
    std::string Text() const;

  private:
    struct RowRecord {
        std::string element;
        Attributes attributes;
    };
    // Language, then section, in the order first used.
    std::vector<std::pair<std::string, std::vector<std::pair<std::string, std::vector<RowRecord>>>>> m_languages;
};

} // namespace testsupport
