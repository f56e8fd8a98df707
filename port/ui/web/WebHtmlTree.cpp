/*
 * Tracks how the parser's tree construction would place each token, holding the open elements and
 * formatting list in m_open and the current rules in m_mode. A token enters through Take, which
 * picks the SVG and MathML rules or those of the mode; a handler returns true when it is done with
 * the token and false when it changed the state and the token must be read again. The tree's
 * decisions flow back to the tokenizer through Enter and SetForeign, so a token has to be taken
 * before the next one is read. Follows, GrowthAtMost and WeightAtMost are const and judge a token
 * against the state as it stands, so they are of use only before that token is taken.
 */
#include "port/ui/web/WebHtmlTree.h"

#include <algorithm>

#include <cctype>
#include <utility>

namespace port {
namespace ui {
namespace {

using Tag = WebHtmlTags::Tag;
using Content = WebHtmlTokenizer::Content;
using Kind = WebHtmlTokenizer::Kind;
using Space = WebHtmlOpenElements::Space;
using Scope = WebHtmlOpenElements::Scope;

// A token is read again at most this often as the modes hand it on.
constexpr int kMostReadings = 16;
// Beside what it reopens, a token makes at most html, head, body and itself.
constexpr size_t kMostImplied = 4;

// The name the parser matches an SVG or MathML element or end tag by, from the token's text:
// all that stands between "</" and ">" when it starts with "</" (as a start tag does that
// follows "</>"), else the name up to a space or "/".
std::string_view OriginalName(std::string_view text)
{
    // "</g>" has four characters, so substr(2, 1) gives "g". A space before the bracket is kept:
    // "</g >" gives "g ", which is not the same name.
    if (text.size() >= 3 && text[1] == '/')
        return text.substr(2, text.size() - 3);
    // Both brackets are cut off by count, so the text must hold at least the two of them; with
    // fewer, size() - 2 would wrap around. "<svg/>" leaves "svg/" and the loop stops at the slash,
    // giving "svg".
    const std::string_view inside = text.substr(1, text.size() - 2);
    size_t end = 0;
    while (end < inside.size() && !std::isspace(static_cast<unsigned char>(inside[end])) && inside[end] != '/')
        ++end;
    return inside.substr(0, end);
}

// Empty text counts as all space, as std::all_of is true for an empty range.
bool AllSpace(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), WebHtmlTokenizer::IsSpace);
}

} // namespace

// The returned number identifies the element for later: m_head and m_form keep it to find the same
// element again after the stack has changed.
uint32_t WebHtmlTree::Push(const Step& step)
{
    return m_open.Push(step.token, step.tag, Space::Html);
}

void WebHtmlTree::InsertVoid(const Step& step)
{
    // The parser keeps no attributes of an end tag it reads as an element.
    m_open.InsertVoid(step.token.kind == Kind::StartTag ? step.token.attributes.size() : 0);
}

// The marker bounds the formatting elements opened inside the cell. Clearing the list up to it
// keeps Reconstruct from opening them again in the next cell. Afterwards the row is the context,
// hence the mode.
void WebHtmlTree::CloseCell()
{
    m_open.GenerateImpliedEndTags();
    m_open.PopUntilCell();
    m_open.ClearActiveToMarker();
    m_mode = Mode::InRow;
}

