/*
 * Reads the client's outgoing packet field by field and builds account replies in the same byte
 * layout. TakeBuiltPacket must come first; each read then moves one shared cursor, so fields have
 * to be read in packet order. The reply builders are static and leave the reader's state alone.
 */
#include "tests/support/net/SocketPacketReader.h"

#include "engine/platform/net/VtSocketClient.h"

#include <algorithm>

namespace testsupport {
namespace {

// Collects a packet body in call order. Each append returns the writer, so a chain of calls reads
// like the packet layout.
class ReplyWriter {
  public:
    ReplyWriter& Byte(int value)
    {
        m_bytes.push_back(static_cast<uint8_t>(value));
        return *this;
    }
    // High byte first: 300 becomes 1, 44.
    ReplyWriter& Short(int value) { return Byte((value >> 8) & 0xFF).Byte(value & 0xFF); }
    ReplyWriter& Int(int32_t value)
    {
        // Shifting the unsigned form keeps negative numbers well defined: -1 becomes four 0xFF
        // bytes.
        const uint32_t bits = static_cast<uint32_t>(value);
        return Byte(bits >> 24).Byte((bits >> 16) & 0xFF).Byte((bits >> 8) & 0xFF).Byte(bits & 0xFF);
    }
    ReplyWriter& Text(const std::string& text, int width)
    {
        const std::string field = SocketPacketReader::Padded(text, width);
        m_bytes.insert(m_bytes.end(), field.begin(), field.end());
        return *this;
    }
    // Length-prefixed message.
    ReplyWriter& Message(const std::string& text)
    {
        // The length takes two bytes and counts bytes, not characters. No terminator follows, so
        // an empty message is just two zero bytes.
        Short(static_cast<int>(text.size()));
        m_bytes.insert(m_bytes.end(), text.begin(), text.end());
        return *this;
    }
    VtSocketPacket Packet(uint32_t id) const
    {
        VtSocketPacket packet;
        packet.id = id;
        packet.data = m_bytes;
        return packet;
    }

  private:
    std::vector<uint8_t> m_bytes;
};

} // namespace

bool SocketPacketReader::TakeBuiltPacket()
{
    // Clears the cursor and the old packet first, so reads never continue from an earlier one.
    m_cursor = 0;
    m_packet = VtSocketPacket();
    return VtSocketClient::BuiltPacket_Get(&m_packet);
}

std::string SocketPacketReader::Field(int width)
{
    // The cursor never passes the end of the data, so the subtraction cannot wrap. At the end the
    // count is 0 and the result is empty.
    const size_t count = std::min(static_cast<size_t>(width), m_packet.data.size() - m_cursor);
    std::string bytes(m_packet.data.begin() + static_cast<long>(m_cursor),
                      m_packet.data.begin() + static_cast<long>(m_cursor + count));
    m_cursor += count;
    return bytes;
}

int SocketPacketReader::Byte()
{
    const std::string byte = Field(1);
    // -1 means the packet has ended; real bytes give 0 to 255, and the cast keeps values from 128
    // up from turning negative.
    return byte.empty() ? -1 : static_cast<uint8_t>(byte[0]);
}

int32_t SocketPacketReader::Int()
{
    const std::string bytes = Field(4);
    uint32_t value = 0;
    // Bytes 0, 0, 1, 2 give 258. A packet that ends early gives a value from the bytes left, or 0
    // with none, so check Size or AtEnd to notice it.
    for (char c : bytes)
        value = (value << 8) | static_cast<uint8_t>(c);
    return static_cast<int32_t>(value);
}

std::string SocketPacketReader::Padded(const std::string& text, int width)
{
    // Text longer than the field is cut to `width`, and text that fills it has no zero byte at the
    // end.
    std::string field = text.substr(0, static_cast<size_t>(width));
    field.resize(static_cast<size_t>(width), '\0');
    return field;
}

VtSocketPacket SocketPacketReader::LoginReply(int result, const std::string& message, const std::string& nickname,
                                              const std::string& uid, const std::string& email,
                                              const std::string& password, int accountKind)
{
    ReplyWriter reply;
    reply.Byte(result).Message(message);
    // Any result but 0 carries the account, adding 187 bytes after the message.
    if (result != 0)
        reply.Text(nickname, 42).Text(uid, 64).Text(email, 64).Text(password, 16).Byte(accountKind);
    return reply.Packet(31);
}

VtSocketPacket SocketPacketReader::NewAccountReply(int result, const std::string& message, const std::string& nickname,
                                                   const std::string& uid, const std::string& email,
                                                   const std::string& password)
{
    ReplyWriter reply;
    reply.Byte(result).Message(message);
    // Unlike the log-in reply, only a result of exactly 1 carries the account fields here.
    if (result == 1)
        reply.Text(nickname, 42).Text(uid, 64).Text(email, 64).Text(password, 16);
    return reply.Packet(32);
}

VtSocketPacket SocketPacketReader::GuestSignupReply(int result, const std::string& email, const std::string& password,
                                                    const std::string& nickname)
{
    ReplyWriter reply;
    reply.Byte(result);
    // Here 0 is the result that carries the account. This reply has no message, and the nickname
    // comes last.
    if (result == 0)
        reply.Text(email, 64).Text(password, 16).Text(nickname, 42);
    return reply.Packet(60);
}

VtSocketPacket SocketPacketReader::FacebookLoginReply(int result, const std::string& message, int32_t userSeq,
                                                      const std::string& email, const std::string& nickname, bool reset)
{
    ReplyWriter reply;
    reply.Byte(result).Message(message);
    // The user number goes ahead of the texts as a four-byte int, and the reset flag closes the
    // body as one byte.
    if (result != 0)
        reply.Int(userSeq).Text(email, 64).Text(nickname, 42).Byte(reset ? 1 : 0);
    return reply.Packet(65);
}

} // namespace testsupport
