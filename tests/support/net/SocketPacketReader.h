#pragma once
// The game-socket account packets as the server would see and send them, written from the
// packet layouts alone: reads back the packet the socket client is building (fixed-width
// texts padded with zero bytes, big-endian ints) and builds the account replies (numbers
// 31, 32, 60 and 65).

#include "engine/platform/net/VtSocketPacket.h"

#include <cstdint>
#include <string>

namespace testsupport {

class SocketPacketReader {
  public:
    // False when no packet is being built.
    bool TakeBuiltPacket();
    uint32_t Command() const { return m_packet.id; }
    size_t Size() const { return m_packet.data.size(); }
    bool AtEnd() const { return m_cursor == m_packet.data.size(); }

    // The next `width` bytes as they are (shorter at the end of the packet).
    std::string Field(int width);
    int Byte();
    int32_t Int();

    // `text` followed by zero bytes up to `width` bytes.
    static std::string Padded(const std::string& text, int width);

    // Log-in result: result, message; for a result other than 0 also the account fields.
    static VtSocketPacket LoginReply(int result, const std::string& message, const std::string& nickname,
                                     const std::string& uid, const std::string& email, const std::string& password,
                                     int accountKind);
    static VtSocketPacket NewAccountReply(int result, const std::string& message, const std::string& nickname,
                                          const std::string& uid, const std::string& email,
                                          const std::string& password);
    // Guest sign-up result: the account fields follow a result of 0.
    static VtSocketPacket GuestSignupReply(int result, const std::string& email, const std::string& password,
                                           const std::string& nickname);
    static VtSocketPacket FacebookLoginReply(int result, const std::string& message, int32_t userSeq,
                                             const std::string& email, const std::string& nickname, bool reset);

  private:
    VtSocketPacket m_packet;
    size_t m_cursor = 0;
};

} // namespace testsupport
