/*
 * Tests the achievements screen from its row order to the claim request, the handling of replies
 * and the scrolling. Each test fills the shared achievement manager through Open, which then
 * creates the screen and hosts it in a scene. Touches go through that scene, while queued replies
 * come from a loopback server and are taken in as Until runs frames. Results are read from three
 * places: the manager's reward flags, the player's blue and leaf, and the screen's own rows and
 * popup. The manager keeps its definitions between screens, so it has to be released before a
 * different table is opened.
 */
#include "engine/platform/system/VtDebug.h"
#include "game/foundation/GameAccessors.h"
#include "game/foundation/managers/AchievementManager.h"
#include "game/foundation/managers/TutorialManager.h"
#include "game/foundation/player/PlayerValues.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/popups/PopupManager.h"
#include "game/foundation/requests/ServerList.h"
#include "game/foundation/text/TextScript.h"
#include "game/foundation/ui/ButtonObject.h"
#include "game/foundation/ui/Scroll.h"
#include "game/lobby/screens/SceneLobbyLayerAchievement.h"
#include "port/core/Settings.h"
#include "tests/support/app/ScreenHostScene.h"
#include "tests/support/app/recorders/PopupInspector.h"
#include "tests/support/app/testbeds/LobbyTestEnvironment.h"
#include "tests/support/net/FakeServer.h"
#include "tests/support/net/ReplyPump.h"
#include "tests/support/net/XmlReply.h"
#include "tests/support/sprites/LobbySpriteFixtures.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace achievementsscreentest {

using testsupport::FakeServer;
using testsupport::LobbySpriteFixtures;
using testsupport::LobbyTestEnvironment;
using testsupport::PopupInspector;
using testsupport::ScreenHostScene;
using testsupport::XmlReply;

constexpr const char* kScript = "achievement_reward";
// The characters &, = and + have a meaning of their own in form-encoded data. Sent unescaped, they
// would split or change the value, and the comparison with the received userpass would fail.
constexpr const char* kPassword = "p&ss=+1";

// A short form of the manager's definition. Reward kind 0 pays its amount in blue and kind 1 in
// leaf, as the local grant cases further down show.
struct Definition {
    int id;
    bool completed, rewarded;
    uint8_t rewardKind;
    int amount;
};

// Ids 2, 7 and 30 are claimable; 40 is completed and rewarded; 1, 5 and 60 are open.
const std::vector<Definition> kTable = {
    {1, false, false, 0, 10}, {2, true, false, 0, 20}, {5, false, false, 1, 5},   {7, true, false, 1, 30},
    {30, true, false, 2, 0},  {40, true, true, 0, 50}, {60, false, false, 0, 70},
};

// Adds to what the manager already holds and removes nothing, so a smaller table needs a Release
// first.
void Define(const std::vector<Definition>& table)
{
    for (const Definition& d : table) {
        AchievementDefinition definition;
        definition.id = d.id;
        definition.completed = d.completed ? 1 : 0;
        definition.rewarded = d.rewarded ? 1 : 0;
        definition.rewardKind = d.rewardKind;
        definition.rewardAmount = d.amount;
        std::snprintf(definition.name, sizeof definition.name, "Name %d", d.id);
        AchievementManager::GetInstance()->SetDefinition(&definition);
    }
}

VtPoint Centre(const VtRect& rect)
{
    return VtPoint::Make(rect.x + rect.width / 2, rect.y + rect.height / 2);
}

