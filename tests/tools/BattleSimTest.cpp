// The battle simulator as a program: the walkover and time-limit stages offline and on the
// fake game server, the defence and infinity battles, repeatable output and trace, and its
// answers to bad input.

#include "port/graphics/PngReader.h"
#include "tests/support/app/TestRoots.h"
#include "tests/support/tables/MinimumGameData.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <json/json.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The status starts at -1, so a run whose pipe could not be opened fails the tests' checks for 0
// or 2.
struct SimRun {
    int status = -1;
    std::string out;
    std::string err;
};

// Binary mode keeps the bytes as they are, which the trace hash and the PNG check depend on. A
// file that cannot be opened reads as an empty string.
std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class BattleSimTest : public ::testing::Test {
  protected:
    // Runs the program to its end through the shell: standard output comes from the pipe, the log
    // from a file, the exit status from pclose. A test may call it several times, as each result
    // keeps its own copies.
    SimRun Sim(const std::string& arguments) const
    {
        const std::string errors = m_roots.Base() + "/stderr.txt";
        // The quotes hold paths with spaces together. The arguments stay unquoted because they are
        // several words, so a caller quotes the paths inside them itself. The pipe carries
        // standard output alone, hence the file for standard error.
        const std::string command = std::string("'") + BATTLE_SIM_PATH + "' " + arguments + " 2> '" + errors + "'";
        SimRun run;
        FILE* pipe = ::popen(command.c_str(), "r");
        if (!pipe)
            return run;
        char buffer[4096];
        size_t read = 0;
        while ((read = std::fread(buffer, 1, sizeof(buffer), pipe)) > 0)
            run.out.append(buffer, read);
        // Closing waits for the command to end, so the error file is complete when it is read
        // below.
        const int status = ::pclose(pipe);
        // An exit code exists only after a normal exit; any other ending becomes -1, which no test
        // expects.
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        run.err = ReadAll(errors);
        return run;
    }

    // The fight stage with its script.
    static std::string FightArguments(int seed)
    {
        // Ends without a space, so a caller that adds options starts them with one, as in "
        // --frames 1200".
        return "--world 1 --stage 2 --seed " + std::to_string(seed) + " --server none --script '" +
               GLIMMERFOLK_SOURCE_DIR + "/tests/tools/battle/fight.txt'";
    }

    // Records a parse failure without stopping the test, since gtest's ASSERT macros need a
    // function that returns void. The caller's own checks then run on whatever was read.
    static Json::Value Parsed(const SimRun& run)
    {
        Json::Value root;
        std::string errors;
        std::istringstream in(run.out);
        EXPECT_TRUE(Json::parseFromStream(Json::CharReaderBuilder(), in, &root, &errors)) << errors << run.out;
        return root;
    }

    std::string File(const std::string& name) const { return m_roots.Base() + "/" + name; }

    // gtest builds a new fixture for each test, so the files named by File() belong to one test.
    testsupport::TestRoots m_roots;
};

