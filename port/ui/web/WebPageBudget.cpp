#include "port/ui/web/WebPageBudget.h"

#include "port/ui/web/WebHtmlTags.h"
#include "port/ui/web/WebHtmlTokenizer.h"
#include "port/ui/web/WebHtmlTree.h"

#include <algorithm>

#include <string_view>

namespace port {
namespace ui {
namespace {

using Tag = WebHtmlTags::Tag;
using Token = WebHtmlTokenizer::Token;
using Kind = WebHtmlTokenizer::Kind;
using Content = WebHtmlTokenizer::Content;

// The parser's work on a token beside looking through elements: about that of eight.
constexpr size_t kTokenWork = 8;

// litehtml makes an element of each word of a text, of each space in it and of each
// CJK ideograph (U+4E00 to U+9FCC) in it, whatever element holds the text. A character
// reference may stand for a space: each starts an element here.
class TextElements {
  public:
    explicit TextElements(std::string_view text) : m_text(text) {}

    // The length of the longest start of the text with at most `most` elements.
    size_t LengthWithin(size_t most) const
    {
        size_t count = 0;
        return Walk(most, &count);
    }
    size_t Count() const
    {
        size_t count = 0;
        Walk(m_text.size(), &count);
        return count;
    }

  private:
    size_t Walk(size_t most, size_t* count) const
    {
        bool inWord = false;
        for (size_t i = 0; i < m_text.size(); ++i) {
            const char c = m_text[i];
            const size_t length = IdeographAt(i);
            const bool alone = WebHtmlTokenizer::IsSpace(c) || length > 0;
            if (alone || c == '&' || !inWord) {
                if (*count == most)
                    return i;
                ++*count;
            }
            inWord = !alone;
            if (length > 0)
                i += length - 1;
        }
        return m_text.size();
    }

    // The length of the UTF-8 ideograph at `at`; 0 for none.
    size_t IdeographAt(size_t at) const
    {
        if (m_text.size() - at < 3)
            return 0;
        const auto byte = [this, at](size_t i) { return static_cast<unsigned char>(m_text[at + i]); };
        if ((byte(0) & 0xF0) != 0xE0 || (byte(1) & 0xC0) != 0x80 || (byte(2) & 0xC0) != 0x80)
            return 0;
        const unsigned code = ((byte(0) & 0x0Fu) << 12) | ((byte(1) & 0x3Fu) << 6) | (byte(2) & 0x3Fu);
        return code >= 0x4E00 && code <= 0x9FCC ? 3 : 0;
    }

    std::string_view m_text;
};

// An element left out with what it holds: its tokens are skipped up to its end tag, found
// by counting the start and end tags of its name. The parser never sees them, so they are
// read here only far enough to find that end.
class SkippedElement {
  public:
    void Begin(const std::string& name)
    {
        m_name = name;
        m_open = 1;
    }
    bool Active() const { return m_open > 0; }

    void Take(const Token& token, WebHtmlTokenizer& tokenizer)
    {
        if (token.kind == Kind::StartTag) {
            if (token.name == m_name)
                ++m_open;
            EnterContent(token, tokenizer);
        } else if (token.kind == Kind::EndTag && token.name == m_name) {
            --m_open;
        }
    }

  private:
    static void EnterContent(const Token& token, WebHtmlTokenizer& tokenizer)
    {
        switch (WebHtmlTags::Of(token.name)) {
        case Tag::Script:
            tokenizer.Enter(Content::Script, token.name);
            break;
        case Tag::Style:
        case Tag::Xmp:
        case Tag::Iframe:
        case Tag::Noembed:
        case Tag::Noframes:
            tokenizer.Enter(Content::Rawtext, token.name);
            break;
        case Tag::Title:
        case Tag::Textarea:
            tokenizer.Enter(Content::Rcdata, token.name);
            break;
        case Tag::Plaintext:
            tokenizer.Enter(Content::Plaintext, token.name);
            break;
        default:
            break;
        }
    }

    std::string m_name;
    size_t m_open = 0;
};

// One pass over the page.
class Pass {
  public:
    explicit Pass(std::string_view page) : m_page(page), m_tokenizer(page) { m_kept.reserve(page.size()); }

    WebPageBudget::Result Run()
    {
        Token token;
        bool stopped = false;
        while (!stopped && m_tokenizer.Next(&token)) {
            if (m_skipped.Active())
                m_skipped.Take(token, m_tokenizer);
            else
                stopped = !Take(token);
            m_end = token.end;
        }
        WebPageBudget::Result result;
        if (stopped)
            m_kept += m_tree.Open().ClosingTags();
        else
            m_kept.append(m_page.substr(m_end));
        result.page = std::move(m_kept);
        result.cut = m_cut;
        return result;
    }

