// The game-service stand-in's memory of the local player: what the signed-in player reports
// is kept in the home folder, outlives a relaunch, comes back with the loads and shows in the
// service's own view; a report before sign-in is refused, and a file that does not read is
// set aside.

#include "port/clients/GameCenterClient.h"

#include "port/clients/GameCenterRecords.h"
#include "port/clients/GameCenterScreen.h"
#include "port/ui/views/Label.h"
#include "tests/support/app/TestRoots.h"
#include "tests/support/app/recorders/LogCapture.h"
#include "tests/support/app/standins/GameCenterScript.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

using port::GameCenterClient;
using port::GameCenterRecords;
using port::GameCenterScreen;
using testsupport::GameCenterScript;

// Gives the permission bits alone: the mask 07777 drops the file type that st_mode also carries,
// so a regular file with owner read and write compares equal to 0600. A failed stat gives -1,
// which no masked mode can equal, so a missing file fails the comparison instead of passing as
// mode 0.
int Mode(const std::string& path)
{
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 ? static_cast<int>(status.st_mode & 07777) : -1;
}

// Walks the view tree depth first, a view's own text before those of its subviews, so the expected
// lists in the view test are in tree order. The vector is appended to and not cleared.
void CollectTexts(const port::ui::View& view, std::vector<std::string>* texts)
{
    // The cast gives null for a view that is no label, and the text is then not asked for. Blank
    // labels are left out, but the subviews of every view are still walked.
    if (const auto* label = dynamic_cast<const port::ui::Label*>(&view); label && !label->Text().empty())
        texts->push_back(label->Text());
    for (const std::shared_ptr<port::ui::View>& subview : view.Subviews())
        CollectTexts(*subview, texts);
}

class GameCenterStandIn : public testing::Test {
  protected:
    // The local player "G:me" with the achievements 17 and 18 and the leaderboards 0, 1 and
    // 2 (their scores 0, 100 and 200), authenticated on the next turn, as in a new process.
    void SignIn(const char* authentication = "authenticated")
    {
        // The restart comes before the script and the handler, so a second SignIn in one test
        // stands for a relaunch: what is found afterwards has to come from the file or from the
        // script.
        GameCenterClient::Restart();
        script.SignsIn({17, 18});
        script.Authentication(authentication);
        GameCenterClient::SetAuthenticateHandler(
            [](std::shared_ptr<GameCenterScreen>, const GameCenterClient::Error&) {});
        // Authentication is answered on a turn, not inside SetAuthenticateHandler. Without running
        // the turns here, the reports that follow would be made before sign-in has ended.
        GameCenterScript::RunTurns();
    }

    // The completion's error code; 0 when the report went through.
    static int ReportScore(const std::string& category, int64_t value)
    {
        // Shared with the completion by value, so the integer lives as long as either side needs
        // it. It starts at -1, which tells a completion that never ran from a report that went
        // through (0).
        auto code = std::make_shared<int>(-1);
        GameCenterClient::ReportScore(
            category, value, 0, [code](const GameCenterClient::Error& error) { *code = error ? error->code : 0; });
        GameCenterScript::RunTurns();
        return *code;
    }

    static int ReportAchievement(const std::string& identifier, double percent)
    {
        auto code = std::make_shared<int>(-1);
        GameCenterClient::ReportAchievement(
            identifier, percent, [code](const GameCenterClient::Error& error) { *code = error ? error->code : 0; });
        GameCenterScript::RunTurns();
        return *code;
    }

    static std::map<std::string, int64_t> LoadedScores()
    {
        // Keyed by category, so the comparison in a test does not depend on the order in which the
        // leaderboards arrive.
        auto scores = std::make_shared<std::map<std::string, int64_t>>();
        GameCenterClient::LoadLeaderboards(
            [scores](const std::vector<port::GameCenterLeaderboard>* leaderboards, const GameCenterClient::Error&) {
                for (const port::GameCenterLeaderboard& leaderboard : *leaderboards)
                    (*scores)[leaderboard.category] = leaderboard.score;
            });
        // The completion fills the map during these turns; read earlier, it would still be empty.
        GameCenterScript::RunTurns();
        return *scores;
    }

