/*
 * Cuts an HTML page into tokens, each a byte range of the page with a kind and, for tags, a
 * lower-case name and attributes. Next is the driver: it reads raw content first if a mode is set,
 * then markup where a "<" really opens some, and otherwise text up to the next such "<". The
 * position in the page is shared by the readers and moves forward only. After a start tag whose
 * content is not markup, Enter must be called before the following Next, or that content is split
 * into tags.
 */
#include "port/ui/web/WebHtmlTokenizer.h"

#include <algorithm>

#include <unordered_set>

namespace port {
namespace ui {
namespace {

// Means both "not found" in a search and "the page ended inside the tag" from ReadAttributes.
constexpr size_t kNone = std::string_view::npos;

bool IsLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Changes ASCII letters only, so the bytes of UTF-8 sequences pass through untouched.
char Lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Whether an end tag name in script text is "script": the name read so far, held short.
class ScriptName {
  public:
    void Clear() { m_name.clear(); }
    void Add(char c)
    {
        // Keeps up to seven letters, one more than "script" has. With a limit of six, "scripts"
        // would be cut to "script" and match; the seventh letter makes it differ, and later ones
        // can be dropped.
        if (m_name.size() <= kLength)
            m_name += Lower(c);
    }
    bool IsScript() const { return m_name == "script"; }

  private:
    static constexpr size_t kLength = 6;
    std::string m_name;
};

} // namespace

bool WebHtmlTokenizer::IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r';
}

bool WebHtmlTokenizer::SameIgnoringCase(std::string_view a, std::string_view b)
{
    // The sizes are compared first because std::equal reads as many bytes from b as a has.
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return Lower(x) == Lower(y); });
}

// Null means the attribute is absent, while an empty string means it has no value. Names are
// stored in lower case, so ask in lower case. The pointer leads into the token and is lost when
// Next refills it.
const std::string* WebHtmlTokenizer::Attribute(const Token& token, std::string_view name)
{
    for (const auto& attribute : token.attributes)
        if (attribute.first == name)
            return &attribute.second;
    return nullptr;
}

// The mode serves one read, as ReadContent resets it. The name is copied, and must be in lower
// case because only the page's side of the comparison is lowered.
void WebHtmlTokenizer::Enter(Content content, std::string_view name)
{
    m_content = content;
    m_rawName.assign(name.begin(), name.end());
}

bool WebHtmlTokenizer::StartsAt(size_t at, std::string_view text, bool ignoreCase) const
{
    // The first test keeps the subtraction from wrapping round when the position is past the end.
    if (at > m_page.size() || m_page.size() - at < text.size())
        return false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = m_page[at + i];
        if (ignoreCase ? Lower(c) != text[i] : c != text[i])
            return false;
    }
    return true;
}

bool WebHtmlTokenizer::Next(Token* token)
{
    auto startsMarkup = [this](size_t at) {
        const char next = At(at + 1);
        return IsLetter(next) || next == '!' || next == '/' || next == '?';
    };
    // "</>" is no token: the parser counts its bytes to the next one.
    const size_t begin = m_at;
    for (;;) {
        *token = Token();
        if (m_at >= m_page.size())
            return false;
        if (m_content != Content::Markup && ReadContent(token))
            return true;
        if (m_page[m_at] == '<' && startsMarkup(m_at)) {
            if (StartsAt(m_at, "</>", false)) {
                // Only the position moves; the start taken before the loop stays. In "</>ab" the
                // text token therefore runs from 0 to 5.
                m_at += 3;
                continue;
            }
            if (!ReadMarkup(token))
                return false;
        } else {
            // Takes the first byte unseen, so a "<" that opens nothing still moves the position
            // on. "a < b<i>" gives one text token from 0 to 5.
            size_t end = m_at + 1;
            while ((end = m_page.find('<', end)) != kNone && !startsMarkup(end))
                ++end;
            token->kind = Kind::Text;
            token->end = end == kNone ? m_page.size() : end;
            m_at = token->end;
        }
        token->begin = begin;
        return true;
    }
}