// Derives the mode from the open elements, innermost first, for when elements were popped and the
// mode before them is not known. The first element that decides ends the walk. With nothing open
// the loop does not run and the mode stays as it was.
void WebHtmlTree::ResetMode()
{
    for (size_t i = m_open.Size(); i-- > 0;) {
        const bool last = i == 0;
        // SVG and MathML elements decide nothing, even when their tag matches a case below. The
        // bottom element is let through so that the walk always ends in a mode.
        if (m_open.At(i).space != Space::Html && !last)
            continue;
        switch (m_open.At(i).tag) {
        case Tag::Select:
            m_mode = Mode::InSelect;
            // Looks for a table around the select. The index stops at 1, since the bottom element
            // is the root. With html, body, table, select open, i is 3 and j runs over 2 and finds
            // the table, so InSelectInTable is set.
            for (size_t j = i; j-- > 1;)
                if (m_open.Is(j, Tag::Table)) {
                    m_mode = Mode::InSelectInTable;
                    break;
                }
            return;
        case Tag::Td:
        case Tag::Th:
            // A cell at the very bottom has no row around it, so it leaves the switch and gets
            // InBody below.
            if (last)
                break;
            m_mode = Mode::InCell;
            return;
        case Tag::Tr:
            m_mode = Mode::InRow;
            return;
        case Tag::Tbody:
        case Tag::Thead:
        case Tag::Tfoot:
            m_mode = Mode::InTableBody;
            return;
        case Tag::Caption:
            m_mode = Mode::InCaption;
            return;
        case Tag::Colgroup:
            m_mode = Mode::InColumnGroup;
            return;
        case Tag::Table:
            m_mode = Mode::InTable;
            return;
        case Tag::Head:
            if (last)
                break;
            m_mode = Mode::InHead;
            return;
        case Tag::Body:
            m_mode = Mode::InBody;
            return;
        case Tag::Html:
            // With html as the nearest deciding element, neither head nor body is open. m_headMade
            // tells whether the head is still to come or already closed.
            m_mode = m_headMade ? Mode::AfterHead : Mode::BeforeHead;
            return;
        default:
            break;
        }
        if (last)
            m_mode = Mode::InBody;
    }
}

// Opens an element whose content is text up to its own end tag. The tokenizer must be told before
// it reads on, or it would split the content into tags. m_original has to be saved before m_mode
// is overwritten; Take restores it at the end tag.
void WebHtmlTree::Raw(const Step& step, Content content, WebHtmlTokenizer& tokenizer)
{
    Push(step);
    tokenizer.Enter(content, step.token.name);
    m_original = m_mode;
    m_mode = Mode::Text;
}

// Decides for one reading only: popping elements can change the answer, so Take asks again each
// time. Foreign rules need an SVG or MathML current element, and the exceptions below are the
// points where HTML may be nested inside one.
bool WebHtmlTree::UsesForeignRules(const Step& step) const
{
    if (m_open.Empty() || m_open.Current().space == Space::Html)
        return false;
    const WebHtmlOpenElements::Open& node = m_open.Current();
    const bool start = step.token.kind == Kind::StartTag;
    const bool text = step.token.kind == Kind::Text;
    // These MathML elements hold HTML text and elements, so start tags and text go by the mode.
    // mglyph and malignmark stay MathML, and end tags still go by the foreign rules, which close
    // the element by name.
    if (node.space == Space::MathMl && WebHtmlTags::OneOf(node.tag, {Tag::Mi, Tag::Mo, Tag::Mn, Tag::Ms, Tag::Mtext}) &&
        ((start && step.tag != Tag::Mglyph && step.tag != Tag::Malignmark) || text))
        return false;
    if (node.space == Space::MathMl && node.tag == Tag::AnnotationXml && start && step.tag == Tag::Svg)
        return false;
    // An integration point hands start tags and text to the HTML rules but not end tags, so that
    // its own end tag is still matched by TakeForeign.
    return !(node.htmlIntegration && (start || text));
}

// Tells beforehand whether taking the token would keep to the parser's tree. Tokens other than
// start tags always can be followed.
WebHtmlTree::Followed WebHtmlTree::Follows(const Token& token, std::string_view page) const
{
    if (token.kind != Kind::StartTag)
        return Followed::Yes;
    const Tag tag = WebHtmlTags::Of(token.name);
    const Step step{token, tag, false, page.substr(token.begin, token.end - token.begin)};
    // A tag that stays foreign simply becomes an SVG or MathML element, whatever its name, so the
    // checks below don't concern it. Font goes on to them because its attributes decide whether it
    // breaks out.
    if (UsesForeignRules(step) && !WebHtmlTags::BreaksOutOfForeignContent(tag) && tag != Tag::Font)
        return Followed::Yes;
    if (tag == Tag::Template || tag == Tag::Frameset || tag == Tag::Isindex)
        return Followed::WithoutElement;
    // Whether a table closes an open paragraph depends on the quirks the doctype sets.
    const bool bodyRules = m_mode == Mode::InBody || m_mode == Mode::InCaption || m_mode == Mode::InCell ||
                           m_mode == Mode::AfterBody || m_mode == Mode::AfterAfterBody;
    // With a doctype such as "html PUBLIC ..." the quirks are Unknown, and a table start tag while
    // a p is open could end up inside the p or after it. Without an open p in button scope both
    // readings agree, and the answer is Yes.
    const bool unknownQuirks =
        tag == Tag::Table && m_quirks == Quirks::Unknown && bodyRules && m_open.InScope(Tag::P, Scope::Button);
    return unknownQuirks ? Followed::NotFromHere : Followed::Yes;
}