    static std::map<std::string, double> LoadedPercentages()
    {
        // Only achievements that the load hands over get an entry, so one without progress is
        // absent and not 0. The relaunch test relies on this: 18 is scripted but missing from its
        // expected map.
        auto percentages = std::make_shared<std::map<std::string, double>>();
        GameCenterClient::LoadAchievements([percentages](const std::vector<port::GameCenterAchievement>* achievements,
                                                         const GameCenterClient::Error&) {
            for (const port::GameCenterAchievement& achievement : *achievements)
                (*percentages)[achievement.identifier] = achievement.percentComplete;
        });
        GameCenterScript::RunTurns();
        return *percentages;
    }

    static std::vector<std::string> ViewTexts(GameCenterScreen::Kind kind, const std::string& category = "")
    {
        auto screen = std::make_shared<GameCenterScreen>(kind);
        // The category is set before the root view is asked for, since the texts are collected
        // from the view straight away. An empty category goes with the kinds that are not about
        // one leaderboard.
        screen->SetCategory(category);
        std::vector<std::string> texts;
        CollectTexts(*screen->RootView(), &texts);
        return texts;
    }

    // googletest builds a new fixture for each test, so neither member carries over. The roots are
    // declared first and therefore exist before the script and are destroyed after it.
    testsupport::TestRoots roots;
    GameCenterScript script;
};

TEST_F(GameCenterStandIn, WhatTheSignedInPlayerReportsOutlivesARelaunch)
{
    SignIn();
    EXPECT_EQ(0, ReportScore("1", 500));
    EXPECT_EQ(0, ReportScore("1", 300)) << "a lower score is taken and the best one stays";
    EXPECT_EQ(0, ReportScore("2", 150)) << "below the service's own 200";
    EXPECT_EQ(0, ReportAchievement("17", 50));
    EXPECT_EQ(0, ReportAchievement("17", 100));
    // The mode is read after the reports, as the records file has to exist by then.
    EXPECT_EQ(0600, Mode(GameCenterRecords::Path()));

    SignIn();
    // Each loaded score is the higher of the kept and the service's own. Board 1 has 500 kept
    // against 100 and gives 500; board 2 has 150 against 200 and gives 200; board 0 had no report
    // and stays at 0.
    EXPECT_EQ((std::map<std::string, int64_t>{{"0", 0}, {"1", 500}, {"2", 200}}), LoadedScores());
    EXPECT_EQ((std::map<std::string, double>{{"17", 100.0}}), LoadedPercentages());
    // The kept list is the player's own reports without the service's scores mixed in: board 2 is
    // 150 here although the load above gave 200, and board 0 is missing because nothing was
    // reported to it.
    const std::vector<port::GameCenterLeaderboard> kept = GameCenterClient::KeptScores();
    // An ASSERT, because the elements are indexed below and a shorter list would be read past its
    // end.
    ASSERT_EQ(2u, kept.size());
    EXPECT_EQ("Board 1", kept[0].title);
    EXPECT_EQ(500, kept[0].score);
    EXPECT_EQ("Board 2", kept[1].title);
    EXPECT_EQ(150, kept[1].score);
}

TEST_F(GameCenterStandIn, AResetForgetsTheKeptAchievementsAndKeepsTheScores)
{
    SignIn();
    ASSERT_EQ(0, ReportAchievement("17", 100));
    ASSERT_EQ(0, ReportScore("0", 40));
    // A null completion is accepted, so the reset can only be checked by its effect once the turns
    // have run.
    GameCenterClient::ResetAchievements(nullptr);
    GameCenterScript::RunTurns();
    EXPECT_TRUE(LoadedPercentages().empty());
    EXPECT_TRUE(GameCenterClient::KeptAchievements().empty());
    // The kept 40 beats the service's own 0 for board 0, so this value shows the record survived
    // the reset. A missing board would make at() throw and fail the test.
    EXPECT_EQ(40, LoadedScores().at("0"));
}

