/*
 * Walks every object of a binary list and, for each dictionary, follows its key references to
 * reject a key that is no text or holds a zero character. The layout must have read its trailer
 * first, since the object count sizes the table of keys already checked.
 */
#include "port/plist/BinaryPropertyListKeys.h"

#include "port/plist/BinaryPropertyListLayout.h"

#include <cstdint>
#include <vector>

namespace port {
namespace {

using Layout = BinaryPropertyListLayout;

// The dictionaries' keys of one list, each key object checked once however many
// dictionaries name it.
class KeyCheck {
  public:
    explicit KeyCheck(const Layout& layout) : m_layout(layout), m_checked(static_cast<size_t>(layout.Objects()), false)
    {
    }

    bool DictionaryIsSafe(uint64_t at, uint64_t count)
    {
        if (!m_layout.ReferencesFit(at, count))
            return false;
        // The first `count` references are the keys; those of the values follow them and are not
        // looked at here.
        for (uint64_t i = 0; i < count; ++i)
            if (!KeyIsSafe(m_layout.ReferenceAt(at, i)))
                return false;
        return true;
    }

  private:
    bool KeyIsSafe(uint64_t reference)
    {
        if (reference < m_checked.size() && m_checked[reference])
            return true;
        uint64_t at = 0;
        uint8_t kind = 0;
        uint64_t count = 0;
        if (!m_layout.ObjectAt(reference, &at) || !m_layout.Header(&at, &kind, &count))
            return false;
        const uint64_t width = kind == Layout::kUtf16Text ? 2 : 1;
        // The extent is checked before the loop below reads a character, as Number does not check
        // its range.
        if ((kind != Layout::kAsciiText && kind != Layout::kUtf16Text) || !m_layout.Fits(at, count, width))
            return false;
        // UTF-16 is tested by whole units: the bytes 00 41 make 0x41 and pass, 00 00 fails.
        for (uint64_t i = 0; i < count; ++i)
            if (m_layout.Number(at + i * width, static_cast<size_t>(width)) == 0)
                return false;
        // Only a pass is remembered, as the first failure ends the whole check.
        m_checked[reference] = true;
        return true;
    }

    const Layout& m_layout;
    std::vector<bool> m_checked;
};

} // namespace

bool BinaryPropertyListKeys::AreSafe(const std::string& bytes)
{
    if (!Layout::IsBinary(bytes))
        return true;
    Layout layout(bytes);
    if (!layout.ReadTrailer())
        return false;
    KeyCheck keys(layout);
    for (uint64_t index = 0; index < layout.Objects(); ++index) {
        uint64_t at = 0;
        uint8_t kind = 0;
        uint64_t count = 0;
        if (!layout.ObjectAt(index, &at) || !layout.Header(&at, &kind, &count))
            return false;
        if (kind == Layout::kDictionary && !keys.DictionaryIsSafe(at, count))
            return false;
    }
    return true;
}

} // namespace port
