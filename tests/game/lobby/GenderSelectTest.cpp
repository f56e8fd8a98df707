/*
 * Plays the hero-sex choice scene against a fake game server and checks the request it sends, the
 * value it stores and the scene it asks for next. A first tap on a screen half selects it and a
 * second tap on the same half sends the choice. The fixture wires a fresh scene to the server and
 * to a recording callback, and frames must be run by hand for a reply to take effect. Tests that
 * let the scene finish call TearDown and SetUp between cases, because a scene that has asked to
 * leave cannot serve the next case.
 */
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/popups/PopupManager.h"
#include "game/foundation/popups/PopupType.h"
#include "game/foundation/requests/ServerList.h"
#include "game/lobby/SceneChrarterSelect.h"
#include "game/startup/CutScene.h"
#include "port/core/Settings.h"
#include "port/graphics/PngWriter.h"
#include "tests/support/app/recorders/PopupInspector.h"
#include "tests/support/app/testbeds/LobbyTestEnvironment.h"
#include "tests/support/net/FakeReplyOptions.h"
#include "tests/support/net/FakeServer.h"
#include "tests/support/net/ReplyPump.h"
#include "tests/support/net/XmlReply.h"
#include "tests/support/sprites/LobbySpriteFixtures.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

namespace {

using testsupport::LobbySpriteFixtures;
using testsupport::LobbyTestEnvironment;
using testsupport::XmlReply;

constexpr const char* kScript = "herosex_select";
// On the 800 by 480 screen these are the middles of the two halves: 200 and 600 across, 240 down.
const VtPoint kLeft = VtPoint::Make(200, 240);
const VtPoint kRight = VtPoint::Make(600, 240);

// Global because the scene's callback is a plain function with no room for a context; SetUp
// empties it, so each case counts its own requests alone.
std::vector<int> g_sceneRequests;

void RecordSceneChange(int index, Scene* /*scene*/)
{
    g_sceneRequests.push_back(index);
}

bool SameColour(const testsupport::Rgba& pixel, int r, int g, int b)
{
    // Two steps of slack per channel take up rounding: half of 255 is 127 in integer division,
    // while a blended pixel may read 128.
    return std::abs(pixel.r - r) <= 2 && std::abs(pixel.g - g) <= 2 && std::abs(pixel.b - b) <= 2;
}

class GenderSelect : public ::testing::Test {
  protected:
    // Runs again by hand between cases, so it must restore what a case changes. It does not clear
    // the stage bits, which the case order in the lobby-or-opening test allows for.
    void SetUp() override
    {
        ASSERT_TRUE(LobbySpriteFixtures::WriteGenderSet(env.Bundle()));
        // The time-out case answers after 2500 ms and relies on this short limit to run out first.
        port::Settings::Set("http_header_timeout", "1");
        ServerList::GetInstance()->AddServer(0, server.GameBase().c_str(), 0);
        UserDataManager* player = UserDataManager::GetInstance();
        player->SetUserSeq(777);
        // The & and = in the address would split an unescaped request body into an extra
        // parameter, which the first test would notice.
        player->SetEmail("hero&sex=0@example.org");
        // Neither choice, 0 or 1, so a test can tell that nothing was stored.
        player->SetHeroSex(-1);
        g_sceneRequests.clear();
        scene = std::make_unique<SceneChrarterSelect>(1);
        scene->SetChangeSceneCallback(&RecordSceneChange);
    }
    void TearDown() override
    {
        scene.reset();
        // The popup manager outlives the fixture; a waiting popup left open would make Waiting()
        // true in the next case.
        PopupManager::GetInstance()->CloseAll();
    }

    void Frame() { env.Frame(*scene); }
    void Frames(int count) { env.Frames(*scene, count); }
    void Tap(VtPoint at) { env.Tap(*scene, at); }
    bool FramesUntil(const std::function<bool()>& done, double seconds = 5)
    {
        return testsupport::ReplyPump::Until(
            done, [this] { Frame(); }, seconds);
    }
    static bool Waiting()
    {
        for (const testsupport::PopupListing& popup : testsupport::PopupInspector::List()) {
            if (popup.type == kPopupNetworkIndicator)
                return true;
        }
        return false;
    }
    // Selects and confirms the right half, then runs until the transfer is dropped.
    void ChooseRightAndWaitItOut()
    {
        Tap(kRight);
        Tap(kRight);
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(server.WaitFor(kScript, testsupport::kWaitLimitSeconds));
        ASSERT_TRUE(Waiting());
        ASSERT_TRUE(FramesUntil([this] { return !scene->HasTransfer(); }, 10));
    }

