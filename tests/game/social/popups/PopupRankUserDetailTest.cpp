// The ranked-user detail: one request per friend, what its reply stores, the number format,
// the close area and the hub's replies left alone while it is open.

#include "game/social/popups/PopupRankUserDetail.h"

#include "game/foundation/popups/PopupType.h"
#include "game/foundation/requests/HttpRequestId.h"
#include "game/foundation/requests/RXHttp.h"
#include "game/foundation/resources/SoundId.h"
#include "tests/game/social/SocialHubFixture.h"
#include "tests/support/app/recorders/AudioHold.h"
#include "tests/support/net/XmlReply.h"

namespace {

using socialhub::SocialHubFixture;
using testsupport::LobbyTestEnvironment;
using testsupport::SocialNetworkFixture;
using testsupport::XmlReply;

class PopupRankUserDetail : public SocialHubFixture {
  protected:
    void SetUp() override
    {
        SocialHubFixture::SetUp();
        SocialNetworkFixture::SetOwnUser(900, "Me", 42);
        ann = SocialNetworkFixture::AddFriend(501, "Ann", 11);
        // Differs from the 5000 in the reply, so the test can tell that the reply replaced it.
        ann->m_nInfinityScore = 1200;
    }

    ::PopupRankUserDetail* OpenDetail(PopupHandle* detailHandle)
    {
        *detailHandle = Popups()->OpenPopup(::kPopupRankUserDetail, 24, "");
        auto* detail = Popups()->FindPopupAs<::PopupRankUserDetail>(*detailHandle, ::kPopupRankUserDetail);
        // Setting the user is the last step before returning, and a friend without loaded details
        // has the waiting window open right after it.
        if (detail)
            detail->SetUser(ann);
        return detail;
    }

    // A complete reply in which only stage and star vary. The infinity score of 5000 equals the
    // sum of the three part scores, 3000 + 1500 + 500.
    static XmlReply Details(int stage, int star)
    {
        return XmlReply()
            .Int("ret", 1)
            .Int("world", 2)
            .Int("stage", stage)
            .Int("star", star)
            .Int("infinityscore", 5000)
            .Int("scoreattack", 3000)
            .Int("scoreskill", 1500)
            .Int("scoretime", 500);
    }

