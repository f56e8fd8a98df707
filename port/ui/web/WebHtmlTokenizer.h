#pragma once
// Splits a page into the tokens litehtml's HTML parser (gumbo) reads from it: start and end
// tags with their attributes, comments, doctypes and runs of text, each with the bytes it
// spans. Quoted attribute values, the ways a comment ends, script text with its escapes and
// the other raw texts end exactly where the parser's tokenizer ends them, so the bytes
// between two tokens are the same for both. Which content follows a start tag (raw text,
// script, plain text) and whether "<![CDATA[" opens a section are the tree's decisions: the
// caller tells them. Attribute values keep their character references. Linear in the page's
// length.
// Contract: stateless apart from the position; any thread.

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace port {
namespace ui {

class WebHtmlTokenizer {
  public:
    enum class Kind { StartTag, EndTag, Comment, Doctype, Text };
    // What follows a start tag.
    enum class Content { Markup, Rcdata, Rawtext, Script, Plaintext };

    struct Token {
        Kind kind = Kind::Text;
        size_t begin = 0;
        size_t end = 0;
        // Tags: the lower-case name; doctypes: what stands between "<!DOCTYPE" and ">".
        std::string name;
        // The first of each name, as the parser keeps them.
        std::vector<std::pair<std::string, std::string>> attributes;
        bool selfClosing = false;
    };

    explicit WebHtmlTokenizer(std::string_view page) : m_page(page) {}

    // The next token; false at the end of the page (a tag cut off by the end is no token).
    bool Next(Token* token);
    // The content after the start tag just read, which `name` ends.
    void Enter(Content content, std::string_view name);
    // Whether the tree's current element is SVG or MathML content, where CDATA sections open.
    void SetForeign(bool foreign) { m_foreign = foreign; }
    size_t Position() const { return m_at; }

    // The value of a token's attribute; null without one.
    static const std::string* Attribute(const Token& token, std::string_view name);
    static bool IsSpace(char c);
    // Whether the texts are the same but for ASCII case.
    static bool SameIgnoringCase(std::string_view a, std::string_view b);

  private:
    char At(size_t at) const { return at < m_page.size() ? m_page[at] : '\0'; }
    bool StartsAt(size_t at, std::string_view text, bool ignoreCase) const;
    bool ReadMarkup(Token* token);
    // Reads the tag whose name starts at `at`; false when the page ends inside it.
    bool ReadTag(size_t at, Token* token);
    size_t ReadAttributes(size_t at, Token* token) const;
    size_t CommentEnd(size_t at) const;
    size_t RawTextEnd(size_t at) const;
    size_t ScriptEnd(size_t at) const;
    // Whether an end tag of the raw text's element starts at `at` ("</name" and a delimiter).
    bool EndsRawText(size_t at) const;
    bool ReadContent(Token* token);

    std::string_view m_page;
    size_t m_at = 0;
    Content m_content = Content::Markup;
    std::string m_rawName;
    bool m_foreign = false;
};

} // namespace ui
} // namespace port
