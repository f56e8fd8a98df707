/*
 * Gathers STORY blocks as text in call order, and Document wraps them in the root elements. Calls
 * are not merged: the same world and stage given twice makes two blocks.
 */
#include "tests/support/scripts/StoryScriptWriter.h"

#include "tests/support/scripts/ScriptXml.h"

namespace testsupport {

StoryScriptWriter& StoryScriptWriter::Story(int world, int stage, const std::vector<Page>& pages)
{
    m_stories += "    <STORY WORLD=\"" + std::to_string(world) + "\" STAGE=\"" + std::to_string(stage) + "\">\n";
    // A page with empty text still gets its SCRIPT, as a self-closing element; without pages the
    // STORY stays empty.
    for (const Page& page : pages)
        m_stories += "      " + ScriptXml::Element("SCRIPT",
                                                   {{"SPRITE_INDEX", std::to_string(page.portrait)},
                                                    {"DIRECTION", std::to_string(page.side)}},
                                                   page.text);
    m_stories += "    </STORY>\n";
    return *this;
}

std::string StoryScriptWriter::Document() const
{
    return std::string(ScriptXml::kDeclaration) + "<RESOURCES>\n  <DATA>\n" + m_stories + "  </DATA>\n</RESOURCES>\n";
}

} // namespace testsupport
