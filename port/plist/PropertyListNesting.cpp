#include "port/plist/PropertyListNesting.h"

#include "port/core/JsonText.h"
#include "port/plist/BinaryPropertyListLayout.h"

#include <algorithm>

#include <cctype>
#include <cstdint>
#include <strings.h>
#include <vector>

namespace port {
namespace {

using Layout = BinaryPropertyListLayout;

bool StartsWith(const std::string& text, size_t at, const char* prefix)
{
    return text.compare(at, std::char_traits<char>::length(prefix), prefix) == 0;
}

// Whether the tag name starting at `at` is a container's, "array" or "dict" (any case, as
// far as the letters go: anything a reader could take for one counts).
bool NamesContainer(const std::string& text, size_t at)
{
    size_t end = at;
    while (end < text.size() && std::isalpha(static_cast<unsigned char>(text[end])))
        ++end;
    const size_t length = end - at;
    return (length == 5 && strncasecmp(text.data() + at, "array", 5) == 0) ||
           (length == 4 && strncasecmp(text.data() + at, "dict", 4) == 0);
}

// Where the markup starting at `at` ends (just past it); npos when it does not.
size_t AfterMarkup(const std::string& text, size_t at)
{
    struct Skipped {
        const char* start;
        const char* end;
    };
    static const Skipped kSkipped[] = {{"<!--", "-->"}, {"<![CDATA[", "]]>"}, {"<?", "?>"}, {"<!", ">"}};
    for (const Skipped& skipped : kSkipped) {
        if (StartsWith(text, at, skipped.start)) {
            const size_t end = text.find(skipped.end, at + std::char_traits<char>::length(skipped.start));
            return end == std::string::npos ? end : end + std::char_traits<char>::length(skipped.end);
        }
    }
    const size_t end = text.find('>', at);
    return end == std::string::npos ? end : end + 1;
}

// The XML form: "<array>" and "<dict>" tags, the empty form ("<array/>") aside, against
// their closing tags; comments, character data, declarations and instructions skipped.
bool XmlPasses(const std::string& text)
{
    int depth = 0;
    for (size_t at = text.find('<'); at != std::string::npos; at = text.find('<', at)) {
        const size_t end = AfterMarkup(text, at);
        if (end == std::string::npos)
            break;
        const bool closing = at + 1 < text.size() && text[at + 1] == '/';
        const bool isTag = text[at + 1] != '!' && text[at + 1] != '?';
        if (isTag && NamesContainer(text, at + (closing ? 2 : 1))) {
            if (closing)
                depth = std::max(0, depth - 1);
            else if (text[end - 2] != '/' && ++depth > JsonText::kMaxDepth)
                return false;
        }
        at = end;
    }
    return true;
}

// The binary form: a walk from the top object through every reference, each object's
// nesting and unfolded node count worked out once.
class BinaryWalk {
  public:
    BinaryWalk(const Layout& layout, uint64_t nodeLimit)
        : m_layout(layout), m_nodeLimit(nodeLimit), m_objects(static_cast<size_t>(layout.Objects()))
    {
    }

    bool Passes()
    {
        if (!Enter(m_layout.TopObject()))
            return false;
        while (!m_path.empty()) {
            Container& container = m_path.back();
            if (container.next == container.references) {
                if (!Leave())
                    return false;
                continue;
            }
            const uint64_t child = m_layout.ReferenceAt(container.at, container.next++);
            if (child >= m_objects.size() || m_objects[child].state == State::Open)
                return false; // outside the list, or a loop
            if (m_objects[child].state == State::Done ? !Take(child) : !Enter(child))
                return false;
        }
        return true;
    }

  private:
    enum class State : uint8_t { New, Open, Done };
    // Small, as a list may hold millions: the nesting is within the limit and the node
    // count within the list's size (at most 4 GiB) once the object is done.
    struct Object {
        State state = State::New;
        // Containers on the deepest path down from the object, itself included.
        uint8_t nesting = 0;
        uint32_t nodes = 0;
    };
    struct Container {
        uint64_t object;
        uint64_t at;
        uint64_t references;
        uint64_t next = 0;
        int deepestChild = 0;
        uint64_t nodes = 1;
    };

    // Opens a container on the path, or takes a leaf at once.
    bool Enter(uint64_t index)
    {
        uint64_t at = 0;
        uint8_t kind = 0;
        uint64_t count = 0;
        if (index >= m_objects.size() || !m_layout.ObjectAt(index, &at) || !m_layout.Header(&at, &kind, &count))
            return false;
        Object& object = m_objects[index];
        if (kind != Layout::kArray && kind != Layout::kSet && kind != Layout::kDictionary) {
            object = {State::Done, 0, 1};
            return m_path.empty() || Take(index);
        }
        if (!m_layout.ReferencesFit(at, count))
            return false;
        // Keys and then values.
        const uint64_t references = kind == Layout::kDictionary ? 2 * count : count;
        if (!m_layout.ReferencesFit(at, references) || static_cast<int>(m_path.size()) >= JsonText::kMaxDepth)
            return false;
        object.state = State::Open;
        m_path.push_back({index, at, references});
        return true;
    }

    // Closes the innermost container and hands it to the one around it.
    bool Leave()
    {
        const Container done = m_path.back();
        m_path.pop_back();
        m_objects[done.object] = {State::Done, static_cast<uint8_t>(done.deepestChild + 1),
                                  static_cast<uint32_t>(done.nodes)};
        return m_path.empty() || Take(done.object);
    }

    // Counts a finished object under the innermost container.
    bool Take(uint64_t index)
    {
        const Object& object = m_objects[index];
        Container& container = m_path.back();
        if (static_cast<int>(m_path.size()) + object.nesting > JsonText::kMaxDepth)
            return false;
        container.deepestChild = std::max<int>(container.deepestChild, object.nesting);
        container.nodes += object.nodes;
        return container.nodes <= m_nodeLimit;
    }

    const Layout& m_layout;
    const uint64_t m_nodeLimit;
    std::vector<Object> m_objects;
    std::vector<Container> m_path;
};

} // namespace

bool PropertyListNesting::Passes(const std::string& bytes)
{
    if (!Layout::IsBinary(bytes))
        return XmlPasses(bytes);
    Layout layout(bytes);
    return layout.ReadTrailer() && BinaryWalk(layout, bytes.size()).Passes();
}

} // namespace port
