/*
 * Hands out received packets in arrival order under one mutex; a kept command at the front is
 * returned by each Poll until Clear, and the records behind it wait.
 */
#include "game/foundation/requests/ServerPacketQueue.h"

void ServerPacketQueue::Push(const ServerPacket& packet)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_packets.push_back(packet);
}

bool ServerPacketQueue::Poll(ServerPacket* packet, bool* firstKept)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    *firstKept = false;
    if (m_packets.empty())
        return false;
    ServerPacket& front = m_packets.front();
    packet->command = front.command;
    packet->data = front.data;
    if (front.command != kKeptCommand) {
        m_packets.pop_front();
    } else if (!front.handled) {
        // Set on the queued record through the reference; the caller's copy does not receive this
        // flag.
        front.handled = true;
        *firstKept = true;
    }
    return true;
}

void ServerPacketQueue::Clear()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_packets.clear();
}
