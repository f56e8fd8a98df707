#pragma once
// Writes text-table files: a "RESOURCES" root with "string" children, named for
// "string.xml" and unnamed for "tip.xml", with LF or CR LF line ends.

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

    std::string Document() const;
    // Into `folder`/`fileName`, creating folders.
    void Write(const std::string& folder, const std::string& fileName) const;

    // The save folder's "bin/" under the current home.
    static std::string SaveBinFolder();
    static void WriteText(const std::string& folder, const std::string& fileName, const std::string& text);

  private:
    std::string m_entries;
    bool m_crlf = false;
};

} // namespace testsupport
