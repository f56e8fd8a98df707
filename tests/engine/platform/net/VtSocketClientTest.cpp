/*
 * Checks VtSocketClient without ever opening a connection: the bytes of an encoded packet, the
 * answers of sending and packet building, reads from a received packet, and the reachability test.
 * The methods are called on the class itself, so the open packet, the key and the read position
 * are shared and carry over between calls.
 */
#include "engine/platform/net/VtSocketClient.h"

#include "engine/platform/net/VtSocketPacket.h"
#include "engine/platform/system/VtRandom.h"
#include "port/net/Reachability.h"

#include <algorithm>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(SocketClient, WireFormHasABigEndianHeaderAndAScrambledPayload)
{
    const uint8_t payload[] = {0x10, 0x20};
    // The length 0x000A counts the 8 header bytes plus 2 of payload. The number 0x01020304
    // follows, then two bytes ending in the key 0x80, and the payload 0x10 0x20 becomes 0x90 0xA0.
    // Without scrambling the key is sent as 0 and the payload is unchanged.
    EXPECT_EQ((std::vector<uint8_t>{0x00, 0x0A, 0x01, 0x02, 0x03, 0x04, 0x00, 0x80, 0x90, 0xA0}),
              VtSocketClient::EncodePacket(0x01020304, payload, 2, true, 0x80));
    EXPECT_EQ((std::vector<uint8_t>{0x00, 0x0A, 0x01, 0x02, 0x03, 0x04, 0x00, 0x00, 0x10, 0x20}),
              VtSocketClient::EncodePacket(0x01020304, payload, 2, false, 0x80));
}

TEST(SocketClient, UnconnectedSendAnswersEightWithANewKey)
{
    VtRandom::Initialize(7);
    VtSocketClient::Initialize();
    EXPECT_FALSE(VtSocketClient::IsConnected());
    std::vector<int> keys;
    for (int i = 0; i < 50; ++i) {
        const uint8_t payload[] = {1, 2, 3};
        EXPECT_EQ(VtSocketClient::kNotConnected, VtSocketClient::Send(9, payload, 3, true));
        int key = VtSocketClient::Key_Get();
        EXPECT_GE(key, 100);
        EXPECT_LE(key, 254);
        keys.push_back(key);
    }
    // Two draws may give the same key, so the test only asks that at least one of the 49 later
    // keys differs from the first.
    EXPECT_GT(std::count_if(keys.begin() + 1, keys.end(), [&](int k) { return k != keys.front(); }), 0);
}

TEST(SocketClient, PacketBuildingNeedsABeginAndEndsWithTheSend)
{
    VtSocketClient::Initialize();
    EXPECT_EQ(VtSocketClient::kNoPacket, VtSocketClient::Append(2, nullptr));
    EXPECT_EQ(VtSocketClient::kNoPacket, VtSocketClient::SendPacket(false));

    VtSocketClient::BeginPacket(5);
    EXPECT_EQ(VtSocketClient::kAppended, VtSocketClient::AppendUInt32(0x0A0B0C0D));
    // A null pointer with a length is accepted, whereas the negative length on the next line is
    // refused but leaves the packet open.
    EXPECT_EQ(VtSocketClient::kAppended, VtSocketClient::Append(2, nullptr));
    EXPECT_EQ(VtSocketClient::kNoPacket, VtSocketClient::Append(-1, nullptr));
    // The send closes the packet even though it fails, so the append after it finds none.
    EXPECT_EQ(VtSocketClient::kNotConnected, VtSocketClient::SendPacket(true));
    EXPECT_EQ(VtSocketClient::kNoPacket, VtSocketClient::AppendByte(1));
}

TEST(SocketClient, ReadsAreBigEndianAndAnswerZeroPastTheEnd)
{
    VtSocketPacket packet;
    // Read as FF, 12 34, DE AD BE EF, 41 42, which leaves the single byte 07.
    packet.data = {0xFF, 0x12, 0x34, 0xDE, 0xAD, 0xBE, 0xEF, 0x41, 0x42, 0x07};
    VtSocketClient::SetReadPacket(&packet);
    EXPECT_EQ(-1, VtSocketClient::ReadChar());
    EXPECT_EQ(0x1234, VtSocketClient::ReadUInt16());
    EXPECT_EQ(0xDEADBEEFu, VtSocketClient::ReadUInt32());
    const uint8_t* text = VtSocketClient::ReadBytes(2);
    ASSERT_NE(nullptr, text);
    EXPECT_EQ('A', text[0]);
    // Four bytes are asked for and one is left. The answer is 0, and the leftover 07 is not
    // returned by the next read either.
    EXPECT_EQ(0u, VtSocketClient::ReadUInt32());
    EXPECT_EQ(0, VtSocketClient::ReadByte());
    EXPECT_EQ(nullptr, VtSocketClient::ReadBytes(1));

    VtSocketClient::SetReadPacket(nullptr);
    EXPECT_EQ(0, VtSocketClient::ReadByte());

    VtSocketClient::SetReadPacket(&packet);
    VtSocketClient::ResetQueue();
    // A packet that was still set would answer 0xFF here.
    EXPECT_EQ(0, VtSocketClient::ReadByte()) << "the packet let go of";
}

TEST(SocketClient, ReachableOnlyWithoutAConnectionToEstablish)
{
    struct Case {
        bool readable;
        bool reachable;
        bool connectionRequired;
        bool expected;
    };
    const Case cases[] = {
        {true, true, false, true},
        {true, true, true, false},
        {true, false, false, false},
        {false, true, false, false},
    };
    for (const Case& c : cases) {
        port::ReachabilityFlags flags;
        flags.readable = c.readable;
        flags.reachable = c.reachable;
        flags.connectionRequired = c.connectionRequired;
        port::Reachability::SetOverride(flags);
        testing::internal::CaptureStdout();
        EXPECT_EQ(c.expected, VtSocketClient::IsNetworkReachable());
        std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(c.readable ? "" : "Error. Could not recover network reachability flags\n", out);
    }
    // The override outlives this test, so it is removed for whatever runs next.
    port::Reachability::SetOverride(std::nullopt);
}

} // namespace