    SocialUser* ann = nullptr;
};

TEST_F(PopupRankUserDetail, DetailsAreFetchedOncePerFriendAndStarsKeptInRange)
{
    struct Case {
        int star;
        int stored;
    };
    // A star count out of range becomes 1, not the nearest allowed value: 5 is stored as 1, just
    // like 0, while 3 is kept.
    for (const Case& c : {Case{0, 1}, Case{5, 1}, Case{3, 3}}) {
        SCOPED_TRACE(c.star);
        // The loaded flag is what prevents a second request, so it is cleared for each case.
        // Otherwise only the first case would ask the server.
        ann->detailLoaded = false;
        server.QueueReply("rank_userdetail", Details(45, c.star));
        PopupHandle detailHandle = -1;
        ::PopupRankUserDetail* detail = OpenDetail(&detailHandle);
        ASSERT_NE(nullptr, detail);
        EXPECT_EQ(1u, OpenOfType(socialhub::kWaitingType).size());
        ASSERT_TRUE(FramesUntil([this] { return ann->detailLoaded; }));
        EXPECT_TRUE(OpenOfType(socialhub::kWaitingType).empty());
        EXPECT_EQ(45, ann->detailStage);
        EXPECT_EQ(2, ann->detailWorld);
        EXPECT_EQ(5000, ann->m_nInfinityScore);
        EXPECT_EQ(3000, ann->m_nScoreAttack);
        EXPECT_EQ(c.stored, ann->detailStars) << "stored back once drawn";
        Popups()->ClosePopup(detailHandle);
    }
    // Ann's details are loaded after the last case. Opening the popup again must leave the request
    // count as it is and show no waiting window.
    const size_t requests = server.Requests().size();
    PopupHandle detailHandle = -1;
    ASSERT_NE(nullptr, OpenDetail(&detailHandle));
    Frames(3);
    EXPECT_EQ(requests, server.Requests().size());
    EXPECT_TRUE(OpenOfType(socialhub::kWaitingType).empty());
}

TEST_F(PopupRankUserDetail, NumbersAreGroupedInThreesWithTheSignInFront)
{
    PopupHandle detailHandle = -1;
    ::PopupRankUserDetail* detail = OpenDetail(&detailHandle);
    ASSERT_NE(nullptr, detail);
    // The sign must not count as a digit when the commas are placed: -1234 gives "-1,234". This
    // differs from FriendRankingList::FormatScore, which puts the minus behind.
    const std::pair<int, const char*> cases[] = {{1000, "1,000"},     {999, "999"},           {0, "0"},
                                                 {123456, "123,456"}, {1234567, "1,234,567"}, {-1234, "-1,234"}};
    for (const auto& c : cases)
        EXPECT_STREQ(c.second, detail->FormatNumber(c.first));
}

TEST_F(PopupRankUserDetail, RefusalsCloseWithTheirBannerAndATransferFailureStays)
{
    testsupport::FakeReplyOptions failing;
    // The second case sends a body that would be valid with status 500, so the failure comes from
    // the transfer and not from the content.
    failing.status = 500;
    struct Case {
        const char* name;
        XmlReply reply;
        testsupport::FakeReplyOptions options;
        bool open;
    };
    for (const Case& c : {Case{"refused", XmlReply().Int("ret", 0).Text("retmsg", "serv_msg_101"), {}, false},
                          Case{"failed", Details(5, 1), failing, true}}) {
        SCOPED_TRACE(c.name);
        server.QueueReply("rank_userdetail", c.reply, c.options);
        PopupHandle detailHandle = -1;
        ::PopupRankUserDetail* detail = OpenDetail(&detailHandle);
        ASSERT_NE(nullptr, detail);
        ASSERT_TRUE(FramesUntil([] { return OpenOfType(socialhub::kWaitingType).empty(); }));
        // One more frame after the waiting window has gone, so that the popup has acted on the
        // outcome before it is checked.
        Frame();
        EXPECT_EQ(c.open, detail->IsOpen());
        // Neither failure counts as loaded, so the next opening for this friend asks again.
        EXPECT_FALSE(ann->detailLoaded);
        const auto banners = OpenOfType(kPopupAutoText);
        ASSERT_EQ(1u, banners.size());
        EXPECT_EQ("The server did not answer.", banners.front().text);
        // The banner is closed too, because the next case expects to find exactly one.
        Popups()->ClosePopup(banners.front().handle);
        Popups()->ClosePopup(detailHandle);
    }
}

TEST_F(PopupRankUserDetail, TheHubHandlesItsReplyOnceTheDetailClosedAfterTheCloseArea)
{
    server.QueueReply("rank_userdetail", Details(5, 2));
    testsupport::FakeReplyOptions late;
    late.held = true; // until the detail is open
    server.QueueReply("social_soul_present", XmlReply().Int("ret", 1), late);
    PopupSocial* hub = OpenHub();
    ASSERT_NE(nullptr, hub);
    hub->SetMode(PopupSocial::kFriends);
    // The rows are searched for Ann's because the two actions below need the row itself, and the
    // hub lists others as well.
    SocialRow* row = nullptr;
    for (SocialRow* candidate : hub->GetRows())
        if (candidate->user == ann)
            row = candidate;
    ASSERT_NE(nullptr, row);
    // The present is sent before the detail opens, so the hub already has a request pending at
    // that point. Its reply is held back until then.
    hub->RaiseAction(PopupSocial::kSendPresent, row);
    Frame();
    hub->RaiseAction(PopupSocial::kOpenDetail, row);
    Frame();
    ASSERT_NE(-1, hub->GetDetailHandle());
    server.ReleaseHeld();
    auto* detail = Popups()->FindPopupAs<::PopupRankUserDetail>(hub->GetDetailHandle(), ::kPopupRankUserDetail);
    ASSERT_NE(nullptr, detail);
    // With no transfer running, the hub's reply has arrived as well as the detail's. If the hub
    // still counts one pending request 30 frames later, it is leaving the reply alone, not waiting
    // for the network.
    ASSERT_TRUE(FramesUntil([] { return !RXHttp::GetInstance()->IsTransferRunning(); }));
    ASSERT_TRUE(ann->detailLoaded);
    Frames(30);
    EXPECT_EQ(1u, hub->GetPendingRequestCount()) << "the hub's reply waits";

    const VtPoint outside = VtPoint::Make(400, 100);
    env.Touch(LobbyTestEnvironment::kBegan, outside);
    env.Touch(LobbyTestEnvironment::kEnded, outside);
    Frame();
    EXPECT_TRUE(detail->IsActive());
    // The earlier actions' sounds end first: only playing sounds can be counted. Then the
    // device holds, so the click stays playing however slow the frames are.
    ASSERT_TRUE(FramesUntil([] { return testsupport::CharacterTestBed::Heard(kSoundClick) == 0; }));
    // Lives until the end of the test, so the click is still playing when it is counted below.
    const testsupport::AudioHold hold;
    ASSERT_TRUE(hold.IsHeld());
    // The height comes to 405, inside the close area; the touch at 100 was above it.
    const VtPoint inside = VtPoint::Make(400, 240 + 130 + 35);
    env.Touch(LobbyTestEnvironment::kBegan, inside);
    env.Touch(LobbyTestEnvironment::kEnded, inside);
    Frames(5);
    // The touch does not end the popup at once: it is still open five frames later. The hub's
    // handle turns to -1 when the detail has gone, and only after that does the hub work through
    // its waiting reply.
    EXPECT_TRUE(detail->IsOpen());
    ASSERT_TRUE(FramesUntil([hub] { return hub->GetDetailHandle() == -1; }));
    EXPECT_EQ(1, testsupport::CharacterTestBed::Heard(kSoundClick));
    ASSERT_TRUE(FramesUntil([hub] { return hub->GetPendingRequestCount() == 0; }));
}

} // namespace
