/*
 * Plays the credits mini-game against a fake server and checks the blocks built from a script, the
 * points for tapped targets and the payment of the reward. The fixture puts sprites and a script
 * into the test bundle, then steps the screen by hand: waiting and tapping are both built on
 * Frame, so time passes only when a test asks for it. A test opens a script, waits for a state,
 * taps, and then reads the screen, the player's values or the requests the server recorded. The
 * player's values outlive a screen, so a test with several cases sets them again for each one.
 */
#include "game/foundation/GameAccessors.h"
#include "game/foundation/player/PlayerValues.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/requests/ServerList.h"
#include "game/foundation/ui/ButtonObject.h"
#include "game/foundation/ui/MoneyManager.h"
#include "game/lobby/screens/SceneLobbyLayerCredit.h"
#include "port/core/Settings.h"
#include "tests/support/app/testbeds/LobbyTestEnvironment.h"
#include "tests/support/net/FakeServer.h"
#include "tests/support/net/ReplyPump.h"
#include "tests/support/net/XmlReply.h"
#include "tests/support/player/PlayerFixtures.h"
#include "tests/support/scripts/CreditScriptWriter.h"
#include "tests/support/sprites/LobbySpriteFixtures.h"
#include "tests/support/sprites/StartupSpriteFixtures.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace creditsscreentest {

using testsupport::CreditScriptWriter;
using testsupport::FakeServer;
using testsupport::LobbyTestEnvironment;
using testsupport::XmlReply;
using Screen = SceneLobbyLayerCredit;

// Replies are queued and requests are counted under this one name, so both sides change together.
constexpr const char* kScript = "credit_mini_game";
// Long enough for a block, its target and the next block.
constexpr int kFramesPerBlock = 60 * 12;

// Six blocks: six headings with a name line each.
std::string SixBlocks()
{
    CreditScriptWriter writer;
    // A target follows each block but the last, so six blocks give five targets. The test of hits
    // in a row uses them all: three hits, a miss and one more hit.
    for (const char* heading : {"ONE", "TWO", "THREE", "FOUR", "FIVE", "SIX"})
        writer.Heading(heading).Line("NAME");
    return writer.Document();
}

class CreditsScreen : public ::testing::Test {
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(testsupport::StartupSpriteFixtures::Write(env.Bundle()));
        ASSERT_TRUE(testsupport::LobbySpriteFixtures::WriteScreenSets(env.Bundle()));
        port::Settings::Set("http_header_timeout", "1");
        // Sends the game's requests to the fake server, which records them and gives back the
        // queued replies.
        ServerList::GetInstance()->AddServer(0, server.GameBase().c_str(), 0);
        // Starting point for the reward tests: 42 must come back as the request's "seq", and the
        // balances of 100 and 10 are what a settlement is measured against.
        Player()->SetUserSeq(42);
        Player()->SetBlue(100);
        Player()->SetLeaf(10);
    }
    void TearDown() override
    {
        // There is no screen when a test stops before Open or has already closed its own.
        if (screen)
            screen->Close();
        screen.reset();
    }
    void Open(const std::string& script)
    {
        // An empty script writes no credit.xml, which is how a test gets the screen without one.
        if (!script.empty())
            WriteBundle("credit.xml", script);
        screen = std::make_unique<Screen>(10, nullptr);
        ASSERT_TRUE(screen->Open());
    }
    void WriteBundle(const std::string& name, const std::string& text)
    {
        // Binary mode keeps the text byte for byte, and opening for writing replaces the script of
        // an earlier Open.
        FILE* file = std::fopen((env.Bundle() + "/" + name).c_str(), "wb");
        ASSERT_NE(nullptr, file);
        std::fwrite(text.data(), 1, text.size(), file);
        std::fclose(file);
    }
    // One frame as the lobby runs the screen (without drawing).
    void Frame()
    {
        // The order matters: what the main tasks change and what the buttons report is seen by the
        // Update of the same frame.
        env.RunMainTasks();
        env.Tick();
        screen->ButtonActions();
        screen->Update();
    }
    // Frames until `done`, at most `limit`; false when it never held.
    bool FramesUntil(const std::function<bool()>& done, int limit)
    {
        // The condition is tested before each frame and once more after the last, so one that
        // already holds costs no frame. A condition that counts something therefore counts once
        // per frame.
        for (int i = 0; i < limit; ++i) {
            if (done())
                return true;
            Frame();
        }
        return done();
    }
    void Tap(VtPoint at)
    {
        // Press and release each get their own frame, so a tap takes two frames of game time.
        env.Touch(LobbyTestEnvironment::kBegan, at);
        screen->TouchLayer();
        Frame();
        env.Touch(LobbyTestEnvironment::kEnded, at);
        screen->TouchLayer();
        Frame();
    }
    bool WaitForTarget()
    {
        // Returns at once while a target is already flying. To wait for the next one, first wait
        // until the state has changed.
        return FramesUntil([&] { return screen->GetState() == Screen::kTargetFlies; }, kFramesPerBlock);
    }
    // Waits until the target is well inside the screen, then taps it.
    void HitTarget()
    {
        const auto onScreen = [&] {
            const VtPoint at = screen->GetTarget().current;
            return at.x > 100 && at.x < 700 && at.y > 100 && at.y < 380;
        };
        ASSERT_TRUE(FramesUntil(onScreen, 300));
        // The press is handed over before the next frame moves the target, so the position read
        // here is still right.
        Tap(screen->GetTarget().current);
    }
    void TapBack()
    {
        const VtRect back = screen->GetBack()->GetRect();
        Tap(VtPoint::Make(back.x + back.width / 2, back.y + back.height / 2));
    }
    int Requests() const
    {
        int count = 0;
        // Requests for other scripts, such as a save upload, are left out.
        for (const auto& request : server.Requests())
            count += request.script == kScript;
        return count;
    }
    // One hit on the first target, then the back button sends the reward request.
    void ScoreThreeAndLeave()
    {
        // The first hit is worth 3. Later checks rest on that number: it is sent as "nBonusBlue",
        // and paid on the device it makes 100 + 3 = 103 blue.
        Open(SixBlocks());
        ASSERT_TRUE(WaitForTarget());
        HitTarget();
        ASSERT_EQ(3, screen->GetScore());
        TapBack();
        ASSERT_TRUE(screen->IsEnding());
    }

    // Members are destroyed in reverse order, so the environment outlives the server and the
    // screen.
    LobbyTestEnvironment env{LobbyTestEnvironment::Pixels::Unread};
    FakeServer server;
    std::unique_ptr<Screen> screen;
};

