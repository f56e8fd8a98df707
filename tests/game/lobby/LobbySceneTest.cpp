/*
 * Runs the lobby through its screen changes and checks what is drawn and which touches count at
 * the stages of a fade. Most tests build a SceneLobby with Lobby() and step it by hand in a
 * LobbyTestEnvironment; the last one starts the game-scene host and taps its way around. A tap
 * leaves a layer number on the current screen; the lobby picks it up, fades out, swaps the screen
 * and fades in, so tests let the lobby settle before they expect a tap to count. Requests to leave
 * the lobby land in one shared list, compared as a whole so that a duplicate fails too.
 */
#include "engine/platform/input/VtTouch.h"
#include "engine/scene/RXProjectSceneMain.h"
#include "engine/scene/VantrelSceneManager.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/ui/MoneyManager.h"
#include "game/lobby/SceneLayer.h"
#include "game/lobby/SceneLobby.h"
#include "game/lobby/SceneLobbyLayerInfiniteMode.h"
#include "game/lobby/SceneLobbyLayerShop.h"
#include "game/popups/events/Event_LeadSecondWorld.h"
#include "game/startup/GameSceneFactory.h"
#include "port/app/MainThreadQueue.h"
#include "port/app/TouchPoint.h"
#include "port/graphics/PngWriter.h"
#include "tests/support/app/SceneHostHarness.h"
#include "tests/support/app/testbeds/LobbyTestEnvironment.h"
#include "tests/support/player/PlayerStateBuilder.h"
#include "tests/support/render/ColourArea.h"
#include "tests/support/sprites/LobbySpriteFixtures.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using testsupport::LobbySpriteFixtures;
using testsupport::LobbyTestEnvironment;
using testsupport::PlayerStateBuilder;

// Shared by the file because the scene callback is a plain function that carries no context; the
// fixture empties it before a test, as it outlives them.
std::vector<int> g_requestedScenes;

void RecordScene(int index, Scene*)
{
    g_requestedScenes.push_back(index);
}

const VtPoint kBackButton = VtPoint::Make(35, 35);
// The options entry of the home screen: bottom-left anchor plus (79, -65), 50 x 52.
const VtPoint kOptionsEntry = VtPoint::Make(104, 441);
// Enough frames for a 0.12 s fade and the update that ends it.
constexpr int kFadeFrames = 10;
// The shop screen's back button answers once its 0.85 s intro has run.
constexpr int kShopIntroFrames = 53;

// Start layer 22 is the shop, SceneLobby::kHomeLayer the home screen. The lobby is born in its
// opening fade-in, so callers that tap right away must Settle first.
std::unique_ptr<SceneLobby> Lobby(int startLayer)
{
    return std::make_unique<SceneLobby>(10, &RecordScene, startLayer);
}

// Frames until no fade runs (a finished fade lasts one more update); false when it takes
// longer than two fades.
bool Settle(LobbyTestEnvironment& env, SceneLobby& lobby)
{
    // Gives up after 3 x 10 = 30 frames, so a lobby that keeps fading fails the caller's assertion
    // instead of hanging the run.
    for (int i = 0; i < 3 * kFadeFrames; ++i) {
        env.Frame(lobby);
        // An amount of 0 is not enough by itself: a request still waiting on the layer would start
        // a fade-out from 0 on a later update.
        if (lobby.GetFadeAmount() == 0.0f && lobby.GetLayer()->GetNextLayer() == 0) {
            env.Frames(lobby, 2);
            return true;
        }
    }
    return false;
}

// A fade out and a fade in take about 2 x 10 = 20 frames; 40 leaves as many again, since the host
// tests wait a fixed time and do not poll the fade.
constexpr int kSettleFrames = 40;

RXProjectSceneMain* Host()
{
    return RXProjectSceneMain::GetInstance();
}

// Null when the host is running some other scene, so a test asserts on it once before it uses
// OnHome, which dereferences the result.
SceneLobby* HostLobby()
{
    return dynamic_cast<SceneLobby*>(Host()->GetGameScene());
}

// A finger at a logical point, down and up between frames, as the main thread delivers it.
void Tap(testsupport::SceneHostHarness& harness, double x, double y)
{
    // Phase 0 puts the finger down and 3 lifts it. Each gets its own frame, so the press has been
    // handled before the release arrives.
    for (int phase : {0, 3}) {
        port::TouchPoint point;
        // Previous and current position are equal, so the touch carries no movement.
        point.x = point.previousX = x;
        point.y = point.previousY = y;
        point.phase = phase;
        VtTouch_Dispatch(phase, {point});
        VantrelSceneManager::GetInstance()->Event_Touch();
        harness.Frame();
    }
}

