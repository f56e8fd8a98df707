/*
 * Turns a byte stream back into messages. Append adds bytes to m_buffer, and Next takes one frame
 * at a time from m_read onward, so a caller repeats Next until it no longer returns Message.
 * ReadBody decodes a frame through a BodyCursor, in the field order the writer uses. The first
 * error goes through Break, which drops the buffer and sets m_why; from then on both calls refuse
 * to work.
 */
#include "port/ui/web/WebRendererMessageReader.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace port {
namespace ui {
namespace {

constexpr size_t kLengthBytes = 4;

// Reads little-endian, highest byte first: the bytes 00 40 00 00 give 0x4000, or 16384. The cast
// to uint8_t keeps a negative char from spreading its sign over the higher bits.
uint32_t CountAt(const char* at)
{
    uint32_t count = 0;
    for (int i = 3; i >= 0; --i)
        count = (count << 8) | static_cast<uint8_t>(at[i]);
    return count;
}

// Reads fields off a body, refusing any that would pass its end.
class BodyCursor {
  public:
    BodyCursor(const char* body, size_t size) : m_at(body), m_left(size) {}

    bool Count(uint32_t* count)
    {
        if (m_left < 4)
            return false;
        *count = CountAt(m_at);
        Skip(4);
        return true;
    }
    bool Number(double* number)
    {
        if (m_left < 8)
            return false;
        uint64_t bits = 0;
        for (int i = 7; i >= 0; --i)
            bits = (bits << 8) | static_cast<uint8_t>(m_at[i]);
        std::memcpy(number, &bits, sizeof bits);
        Skip(8);
        // Infinities and NaN are refused here, so callers can compare and calculate with the
        // numbers.
        return std::isfinite(*number);
    }
    bool String(std::string* text)
    {
        uint32_t length = 0;
        // Count has already moved past the length, so m_left is what remains for the text itself.
        if (!Count(&length) || length > m_left)
            return false;
        text->assign(m_at, length);
        Skip(length);
        return true;
    }
    bool AtEnd() const { return m_left == 0; }

  private:
    void Skip(size_t bytes)
    {
        m_at += bytes;
        m_left -= bytes;
    }

    const char* m_at;
    size_t m_left;
};

} // namespace

WebRendererMessageReader::WebRendererMessageReader(uint32_t maxBodyBytes) : m_maxBodyBytes(maxBodyBytes) {}

void WebRendererMessageReader::Append(const char* bytes, size_t size)
{
    if (!m_why.empty())
        return;
    // Read frames are erased here in one go rather than in Next, which saves moving the rest of
    // the buffer for each message.
    m_buffer.erase(0, m_read);
    m_read = 0;
    m_buffer.append(bytes, size);
}

WebRendererMessageReader::Status WebRendererMessageReader::Next(WebRendererMessage* message)
{
    if (!m_why.empty())
        return Status::Broken;
    const size_t available = m_buffer.size() - m_read;
    if (available < kLengthBytes)
        return Status::Waiting;
    const uint32_t length = CountAt(m_buffer.data() + m_read);
    // A body has at least its kind byte, and ReadBody reads body[0] unchecked, so zero is refused.
    // An excessive length is refused now instead of being waited for.
    if (length == 0 || length > m_maxBodyBytes)
        return Break("a message's length is out of range");
    // The check above guarantees at least 4 available bytes, so this cannot wrap.
    if (available - kLengthBytes < length)
        return Status::Waiting;
    const char* body = m_buffer.data() + m_read + kLengthBytes;
    if (!ReadBody(body, length, message))
        return Break("a message does not hold its kind's fields");
    m_read += kLengthBytes + length;
    if (m_read == m_buffer.size()) {
        m_buffer.clear();
        m_read = 0;
    }
    return Status::Message;
}

WebRendererMessageReader::Status WebRendererMessageReader::Break(const char* why)
{
    m_why = why;
    m_buffer.clear();
    m_read = 0;
    return Status::Broken;
}

bool WebRendererMessageReader::ReadBody(const char* body, size_t size, WebRendererMessage* message) const
{
    const uint8_t kindByte = static_cast<uint8_t>(body[0]);
    if (!WebRendererMessage::IsKnown(kindByte))
        return false;
    // Fields are gathered in a local message, so the caller's one is untouched when the body is
    // refused.
    WebRendererMessage read;
    read.kind = static_cast<WebRendererMessage::Kind>(kindByte);
    BodyCursor cursor(body + 1, size - 1);
    for (int i = 0; i < WebRendererMessage::NumberCount(read.kind); ++i)
        if (!cursor.Number(&read.numbers[i]))
            return false;
    for (int i = 0; i < WebRendererMessage::CountCount(read.kind); ++i)
        if (!cursor.Count(&read.counts[i]))
            return false;
    if (WebRendererMessage::HasText(read.kind) && !cursor.String(&read.text))
        return false;
    if (read.text.size() > WebRendererMessage::MaxTextBytes(read.kind))
        return false;
    if (WebRendererMessage::HasBytes(read.kind) && !cursor.String(&read.bytes))
        return false;
    // Left-over bytes mean the body is not what its kind says, so they break the stream too.
    if (!cursor.AtEnd())
        return false;
    *message = std::move(read);
    return true;
}

} // namespace ui
} // namespace port
