#include "tests/support/app/WaitLimit.h"
#include "tests/tools/local_world/LocalWorld.h"
#include "tests/tools/local_world/RawConnection.h"
#include "tests/tools/local_world/TlsConnection.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace {

using localworldtest::LocalWorld;
using localworldtest::RawConnection;
using localworldtest::ReadScriptReply;
using localworldtest::Reply;
using localworldtest::RequestBody;
using localworldtest::ScriptReply;
using localworldtest::SignedInWorld;
using localworldtest::TlsConnection;

// Far beyond any wait of these tests: a client is never cut by the deadline while a
// test still waits for something else.
constexpr std::chrono::minutes kLongDeadline{10};
constexpr std::chrono::milliseconds kPollStep{20};
constexpr int kSlowClients = 64;
constexpr const char* kHead = "POST /gs/login_kakao.php HTTP/1.1\r\nHost: 127.0.0.1\r\n";
// The start of a TLS handshake record of 512 bytes: its header and the first byte of a
// client hello.
const std::string kHandshakeStart("\x16\x03\x01\x02\x00\x01", 6);

// The world's answer to a connection that never finishes its body: a byte at a time
// until the world answers, then everything up to the world's close.
std::string AnswerWhileTheBodyTrickles(RawConnection& client)
{
    const auto limit = std::chrono::steady_clock::now() + std::chrono::duration<double>(testsupport::kWaitLimitSeconds);
    while (!client.HasNews(kPollStep) && std::chrono::steady_clock::now() < limit) {
        if (!client.Send("A"))
            break;
    }
    return client.ReceiveUntilClosed();
}

class SlowClients : public LocalWorld {
  protected:
    void RestartWithDeadline(std::chrono::milliseconds deadline)
    {
        m_world.reset();
        m_world = Start(Folder(), 0, deadline);
        ASSERT_NE(nullptr, m_world) << m_error;
    }

    // Each listener: its port, what a slow client sends before it stops, what it sends
    // again and again while it trickles, and whether a request cut there is answered.
    struct Listener {
        const char* name;
        int port;
        std::string start;
        std::string trickle;
        bool answersACut;
    };
    std::vector<Listener> Listeners() const
    {
        return {{"plain", m_world->Port(), kHead, "X-Line: 1\r\n", true},
                {"TLS", Publisher().TlsPort(), kHandshakeStart, "A", false}};
    }
};

// Slow clients hold nothing but their own connections: with 64 of them stopped in the
// middle of their request on either listener, other clients of both are answered while
// every slow one is still open and unanswered.
TEST_F(SlowClients, SixtyFourClientsStoppedMidRequestLeaveTheOthersServed)
{
    RestartWithDeadline(kLongDeadline);
    for (const Listener& listener : Listeners()) {
        SCOPED_TRACE(listener.name);
        std::vector<std::unique_ptr<RawConnection>> slow;
        for (int i = 0; i < kSlowClients; ++i) {
            slow.push_back(std::make_unique<RawConnection>(listener.port));
            ASSERT_TRUE(slow.back()->Connected());
            ASSERT_TRUE(slow.back()->Send(listener.start));
        }
        const ScriptReply login = Login(SignedInWorld::kEmail);
        EXPECT_EQ(1, login.Int("bySuccess"));
        EXPECT_EQ(1, PlayerData(login.Int("nSeq")).Int("bySuccess"));
        httplib::Result list = Get("/qzat/ios/v106/connection.txt");
        EXPECT_TRUE(list && list->status == 200);
        EXPECT_EQ(200, PostConfiguration("serviceCode=security").status);
        for (const auto& client : slow)
            EXPECT_FALSE(client->HasNews(std::chrono::milliseconds(0))) << "answered before any slow client is let go";
    }
}

// However the bytes trickle in, a request (or its handshake) that is not whole at the
// deadline is cut there: the plain listener answers 400; the TLS one, with no handshake to
// answer over, closes.
TEST_F(SlowClients, AClientStillSendingItsRequestIsCutAtTheRequestDeadline)
{
    RestartWithDeadline(std::chrono::milliseconds(300));
    for (const Listener& listener : Listeners()) {
        SCOPED_TRACE(listener.name);
        RawConnection client(listener.port);
        ASSERT_TRUE(client.Send(listener.start));
        const auto limit =
            std::chrono::steady_clock::now() + std::chrono::duration<double>(testsupport::kWaitLimitSeconds);
        bool cut = false;
        while (!cut && std::chrono::steady_clock::now() < limit)
            cut = !client.Send(listener.trickle) || client.HasNews(kPollStep);
        EXPECT_TRUE(cut) << "bytes every " << kPollStep.count() << " ms kept the connection";
        const std::string answer = client.ReceiveUntilClosed();
        if (listener.answersACut)
            EXPECT_EQ(0u, answer.find("HTTP/1.1 400 ")) << answer;
        else
            EXPECT_EQ("", answer);
    }
    EXPECT_EQ(1, Login(SignedInWorld::kEmail).Int("bySuccess")) << "still serving";
    EXPECT_EQ(200, PostConfiguration("serviceCode=security").status) << "still serving";
}