bool OnHome()
{
    return dynamic_cast<SceneLobbyLayerInfiniteMode*>(HostLobby()->GetLayer()) != nullptr;
}

// An entry's centre from the screen's anchors: centre (400, 240), bottom-left (0, 480),
// bottom-right (800, 480), plus the entry's offset and half its picture.
struct Probe {
    // The entry number serves failure messages only; the picture number selects the size used
    // below and the colour expected on screen.
    int entry, picture;
    double anchorX, anchorY, dx, dy;

    // The offset leads to the picture's top-left corner, so half its size is added. For kAdventure
    // with a 120 x 60 picture: x = 400 + 107 + 60 = 567, y = 240 - 201 + 30 = 69.
    double X() const { return anchorX + dx + LobbySpriteFixtures::SymbolWidth(picture) / 2.0; }
    double Y() const { return anchorY + dy + LobbySpriteFixtures::SymbolHeight(picture) / 2.0; }
};
const Probe kAdventure{0, 0, 400, 240, 107, -201};
const Probe kShop{3, 2, 400, 240, -50, -176};
const Probe kEquipment{4, 1, 400, 240, 248, -35};
const Probe kOptions{6, 6, 0, 480, 79, -65};
const Probe kAchievements{10, 8, 800, 480, -134, -65};
const Probe kPets{13, 19, 800, 480, -75, -72};
const Probe kFriends{7, 7, 0, 480, 137, -65};

// Tests drive the lobby directly (LobbyTestEnvironment) or through the game-scene host
// (SceneHostHarness); each makes its own.
class LobbyScene : public ::testing::Test {
  protected:
    void SetUp() override { g_requestedScenes.clear(); }
};

// Follows one change from the shop to the home screen frame by frame. The shop's address is kept
// to notice the moment of the switch.
TEST_F(LobbyScene, ARequestedLayerFadesOutSwitchesInOneUpdateAndFadesIn)
{
    LobbyTestEnvironment env;
    auto lobby = Lobby(22);
    ASSERT_TRUE(Settle(env, *lobby));
    env.Frames(*lobby, kShopIntroFrames);
    SceneLayer* shop = lobby->GetLayer();
    // Emptied here so that a pending task found after the switch must have been queued since this
    // point.
    port::MainThreadQueue::Clear();
    env.Tap(*lobby, kBackButton);
    ASSERT_EQ(SceneLobby::kHomeLayer, shop->GetNextLayer());

    // Fading out: the amount grows; the old screen keeps drawing and gets no touches.
    std::vector<float> amounts{lobby->GetFadeAmount()};
    // The size limit of 20 readings ends the loop if the switch does not come; the assertion after
    // it then reports the failure.
    while (lobby->GetLayer() == shop && amounts.size() < 2 * kFadeFrames) {
        // A full tap goes in before every frame, so a screen that still took touches while fading
        // would have many chances to react.
        env.Touch(*lobby, LobbyTestEnvironment::kBegan, kBackButton);
        env.Touch(*lobby, LobbyTestEnvironment::kEnded, kBackButton);
        env.Frame(*lobby);
        amounts.push_back(lobby->GetFadeAmount());
    }
    ASSERT_NE(shop, lobby->GetLayer()) << "no switch";
    // 0.12 x 60 = 7.2, so the fade cannot be complete before its eighth frame. The list also holds
    // the reading taken before the loop.
    EXPECT_GE(amounts.size(), 8u) << "0.12 s at 60 frames a second";
    for (size_t i = 1; i < amounts.size(); ++i)
        EXPECT_GE(amounts[i], amounts[i - 1]);
    EXPECT_FLOAT_EQ(1.0f, amounts.back());

    // The switch built and opened the home screen within that update, and its frame is black.
    EXPECT_NE(nullptr, dynamic_cast<SceneLobbyLayerInfiniteMode*>(lobby->GetLayer()));
    EXPECT_TRUE(port::MainThreadQueue::HasPending()) << "the home screen's Init asked for the notice view";
    // The middle, the options entry and a corner: a screen drawn without the full black cover
    // would show its background or a picture at these points.
    for (const auto& [x, y] : {std::pair{400.0, 240.0}, {104.0, 441.0}, {10.0, 10.0}}) {
        const testsupport::Rgba pixel = env.PixelAt(x, y);
        EXPECT_EQ(0, pixel.r + pixel.g + pixel.b) << "at " << x << ", " << y;
    }

    // Fading in: the amount falls to 0; a tap on the options entry meanwhile is not taken.
    float last = lobby->GetFadeAmount();
    int frames = 0;
    env.Tap(*lobby, kOptionsEntry);
    // The tap ran one frame for the press and one for the release, and both belong to the fade-in
    // being counted.
    frames += 2;
    while (lobby->GetFadeAmount() > 0.0f && frames < 2 * kFadeFrames) {
        EXPECT_LE(lobby->GetFadeAmount(), last);
        last = lobby->GetFadeAmount();
        env.Frame(*lobby);
        ++frames;
    }
    EXPECT_FLOAT_EQ(0.0f, lobby->GetFadeAmount());
    EXPECT_GE(frames, 7);
    EXPECT_EQ(0, lobby->GetLayer()->GetNextLayer()) << "touches during the fade-in reached the screen";

    // Idle again once the finished fade is gone: the same tap is taken.
    env.Frames(*lobby, 2);
    // This is the counter-check: the point does hit the entry and yields layer 8, so the 0 read
    // earlier came from the fade and not from a missed tap.
    env.Tap(*lobby, kOptionsEntry);
    EXPECT_EQ(8, lobby->GetLayer()->GetNextLayer());
}

