/*
 * Checks that XML text is parsed into a TinyXML document up to a fixed nesting depth, and that
 * deeper text is refused with an error, an empty document and one log line. Depth has to be judged
 * as TinyXML reads the text, so the inputs hide tags in places where a simple tag count would go
 * wrong in either direction. The resulting tree is measured by Depth, and the log is read through
 * LogCapture.
 */
#include "engine/platform/system/VtXmlText.h"

#include "port/core/JsonText.h"
#include "tests/support/app/RegressionInputs.h"
#include "tests/support/app/recorders/LogCapture.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using testsupport::LogCapture;

// The limit comes from the JSON reader's constant, while the message below spells out 128 as text
// and isn't built from it.
constexpr int kLimit = port::JsonText::kMaxDepth;
const char kRefused[] = "VtXmlText : a document nested deeper than 128 levels is refused";

// Levels of elements in the tree, counted without recursion.
int Depth(const TiXmlNode& document)
{
    int deepest = 0;
    // An explicit stack of nodes with their levels replaces recursion. The document itself stands
    // at level 0.
    std::vector<std::pair<const TiXmlNode*, int>> open{{&document, 0}};
    while (!open.empty()) {
        const auto [node, depth] = open.back();
        open.pop_back();
        for (const TiXmlNode* child = node->FirstChild(); child; child = child->NextSibling()) {
            // Just elements add a level. Text, comments and declarations take the level of their
            // parent.
            const int level = depth + (child->ToElement() ? 1 : 0);
            deepest = std::max(deepest, level);
            open.push_back({child, level});
        }
    }
    return deepest;
}

std::string Repeated(const std::string& piece, int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += piece;
    return text;
}

// prefix, `levels` times the opening piece, the innermost part, `levels` closing tags. Each
// opening piece nests one element deeper in TinyXML's reading, though a plain count of tags
// and their closing forms would see some of them as closed at once.
struct Nesting {
    const char* name;
    const char* prefix;
    const char* open;
    const char* innermost;
    // How many element levels the innermost part adds by itself, so that a document can be built
    // to an exact depth.
    int innermostLevels;

    std::string Document(int levels) const
    {
        return prefix + Repeated(open, levels) + innermost + Repeated("</a>", levels);
    }
};

// The closing tags inside the opening pieces are read as quoted values, references, comments or
// character data, so the element stays open. In the UTF-8 case the declaration makes TinyXML read
// the text as UTF-8, where 0xF0 announces four bytes and swallows the next three, breaking the
// closing tag.
const Nesting kNestings[] = {
    {"plain elements", "", "<a>", "text", 0},
    {"an empty element innermost", "", "<a>", "<b/>", 1},
    {"attributes with markup in quotes", "", "<a k='>' v=\"/>\" w=\"</a>\">", "", 0},
    {"a character reference running over a closing tag", "", "<a>&#x</a>x41;", "", 0},
    {"a quoted character reference running over the quote", "", "<a v=\"&#\"/>#65;\">", "", 0},
    {"a UTF-8 lead byte taking in a closing tag", "<?xml version=\"1.0\"?>", "<a>\xF0</a>", "", 0},
    {"comments, character data and declarations between", "<!DOCTYPE a>",
     "<a><!-- </a> --><![CDATA[</a>]]><?pi </a>?><!x>", "", 0},
};

TEST(XmlText, ReadsNestingUpToTheLimitAndRefusesOneLevelMore)
{
    for (const Nesting& nesting : kNestings) {
        SCOPED_TRACE(nesting.name);
        // Where the innermost part is itself an element, one opening piece fewer reaches the same
        // depth.
        const int levels = kLimit - nesting.innermostLevels;
        {
            LogCapture log;
            TiXmlDocument document;
            VtXmlText_Parse(&document, nesting.Document(levels));
            EXPECT_FALSE(document.Error()) << document.ErrorDesc();
            EXPECT_EQ(kLimit, Depth(document));
            EXPECT_EQ(0u, log.Count(kRefused));
        }
        LogCapture log;
        TiXmlDocument document;
        VtXmlText_Parse(&document, nesting.Document(levels + 1));
        EXPECT_TRUE(document.Error());
        // A refused document holds no nodes at all, so a caller can't pick up half a tree.
        EXPECT_EQ(nullptr, document.FirstChild());
        EXPECT_EQ(1u, log.Count());
        EXPECT_EQ(1u, log.Count(kRefused));
    }
}

// Tags hidden from TinyXML (in comments, character data and quoted values, or cut off by an
// error) do not count, however many there are.
TEST(XmlText, MarkupTinyXmlDoesNotReadAsElementsDoesNotCount)
{
    const std::string hidden = Repeated("<a>", 1000);
    // The sibling case has 2000 items, but they all stand at level 2, so the number of elements
    // must not matter.
    const std::pair<const char*, std::string> cases[] = {
        {"comment", "<r><!--" + hidden + "--></r>"},
        {"character data", "<r><![CDATA[" + hidden + "]]></r>"},
        {"quoted attribute", "<r v=\"" + hidden + "\"/>"},
        {"text after an error", "<r><a b></a>" + hidden},
        {"siblings", "<r>" + Repeated("<item id=\"1\"/><item>x</item>", 1000) + "</r>"},
    };
    for (const auto& [name, text] : cases) {
        SCOPED_TRACE(name);
        LogCapture log;
        TiXmlDocument document;
        VtXmlText_Parse(&document, text);
        // The error flag isn't checked here, since one of the cases is malformed on purpose. A
        // root element is enough to show that the document was not refused.
        EXPECT_NE(nullptr, document.RootElement());
        EXPECT_EQ(0u, log.Count(kRefused));
    }
}

TEST(XmlText, DocumentNestedTwoHundredThousandLevelsIsRefused)
{
    LogCapture log;
    TiXmlDocument document;
    // TinyXML handles nested elements by recursion, so stack use grows with each level. Refusing
    // the text spares both the parse and the later freeing of so deep a tree.
    VtXmlText_Parse(&document, testsupport::RegressionInputs::Bytes("xml-nested-200k.xml.gz"));
    EXPECT_TRUE(document.Error());
    EXPECT_EQ(nullptr, document.RootElement());
    EXPECT_EQ(1u, log.Count(kRefused));
}

} // namespace
