#pragma once
// Writes text-table files (TextTableDocument) into the bundle or the save folder.

#include "tests/support/tables/TextTableDocument.h"

#include <string>

namespace testsupport {

class TextTableWriter {
  public:
    TextTableWriter& Add(const std::string& name, const std::string& text);
    // An element with no text content.
    TextTableWriter& AddEmpty(const std::string& name);
    // An element without the "name" attribute (a tip).
    TextTableWriter& AddUnnamed(const std::string& text);
    TextTableWriter& WithCrLf();

    std::string Document() const { return m_document.Document(); }
    // Into `folder`/`fileName`, creating folders.
    void Write(const std::string& folder, const std::string& fileName) const;

    // The save folder's "bin/" under the current home.
    static std::string SaveBinFolder();
    static void WriteText(const std::string& folder, const std::string& fileName, const std::string& text);

  private:
    TextTableDocument m_document;
};

} // namespace testsupport