// An upper bound on the elements one token can add, not an exact count. A td start tag directly in
// a table with nothing to reopen gives 1 + 0 + 2 + 0 = 3: the row group, the row and the cell.
size_t WebHtmlTree::GrowthAtMost(const Token& token) const
{
    // The token's own element (or text); html and body before the body; a table's row group
    // and row before a cell.
    const bool beforeBody = m_mode <= Mode::AfterHead;
    const bool inTable = m_mode == Mode::InTable || m_mode == Mode::InTableBody || m_mode == Mode::InRow;
    return 1 + (beforeBody ? 2 : 0) + (inTable && token.kind == Kind::StartTag ? 2 : 0) + m_open.ReconstructCount();
}

size_t WebHtmlTree::WeightAtMost(const Token& token) const
{
    // The sum bounds what the token can add, the factor is taken from the present stack. A tag
    // with two attributes and nothing to reopen gives (4 + 2 + 0) times Weight().
    return (kMostImplied + token.attributes.size() + m_open.ReconstructWeight()) * m_open.Weight();
}

// A doctype counts only as the first thing that matters. Once the mode has left Initial it is
// dropped and the quirks stay as they are.
void WebHtmlTree::TakeDoctype(const Token& token)
{
    if (m_mode != Mode::Initial)
        return;
    std::string_view rest = token.name;
    auto skipSpace = [&rest] {
        while (!rest.empty() && WebHtmlTokenizer::IsSpace(rest.front()))
            rest.remove_prefix(1);
    };
    skipSpace();
    size_t length = 0;
    while (length < rest.size() && !WebHtmlTokenizer::IsSpace(rest[length]))
        ++length;
    const bool html = WebHtmlTokenizer::SameIgnoringCase(rest.substr(0, length), "html");
    rest.remove_prefix(length);
    // The spaces after the name must go before the test for emptiness: " html " then leaves
    // nothing and means No, while " html PUBLIC ..." leaves text and means Unknown. An empty
    // doctype has no name to match and means Yes.
    skipSpace();
    m_quirks = !html ? Quirks::Yes : rest.empty() ? Quirks::No : Quirks::Unknown;
    m_mode = Mode::BeforeHtml;
}

void WebHtmlTree::Take(const Token& token, std::string_view page, WebHtmlTokenizer& tokenizer)
{
    if (token.kind == Kind::Doctype) {
        TakeDoctype(token);
        return;
    }
    if (token.kind == Kind::Comment) {
        // A comment is a childless node in whatever mode is current, so it changes neither the
        // mode nor the open elements.
        m_open.InsertVoid(0);
        return;
    }
    const std::string_view text = page.substr(token.begin, token.end - token.begin);
    const Step step{token, token.kind == Kind::Text ? Tag::Other : WebHtmlTags::Of(token.name),
                    token.kind == Kind::Text && AllSpace(text), text};
    // Inside raw text the tokenizer yields only text and the end tag that closes the element, so
    // the end tag's name needs no check. Text changes nothing here.
    if (m_mode == Mode::Text) {
        if (token.kind == Kind::EndTag) {
            m_open.Pop();
            m_mode = m_original;
        }
    } else {
        // Each false moves the state on and the same token is read by the new rules. A page that
        // starts with "<p>" takes six readings: Initial, BeforeHtml, BeforeHead, InHead and
        // AfterHead each hand it on, having made html, head and body, and InBody takes it. The
        // bound ends the loop even if modes should hand a token back and forth.
        for (int reading = 0; reading < kMostReadings; ++reading) {
            if (UsesForeignRules(step) ? TakeForeign(step, tokenizer) : TakeInMode(step, tokenizer))
                break;
        }
    }
    // Whether "<![CDATA[" opens a section depends on the element that is current now, so this must
    // be set after the token's pushes and pops and before the next token is read.
    tokenizer.SetForeign(m_open.CurrentIsForeign());
}