TEST_F(LobbyScene, ARequestMadeDuringAFadeIsHonouredAfterIt)
{
    // Tests that read no pixel pass Pixels::Unread; those that call PixelAt on the environment use
    // the default.
    LobbyTestEnvironment env{LobbyTestEnvironment::Pixels::Unread};
    auto lobby = Lobby(22);
    env.Frames(*lobby, 2);
    ASSERT_GT(lobby->GetFadeAmount(), 0.0f) << "the opening fade-in runs";
    SceneLayer* shop = lobby->GetLayer();
    // The request is set straight on the layer, because a tap would not reach the screen during
    // the fade.
    shop->SetNextLayer(SceneLobby::kHomeLayer);

    float last = lobby->GetFadeAmount();
    // The amount may only fall here. If the request cut the fade-in short, the amount would rise
    // and the assertion inside would stop the test.
    while (lobby->GetFadeAmount() > 0.0f) {
        env.Frame(*lobby);
        ASSERT_LE(lobby->GetFadeAmount(), last) << "a fade-out started over the fade-in";
        last = lobby->GetFadeAmount();
    }
    // The finished fade-in lasts one more update; the next starts the fade-out at 0.
    env.Frames(*lobby, 3);
    EXPECT_GT(lobby->GetFadeAmount(), 0.0f) << "the kept request starts the fade-out";
    env.Frames(*lobby, kFadeFrames);
    EXPECT_NE(nullptr, dynamic_cast<SceneLobbyLayerInfiniteMode*>(lobby->GetLayer()));
}

TEST_F(LobbyScene, TheHostOpensTheStoredStartLayerAndTheShopLeadsHome)
{
    LobbyTestEnvironment env{LobbyTestEnvironment::Pixels::Unread};
    struct Case {
        int stored;
        bool shop;
    };
    for (const Case& c : {Case{0, false}, Case{22, true}}) {
        // Stored before the scene is built: the first screen is checked right after Build, with no
        // frame in between.
        MoneyManager::GetInstance()->SetLobbyStartLayer(c.stored);
        std::unique_ptr<Scene> scene(GameSceneFactory::Build(4));
        auto* lobby = dynamic_cast<SceneLobby*>(scene.get());
        ASSERT_NE(nullptr, lobby);
        lobby->SetChangeSceneCallback(&RecordScene);
        // Both types are checked in both cases, so a lobby that opened neither screen fails as
        // well.
        EXPECT_EQ(c.shop, dynamic_cast<SceneLobbyLayerShop*>(lobby->GetLayer()) != nullptr) << c.stored;
        EXPECT_EQ(!c.shop, dynamic_cast<SceneLobbyLayerInfiniteMode*>(lobby->GetLayer()) != nullptr) << c.stored;
        if (!c.shop)
            continue;
        ASSERT_TRUE(Settle(env, *lobby));
        env.Frames(*lobby, kShopIntroFrames);
        env.Tap(*lobby, kBackButton);
        env.Frames(*lobby, 2 * kFadeFrames);
        EXPECT_NE(nullptr, dynamic_cast<SceneLobbyLayerInfiniteMode*>(lobby->GetLayer()));
    }
}

