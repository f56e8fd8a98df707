// The social hub's requests on the loopback game server: what they carry and in which
// order, the save upload sent ahead of them, one reply per frame, and what a failure shows.

#include "game/foundation/requests/HttpRequestId.h"
#include "game/foundation/requests/RXHttp.h"
#include "game/foundation/requests/RequestParams.h"
#include "tests/game/social/SocialHubFixture.h"
#include "tests/support/net/XmlReply.h"

namespace {

using socialhub::SocialHubFixture;
using testsupport::FakeRequestRecord;
using testsupport::SocialNetworkFixture;
using testsupport::XmlReply;

// The member names a game request carried (the wire's JSON object keeps no order).
std::vector<std::string> Members(const FakeRequestRecord& request)
{
    // The names come out in the order that params is iterated, and the tests compare the whole
    // vector with a list written alphabetically. An extra member therefore fails a test just as a
    // missing one does.
    std::vector<std::string> names;
    for (const auto& member : request.params)
        names.push_back(member.first);
    return names;
}

// Paired with bodies that report success, such as ret 1, so that the HTTP status alone makes the
// reply a failure.
testsupport::FakeReplyOptions Failing()
{
    testsupport::FakeReplyOptions options;
    options.status = 500;
    return options;
}

class SocialHubRequests : public SocialHubFixture {
  protected:
    // The base class gives the player sequence number 42 and the own user repeats it here, so both
    // stand for the same account.
    void SetUp() override
    {
        SocialHubFixture::SetUp();
        SocialNetworkFixture::SetOwnUser(900, "Me", 42);
    }

    // Writes the local save and proves it can be read back. The hub then has something to upload
    // before its first list request, and a later LoadDataFile that returns false means the save is
    // gone.
    static void LeaveSaveWaiting()
    {
        Player()->SaveDataFile();
        ASSERT_TRUE(Player()->LoadDataFile());
    }

    // The server records a request before the client has its reply, so waits pair this with a
    // check on the server's records. Only both together mean that the reply has reached the
    // client.
    static bool TransfersOver() { return !RXHttp::GetInstance()->IsTransferRunning(); }

