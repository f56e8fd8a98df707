// The battle's loading: its steps frame by frame, the game speed and the in-battle tutorial chosen by the stage, the
// stages that cannot be built reaching the lobby through their message box, the soul
// payment's refusal and server failure answered by their popups, and a text made while it
// loads still drawn after the start.

#include "engine/graphics/StringManager.h"
#include "engine/graphics/StringUnit.h"
#include "engine/graphics/VtSystemFont.h"
#include "engine/graphics/Vtgraphic.h"
#include "game/battle/tutorial/IngameTutorial_Default.h"
#include "game/battle/tutorial/IngameTutorial_DefenceMode.h"
#include "game/battle/tutorial/IngameTutorial_Skill.h"
#include "game/battle/tutorial/IngameTutorial_Stage1.h"
#include "game/battle/tutorial/IngameTutorial_Stage2.h"
#include "game/battle/tutorial/IngameTutorial_Support.h"
#include "game/foundation/managers/TutorialManager.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/popups/PopupType.h"
#include "game/foundation/popups/PopupWindow.h"
#include "tests/game/battle/BattleTestValues.h"
#include "tests/game/battle/scene/BattleSceneTest.h"
#include "tests/support/net/GameServerFake.h"
#include "tests/support/render/TextInk.h"

#include <algorithm>

#include <functional>
#include <ostream>
#include <typeinfo>