// A client that completes its TLS handshake and then trickles its request is cut at the
// request's deadline, which covers handshake and request together: each trickle waits
// kPollStep for news, so the client trickles for at most a few times the deadline (which
// leaves a busy machine room), never for as long as one read or write may wait.
TEST_F(SlowClients, ATlsClientTricklingAfterItsHandshakeIsCutAtTheDeadline)
{
    constexpr std::chrono::milliseconds kDeadline{500};
    constexpr int kMostTrickles = 300;
    RestartWithDeadline(kDeadline);
    TlsConnection client(Publisher().TlsPort());
    ASSERT_TRUE(client.Established());
    ASSERT_TRUE(client.Send("POST /div2 HTTP/1.1\r\nHost: 127.0.0.1\r\n"));
    const auto limit = std::chrono::steady_clock::now() + std::chrono::duration<double>(testsupport::kWaitLimitSeconds);
    int trickles = 0;
    bool cut = false;
    while (!cut && std::chrono::steady_clock::now() < limit) {
        cut = client.HasNews(kPollStep) || !client.Send("X-Line: 1\r\n");
        ++trickles;
    }
    EXPECT_TRUE(cut) << "bytes every " << kPollStep.count() << " ms after the handshake kept the connection";
    EXPECT_LE(trickles, kMostTrickles) << "cut long after the " << kDeadline.count() << " ms deadline";
    EXPECT_EQ(200, PostConfiguration("serviceCode=security").status) << "still serving";
}

// A body over 1 MiB gets its 400 on either listener, read by the client to the end, though
// the world takes none of the body.
TEST_F(SlowClients, ABodyOverOneMebibyteGetsItsAnswerOnEitherListener)
{
    const std::string tenMebibytes(10 * 1024 * 1024, 'A');
    const Reply answers[] = {PostPlain("/gs/player_data_req.php", "param1=" + tenMebibytes),
                             PostConfiguration("serviceCode=security&pad=" + tenMebibytes)};
    for (const Reply& answer : answers) {
        EXPECT_EQ(400, answer.status) << answer.body;
        EXPECT_EQ("request body over 1 MiB\n", answer.body);
    }
}

TEST_F(SlowClients, AContentLengthThatIsNoSmallNumberIsAnsweredBeforeTheBody)
{
    RestartWithDeadline(kLongDeadline);
    const struct {
        const char* what;
        const char* headers;
        const char* line;
    } cases[] = {
        {"negative", "Content-Length: -1\r\n", "bad Content-Length"},
        {"not a number", "Content-Length: twelve\r\n", "bad Content-Length"},
        {"hexadecimal", "Content-Length: 0x10\r\n", "bad Content-Length"},
        {"signed", "Content-Length: +5\r\n", "bad Content-Length"},
        {"two lengths", "Content-Length: 5\r\nContent-Length: 7\r\n", "bad Content-Length"},
        {"one byte over 1 MiB", "Content-Length: 1048577\r\n", "request body over 1 MiB"},
        {"beyond 64 bits", "Content-Length: 99999999999999999999999\r\n", "request body over 1 MiB"},
    };
    for (const auto& bad : cases) {
        RawConnection client(m_world->Port());
        ASSERT_TRUE(client.Send(std::string(kHead) + bad.headers + "\r\n")) << bad.what;
        const std::string answer = AnswerWhileTheBodyTrickles(client);
        EXPECT_EQ(0u, answer.find("HTTP/1.1 400 ")) << bad.what << ": " << answer;
        EXPECT_NE(std::string::npos, answer.find("\r\n\r\n" + std::string(bad.line) + "\n")) << bad.what;
    }
    EXPECT_EQ(1, Login(SignedInWorld::kEmail).Int("bySuccess")) << "still serving";
}

TEST_F(SlowClients, AClientThatClosedItsSendingSideAfterTheRequestGetsTheAnswer)
{
    RawConnection client(m_world->Port());
    const std::string body =
        RequestBody(std::string("?szEmail=") + SignedInWorld::kEmail + "&szNickname=Guest&byGuest=1");
    ASSERT_TRUE(client.Send(std::string(kHead) + "Content-Type: application/x-www-form-urlencoded\r\n" +
                            "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body));
    client.CloseSending();
    const std::string answer = client.ReceiveUntilClosed();
    ASSERT_EQ(0u, answer.find("HTTP/1.1 200 ")) << answer;
    const ScriptReply reply = ReadScriptReply(200, answer.substr(answer.find("\r\n\r\n") + 4));
    EXPECT_EQ(1, reply.Int("bySuccess"));
    EXPECT_EQ(reply.Int("nSeq"), Login(SignedInWorld::kEmail).Int("nSeq")) << "the account the answer names";
}

} // namespace
