/*
 * Builds outgoing packets, encodes them and reads received ones, on one shared state that is
 * created at first use. BeginPacket opens a packet, the Append calls add to its payload, and
 * SendPacket hands it to Send. SetReadPacket selects a packet, and the Read calls move one cursor
 * through it. Building and reading use separate fields, so they can be interleaved. No lock guards
 * the state.
 */
#include "engine/platform/net/VtSocketClient.h"

#include "engine/platform/net/VtSocketPacket.h"
#include "engine/platform/system/VtDebug.h"
#include "engine/platform/system/VtRandom.h"
#include "port/net/Reachability.h"

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

struct SocketState {
    bool building = false;
    uint32_t packetId = 0;
    std::vector<uint8_t> payload;
    // Borrowed, not copied: the packet has to stay alive and unchanged while it is being read.
    const VtSocketPacket* readPacket = nullptr;
    size_t readCursor = 0;
    uint8_t key = 0;
};

std::unique_ptr<SocketState> g_state;

// After Shutdown the next call makes a fresh state, whose key is 0 until NewKey runs.
SocketState& State()
{
    if (!g_state)
        g_state = std::make_unique<SocketState>();
    return *g_state;
}

// The next `count` bytes of the current packet, or null (cursor at the end) when fewer remain.
const uint8_t* Take(size_t count)
{
    SocketState& s = State();
    if (!s.readPacket)
        return nullptr;
    size_t size = s.readPacket->data.size();
    // Comparing with what remains avoids an overflow of cursor plus count. A short read uses up
    // the rest: with 5 bytes, ReadUInt32 moves the cursor to 4, ReadUInt16 then finds one byte,
    // sets the cursor to 5 and answers 0, and a following ReadByte gets 0 too.
    if (s.readCursor > size || count > size - s.readCursor) {
        s.readCursor = size;
        return nullptr;
    }
    const uint8_t* at = s.readPacket->data.data() + s.readCursor;
    s.readCursor += count;
    return at;
}

} // namespace

bool VtSocketClient::IsNetworkReachable()
{
    port::ReachabilityFlags flags = port::Reachability::Current();
    if (!flags.readable) {
        std::printf("Error. Could not recover network reachability flags\n");
        std::fflush(stdout);
        return false;
    }
    return flags.reachable && !flags.connectionRequired;
}

void VtSocketClient::Initialize()
{
    NewKey();
}

void VtSocketClient::Shutdown()
{
    Disconnect();
    g_state.reset();
}

void VtSocketClient::ResetQueue()
{
    SetReadPacket(nullptr);
}

void VtSocketClient::NewKey()
{
    State().key = static_cast<uint8_t>(VtRandom::Range(100, 255));
}

uint8_t VtSocketClient::Key_Get()
{
    return State().key;
}

bool VtSocketClient::IsConnected()
{
    return false;
}

int VtSocketClient::Disconnect()
{
    return 0;
}

void VtSocketClient::BeginPacket(uint32_t packetId)
{
    SocketState& s = State();
    s.building = true;
    s.packetId = packetId;
    s.payload.clear();
}

int VtSocketClient::Append(int length, const void* bytes)
{
    SocketState& s = State();
    if (!s.building)
        return kNoPacket;
    // A payload of 65527 bytes plus the 8-byte header just fits the 16-bit length field. The sign
    // is tested first because the cast would make a negative length huge. A refusal leaves the
    // payload as it was and the packet still open.
    if (length < 0 || s.payload.size() + static_cast<size_t>(length) > 0xFFFF - 8) {
        VtDebug_Log("VtSocketClient : packet length %d refused", length);
        return kNoPacket;
    }
    const auto* from = static_cast<const uint8_t*>(bytes);
    if (from)
        s.payload.insert(s.payload.end(), from, from + length);
    else
        s.payload.insert(s.payload.end(), static_cast<size_t>(length), 0);
    return kAppended;
}

int VtSocketClient::AppendByte(uint8_t value)
{
    return Append(1, &value);
}