bool WebHtmlTree::TakeInMode(const Step& step, WebHtmlTokenizer& tokenizer)
{
    switch (m_mode) {
    case Mode::Initial:
        if (step.whitespace)
            return true;
        // Content before a doctype means the page has none, and that sets quirks. The token itself
        // is not used up.
        m_quirks = Quirks::Yes;
        m_mode = Mode::BeforeHtml;
        return false;
    case Mode::BeforeHtml:
    case Mode::BeforeHead:
    case Mode::AfterHead:
        return TakeBeforeBody(step, tokenizer);
    case Mode::InHead:
    case Mode::InHeadNoscript:
        return TakeInHead(step, tokenizer);
    case Mode::InBody:
    case Mode::Text:
        return TakeInBody(step, tokenizer);
    case Mode::InTable:
        return TakeInTable(step, tokenizer);
    case Mode::InCaption:
    case Mode::InColumnGroup:
    case Mode::InTableBody:
    case Mode::InRow:
        return TakeInTableParts(step, tokenizer);
    case Mode::InCell:
        return TakeInCell(step, tokenizer);
    case Mode::InSelect:
    case Mode::InSelectInTable:
        return TakeInSelect(step, tokenizer);
    case Mode::AfterBody:
    case Mode::AfterAfterBody:
        return TakeAfterBody(step, tokenizer);
    }
    return true;
}

// Call this only when UsesForeignRules holds: it reads the current element without checking for an
// empty stack.
bool WebHtmlTree::TakeForeign(const Step& step, WebHtmlTokenizer& tokenizer)
{
    const Kind kind = step.token.kind;
    if (kind == Kind::Text)
        return true;
    if (kind == Kind::StartTag) {
        // Font breaks out only with one of these three attributes; otherwise it becomes an
        // ordinary element of the SVG or MathML around it.
        const bool fontBreaksOut = step.tag == Tag::Font && (WebHtmlTokenizer::Attribute(step.token, "color") ||
                                                             WebHtmlTokenizer::Attribute(step.token, "face") ||
                                                             WebHtmlTokenizer::Attribute(step.token, "size"));
        if (WebHtmlTags::BreaksOutOfForeignContent(step.tag) || fontBreaksOut) {
            // Stops at an HTML element or a point where HTML may be nested, which are the places
            // UsesForeignRules answers false for a start tag. Returning false then has the tag
            // read by the mode's rules. With body, svg and g open, g and svg are popped and the
            // tag lands in body.
            while (!m_open.Empty() && m_open.Current().space != Space::Html && !m_open.Current().htmlIntegration &&
                   !(m_open.Current().space == Space::MathMl &&
                     WebHtmlTags::OneOf(m_open.Current().tag, {Tag::Mi, Tag::Mo, Tag::Mn, Tag::Ms, Tag::Mtext})))
                m_open.Pop();
            return false;
        }
        // A child takes the space of its parent, so everything below svg stays SVG. The name as
        // written is kept because the end tag is matched against it, not against the tag.
        m_open.Push(step.token, step.tag, m_open.Current().space, OriginalName(step.text));
        // Here "/>" really closes the element, unlike for HTML elements, where the body rules
        // leave it open.
        if (step.token.selfClosing)
            m_open.Pop();
        return true;
    }
    // An end tag closes the SVG or MathML element of its name, up to the nearest HTML
    // element, whose own rules then take it.
    const std::string_view name = OriginalName(step.text);
    // With html, body, svg, g open, "</svg>" misses g at 3, matches svg at 2 and pops down to a
    // size of 2. "</body>" misses both, reaches body at 1 and is passed to the mode's rules, with
    // g and svg still open at that point. The element at the bottom is never compared.
    for (size_t i = m_open.Size() - 1; i > 0;) {
        if (WebHtmlTokenizer::SameIgnoringCase(m_open.At(i).original, name)) {
            while (m_open.Size() > i)
                m_open.Pop();
            return true;
        }
        --i;
        if (m_open.At(i).space == Space::Html)
            return TakeInMode(step, tokenizer);
    }
    return true;
}