bool WebHtmlTokenizer::ReadContent(Token* token)
{
    const Content content = m_content;
    // Reset before reading, so the end tag that follows is read as markup.
    m_content = Content::Markup;
    size_t end = m_page.size();
    if (content == Content::Script)
        end = ScriptEnd(m_at);
    else if (content != Content::Plaintext)
        end = RawTextEnd(m_at);
    // Empty content makes no token: for "<script></script>" Next goes straight on to the end tag.
    if (end == m_at)
        return false;
    token->kind = Kind::Text;
    token->begin = m_at;
    token->end = end;
    m_at = end;
    return true;
}

bool WebHtmlTokenizer::ReadMarkup(Token* token)
{
    const size_t at = m_at;
    token->begin = at;
    // Up to and past the next '>' (or to the end).
    auto through = [this](size_t from, std::string_view close) {
        const size_t found = m_page.find(close, from);
        return found == kNone ? m_page.size() : found + close.size();
    };
    const char next = At(at + 1);
    token->kind = Kind::Comment;
    if (next == '!') {
        if (StartsAt(at + 2, "--", false)) {
            token->end = CommentEnd(at + 4);
        } else if (StartsAt(at + 2, "doctype", true)) {
            token->kind = Kind::Doctype;
            token->end = through(at + 9, ">");
            const size_t close = token->end > at + 9 && m_page[token->end - 1] == '>' ? token->end - 1 : token->end;
            // Keeps what lies between "doctype" and ">" as written: "<!DOCTYPE html>" gives "
            // html", with its space. If the page ends first, the name runs to the end.
            token->name.assign(m_page.substr(at + 9, close - (at + 9)));
        } else if (m_foreign && StartsAt(at + 2, "[CDATA[", false)) {
            // Only in foreign content; elsewhere the same bytes are a comment that stops at the
            // first ">". The range includes the "<![CDATA[" and "]]>" marks.
            token->kind = Kind::Text;
            token->end = through(at + 9, "]]>");
        } else {
            token->end = through(at + 2, ">");
        }
    } else if (next == '/') {
        if (IsLetter(At(at + 2))) {
            token->kind = Kind::EndTag;
            if (!ReadTag(at + 2, token))
                return false;
        } else if (at + 2 >= m_page.size()) {
            token->kind = Kind::Text;
            token->end = m_page.size();
        } else {
            token->end = through(at + 2, ">");
        }
    } else if (next == '?') {
        token->end = through(at + 1, ">");
    } else {
        token->kind = Kind::StartTag;
        if (!ReadTag(at + 1, token))
            return false;
    }
    m_at = token->end;
    return true;
}

// Appends to the name, so it needs the fresh token Next provides. If the page ends inside the tag,
// the position goes to the end and the tag is dropped.
bool WebHtmlTokenizer::ReadTag(size_t at, Token* token)
{
    size_t end = at;
    while (end < m_page.size() && !IsSpace(m_page[end]) && m_page[end] != '/' && m_page[end] != '>')
        token->name += Lower(m_page[end++]);
    end = end < m_page.size() ? ReadAttributes(end, token) : kNone;
    if (end == kNone) {
        m_at = m_page.size();
        return false;
    }
    token->end = end;
    return true;
}

