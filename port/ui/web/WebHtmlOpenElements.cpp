/*
 * Follows the nesting of a page's elements without building nodes. `m_open` is the stack and
 * `m_active` the formatting list; serials tie them together, and `m_isOpen`, indexed by serial,
 * tells whether an element is still open. Push() gives out the serial, depth and weight, and the
 * closing methods end in RemoveAt(), which keeps the flags and the table count in step.
 * PushFormatting() also lists an element, Reconstruct() reopens listed ones that were closed, and
 * Adopt() rearranges both structures when end tags are misnested.
 */
#include "port/ui/web/WebHtmlOpenElements.h"

#include <algorithm>

#include <utility>

namespace port {
namespace ui {
namespace {

using Tag = WebHtmlTags::Tag;

// Past this many tables an element weighs no more.
constexpr size_t kMostWeightedTables = 16;
// The adoption agency's rounds, and the nodes of a round it reopens.
constexpr int kAdoptionRounds = 8;
// Counts each node passed on the walk, including those that are closed there.
constexpr int kAdoptionReopens = 3;
// Identical formatting elements listed after the last marker.
constexpr size_t kMostIdentical = 3;

// The attributes in one order, so that equal sets compare equal.
std::string SortedAttributes(const WebHtmlTokenizer::Token& token)
{
    std::vector<std::pair<std::string, std::string>> sorted = token.attributes;
    std::sort(sorted.begin(), sorted.end());
    std::string text;
    for (const auto& attribute : sorted) {
        text += attribute.first;
        // The null bytes keep name and value apart: without them `ab`=`c` and `a`=`bc` would both
        // read `abc`.
        text += '\0';
        text += attribute.second;
        text += '\0';
    }
    return text;
}

} // namespace

// Asks for the HTML namespace too, so an SVG title, which keeps Tag::Title, does not pass for the
// HTML one. The index must be below Size().
bool WebHtmlOpenElements::Is(size_t index, Tag tag) const
{
    return m_open[index].space == Space::Html && m_open[index].tag == tag;
}

bool WebHtmlOpenElements::IsSpecialAt(size_t index) const
{
    const Open& node = m_open[index];
    switch (node.space) {
    case Space::Html:
        return WebHtmlTags::IsSpecial(node.tag);
    case Space::MathMl:
        return WebHtmlTags::OneOf(node.tag, {Tag::Mi, Tag::Mo, Tag::Mn, Tag::Ms, Tag::Mtext, Tag::AnnotationXml});
    case Space::Svg:
        return WebHtmlTags::OneOf(node.tag, {Tag::ForeignObject, Tag::Desc, Tag::Title});
    }
    return false;
}

bool WebHtmlOpenElements::IsTablePart(size_t index) const
{
    return m_open[index].space == Space::Html &&
           WebHtmlTags::OneOf(m_open[index].tag, {Tag::Table, Tag::Tbody, Tag::Tfoot, Tag::Thead, Tag::Tr});
}

bool WebHtmlOpenElements::IsScopeBoundary(size_t index, Scope scope) const
{
    const Open& node = m_open[index];
    const bool html = node.space == Space::Html;
    switch (scope) {
    case Scope::Table:
        return html && WebHtmlTags::OneOf(node.tag, {Tag::Html, Tag::Table, Tag::Template});
    // The reverse of the other scopes: here whatever is not an optgroup or option is a boundary.
    case Scope::Select:
        return !(html && WebHtmlTags::OneOf(node.tag, {Tag::Optgroup, Tag::Option}));
    // List item and button scope add their own boundaries to the default ones, so a miss goes on
    // to the shared check below.
    case Scope::ListItem:
        if (html && WebHtmlTags::OneOf(node.tag, {Tag::Ol, Tag::Ul}))
            return true;
        break;
    case Scope::Button:
        if (html && node.tag == Tag::Button)
            return true;
        break;
    case Scope::Default:
        break;
    }
    if (html)
        return WebHtmlTags::OneOf(node.tag, {Tag::Applet, Tag::Caption, Tag::Html, Tag::Table, Tag::Td, Tag::Th,
                                             Tag::Marquee, Tag::Object, Tag::Template});
    // The integration points.
    return IsSpecialAt(index);
}

// Searches from the innermost element out, testing for the tag before the boundary, so a tag that
// is itself a boundary can be found. In html, body, p, table, td the td ends a default search, and
// the p is not in scope.
bool WebHtmlOpenElements::InScope(Tag tag, Scope scope) const
{
    for (size_t i = m_open.size(); i-- > 0;) {
        if (Is(i, tag))
            return true;
        if (IsScopeBoundary(i, scope))
            return false;
    }
    return false;
}

bool WebHtmlOpenElements::HeadingInScope() const
{
    for (size_t i = m_open.size(); i-- > 0;) {
        if (m_open[i].space == Space::Html && WebHtmlTags::IsHeading(m_open[i].tag))
            return true;
        if (IsScopeBoundary(i, Scope::Default))
            return false;
    }
    return false;
}

// Goes by serial, so another open element with the same tag does not count.
bool WebHtmlOpenElements::ElementInScope(uint32_t serial) const
{
    for (size_t i = m_open.size(); i-- > 0;) {
        if (m_open[i].serial == serial)
            return true;
        if (IsScopeBoundary(i, Scope::Default))
            return false;
    }
    return false;
}

size_t WebHtmlOpenElements::IndexOf(uint32_t serial) const
{
    for (size_t i = m_open.size(); i-- > 0;)
        if (m_open[i].serial == serial)
            return i;
    // Not found gives the stack size, which is no valid index; check IsOpen() before using the
    // result as one.
    return m_open.size();
}

// Doubles with each nested table: none or one gives 1, two give 2, three give 4. The cap holds it
// at 65536 from seventeen tables on and keeps the shift within range.
size_t WebHtmlOpenElements::Weight() const
{
    return size_t{1} << std::min<size_t>(m_tables > 0 ? m_tables - 1 : 0, kMostWeightedTables);
}

void WebHtmlOpenElements::Count(size_t attributes)
{
    ++m_elements;
    // Attributes weigh as much as the element: three of them inside two tables make (1 + 3) * 2 =
    // 8.
    m_weight += (1 + attributes) * Weight();
}

uint32_t WebHtmlOpenElements::InsertionDepth() const
{
    if (m_open.empty())
        return 1;
    // In front of the table: as deep as the table.
    if (m_fostering && IsTablePart(m_open.size() - 1)) {
        // With a table at depth 3 and its row at 5, a fostered element gets 3, as the table's
        // sibling, where the usual rule would give 6. If no table is open, the usual rule applies.
        for (size_t i = m_open.size(); i-- > 0;)
            if (Is(i, Tag::Table))
                return m_open[i].depth;
    }
    return m_open.back().depth + 1;
}

uint32_t WebHtmlOpenElements::Push(Tag tag, std::string_view name, Space space, size_t attributes)
{
    // The serial is the index of the flag added below, so each serial needs exactly one push to
    // `m_isOpen`.
    const uint32_t serial = static_cast<uint32_t>(m_isOpen.size());
    // Taken before the element is on the stack, because it is measured from the current top.
    const uint32_t depth = InsertionDepth();
    const bool htmlIntegration = space == Space::Svg && tag != Tag::Other;
    m_isOpen.push_back(true);
    m_open.push_back({tag, space, htmlIntegration, serial, depth, std::string(name), std::string()});
    m_deepest = std::max<size_t>(m_deepest, depth);
    // Counted before the table total rises, so a table is weighed by the tables around it and not
    // by itself.
    Count(attributes);
    if (space == Space::Html && tag == Tag::Table)
        ++m_tables;
    return serial;
}

uint32_t WebHtmlOpenElements::Push(const Token& token, Tag tag, Space space, std::string_view original)
{
    const size_t attributes = token.attributes.size();
    if (space == Space::Html)
        return Push(tag, token.name, space, attributes);
    const bool kept = space == Space::Svg ? WebHtmlTags::OneOf(tag, {Tag::ForeignObject, Tag::Desc, Tag::Title})
                                          : WebHtmlTags::OneOf(tag, {Tag::Mi, Tag::Mo, Tag::Mn, Tag::Ms, Tag::Mtext,
                                                                     Tag::AnnotationXml, Tag::Mglyph, Tag::Malignmark});
    // Other tags must become Tag::Other, since the Push() above takes an SVG element with any
    // different tag for an HTML integration point.
    const uint32_t serial = Push(kept ? tag : Tag::Other, token.name, space, attributes);
    m_open.back().original.assign(original.begin(), original.end());
    // For this element integration depends on the encoding attribute, so the flag is set once the
    // element is on the stack.
    if (m_open.back().tag == Tag::AnnotationXml) {
        const std::string* encoding = WebHtmlTokenizer::Attribute(token, "encoding");
        m_open.back().htmlIntegration =
            encoding && (WebHtmlTokenizer::SameIgnoringCase(*encoding, "text/html") ||
                         WebHtmlTokenizer::SameIgnoringCase(*encoding, "application/xhtml+xml"));
    }
    return serial;
}

// Keeps the old serial and depth and counts nothing, as the element was counted when first made.
// It must come from this object and be closed now.
void WebHtmlOpenElements::Reopen(const Open& element)
{
    m_open.push_back(element);
    m_isOpen[element.serial] = true;
}

// Gets no serial or stack entry, yet still counts towards the deepest level and the weight.
void WebHtmlOpenElements::InsertVoid(size_t attributes)
{
    m_deepest = std::max<size_t>(m_deepest, InsertionDepth());
    Count(attributes);
}

// Needs a non-empty stack, as the index would wrap below zero.
void WebHtmlOpenElements::Pop()
{
    RemoveAt(m_open.size() - 1);
}

void WebHtmlOpenElements::RemoveAt(size_t index)
{
    // The flag and the table count are read from the entry, so both are updated before it is
    // erased. Elements above keep their depth, since closing one does not move them in the tree.
    m_isOpen[m_open[index].serial] = false;
    if (Is(index, Tag::Table))
        --m_tables;
    m_open.erase(m_open.begin() + static_cast<std::ptrdiff_t>(index));
}

// Finds the tag before closing anything, so a tag that is not open leaves the stack alone. For
// html, body, p, b and Tag::P, `at` is 3: b and p go, and two stay.
void WebHtmlOpenElements::PopUntil(Tag tag)
{
    size_t at = m_open.size();
    while (at > 0 && !Is(at - 1, tag))
        --at;
    while (at > 0 && m_open.size() >= at)
        Pop();
}

// A heading of any level ends it, so an h3 end tag can close an h1. Unlike PopUntil(), it empties
// the stack when no heading is open, so HeadingInScope() should hold first.
void WebHtmlOpenElements::PopUntilHeading()
{
    while (!m_open.empty()) {
        const bool heading = m_open.back().space == Space::Html && WebHtmlTags::IsHeading(m_open.back().tag);
        Pop();
        if (heading)
            return;
    }
}

void WebHtmlOpenElements::PopUntilCell()
{
    while (!m_open.empty()) {
        const bool cell = CurrentIs(Tag::Td) || CurrentIs(Tag::Th);
        Pop();
        if (cell)
            return;
    }
}

void WebHtmlOpenElements::GenerateImpliedEndTags(Tag except)
{
    while (!m_open.empty() && m_open.back().space == Space::Html && WebHtmlTags::HasImpliedEndTag(m_open.back().tag) &&
           m_open.back().tag != except)
        Pop();
}

void WebHtmlOpenElements::CloseParagraph()
{
    GenerateImpliedEndTags(Tag::P);
    PopUntil(Tag::P);
}

void WebHtmlOpenElements::ClosePIfInButtonScope()
{
    if (InScope(Tag::P, Scope::Button))
        CloseParagraph();
}

void WebHtmlOpenElements::ClearTo(std::initializer_list<Tag> context)
{
    // The bottom element stays even when it is not in the context.
    while (m_open.size() > 1 && !(m_open.back().space == Space::Html && WebHtmlTags::OneOf(m_open.back().tag, context)))
        Pop();
}

void WebHtmlOpenElements::CloseNamed(const Token& token, Tag tag)
{
    // The parser tells the names it knows apart, and takes all it does not know for one.
    const bool known = WebHtmlTags::IsKnown(token.name);
    for (size_t i = m_open.size(); i-- > 0;) {
        const Open& node = m_open[i];
        if (node.space == Space::Html && (known ? node.name == token.name : !WebHtmlTags::IsKnown(node.name))) {
            GenerateImpliedEndTags(tag);
            // Closing the implied end tags may already have shortened the stack, so this compares
            // sizes and does not count pops.
            while (m_open.size() > i)
                Pop();
            return;
        }
        // A special element in between makes the end tag have no effect.
        if (IsSpecialAt(i))
            return;
    }
}

void WebHtmlOpenElements::PushMarker()
{
    m_active.push_back({true, 0, Tag::Other, "", "", 0});
}

// Takes the marker as well; without one the whole list is emptied.
void WebHtmlOpenElements::ClearActiveToMarker()
{
    while (!m_active.empty()) {
        const bool marker = m_active.back().marker;
        m_active.pop_back();
        if (marker)
            return;
    }
}

// Entries before the last marker are out of reach, so formatting begun outside it is not found
// from inside.
int WebHtmlOpenElements::ActiveIndex(Tag tag) const
{
    for (size_t i = m_active.size(); i-- > 0;) {
        if (m_active[i].marker)
            return -1;
        if (m_active[i].tag == tag)
            return static_cast<int>(i);
    }
    return -1;
}

bool WebHtmlOpenElements::Listed(Tag tag, uint32_t* serial) const
{
    const int found = ActiveIndex(tag);
    if (found < 0)
        return false;
    *serial = m_active[static_cast<size_t>(found)].serial;
    return true;
}

// Markers carry serial 0, which is also the first element's serial, so they have to be ruled out
// explicitly.
std::vector<WebHtmlOpenElements::Active>::iterator WebHtmlOpenElements::Entry(uint32_t serial)
{
    return std::find_if(m_active.begin(), m_active.end(),
                        [serial](const Active& active) { return !active.marker && active.serial == serial; });
}

void WebHtmlOpenElements::PushFormatting(const Token& token, Tag tag)
{
    Active entry{false, 0, tag, token.name, SortedAttributes(token), token.attributes.size()};
    // At most three identical elements after the last marker: the earliest goes.
    size_t identical = 0;
    size_t earliest = 0;
    // Runs backwards, so `earliest` ends on the oldest match. With three identical entries the
    // oldest leaves the list and the new one makes three again; its element stays open on the
    // stack.
    for (size_t i = m_active.size(); i-- > 0 && !m_active[i].marker;) {
        const Active& other = m_active[i];
        if (other.tag == entry.tag && other.attributes == entry.attributes) {
            ++identical;
            earliest = i;
        }
    }
    if (identical >= kMostIdentical)
        m_active.erase(m_active.begin() + static_cast<std::ptrdiff_t>(earliest));
    entry.serial = Push(token, tag, Space::Html);
    m_active.push_back(std::move(entry));
}

// Measures the run of closed entries at the end of the list, stopping at a marker or an open one:
// b open, i closed, u closed gives 2.
size_t WebHtmlOpenElements::ReconstructCount() const
{
    size_t count = 0;
    for (size_t i = m_active.size(); i-- > 0 && !m_active[i].marker && !IsOpen(m_active[i].serial);)
        ++count;
    return count;
}

size_t WebHtmlOpenElements::ReconstructWeight() const
{
    size_t weight = 0;
    for (size_t i = m_active.size() - ReconstructCount(); i < m_active.size(); ++i)
        weight += 1 + m_active[i].attributeCount;
    return weight;
}

void WebHtmlOpenElements::Reconstruct()
{
    // The start is worked out once, before new serials make entries count as open. Going forward
    // reopens the outer elements first and so restores their nesting.
    for (size_t i = m_active.size() - ReconstructCount(); i < m_active.size(); ++i)
        m_active[i].serial = Push(m_active[i].tag, m_active[i].name, Space::Html, m_active[i].attributeCount);
}

void WebHtmlOpenElements::Forget(uint32_t serial)
{
    auto entry = Entry(serial);
    if (entry != m_active.end())
        m_active.erase(entry);
    if (IsOpen(serial))
        RemoveAt(IndexOf(serial));
}

// Moves the open flag to a new serial. The caller must write that serial into the stack and the
// list, or they would disagree with `m_isOpen`.
uint32_t WebHtmlOpenElements::Copy(uint32_t serial, size_t attributes)
{
    const uint32_t copy = static_cast<uint32_t>(m_isOpen.size());
    m_isOpen.push_back(IsOpen(serial));
    m_isOpen[serial] = false;
    Count(attributes);
    return copy;
}

void WebHtmlOpenElements::Adopt(Tag tag, std::string_view name)
{
    // A current element that is not in the list needs no restructuring and is simply closed.
    if (CurrentIs(tag) && Entry(m_open.back().serial) == m_active.end()) {
        Pop();
        return;
    }
    for (int round = 0; round < kAdoptionRounds && AdoptOnce(tag, name); ++round) {
    }
}

bool WebHtmlOpenElements::AdoptOnce(Tag tag, std::string_view name)
{
    const int found = ActiveIndex(tag);
    if (found < 0)
        return false;
    const uint32_t formatting = m_active[static_cast<size_t>(found)].serial;
    // Listed but already closed: only the list entry is left to remove.
    if (!IsOpen(formatting)) {
        m_active.erase(m_active.begin() + found);
        return false;
    }
    if (!InScope(tag, Scope::Default))
        return false;
    // The element just below this one is the common ancestor, so the formatting element must not
    // be at the bottom of the stack.
    const size_t at = IndexOf(formatting);
    // Looks for the special element nearest above the formatting one. In html, body, b, p, i that
    // is p when b is closed.
    size_t furthest = at + 1;
    while (furthest < m_open.size() && !IsSpecialAt(furthest))
        ++furthest;
    // Without such a block this is plain closing: for b, i and an end tag for b, both are popped,
    // and i stays listed for Reconstruct() to reopen.
    if (furthest == m_open.size()) {
        while (m_open.size() > at)
            Pop();
        m_active.erase(m_active.begin() + found);
        return false;
    }
    // Serial and depth are saved because removals below shift the indexes.
    const uint32_t furthestSerial = m_open[furthest].serial;
    const uint32_t furthestDepth = m_open[furthest].depth;
    // The reopened nodes and the furthest block move under the common ancestor (or in front
    // of its table).
    const uint32_t chainDepth = IsTablePart(at - 1) ? m_open[at - 1].depth : m_open[at - 1].depth + 1;
    // Walks down from the furthest block: the first three nodes listed are reopened (the
    // new formatting element follows the first of them in the list), those not listed close.
    std::vector<uint32_t> reopened;
    size_t node = furthest;
    for (int inner = 1;; ++inner) {
        --node;
        if (m_open[node].serial == formatting)
            break;
        auto entry = Entry(m_open[node].serial);
        if (inner > kAdoptionReopens && entry != m_active.end()) {
            m_active.erase(entry);
            continue;
        }
        if (entry == m_active.end()) {
            // Removing this entry shifts only those above it, so stepping down from `node` still
            // reaches the next one.
            RemoveAt(node);
            continue;
        }
        // Stack and list get the new serial together, which keeps the copy findable from both.
        entry->serial = m_open[node].serial = Copy(m_open[node].serial, entry->attributeCount);
        reopened.push_back(entry->serial);
    }
    // Looked up again, because erasing during the walk may have moved the entry away from `found`.
    auto old = Entry(formatting);
    Active moved = *old;
    moved.serial = Copy(formatting, old->attributeCount);
    const uint32_t copy = moved.serial;
    if (reopened.empty()) {
        *old = std::move(moved);
    } else {
        m_active.erase(old);
        m_active.insert(Entry(reopened.front()) + 1, std::move(moved));
    }
    // Copy() has marked the original closed, but IndexOf() reads the stack and still finds it.
    RemoveAt(IndexOf(formatting));
    uint32_t depth = chainDepth;
    // Nodes were collected from the block outwards, so the reverse order numbers the outermost
    // first. With a chain depth of 3 and two nodes they get 3 and 4, the block 5 and the new
    // formatting element 6.
    for (size_t i = reopened.size(); i-- > 0;)
        m_open[IndexOf(reopened[i])].depth = depth++;
    // The furthest block's content moves into the new formatting element. Where the common
    // ancestor stands deeper than the block did (it can, once elements were left open out of
    // their place), everything below the block, closed or not, moves down.
    const size_t block = IndexOf(furthestSerial);
    m_open[block].depth = depth;
    if (depth + 1 > furthestDepth) {
        // Content one below the block now stands two below it. A block going from depth 4 to 3
        // needs no shift, as content stays at 5; one going from 4 to 5 shifts it by 2, from 5 to
        // 7.
        const uint32_t shift = depth + 1 - furthestDepth;
        for (size_t i = block + 1; i < m_open.size(); ++i)
            m_open[i].depth += shift;
        m_deepest += shift;
    }
    m_open.insert(m_open.begin() + static_cast<std::ptrdiff_t>(block + 1),
                  Open{tag, Space::Html, false, copy, depth + 1, std::string(name), std::string()});
    m_deepest = std::max<size_t>(m_deepest, depth + 1);
    m_isOpen[copy] = true;
    // The copy is listed and open, so the next round can start from it.
    return true;
}

std::string WebHtmlOpenElements::ClosingTags() const
{
    std::string tags;
    for (size_t i = 0; i < m_open.size(); ++i)
        if (Is(i, Tag::Plaintext))
            return tags;
    for (size_t i = m_open.size(); i-- > 0;)
        tags += "</" + m_open[i].name + ">";
    return tags;
}

} // namespace ui
} // namespace port
