#include "tests/support/text/TextTableWriter.h"

#include "port/core/Paths.h"
#include "tests/support/app/TestRoots.h"
#include "tests/support/net/XmlReply.h"

namespace testsupport {

TextTableWriter& TextTableWriter::Add(const std::string& name, const std::string& text)
{
    m_entries += "  <string name=\"" + XmlReply::Escape(name) + "\">" + XmlReply::Escape(text) + "</string>\n";
    return *this;
}

TextTableWriter& TextTableWriter::AddEmpty(const std::string& name)
{
    m_entries += "  <string name=\"" + XmlReply::Escape(name) + "\"></string>\n";
    return *this;
}

TextTableWriter& TextTableWriter::AddUnnamed(const std::string& text)
{
    m_entries += "  <string>" + XmlReply::Escape(text) + "</string>\n";
    return *this;
}

TextTableWriter& TextTableWriter::WithCrLf()
{
    m_crlf = true;
    return *this;
}

std::string TextTableWriter::Document() const
{
    std::string document = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<RESOURCES>\n" + m_entries + "</RESOURCES>\n";
    if (!m_crlf)
        return document;
    std::string crlf;
    for (char c : document) {
        if (c == '\n')
            crlf += '\r';
        crlf += c;
    }
    return crlf;
}

void TextTableWriter::Write(const std::string& folder, const std::string& fileName) const
{
    WriteText(folder, fileName, Document());
}

std::string TextTableWriter::SaveBinFolder()
{
    return port::Paths::Caches() + "/glimmerfolk/bin";
}

void TextTableWriter::WriteText(const std::string& folder, const std::string& fileName, const std::string& text)
{
    TestRoots::WriteFile(folder + "/" + fileName, text);
}

} // namespace testsupport