int VtSocketClient::AppendUInt32(uint32_t value)
{
    const uint8_t bytes[4] = {static_cast<uint8_t>(value >> 24), static_cast<uint8_t>(value >> 16),
                              static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value)};
    return Append(4, bytes);
}

int VtSocketClient::AppendBytes(const void* bytes, int length)
{
    return Append(length, bytes);
}

bool VtSocketClient::BuiltPacket_Get(VtSocketPacket* packet)
{
    const SocketState& s = State();
    if (!s.building || !packet)
        return false;
    packet->id = s.packetId;
    packet->data = s.payload;
    return true;
}

int VtSocketClient::SendPacket(bool scramble)
{
    SocketState& s = State();
    if (!s.building)
        return kNoPacket;
    // The packet is dropped whatever Send answers, so a retry has to build it again.
    int result = Send(s.packetId, s.payload.data(), static_cast<int>(s.payload.size()), scramble);
    s.building = false;
    s.packetId = 0;
    s.payload.clear();
    return result;
}

int VtSocketClient::Send(uint32_t, const void*, int, bool)
{
    // No socket is ever opened, so nothing can go out; the key is renewed all the same.
    NewKey();
    return kNotConnected;
}

std::vector<uint8_t> VtSocketClient::EncodePacket(uint32_t packetId, const void* payload, int length, bool scramble,
                                                  uint8_t key)
{
    size_t size = length > 0 ? static_cast<size_t>(length) : 0;
    // Three payload bytes give 11, written as the bytes 0 and 11. The cast keeps 16 bits, so the
    // payload must stay within the limit that Append enforces.
    uint16_t total = static_cast<uint16_t>(size + 8);
    std::vector<uint8_t> wire = {static_cast<uint8_t>(total >> 8),
                                 static_cast<uint8_t>(total),
                                 static_cast<uint8_t>(packetId >> 24),
                                 static_cast<uint8_t>(packetId >> 16),
                                 static_cast<uint8_t>(packetId >> 8),
                                 static_cast<uint8_t>(packetId),
                                 0,
                                 static_cast<uint8_t>(scramble ? key : 0)};
    const auto* bytes = static_cast<const uint8_t*>(payload);
    if (bytes && size > 0)
        wire.insert(wire.end(), bytes, bytes + size);
    if (scramble)
        Scramble(wire.data() + 8, static_cast<int>(size), key);
    return wire;
}

// XOR undoes itself, so a second call with the same key restores the bytes: 0x41 with key 0x64
// becomes 0x25, and 0x25 becomes 0x41 again.
void VtSocketClient::Scramble(uint8_t* bytes, int length, uint8_t key)
{
    for (int i = 0; bytes && i < length; ++i)
        bytes[i] ^= key;
}

void VtSocketClient::SetReadPacket(const VtSocketPacket* packet)
{
    SocketState& s = State();
    s.readPacket = packet;
    s.readCursor = 0;
}

uint8_t VtSocketClient::ReadByte()
{
    const uint8_t* at = Take(1);
    return at ? at[0] : 0;
}

int8_t VtSocketClient::ReadChar()
{
    return static_cast<int8_t>(ReadByte());
}

uint16_t VtSocketClient::ReadUInt16()
{
    const uint8_t* at = Take(2);
    return at ? static_cast<uint16_t>((at[0] << 8) | at[1]) : 0;
}

uint32_t VtSocketClient::ReadUInt32()
{
    const uint8_t* at = Take(4);
    if (!at)
        return 0;
    // The casts come before the shifts because a byte of 128 or more shifted by 24 would not fit a
    // signed int.
    return (static_cast<uint32_t>(at[0]) << 24) | (static_cast<uint32_t>(at[1]) << 16) |
           (static_cast<uint32_t>(at[2]) << 8) | at[3];
}

const uint8_t* VtSocketClient::ReadBytes(int count)
{
    // A negative count is refused without moving the cursor. The result points into the packet's
    // own data, not to a copy.
    return count < 0 ? nullptr : Take(static_cast<size_t>(count));
}