TEST_F(LobbyScene, TheInvitationTakesEveryTouchWhileTheScreenBelowDraws)
{
    LobbyTestEnvironment env;
    // Player state and event switch must be in place before the lobby is made, since the
    // invitation is expected as soon as it exists.
    PlayerStateBuilder().ClearMask(0, 31);
    Event_LeadSecondWorld::SetEnabled(true);
    auto lobby = Lobby(SceneLobby::kHomeLayer);
    ASSERT_NE(nullptr, lobby->GetInvitation());
    ASSERT_TRUE(Settle(env, *lobby));
    env.Frames(*lobby, 15);

    // On an idle home screen this same tap requests layer 8, so a 0 here means the invitation kept
    // it.
    env.Tap(*lobby, kOptionsEntry);
    EXPECT_EQ(0, lobby->GetLayer()->GetNextLayer()) << "the home screen got the touch";
    // The adventure entry (centre plus (107, -201), 120 x 60) still shows under the dimming.
    const testsupport::Rgba entry = env.PixelAt(567, 69);
    // A point on the camp background for comparison. Both points lie under the same dimming, so
    // different reds mean that the pictures below are still drawn, not a flat cover.
    const testsupport::Rgba camp = env.PixelAt(300, 180);
    EXPECT_GT(entry.r, 0);
    EXPECT_NE(entry.r, camp.r);

    // Copied before the tap, because accepting removes the invitation and GetInvitation then
    // returns null.
    const VtRect go = lobby->GetInvitation()->GetGoRect();
    env.Tap(*lobby, VtPoint::Make(go.x + go.width / 2, go.y + go.height / 2));
    EXPECT_EQ(nullptr, lobby->GetInvitation());
    EXPECT_EQ(std::vector<int>{5}, g_requestedScenes);
    EXPECT_FALSE(Event_LeadSecondWorld::IsLobbyPopupEnabled());
}

TEST_F(LobbyScene, AcceptingTheInvitationOverTheShopFillsTheDeckAndAsksForStageSelection)
{
    LobbyTestEnvironment env{LobbyTestEnvironment::Pixels::Unread};
    PlayerStateBuilder()
        .ClearMask(0, 31)
        .DeckCount(3)
        .Army(0, true, 0, 1, 0)
        .Army(5, true, 5, 1, 0)
        .Army(9, true, 9, 1, 0);
    Event_LeadSecondWorld::SetEnabled(true);
    auto lobby = Lobby(22);
    ASSERT_TRUE(Settle(env, *lobby));
    env.Frames(*lobby, 15);
    const VtRect go = lobby->GetInvitation()->GetGoRect();
    env.Tap(*lobby, VtPoint::Make(go.x + 20, go.y + 20));

    EXPECT_EQ(std::vector<int>{5}, g_requestedScenes);
    UserDataManager* player = UserDataManager::GetInstance();
    // The three deck places are filled from the highest unit down: unit 9 gets 0, unit 5 gets 1
    // and unit 0 gets 2.
    EXPECT_EQ(2, player->GetArmy(0)->deckPosition);
    EXPECT_EQ(1, player->GetArmy(5)->deckPosition);
    EXPECT_EQ(0, player->GetArmy(9)->deckPosition);
    EXPECT_NE(nullptr, dynamic_cast<SceneLobbyLayerShop*>(lobby->GetLayer())) << "the lobby never leaves itself";
}

TEST_F(LobbyScene, AnUnknownLayerKeepsTheScreenWithOneLogLine)
{
    LobbyTestEnvironment env{LobbyTestEnvironment::Pixels::Unread};
    auto lobby = Lobby(22);
    ASSERT_TRUE(Settle(env, *lobby));
    SceneLayer* shop = lobby->GetLayer();
    shop->SetNextLayer(77);
    env.Frames(*lobby, 3 * kFadeFrames);

    // The same object, not a newly built shop: the lobby fades out, finds nothing to build for 77
    // and fades back in on the old screen.
    EXPECT_EQ(shop, lobby->GetLayer());
    // The request has to be cleared, or the lobby would fade out again and log the line a second
    // time.
    EXPECT_EQ(0, shop->GetNextLayer());
    EXPECT_FLOAT_EQ(0.0f, lobby->GetFadeAmount()) << "faded back in and stays";
    int lines = 0;
    // Each line that contains the text adds 1, so the sum counts lines, not occurrences.
    for (const std::string& line : env.Log().Lines())
        lines += line.find("SceneLobby : unknown layer 77") != std::string::npos;
    EXPECT_EQ(1, lines);
}