// Each line type has 30 symbols, 26 capitals and then four signs. Type 1 starts at 0 and type 0 at
// 30, so '?' is 29 in one and 30 + 29 = 59 in the other; -1 means no symbol.
TEST_F(CreditsScreen, CapitalsAndFourSignsAreLettersOthersSquares)
{
    const struct {
        int character, lineType, symbol;
    } cases[] = {{'A', 1, 0},  {'Z', 1, 25}, {'&', 1, 26}, {'.', 1, 27}, {'!', 1, 28},
                 {'?', 1, 29}, {'A', 0, 30}, {'?', 0, 59}, {'a', 1, -1}, {'7', 0, -1}};
    for (const auto& c : cases)
        EXPECT_EQ(c.symbol, Screen::LetterSymbol(c.character, c.lineType)) << char(c.character) << c.lineType;
}

// Type 2 is skipped, texts are cut at 62, and name lines before the first heading make one
// block of their own.
TEST_F(CreditsScreen, TheScriptFormsBlocksOfAHeadingAndItsNameLines)
{
    const std::string longLine(70, 'Q');
    // The Army entry is the skipped type 2, which leaves four lines: two names, the heading and
    // the long line cut from 70 to 62.
    Open(CreditScriptWriter().Line("AB CD").Line("EF").Army(1, "X").Heading("HEAD").Line(longLine).Document());
    ASSERT_TRUE(FramesUntil([&] { return screen->GetState() == Screen::kHold; }, 120));
    const std::vector<CreditLine>& lines = screen->GetLines();
    ASSERT_EQ(4u, lines.size());
    EXPECT_EQ((std::vector<int>{1, 1, 0, 1}),
              (std::vector<int>{lines[0].type, lines[1].type, lines[2].type, lines[3].type}));
    EXPECT_EQ(std::string(62, 'Q'), lines[3].text);
    EXPECT_EQ(6u, screen->GetLetters().size()) << "A B C D E F, spaces left out";
    ASSERT_TRUE(WaitForTarget());
    // The first block's hold is over once its target flies, so this hold is the second block's.
    // The letters are then only that block's: 4 + 62, without the earlier 6.
    ASSERT_TRUE(FramesUntil([&] { return screen->GetState() == Screen::kHold; }, kFramesPerBlock));
    EXPECT_EQ(4u + 62u, screen->GetLetters().size()) << "the heading and its line";
}

// Hits in a row score 3, 4 and 5; a target let through resets the run. A second tap within
// 1.5 s is not taken, and no target follows the last block.
TEST_F(CreditsScreen, HitsInARowScoreMoreAndAMissResets)
{
    Open(SixBlocks());
    int expected = 0;
    for (int points : {3, 4, 5}) {
        ASSERT_TRUE(WaitForTarget());
        HitTarget();
        expected += points;
        EXPECT_EQ(expected, screen->GetScore());
        // Without this wait the next WaitForTarget would return at once for the same target.
        ASSERT_TRUE(FramesUntil([&] { return screen->GetState() != Screen::kTargetFlies; }, kFramesPerBlock));
    }
    ASSERT_TRUE(WaitForTarget());
    // The corner tap hits nothing but starts the 1.5 s, so the tap on the target is ignored and
    // the target gets away. The score stays at 12 and the next hit pays 3 again, which makes 15.
    Tap(VtPoint::Make(1, 479));
    HitTarget();
    EXPECT_EQ(expected, screen->GetScore()) << "the tap within 1.5 s is not taken";
    ASSERT_TRUE(FramesUntil([&] { return screen->GetState() != Screen::kTargetFlies; }, kFramesPerBlock));
    ASSERT_TRUE(WaitForTarget());
    HitTarget();
    EXPECT_EQ(expected + 3, screen->GetScore());
    // Counting starts right after the fifth hit, so the state must have left kTargetFlies by then.
    int targets = 0;
    ASSERT_TRUE(FramesUntil(
        [&] {
            targets += screen->GetState() == Screen::kTargetFlies ? 1 : 0;
            return screen->IsEnding();
        },
        kFramesPerBlock * 2));
    EXPECT_EQ(0, targets) << "no target after the last block";
}

