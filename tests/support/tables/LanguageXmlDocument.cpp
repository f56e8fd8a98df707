/*
 * Collects rows under a language and a section and prints them as indented XML. Row files each
 * entry through two nested lookups that create what is missing, and Text walks the same nesting in
 * order.
 */
#include "tests/support/tables/LanguageXmlDocument.h"

#include "tests/support/scripts/ScriptXml.h"

namespace testsupport {
namespace {

// Finds the value stored under a name or appends an empty one, so rows added for a language in
// separate calls share one element. The reference points into the list and can dangle once a later
// append makes the vector grow, so use it at once.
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
                // Only attribute values are escaped; element, section and attribute names go out
                // as given and must be valid XML names.
                for (const auto& attribute : row.attributes)
                    xml += " " + attribute.first + "=\"" + ScriptXml::Escape(attribute.second) + "\"";
                xml += "/>\n";
            }
            xml += "  </" + section.first + ">\n";
        }
        xml += " </" + language.first + ">\n";
    }
    return xml + "</LANGUAGE>\n";
}

} // namespace testsupport