class AchievementsScreen : public ::testing::Test {
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(LobbySpriteFixtures::WriteAchievementSet(env.Bundle()));
        m_scene = ScreenHostScene::Install();
        VtDebug_Enable(1);
        AchievementManager::GetInstance()->Release();
        port::Settings::Set("http_header_timeout", "1");
        ServerList::GetInstance()->AddServer(0, server.GameBase().c_str(), 0);
        Player()->SetEmail("player@example.com");
        // The claim's userpass is expected to match this field. strncpy fills the rest of the
        // copied range with zeros, which ends the seven characters properly.
        std::strncpy(Player()->GetProfile()->shortTextA, kPassword, sizeof Player()->GetProfile()->shortTextA - 1);
        Player()->SetDeviceId("device-1");
        // The amounts expected in the tests count from this purse of 100 blue and 10 leaf.
        Player()->SetBlue(100);
        Player()->SetLeaf(10);
        // The first-visit guide is not under test here.
        TutorialManager::GetInstance()->SetShownFlags(2);
        TutorialManager::GetInstance()->SetCategory(-1);
    }
    void TearDown() override
    {
        // The scene lets go of the screen first, so it holds no pointer to it once the screen is
        // destroyed.
        m_scene->Host(static_cast<SceneLayer*>(nullptr));
        if (screen)
            screen->Close();
        screen.reset();
        ScreenHostScene::Uninstall();
    }
    void Open(const std::vector<Definition>& table = kTable)
    {
        // The definitions go in before the screen opens, since its rows are made from them.
        Define(table);
        screen = std::make_unique<SceneLobbyLayerAchievement>(12, nullptr);
        ASSERT_TRUE(screen->Open());
        m_scene->Host(screen.get());
        Frames(2);
    }
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i) {
            // Pending main tasks run before the frame, so what they change is there for that same
            // frame.
            env.RunMainTasks();
            env.Frame(*m_scene);
        }
    }
    void Touch(int phase, VtPoint at) { env.Touch(*m_scene, phase, at); }
    // Gives the position in the screen's order, not in the table: id 30 is fifth in kTable but has
    // index 2 here. An id without a row gives -1.
    int RowIndex(int id) const
    {
        const auto& rows = screen->GetRows();
        for (size_t i = 0; i < rows.size(); ++i) {
            if (rows[i]->id == id)
                return static_cast<int>(i);
        }
        return -1;
    }
    // The claim button of the row on screen.
    VtPoint ClaimPoint(int id) const
    {
        // The id must have a row, as the index goes to RowCentre unchecked. The point lies 213 +
        // 54 = 267 to the right of the row's centre, at the same height.
        const VtPoint centre = screen->RowCentre(RowIndex(id));
        return VtPoint::Make(centre.x + 213 + 54, centre.y);
    }
    void Claim(int id) { env.Tap(*m_scene, ClaimPoint(id)); }
    bool Until(const std::function<bool()>& done)
    {
        return testsupport::ReplyPump::Until(done, [this] { Frames(1); });
    }
    int Requests() const
    {
        int count = 0;
        for (const auto& request : server.Requests())
            count += request.script == kScript;
        return count;
    }
    // Reads the manager's flag, not the row's, which is why some tests check both. The id must be
    // defined, as the result of the lookup is used directly.
    bool Rewarded(int id) const { return AchievementManager::GetInstance()->GetAchievement(id)->rewarded != 0; }
    int LogLines(const std::string& fragment)
    {
        int lines = 0;
        for (const std::string& line : env.Log().Lines())
            lines += line.find(fragment) != std::string::npos;
        return lines;
    }

    LobbyTestEnvironment env{LobbyTestEnvironment::Pixels::Unread};
    FakeServer server;
    std::unique_ptr<SceneLobbyLayerAchievement> screen;

  private:
    ScreenHostScene* m_scene = nullptr;
};

TEST_F(AchievementsScreen, ClaimableRowsLeadInTableOrder)
{
    Open();
    std::vector<int> ids;
    for (const auto& row : screen->GetRows())
        ids.push_back(row->id);
    // Ids 2, 7 and 30 are completed but not yet rewarded and move to the front. Id 40 is already
    // rewarded, so it keeps its table place among the open ones.
    EXPECT_EQ((std::vector<int>{2, 7, 30, 1, 5, 40, 60}), ids);
    EXPECT_EQ(nullptr, screen->FindRow(40)->claim) << "a rewarded row has no claim button";
    EXPECT_EQ(nullptr, screen->FindRow(1)->share) << "an open row has no share button";
}

