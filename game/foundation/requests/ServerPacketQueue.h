#pragma once
// First-in first-out queue of received packets, locked for a receiving thread.
// Command 13 stays at the front once taken; its first taking is reported, so that its
// bytes go to the socket client's reader once.

#include "game/foundation/requests/ServerPacket.h"

#include <deque>
#include <mutex>

class ServerPacketQueue {
  public:
    static constexpr int kKeptCommand = 13;

    void Push(const ServerPacket& packet);
    // Copies the front record into `packet`; false (and `packet` untouched) when empty.
    // `firstKept` tells whether this was the first taking of a command-13 record.
    bool Poll(ServerPacket* packet, bool* firstKept);
    void Clear();

  private:
    std::mutex m_mutex;
    std::deque<ServerPacket> m_packets;
};
