#include "game/startup/CinemaList.h"

#include "game/battle/Scene.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/lobby/screens/SceneLobbyLayerCinema.h"
#include "game/startup/CutScene.h"
#include "tests/support/app/TestRoots.h"
#include "tests/support/app/testbeds/LobbyTestEnvironment.h"
#include "tests/support/render/InkRow.h"
#include "tests/support/scripts/MovieScriptWriter.h"
#include "tests/support/sprites/CinemaSpriteFixtures.h"
#include "tests/support/sprites/StartupSpriteFixtures.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using testsupport::CinemaSpriteFixtures;
using testsupport::LobbyTestEnvironment;
using testsupport::Rgba;
using C = CinemaSpriteFixtures;

// The panel is centred on the 800 x 480 screen; the strip runs 20 inside its sides.
constexpr double kStripLeft = 400.0 - C::kPanelWidth / 2 + 20;
constexpr double kPanelY = 240.0;

std::vector<int> g_cinemaAskedScenes;

void RecordCinemaChange(int index, Scene* /*scene*/)
{
    g_cinemaAskedScenes.push_back(index);
}

// Runs the cinema screen the way the lobby and the title run a screen.
class CinemaHost : public Scene {
  public:
    CinemaHost() : Scene(1) { layer.Open(); }
    void Update() override
    {
        layer.ButtonActions();
        layer.UpdateLayer();
    }
    void Draw(int /*flag*/) override { layer.DrawLayer(); }
    void Touch(int /*flag*/) override { layer.TouchLayer(); }

    SceneLobbyLayerCinema layer{11, &RecordCinemaChange};
};

bool Shows(const Rgba& pixel, const testsupport::BoxColor& colour)
{
    return testsupport::InkRow::Near(pixel, Rgba{colour.r, colour.g, colour.b, 255}, 3);
}

class CinemaList : public ::testing::Test {
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(CinemaSpriteFixtures::Write(env.Bundle()));
        ASSERT_TRUE(testsupport::StartupSpriteFixtures::Write(env.Bundle()));
        g_cinemaAskedScenes.clear();
    }
    // Builds the screen and lets the list lay out and open.
    ::CinemaList* Open()
    {
        host = std::make_unique<CinemaHost>();
        env.Frames(*host, 30);
        return host->layer.GetList();
    }
    static double CardCentre(int index) { return kStripLeft + C::kCardWidth * (index + 0.5); }
    void TapCard(int index) { env.Tap(*host, VtPoint::Make(CardCentre(index), kPanelY)); }
    Rgba At(double x, double y)
    {
        env.Draw(*host);
        return env.PixelAt(x, y);
    }
    static void ClearStages(int world, uint64_t mask)
    {
        for (int stage = 0; stage < 64; ++stage) {
            if ((mask >> stage) & 1)
                UserDataManager::GetInstance()->SetWorldClearBit(world, stage);
        }
    }

    LobbyTestEnvironment env;
    std::unique_ptr<CinemaHost> host;
};

// A world counts as cleared from a clear mask of 0xFFFFF on, read as a number: a higher bit
// unlocks its card even when lower stages are missing. Locked cards carry the lock.
TEST_F(CinemaList, CardsUnlockWithFullyClearedWorlds)
{
    const struct {
        int world;
        uint64_t mask;
        int card;
        bool unlocked;
    } cases[] = {
        {0, 0xFFFFE, 3, false},
        {1, 0xFFFFF, 4, true},
        {2, uint64_t{1} << 20, 5, true},
        {3, 0x7FFFF, 6, false},
        {4, 0xFFFFF | (uint64_t{1} << 40), 7, true},
    };
    for (const auto& c : cases)
        ClearStages(c.world, c.mask);
    ::CinemaList* list = Open();
    ASSERT_TRUE(list->IsLaidOut());
    const std::vector<int> order = {0, 9, 2, 3, 4, 5, 6, 1};
    ASSERT_EQ(order.size(), list->GetEntries().size());
    for (size_t i = 0; i < order.size(); ++i) {
        EXPECT_EQ(order[i], list->GetEntries()[i].id);
        if (i < 3) {
            EXPECT_TRUE(list->GetEntries()[i].unlocked) << i;
        }
    }
    for (const auto& c : cases)
        EXPECT_EQ(c.unlocked, list->GetEntries()[c.card].unlocked) << c.card;
    const testsupport::BoxColor lock = C::BoxOf(C::kPictureSet, 8).color;
    EXPECT_TRUE(Shows(At(CardCentre(3), kPanelY), lock));
    EXPECT_FALSE(Shows(At(CardCentre(2), kPanelY), lock));
    EXPECT_TRUE(Shows(At(CardCentre(2), kPanelY), C::BoxOf(C::kPictureSet, 2).color));
}