size_t WebHtmlTokenizer::ReadAttributes(size_t at, Token* token) const
{
    enum class State {
        BeforeName,
        Name,
        AfterName,
        BeforeValue,
        DoubleQuoted,
        SingleQuoted,
        Unquoted,
        AfterValue,
        SelfClosing
    };
    State state = State::BeforeName;
    std::string name;
    std::string value;
    bool open = false;
    std::unordered_set<std::string> names;
    auto finish = [&]() {
        // The first of two equal names wins: "a=1 A=2" keeps only "1".
        if (open && names.insert(name).second)
            token->attributes.emplace_back(name, value);
        open = false;
        name.clear();
        value.clear();
    };
    auto begin = [&](char c) {
        // An attribute is stored only when the next one begins or the tag ends, since "=" may
        // still follow its name after spaces.
        finish();
        open = true;
        name += Lower(c);
        state = State::Name;
    };
    for (size_t i = at; i < m_page.size(); ++i) {
        const char c = m_page[i];
        const bool space = IsSpace(c);
        switch (state) {
        case State::BeforeName:
            if (c == '/')
                state = State::SelfClosing;
            else if (c == '>')
                return finish(), i + 1;
            else if (!space)
                begin(c);
            break;
        case State::Name:
        case State::AfterName:
            if (space)
                state = State::AfterName;
            else if (c == '/')
                state = State::SelfClosing;
            else if (c == '=')
                state = State::BeforeValue;
            else if (c == '>')
                return finish(), i + 1;
            else if (state == State::Name)
                name += Lower(c);
            else
                begin(c);
            break;
        case State::BeforeValue:
            if (c == '"')
                state = State::DoubleQuoted;
            else if (c == '\'')
                state = State::SingleQuoted;
            else if (c == '>')
                return finish(), i + 1;
            else if (!space)
                value += c, state = State::Unquoted;
            break;
        case State::DoubleQuoted:
        case State::SingleQuoted:
            if (c == (state == State::DoubleQuoted ? '"' : '\''))
                state = State::AfterValue;
            else
                value += c;
            break;
        // A "/" belongs to the value here, so "<a href=x/>" has the value "x/" and is not
        // self-closing.
        case State::Unquoted:
            if (space)
                state = State::BeforeName;
            else if (c == '>')
                return finish(), i + 1;
            else
                value += c;
            break;
        case State::AfterValue:
        case State::SelfClosing:
            if (c == '>') {
                // Needs ">" directly after the "/": "<br / >" does not count as self-closing.
                token->selfClosing = state == State::SelfClosing;
                return finish(), i + 1;
            }
            if (state == State::AfterValue && c == '/') {
                state = State::SelfClosing;
            } else {
                // Anything else starts over before an attribute name, with this byte.
                state = State::BeforeName;
                // Steps back so the loop reads this byte again, as the start of a name or as
                // another "/".
                if (!space)
                    --i;
            }
            break;
        }
    }
    return kNone;
}

// A search for "-->" would not do, since "<!-->", "<!--->" and an ending "--!>" close a comment
// too. Unclosed, it runs to the end of the page.
size_t WebHtmlTokenizer::CommentEnd(size_t at) const
{
    enum class State { Start, StartDash, Text, EndDash, End, Bang };
    State state = State::Start;
    for (size_t i = at; i < m_page.size(); ++i) {
        const char c = m_page[i];
        switch (state) {
        case State::Start:
        case State::StartDash:
            if (c == '>')
                return i + 1;
            state = c != '-' ? State::Text : state == State::Start ? State::StartDash : State::End;
            break;
        case State::Text:
            if (c == '-')
                state = State::EndDash;
            break;
        case State::EndDash:
            state = c == '-' ? State::End : State::Text;
            break;
        case State::End:
            if (c == '>')
                return i + 1;
            state = c == '!' ? State::Bang : c == '-' ? State::End : State::Text;
            break;
        case State::Bang:
            if (c == '>')
                return i + 1;
            state = c == '-' ? State::EndDash : State::Text;
            break;
        }
    }
    return m_page.size();
}

// The byte after the name must end it, so "</titles>" does not close "title", nor does "</title"
// at the very end of the page.
bool WebHtmlTokenizer::EndsRawText(size_t at) const
{
    if (!StartsAt(at, "</", false) || !StartsAt(at + 2, m_rawName, true))
        return false;
    const size_t after = at + 2 + m_rawName.size();
    return after < m_page.size() && (IsSpace(m_page[after]) || m_page[after] == '/' || m_page[after] == '>');
}