TEST_F(LobbyScene, HostShowsHomeScreen)
{
    testsupport::SceneHostHarness harness;
    // Files and player state come before Start and the scene change, so that the lobby finds them
    // when it is built.
    testsupport::LobbyTestEnvironment::PrepareGameFiles(harness.Bundle());
    PlayerStateBuilder().Values().PetCombine(true).Army(0, true, 0, 3, 0).Army(1, true, 1, 3, 0).Army(7, true, 7, 3, 0);
    harness.Start(RXProjectSceneMain::kSceneId);
    harness.Frame();
    RXProjectSceneMain::ChangeScene(4);
    harness.Frames(kSettleFrames);
    ASSERT_NE(nullptr, HostLobby());
    ASSERT_TRUE(OnHome());

    // The camp: its background, the boxes of the owned units (animations 1, 2 and 11) and not
    // of the others, every probed entry's picture.
    EXPECT_TRUE(SameColour(LobbySpriteFixtures::CampColor(131, 0), harness.PixelAt(300, 180)));
    // Camp boxes are given relative to the screen's centre, hence the 400 and 240.
    auto armyBox = [&](int animation) {
        const LobbySpriteFixtures::Box box = LobbySpriteFixtures::CampBox(animation);
        return harness.PixelAt(400 + box.centreX, 240 + box.centreY);
    };
    for (int animation : {1, 2, 11})
        EXPECT_TRUE(SameColour(LobbySpriteFixtures::CampColor(131, animation), armyBox(animation))) << animation;
    // The background's colour is expected where unit 2's box would be, so a box drawn for it by
    // mistake fails here.
    EXPECT_TRUE(SameColour(LobbySpriteFixtures::CampColor(131, 0), armyBox(5))) << "unit 2 is not owned";
    for (const Probe& probe : {kAdventure, kShop, kEquipment, kOptions, kAchievements, kPets, kFriends})
        EXPECT_TRUE(SameColour(LobbySpriteFixtures::SymbolColor(probe.picture), harness.PixelAt(probe.X(), probe.Y())))
            << "entry " << probe.entry;

    // An unset and an empty variable are treated alike: the picture then goes to test-output under
    // the working directory.
    const char* output = std::getenv("GLIMMERFOLK_TEST_OUTPUT");
    const std::string folder = output && *output ? output : "test-output";
    std::filesystem::create_directories(folder);
    // Written before the visits below, while the home screen is still showing.
    EXPECT_TRUE(port::PngWriter::Write(folder + "/lobby-home.png", 800, 480, harness.Pixels()));

    // Entries to the other screens, and their back buttons home.
    struct Visit {
        Probe entry;
        int layer;
    };
    // Every visit must end at home, because the next probe's position only means something there.
    for (const Visit& visit :
         {Visit{kShop, 22}, Visit{kEquipment, 3}, Visit{kAchievements, 12}, Visit{kPets, 23}, Visit{kOptions, 8}}) {
        Tap(harness, visit.entry.X(), visit.entry.Y());
        harness.Frames(kSettleFrames);
        SceneLayer* screen = HostLobby()->GetLayer();
        if (visit.layer == 22)
            EXPECT_NE(nullptr, dynamic_cast<SceneLobbyLayerShop*>(screen)) << "entry " << visit.entry.entry;
        else
            EXPECT_EQ(visit.layer, screen->GetLayerId()) << "entry " << visit.entry.entry;
        // The 40 settling frames are fewer than the 53 of the shop's intro, so the back button
        // needs this extra wait.
        if (visit.layer == 22)
            harness.Frames(kShopIntroFrames);
        Tap(harness, 35, 35);
        harness.Frames(kSettleFrames);
        EXPECT_TRUE(OnHome()) << "back from layer " << visit.layer;
    }

    // Comes last because it leaves the lobby: scene 5 takes over and HostLobby() no longer finds
    // one.
    Tap(harness, kAdventure.X(), kAdventure.Y());
    harness.Frames(kSettleFrames);
    EXPECT_EQ(5, Host()->GetSceneIndex());
}

} // namespace