namespace {

using testsupport::BattleWorld;
using testsupport::MapFileWriter;
using testsupport::PopupInspector;

// The error popups of these tests are all expected to carry this value as their param, whether the
// map or the payment failed.
constexpr int kPopupFrame = 24;
// Used twice: as the limit within which the map error must appear, and as the stretch over which
// the unanswered popup must hold the battle in place.
constexpr int kErrorFrames = 60;

class BattleLoadingTest : public BattleSceneTest {};

// Counts the soul payments the fake server has received so far. Filtering by script name keeps the
// total independent of other requests, such as those the lobby makes after the battle is left.
size_t SoulPayments(const testsupport::GameServerFake& fake)
{
    const std::vector<testsupport::FakeRequestRecord> requests = fake.Server().Requests();
    return std::count_if(requests.begin(), requests.end(), [](const testsupport::FakeRequestRecord& request) {
        return request.script == "use_soul_for_game";
    });
}

// The counts add up frame by frame: after 12 frames there is no HUD, the 13th builds HUD and hero,
// 5 more bring the step to 18 with the state still loading, and one more makes it 19. Adding or
// removing a loading step shifts these numbers.
TEST_F(BattleLoadingTest, InitRunsInTheThirteenthFrameAndLoadingCompletesInTheNineteenth)
{
    SceneGame* battle = StartStage(1, 0);
    ASSERT_NE(nullptr, battle);
    m_world.Frames(12);
    EXPECT_EQ(nullptr, battle->GetHud());
    m_world.Frame();
    EXPECT_NE(nullptr, battle->GetHud());
    EXPECT_NE(nullptr, battle->GetHero());
    m_world.Frames(5);
    EXPECT_EQ(18, battle->GetLoadingStep());
    EXPECT_EQ(SceneGame::kLoading, battle->GetState());
    m_world.Frame();
    EXPECT_EQ(19, battle->GetLoadingStep());
}

// A stage that costs nothing must skip the payment entirely: the fake server is ready to answer,
// yet its request list stays empty and the player's souls keep their starting value.
TEST_F(BattleLoadingTest, FreeStageSendsNoRequestAndPlays)
{
    testsupport::GameServerFake fake;
    fake.AnswerBattle(1, 0);
    m_server = fake.Server().GameBase();
    // The price has to be on the record before PlayStage, because the payment is decided while the
    // battle loads.
    AddStage(1, 7)->soulCost = 0;
    ASSERT_NE(nullptr, PlayStage(1, 7));
    EXPECT_TRUE(fake.Server().Requests().empty());
    EXPECT_EQ(BattleWorld::kSoul, UserDataManager::GetInstance()->GetPlayerValues()->soul);
}

// One stage number with the speed option before and after loading. Where the stage sets the speed,
// the two values differ, so that a load which leaves the option alone fails the case.
struct LoadingSpeedCase {
    int stage;
    float before;
    float after;
};

// googletest finds this through argument-dependent lookup, so it must stay in the namespace of the
// type; without it a failing case would be printed as raw bytes.
void PrintTo(const LoadingSpeedCase& c, std::ostream* out)
{
    *out << "stage " << c.stage << " from " << c.before;
}

class BattleLoadingSpeedTest : public BattleLoadingTest, public ::testing::WithParamInterface<LoadingSpeedCase> {};

TEST_P(BattleLoadingSpeedTest, StageNumberSetsTheBattleSpeedOption)
{
    const LoadingSpeedCase& c = GetParam();
    AddStage(2, c.stage);
    UserDataManager::GetInstance()->GetOptions()->optionValue = c.before;
    ASSERT_NE(nullptr, PlayStage(2, c.stage));
    EXPECT_FLOAT_EQ(c.after, UserDataManager::GetInstance()->GetOptions()->optionValue);
}

// The cases sit on the edges of the ranges: stages 0 to 19 give 1.0, 20 to 59 give 1.25, and from
// 60 on the option is kept. Stage 60 starting at 1.5 and stage 200 starting at 1.0 show that the
// late stages impose no fixed value of their own.
INSTANTIATE_TEST_SUITE_P(BattleLoading, BattleLoadingSpeedTest,
                         ::testing::Values(LoadingSpeedCase{0, 1.5f, 1.0f}, LoadingSpeedCase{19, 1.5f, 1.0f},
                                           LoadingSpeedCase{20, 1.0f, 1.25f}, LoadingSpeedCase{59, 1.0f, 1.25f},
                                           LoadingSpeedCase{60, 1.5f, 1.5f}, LoadingSpeedCase{200, 1.0f, 1.0f}));

struct TutorialCase {
    int world;
    int stage;
    // Null: no tutorial.
    const std::type_info* tutorial;
    // The step flag expected in TutorialManager once loading is done; among the cases it is set
    // for world 0 stage 3 alone.
    bool stepFlag;
};

void PrintTo(const TutorialCase& c, std::ostream* out)
{
    *out << "world " << c.world << " stage " << c.stage;
}

class BattleLoadingTutorialTest : public BattleLoadingTest, public ::testing::WithParamInterface<TutorialCase> {};

// Loads the stage just past its last step and compares the class of the tutorial that was made.
// StartStage is used instead of PlayStage so that the frames can be counted from the start of
// loading.
TEST_P(BattleLoadingTutorialTest, WorldAndStageChooseTheInBattleTutorial)
{
    const TutorialCase& c = GetParam();
    AddStage(c.world, c.stage);
    SceneGame* battle = StartStage(c.world, c.stage);
    ASSERT_NE(nullptr, battle);
    m_world.Frames(SceneGame::kLoadingSteps + 1);
    ASSERT_EQ(SceneGame::kLoadingSteps + 1, battle->GetLoadingStep());
    const IngameTutorial* tutorial = battle->GetTutorial();
    if (c.tutorial) {
        ASSERT_NE(nullptr, tutorial);
        // Dereferencing gives the dynamic class, where typeid of the pointer would give only its
        // declared type. A null pointer here would throw std::bad_typeid, hence the assertion
        // before it. The type_info objects are compared by value, since equal types need not share
        // one address.
        EXPECT_EQ(*c.tutorial, typeid(*tutorial));
    } else {
        EXPECT_EQ(nullptr, tutorial);
    }
    EXPECT_EQ(c.stepFlag, TutorialManager::GetInstance()->GetStepFlag());
}

// In world 0, stages 0, 1, 3 and 4 have a tutorial class of their own, stage 2 and the range from
// 5 to 19 share the default one, and stage 20 has none. Outside world 0, stage (1, 2) gets the
// defence tutorial, while its neighbour (1, 3) and stage (2, 0) get none.
INSTANTIATE_TEST_SUITE_P(BattleLoading, BattleLoadingTutorialTest,
                         ::testing::Values(TutorialCase{1, 2, &typeid(IngameTutorial_DefenceMode), false},
                                           TutorialCase{1, 3, nullptr, false}, TutorialCase{2, 0, nullptr, false},
                                           TutorialCase{0, 0, &typeid(IngameTutorial_Stage1), false},
                                           TutorialCase{0, 1, &typeid(IngameTutorial_Stage2), false},
                                           TutorialCase{0, 2, &typeid(IngameTutorial_Default), false},
                                           TutorialCase{0, 3, &typeid(IngameTutorial_Skill), true},
                                           TutorialCase{0, 4, &typeid(IngameTutorial_Support), false},
                                           TutorialCase{0, 5, &typeid(IngameTutorial_Default), false},
                                           TutorialCase{0, 19, &typeid(IngameTutorial_Default), false},
                                           TutorialCase{0, 20, nullptr, false}));

// A way to make a stage unbuildable. The function receives the running fixture because some cases
// write a map file through it.
struct MapErrorCase {
    const char* name;
    // Makes stage (1, 8) fail to build, then loads its map.
    std::function<void(BattleSceneTest&)> breakStage;
};

void PrintTo(const MapErrorCase& c, std::ostream* out)
{
    *out << c.name;
}

class BattleLoadingMapErrorTest : public BattleLoadingTest, public ::testing::WithParamInterface<MapErrorCase> {};

// Whatever is wrong with the stage, the outcome must be the same: a logged error, one message box
// with a single button, a battle that stays in its loading state, and the lobby after the click.
TEST_P(BattleLoadingMapErrorTest, StageThatCannotBeBuiltReachesTheLobbyThroughMapDataError)
{
    // An ASSERT that fails inside the function leaves only that function, so the test body would
    // still go on to start the battle.
    GetParam().breakStage(*this);
    StartBattle();
    ASSERT_NE(nullptr, BattleWorld::Battle());
    ASSERT_TRUE(m_world.RunUntil([] { return PopupWithText("Map Data Error!").has_value(); }, kErrorFrames));
    const testsupport::PopupListing popup = *PopupWithText("Map Data Error!");
    EXPECT_EQ(kPopupMessageBox, popup.type);
    EXPECT_EQ(kPopupFrame, popup.param);
    EXPECT_EQ(std::vector<int>{PopupWindow::kMessageButton}, popup.ButtonIds());
    EXPECT_EQ(SceneGame::kLoading, BattleWorld::Battle()->GetState());
    EXPECT_TRUE(m_world.Log().Contains("cannot be loaded"));

    // The battle waits for the answer, however long.
    m_world.Frames(kErrorFrames);
    ASSERT_EQ(BattleWorld::kBattleScene, BattleWorld::SceneIndex());
    ASSERT_TRUE(PopupInspector::ClickButton(popup.handle, PopupWindow::kMessageButton));
    EXPECT_TRUE(RunToScene(kLobbyScene, kLeaveFrames));
}

// Builds a 1200 by 480 map with the given ground and an enemy base. The player base is optional,
// so that a case can leave out exactly that one object.
MapFileWriter MapWithGround(const std::vector<testsupport::MapObjectEntry>& ground, bool playerBase)
{
    MapFileWriter map;
    map.SetSize(1200, 480).Add(ground).Add(MapFileWriter::EnemyBase(1050, 380));
    if (playerBase)
        map.Add(MapFileWriter::PlayerBase(150, 380));
    return map;
}

INSTANTIATE_TEST_SUITE_P(
    BattleLoading, BattleLoadingMapErrorTest,
    ::testing::Values(
        MapErrorCase{"missing stage record",
                     [](BattleSceneTest&) {
                         StageRecord* record = BattleSceneTest::AddStage(1, 8);
                         ASSERT_TRUE(BattleWorld::LoadMap(1, 8));
                         // The number changes only after the map has been loaded under (1, 8). The
                         // battle then starts with its map in place but finds no record for that
                         // stage.
                         record->stage = 99;
                     }},
        MapErrorCase{"one-point ground",
                     [](BattleSceneTest& test) {
                         // Both bases are present, so the ground made of the single point (600,
                         // 400) is the only reason the build can fail.
                         test.WriteMap(MapWithGround({MapFileWriter::PointGround(600, 400)}, true), "one_point");
                         BattleSceneTest::AddStage(1, 8, "one_point");
                         ASSERT_TRUE(BattleWorld::LoadMap(1, 8));
                     }},
        MapErrorCase{"no player base", [](BattleSceneTest& test) {
                         // Here the ground is a full piece, which leaves the absent player base as
                         // the only fault.
                         test.WriteMap(MapWithGround({MapFileWriter::GroundPiece(0, 400, 1200, 0)}, false), "no_base");
                         BattleSceneTest::AddStage(1, 8, "no_base");
                         ASSERT_TRUE(BattleWorld::LoadMap(1, 8));
                     }}));

class BattleLoadingPermissionTest : public BattleLoadingTest {
  protected:
    // Runs until the popup with this text opens; checks its form and returns its handle.
    int AwaitPopup(const std::string& text, const std::vector<int>& buttons)
    {
        // The ASSERT macros need a function returning void, so a timeout is recorded with EXPECT
        // and reported as -1. Callers have to check for -1 before they click on the handle.
        EXPECT_TRUE(m_world.RunUntil([&text] { return PopupWithText(text).has_value(); }, kStartFrames));
        const std::optional<testsupport::PopupListing> popup = PopupWithText(text);
        if (!popup)
            return -1;
        EXPECT_EQ(kPopupMessageBox, popup->type);
        EXPECT_EQ(kPopupFrame, popup->param);
        EXPECT_EQ(buttons, popup->ButtonIds());
        return popup->handle;
    }
};

// A price of 3 against 2 souls is refused. The battle must stay in loading behind the popup and go
// to the lobby only after its button is clicked.
TEST_F(BattleLoadingPermissionTest, NotEnoughSoulsShowsTheUseSoulErrorAndItsOkLeavesForTheLobby)
{
    StageTable::GetInstance()->FindStage(1, 0)->soulCost = 3;
    UserDataManager::GetInstance()->SetSoul(2, 0, 5, -1);
    ASSERT_NE(nullptr, StartStage(1, 0));
    const int popup = AwaitPopup("Not enough souls.", {PopupWindow::kMessageButton});
    ASSERT_NE(-1, popup);
    EXPECT_EQ(SceneGame::kLoading, BattleWorld::Battle()->GetState());
    ASSERT_TRUE(PopupInspector::ClickButton(popup, PopupWindow::kMessageButton));
    EXPECT_TRUE(RunToScene(kLobbyScene, kLeaveFrames));
}

// Two failing replies are queued, one for the first payment and one for the retry, so the same
// popup has to open twice. The message button asks again and the close button gives up.
TEST_F(BattleLoadingPermissionTest, ServerFailureOffersRetryThatAsksAgainAndCancelThatLeaves)
{
    testsupport::GameServerFake fake;
    fake.AnswerBattle(1, 0);
    // A reply without "ret" is a server failure, twice.
    fake.Server().QueueReply("use_soul_for_game", testsupport::XmlReply().Int("soul", 5));
    fake.Server().QueueReply("use_soul_for_game", testsupport::XmlReply().Int("soul", 5));
    m_server = fake.Server().GameBase();
    ASSERT_NE(nullptr, StartStage(1, 0));

    int popup = AwaitPopup("Cannot reach the server.", {PopupWindow::kMessageButton, PopupWindow::kCloseButton});
    ASSERT_NE(-1, popup);
    // The failed reply carries a soul value, but the player's souls must remain what they were.
    EXPECT_EQ(BattleWorld::kSoul, UserDataManager::GetInstance()->GetPlayerValues()->soul);
    ASSERT_TRUE(PopupInspector::ClickButton(popup, PopupWindow::kMessageButton));
    m_world.Frames(2);
    // The first popup must be gone before the next wait. The second one has the same text, so
    // AwaitPopup would otherwise find the old popup at once and prove nothing about the retry.
    EXPECT_FALSE(PopupInspector::Find(popup).has_value());
    popup = AwaitPopup("Cannot reach the server.", {PopupWindow::kMessageButton, PopupWindow::kCloseButton});
    ASSERT_NE(-1, popup);
    EXPECT_EQ(2u, SoulPayments(fake));

    ASSERT_TRUE(PopupInspector::ClickButton(popup, PopupWindow::kCloseButton));
    EXPECT_TRUE(RunToScene(kLobbyScene, kLeaveFrames));
    // The lobby may ask for its own data; the payment is not asked again.
    EXPECT_EQ(2u, SoulPayments(fake));
}

// With only one failing reply queued, the retry gets the regular battle answer and the stage
// starts.
TEST_F(BattleLoadingPermissionTest, RetryAfterAServerFailurePlaysWhenTheServerAnswers)
{
    testsupport::GameServerFake fake;
    fake.AnswerBattle(1, 0);
    fake.Server().QueueReply("use_soul_for_game", testsupport::XmlReply().Int("soul", 5));
    m_server = fake.Server().GameBase();
    ASSERT_NE(nullptr, StartStage(1, 0));
    const int popup = AwaitPopup("Cannot reach the server.", {PopupWindow::kMessageButton, PopupWindow::kCloseButton});
    ASSERT_NE(-1, popup);
    ASSERT_TRUE(PopupInspector::ClickButton(popup, PopupWindow::kMessageButton));
    ASSERT_TRUE(
        m_world.RunUntil([] { return BattleWorld::Battle()->GetState() == SceneGame::kPlaying; }, kStartFrames));
    // Two requests were sent but a single soul is taken, since the failed attempt costs nothing.
    EXPECT_EQ(BattleWorld::kSoul - 1, UserDataManager::GetInstance()->GetPlayerValues()->soul);
}

// Derives from BattleSceneTest directly because its constructor has to ask for readable pixels,
// which the other loading tests do without.
class BattleLoadingTextTest : public BattleSceneTest {
  protected:
    // Thirteen frames reach the one in which the battle builds its HUD and hero, while the state
    // is still loading.
    static constexpr int kLoadingFrames = 13;
    BattleLoadingTextTest() : BattleSceneTest(Pixels::Read) {}

