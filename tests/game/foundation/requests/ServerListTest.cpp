/*
 * Tests the server list, its random choice of a main server, the message box raised by failed
 * sends, and the queue of received packets. Sends that fail open one popup, and its buttons are
 * checked after the next PollPacket, which is also the call that hands out packets. The list, the
 * popup manager, the random source and the reachability override outlive a single statement of
 * setup, so tests that replace a source put it back at the end.
 */
#include "game/foundation/requests/ServerList.h"

#include "engine/platform/net/VtSocketPacket.h"
#include "engine/platform/system/VtRand.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/popups/PopupManager.h"
#include "port/net/Reachability.h"
#include "tests/support/app/TestRoots.h"
#include "tests/support/app/recorders/PopupInspector.h"
#include "tests/support/text/TextTableWriter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

class ServerListTest : public testing::Test {
  protected:
    void SetUp() override
    {
        UserDataManager::Initialize();
        // The message box takes its text from this table, so the table must be written before a
        // send fails.
        testsupport::TextTableWriter()
            .Add("server_conn_err_sceneresult", "Connection lost")
            .Write(testsupport::TextTableWriter::SaveBinFolder(), "string_en.xml");
    }

    testsupport::TestRoots roots;
};

TEST_F(ServerListTest, MainServersAreUniqueByAddressOthersByAddressAndPort)
{
    ServerList* list = ServerList::GetInstance();
    list->AddServer(0, "http://a/", 80);
    list->AddServer(0, "http://a/", 81);
    list->AddServer(1, "tcp-b", 80);
    list->AddServer(1, "tcp-b", 81);
    list->AddServer(1, "tcp-b", 81);
    list->AddServer(0, nullptr, 0);

    for (int pick : {0, 1, 7}) {
        VtRand_SetSource([pick] { return pick; });
        EXPECT_STREQ("http://a/", list->GetRandomServer());
    }
    VtRand_SetSource({});
}

TEST_F(ServerListTest, RandomPickUsesTheGamesRandomSource)
{
    ServerList* list = ServerList::GetInstance();
    EXPECT_EQ(nullptr, list->GetRandomServer());
    list->AddServer(0, "http://one/", 0);
    list->AddServer(0, "http://two/", 0);
    list->AddServer(0, "http://three/", 0);
    list->AddServer(0, std::string(300, 'x').c_str(), 0);
    // The drawn number is reduced by the number of servers: 5 modulo 4 is 1, the second entry.
    // Below, 3 selects the fourth, whose 300 characters were cut to 255.
    VtRand_SetSource([] { return 5; });
    EXPECT_STREQ("http://two/", list->GetRandomServer());
    VtRand_SetSource([] { return 3; });
    EXPECT_EQ(255u, std::string(list->GetRandomServer()).size());
    VtRand_SetSource({});
}

TEST_F(ServerListTest, FailedSendsKeepOneMessageBoxWithRetryAndGiveUp)
{
    port::ReachabilityFlags up;
    up.readable = true;
    up.reachable = true;
    // Reports the network as reachable whatever the machine's real state. The override is removed
    // at the end so that it does not reach other tests.
    port::Reachability::SetOverride(up);
    ServerList* list = ServerList::GetInstance();
    PopupManager* popups = PopupManager::GetInstance();

    list->BeginPacket(3);
    list->WriteInt(7);
    EXPECT_FALSE(list->SendPacket());
    // A second failed send must reuse the open box, not stack another one on it.
    EXPECT_FALSE(list->SendPacket());
    ASSERT_EQ(1, popups->GetCount());
    const std::optional<testsupport::PopupListing> box = testsupport::PopupInspector::Find(1);
    ASSERT_TRUE(box.has_value());
    EXPECT_EQ(1, box->type);
    EXPECT_EQ(24, box->param);
    EXPECT_EQ("Connection lost", box->text);
    EXPECT_EQ((std::vector<int>{11, 104}), box->ButtonIds());

    testsupport::PopupInspector::ClickButton(1, 104);
    ServerPacket packet;
    // Button 104 gives up and button 11 retries; both close the box. Giving up lasts until
    // Disconnect clears it.
    EXPECT_FALSE(list->PollPacket(&packet));
    EXPECT_EQ(0, popups->GetCount());
    EXPECT_TRUE(list->HasGivenUp());
    list->Disconnect(true);
    EXPECT_FALSE(list->HasGivenUp());
    port::Reachability::SetOverride(std::nullopt);
}

TEST_F(ServerListTest, RetryClosesTheMessageBox)
{
    ServerList* list = ServerList::GetInstance();
    EXPECT_FALSE(list->SendPacket());
    testsupport::PopupInspector::ClickButton(0, 11);
    ServerPacket packet;
    list->PollPacket(&packet);
    EXPECT_EQ(0, PopupManager::GetInstance()->GetCount());
    EXPECT_FALSE(list->HasGivenUp());
}

TEST_F(ServerListTest, EmptyPollLeavesTheRecordUntouched)
{
    ServerPacket packet;
    packet.command = 42;
    packet.handled = true;
    EXPECT_FALSE(ServerList::GetInstance()->PollPacket(&packet));
    EXPECT_EQ(42, packet.command);
    EXPECT_TRUE(packet.handled);
    EXPECT_EQ(nullptr, packet.data);
}

TEST(ServerPacketQueue, CommandThirteenStaysAtTheFrontAndIsReadOnce)
{
    auto bytes = std::make_shared<VtSocketPacket>();
    // Shorts are read high byte first, so 0x00 0x2A gives 42.
    bytes->data = {0x00, 0x2A};
    ServerPacketQueue queue;
    ServerPacket kept;
    kept.command = ServerPacketQueue::kKeptCommand;
    kept.data = bytes;
    queue.Push(kept);

    ServerPacket out;
    bool firstKept = false;
    ASSERT_TRUE(queue.Poll(&out, &firstKept));
    EXPECT_EQ(13, out.command);
    // Command 13 stays queued after a poll, so the flag tells the caller whether this is its first
    // delivery. Only then should the packet be processed.
    ASSERT_TRUE(firstKept);
    ServerList* list = ServerList::GetInstance();
    list->ProcessPacket(out);
    EXPECT_EQ(0x2A, list->ReadShort());
    list->ProcessPacket(out);
    list->Disconnect(true);
    EXPECT_EQ(0, list->ReadShort()) << "an emptied queue leaves nothing to read";
    ASSERT_TRUE(queue.Poll(&out, &firstKept));
    EXPECT_EQ(13, out.command);
    EXPECT_FALSE(firstKept) << "read once";
    // Polling never removes the kept packet, so Clear is needed to empty the queue. Command 4
    // below leaves with its first poll.
    queue.Clear();
    EXPECT_FALSE(queue.Poll(&out, &firstKept));

    ServerPacket other;
    other.command = 4;
    queue.Push(other);
    ASSERT_TRUE(queue.Poll(&out, &firstKept));
    EXPECT_EQ(4, out.command);
    EXPECT_FALSE(firstKept);
    EXPECT_FALSE(queue.Poll(&out, &firstKept));
}

} // namespace