// 64-bit FNV-1a over the bytes, as 16 hexadecimal digits.
std::string Fnv1a(const std::string& bytes)
{
    // The FNV-1a offset basis, which is also the result for empty input.
    uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : bytes) {
        // The byte goes in before the multiplication, which is what makes this 1a and not plain
        // FNV-1. Reading it as unsigned keeps a byte such as 0x89 from spreading its sign over the
        // upper bits; the product wraps modulo 2^64 by design.
        hash ^= c;
        hash *= 1099511628211ull;
    }
    // Sixteen digits and the closing zero. Leading zeros are kept, so the text compares directly
    // with the program's hash.
    char text[17];
    std::snprintf(text, sizeof(text), "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

TEST_F(BattleSimTest, WalkoverOfflinePaysOneSoulAndPrintsTheSameBytesEveryRun)
{
    // Both runs get this same string and so name the same trace and picture files, which is why
    // the test reads those files before it starts the second run.
    const std::string arguments = "--world 1 --stage 0 --seed 7 --server none --trace '" + File("trace.txt") +
                                  "' --screenshot '" + File("last.png") + "'";
    const SimRun first = Sim(arguments);
    ASSERT_EQ(0, first.status) << first.err;
    const Json::Value result = Parsed(first);
    EXPECT_EQ(6, result["scene"].asInt());
    EXPECT_EQ(5, result["battle"]["phase"].asInt());
    EXPECT_EQ(1, result["battle"]["cleared"].asInt());
    EXPECT_EQ(4, result["player"]["soul"].asInt());
    // Compares with an empty array and not just with "nothing there": a missing key would read as
    // null and fail.
    EXPECT_EQ(Json::Value(Json::arrayValue), result["requests"]);
    EXPECT_EQ(11u, result["battle"]["skillUses"].size());
    // The run follows the battle into its result, settled on the device.
    const Json::Value& settled = result["result"];
    EXPECT_EQ(8, settled["presentState"].asInt());
    EXPECT_FALSE(settled["indicatorOpen"].asBool());
    EXPECT_TRUE(settled["local"].asBool());
    // Offline the one result stays pending, while the run on the fake server below ends with none.
    EXPECT_EQ(1, settled["pendingResults"].asInt());
    EXPECT_EQ(3, settled["stars"].asInt());
    EXPECT_EQ(100, result["player"]["blue"].asInt());

    const std::string trace = ReadAll(File("trace.txt"));
    EXPECT_FALSE(trace.empty());
    // Hashes the trace file anew, so the hash the program prints must cover exactly the bytes it
    // wrote.
    EXPECT_EQ(Fnv1a(trace), result["traceHash"].asString());
    // The first four bytes of the PNG signature. The hexadecimal escape ends before the "P", which
    // is no hexadecimal digit.
    EXPECT_EQ("\x89PNG", ReadAll(File("last.png")).substr(0, 4));

    const SimRun second = Sim(arguments);
    EXPECT_EQ(first.out, second.out);
}

TEST_F(BattleSimTest, WalkoverOnTheFakeServerAsksForTheSoulFirstAndReportsTheResult)
{
    const SimRun run = Sim("--world 1 --stage 0 --seed 7 --server fake");
    ASSERT_EQ(0, run.status) << run.err;
    const Json::Value result = Parsed(run);
    // Must hold before the last request is looked up: with no requests, size() - 1 would wrap
    // around to a huge index.
    ASSERT_FALSE(result["requests"].empty());
    // Pins the first and the last request only; others may come between them.
    EXPECT_EQ("use_soul_for_game", result["requests"][0].asString());
    EXPECT_EQ("game_result_info", result["requests"][result["requests"].size() - 1].asString());
    EXPECT_EQ(4, result["player"]["soul"].asInt());
    EXPECT_EQ(6, result["scene"].asInt());
    const Json::Value& settled = result["result"];
    EXPECT_FALSE(settled["local"].asBool());
    EXPECT_EQ(8, settled["presentState"].asInt());
    EXPECT_FALSE(settled["indicatorOpen"].asBool());
    EXPECT_EQ(0, settled["pendingResults"].asInt());
}

TEST_F(BattleSimTest, HeroWalkingRightStopsBeforeTheEnemyBaseAndTheTimeLimitLoses)
{
    const SimRun run = Sim(std::string("--world 1 --stage 1 --seed 7 --server none --script '") +
                           GLIMMERFOLK_SOURCE_DIR + "/tests/tools/battle/walk_right.txt'");
    ASSERT_EQ(0, run.status) << run.err;
    const Json::Value result = Parsed(run);
    EXPECT_EQ(6, result["scene"].asInt());
    EXPECT_EQ(0, result["battle"]["cleared"].asInt());
    // The battle lasted at least 20 seconds of play, so the loss did not come early.
    EXPECT_GE(result["battle"]["playTime"].asDouble(), 20.0);
    ASSERT_TRUE(result["hero"].isObject());
    // A window three units wide: the hero has to come up to the base and has to stop short of it.
    EXPECT_GE(result["hero"]["x"].asDouble(), 985.0);
    EXPECT_LE(result["hero"]["x"].asDouble(), 988.0);
}

// The first lesson, played as its panels ask: the summoned units and the hero, fighting as
// the lesson's pet, break the enemy base well within three minutes of play.
TEST_F(BattleSimTest, TheFirstLessonFollowedAsItsPanelsAskIsWonWithinThreeMinutes)
{
    // Three minutes of 60 seconds at 60 frames each, 10800 frames.
    constexpr int kThreeMinutesOfFrames = 3 * 60 * 60;
    const SimRun run = Sim(std::string("--world 0 --stage 0 --seed 7 --server none --script '") +
                           GLIMMERFOLK_SOURCE_DIR + "/tests/tools/battle/first_lesson.txt'");
    ASSERT_EQ(0, run.status) << run.err;
    const Json::Value result = Parsed(run);
    EXPECT_EQ(6, result["scene"].asInt());
    EXPECT_EQ(1, result["battle"]["cleared"].asInt());
    // The count covers the whole run, from the start until the result has settled.
    EXPECT_LT(result["frames"].asInt(), kThreeMinutesOfFrames) << "the battle and its result settled";
}

// Where the hero stops before the enemy base, the lesson's pet it fights as reaches the base
// and hurts it.
TEST_F(BattleSimTest, TheFirstLessonsHeroHurtsTheEnemyBaseFromWhereItStops)
{
    // 4800 frames are 80 seconds at 60 frames a second.
    const SimRun run = Sim(std::string("--world 0 --stage 0 --seed 7 --server none --frames 4800 --script '") +
                           GLIMMERFOLK_SOURCE_DIR + "/tests/tools/battle/first_lesson_hero.txt'");
    ASSERT_EQ(0, run.status) << run.err;
    const Json::Value result = Parsed(run);
    ASSERT_TRUE(result["hero"].isObject());
    EXPECT_GE(result["hero"]["x"].asDouble(), 985.0) << "at the enemy base";
    // With no unit summoned, the score checked next can only be the hero's own.
    EXPECT_EQ(0, result["battle"]["summons"].asInt());
    EXPECT_GT(result["battle"]["objectScore"].asInt(), 0);
}

// A screenshot makes the simulator draw every frame, which costs more than the whole fight
// otherwise: the picture comes from the fight's first minutes.
TEST_F(BattleSimTest, SummonedArmyUnitsBeatTheWavesAndTheEnemyBaseAndTheScreenshotShowsTheBattle)
{
    const SimRun run = Sim(FightArguments(7));
    ASSERT_EQ(0, run.status) << run.err;
    const Json::Value result = Parsed(run);
    EXPECT_EQ(6, result["scene"].asInt());
    EXPECT_EQ(1, result["battle"]["cleared"].asInt());
    // Adds up the entries of the kill list, so the check holds whichever enemies fell.
    int kills = 0;
    for (const Json::Value& count : result["battle"]["kills"])
        kills += count.asInt();
    EXPECT_GE(kills, 3);
    EXPECT_GE(result["battle"]["summons"].asInt(), 2);
    EXPECT_GE(result["battle"]["waves"].asInt(), 3);

    // Starts the same fight again for the picture, limited to 1200 frames or 20 seconds; the full
    // run above goes without one.
    const SimRun drawn = Sim(FightArguments(7) + " --frames 1200 --screenshot '" + File("fight.png") + "'");
    ASSERT_EQ(0, drawn.status) << drawn.err;
    // Scene 3 is the battle itself and scene 6 the result, so the picture was taken before the
    // fight was decided.
    EXPECT_EQ(3, Parsed(drawn)["scene"].asInt()) << "still fighting";
    const std::string png = ReadAll(File("fight.png"));
    port::DecodedImage image;
    ASSERT_TRUE(port::PngReader::Decode(png.data(), png.size(), &image));
    EXPECT_EQ(800, image.width);
    EXPECT_EQ(480, image.height);
    // Compares each pixel from the second on with the first and stops at the first difference. An
    // 800 by 480 picture has 1,536,000 bytes in steps of four; a picture filled with a single
    // colour would go through them all and fail.
    bool oneColour = true;
    for (size_t i = 4; i + 4 <= image.rgba.size() && oneColour; i += 4)
        oneColour = std::equal(image.rgba.begin() + i, image.rgba.begin() + i + 4, image.rgba.begin());
    EXPECT_FALSE(oneColour);
}

TEST_F(BattleSimTest, AFightPrintsTheSameBytesForTheSameSeed)
{
    const SimRun first = Sim(FightArguments(7));
    ASSERT_EQ(0, first.status) << first.err;
    EXPECT_EQ(first.out, Sim(FightArguments(7)).out);
    // The hero walks back over what the fallen enemies dropped and picks the blue up.
    EXPECT_GT(Parsed(first)["battle"]["blue"].asInt(), 0);
}

TEST_F(BattleSimTest, QuitFromThePauseMenuLeavesForTheLobbyWithoutAResult)
{
    const std::string arguments = std::string("--world 1 --stage 2 --seed 7 --server none --script '") +
                                  GLIMMERFOLK_SOURCE_DIR + "/tests/tools/battle/pause_quit.txt'";
    const SimRun run = Sim(arguments);
    ASSERT_EQ(0, run.status) << run.err;
    const Json::Value result = Parsed(run);
    EXPECT_EQ(4, result["scene"].asInt());
    // Quitting leaves no result behind, where a lost battle still reaches scene 6.
    EXPECT_TRUE(result["result"].isNull());
    EXPECT_EQ(0, result["battle"]["cleared"].asInt());
    EXPECT_EQ(run.out, Sim(arguments).out);
}

TEST_F(BattleSimTest, TheDefenceStageIsWonOnceItsDropInWavesAreBeaten)
{
    // World and stage come from the game data's constants, so the test follows the fixture if they
    // move.
    const SimRun run = Sim("--world " + std::to_string(testsupport::MinimumGameData::kDefenceWorld) + " --stage " +
                           std::to_string(testsupport::MinimumGameData::kDefenceStage) + " --seed 7 --server none");
    ASSERT_EQ(0, run.status) << run.err;
    const Json::Value result = Parsed(run);
    EXPECT_EQ(6, result["scene"].asInt());
    EXPECT_EQ(1, result["battle"]["cleared"].asInt());
    // The three timed waves and the intro's.
    EXPECT_EQ(4, result["battle"]["waves"].asInt());
    EXPECT_EQ(1, result["battle"]["summons"].asInt()) << "the army wave's unit";
}

TEST_F(BattleSimTest, AnInfinityBattleRunsWaveAfterWaveToTheFrameLimit)
{
    // 7200 frames are two minutes. The run must still be in scene 3 at the end, so the limit
    // stopped it and not a victory or a defeat.
    const SimRun run = Sim("--world 100 --stage 0 --seed 7 --frames 7200");
    ASSERT_EQ(0, run.status) << run.err;
    const Json::Value result = Parsed(run);
    EXPECT_EQ(3, result["scene"].asInt());
    EXPECT_EQ(0, result["battle"]["cleared"].asInt());
    EXPECT_GE(result["battle"]["waves"].asInt(), 2);
}

// Shorter than the run above, as two runs take twice the time.
TEST_F(BattleSimTest, AnInfinityBattlePrintsTheSameBytesEveryRun)
{
    const std::string arguments = "--world 100 --stage 0 --seed 7 --frames 2400";
    const SimRun run = Sim(arguments);
    ASSERT_EQ(0, run.status) << run.err;
    EXPECT_GE(Parsed(run)["battle"]["waves"].asInt(), 2);
    EXPECT_EQ(run.out, Sim(arguments).out);
}

// The fight's first 20 seconds already differ.
TEST_F(BattleSimTest, AnotherSeedFightsAnotherBattle)
{
    // Neither status is checked here, but a run that prints no valid JSON fails inside Parsed.
    const Json::Value seven = Parsed(Sim(FightArguments(7) + " --frames 1200"));
    const Json::Value eight = Parsed(Sim(FightArguments(8) + " --frames 1200"));
    EXPECT_NE(seven["traceHash"].asString(), eight["traceHash"].asString());
}

// leftTo is the scene the button leads to. An empty lastRequest means that the run must send no
// requests at all.
struct LeaveCase {
    const char* name;
    const char* server;
    const char* script;
    int leftTo;
    const char* lastRequest;
};

// gtest finds this overload by the type's namespace and prints the case's name in a failure
// instead of its raw bytes.
void PrintTo(const LeaveCase& c, std::ostream* out)
{
    *out << c.name;
}

class BattleSimLeaveTest : public BattleSimTest, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(BattleSimLeaveTest, ResultScreenButtonsLeaveTheResult)
{
    const LeaveCase& c = GetParam();
    const std::string arguments = std::string("--world 1 --stage 2 --seed 7 --server ") + c.server + " --script '" +
                                  GLIMMERFOLK_SOURCE_DIR + "/tests/tools/battle/" + c.script + "'";
    const SimRun run = Sim(arguments);
    ASSERT_EQ(0, run.status) << run.err;
    const Json::Value result = Parsed(run);
    // The scene the result says it left for and the scene the run ended in are checked apart, so
    // neither can be right alone.
    EXPECT_EQ(c.leftTo, result["result"]["leftTo"].asInt());
    EXPECT_EQ(c.leftTo, result["scene"].asInt());
    const Json::Value& requests = result["requests"];
    // A first character other than the closing zero means a request is named; the other branch
    // demands an empty list and a result settled on the device.
    if (*c.lastRequest) {
        ASSERT_FALSE(requests.empty());
        EXPECT_EQ(c.lastRequest, requests[requests.size() - 1].asString());
    } else {
        EXPECT_TRUE(requests.empty());
        EXPECT_TRUE(result["result"]["local"].asBool());
    }
    EXPECT_EQ(run.out, Sim(arguments).out);
}

// "Next" leaves for scene 4 with or without a server, "retry" goes back into the battle, scene 3.
// The names show up in failure messages only; gtest numbers these cases.
INSTANTIATE_TEST_SUITE_P(
    BattleSim, BattleSimLeaveTest,
    ::testing::Values(LeaveCase{"next on the server", "fake", "fight_next.txt", 4, "game_result_item"},
                      LeaveCase{"next on the device", "none", "fight_next.txt", 4, ""},
                      LeaveCase{"retry on the server", "fake", "fight_retry.txt", 3, "game_result_item"}));

// Reaching the frame limit is a normal end with status 0. The run names no server, so the last
// check also pins "none" as the default.
TEST_F(BattleSimTest, FrameLimitEndsTheRunInsideTheBattle)
{
    const SimRun run = Sim("--world 1 --stage 1 --seed 3 --frames 100");
    ASSERT_EQ(0, run.status) << run.err;
    const Json::Value result = Parsed(run);
    EXPECT_EQ(100, result["frames"].asInt());
    EXPECT_EQ(3, result["scene"].asInt());
    EXPECT_EQ("none", result["server"].asString());
}

// A plain new player, with what the sample campaign has given it by then, clears the first
// world's first boss (its flyers hover over the player's base), its last normal stage, a hard
// stage and the special worlds' defence stage, each on the battle clock well inside the frame
// limit.
struct NewPlayerStage {
    const char* name;
    int world;
    int stage;
};

void PrintTo(const NewPlayerStage& c, std::ostream* out)
{
    *out << c.name;
}

class BattleSimNewPlayerTest : public BattleSimTest, public ::testing::WithParamInterface<NewPlayerStage> {};

// Passes no script, since a new player together with a script is refused in the bad-input cases
// below; the units it summons must therefore come without one. The limit of 36000 frames is ten
// minutes.
TEST_P(BattleSimNewPlayerTest, ClearsTheStage)
{
    const SimRun run = Sim("--world " + std::to_string(GetParam().world) + " --stage " +
                           std::to_string(GetParam().stage) + " --seed 1 --player new --frames 36000");
    ASSERT_EQ(0, run.status) << run.err;
    const Json::Value result = Parsed(run);
    EXPECT_EQ(6, result["scene"].asInt()) << "the result scene";
    EXPECT_EQ(1, result["battle"]["cleared"].asInt());
    EXPECT_GT(result["battle"]["summons"].asInt(), 0);
}

INSTANTIATE_TEST_SUITE_P(BattleSim, BattleSimNewPlayerTest,
                         ::testing::Values(NewPlayerStage{"first_boss", 0, 7}, NewPlayerStage{"last_normal", 0, 19},
                                           NewPlayerStage{"hard", 0, 27},
                                           NewPlayerStage{"defence", testsupport::MinimumGameData::kDefenceWorld,
                                                          testsupport::MinimumGameData::kDefenceStage}));

// A null script leaves the option out; the case with the missing file names its path in the
// arguments instead.
struct BadInput {
    const char* name;
    const char* arguments;
    // Written to script.txt and passed with --script when set.
    const char* script;
};

void PrintTo(const BadInput& c, std::ostream* out)
{
    *out << c.name;
}

class BattleSimBadInputTest : public BattleSimTest, public ::testing::WithParamInterface<BadInput> {};

// Bad input must give exit status 2, an empty standard output and a log of exactly one line.
TEST_P(BattleSimBadInputTest, ExitsWithTwoAndOneLogLine)
{
    std::string arguments = GetParam().arguments;
    if (GetParam().script) {
        testsupport::TestRoots::WriteFile(File("script.txt"), GetParam().script);
        arguments += " --script '" + File("script.txt") + "'";
    }
    const SimRun run = Sim(arguments);
    EXPECT_EQ(2, run.status);
    EXPECT_TRUE(run.out.empty());
    // Needed before the next check: for an empty log, size() - 1 wraps to the same value find
    // returns for "not found", and the two would match.
    ASSERT_FALSE(run.err.empty());
    // The first line break must be the last character: for "bad\n" both sides are 3.
    EXPECT_EQ(run.err.size() - 1, run.err.find('\n')) << run.err;
}

// Each case breaks one rule and keeps the rest of its input valid. The unknown touch stands on the
// third line, after a comment and a good line, so a script that starts well is still refused
// whole.
INSTANTIATE_TEST_SUITE_P(
    BattleSim, BattleSimBadInputTest,
    ::testing::Values(BadInput{"no seed", "--world 1 --stage 0", nullptr},
                      BadInput{"seed out of range", "--world 1 --stage 0 --seed 99999999999", nullptr},
                      BadInput{"unknown server", "--world 1 --stage 0 --seed 1 --server live", nullptr},
                      BadInput{"unknown option", "--world 1 --stage 0 --seed 1 --speed 2", nullptr},
                      BadInput{"option without value", "--world 1 --stage 0 --seed", nullptr},
                      BadInput{"zero frames", "--world 1 --stage 0 --seed 1 --frames 0", nullptr},
                      BadInput{"bundle without home", "--world 1 --stage 0 --seed 1 --bundle /tmp", nullptr},
                      BadInput{"unknown player", "--world 0 --stage 7 --seed 1 --player old", nullptr},
                      BadInput{"player and script", "--world 0 --stage 7 --seed 1 --player new", "10 down 1 2\n"},
                      BadInput{"missing script", "--world 1 --stage 0 --seed 1 --script /nonexistent/s.txt", nullptr},
                      BadInput{"unknown touch", "--world 1 --stage 0 --seed 1", "# ok\n10 down 1 2\n20 tap 1 2\n"},
                      BadInput{"finger out of range", "--world 1 --stage 0 --seed 1", "10 down 1 2 10\n"},
                      BadInput{"negative frame", "--world 1 --stage 0 --seed 1", "-1 down 1 2\n"},
                      BadInput{"trailing word", "--world 1 --stage 0 --seed 1", "10 up 1 2 0 x\n"}));

} // namespace
