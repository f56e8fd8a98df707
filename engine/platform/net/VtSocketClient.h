#pragma once
// The process-wide client for length-prefixed binary packets: packet building, payload
// scrambling with a one-byte key and big-endian readers for received packets.
// Wire form: 2-byte length (payload + 8), 4-byte id, a zero byte, the key byte (0 when
// not scrambled), then the payload, multi-byte fields big-endian.
// This build opens no socket: IsConnected() is false and every send answers 8.

#include <cstdint>
#include <vector>

struct VtSocketPacket;

class VtSocketClient {
  public:
    enum Result { kSent = 7, kNotConnected = 8, kSendTimedOut = 9, kSendFailed = 10, kNoPacket = 14, kAppended = 15 };

    // True when the flags are readable, say reachable and need no connection first.
    static bool IsNetworkReachable();

    static void Initialize();
    static void Shutdown();
    // Lets go of the received packet being read; the readers answer 0 until the next one.
    static void ResetQueue();
    // A new scramble key in [100, 255).
    static void NewKey();
    static uint8_t Key_Get();
    static bool IsConnected();
    // Nothing to close without a socket.
    static int Disconnect();

    static void BeginPacket(uint32_t packetId);
    // Appends `length` bytes (zeros when `bytes` is null).
    static int Append(int length, const void* bytes);
    static int AppendByte(uint8_t value);
    static int AppendUInt32(uint32_t value);
    static int AppendBytes(const void* bytes, int length);
    // A copy of the packet being built (id and payload); false when none is.
    static bool BuiltPacket_Get(VtSocketPacket* packet);
    // Sends the packet being built, then drops it.
    static int SendPacket(bool scramble);
    static int Send(uint32_t packetId, const void* payload, int length, bool scramble);
    // The bytes Send puts on the wire for a packet.
    static std::vector<uint8_t> EncodePacket(uint32_t packetId, const void* payload, int length, bool scramble,
                                             uint8_t key);
    static void Scramble(uint8_t* bytes, int length, uint8_t key);

    // Readers of the current received packet; past its end they answer 0 (null).
    static void SetReadPacket(const VtSocketPacket* packet);
    static uint8_t ReadByte();
    static int8_t ReadChar();
    static uint16_t ReadUInt16();
    static uint32_t ReadUInt32();
    static const uint8_t* ReadBytes(int count);
};
