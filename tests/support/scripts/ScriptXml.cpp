/*
 * Formats single XML elements as text, passing attribute values and body text through Escape.
 * Element and attribute names are written as they are, so callers must give valid XML names.
 */
#include "tests/support/scripts/ScriptXml.h"

namespace testsupport {

std::string ScriptXml::Escape(const std::string& text)
{
    std::string out;
    for (char c : text) {
        switch (c) {
        // Each source character is replaced once, so the ampersand of an added entity is not
        // escaped again: "a<b&c" becomes "a&lt;b&amp;c".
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
            out.push_back(c);
        }
    }
    return out;
}

std::string ScriptXml::Element(const std::string& name, const Attributes& attributes, const std::string& text)
{
    std::string element = "<" + name;
    for (const auto& [attribute, value] : attributes)
        element += " " + attribute + "=\"" + Escape(value) + "\"";
    if (text.empty())
        return element + "/>\n";
    return element + ">" + Escape(text) + "</" + name + ">\n";
}

} // namespace testsupport
