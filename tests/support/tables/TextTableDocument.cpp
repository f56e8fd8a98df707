/*
 * Assembles an XML text table as a string. The Add methods append finished elements in call order,
 * without checking for repeated names, and Document wraps them in the root. The line-end choice is
 * applied only there, so WithCrLf may be called at any point before it.
 */
#include "tests/support/tables/TextTableDocument.h"

#include "tests/support/scripts/ScriptXml.h"

namespace testsupport {

std::string TextTableDocument::Content(const std::string& text)
{
    // Escaping must come first; done afterwards it would also escape the ampersand of the inserted
    // references.
    const std::string escaped = ScriptXml::Escape(text);
    std::string content;
    for (size_t i = 0; i < escaped.size(); ++i) {
        if (escaped[i] != '\r' && escaped[i] != '\n') {
            content.push_back(escaped[i]);
            continue;
        }
        content += "&#10;";
        // Skips the LF of a CR LF pair so it counts as one break: "a\r\nb" becomes "a&#10;b",
        // while "\n\r" gives two references.
        if (escaped[i] == '\r' && i + 1 < escaped.size() && escaped[i + 1] == '\n')
            ++i;
    }
    return content;
}

TextTableDocument& TextTableDocument::Add(const std::string& name, const std::string& text)
{
    m_entries += "  <string name=\"" + ScriptXml::Escape(name) + "\">" + Content(text) + "</string>\n";
    return *this;
}

TextTableDocument& TextTableDocument::AddEmpty(const std::string& name)
{
    m_entries += "  <string name=\"" + ScriptXml::Escape(name) + "\"></string>\n";
    return *this;
}

TextTableDocument& TextTableDocument::AddUnnamed(const std::string& text)
{
    m_entries += "  <string>" + Content(text) + "</string>\n";
    return *this;
}

TextTableDocument& TextTableDocument::WithCrLf()
{
    m_crlf = true;
    return *this;
}

std::string TextTableDocument::Document() const
{
    std::string document = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<RESOURCES>\n" + m_entries + "</RESOURCES>\n";
    if (!m_crlf)
        return document;
    // Texts hold their breaks as references by now, so this changes the line ends between elements
    // and not the texts.
    std::string crlf;
    for (char c : document) {
        if (c == '\n')
            crlf += '\r';
        crlf += c;
    }
    return crlf;
}

} // namespace testsupport
