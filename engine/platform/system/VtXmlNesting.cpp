#include "engine/platform/system/VtXmlNesting.h"

#include "port/core/JsonText.h"

#include <algorithm>
#include <tinyxml.h>

#include <cctype>
#include <cstring>
#include <strings.h>

namespace {

const char kByteOrderMark[] = "\xEF\xBB\xBF";

bool IsSpace(char c)
{
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

// TinyXML takes every byte from 127 up for a letter.
bool StartsName(char c)
{
    const unsigned char byte = static_cast<unsigned char>(c);
    return byte >= 127 || std::isalpha(byte) || c == '_';
}

bool ContinuesName(char c)
{
    return StartsName(c) || std::isdigit(static_cast<unsigned char>(c)) || c == '-' || c == '.' || c == ':';
}

// One pass over the text with TinyXML's steps. A step returns false where TinyXML stops on
// an error.
class Walk {
  public:
    // A byte-order mark at the start sets UTF-8.
    explicit Walk(const std::string& text) : m_text(text) { m_utf8 = m_encodingKnown = Starts(kByteOrderMark); }

    // False when the elements nest past the limit.
    bool Passes()
    {
        SkipSpace();
        while (At(m_at)) {
            const bool encodingWasKnown = m_encodingKnown;
            const bool read = m_depth == 0 ? TopLevelNode() : ContentNode();
            if (m_deepest > port::JsonText::kMaxDepth)
                return false;
            if (!read)
                return true;
            if (m_encodingKnown && !encodingWasKnown && !AsUtf8().Passes())
                return false;
            SkipSpace();
        }
        return true;
    }

  private:
    enum class Node { Failed, Read, Opened };

    char At(size_t at) const { return at < m_text.size() ? m_text[at] : '\0'; }

    bool Starts(const char* prefix, bool ignoreCase = false) const
    {
        const size_t length = std::strlen(prefix);
        if (!At(m_at) || m_at + length > m_text.size())
            return false;
        const char* here = m_text.data() + m_at;
        return ignoreCase ? strncasecmp(here, prefix, length) == 0 : std::memcmp(here, prefix, length) == 0;
    }

    // White space, and in UTF-8 the byte-order marks TinyXML skips with it.
    void SkipSpace()
    {
        for (;;) {
            if (m_utf8 && (Starts(kByteOrderMark) || Starts("\xEF\xBF\xBE") || Starts("\xEF\xBF\xBF")))
                m_at += 3;
            else if (IsSpace(At(m_at)))
                ++m_at;
            else
                return;
        }
    }

    void SkipName()
    {
        while (At(m_at) && ContinuesName(At(m_at)))
            ++m_at;
    }

    // A character of text or of a quoted value: a UTF-8 sequence by its lead byte's length
    // (which may cover a '<' or a quote), or an entity.
    bool StepCharacter()
    {
        const int length = m_utf8 ? TiXmlBase::utf8ByteTable[static_cast<unsigned char>(At(m_at))] : 1;
        if (length == 1 && At(m_at) == '&')
            return StepEntity();
        m_at += static_cast<size_t>(length);
        return length > 0;
    }

    // "&#x...;" and "&#...;" end at the next ';' however far, as long as the digits before
    // it back to an 'x' or '#' are digits; other entities step like plain characters.
    bool StepEntity()
    {
        if (At(m_at + 1) != '#' || !At(m_at + 2)) {
            ++m_at;
            return true;
        }
        const bool hex = At(m_at + 2) == 'x';
        const size_t from = m_at + (hex ? 3 : 2);
        if (!At(from))
            return false;
        size_t end = from;
        while (At(end) && At(end) != ';')
            ++end;
        if (!At(end))
            return false;
        for (size_t at = end - 1; At(at) != (hex ? 'x' : '#'); --at)
            if (!(hex ? std::isxdigit(static_cast<unsigned char>(At(at)))
                      : std::isdigit(static_cast<unsigned char>(At(at)))))
                return false;
        m_at = end + 1;
        return true;
    }

    bool Text()
    {
        while (At(m_at) && At(m_at) != '<')
            if (!StepCharacter())
                return false;
        return At(m_at) != '\0';
    }

    bool QuotedValue(char quote)
    {
        ++m_at;
        while (At(m_at) && At(m_at) != quote)
            if (!StepCharacter())
                return false;
        if (!At(m_at))
            return false;
        ++m_at;
        return At(m_at) != '\0';
    }

    // name = value, the value quoted or up to white space, '/' or '>'.
    bool Attribute()
    {
        if (!StartsName(At(m_at)))
            return false;
        SkipName();
        SkipSpace();
        if (At(m_at) != '=')
            return false;
        ++m_at;
        SkipSpace();
        const char first = At(m_at);
        if (first == '"' || first == '\'')
            return QuotedValue(first);
        for (char c = first; c && !IsSpace(c) && c != '/' && c != '>'; c = At(++m_at))
            if (c == '"' || c == '\'')
                return false;
        return At(m_at) != '\0';
    }

    // The element stands one level below the open ones as soon as its tag starts, whether it
    // is read whole ("<a/>"), stays open, or stops on an error.
    Node StartTag()
    {
        m_deepest = std::max(m_deepest, m_depth + 1);
        ++m_at;
        SkipSpace();
        if (!StartsName(At(m_at)))
            return Node::Failed;
        SkipName();
        for (;;) {
            SkipSpace();
            if (!At(m_at))
                return Node::Failed;
            if (Starts("/>")) {
                m_at += 2;
                return Node::Read;
            }
            if (At(m_at) == '/')
                return Node::Failed;
            if (At(m_at) == '>') {
                ++m_at;
                return Node::Opened;
            }
            if (!Attribute())
                return Node::Failed;
        }
    }

    bool EndTag()
    {
        m_at += 2;
        SkipName();
        SkipSpace();
        if (At(m_at) != '>')
            return false;
        ++m_at;
        return true;
    }

    // "<?xml": the three attributes TinyXML reads as attributes, anything else skipped.
    bool Declaration()
    {
        m_at += 5;
        while (At(m_at)) {
            if (At(m_at) == '>') {
                ++m_at;
                return true;
            }
            SkipSpace();
            if (Starts("version", true) || Starts("encoding", true) || Starts("standalone", true)) {
                if (!Attribute())
                    return false;
            } else {
                while (At(m_at) && At(m_at) != '>' && !IsSpace(At(m_at)))
                    ++m_at;
            }
        }
        return false;
    }

    void SkipPast(const char* end)
    {
        while (At(m_at) && !Starts(end))
            ++m_at;
        if (At(m_at))
            m_at += std::strlen(end);
    }

    // A node starting at '<', told apart as TinyXML tells it.
    Node Markup()
    {
        if (Starts("<?xml", true))
            return Declaration() ? Node::Read : Node::Failed;
        if (Starts("<!--")) {
            m_at += 4;
            SkipPast("-->");
            return Node::Read;
        }
        if (Starts("<![CDATA[")) {
            m_at += 9;
            SkipPast("]]>");
            return At(m_at) ? Node::Read : Node::Failed;
        }
        if (StartsName(At(m_at + 1)))
            return StartTag();
        while (At(m_at) && At(m_at) != '>')
            ++m_at;
        if (At(m_at))
            ++m_at;
        return Node::Read;
    }

    bool Counted(Node node)
    {
        if (node == Node::Opened)
            ++m_depth;
        return node != Node::Failed;
    }

    // Outside every element only markup counts. The first declaration, when no byte-order
    // mark came before it, sets the encoding from its "encoding" value: the rest of the text
    // is walked as single bytes here and as UTF-8 by a copy (AsUtf8).
    bool TopLevelNode()
    {
        if (At(m_at) != '<')
            return false;
        const bool declaration = Starts("<?xml", true);
        if (!Counted(Markup()))
            return false;
        m_encodingKnown = m_encodingKnown || declaration;
        return true;
    }

    Walk AsUtf8() const
    {
        Walk copy(*this);
        copy.m_utf8 = true;
        return copy;
    }

    bool ContentNode()
    {
        if (At(m_at) != '<')
            return Text();
        if (Starts("</")) {
            if (!EndTag())
                return false;
            --m_depth;
            return true;
        }
        return Counted(Markup());
    }

    const std::string& m_text;
    size_t m_at = 0;
    int m_depth = 0;
    int m_deepest = 0;
    bool m_utf8 = false;
    bool m_encodingKnown = false;
};

} // namespace

bool VtXmlNesting::NestsWithinLimit(const std::string& text)
{
    return Walk(text).Passes();
}
