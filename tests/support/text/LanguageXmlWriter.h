#pragma once
// Writes "language.xml" fixtures (LanguageXmlDocument) into a save folder.

#include "tests/support/tables/LanguageXmlDocument.h"

#include <string>

namespace testsupport {

class LanguageXmlWriter {
  public:
    using Attributes = LanguageXmlDocument::Attributes;

    LanguageXmlWriter& Row(const std::string& language, const std::string& section, const Attributes& attributes,
                           const std::string& element = "INFO");
    std::string Text() const { return m_document.Text(); }
    // Into the save folder's "bin/language.xml".
    void Write(const std::string& saveFolder) const;

  private:
    LanguageXmlDocument m_document;
};

} // namespace testsupport
