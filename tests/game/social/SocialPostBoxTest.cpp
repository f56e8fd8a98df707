// The post box: the list as rows under a receive-all row, receiving one post or all, and
// what reaches the player (only the values the reply carries, when the effects land).

#include "game/units/UnitSoulEffect.h"
#include "tests/game/social/SocialHubFixture.h"
#include "tests/support/net/GameLogRecords.h"
#include "tests/support/net/XmlReply.h"

namespace {

using socialhub::SocialHubFixture;
using testsupport::SocialNetworkFixture;
using testsupport::XmlReply;

// Drives the social hub's post page against a queued server and checks the rows it builds, the
// receive requests it sends and what the player ends up with. OpenPosts must come first, since it
// queues the list reply, opens the hub and fills `hub`, which Receive and EffectModes then use.
// Receive queues the server's answer before raising the action and waits until it has been
// handled. From there a reward travels in two steps: the reply starts flying effects, and the
// player's values change when those effects finish or the hub closes. Replies are built from Post
// fields, where `seq` decides which friend is shown as the sender.
XmlReply::Fields Post(const std::string& idx, const std::string& seq, const std::string& type)
{
    return {{"idx", idx}, {"seq", seq}, {"type", type}, {"recvcount", "1"}, {"msg", "From a friend"}};
}

class SocialPostBox : public SocialHubFixture {
  protected:
    void SetUp() override
    {
        SocialHubFixture::SetUp();
        me = SocialNetworkFixture::SetOwnUser(900, "Me", 42);
        ann = SocialNetworkFixture::AddFriend(501, "Ann", 11);
        SetStartValues();
    }

    // These differ from the values the replies carry, so a value that landed can be told from one
    // left alone: leaf goes from 100 to 150, or stays 100. ReceivedValuesLandWithTheEffects calls
    // this again for each case, because the cases share one player.
    static void SetStartValues()
    {
        PlayerValues* values = Player()->GetPlayerValues();
        values->leaf = 100;
        values->blue = 10;
        values->soul = 2;
        values->bonusSoul = 0;
    }

    // Opens the post page and waits for its list.
    PopupSocial* OpenPosts(const XmlReply& list)
    {
        // The reply has to be queued before SetMode, which is what asks for the list.
        server.QueueReply("social_soul_post", list);
        hub = OpenHub();
        if (!hub)
            return nullptr;
        hub->SetMode(PopupSocial::kPosts);
        EXPECT_TRUE(FramesUntil([this] { return hub->GetPendingRequestCount() == 0; }));
        return hub;
    }

    // Returns true once the request has reached the server and its answer has been handled. Needs
    // an open `hub`; `row` is null when all posts are received.
    bool Receive(PopupSocial::Action action, SocialRow* row, const XmlReply& reply)
    {
        server.QueueReply("social_soul_post_recv", reply);
        // Counted before the action, because a pending count of 0 is also what the hub shows
        // before it has sent anything. Waiting for that alone could end the wait before the
        // request leaves.
        const size_t sentBefore = server.Requests().size();
        hub->RaiseAction(action, row);
        return FramesUntil([&] { return server.Requests().size() > sentBefore && hub->GetPendingRequestCount() == 0; });
    }

    std::vector<int> EffectModes() const
    {
        std::vector<int> modes;
        for (const auto& effect : hub->GetEffects())
            modes.push_back(effect->GetMode());
        return modes;
    }

    // Lists the message popups open at this moment, so one from an earlier step still shows up
    // here until it closes.
    static std::vector<std::string> Toasts()
    {
        std::vector<std::string> texts;
        for (const testsupport::PopupListing& popup : OpenOfType(kPopupAutoText))
            texts.push_back(popup.text);
        return texts;
    }

