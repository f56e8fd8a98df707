/*
 * Drives the co-op request builder against a fake game server and checks what goes out and what
 * comes back. A test calls Begin with the base address and script, adds fields through the
 * setters, sends, and runs frames until the transfer has ended. Requests begun with true travel
 * through the shared RXHttp, whose responses are taken by id; those begun with false run on the
 * builder's own transfer and are watched through HasFailed and IsReplyReady. The builder is a
 * single shared instance, so a test starts with a new Begin.
 */
#include "game/coop/CoopRequest.h"

#include "engine/platform/net/VtHttpDownload.h"
#include "game/foundation/requests/HttpRequestId.h"
#include "game/foundation/requests/RXHttp.h"
#include "game/foundation/requests/RXHttpRequest.h"
#include "game/foundation/requests/RequestParams.h"
#include "port/core/Settings.h"
#include "tests/game/coop/CoopTestBed.h"

#include <tinyxml.h>

namespace coop {
namespace {

using testsupport::FakeRequestRecord;
using testsupport::XmlReply;

// The fixture bears the name of the class under test. Inside this namespace the plain name means
// the fixture, so the builder has to be written ::CoopRequest.
class CoopRequest : public CoopTestBed {
  protected:
    ::CoopRequest* Builder() { return ::CoopRequest::GetInstance(); }
    std::string Base() const { return server.GameBase(); }
};

TEST_F(CoopRequest, TheJoinRequestSendsItsFieldsInOrderUnderItsId)
{
    // Begin itself puts seq and email in front; the setters then append in call order. Swapping
    // two of them would change the parameter string expected below.
    Builder()->Begin(Base().c_str(), "coop_attack_join.php", true);
    Builder()->SetGameIdx(7);
    Builder()->SetWorld(2);
    Builder()->SetStage(5);
    EXPECT_EQ("seq=42&email=player@example&gameidx=7&world=2&stage=5", Builder()->GetParams());
    EXPECT_EQ(Base() + "coop_attack_join.php", Builder()->GetUrl());
    // The reply is queued before Send, so it is waiting when the request arrives.
    server.QueueReply("coop_attack_join", XmlReply().Int("ret", 1));
    ASSERT_TRUE(Builder()->Send());
    FakeRequestRecord record;
    ASSERT_TRUE(server.WaitFor("coop_attack_join", testsupport::kWaitLimitSeconds, &record));
    EXPECT_EQ("7", record.params["gameidx"]);
    EXPECT_EQ("42", record.params["seq"]);
    EXPECT_EQ("player@example", record.params["email"]);
    // The server having seen the request does not mean the client has its reply yet, so frames run
    // until the transfer is over before the response is taken.
    ASSERT_TRUE(FramesUntil([] { return !RXHttp::GetInstance()->IsTransferRunning(); }));
    EXPECT_NE(nullptr, RXHttp::GetInstance()->TakeResponseById(HP_SNGMODEATTACK_JOIN));
}

// The first script the address contains gives the id; a script without one is not sent.
TEST_F(CoopRequest, ScriptsSelectTheirIdsAndOthersAreNotSent)
{
    Builder()->Begin(Base().c_str(), "coop_attack_information_join_list.php", true);
    Builder()->SetGameIdx(3);
    ASSERT_TRUE(Builder()->Send());
    // Kept to show later that a request which was not sent leaves the earlier transfer in place.
    VtHttpDownload* sent = Builder()->GetCurrentTransfer();
    ASSERT_TRUE(server.WaitFor("coop_attack_information_join_list", testsupport::kWaitLimitSeconds));
    ASSERT_TRUE(FramesUntil([] { return !RXHttp::GetInstance()->IsTransferRunning(); }));
    // Asking for the wrong id comes first: it must find nothing and must leave the response for
    // the right id on the next line.
    EXPECT_EQ(nullptr, RXHttp::GetInstance()->TakeResponseById(HP_SNGMODEATTACK_ATTACK_LIST));
    EXPECT_NE(nullptr, RXHttp::GetInstance()->TakeResponseById(HP_SNGMODEATTACK_ATTACK_DETAIL_LIST));

    Builder()->Begin(Base().c_str(), "coop_event_list.php", true);
    Builder()->SetNickname("someone");
    EXPECT_FALSE(Builder()->Send());
    EXPECT_EQ(sent, Builder()->GetCurrentTransfer());
    // A request sent by mistake gets a few frames to reach the server before the count is read.
    Frames(3);
    EXPECT_EQ(1u, server.Requests().size());
}

// The friend-management and search scripts go out under their own ids.
TEST_F(CoopRequest, FriendAndSearchScriptsHaveTheirIds)
{
    // The names stand without ".php" because the same text is the key for the queued reply and for
    // WaitFor; the extension is added in Begin.
    struct Case {
        const char* script;
        int id;
    } cases[] = {
        {"coop_manage_friends_delete", HP_SNGMODE_FRIENDS_DELETE},
        {"coop_manage_friends_accept", HP_SNGMODE_FRIENDS_ACCEPT},
        {"coop_manage_facebook_friends_soul_present", HP_SNGMODE_FRIENDS_SOUL_PRESENT},
        {"coop_search_bynickname", HP_SNGMODE_SEARCH_NICKNAME},
        {"coop_search_invite_facebookfriends", HP_SNGMODE_SEARCH_INVITE},
        {"coop_search_registry_friends", HP_SNGMODE_SEARCH_REGISTRY},
        {"coop_search_recommand_friends", HP_SNGMODE_SEARCH_RECOMMEND},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        server.QueueReply(c.script, XmlReply().Int("ret", 1));
        Builder()->Begin(Base().c_str(), (std::string(c.script) + ".php").c_str(), true);
        ASSERT_TRUE(Builder()->Send());
        ASSERT_TRUE(server.WaitFor(c.script, testsupport::kWaitLimitSeconds));
        ASSERT_TRUE(FramesUntil([] { return !RXHttp::GetInstance()->IsTransferRunning(); }));
        EXPECT_NE(nullptr, RXHttp::GetInstance()->TakeResponseById(c.id));
    }
}

// To pass, a reply needs a complete document with a server root and a ret that reads as a number
// other than 0. So -1 passes, while "abc" and an unclosed root do not.
TEST_F(CoopRequest, CheckReplyPassesOnlyANonZeroNumber)
{
    struct Case {
        const char* document;
        bool passes;
    } cases[] = {
        {"<server><ret>0</ret></server>", false},
        {"<server><ret>abc</ret></server>", false},
        {"<server><ret>2</ret></server>", true},
        {"<server><ret>-1</ret></server>", true},
        {"<server><retmsg>no ret</retmsg></server>", false},
        {"<reply><ret>1</ret></reply>", false},
        {"<server><ret>1</ret>", false},
    };
    for (const Case& c : cases) {
        TiXmlDocument document;
        document.Parse(c.document);
        // The result of Parse is not looked at, since CheckReply itself has to refuse a document
        // that did not parse.
        EXPECT_EQ(c.passes, ::CoopRequest::CheckReply(&document) != nullptr) << c.document;
    }
    EXPECT_EQ(nullptr, ::CoopRequest::CheckReply(nullptr));
}

// An empty body still counts as an arrived reply: PollReply returns true and ReadReply then
// returns null. Callers must expect null after a successful poll; CheckReply accepts it.
TEST_F(CoopRequest, AZeroByteBodyReadsAsNoDocument)
{
    server.QueueRawReply("coop_attack_join", "");
    Builder()->Begin(Base().c_str(), "coop_attack_join.php", true);
    ASSERT_TRUE(Builder()->Send());
    ASSERT_TRUE(FramesUntil([] { return !RXHttp::GetInstance()->IsTransferRunning(); }));
    ASSERT_TRUE(Builder()->PollReply());
    EXPECT_EQ(nullptr, Builder()->ReadReply());
}

// Text values travel as pairs: "&" and "=" inside a nickname add no field.
TEST_F(CoopRequest, ANicknameWithSeparatorsStaysOneValue)
{
    Builder()->Begin(Base().c_str(), "coop_attack_join.php", true);
    Builder()->SetNickname("a&seq=7");
    ASSERT_TRUE(Builder()->Send());
    FakeRequestRecord record;
    ASSERT_TRUE(server.WaitFor("coop_attack_join", testsupport::kWaitLimitSeconds, &record));
    // Joined without encoding, the text would arrive as nickname "a" followed by a second seq of
    // 7. The whole value here and the unchanged 42 below rule that out.
    EXPECT_EQ("a&seq=7", record.params["nickname"]);
    EXPECT_EQ("42", record.params["seq"]);
}

TEST_F(CoopRequest, PollReplyLeavesAnotherScreensReply)
{
    server.QueueReply("coop_game_reward_complete", XmlReply().Int("ret", 1));
    server.QueueReply("coop_attack_join", XmlReply().Int("ret", 1));
    // Sent past the builder, as another screen would do it, so two responses with different ids
    // are waiting when the builder polls.
    RXHttp::GetInstance()->Request(HP_SNGMODEATTACK_REWARD, (Base() + "coop_game_reward_complete.php").c_str(),
                                   RequestParams().SetInt("gameidx", 1));
    Builder()->Begin(Base().c_str(), "coop_attack_join.php", true);
    ASSERT_TRUE(Builder()->Send());
    ASSERT_TRUE(FramesUntil([] { return !RXHttp::GetInstance()->IsTransferRunning(); }));
    EXPECT_TRUE(Builder()->PollReply());
    EXPECT_FALSE(Builder()->PollReply()) << "taken once";
    // The second, empty poll has not dropped the reply taken by the first one; it can still be
    // read.
    const std::unique_ptr<TiXmlDocument> document = Builder()->ReadReply();
    EXPECT_NE(nullptr, ::CoopRequest::CheckReply(document.get()));
    EXPECT_NE(nullptr, RXHttp::GetInstance()->TakeResponseById(HP_SNGMODEATTACK_REWARD));
}

// With no server listed the address is only the script: the request fails instead of
// reaching anything.
TEST_F(CoopRequest, WithoutABaseAddressTheRequestFails)
{
    Builder()->Begin(nullptr, "coop_attack_join.php", true);
    EXPECT_EQ("coop_attack_join.php", Builder()->GetUrl());
    // The return value is left unchecked, because the outcome is judged by the response: a failed
    // request still leaves one under its id, with a status other than finished.
    Builder()->Send();
    ASSERT_TRUE(FramesUntil([] { return !RXHttp::GetInstance()->IsTransferRunning(); }));
    RXHttpRequest* reply = RXHttp::GetInstance()->TakeResponseById(HP_SNGMODEATTACK_JOIN);
    ASSERT_NE(nullptr, reply);
    EXPECT_NE(RXHttpRequest::kFinished, reply->status);
    EXPECT_TRUE(server.Requests().empty());
}

} // namespace
} // namespace coop