    // Matches by pointer, so the caller passes the same SocialUser object the row refers to. The
    // result is null when the page has no such row, which is why tests assert it before use.
    static SocialRow* RowOf(const PopupSocial& hub, const SocialUser* user)
    {
        for (SocialRow* row : hub.GetRows())
            if (row->user == user)
                return row;
        return nullptr;
    }
};

TEST_F(SocialHubRequests, ASoulPresentCarriesThePlayerAndTheFriend)
{
    SocialUser* ann = SocialNetworkFixture::AddFriend(501, "Ann", 11);
    // 14 is binary 1110, so stages 1 to 3 are set and stage 0 is not. With 15 the friends mode
    // would also ask for defense_rank, and the pending count at the end would be 2 instead of 1.
    SetFirstWorldMask(14);
    PopupSocial* hub = OpenHub();
    ASSERT_NE(nullptr, hub);
    hub->SetMode(PopupSocial::kFriends);
    SocialRow* row = RowOf(*hub, ann);
    ASSERT_NE(nullptr, row);
    ASSERT_TRUE(row->buttonA);
    // Raising only marks the action; the next frame handles it and sends the request.
    hub->RaiseAction(PopupSocial::kSendPresent, row);
    Frame();
    FakeRequestRecord request;
    ASSERT_TRUE(server.WaitFor("social_soul_present", testsupport::kWaitLimitSeconds, &request));
    EXPECT_EQ((std::vector<std::string>{"email", "friendsseq", "language", "seq", "type"}), Members(request));
    EXPECT_EQ("42", request.params["seq"]);
    EXPECT_EQ("player@example", request.params["email"]);
    EXPECT_EQ("11", request.params["friendsseq"]);
    EXPECT_EQ("0", request.params["type"]);
    // No frame has run since the request went out, so whatever the server answered is still
    // untaken: the waiting popup is up and the request counts as pending.
    EXPECT_EQ(1u, OpenOfType(socialhub::kWaitingType).size());
    EXPECT_EQ(1u, hub->GetPendingRequestCount());
}

TEST_F(SocialHubRequests, AWaitingSaveGoesUpBeforeThePostList)
{
    LeaveSaveWaiting();
    server.QueueReply("save_data", XmlReply().Int("bySuccessUser", 1));
    server.QueueReply("social_soul_post", XmlReply().Int("ret", 1));
    PopupSocial* hub = OpenHub();
    ASSERT_NE(nullptr, hub);
    hub->SetMode(PopupSocial::kPosts);
    // The flag is set as soon as the list is asked for, not when the reply comes. A failed reply
    // clears it again, as AFailedPostListIsShownAndAskedForAgainOnTheNextVisit checks.
    EXPECT_TRUE(hub->IsPostListLoaded());
    ASSERT_TRUE(FramesUntil([&] { return hub->GetPendingRequestCount() == 0; }));
    EXPECT_EQ((std::vector<std::string>{"save_data", "social_soul_post"}), Scripts());
    EXPECT_FALSE(Player()->LoadDataFile()) << "the accepted upload took the local save";
    EXPECT_TRUE(OpenOfType(socialhub::kPopupMessageBox).empty());
    EXPECT_TRUE(OpenOfType(socialhub::kWaitingType).empty());
}

TEST_F(SocialHubRequests, OneReplyIsHandledPerFrame)
{
    server.QueueReply("defense_rank", XmlReply().Int("ret", 1));
    server.QueueReply("social_soul_post", XmlReply().Int("ret", 1));
    // 15 sets stages 0 to 3, which makes the friends mode open the defence page and ask for
    // defense_rank. The switch to the posts then adds the second request.
    SetFirstWorldMask(15);
    PopupSocial* hub = OpenHub();
    ASSERT_NE(nullptr, hub);
    hub->SetMode(PopupSocial::kFriends);
    hub->SetMode(PopupSocial::kPosts);
    ASSERT_EQ(2u, hub->GetPendingRequestCount());
    // Both replies must be in before the first frame. If one were still travelling, a count of 1
    // after that frame would not show that the hub had left a reply for later. ArrivalsUntil runs
    // no popup update, so nothing is taken early.
    ASSERT_TRUE(ArrivalsUntil([this] { return server.Requests().size() == 2 && TransfersOver(); }));
    Frame();
    EXPECT_EQ(1u, hub->GetPendingRequestCount());
    Frame();
    EXPECT_EQ(0u, hub->GetPendingRequestCount());
}

TEST_F(SocialHubRequests, AFailedSaveUploadStillSendsTheHeldVsListWithoutAMessage)
{
    LeaveSaveWaiting();
    Player()->SetVsWeekNumber(7);
    server.QueueReply("save_data", XmlReply().Int("bySuccessUser", 1), Failing());
    server.QueueReply("vs_list", XmlReply().Int("ret", 1));
    PopupSocial* hub = OpenHub();
    ASSERT_NE(nullptr, hub);
    hub->SetMode(PopupSocial::kVersus);
    // Waiting for the second request as well as for an empty pending count makes sure that the
    // list held behind the upload was really sent and answered.
    ASSERT_TRUE(FramesUntil([&] { return server.Requests().size() == 2 && hub->GetPendingRequestCount() == 0; }));
    EXPECT_EQ((std::vector<std::string>{"save_data", "vs_list"}), Scripts());
    FakeRequestRecord request;
    // The request has already arrived, so this only fetches its record.
    ASSERT_TRUE(server.WaitFor("vs_list", testsupport::kWaitLimitSeconds, &request));
    EXPECT_EQ("7", request.params["weeknum"]);
    EXPECT_TRUE(OpenOfType(socialhub::kPopupMessageBox).empty());
}

TEST_F(SocialHubRequests, AFailedPostListIsShownAndAskedForAgainOnTheNextVisit)
{
    server.QueueReply("social_soul_post", XmlReply().Int("ret", 1), Failing());
    PopupSocial* hub = OpenHub();
    ASSERT_NE(nullptr, hub);
    hub->SetMode(PopupSocial::kPosts);
    ASSERT_TRUE(FramesUntil([&] { return hub->GetPendingRequestCount() == 0; }));
    const auto messages = OpenOfType(socialhub::kPopupMessageBox);
    ASSERT_EQ(1u, messages.size());
    EXPECT_EQ("The server did not answer.", messages.front().text);
    // The hub keeps the handle of the box it opened, which ties this message to the hub and not to
    // some other popup.
    EXPECT_EQ(hub->GetMessageHandle(), messages.front().handle);
    // With the flag cleared, the next visit to the page asks for the list again.
    EXPECT_FALSE(hub->IsPostListLoaded());
    EXPECT_TRUE(hub->IsCloseReenabledAfterMessage());
    EXPECT_TRUE(OpenOfType(socialhub::kWaitingType).empty());
}

TEST_F(SocialHubRequests, FailedFriendListRepliesShowNothing)
{
    struct Case {
        int id;
        const char* script;
    };
    PopupSocial* hub = OpenHub();
    ASSERT_NE(nullptr, hub);
    RequestParams params;
    params.SetInt("seq", 42);
    for (const Case& c : {Case{HP_RANDOM_FRIEND, "random_friends"}, Case{HP_FRIENDS_REQUEST, "friends_request"},
                          Case{HP_FRIENDS_SYNC, "friends_sync"}}) {
        SCOPED_TRACE(c.script);
        server.QueueReply(c.script, XmlReply().Int("ret", 1), Failing());
        // The request goes straight through RXHttp instead of through a hub action, so the test
        // controls which reply the open hub finds.
        RXHttp::GetInstance()->Request(c.id, (server.GameBase() + c.script + ".php").c_str(), params);
        // A wait of 0 only looks at what the server has already recorded, so the pump keeps
        // running the main-thread tasks that deliver the reply.
        ASSERT_TRUE(ArrivalsUntil([this, &c] { return server.WaitFor(c.script, 0) && TransfersOver(); }));
        Frames(2);
        // Null means that no reply with this id is left. Without this check, a reply the hub had
        // ignored would also show no message, and the test would pass for the wrong reason.
        EXPECT_EQ(nullptr, RXHttp::GetInstance()->TakeResponseById(c.id)) << "the hub took the reply";
        EXPECT_TRUE(OpenOfType(socialhub::kPopupMessageBox).empty());
    }
}

TEST_F(SocialHubRequests, RepliesWaitWhileARankDetailIsOpen)
{
    SocialUser* ann = SocialNetworkFixture::AddFriend(501, "Ann", 11);
    ann->m_nInfinityScore = 1200;
    server.QueueReply("social_soul_present", XmlReply().Int("ret", 1));
    PopupSocial* hub = OpenHub();
    ASSERT_NE(nullptr, hub);
    hub->SetMode(PopupSocial::kFriends);
    SocialRow* row = RowOf(*hub, ann);
    ASSERT_NE(nullptr, row);
    hub->RaiseAction(PopupSocial::kOpenDetail, row);
    Frame();
    ASSERT_NE(-1, hub->GetDetailHandle());
    // The open detail holds back replies, not actions: the present is still sent and reaches the
    // server.
    hub->RaiseAction(PopupSocial::kSendPresent, row);
    Frame();
    ASSERT_TRUE(ArrivalsUntil([this] { return server.WaitFor("social_soul_present", 0) && TransfersOver(); }));
    // The reply is already here, so three frames with the count still at 1 show that it is being
    // held and is not merely late.
    Frames(3);
    EXPECT_EQ(1u, hub->GetPendingRequestCount());
    Popups()->ClosePopup(hub->GetDetailHandle());
    ASSERT_TRUE(FramesUntil([&] { return hub->GetPendingRequestCount() == 0; }));
    EXPECT_EQ(-1, hub->GetDetailHandle());
}

// A key holding the query's own separators stays one member value.
TEST_F(SocialHubRequests, AFriendKeyWithQuerySeparatorsStaysOneMember)
{
    Player()->SetPopupInviteReward(true);
    SocialUser* invitee = SocialNetworkFixture::AddInvitee(700, "Cy");
    // Pasted unescaped into a query, friendsemail=a&b=c would read as friendsemail "a" plus an
    // extra member b with the value "c". The checks on the value and on the member list would both
    // catch that.
    invitee->SetId("a&b=c");
    PopupSocial* hub = OpenHub();
    ASSERT_NE(nullptr, hub);
    hub->SetMode(PopupSocial::kInvitations);
    SocialRow* row = RowOf(*hub, invitee);
    ASSERT_NE(nullptr, row);
    ASSERT_TRUE(row->buttonA);
    hub->RaiseAction(PopupSocial::kInvite, row);
    Frame();
    const auto boxes = OpenOfType(socialhub::kPopupMessageBox);
    ASSERT_EQ(1u, boxes.size());
    EXPECT_EQ("Invite Cy?", boxes.front().text);
    ASSERT_TRUE(testsupport::PopupInspector::ClickButton(boxes.front().handle, PopupWindow::kMessageButton));
    Frame();
    // The app-request dialog stays open until this answer. The frame before it acts on the
    // confirmed box, and the frame after it sends the invitation to the game server.
    SocialNetworkFixture::AnswerMessageSent();
    Frame();
    FakeRequestRecord request;
    ASSERT_TRUE(server.WaitFor("social_friends_invite", testsupport::kWaitLimitSeconds, &request));
    EXPECT_EQ("a&b=c", request.params["friendsemail"]);
    EXPECT_EQ("1", request.params["count"]);
    EXPECT_EQ((std::vector<std::string>{"count", "email", "friendsemail", "language", "seq"}), Members(request));
    // The button is already off although no frame has run since the request was seen, so it does
    // not wait for the server's reply to be handled.
    EXPECT_FALSE(row->buttonA);
}

} // namespace