    SocialUser* me = nullptr;
    SocialUser* ann = nullptr;
    PopupSocial* hub = nullptr;
};

TEST_F(SocialPostBox, TheListShowsSendersAmongFriendsAndTheOwnRecordForOthers)
{
    XmlReply list;
    // Seq 11 is Ann. Seq 99 matches no friend and the third post has no seq at all, so both fall
    // back to the player's own record. The third also has no `msg`, which must give an empty
    // message.
    list.Row("data", Post("31", "11", "10"))
        .Row("data", Post("32", "99", "5"))
        .Row("data", {{"idx", "33"}, {"type", "11"}});
    ASSERT_NE(nullptr, OpenPosts(list));
    const std::vector<SocialRow*> rows = hub->GetRows();
    ASSERT_EQ(4u, rows.size());
    struct Expected {
        const SocialUser* user;
        int64_t idx;
        bool buttonA;
        bool buttonB;
        int rank;
        const char* message;
    };
    // The first entry is the receive-all row: no user, post id 0, and its button is buttonA. A
    // post is received with buttonB, while buttonA is on just for the post whose sender is a
    // friend. Four rows therefore stand for a post count of 3.
    const Expected expected[] = {
        {nullptr, 0, true, false, 0, ""},
        {ann, 31, true, true, 0, "From a friend"},
        {me, 32, false, true, 0, "From a friend"},
        {me, 33, false, true, 0, ""},
    };
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(expected[i].user, rows[i]->user);
        EXPECT_EQ(expected[i].idx, rows[i]->postIdx);
        EXPECT_EQ(expected[i].buttonA, rows[i]->buttonA);
        EXPECT_EQ(expected[i].buttonB, rows[i]->buttonB);
        EXPECT_EQ(expected[i].rank, rows[i]->rank);
        EXPECT_STREQ(expected[i].message, rows[i]->postMessage);
    }
    EXPECT_EQ(3, SocialManager::GetInstance()->GetPostCount());

    // Leaving the page and coming back must yield the same row pointers, and the request count
    // stays at 1, so the list is not fetched again.
    hub->SetMode(PopupSocial::kFriends);
    hub->SetMode(PopupSocial::kPosts);
    EXPECT_EQ(rows, hub->GetRows()) << "a later visit shows the kept rows";
    EXPECT_EQ(1u, server.Requests().size());
}

TEST_F(SocialPostBox, AnEmptyListShowsOnlyTheFirstRowAndNoPosts)
{
    // A stale count of 4 is planted so that the 0 checked at the end can come only from the empty
    // reply.
    SocialManager::GetInstance()->SetPostCount(4);
    ASSERT_NE(nullptr, OpenPosts(XmlReply()));
    const auto& rows = hub->GetRows();
    ASSERT_EQ(1u, rows.size());
    EXPECT_EQ(nullptr, rows[0]->user);
    EXPECT_FALSE(rows[0]->buttonA);
    EXPECT_FALSE(rows[0]->buttonB);
    // With no posts the first row has rank 1 and its button off; with posts it had rank 0 and the
    // button on.
    EXPECT_EQ(1, rows[0]->rank);
    EXPECT_EQ(0, SocialManager::GetInstance()->GetPostCount());
}

// One post of a type without an effect tells it is done; all posts fly one effect per kind.
TEST_F(SocialPostBox, ReceivingShowsEffectsByPostTypeOrTheDoneMessage)
{
    XmlReply list;
    // Two posts of type 5 surround one of type 10. Taking the first alone gives a message and no
    // effect, which leaves one post of each type for the receive-all step.
    list.Row("data", Post("31", "11", "5")).Row("data", Post("32", "11", "10")).Row("data", Post("33", "11", "5"));
    ASSERT_NE(nullptr, OpenPosts(list));
    SocialRow* first = hub->GetRows()[1];
    ASSERT_TRUE(Receive(PopupSocial::kReceivePost, first, XmlReply().Int("ret", 1).Int("idx", 31)));
    EXPECT_EQ((std::vector<std::string>{"Received."}), Toasts());
    EXPECT_TRUE(EffectModes().empty());
    EXPECT_FALSE(first->buttonB);
    EXPECT_EQ(2, SocialManager::GetInstance()->GetPostCount());
    testsupport::FakeRequestRecord request;
    // Receive has already seen the request arrive, so no waiting time is needed.
    ASSERT_TRUE(server.WaitFor("social_soul_post_recv", 0, &request));
    EXPECT_EQ("31", request.params["idx"]);

    // Receiving all is sent with idx -1 in place of a post's id.
    ASSERT_TRUE(Receive(PopupSocial::kReceiveAllPosts, nullptr, XmlReply().Int("ret", 1).Int("idx", -1)));
    ASSERT_TRUE(server.WaitFor("social_soul_post_recv", 0, &request));
    EXPECT_EQ("-1", request.params["idx"]);
    EXPECT_EQ((std::vector<int>{UnitSoulEffect::kLeaf, UnitSoulEffect::kStamina}), EffectModes());
    // The message from the single receive may still be open, so the loop accepts it, or none, and
    // fails on any other text.
    for (const std::string& toast : Toasts())
        EXPECT_EQ("Received.", toast) << "receiving all shows no message";
    EXPECT_EQ(0, SocialManager::GetInstance()->GetPostCount());
    for (const SocialRow* row : hub->GetRows())
        EXPECT_FALSE(row->buttonB);
}