TEST_F(GameCenterStandIn, ReportsBeforeSignInAreRefusedAndNotKept)
{
    constexpr int kNotAuthenticated = 6;
    // The handler is set and the turns run as in any sign-in, but the script leaves the player
    // unauthenticated, so the reports below reach the client in a settled state.
    SignIn("none");
    EXPECT_EQ(kNotAuthenticated, ReportScore("0", 700));
    EXPECT_EQ(kNotAuthenticated, ReportAchievement("18", 100));
    EXPECT_TRUE(GameCenterClient::KeptScores().empty());
    EXPECT_TRUE(GameCenterClient::KeptAchievements().empty());

    // The player signs in later in the same process, with no restart and no new handler. The same
    // reports that were refused above now go through, so a refusal does not block later ones.
    script.AuthenticationChangesTo("authenticated");
    GameCenterScript::RunTurns();
    EXPECT_EQ(0, ReportScore("0", 700));
    EXPECT_EQ(0, ReportAchievement("18", 100));
    EXPECT_EQ(1u, GameCenterClient::KeptScores().size());
    EXPECT_EQ(1u, GameCenterClient::KeptAchievements().size());
}

TEST_F(GameCenterStandIn, AFileThatDoesNotReadIsSetAsideAndReportsStartAfresh)
{
    // The capture has to be open before SignIn, or the line about the damaged file could be
    // written before anyone is counting.
    testsupport::LogCapture log;
    // Cut in the middle of a number. The 5 that can be made out must not turn up as a score: board
    // 1 is expected at the service's own 100 below.
    testsupport::TestRoots::WriteFile(GameCenterRecords::Path(), "{\"G:me\": {\"scores\": {\"1\": 5");
    SignIn();
    EXPECT_EQ((std::map<std::string, int64_t>{{"0", 0}, {"1", 100}, {"2", 200}}), LoadedScores());
    // Exactly one line, even though the sign-in and the load have both run by now.
    EXPECT_EQ(1u, log.Count("[game_center.json] does not read; kept as game_center.json.damaged"));
    std::string aside;
    EXPECT_TRUE(testsupport::TestRoots::ReadFile(GameCenterRecords::Path() + ".damaged", &aside));
    // With the damaged file out of the way a new record can be made: 900 is above the service's
    // 100, so the load returns it.
    EXPECT_EQ(0, ReportScore("1", 900));
    EXPECT_EQ(900, LoadedScores().at("1"));
}

// The service's view lists what is kept, titled; the achievements view and a leaderboard show
// their part; with nothing kept each part says so.
TEST_F(GameCenterStandIn, TheServicesViewsListTheKeptScoresAndAchievements)
{
    SignIn();
    // Both headings stay when nothing is kept, and each is followed by its own notice, hence the
    // repeated text.
    const std::vector<std::string> nothing = {"Game Center", "Leaderboards", "Nothing reported yet", "Achievements",
                                              "Nothing reported yet"};
    EXPECT_EQ(nothing, ViewTexts(GameCenterScreen::Kind::GameCenter));

    ASSERT_EQ(0, ReportScore("0", 1200));
    // A negative score below the service's own 200. The views are expected to show -5, so they
    // list the kept report and not the higher of the two as the load does.
    ASSERT_EQ(0, ReportScore("2", -5));
    ASSERT_EQ(0, ReportAchievement("18", 100));
    struct Case {
        GameCenterScreen::Kind kind;
        const char* category;
        std::vector<std::string> texts;
    };
    // Board 1 had no report and is absent from the full view. The single views start with their
    // own title and then repeat the section heading; the leaderboard view is narrowed to category
    // 2, so board 0 drops out. The sign-in view has its title only.
    const Case cases[] = {
        {GameCenterScreen::Kind::GameCenter,
         "",
         {"Game Center", "Leaderboards", "Board 0", "1200", "Board 2", "-5", "Achievements", "Achievement 18", "100%"}},
        {GameCenterScreen::Kind::Achievements, "", {"Achievements", "Achievements", "Achievement 18", "100%"}},
        {GameCenterScreen::Kind::Leaderboard, "2", {"Leaderboard", "Leaderboards", "Board 2", "-5"}},
        {GameCenterScreen::Kind::SignIn, "", {"Sign In"}},
    };
    for (const Case& c : cases) {
        // The trace names the case by its first text, so every expected list needs at least one
        // entry.
        SCOPED_TRACE(c.texts.front());
        EXPECT_EQ(c.texts, ViewTexts(c.kind, c.category));
    }
}

} // namespace
