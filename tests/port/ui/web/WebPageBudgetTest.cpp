// Pages held to one budget before litehtml's HTML parser (gumbo) sees them: pages within
// it pass as they are, however loosely written; past a limit a page loses what lies past
// it and is closed, and what the parser builds of it stays within the limits. The budget
// follows the parser's tree construction: on pages that misnest, foster or reopen elements
// the stack it keeps builds what the parser builds.

#include "port/ui/web/WebPageBudget.h"

#include "port/ui/web/WebHtmlTokenizer.h"
#include "port/ui/web/WebHtmlTree.h"
#include "tests/support/app/RegressionInputs.h"
#include "tests/support/net/WebPages.h"

#include <gtest/gtest.h>

#include <gumbo.h>
#include <string>
#include <utility>
#include <vector>

namespace {

using port::ui::WebPageBudget;

std::string Repeated(const std::string& text, size_t times)
{
    std::string out;
    for (size_t i = 0; i < times; ++i)
        out += text;
    return out;
}

// A start tag's attributes, each of its own name.
std::string Attributes(int count)
{
    std::string attributes;
    for (int i = 0; i < count; ++i)
        attributes += " a" + std::to_string(i);
    return attributes;
}

// What the parser builds of a page: its elements (with comments, which litehtml keeps), the
// depth of the deepest (html is 1) and its text.
struct Tree {
    size_t elements = 0;
    size_t depth = 0;
    std::string text;
};

Tree Parsed(const std::string& page)
{
    Tree tree;
    GumboOutput* output = gumbo_parse(page.c_str());
    std::vector<std::pair<const GumboNode*, size_t>> pending{{output->document, 0}};
    while (!pending.empty()) {
        const auto [node, depth] = pending.back();
        pending.pop_back();
        const GumboVector* children = nullptr;
        if (node->type == GUMBO_NODE_DOCUMENT) {
            children = &node->v.document.children;
        } else if (node->type == GUMBO_NODE_ELEMENT || node->type == GUMBO_NODE_TEMPLATE) {
            ++tree.elements;
            tree.depth = std::max(tree.depth, depth);
            children = &node->v.element.children;
        } else if (node->type == GUMBO_NODE_COMMENT) {
            ++tree.elements;
        } else {
            tree.text += node->v.text.text;
        }
        for (unsigned i = children ? children->length : 0; i > 0; --i)
            pending.emplace_back(static_cast<const GumboNode*>(children->data[i - 1]), depth + 1);
    }
    gumbo_destroy_output(&kGumboDefaultOptions, output);
    return tree;
}

TEST(WebPageBudget, PagesWithinItPassAsTheyAre)
{
    const std::string pages[] = {
        testsupport::WebPages::SmallPage(),
        "",
        "<ul><li>one<li>two</ul><p>a<p>b<table><tr><td>x<td>y<tr><td>z</table><dl><dt>t<dd>d</dl>",
        "<b><p>bold</b> plain</p><i>x<div>y</i>z</div><a href=1>one<a href=2>two</a>",
        "<script>if (a < b) document.write('<div><div></div>')</script><style>p > a {}</style>"
        "<title><b></title><textarea><div></textarea><script><!--<script></script><div></script>",
        "<!-- <div><div> --><!--><!---><!-- x --!><p title=\"<div>\" alt='>'>after</p>",
        "<p>icon <svg><g><path d='M0 0'/></g><foreignObject><div>x</div></foreignObject></svg></p>"
        "<math><mi>x</mi><annotation-xml encoding='text/html'><p>y</p></annotation-xml></math>",
        "<select><option>a<option>b<optgroup><option>c</select><form><input type=text></form>",
        "<!DOCTYPE html><html><head><meta charset=utf-8><noscript><link></noscript></head>"
        "<body><p><table><tr><td>x</table></body></html>\n",
        Repeated("<div>", WebPageBudget::kMaxDepth - 3) + "deep" + Repeated("</div>", WebPageBudget::kMaxDepth - 3),
        Repeated("<table><tr><td>", WebPageBudget::kMaxTables) + "in tables",
        Repeated("word ", 9000),
    };
    for (const std::string& page : pages) {
        SCOPED_TRACE(page.substr(0, 80));
        const WebPageBudget::Result result = WebPageBudget::Apply(page);
        EXPECT_EQ(WebPageBudget::kCutNothing, result.cut);
        EXPECT_EQ(page, result.page);
    }
    // The parser reads up to the first NUL; what follows is passed on as it is.
    const std::string nul = "<p>read" + std::string(1, '\0') + Repeated("<div>", 2 * WebPageBudget::kMaxDepth);
    EXPECT_EQ(nul, WebPageBudget::Apply(nul).page);
}

TEST(WebPageBudget, EachLimitCutsWhatLiesPastIt)
{
    const size_t deep = WebPageBudget::kMaxDepth + 50;
    const struct {
        std::string page;
        unsigned cut;
        const char* kept;
        const char* lost;
    } cases[] = {
        {"<p>before</p>" + Repeated("<div>", deep) + "deep" + Repeated("</div>", deep) + "<p>after</p>",
         WebPageBudget::kCutDeep, "before", "deep"},
        {"<p>before</p>" + Repeated("<b>", deep) + "deep" + Repeated("</b>", deep) + "<p>after</p>",
         WebPageBudget::kCutDeep, "after", "deep"},
        {Repeated("<table><tr><td>", WebPageBudget::kMaxTables) + "<table><tr><td>innermost</table>outer cell",
         WebPageBudget::kCutTables, "outer cell", "innermost"},
        {"<p>first</p>" + Repeated("<br>", WebPageBudget::kMaxElements) + "<p>last</p>", WebPageBudget::kCutElements,
         "first", "last"},
        {"<pre>first " + std::string(WebPageBudget::kMaxElements, ' ') + "last</pre>", WebPageBudget::kCutElements,
         "first", "last"},
        {"<p>first " + Repeated("&#32;", WebPageBudget::kMaxElements) + "last</p>", WebPageBudget::kCutElements,
         "first", "last"},
        // Inside tables an element weighs more: two tables hold half as many.
        {"<table><tr><td><table><tr><td>first" + Repeated("<br>", WebPageBudget::kMaxElements / 2) + "last",
         WebPageBudget::kCutElements, "first", "last"},
        {Repeated("<div>", 200) + "first" + Repeated("</x>", WebPageBudget::kMaxParserWork / 200) + "last",
         WebPageBudget::kCutWork, "first", "last"},
        {"<p>first</p><p" + Attributes(1100) + ">last", WebPageBudget::kCutWork, "first", "last"},
        {"<template><p>hidden</p></template><frameset><frame></frameset><isindex>shown", WebPageBudget::kCutUnfollowed,
         "shown", "hidden"},
        {"<!DOCTYPE html PUBLIC \"-//W3C//DTD HTML 4.01//EN\"><p>first<table><tr><td>last</table>",
         WebPageBudget::kCutUnfollowed, "first", "last"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page.substr(0, 80));
        const WebPageBudget::Result result = WebPageBudget::Apply(c.page);
        EXPECT_EQ(c.cut, result.cut);
        const Tree tree = Parsed(result.page);
        EXPECT_LE(tree.depth, WebPageBudget::kMaxDepth);
        EXPECT_LE(tree.elements, WebPageBudget::kMaxElements);
        EXPECT_NE(std::string::npos, tree.text.find(c.kept));
        EXPECT_EQ(std::string::npos, tree.text.find(c.lost));
    }
}

// Cut short wherever it stands (a cell, a script, SVG, plain text), a page ends with the end
// tags of what it left open, none of which shows as text.
TEST(WebPageBudget, APageCutShortIsClosed)
{
    const std::string words = Repeated("w ", WebPageBudget::kMaxElements);
    const std::pair<std::string, std::string> cases[] = {
        {"<table><tr><td><b>" + words, "</b></td></tr></tbody></table></body></html>"},
        {"<script>" + std::string(WebPageBudget::kMaxElements, ' '), "</script></head></html>"},
        {"<svg><g>" + words, "</g></svg></body></html>"},
        {"<p><plaintext>" + words, ""},
    };
    for (const auto& [page, closing] : cases) {
        SCOPED_TRACE(closing);
        const WebPageBudget::Result result = WebPageBudget::Apply(page);
        EXPECT_EQ(WebPageBudget::kCutElements, result.cut);
        ASSERT_GE(result.page.size(), closing.size());
        EXPECT_EQ(closing, result.page.substr(result.page.size() - closing.size()));
        EXPECT_EQ(std::string::npos, Parsed(result.page).text.find("</"));
    }
}

// The pages that once froze or ended the game are cut, and the parser builds them within
// the limits.
TEST(WebPageBudget, TheHostilePagesAreCut)
{
    const std::pair<const char*, unsigned> cases[] = {
        {"web-page-tables-nested-16.html", WebPageBudget::kCutTables},
        {"web-page-tables-nested-20.html", WebPageBudget::kCutTables},
        {"web-page-divs-nested-10k.html", WebPageBudget::kCutDeep},
        {"web-page-flat-4mb.html.gz", WebPageBudget::kCutElements},
    };
    for (const auto& [name, cut] : cases) {
        SCOPED_TRACE(name);
        const WebPageBudget::Result result = WebPageBudget::Apply(testsupport::RegressionInputs::Bytes(name));
        EXPECT_EQ(cut, result.cut);
        const Tree tree = Parsed(result.page);
        EXPECT_LE(tree.depth, WebPageBudget::kMaxDepth);
        EXPECT_LE(tree.elements, WebPageBudget::kMaxElements);
    }
}

// The stack follows the parser through what misnests, fosters, reopens and restructures:
// it holds the parser's elements and reaches at least as deep.
TEST(WebHtmlTree, BuildsWhatTheParserBuilds)
{
    const char* pages[] = {
        "<b><a><s><i><i><dt></b>X",                                      // the adoption leaves a node open
        "<nobr><i><t><o><a><p><nobr><d><i><o>e<a>",                      // ... which later takes a block
        "<b><b><div><div><div><div><div><div><main><div></b></b>",       // eight rounds of adoption
        "<a><div><div><div><div><div><div><div><h1><c><a></a><a><b><b>", // the last copy of an "a" goes
        "<form><n></form><form><i></form><c>x",                          // a form taken out of the middle
        "<e><i><b><b><b></t>x",                                          // unknown names close each other
        "<math><m><x></m/><m><x>+",                                      // SVG and MathML end tags by their text
        "<svg><g><h></></g><d><d>x",                                     // "</>" counts into the next tag
        "<svg></><t><c></t><d><c>",                                      // ... a start tag's too
        "<p><b id=1><b id=1><b id=1><b id=1>x</p>y<p>z",                 // three of a kind reopen
        "<table><b><tr><td>x</table>y",                                  // fostered in front of a table
        "<table><select><td>x",                                          // a select closed by a cell
        "<html><head></head><script>x</script><body>y",                  // the head taken up again
        "<head><noscript><link><p>x",                                    // a noscript of the head
        "<ruby>a<rb>b<rt>c<rtc>d<rp>e<rb>f",                             // ruby parts
        "<svg><desc><div></desc>y</div><font color=red>z",               // HTML inside SVG, and out again
    };
    for (const char* page : pages) {
        SCOPED_TRACE(page);
        port::ui::WebHtmlTokenizer tokenizer(page);
        port::ui::WebHtmlTree tree;
        port::ui::WebHtmlTokenizer::Token token;
        while (tokenizer.Next(&token)) {
            ASSERT_EQ(port::ui::WebHtmlTree::Followed::Yes, tree.Follows(token, page));
            tree.Take(token, page, tokenizer);
        }
        const Tree parsed = Parsed(page);
        EXPECT_EQ(parsed.elements, tree.Open().Elements());
        EXPECT_GE(tree.Open().Deepest(), parsed.depth);
    }
}

} // namespace