// The claim sends the account and the completed mask as whole values; the password never
// reaches the log. A reply with "myblue" 0 leaves blue and sets leaf.
TEST_F(AchievementsScreen, AClaimSendsItsParametersAndTheReplyMarksTheRow)
{
    Open();
    server.QueueReply(kScript, XmlReply().Int("ret", 1).Int("achievment_idx", 7).Int("myblue", 0).Int("myleaf", 45));
    Claim(7);
    ASSERT_TRUE(Until([&] { return Rewarded(7); }));
    ASSERT_EQ(1, Requests());
    // This named list has to outlive params, which refers into its last record.
    const std::vector<testsupport::FakeRequestRecord> requests = server.Requests();
    const auto& params = requests.back().params;
    EXPECT_EQ("player@example.com", params.at("useremail"));
    EXPECT_EQ(kPassword, params.at("userpass"));
    EXPECT_EQ("device-1", params.at("userid"));
    EXPECT_EQ("7", params.at("achievmentid"));
    // The mask has one bit per completed id, including 40, which is already rewarded; the open ids
    // 1, 5 and 60 are left out. Bit 40 doesn't fit in 32 bits, hence 1ull. The sum is
    // 1100585369732, sent in decimal.
    const uint64_t mask = (1ull << 2) | (1ull << 7) | (1ull << 30) | (1ull << 40);
    EXPECT_EQ(std::to_string(mask), params.at("bitmask"));
    EXPECT_EQ(0, LogLines(kPassword));
    EXPECT_TRUE(screen->FindRow(7)->rewarded);
    EXPECT_EQ(100, Player()->GetPlayerValues()->blue);
    EXPECT_EQ(45, Player()->GetPlayerValues()->leaf);
    EXPECT_EQ(-1, screen->GetPopup()) << "the wait indicator closed";
}

TEST_F(AchievementsScreen, AReplyForAnUnknownIdMarksNothing)
{
    Open();
    // The id in the reply decides what is marked, not the id claimed. 64 isn't in the table and is
    // also one past the highest bit of a 64-bit mask.
    server.QueueReply(kScript, XmlReply().Int("ret", 1).Int("achievment_idx", 64).Int("myblue", 0).Int("myleaf", 0));
    Claim(2);
    // Nothing changes in the manager or the row, so the log line is the only sign that the reply
    // was read.
    ASSERT_TRUE(Until([&] { return LogLines("unknown achievement 64") == 1; }));
    EXPECT_FALSE(Rewarded(2));
    EXPECT_FALSE(screen->FindRow(2)->rewarded);
}

TEST_F(AchievementsScreen, ARefusalOffersARetryThatSendsAgain)
{
    Open();
    server.QueueReply(kScript, XmlReply().Int("ret", 0).Text("retmsg", "no"));
    Claim(2);
    // The screen's popup is first the wait indicator, so its type is checked as well as its
    // presence.
    ASSERT_TRUE(Until([&] {
        const auto popup = PopupInspector::Find(screen->GetPopup());
        return popup && popup->type == 1;
    }));
    const auto retry = PopupInspector::Find(screen->GetPopup());
    // The box shows the game's own text and not the "no" sent in retmsg.
    EXPECT_EQ(std::string(TextScript::GetInstance()->GetText("serv_msg_101")), retry->text);
    EXPECT_EQ((std::vector<int>{11, 104}), retry->ButtonIds());
    EXPECT_FALSE(Rewarded(2));
    // The second reply is queued before the retry is clicked. Its myblue of 150 replaces the 100
    // instead of being added to it.
    server.QueueReply(kScript, XmlReply().Int("ret", 1).Int("achievment_idx", 2).Int("myblue", 150));
    ASSERT_TRUE(PopupInspector::ClickButton(retry->handle, 11));
    ASSERT_TRUE(Until([&] { return Rewarded(2); }));
    EXPECT_EQ(2, Requests());
    EXPECT_EQ(150, Player()->GetPlayerValues()->blue);
}