// Covers the three modes from before html to after the head. What is missing is made one element
// at a time, each step returning false, so that the next mode sees the token with its context in
// place.
bool WebHtmlTree::TakeBeforeBody(const Step& step, WebHtmlTokenizer& tokenizer)
{
    const Kind kind = step.token.kind;
    if (kind == Kind::Text && step.whitespace)
        return true;
    const bool start = kind == Kind::StartTag;
    // Only the first html tag makes an element. A later one is dropped here.
    if (start && step.tag == Tag::Html) {
        if (m_mode == Mode::BeforeHtml) {
            Push(step);
            m_mode = Mode::BeforeHead;
        }
        return true;
    }
    // These four end tags count as content and force the missing elements into being; other end
    // tags are dropped without a trace.
    const bool passingEnd =
        kind == Kind::EndTag && WebHtmlTags::OneOf(step.tag, {Tag::Head, Tag::Body, Tag::Html, Tag::Br});
    if (kind == Kind::EndTag && !passingEnd)
        return true;
    if (m_mode == Mode::BeforeHtml) {
        m_open.Push(Tag::Html, "html");
        m_mode = Mode::BeforeHead;
        return false;
    }
    if (m_mode == Mode::BeforeHead) {
        const bool head = start && step.tag == Tag::Head;
        // The number is kept for a made-up head as well, since the branch for late head content
        // below reopens the head by it. A real head tag is used up; for another token the head is
        // only implied and the token is read again.
        m_head = head ? Push(step) : m_open.Push(Tag::Head, "head");
        m_headMade = true;
        m_mode = Mode::InHead;
        return head;
    }
    // After the head.
    if (start && step.tag == Tag::Head)
        return true;
    if (start && step.tag == Tag::Body) {
        Push(step);
        m_mode = Mode::InBody;
        return true;
    }
    // Late head content goes into the head that is already closed. The head is put back under its
    // old number, TakeInHead adds the element, and the head is then taken out from beneath it:
    // after a title, html, head, title becomes html, title. RemoveAt is needed since a pop would
    // remove the title. The result of TakeInHead can be ignored, as it takes all the tags listed
    // here.
    if (start && WebHtmlTags::OneOf(step.tag, {Tag::Base, Tag::Basefont, Tag::Bgsound, Tag::Link, Tag::Meta,
                                               Tag::Menuitem, Tag::Noframes, Tag::Script, Tag::Style, Tag::Title})) {
        // The head takes it once more.
        m_open.Reopen({Tag::Head, Space::Html, false, m_head, m_open.At(0).depth + 1, "head", ""});
        TakeInHead(step, tokenizer);
        m_open.RemoveAt(m_open.IndexOf(m_head));
        return true;
    }
    m_open.Push(Tag::Body, "body");
    m_mode = Mode::InBody;
    return false;
}

// Serves the two head modes, and also the body and after-head rules for tags that behave alike
// there. Those callers pass only start tags that the switch takes, because a token that falls
// through pops the current element on the assumption that it is the head.
bool WebHtmlTree::TakeInHead(const Step& step, WebHtmlTokenizer& tokenizer)
{
    const Kind kind = step.token.kind;
    const bool start = kind == Kind::StartTag;
    if (start && step.tag == Tag::Html)
        return true;
    if (m_mode == Mode::InHeadNoscript) {
        if (kind == Kind::EndTag && step.tag == Tag::Noscript) {
            m_open.Pop();
            m_mode = Mode::InHead;
            return true;
        }
        // Tokens under headRules go on to the common code below. The others either vanish or close
        // the noscript and are read again as head content.
        const bool headRules = (kind == Kind::Text && step.whitespace) ||
                               (start && WebHtmlTags::OneOf(step.tag, {Tag::Basefont, Tag::Bgsound, Tag::Link,
                                                                       Tag::Meta, Tag::Noframes, Tag::Style}));
        const bool ignored = (start && WebHtmlTags::OneOf(step.tag, {Tag::Head, Tag::Noscript})) ||
                             (kind == Kind::EndTag && step.tag != Tag::Br);
        if (ignored)
            return true;
        if (!headRules) {
            m_open.Pop();
            m_mode = Mode::InHead;
            return false;
        }
    }
    if (kind == Kind::Text && step.whitespace)
        return true;
    if (start) {
        switch (step.tag) {
        case Tag::Base:
        case Tag::Basefont:
        case Tag::Bgsound:
        case Tag::Link:
        case Tag::Meta:
        case Tag::Menuitem:
            InsertVoid(step);
            return true;
        case Tag::Title:
            Raw(step, Content::Rcdata, tokenizer);
            return true;
        case Tag::Noscript:
            Push(step);
            m_mode = Mode::InHeadNoscript;
            return true;
        case Tag::Noframes:
        case Tag::Style:
            Raw(step, Content::Rawtext, tokenizer);
            return true;
        case Tag::Script:
            Raw(step, Content::Script, tokenizer);
            return true;
        case Tag::Head:
            return true;
        default:
            break;
        }
    } else if (kind == Kind::EndTag) {
        if (step.tag == Tag::Head) {
            m_open.Pop();
            m_mode = Mode::AfterHead;
            return true;
        }
        // Stray end tags are dropped. Those of body, html and br end the head like content does.
        if (!WebHtmlTags::OneOf(step.tag, {Tag::Body, Tag::Html, Tag::Br}))
            return true;
    }
    // Everything else ends the head: it is popped and the token read again after it.
    m_open.Pop();
    m_mode = Mode::AfterHead;
    return false;
}

