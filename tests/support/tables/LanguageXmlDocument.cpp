#include "tests/support/tables/LanguageXmlDocument.h"

namespace testsupport {
namespace {

std::string Escaped(const std::string& text)
{
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

template <typename List> auto& Entry(List& list, const std::string& name)
{
    for (auto& entry : list)
        if (entry.first == name)
            return entry.second;
    list.push_back({name, {}});
    return list.back().second;
}

} // namespace

LanguageXmlDocument& LanguageXmlDocument::Row(const std::string& language, const std::string& section,
                                              const Attributes& attributes, const std::string& element)
{
    Entry(Entry(m_languages, language), section).push_back({element, attributes});
    return *this;
}

std::string LanguageXmlDocument::Text() const
{
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<LANGUAGE>\n";
    for (const auto& language : m_languages) {
        xml += " <" + language.first + ">\n";
        for (const auto& section : language.second) {
            xml += "  <" + section.first + ">\n";
            for (const RowRecord& row : section.second) {
                xml += "   <" + row.element;
                for (const auto& attribute : row.attributes)
                    xml += " " + attribute.first + "=\"" + Escaped(attribute.second) + "\"";
                xml += "/>\n";
            }
            xml += "  </" + section.first + ">\n";
        }
        xml += " </" + language.first + ">\n";
    }
    return xml + "</LANGUAGE>\n";
}

} // namespace testsupport
