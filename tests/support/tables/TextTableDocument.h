#pragma once
// A text-table document: a "RESOURCES" root with "string" children, named for "string.xml"
// and unnamed for "tip.xml", with LF or CR LF line ends. A line break inside a text (LF,
// CR LF or CR) is written as the character reference "&#10;", which the XML reader keeps
// where it folds the white space of the file into single spaces.

#include <string>

namespace testsupport {

class TextTableDocument {
  public:
    TextTableDocument& Add(const std::string& name, const std::string& text);
    // An element with no text content.
    TextTableDocument& AddEmpty(const std::string& name);
    // An element without the "name" attribute (a tip).
    TextTableDocument& AddUnnamed(const std::string& text);
    TextTableDocument& WithCrLf();

    std::string Document() const;

  private:
    // The text as element content: escaped, its line breaks as character references.
    static std::string Content(const std::string& text);

    std::string m_entries;
    bool m_crlf = false;
};

} // namespace testsupport