bool WebHtmlTree::TakeInBody(const Step& step, WebHtmlTokenizer& tokenizer)
{
    switch (step.token.kind) {
    case Kind::StartTag:
        return TakeStartInBody(step, tokenizer);
    case Kind::EndTag:
        return TakeEndInBody(step);
    default:
        // Comments and doctypes never get this far, so this is text. Formatting elements closed by
        // an earlier block are opened again around it, for white space too.
        m_open.Reconstruct();
        return true;
    }
}

// The groups of tags are tested before the switch, so a tag in one of them never reaches its case.
// HTML elements are pushed whether or not the tag ends in "/>".
bool WebHtmlTree::TakeStartInBody(const Step& step, WebHtmlTokenizer& tokenizer)
{
    const Tag tag = step.tag;
    if (WebHtmlTags::ClosesParagraph(tag)) {
        m_open.ClosePIfInButtonScope();
        Push(step);
        return true;
    }
    if (WebHtmlTags::IsHeading(tag)) {
        m_open.ClosePIfInButtonScope();
        // Only a heading that is the current element is closed, so headings don't nest directly.
        // One with another element open inside it stays open.
        if (!m_open.Empty() && m_open.Current().space == Space::Html && WebHtmlTags::IsHeading(m_open.Current().tag))
            m_open.Pop();
        Push(step);
        return true;
    }
    // a and nobr are formatting too, but must first close an open one of their kind, which their
    // cases below do.
    if (WebHtmlTags::IsFormatting(tag) && tag != Tag::A && tag != Tag::Nobr) {
        m_open.Reconstruct();
        m_open.PushFormatting(step.token, step.tag);
        return true;
    }
    switch (tag) {
    case Tag::Html:
    case Tag::Body:
    case Tag::Caption:
    case Tag::Col:
    case Tag::Colgroup:
    case Tag::Frame:
    case Tag::Frameset:
    case Tag::Head:
    case Tag::Isindex:
    case Tag::Tbody:
    case Tag::Td:
    case Tag::Template:
    case Tag::Tfoot:
    case Tag::Th:
    case Tag::Thead:
    case Tag::Tr:
        return true;
    case Tag::Base:
    case Tag::Basefont:
    case Tag::Bgsound:
    case Tag::Link:
    case Tag::Meta:
    case Tag::Menuitem:
    case Tag::Noframes:
    case Tag::Script:
    case Tag::Style:
    case Tag::Title:
        return TakeInHead(step, tokenizer);
    case Tag::Pre:
    case Tag::Listing:
        m_open.ClosePIfInButtonScope();
        Push(step);
        return true;
    case Tag::Form:
        // Forms don't nest: while one is set, a further form tag is dropped. The end tag clears
        // the mark.
        if (m_formSet)
            return true;
        m_open.ClosePIfInButtonScope();
        m_form = Push(step);
        m_formSet = true;
        return true;
    case Tag::Li:
    case Tag::Dd:
    case Tag::Dt:
        // Closes the open item that the new one follows. The walk passes address, div and p, so
        // with ul, li, div open a new li closes the first. With ul, li, ul open it stops at the
        // inner ul and the new li nests. dd and dt close each other.
        for (size_t i = m_open.Size(); i-- > 0;) {
            const bool item = tag == Tag::Li ? m_open.Is(i, Tag::Li) : m_open.Is(i, Tag::Dd) || m_open.Is(i, Tag::Dt);
            if (item) {
                const Tag closed = m_open.At(i).tag;
                m_open.GenerateImpliedEndTags(closed);
                m_open.PopUntil(closed);
                break;
            }
            if (m_open.IsSpecialAt(i) && !m_open.Is(i, Tag::Address) && !m_open.Is(i, Tag::Div) &&
                !m_open.Is(i, Tag::P))
                break;
        }
        m_open.ClosePIfInButtonScope();
        Push(step);
        return true;
    case Tag::Plaintext:
        m_open.ClosePIfInButtonScope();
        Push(step);
        tokenizer.Enter(Content::Plaintext, step.token.name);
        return true;
    case Tag::Button:
        if (m_open.InScope(Tag::Button, Scope::Default)) {
            m_open.GenerateImpliedEndTags();
            m_open.PopUntil(Tag::Button);
        }
        m_open.Reconstruct();
        Push(step);
        return true;
    case Tag::A: {
        uint32_t listed = 0;
        if (m_open.Listed(Tag::A, &listed)) {
            m_open.Adopt(Tag::A, step.token.name);
            // An "a" the adoption left listed (the last) is taken out, as the parser does.
            if (m_open.Listed(Tag::A, &listed))
                m_open.Forget(listed);
        }
        m_open.Reconstruct();
        m_open.PushFormatting(step.token, step.tag);
        return true;
    }
    case Tag::Nobr:
        m_open.Reconstruct();
        // Scope is tested after the formatting elements are back, since a reopened nobr counts
        // too. The adoption may close others with it, hence the second Reconstruct.
        if (m_open.InScope(Tag::Nobr, Scope::Default)) {
            m_open.Adopt(step.tag, step.token.name);
            m_open.Reconstruct();
        }
        m_open.PushFormatting(step.token, step.tag);
        return true;
    case Tag::Applet:
    case Tag::Marquee:
    case Tag::Object:
        m_open.Reconstruct();
        Push(step);
        // The marker keeps formatting opened inside the element from leaking out. The end tag
        // clears the list back to it.
        m_open.PushMarker();
        return true;
    case Tag::Table:
        // Unknown is handled like No here. Follows answers NotFromHere where that choice would
        // matter.
        if (m_quirks != Quirks::Yes)
            m_open.ClosePIfInButtonScope();
        Push(step);
        m_mode = Mode::InTable;
        return true;
    case Tag::Area:
    case Tag::Br:
    case Tag::Embed:
    case Tag::Img:
    case Tag::Image:
    case Tag::Keygen:
    case Tag::Wbr:
    case Tag::Input:
        m_open.Reconstruct();
        InsertVoid(step);
        return true;
    case Tag::Param:
    case Tag::Source:
    case Tag::Track:
        InsertVoid(step);
        return true;
    case Tag::Hr:
        m_open.ClosePIfInButtonScope();
        InsertVoid(step);
        return true;
    case Tag::Textarea:
        Raw(step, Content::Rcdata, tokenizer);
        return true;
    case Tag::Xmp:
        m_open.ClosePIfInButtonScope();
        m_open.Reconstruct();
        Raw(step, Content::Rawtext, tokenizer);
        return true;
    case Tag::Iframe:
    case Tag::Noembed:
        Raw(step, Content::Rawtext, tokenizer);
        return true;
    case Tag::Select: {
        // Must be read before m_mode changes, as the kind of select mode depends on where the
        // select stood.
        const bool inTable = m_mode == Mode::InTable || m_mode == Mode::InCaption || m_mode == Mode::InTableBody ||
                             m_mode == Mode::InRow || m_mode == Mode::InCell;
        m_open.Reconstruct();
        Push(step);
        m_mode = inTable ? Mode::InSelectInTable : Mode::InSelect;
        return true;
    }
    case Tag::Optgroup:
    case Tag::Option:
        if (m_open.CurrentIs(Tag::Option))
            m_open.Pop();
        m_open.Reconstruct();
        Push(step);
        return true;
    case Tag::Rb:
    case Tag::Rtc:
    case Tag::Rp:
    case Tag::Rt:
        // rt and rp may stand inside an rtc, so that one is spared; rb and rtc close it.
        if (m_open.InScope(Tag::Ruby, Scope::Default))
            m_open.GenerateImpliedEndTags(tag == Tag::Rp || tag == Tag::Rt ? Tag::Rtc : Tag::Other);
        Push(step);
        return true;
    case Tag::Math:
    case Tag::Svg:
        m_open.Reconstruct();
        m_open.Push(step.token, step.tag, tag == Tag::Svg ? Space::Svg : Space::MathMl, OriginalName(step.text));
        if (step.token.selfClosing)
            m_open.Pop();
        return true;
    default:
        m_open.Reconstruct();
        Push(step);
        return true;
    }
}