// Only what the reply carries lands, and only with an accepted receive.
TEST_F(SocialPostBox, ReceivedValuesLandWithTheEffectsAndOnlyThoseTheReplyCarries)
{
    struct Case {
        const char* name;
        XmlReply reply;
        std::vector<std::string> toasts;
        int leaf;
        int blue;
        int soul;
        // Logged gains of blue, leaf and soul; none for a refusal.
        std::vector<int> logged;
    };
    // Soul arrives as a group of four values. With 7 plus a bonus of 1 against the starting 2 and
    // 0, the gain is 6, the last number in the logged lists.
    const XmlReply soul = XmlReply().Int("mysoul", 7).Int("mysoulbonus", 1).Int("mysoulmax", 10).Int("mysoultime", 60);
    // Starting from leaf 100 and blue 10, the first case logs 12 - 10 = 2 blue and 150 - 100 = 50
    // leaf. In "no soul" the reply has `mysoul` without the rest of its group, so soul stays 2 and
    // its gain is 0. The refused reply also carries soul and leaf, to show that `ret` 0 keeps them
    // out.
    const Case cases[] = {
        {"everything",
         XmlReply(soul).Int("ret", 1).Int("idx", 31).Int("leaf", 150).Int("blue", 12),
         {},
         150,
         12,
         7,
         {2, 50, 6}},
        {"no leaf", XmlReply(soul).Int("ret", 1).Int("idx", 31).Int("blue", 12), {}, 100, 12, 7, {2, 0, 6}},
        {"no soul",
         XmlReply().Int("ret", 1).Int("idx", 31).Int("leaf", 150).Int("mysoul", 7),
         {},
         150,
         10,
         2,
         {0, 50, 0}},
        {"refused",
         XmlReply(soul).Int("ret", 0).Text("msg", "post_refused").Int("idx", 31).Int("leaf", 150),
         {"That post is gone."},
         100,
         10,
         2,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Messages left open by the previous case would otherwise be counted by Toasts.
        Popups()->CloseAll();
        SetStartValues();
        ASSERT_NE(nullptr, OpenPosts(XmlReply().Row("data", Post("31", "11", "10"))));
        SocialRow* post = hub->GetRows()[1];
        testsupport::GameLogRecords gameLogs;
        const size_t logsBefore = gameLogs.Sent().size();
        ASSERT_TRUE(Receive(PopupSocial::kReceivePost, post, c.reply));
        EXPECT_EQ(c.toasts, Toasts());
        const auto logs = gameLogs.SentAtLeast(logsBefore + (c.logged.empty() ? 0 : 1));
        // An accepted receive logs exactly one record and a refused one logs none.
        ASSERT_EQ(logsBefore + (c.logged.empty() ? 0 : 1), logs.size());
        if (!c.logged.empty()) {
            const auto& members = logs.back().members;
            // The member names don't match the value names: `getgold` holds the blue gain,
            // `getblue` the leaf gain and `getberry` the soul gain.
            EXPECT_EQ(c.logged, (std::vector<int>{members.at("getgold").asInt(), members.at("getblue").asInt(),
                                                  members.at("getberry").asInt()}));
        }
        // The button goes off for the refused post too.
        EXPECT_FALSE(post->buttonB);
        // The values land with the effects, so reading them before the effect list is empty could
        // still show the old ones.
        ASSERT_TRUE(FramesUntil([this] { return hub->GetEffects().empty(); }));
        const PlayerValues* values = Player()->GetPlayerValues();
        EXPECT_EQ(c.leaf, values->leaf);
        EXPECT_EQ(c.blue, values->blue);
        EXPECT_EQ(c.soul, values->soul);
    }
}

TEST_F(SocialPostBox, ClosingTheHubWhileEffectsFlyStillPaysTheReward)
{
    ASSERT_NE(nullptr, OpenPosts(XmlReply().Row("data", Post("31", "11", "11"))));
    ASSERT_TRUE(
        Receive(PopupSocial::kReceivePost, hub->GetRows()[1], XmlReply().Int("ret", 1).Int("idx", 31).Int("blue", 60)));
    ASSERT_EQ(1u, hub->GetEffects().size());
    // The one effect is still flying here. Closing must pay at once, so blue is 60 on the next
    // line without another frame.
    Popups()->ClosePopup(handle);
    EXPECT_EQ(60, Player()->GetPlayerValues()->blue);
    EXPECT_EQ(100, Player()->GetPlayerValues()->leaf) << "a value the reply left out stays";
}

} // namespace