    // The text drawn alone over black in its box, read back.
    testsupport::InkPicture Drawn(StringUnit* text)
    {
        // Clearing to black first removes the battle's own picture, so that two readings differ
        // only if the text itself does.
        Vtgraphic_Clear(0, 0, 0);
        StringManager::GetInstance()->DrawString(VtPoint::Make(0, 0), text);
        return testsupport::ReadRegion(m_world.Gl(), static_cast<int>(kBox.x), static_cast<int>(kBox.y),
                                       static_cast<int>(kBox.width), static_cast<int>(kBox.height));
    }

    // The text is created in this box and read back from it: columns 40 to 239 and rows 40 to 79.
    // Both uses must share the same rectangle, or the reading would miss part of the text.
    const VtRect kBox = VtRect::Make(40, 40, 200, 40);
};

// The start frees the system font's renderings made for a draw, not the one a text the battle
// made while loading holds: the text draws as before.
TEST_F(BattleLoadingTextTest, ATextMadeWhileTheBattleLoadsStaysReadableAfterTheStart)
{
    StringManager* strings = StringManager::GetInstance();
    SceneGame* battle = StartStage(1, 2);
    ASSERT_NE(nullptr, battle);
    m_world.Frames(kLoadingFrames);
    ASSERT_EQ(SceneGame::kLoading, battle->GetState());
    StringUnit* text =
        strings->CreateString(kBox, "Shield", StringManager::kAlignLeft, VtGraphic_Color::Make(1, 1, 1), 24, 0, false);
    // The test is about renderings held by the system font; a text drawn another way would pass
    // without touching them.
    ASSERT_TRUE(text->IsSystemFont());
    const testsupport::InkPicture before = Drawn(text);
    // Two blank pictures would compare equal at the end, so the first one must show ink.
    ASSERT_FALSE(testsupport::FindInk(before).empty);

    ASSERT_TRUE(m_world.RunUntil([battle] { return battle->GetState() == SceneGame::kPlaying; }, kStartFrames));
    // Only the cached texts' own renderings stay once those made for a draw go.
    VtSystemFont::GetInstance()->ReleaseDrawnTexts();
    // After the release, the system font should hold one rendering for each cached string. A lower
    // count means that a string still in the cache has lost its own.
    ASSERT_EQ(static_cast<int>(strings->GetCount()), VtSystemFont::GetInstance()->GetCount())
        << "a cached text lost its rendering";
    EXPECT_EQ(before.rgba, Drawn(text).rgba);
}

} // namespace
