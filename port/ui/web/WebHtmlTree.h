#pragma once
// litehtml's HTML parser (gumbo) building a page's tree, followed token by token without
// building it: the insertion modes, implied elements, tables, selects, SVG and MathML
// content and the head, over the parser's stack of open elements (WebHtmlOpenElements). So
// how deep the tree goes, how many elements it holds and how many tables nest are known
// before the parser runs. Three elements are not followed (template, frameset, isindex),
// nor a table opened in a paragraph under a doctype whose quirks are not worked out here:
// Follows() says so before such a token.
// Contract: one page; any thread.

#include "port/ui/web/WebHtmlOpenElements.h"
#include "port/ui/web/WebHtmlTags.h"
#include "port/ui/web/WebHtmlTokenizer.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace port {
namespace ui {

class WebHtmlTree {
  public:
    using Tag = WebHtmlTags::Tag;
    using Token = WebHtmlTokenizer::Token;

    enum class Followed { Yes, WithoutElement, NotFromHere };

    // Whether the token is followed here; if not, whether leaving out its element (and what
    // it holds) keeps the rest of the page followed.
    Followed Follows(const Token& token, std::string_view page) const;
    // Builds what the parser builds for the token (text is read from the page); tells the
    // tokenizer which content follows a start tag and whether CDATA sections may open.
    void Take(const Token& token, std::string_view page, WebHtmlTokenizer& tokenizer);
    // How much deeper than the current element the token can reach: its own element or
    // text, the elements it implies and those it reopens.
    size_t GrowthAtMost(const Token& token) const;
    // The most the token can add to the open elements' layout weight.
    size_t WeightAtMost(const Token& token) const;
    // Whether the text that follows is the raw content of a script, style, title or the like.
    bool ReadsRawText() const { return m_mode == Mode::Text; }
    const WebHtmlOpenElements& Open() const { return m_open; }

  private:
    using Space = WebHtmlOpenElements::Space;
    using Scope = WebHtmlOpenElements::Scope;
    // In the order a page passes them up to its body.
    enum class Mode : uint8_t {
        Initial,
        BeforeHtml,
        BeforeHead,
        InHead,
        InHeadNoscript,
        AfterHead,
        InBody,
        Text,
        InTable,
        InCaption,
        InColumnGroup,
        InTableBody,
        InRow,
        InCell,
        InSelect,
        InSelectInTable,
        AfterBody,
        AfterAfterBody,
    };
    enum class Quirks : uint8_t { Yes, No, Unknown };

    // One token as the tree construction sees it.
    struct Step {
        const Token& token;
        Tag tag;
        bool whitespace;
        std::string_view text;
    };

    uint32_t Push(const Step& step);
    void InsertVoid(const Step& step);
    void Raw(const Step& step, WebHtmlTokenizer::Content content, WebHtmlTokenizer& tokenizer);
    void CloseCell();
    void ResetMode();
    bool UsesForeignRules(const Step& step) const;
    void TakeDoctype(const Token& token);

    // Each returns false when the token is to be read again in the (changed) mode.
    bool TakeInMode(const Step& step, WebHtmlTokenizer& tokenizer);
    bool TakeForeign(const Step& step, WebHtmlTokenizer& tokenizer);
    bool TakeBeforeBody(const Step& step, WebHtmlTokenizer& tokenizer);
    bool TakeInHead(const Step& step, WebHtmlTokenizer& tokenizer);
    bool TakeInBody(const Step& step, WebHtmlTokenizer& tokenizer);
    bool TakeStartInBody(const Step& step, WebHtmlTokenizer& tokenizer);
    bool TakeEndInBody(const Step& step);
    bool TakeAfterBody(const Step& step, WebHtmlTokenizer& tokenizer);
    // In WebHtmlTreeTables.cpp.
    bool TakeInTable(const Step& step, WebHtmlTokenizer& tokenizer);
    bool TakeInTableParts(const Step& step, WebHtmlTokenizer& tokenizer);
    bool TakeInCell(const Step& step, WebHtmlTokenizer& tokenizer);
    bool TakeInSelect(const Step& step, WebHtmlTokenizer& tokenizer);

    WebHtmlOpenElements m_open;
    Mode m_mode = Mode::Initial;
    Mode m_original = Mode::InBody;
    Quirks m_quirks = Quirks::Yes;
    // The form element pointer.
    uint32_t m_form = 0;
    bool m_formSet = false;
    // The head element pointer.
    uint32_t m_head = 0;
    bool m_headMade = false;
};

} // namespace ui
} // namespace port