  private:
    // Keeps the token or leaves it out (with its element); false to stop the page there.
    bool Take(const Token& token)
    {
        // The parser takes the token (and records an error for one out of place), looks
        // through what is open, compares formatting elements (attribute by attribute) and each
        // attribute of a tag with the others.
        const size_t attributes = token.attributes.size();
        m_work += kTokenWork + m_tree.Open().Size() + m_tree.Open().ActiveCount() * (1 + attributes) +
                  attributes * attributes;
        if (m_work > WebPageBudget::kMaxParserWork)
            return Stop(WebPageBudget::kCutWork);
        const WebHtmlTree::Followed followed = m_tree.Follows(token, m_page);
        if (followed == WebHtmlTree::Followed::NotFromHere)
            return Stop(WebPageBudget::kCutUnfollowed);
        if (followed == WebHtmlTree::Followed::WithoutElement)
            return Skip(token, WebPageBudget::kCutUnfollowed);
        const Tag tag = WebHtmlTags::Of(token.name);
        const bool text = token.kind == Kind::Text && !m_tree.ReadsRawText();
        // Start tags, text and the end tags the parser reads as elements ("</p>", "</br>").
        const bool makes =
            token.kind == Kind::StartTag || text || (token.kind == Kind::EndTag && (tag == Tag::P || tag == Tag::Br));
        const size_t growth = m_tree.GrowthAtMost(token);
        if (makes && m_tree.Open().Depth() + growth > WebPageBudget::kMaxDepth)
            return Skip(token, WebPageBudget::kCutDeep);
        if (token.kind == Kind::StartTag && tag == Tag::Table && m_tree.Open().Tables() >= WebPageBudget::kMaxTables)
            return Skip(token, WebPageBudget::kCutTables);
        const TextElements words(m_page.substr(token.begin, token.end - token.begin));
        const size_t weight = m_tree.Open().Weight();
        const size_t items = token.kind == Kind::Text ? words.Count() : 0;
        const size_t made = m_tree.WeightAtMost(token);
        if (Elements() + items * weight + made > WebPageBudget::kMaxElements) {
            const size_t room =
                (WebPageBudget::kMaxElements - std::min(WebPageBudget::kMaxElements, Elements() + made)) / weight;
            if (items > 0 && room > 0)
                Keep(token, token.begin + words.LengthWithin(room));
            return Stop(WebPageBudget::kCutElements);
        }
        m_items += items * weight;
        Keep(token, token.end);
        // An adoption that moves misnested elements under a deeper one, or copies them, can
        // pass a limit no token shows beforehand.
        if (m_tree.Open().Deepest() > WebPageBudget::kMaxDepth)
            return Stop(WebPageBudget::kCutDeep);
        if (Elements() > WebPageBudget::kMaxElements)
            return Stop(WebPageBudget::kCutElements);
        return true;
    }

    // The elements, words and spaces so far, weighed by the tables around them.
    size_t Elements() const { return m_tree.Open().LayoutWeight() + m_items; }

    void Keep(const Token& token, size_t end)
    {
        m_kept.append(m_page.substr(token.begin, end - token.begin));
        Token kept = token;
        kept.end = end;
        m_tree.Take(kept, m_page, m_tokenizer);
    }

    // Leaves the token out, and the element it opens with all it holds.
    bool Skip(const Token& token, unsigned cut)
    {
        m_cut |= cut;
        const Tag tag = WebHtmlTags::Of(token.name);
        if (token.kind == Kind::StartTag && !WebHtmlTags::IsVoid(tag) && tag != Tag::Isindex)
            m_skipped.Begin(token.name);
        return true;
    }

    bool Stop(unsigned cut)
    {
        m_cut |= cut;
        return false;
    }

    std::string_view m_page;
    WebHtmlTokenizer m_tokenizer;
    WebHtmlTree m_tree;
    SkippedElement m_skipped;
    std::string m_kept;
    // Where the last token read ended.
    size_t m_end = 0;
    // Words and spaces kept, weighed.
    size_t m_items = 0;
    size_t m_work = 0;
    unsigned m_cut = WebPageBudget::kCutNothing;
};

} // namespace

WebPageBudget::Result WebPageBudget::Apply(const std::string& page)
{
    // The parser reads up to the first NUL.
    const std::string_view read(page.c_str());
    Result result = Pass(read).Run();
    if (result.cut == kCutNothing)
        result.page = page;
    return result;
}

std::string WebPageBudget::Describe(unsigned cut)
{
    const struct {
        unsigned flag;
        std::string text;
    } kinds[] = {
        {kCutDeep, "the elements nested deeper than " + std::to_string(kMaxDepth) + " levels"},
        {kCutTables, "the tables nested in " + std::to_string(kMaxTables) + " tables"},
        {kCutElements, "the page past " + std::to_string(kMaxElements) + " elements and words"},
        {kCutWork, "the page past " + std::to_string(kMaxParserWork) + " steps of the parser's work"},
        {kCutUnfollowed, "template, frameset and isindex elements, or the page past a table in a paragraph"},
    };
    std::string text;
    for (const auto& kind : kinds) {
        if (!(cut & kind.flag))
            continue;
        if (!text.empty())
            text += ", ";
        text += kind.text;
    }
    return text;
}

} // namespace ui
} // namespace port