bool WebHtmlTree::TakeEndInBody(const Step& step)
{
    const Tag tag = step.tag;
    if (WebHtmlTags::IsBlockEnd(tag)) {
        if (m_open.InScope(tag, Scope::Default)) {
            m_open.GenerateImpliedEndTags();
            m_open.PopUntil(tag);
        }
        return true;
    }
    if (WebHtmlTags::IsHeading(tag)) {
        // The level doesn't matter: "</h3>" closes an open h2.
        if (m_open.HeadingInScope()) {
            m_open.GenerateImpliedEndTags();
            m_open.PopUntilHeading();
        }
        return true;
    }
    if (WebHtmlTags::IsFormatting(tag)) {
        m_open.Adopt(step.tag, step.token.name);
        return true;
    }
    switch (tag) {
    case Tag::Template:
        return true;
    case Tag::Body:
    case Tag::Html:
        if (!m_open.InScope(Tag::Body, Scope::Default))
            return true;
        m_mode = Mode::AfterBody;
        // "</html>" is read again under AfterBody, which moves on to AfterAfterBody. The body is
        // not popped by either tag, so content that follows still lands in it.
        return tag == Tag::Body;
    case Tag::Form: {
        const bool set = m_formSet;
        // Cleared even when the form is out of scope and nothing gets closed, so the next form tag
        // is accepted.
        m_formSet = false;
        if (!set || !m_open.ElementInScope(m_form))
            return true;
        m_open.GenerateImpliedEndTags();
        // The form is taken out of the middle of the stack instead of popped to, so elements
        // opened inside it that have no implied end stay open.
        m_open.RemoveAt(m_open.IndexOf(m_form));
        return true;
    }
    case Tag::P:
        // An end tag without an open p makes an empty one, which carries no attributes.
        if (!m_open.InScope(Tag::P, Scope::Button))
            InsertVoid(step);
        else
            m_open.CloseParagraph();
        return true;
    case Tag::Li:
    case Tag::Dd:
    case Tag::Dt:
        if (m_open.InScope(tag, tag == Tag::Li ? Scope::ListItem : Scope::Default)) {
            m_open.GenerateImpliedEndTags(tag);
            m_open.PopUntil(tag);
        }
        return true;
    case Tag::Applet:
    case Tag::Marquee:
    case Tag::Object:
        if (m_open.InScope(tag, Scope::Default)) {
            m_open.GenerateImpliedEndTags();
            m_open.PopUntil(tag);
            m_open.ClearActiveToMarker();
        }
        return true;
    case Tag::Br:
        m_open.Reconstruct();
        InsertVoid(step);
        return true;
    default:
        m_open.CloseNamed(step.token, step.tag);
        return true;
    }
}

bool WebHtmlTree::TakeAfterBody(const Step& step, WebHtmlTokenizer& tokenizer)
{
    const Kind kind = step.token.kind;
    if ((kind == Kind::Text && step.whitespace) || (kind == Kind::StartTag && step.tag == Tag::Html))
        return TakeInBody(step, tokenizer);
    if (m_mode == Mode::AfterBody && kind == Kind::EndTag && step.tag == Tag::Html) {
        m_mode = Mode::AfterAfterBody;
        return true;
    }
    // Late content returns to the body rules and is read again there, with the open elements as
    // the end tag left them.
    m_mode = Mode::InBody;
    return false;
}

} // namespace ui
} // namespace port