    LobbyTestEnvironment env;
    testsupport::FakeServer server;
    std::unique_ptr<SceneChrarterSelect> scene;
};

TEST_F(GenderSelect, TheFirstTapSelectsAHalfAndTheSecondSendsIt)
{
    Frame();
    Tap(kRight);
    EXPECT_EQ(1, scene->GetSelected());
    EXPECT_EQ(0u, server.Requests().size());
    const testsupport::BoxColor left = LobbySpriteFixtures::GenderColor(1);
    const testsupport::BoxColor right = LobbySpriteFixtures::GenderColor(4);
    EXPECT_TRUE(SameColour(env.PixelAt(kLeft.x, kLeft.y), left.r / 2, left.g / 2, left.b / 2)) << "the left half dims";
    // Sampled 60 pixels below the middle, because the selection mark covers the middle itself.
    EXPECT_TRUE(SameColour(env.PixelAt(kRight.x, kRight.y + 60), right.r, right.g, right.b));
    const testsupport::BoxColor mark = LobbySpriteFixtures::GenderColor(5);
    EXPECT_TRUE(SameColour(env.PixelAt(kRight.x, kRight.y), mark.r, mark.g, mark.b));
    const char* output = std::getenv("GLIMMERFOLK_TEST_OUTPUT");
    const std::string folder = output && *output ? output : "test-output";
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(port::PngWriter::Write(folder + "/gender-select.png", 800, 480, env.Gl().ReadPixels()));

    // Queued before the tap that sends, so the answer is ready when the request arrives.
    server.QueueReply(kScript, XmlReply().Int("ret", 0).Text("retmsg", "").Int("sextype", 1));
    Tap(kRight);
    testsupport::FakeRequestRecord sent;
    ASSERT_TRUE(server.WaitFor(kScript, testsupport::kWaitLimitSeconds, &sent));
    EXPECT_EQ("1", sent.params.at("sextype"));
    EXPECT_EQ("777", sent.params.at("seq"));
    EXPECT_EQ("hero&sex=0@example.org", sent.params.at("email"));
    // Exactly sextype, seq and email; an address broken at its & would make a fourth.
    EXPECT_EQ(3u, sent.params.size());
}

TEST_F(GenderSelect, AfterTheReplyAndTwoSecondsThePlayerGoesOnToTheLobbyOrTheOpening)
{
    struct Case {
        bool clearedAStage;
        int scene;
    };
    // The case without a cleared stage comes first, since the bit set by the second one stays set.
    for (const Case& c : {Case{false, 0}, Case{true, 4}}) {
        if (c.clearedAStage)
            UserDataManager::GetInstance()->SetWorldClearBit(0, 1);
        // Starts from another value, so finding kOpening afterwards proves that the scene wrote
        // it.
        CutScene::RequestedScene = CutScene::kEnding;
        server.QueueReply(kScript, XmlReply().Int("ret", 0).Text("retmsg", "ok").Int("sextype", 1));
        Tap(kRight);
        Tap(kRight);
        ASSERT_TRUE(FramesUntil([this] { return scene->IsReplyDone(); }));
        EXPECT_EQ(1, UserDataManager::GetInstance()->GetPlayerValues()->heroSex);
        Frames(100);
        EXPECT_TRUE(g_sceneRequests.empty()) << "still within the two seconds";
        EXPECT_TRUE(Waiting());
        ASSERT_TRUE(FramesUntil([] { return !g_sceneRequests.empty(); }, 3));
        EXPECT_EQ(std::vector<int>{c.scene}, g_sceneRequests);
        if (!c.clearedAStage) {
            EXPECT_EQ(CutScene::kOpening, CutScene::RequestedScene);
        }
        EXPECT_FALSE(Waiting());
        TearDown();
        SetUp();
    }
}

TEST_F(GenderSelect, AReplyWithoutServerAFailureOrATimeOutIsWaitedOutAndTheHalvesWorkAgain)
{
    struct Case {
        const char* name;
        bool plain; // a body that is not the enciphered document
        int status;
        int delayMs;
    };
    const Case cases[] = {
        {"no server element", true, 200, 0}, {"HTTP 500", false, 500, 0}, {"time-out", false, 200, 2500}};
    // One scene serves all three cases, which shows that it recovers. Each case ends with the left
    // half selected, so the helper's first tap on the right selects again and only its second
    // sends.
    for (const Case& c : cases) {
        testsupport::FakeReplyOptions options;
        options.status = c.status;
        options.headerDelayMs = c.delayMs;
        if (c.plain)
            server.QueueRawReply(kScript, "not a reply", options);
        else
            server.QueueReply(kScript, XmlReply().Int("ret", 0).Int("sextype", 1), options);
        ChooseRightAndWaitItOut();
        EXPECT_FALSE(Waiting()) << c.name;
        EXPECT_FALSE(scene->IsReplyDone()) << c.name;
        // The HTTP 500 and time-out replies carry a valid sextype of 1, so -1 shows that their
        // body was not used.
        EXPECT_EQ(-1, UserDataManager::GetInstance()->GetPlayerValues()->heroSex) << c.name;
        Frames(2);
        EXPECT_TRUE(g_sceneRequests.empty()) << c.name;
        Tap(kLeft);
        EXPECT_EQ(0, scene->GetSelected()) << c.name << ": the halves take taps again";
    }
}

TEST_F(GenderSelect, OnlyASexTypeOfZeroOrOneIsStored)
{
    struct Case {
        const char* name;
        XmlReply reply;
    };
    const Case cases[] = {{"missing", XmlReply().Int("ret", 0).Text("retmsg", "")},
                          {"seven", XmlReply().Int("ret", 0).Text("retmsg", "").Int("sextype", 7)}};
    for (const Case& c : cases) {
        server.QueueReply(kScript, c.reply);
        // Both replies are well formed, so unlike the failures above they still lead to a scene
        // change, only without a stored value.
        ChooseRightAndWaitItOut();
        EXPECT_EQ(-1, UserDataManager::GetInstance()->GetPlayerValues()->heroSex) << c.name;
        Frame();
        EXPECT_EQ(1u, g_sceneRequests.size()) << c.name << ": a reply with server still goes on";
        TearDown();
        SetUp();
    }
}

} // namespace
