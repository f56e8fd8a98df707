/*
 * Follows table and select markup token by token, changing the stack of open elements and the
 * insertion mode instead of building nodes. A result of true means the token is used up or
 * ignored; false means the same token must be read again in the mode now set, so one tag can close
 * or imply several levels in turn. Rows and sections fall back to the table's rules, and those,
 * like captions and cells, fall back to the body's. Markers keep formatting opened in a caption or
 * cell from leaking out, and fostering is switched on just around content that belongs in front of
 * the table.
 */
#include "port/ui/web/WebHtmlTree.h"

namespace port {
namespace ui {
namespace {

using Tag = WebHtmlTags::Tag;
using Kind = WebHtmlTokenizer::Kind;
using Scope = WebHtmlOpenElements::Scope;

} // namespace

bool WebHtmlTree::TakeInTable(const Step& step, WebHtmlTokenizer& tokenizer)
{
    const Kind kind = step.token.kind;
    const Tag tag = step.tag;
    // Visible text directly inside a table part may not stay there. Fostering is on while the
    // formatting elements are reopened, so that they too count as placed in front of the table,
    // and it goes off again before the next token.
    if (kind == Kind::Text && !step.whitespace && !m_open.Empty() && m_open.IsTablePart(m_open.Size() - 1)) {
        m_open.SetFostering(true);
        m_open.Reconstruct();
        m_open.SetFostering(false);
        return true;
    }
    if (kind == Kind::Text) {
        // Blank text directly in a table part reopens nothing. When some other element is current,
        // the text belongs to that element and formatting is reopened as in the body.
        if (m_open.Empty() || !m_open.IsTablePart(m_open.Size() - 1))
            m_open.Reconstruct();
        return true;
    }
    if (kind == Kind::StartTag) {
        switch (tag) {
        case Tag::Caption:
            m_open.ClearTo({Tag::Table, Tag::Template, Tag::Html});
            // The marker is the limit that the caption's closing clears the active formatting back
            // to; without it that clearing would reach entries made before the caption.
            m_open.PushMarker();
            Push(step);
            m_mode = Mode::InCaption;
            return true;
        case Tag::Colgroup:
        case Tag::Col:
            m_open.ClearTo({Tag::Table, Tag::Template, Tag::Html});
            // A col needs a colgroup around it, so one is implied and the col is read again in the
            // column group's mode, which inserts it. A colgroup tag is itself the element and is
            // used up here.
            if (tag == Tag::Col)
                m_open.Push(Tag::Colgroup, "colgroup");
            else
                Push(step);
            m_mode = Mode::InColumnGroup;
            return tag == Tag::Colgroup;
        case Tag::Tbody:
        case Tag::Tfoot:
        case Tag::Thead:
            m_open.ClearTo({Tag::Table, Tag::Template, Tag::Html});
            Push(step);
            m_mode = Mode::InTableBody;
            return true;
        case Tag::Td:
        case Tag::Th:
        case Tag::Tr:
            m_open.ClearTo({Tag::Table, Tag::Template, Tag::Html});
            // A row or cell straight in a table implies a tbody. For a td the token is then read
            // twice more: the section's mode implies a tr, and the row's mode pushes the td, so
            // one tag adds three open elements.
            m_open.Push(Tag::Tbody, "tbody");
            m_mode = Mode::InTableBody;
            return false;
        case Tag::Table:
            // A table start tag directly in a table does not nest: it closes the open table and is
            // read again in the mode found for what remains open. Nesting needs a cell or caption
            // in between, where the body's rules take the tag.
            if (!m_open.InScope(Tag::Table, Scope::Table))
                return true;
            m_open.PopUntil(Tag::Table);
            ResetMode();
            return false;
        case Tag::Style:
        case Tag::Script:
            return TakeInHead(step, tokenizer);
        case Tag::Input: {
            const std::string* type = WebHtmlTokenizer::Attribute(step.token, "type");
            // A hidden input shows nothing and may stay inside the table. One without a type, or
            // with another type, leaves the switch and is placed in front of the table.
            if (!type || !WebHtmlTokenizer::SameIgnoringCase(*type, "hidden"))
                break;
            InsertVoid(step);
            return true;
        }
        case Tag::Form:
            // The form is popped as soon as it is pushed, so later table content does not become
            // its child, yet the form pointer remembers it. While that pointer is set, further
            // form tags here are ignored.
            if (!m_formSet) {
                m_form = Push(step);
                m_open.Pop();
                m_formSet = true;
            }
            return true;
        default:
            break;
        }
    } else if (kind == Kind::EndTag) {
        if (tag == Tag::Table) {
            if (m_open.InScope(Tag::Table, Scope::Table)) {
                m_open.PopUntil(Tag::Table);
                // The closed table may itself have stood in a cell or caption of another table, so
                // the mode is worked out from what is still open and not assumed to be the body's.
                ResetMode();
            }
            return true;
        }
        if (WebHtmlTags::OneOf(tag, {Tag::Body, Tag::Caption, Tag::Col, Tag::Colgroup, Tag::Html, Tag::Tbody, Tag::Td,
                                     Tag::Tfoot, Tag::Th, Tag::Thead, Tag::Tr, Tag::Template}))
            return true;
    }
    // Anything else is placed in front of the table, by the body's rules.
    m_open.SetFostering(true);
    // The result is kept in a variable so that fostering is off again before returning, also when
    // the token is to be read once more in another mode.
    const bool taken = TakeInBody(step, tokenizer);
    m_open.SetFostering(false);
    return taken;
}

bool WebHtmlTree::TakeInTableParts(const Step& step, WebHtmlTokenizer& tokenizer)
{
    const Kind kind = step.token.kind;
    const bool start = kind == Kind::StartTag;
    const bool end = kind == Kind::EndTag;
    const Tag tag = step.tag;
    const bool tablePart =
        WebHtmlTags::OneOf(tag, {Tag::Caption, Tag::Col, Tag::Colgroup, Tag::Tbody, Tag::Tfoot, Tag::Thead});
    switch (m_mode) {
    case Mode::InCaption:
        // The caption's own end tag is used up by closing it. A table part's start tag or the
        // table's end tag closes the caption as well, but is then read again by the table's rules,
        // which still have to act on it.
        if ((end && tag == Tag::Caption) ||
            (start && (tablePart || WebHtmlTags::OneOf(tag, {Tag::Td, Tag::Th, Tag::Tr}))) ||
            (end && tag == Tag::Table)) {
            if (!m_open.InScope(Tag::Caption, Scope::Table))
                return true;
            m_open.GenerateImpliedEndTags();
            m_open.PopUntil(Tag::Caption);
            // Drops the formatting entries made since the caption's marker, so that a b left open
            // in the caption is not reopened in the cells that follow.
            m_open.ClearActiveToMarker();
            m_mode = Mode::InTable;
            return end && tag == Tag::Caption;
        }
        if (end && WebHtmlTags::OneOf(tag, {Tag::Body, Tag::Col, Tag::Colgroup, Tag::Html, Tag::Tbody, Tag::Td,
                                            Tag::Tfoot, Tag::Th, Tag::Thead, Tag::Tr}))
            return true;
        return TakeInBody(step, tokenizer);
    case Mode::InColumnGroup:
        if ((kind == Kind::Text && step.whitespace) || (end && WebHtmlTags::OneOf(tag, {Tag::Col, Tag::Template})))
            return true;
        if (start && tag == Tag::Html)
            return true;
        if (start && tag == Tag::Col) {
            InsertVoid(step);
            return true;
        }
        // Whatever is not a column ends the group: the colgroup is popped and the token goes back
        // to the table's rules. Its own end tag is the exception, being used up by the pop.
        if (!m_open.CurrentIs(Tag::Colgroup))
            return true;
        m_open.Pop();
        m_mode = Mode::InTable;
        return end && tag == Tag::Colgroup;
    case Mode::InTableBody:
        if (start && tag == Tag::Tr) {
            m_open.ClearTo({Tag::Tbody, Tag::Tfoot, Tag::Thead, Tag::Template, Tag::Html});
            Push(step);
            m_mode = Mode::InRow;
            return true;
        }
        if (start && (tag == Tag::Td || tag == Tag::Th)) {
            m_open.ClearTo({Tag::Tbody, Tag::Tfoot, Tag::Thead, Tag::Template, Tag::Html});
            // The missing tr is implied and the cell is read again in the row's mode, which pushes
            // it.
            m_open.Push(Tag::Tr, "tr");
            m_mode = Mode::InRow;
            return false;
        }
        if (end && WebHtmlTags::OneOf(tag, {Tag::Tbody, Tag::Tfoot, Tag::Thead})) {
            if (m_open.InScope(tag, Scope::Table)) {
                m_open.ClearTo({Tag::Tbody, Tag::Tfoot, Tag::Thead, Tag::Template, Tag::Html});
                m_open.Pop();
                m_mode = Mode::InTable;
            }
            return true;
        }
        if ((start && tablePart) || (end && tag == Tag::Table)) {
            // Without an open section there is nothing to close and the tag is ignored. Otherwise
            // the section is popped first and the tag read again, so a tfoot after a tbody becomes
            // its sibling and not its child.
            if (!m_open.InScope(Tag::Tbody, Scope::Table) && !m_open.InScope(Tag::Thead, Scope::Table) &&
                !m_open.InScope(Tag::Tfoot, Scope::Table))
                return true;
            m_open.ClearTo({Tag::Tbody, Tag::Tfoot, Tag::Thead, Tag::Template, Tag::Html});
            m_open.Pop();
            m_mode = Mode::InTable;
            return false;
        }
        if (end && WebHtmlTags::OneOf(
                       tag, {Tag::Body, Tag::Caption, Tag::Col, Tag::Colgroup, Tag::Html, Tag::Td, Tag::Th, Tag::Tr}))
            return true;
        return TakeInTable(step, tokenizer);
    default: // in a row
        // Also the branch for any mode not named above, so callers must come here in a row's mode
        // when it is neither a caption, a column group nor a section.
        if (start && (tag == Tag::Td || tag == Tag::Th)) {
            m_open.ClearTo({Tag::Tr, Tag::Template, Tag::Html});
            Push(step);
            m_mode = Mode::InCell;
            m_open.PushMarker();
            return true;
        }
        if (end && tag == Tag::Tr) {
            if (m_open.InScope(Tag::Tr, Scope::Table)) {
                m_open.ClearTo({Tag::Tr, Tag::Template, Tag::Html});
                m_open.Pop();
                m_mode = Mode::InTableBody;
            }
            return true;
        }
        if ((start && (tablePart || tag == Tag::Tr)) || (end && tag == Tag::Table) ||
            (end && WebHtmlTags::OneOf(tag, {Tag::Tbody, Tag::Tfoot, Tag::Thead}))) {
            // A section's end tag counts only if that very section is open: a tfoot end tag inside
            // a tbody's row is ignored and leaves the row open.
            if (end && tag != Tag::Table && !m_open.InScope(tag, Scope::Table))
                return true;
            if (!m_open.InScope(Tag::Tr, Scope::Table))
                return true;
            // Closes one level and passes the tag on. A table end tag in a row thus takes three
            // passes: the tr goes here, the tbody in the section's mode and the table in the
            // table's mode.
            m_open.ClearTo({Tag::Tr, Tag::Template, Tag::Html});
            m_open.Pop();
            m_mode = Mode::InTableBody;
            return false;
        }
        if (end &&
            WebHtmlTags::OneOf(tag, {Tag::Body, Tag::Caption, Tag::Col, Tag::Colgroup, Tag::Html, Tag::Td, Tag::Th}))
            return true;
        return TakeInTable(step, tokenizer);
    }
}

bool WebHtmlTree::TakeInCell(const Step& step, WebHtmlTokenizer& tokenizer)
{
    const Kind kind = step.token.kind;
    const Tag tag = step.tag;
    if (kind == Kind::EndTag && (tag == Tag::Td || tag == Tag::Th)) {
        // The scope test is for the same tag, so a th end tag does not close a td.
        if (m_open.InScope(tag, Scope::Table)) {
            m_open.GenerateImpliedEndTags();
            m_open.PopUntil(tag);
            m_open.ClearActiveToMarker();
            m_mode = Mode::InRow;
        }
        return true;
    }
    if (kind == Kind::StartTag && WebHtmlTags::OneOf(tag, {Tag::Caption, Tag::Col, Tag::Colgroup, Tag::Tbody, Tag::Td,
                                                           Tag::Tfoot, Tag::Th, Tag::Thead, Tag::Tr})) {
        // The next cell, row or section closes this cell first and is then read again. CloseCell
        // has to leave the cell's mode, or the same token would come back here.
        if (!m_open.InScope(Tag::Td, Scope::Table) && !m_open.InScope(Tag::Th, Scope::Table))
            return true;
        CloseCell();
        return false;
    }
    if (kind == Kind::EndTag && WebHtmlTags::OneOf(tag, {Tag::Body, Tag::Caption, Tag::Col, Tag::Colgroup, Tag::Html}))
        return true;
    if (kind == Kind::EndTag && WebHtmlTags::OneOf(tag, {Tag::Table, Tag::Tbody, Tag::Tfoot, Tag::Thead, Tag::Tr})) {
        // An end tag for a part that is not open must not close the cell, so the scope is tested
        // before CloseCell.
        if (!m_open.InScope(tag, Scope::Table))
            return true;
        CloseCell();
        return false;
    }
    return TakeInBody(step, tokenizer);
}

bool WebHtmlTree::TakeInSelect(const Step& step, WebHtmlTokenizer& tokenizer)
{
    const Kind kind = step.token.kind;
    const Tag tag = step.tag;
    const bool start = kind == Kind::StartTag;
    const bool end = kind == Kind::EndTag;
    // In a table, table markup ends an unclosed select so that the rows go on. A start tag does so
    // at once; an end tag needs its element in table scope and otherwise falls through and is
    // ignored.
    if (m_mode == Mode::InSelectInTable &&
        WebHtmlTags::OneOf(tag,
                           {Tag::Caption, Tag::Table, Tag::Tbody, Tag::Tfoot, Tag::Thead, Tag::Tr, Tag::Td, Tag::Th}) &&
        (start || (end && m_open.InScope(tag, Scope::Table)))) {
        m_open.PopUntil(Tag::Select);
        ResetMode();
        return false;
    }
    if (start) {
        switch (tag) {
        case Tag::Option:
        case Tag::Optgroup:
            // The order matters: popping an open option can uncover its optgroup, which a new
            // optgroup must close too. A new option leaves the optgroup open and goes inside it.
            if (m_open.CurrentIs(Tag::Option))
                m_open.Pop();
            if (tag == Tag::Optgroup && m_open.CurrentIs(Tag::Optgroup))
                m_open.Pop();
            Push(step);
            return true;
        case Tag::Select:
        case Tag::Input:
        case Tag::Keygen:
        case Tag::Textarea:
            if (!m_open.InScope(Tag::Select, Scope::Select))
                return true;
            m_open.PopUntil(Tag::Select);
            ResetMode();
            // A second select start tag acts as an end tag and is used up. Input, keygen and
            // textarea close the select too, but are read again to become elements outside it.
            return tag == Tag::Select;
        case Tag::Script:
            return TakeInHead(step, tokenizer);
        default:
            return true;
        }
    }
    if (end && tag == Tag::Optgroup) {
        // An optgroup's end tag also closes an option directly inside it. If the option has
        // another parent, it stays current and the next test pops nothing. The size test keeps the
        // index of the parent from going below zero.
        if (m_open.CurrentIs(Tag::Option) && m_open.Size() >= 2 && m_open.Is(m_open.Size() - 2, Tag::Optgroup))
            m_open.Pop();
        if (m_open.CurrentIs(Tag::Optgroup))
            m_open.Pop();
    } else if (end && tag == Tag::Option) {
        if (m_open.CurrentIs(Tag::Option))
            m_open.Pop();
    } else if (end && tag == Tag::Select && m_open.InScope(Tag::Select, Scope::Select)) {
        m_open.PopUntil(Tag::Select);
        ResetMode();
    }
    return true;
}

} // namespace ui
} // namespace port
