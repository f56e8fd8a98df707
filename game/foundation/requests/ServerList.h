#pragma once
// The game-server addresses read from the downloaded server list, and a random pick of
// them for every request. Also fronts the socket client's packet protocol; as no socket
// is ever opened, every send shows the connection-error message box instead.
// Frame thread; the packet queue is locked for a receiving thread.

#include "game/foundation/requests/ServerEntry.h"
#include "game/foundation/requests/ServerPacketQueue.h"

#include <cstdint>
#include <deque>
#include <string>

class ServerList {
  public:
    static constexpr int kErrorPopupParam = 24;
    static constexpr int kRetryButton = 11;
    static constexpr int kGiveUpButton = 104;

    static ServerList* GetInstance();

    // Protocol 0 entries are unique by address, others by address and port.
    void AddServer(int protocol, const char* address, int port);
    // A random protocol-0 address (valid for the program's life), or null.
    const char* GetRandomServer() const;
    void Disconnect(bool emptyQueue);
    // Disconnects, forgets every address and received packet and closes the error message.
    void Clear();
    bool IsReady() const { return false; }
    bool IsBusy() const { return m_busy; }
    // Set when the player gave up on the connection-error message.
    bool HasGivenUp() const { return m_gaveUp; }

    void BeginPacket(int command);
    void WriteByte(int value);
    void WriteInt(int value);
    void WriteBytes(const void* bytes, int length);
    // False after showing the connection-error message.
    bool SendPacket();
    // Handles the error message's buttons, then takes a received packet if any; `packet`
    // is left untouched when there is none.
    bool PollPacket(ServerPacket* packet);
    // Hands a kept packet's bytes to the socket client's reader; the Read operations below
    // then read it.
    void ProcessPacket(const ServerPacket& packet);

    int ReadChar();
    int ReadByte();
    int ReadShort();
    int ReadUShort();
    int ReadInt();
    // `length` bytes of the current packet as text ("" past its end).
    std::string ReadString(int length);
    // The same in a buffer reused by the next call (at most 255 characters).
    const char* ReadStringStatic(int length);

  private:
    ServerList();
    void ShowConnectionError();
    void CloseErrorMessage();

    std::deque<ServerEntry> m_mainServers;
    std::deque<ServerEntry> m_otherServers;
    ServerPacketQueue m_packets;
    int m_errorMessage = -1;
    bool m_gaveUp = false;
    bool m_busy = false;
    const bool m_offerGiveUp = true;
    char m_staticText[256] = {};
};