namespace coop {
namespace {

// A plain request carries its fields in the address, each value encoded, on the builder's
// own transfer; a refused address ends as failed.
TEST_F(CoopRequest, APlainRequestEncodesItsFieldsIntoTheAddress)
{
    ::CoopRequest* builder = ::CoopRequest::GetInstance();
    builder->Begin(server.GameBase().c_str(), "coop_mysoul.php", false);
    builder->SetNickname("a&b=c");
    const std::string url = builder->GetUrl();
    EXPECT_EQ(0u, url.find(server.GameBase() + "coop_mysoul.php?seq=42&email="));
    EXPECT_NE(std::string::npos, url.find("&nickname=a%26b%3Dc"));
    EXPECT_EQ("", builder->GetParams()) << "the parameter string stays as it was";
    ASSERT_TRUE(builder->Send());
    // Waiting for either outcome ends the loop on a failure too, instead of running to the limit.
    ASSERT_TRUE(FramesUntil([builder] { return builder->HasFailed() || builder->IsReplyReady(); }));
    EXPECT_TRUE(builder->HasFailed()) << "the fake game server refuses a GET";
}

// A plain request whose reply is refused or whose header does not come in time ends as
// failed, never as a reply. Only the silent server's case has the short limit.
TEST_F(CoopRequest, APlainRequestRefusedOrTimedOutFails)
{
    // The last case delays its header by 60 s against a limit of 1 s, so the limit is reached long
    // before an answer could come.
    struct Case {
        const char* name;
        int status;
        int headerDelayMs;
        const char* timeoutSeconds;
        bool fails;
    } cases[] = {
        {"answered", 200, 0, "20", false},
        {"refused", 500, 0, "20", true},
        {"no header in time", 200, 60000, "1", true},
    };
    ::CoopRequest* builder = ::CoopRequest::GetInstance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        port::Settings::Set("coop_request_timeout_seconds", c.timeoutSeconds);
        testsupport::FakeReplyOptions options;
        options.status = c.status;
        options.headerDelayMs = c.headerDelayMs;
        // Serving the script's path as a file gives a GET something to fetch, so the status and
        // the delay alone decide each case.
        server.ServeFile("/gs/coop_mysoul.php", "<server><ret>1</ret></server>", options);
        builder->Begin(server.GameBase().c_str(), "coop_mysoul.php", false);
        ASSERT_TRUE(builder->Send());
        ASSERT_TRUE(FramesUntil([builder] { return builder->HasFailed() || builder->IsReplyReady(); }));
        EXPECT_EQ(c.fails, builder->HasFailed());
        EXPECT_EQ(!c.fails, builder->IsReplyReady());
    }
}

} // namespace
} // namespace coop