size_t WebHtmlTokenizer::RawTextEnd(size_t at) const
{
    for (size_t i = m_page.find('<', at); i != kNone; i = m_page.find('<', i + 1))
        if (EndsRawText(i))
            return i;
    return m_page.size();
}

size_t WebHtmlTokenizer::ScriptEnd(size_t at) const
{
    // The script data states: a "<!--" escape, and inside it a "<script" that escapes
    // twice, hide later end tags.
    enum class State {
        Data,
        Less,
        EscapeStart,
        EscapeStartDash,
        Escaped,
        EscapedDash,
        EscapedDashDash,
        EscapedLess,
        DoubleStart,
        Double,
        DoubleDash,
        DoubleDashDash,
        DoubleLess,
        DoubleEnd
    };
    // For "<!--<script></script>--></script>" the first end tag only goes from Double back to
    // Escaped, "-->" returns to Data, and the result is 24, the "<" of the last end tag.
    State state = State::Data;
    ScriptName name;
    for (size_t i = at; i < m_page.size(); ++i) {
        const char c = m_page[i];
        const bool delimiter = IsSpace(c) || c == '/' || c == '>';
        switch (state) {
        case State::Data:
            if (c == '<')
                state = State::Less;
            break;
        case State::Less:
            if (c == '/' && EndsRawText(i - 1))
                return i - 1;
            state = c == '!' ? State::EscapeStart : c == '<' ? State::Less : State::Data;
            break;
        case State::EscapeStart:
        case State::EscapeStartDash:
            // The second dash enters EscapedDashDash, not Escaped, so that "<!-->" closes at once.
            if (c == '-')
                state = state == State::EscapeStart ? State::EscapeStartDash : State::EscapedDashDash;
            else
                state = c == '<' ? State::Less : State::Data;
            break;
        case State::Escaped:
        case State::EscapedDash:
        case State::EscapedDashDash:
            if (c == '<')
                state = State::EscapedLess;
            else if (c == '-')
                state = state == State::Escaped ? State::EscapedDash : State::EscapedDashDash;
            else if (c == '>' && state == State::EscapedDashDash)
                state = State::Data;
            else
                state = State::Escaped;
            break;
        case State::EscapedLess:
            // A single escape hides nothing: a matching end tag still ends the script here, unlike
            // in the Double states.
            if (c == '/' && EndsRawText(i - 1))
                return i - 1;
            if (IsLetter(c)) {
                name.Clear();
                name.Add(c);
                state = State::DoubleStart;
            } else {
                state = c == '<' ? State::EscapedLess : c == '-' ? State::EscapedDash : State::Escaped;
            }
            break;
        case State::DoubleStart:
            if (delimiter)
                state = name.IsScript() ? State::Double : State::Escaped;
            else if (IsLetter(c))
                name.Add(c);
            else
                state = c == '<' ? State::EscapedLess : c == '-' ? State::EscapedDash : State::Escaped;
            break;
        case State::Double:
        case State::DoubleDash:
        case State::DoubleDashDash:
            if (c == '<')
                state = State::DoubleLess;
            else if (c == '-')
                state = state == State::Double ? State::DoubleDash : State::DoubleDashDash;
            else if (c == '>' && state == State::DoubleDashDash)
                state = State::Data;
            else
                state = State::Double;
            break;
        case State::DoubleLess:
            if (c == '/') {
                // Cleared because it still holds the name that led into the Double states.
                name.Clear();
                state = State::DoubleEnd;
            } else {
                state = c == '<' ? State::DoubleLess : c == '-' ? State::DoubleDash : State::Double;
            }
            break;
        case State::DoubleEnd:
            if (delimiter)
                state = name.IsScript() ? State::Escaped : State::Double;
            else if (IsLetter(c))
                name.Add(c);
            else
                state = c == '<' ? State::DoubleLess : c == '-' ? State::DoubleDash : State::Double;
            break;
        }
    }
    return m_page.size();
}

} // namespace ui
} // namespace port