// A failed transfer grants the table's reward on the device, once: an achievement rewarded
// meanwhile is left as it is.
TEST_F(AchievementsScreen, AFailedTransferGrantsLocallyOnce)
{
    // Worked amounts: id 2 gives 100 + 20 = 120 blue, id 7 gives 10 + 30 = 40 leaf, and id 30 has
    // an amount of 0. In the last case the reward was marked meanwhile, so the purse stays as it
    // was.
    const struct {
        int id;
        bool rewardedMeanwhile;
        int blue, leaf;
    } cases[] = {{2, false, 120, 10}, {7, false, 100, 40}, {30, false, 100, 10}, {2, true, 100, 10}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        // Drops the reward flags of the case before, since id 2 is claimed twice.
        AchievementManager::GetInstance()->Release();
        Player()->SetBlue(100);
        Player()->SetLeaf(10);
        Open();
        testsupport::FakeReplyOptions failing;
        failing.status = 500;
        failing.held = true; // until the achievement may have been rewarded meanwhile
        // The body says ret 1, but with status 500 the transfer counts as failed and the local
        // grant applies.
        server.QueueReply(kScript, XmlReply().Int("ret", 1), failing);
        const size_t before = server.Requests().size();
        Claim(c.id);
        ASSERT_TRUE(Until([&] { return server.Requests().size() > before; }));
        EXPECT_FALSE(Rewarded(c.id)) << "nothing is granted while the claim is in flight";
        if (c.rewardedMeanwhile)
            AchievementManager::GetInstance()->SetRewarded(c.id);
        server.ReleaseHeld();
        // In the last case the flag is already set, so only the closed popup shows that the
        // failure has been handled.
        ASSERT_TRUE(Until([&] { return Rewarded(c.id) && screen->GetPopup() == -1; }));
        Frames(2);
        EXPECT_EQ(c.blue, Player()->GetPlayerValues()->blue);
        EXPECT_EQ(c.leaf, Player()->GetPlayerValues()->leaf);
        screen->Close();
        screen.reset();
    }
}

TEST_F(AchievementsScreen, ADragOverTheListClaimsNothing)
{
    Open();
    const VtPoint start = ClaimPoint(7);
    Touch(LobbyTestEnvironment::kBegan, start);
    Frames(1);
    for (int step = 1; step <= 5; ++step) {
        // Five steps of 12 move the finger 60 up from the claim button, with a frame after each.
        // The release must then count as the end of a drag, not as a tap.
        Touch(LobbyTestEnvironment::kMoved, VtPoint::Make(start.x, start.y - 12 * step));
        Frames(1);
    }
    Touch(LobbyTestEnvironment::kEnded, VtPoint::Make(start.x, start.y - 60));
    Frames(30);
    EXPECT_EQ(0, Requests());
    EXPECT_GT(screen->GetScroll()->GetOffset().y, 0.0) << "the list scrolled";
}

// Dragging the knob down the track scrolls the list down; a list that fits stays.
TEST_F(AchievementsScreen, TheKnobDragScrollsDown)
{
    for (bool fits : {false, true}) {
        SCOPED_TRACE(fits);
        // Without this the seven definitions of the first pass would remain, and the second list
        // would not be the short one.
        AchievementManager::GetInstance()->Release();
        Open(fits ? std::vector<Definition>{kTable[0], kTable[1]} : kTable);
        const VtRect track = screen->GetTrack();
        const double x = track.x + track.width / 2;
        Touch(LobbyTestEnvironment::kBegan, VtPoint::Make(x, track.y + 5));
        Touch(LobbyTestEnvironment::kMoved, VtPoint::Make(x, track.y + track.height / 2));
        const double range = screen->GetScroll()->GetContentSize().y - screen->GetScroll()->GetViewSize().y;
        // Halfway down the track means half the scroll range: content 700 in a view of 300 would
        // give 200. The offset is read before the release and without a frame in between, so the
        // move itself must scroll the list.
        EXPECT_NEAR(fits ? 0.0 : range / 2, screen->GetScroll()->GetOffset().y, 1.0);
        Touch(LobbyTestEnvironment::kEnded, VtPoint::Make(x, track.y + track.height / 2));
        Frames(1);
        EXPECT_EQ(0, Requests());
        screen->Close();
        screen.reset();
    }
}

} // namespace achievementsscreentest