// Choosing a choice card stores it in option word 5 (the plain one as 0) and moves the
// check mark; a locked card and a tap that moved more than 10 points choose nothing.
TEST_F(CinemaList, TapsChooseUnlockedCardsOnly)
{
    UserDataManager* user = UserDataManager::GetInstance();
    user->GetOptions()->cutSceneWord = 3;
    ::CinemaList* list = Open();
    EXPECT_EQ(3, list->GetCurrentChoice());
    const testsupport::BoxColor check = C::BoxOf(C::kPanelSet, ::CinemaList::kCheckFrame).color;
    const double checkY = kPanelY - C::kCardHeight / 2 + 5;
    // Entry 3 is locked: no check mark anywhere.
    for (int card = 0; card < 4; ++card)
        EXPECT_FALSE(Shows(At(CardCentre(card) + 8, checkY), check)) << card;

    const struct {
        int card;
        int word;
        int choice;
    } taps[] = {{2, 2, 2}, {1, 0, 9}, {3, 0, 9}};
    for (const auto& t : taps) {
        SCOPED_TRACE(t.card);
        TapCard(t.card);
        EXPECT_EQ(t.word, user->GetOptions()->cutSceneWord);
        EXPECT_EQ(t.choice, list->GetCurrentChoice());
    }
    EXPECT_TRUE(Shows(At(CardCentre(1) + 8, checkY), check));
    EXPECT_FALSE(Shows(At(CardCentre(2) + 8, checkY), check));

    const struct {
        double move;
        bool chosen;
    } drags[] = {{11.0, false}, {10.0, true}};
    for (const auto& d : drags) {
        SCOPED_TRACE(d.move);
        user->GetOptions()->cutSceneWord = 0;
        const VtPoint start = VtPoint::Make(CardCentre(2), kPanelY);
        const VtPoint end = VtPoint::Make(start.x + d.move, kPanelY);
        env.Touch(*host, LobbyTestEnvironment::kBegan, start);
        env.Frame(*host);
        env.Touch(*host, LobbyTestEnvironment::kMoved, end);
        env.Frame(*host);
        env.Touch(*host, LobbyTestEnvironment::kMoved, start);
        env.Touch(*host, LobbyTestEnvironment::kEnded, start);
        env.Frame(*host);
        EXPECT_EQ(d.chosen ? 2 : 0, user->GetOptions()->cutSceneWord);
        env.Frames(*host, 60);
    }
}

// A movie plays in place between fades to and from black; touches are ignored during the
// fades, the movie never changes scene, and the list comes back after it.
TEST_F(CinemaList, AReplayedMovieReturnsToTheList)
{
    testsupport::TestRoots::WriteFile(env.Bundle() + "/opening_en.xml",
                                      testsupport::MovieScriptWriter().Animation(0, 0, 0, 0, 60000).Document());
    ::CinemaList* list = Open();
    const testsupport::BoxColor panel = C::BoxOf(C::kPanelSet, 0).color;
    EXPECT_TRUE(Shows(At(kStripLeft - 10, kPanelY), panel));
    CutScene::RequestedScene = CutScene::kEnding;
    TapCard(0);
    EXPECT_EQ(CutScene::kOpening, CutScene::RequestedScene);
    EXPECT_TRUE(list->IsFading());
    env.Tap(*host, VtPoint::Make(30, 30));
    env.Frames(*host, 62);
    ASSERT_NE(nullptr, list->GetMovie());
    EXPECT_FALSE(Shows(At(kStripLeft - 10, kPanelY), panel));
    env.Frames(*host, 30);
    // The skip button of the movie.
    env.Tap(*host, VtPoint::Make(30, 30));
    env.Frames(*host, 5);
    EXPECT_EQ(nullptr, list->GetMovie());
    EXPECT_TRUE(list->IsFading());
    env.Tap(*host, VtPoint::Make(30, 30));
    env.Frames(*host, 62);
    EXPECT_TRUE(list->IsAlive());
    EXPECT_TRUE(Shows(At(kStripLeft - 10, kPanelY), panel));
    EXPECT_TRUE(g_cinemaAskedScenes.empty());
}

// The back button closes the list; after its closing animation the screen deletes it and
// asks for the options screen with its alive flag cleared.
TEST_F(CinemaList, BackButtonLeavesForTheOptions)
{
    Open();
    env.Tap(*host, VtPoint::Make(30, 30));
    ASSERT_NE(nullptr, host->layer.GetList());
    EXPECT_TRUE(host->layer.IsAlive());
    env.Frames(*host, 30);
    EXPECT_EQ(nullptr, host->layer.GetList());
    EXPECT_FALSE(host->layer.IsAlive());
    EXPECT_EQ(8, host->layer.GetNextLayer());
    EXPECT_TRUE(g_cinemaAskedScenes.empty());
}

} // namespace
