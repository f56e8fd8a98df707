#pragma once
// The stack of open elements and the list of active formatting elements that litehtml's
// HTML parser (gumbo) keeps while it builds a page's tree, with the operations its tree
// construction runs on them: scopes, implied end tags, reopening formatting elements and the
// adoption agency that restructures misnested ones (as the parser runs it: up to eight
// rounds, and past the third node of a round formatting elements leave the list but stay
// open). No tree is built; each open element keeps how deep the tree holds it, so the
// deepest element, the elements made (reopened copies too) and the tables open are known.
// Work per operation is bounded by the depth of the stack and the length of the list.
// Contract: one page; any thread.

#include "port/ui/web/WebHtmlTags.h"
#include "port/ui/web/WebHtmlTokenizer.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace port {
namespace ui {

class WebHtmlOpenElements {
  public:
    using Tag = WebHtmlTags::Tag;
    using Token = WebHtmlTokenizer::Token;

    enum class Space : uint8_t { Html, Svg, MathMl };
    enum class Scope : uint8_t { Default, ListItem, Button, Table, Select };

    struct Open {
        // HTML elements by tag; SVG and MathML ones keep only the tags of integration points.
        Tag tag;
        Space space;
        bool htmlIntegration;
        uint32_t serial;
        // How deep the tree holds it (html is 1).
        uint32_t depth;
        std::string name;
        // SVG and MathML elements: the name the parser matches their end tags with (from the
        // start tag's text).
        std::string original;
    };

    bool Empty() const { return m_open.empty(); }
    size_t Size() const { return m_open.size(); }
    const Open& At(size_t index) const { return m_open[index]; }
    const Open& Current() const { return m_open.back(); }
    bool Is(size_t index, Tag tag) const;
    bool CurrentIs(Tag tag) const { return !m_open.empty() && Is(m_open.size() - 1, tag); }
    bool CurrentIsForeign() const { return !m_open.empty() && m_open.back().space != Space::Html; }
    bool IsSpecialAt(size_t index) const;
    bool IsTablePart(size_t index) const;
    bool InScope(Tag tag, Scope scope) const;
    bool HeadingInScope() const;
    // Whether the element of that serial is open and in the default scope.
    bool ElementInScope(uint32_t serial) const;
    size_t IndexOf(uint32_t serial) const;
    bool IsOpen(uint32_t serial) const { return serial < m_isOpen.size() && m_isOpen[serial]; }

    // Elements go in front of the table while the table's rules hand tokens to the body's.
    void SetFostering(bool fostering) { m_fostering = fostering; }
    uint32_t Push(Tag tag, std::string_view name, Space space = Space::Html, size_t attributes = 0);
    // The token's element: in the HTML namespace by its tag, else in SVG's or MathML's with
    // the name the parser matches.
    uint32_t Push(const Token& token, Tag tag, Space space, std::string_view original = {});
    // An element made earlier, opened again where it stood in the tree (the head).
    void Reopen(const Open& element);
    // An element that is closed at once (void, or an end tag read as an element).
    void InsertVoid(size_t attributes);
    void Pop();
    void RemoveAt(size_t index);
    void PopUntil(Tag tag);
    void PopUntilHeading();
    void PopUntilCell();
    void GenerateImpliedEndTags(Tag except = Tag::Other);
    void CloseParagraph();
    void ClosePIfInButtonScope();
    // Pops down to an element of the context.
    void ClearTo(std::initializer_list<Tag> context);
    // An end tag's rule when it names no element of its own: closes the innermost open
    // element of its name unless a special element stands above it.
    void CloseNamed(const Token& token, Tag tag);

    void PushMarker();
    void ClearActiveToMarker();
    // Whether an element of the tag is listed after the last marker, and its serial.
    bool Listed(Tag tag, uint32_t* serial) const;
    void PushFormatting(const Token& token, Tag tag);
    void Reconstruct();
    size_t ReconstructCount() const;
    // The elements and attributes Reconstruct() would copy.
    size_t ReconstructWeight() const;
    void Adopt(Tag tag, std::string_view name);
    // Takes the element out of the list and the stack, where it is in them.
    void Forget(uint32_t serial);

    // How deep the current element stands (0 before the first), and the deepest element so far.
    size_t Depth() const { return m_open.empty() ? 0 : m_open.back().depth; }
    size_t Deepest() const { return m_deepest; }
    size_t ActiveCount() const { return m_active.size(); }
    size_t Tables() const { return m_tables; }
    size_t Elements() const { return m_elements; }
    size_t LayoutWeight() const { return m_weight; }
    // What one more element weighs where the next one goes.
    size_t Weight() const;
    std::string ClosingTags() const;

  private:
    struct Active {
        bool marker;
        uint32_t serial;
        Tag tag;
        std::string name;
        // The attributes, sorted, to tell identical elements apart.
        std::string attributes;
        size_t attributeCount;
    };

    bool IsScopeBoundary(size_t index, Scope scope) const;
    int ActiveIndex(Tag tag) const;
    std::vector<Active>::iterator Entry(uint32_t serial);
    uint32_t InsertionDepth() const;
    void Count(size_t attributes);
    // A copy of an element: a new serial in the same place.
    uint32_t Copy(uint32_t serial, size_t attributes);
    // One round of the adoption agency; false when the algorithm ends.
    bool AdoptOnce(Tag tag, std::string_view name);

    std::vector<Open> m_open;
    std::vector<Active> m_active;
    // By serial: whether the element is open.
    std::vector<bool> m_isOpen;
    bool m_fostering = false;
    size_t m_elements = 0;
    size_t m_weight = 0;
    size_t m_tables = 0;
    size_t m_deepest = 0;
};

} // namespace ui
} // namespace port