TEST_F(CreditsScreen, AMissingScriptEndsAtOnceAndNoPointsAskForNothing)
{
    Open("");
    ASSERT_TRUE(FramesUntil([&] { return screen->IsEnding(); }, 120));
    EXPECT_EQ(Screen::kOptionsLayer, screen->GetNextLayer());
    // Gives a late request time to show up; with a score of 0 none may be sent.
    for (int i = 0; i < 30; ++i)
        Frame();
    EXPECT_EQ(0, Requests());
    EXPECT_EQ(-1, screen->GetWaitPopup());
}

// The server's answer sets counters and balances (a missing "nLeaf" keeps leaf) and shows the
// panel; a refusal returns without it; a failed request pays on the device.
TEST_F(CreditsScreen, TheRewardIsSettledByTheServerOrOnTheDevice)
{
    enum Kind { kSuccess, kRefusal, kFailure };
    // Success takes 250, 5 and 2 from the reply. Refusal keeps the starting 100, 0 and 1. Failure
    // pays 100 + 3 and counts the play itself, 1 + 1 = 2.
    const struct {
        Kind kind;
        bool finished;
        int blue, maxPlays, plays;
    } cases[] = {{kSuccess, true, 250, 5, 2}, {kRefusal, false, 100, 0, 1}, {kFailure, true, 103, 3, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        Player()->SetBlue(100);
        Player()->SetLeaf(10);
        Player()->GetPlayerValues()->maxMiniGamePlays = 0;
        Player()->GetPlayerValues()->miniGamePlays = 1;
        testsupport::FakeReplyOptions options;
        // The body still reports success and 250 blue, so a result of 103 shows that a failed
        // status overrules it.
        if (c.kind == kFailure)
            options.status = 500;
        server.QueueReply(kScript,
                          XmlReply()
                              .Int("bySuccess", c.kind == kRefusal ? 0 : 1)
                              .Text("szMessage", "done")
                              .Int("nMaxPlayCount", 5)
                              .Int("nUserPlayCount", 2)
                              .Int("nBlue", 250),
                          options);
        ScoreThreeAndLeave();
        ASSERT_TRUE(testsupport::ReplyPump::Until([&] { return screen->GetWaitPopup() == -1; }, [&] { Frame(); }));
        const std::vector<testsupport::FakeRequestRecord> requests = server.Requests();
        ASSERT_FALSE(requests.empty());
        // The server serves all three cases, so the newest request is the one to read.
        EXPECT_EQ("3", requests.back().params.at("nBonusBlue"));
        EXPECT_EQ("42", requests.back().params.at("seq"));
        EXPECT_EQ(c.finished, screen->IsFinished());
        EXPECT_EQ(c.blue, Player()->GetPlayerValues()->blue);
        EXPECT_EQ(10, Player()->GetPlayerValues()->leaf);
        EXPECT_EQ(c.maxPlays, Player()->GetPlayerValues()->maxMiniGamePlays);
        EXPECT_EQ(c.plays, Player()->GetPlayerValues()->miniGamePlays);
        if (c.finished) {
            EXPECT_EQ(0, screen->GetNextLayer()) << "the panel shows first";
            for (int i = 0; i < 150; ++i)
                Frame();
        }
        EXPECT_EQ(Screen::kOptionsLayer, screen->GetNextLayer());
        screen->Close();
        screen.reset();
    }
}

// With a save waiting whose upload fails, the reward is settled on the device, nothing more
// is sent, and the wait box closes as after any other failed request.
TEST_F(CreditsScreen, AFailedSaveUploadSettlesOnTheDeviceAndClosesTheWaitBox)
{
    testsupport::SetOwnSocialUser("p42", -1);
    Player()->SaveDataFile();
    testsupport::FakeReplyOptions failed;
    failed.status = 500;
    // Only the upload gets a reply, as the reward request must not follow it.
    server.QueueReply("save_data", XmlReply().Int("bySuccessUser", 1), failed);
    ScoreThreeAndLeave();
    ASSERT_TRUE(testsupport::ReplyPump::Until([&] { return screen->GetWaitPopup() == -1; }, [&] { Frame(); }));
    EXPECT_TRUE(screen->IsFinished());
    EXPECT_EQ(103, Player()->GetPlayerValues()->blue);
    EXPECT_EQ(0, Requests());
}

} // namespace creditsscreentest
