#pragma once
// A page held to one budget before litehtml's HTML parser sees it, so that every page up to
// the page limit is parsed, styled and laid out in bounded time and memory. One pass follows
// the page token by token as the parser will build it (WebHtmlTree) and leaves out what would
// pass the budget:
// - an element that would stand deeper than kMaxDepth levels, with what it holds;
// - a table that would stand in kMaxTables tables (each lays its cells' content out more than
//   once, so the layout's work grows by powers with the nesting), with what it holds;
// - the rest of the page where it would hold more than kMaxElements elements and words
//   (litehtml makes an element of each word and each space; an attribute weighs as much as an
//   element, and whatever stands in k > 1 tables weighs 2^(k-1) times as much);
// - the rest of the page where the parser's work would pass kMaxParserWork steps: for each
//   token a few, the elements open and the formatting elements listed, which it looks
//   through, and the attributes it compares with each other and with those of the listed
//   elements;
// - template and frameset elements (litehtml shows neither) and isindex, which are not
//   followed here, and the rest of a page at a table opened in a paragraph under a doctype
//   whose quirks are not worked out here.
// A page cut short ends with the end tags of what it left open. A page within the budget
// passes unchanged (every page the game and the local world serve does). Time and memory are
// linear in the page's length.
// Contract: stateless; any thread.

#include <cstddef>
#include <string>

namespace port {
namespace ui {

class WebPageBudget {
  public:
    static constexpr size_t kMaxDepth = 256;
    static constexpr size_t kMaxTables = 3;
    static constexpr size_t kMaxElements = 20000;
    static constexpr size_t kMaxParserWork = 1000000;

    // What was cut, as flags.
    enum Cut : unsigned {
        kCutNothing = 0,
        kCutDeep = 1,
        kCutTables = 2,
        kCutElements = 4,
        kCutWork = 8,
        kCutUnfollowed = 16,
    };

    struct Result {
        std::string page;
        unsigned cut = kCutNothing;
    };

    static Result Apply(const std::string& page);
    // What the flags name, for the log: "the elements nested deeper than 256 levels, ...".
    static std::string Describe(unsigned cut);
};

} // namespace ui
} // namespace port
