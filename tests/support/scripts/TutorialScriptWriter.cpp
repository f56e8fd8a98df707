/*
 * Gathers a tutorial script in three separate stores: the steps as text, the language list, and
 * one block of strings per language. They are joined only in Document, so steps, languages and
 * texts can be added in any order relative to each other. No check ties a step's STRING to a text,
 * or a text's language to the list.
 */
#include "tests/support/scripts/TutorialScriptWriter.h"

#include <algorithm>

namespace testsupport {

TutorialScriptWriter& TutorialScriptWriter::Step(int category, int index, int type, const ScriptXml::Attributes& extra)
{
    ScriptXml::Attributes attributes = {
        {"TUTORIAL_TYPE", std::to_string(type)},
        {"CATEGORY", std::to_string(category)},
        {"INDEX", std::to_string(index)},
        {"X", "100"},
        {"Y", "100"},
        {"WIDTH", "80"},
        {"HEIGHT", "80"},
        {"ANGLE", "0"},
        {"SPRITE_INDEX", "0"},
    };
    // A known name is replaced in place and a new one goes to the end: X "0" overrides the "100"
    // above, while SPRITE_NAME is appended.
    for (const auto& change : extra) {
        auto found = std::find_if(attributes.begin(), attributes.end(),
                                  [&change](const auto& attribute) { return attribute.first == change.first; });
        if (found != attributes.end())
            found->second = change.second;
        else
            attributes.push_back(change);
    }
    return RawStep(attributes);
}

TutorialScriptWriter& TutorialScriptWriter::RawStep(const ScriptXml::Attributes& attributes)
{
    m_steps += "    " + ScriptXml::Element("TUTORIAL", attributes);
    return *this;
}

TutorialScriptWriter& TutorialScriptWriter::Languages(const std::vector<std::string>& names)
{
    // Replaces the earlier list, whereas steps and texts accumulate.
    m_languages = names;
    return *this;
}

TutorialScriptWriter& TutorialScriptWriter::Text(const std::string& language, const std::string& key,
                                                 const std::string& text)
{
    m_texts[language] += "      " + ScriptXml::Element("string", {{"name", key}}, text);
    return *this;
}

std::string TutorialScriptWriter::Document() const
{
    std::string document =
        std::string(ScriptXml::kDeclaration) + "<RESOURCES>\n  <DATA>\n" + m_steps + "  </DATA>\n  <STRING>\n";
    for (const std::string& language : m_languages)
        document += "    <Language>" + ScriptXml::Escape(language) + "</Language>\n";
    // The map yields languages in sorted order, not in the order added. The code becomes an
    // element name here, so it must be a valid one.
    for (const auto& [language, texts] : m_texts)
        document += "    <" + language + ">\n" + texts + "    </" + language + ">\n";
    return document + "  </STRING>\n</RESOURCES>\n";
}

} // namespace testsupport
