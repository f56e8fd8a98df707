// The pause menu and the speed button in a running battle: quit and retry fade the screen
// fully dark before their command, the option toggles save at once and keep the game paused,
// close resumes the clock, each button takes a tap on either half, the first tutorial stage
// refuses to pause, the speed cycle with its time scale, and the two ways a pause is ignored
// or forced.

#include "engine/graphics/Vtgraphic.h"
#include "game/battle/BattleBackgroundFlag.h"
#include "game/battle/BattlePauseFlag.h"
#include "game/battle/hud/InterfaceGame.h"
#include "game/foundation/player/ItemData.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/resources/SoundId.h"
#include "game/foundation/saves/ProfileBlock.h"
#include "game/foundation/saves/ProfileBlockFile.h"
#include "game/foundation/ui/TimeManager.h"
#include "tests/game/battle/BattleTestValues.h"
#include "tests/game/battle/scene/BattleSceneTest.h"
#include "tests/support/app/testbeds/CharacterTestBed.h"
#include "tests/support/render/InkRow.h"
#include "tests/support/sprites/BattleSprites.h"

#include <functional>
#include <ostream>
#include <string>
#include <tuple>

namespace {

using testsupport::BattleSprites;
using testsupport::HostDriver;

// The menu's layout on the 800 x 480 screen: the panel (480 x 160) centred at (300, 104), its
// four buttons 90 apart from x 165, the close button resting at (650, 40) and touched below it.
constexpr double kButtonY = 104.0;
constexpr double kQuitX = 165.0;
constexpr double kRetryX = 255.0;
constexpr double kMusicX = 345.0;
constexpr double kEffectsX = 435.0;
constexpr double kCloseX = 650.0;
constexpr double kCloseTouchY = 100.0;
// The speed button's centre.
constexpr double kSpeedX = 74.0;
constexpr double kSpeedY = 108.0;

bool ClockRunning()
{
    return TimeManager::GetInstance()->IsRunning();
}

class PauseMenuTest : public BattleSceneTest {
  protected:
    PauseMenuTest() : BattleSceneTest(Pixels::Read) {}

    void SetUp() override
    {
        BattleSceneTest::SetUp();
        testsupport::CharacterTestBed::ListSoundsInto(m_world.Bundle(),
                                                      {kSoundClick, kSoundRefused, kSoundBattleStart});
    }

    // The fight stage, played into the fight.
    SceneGame* Fight()
    {
        SceneGame* battle = PlayStage(1, 2);
        return battle && RunToFighting() ? battle : nullptr;
    }

    // Taps the pause button and lets the menu slide in.
    void OpenMenu(InterfaceGame* hud)
    {
        m_world.Host().Tap(780, 20);
        m_world.Frame();
        ASSERT_TRUE(hud->IsPaused());
        m_world.Frames(40);
        ASSERT_TRUE(hud->IsPauseMenuOpen());
    }

    // Frames until `done` holds; their seconds, or -1 when it did not within 5 s.
    double SecondsUntil(const std::function<bool()>& done)
    {
        for (int frame = 0; frame < 300; ++frame) {
            if (done())
                return frame * HostDriver::kFrameSeconds;
            m_world.Frame();
        }
        return -1.0;
    }

    std::string SavedFile(const std::string& name) const
    {
        std::string bytes;
        testsupport::TestRoots::ReadFile(m_world.SaveFolder() + "/" + name, &bytes);
        return bytes;
    }

    static UserOptions* Options() { return UserDataManager::GetInstance()->GetOptions(); }
};

struct LeaveCase {
    const char* name;
    double x;
    // Seconds from the press to the command: the press (or the cost's rise) and the fade.
    double seconds;
    int nextScene;
    bool itemsKept;
};

void PrintTo(const LeaveCase& c, std::ostream* out)
{
    *out << c.name;
}

class PauseMenuLeaveTest : public PauseMenuTest, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(PauseMenuLeaveTest, TheScreenFadesFullyDarkBeforeTheCommandLeavesTheBattle)
{
    const LeaveCase& c = GetParam();
    SceneGame* battle = Fight();
    ASSERT_NE(nullptr, battle);
    InterfaceGame* hud = battle->GetHud();
    UserDataManager::GetInstance()->AddIncomingItem(ItemData{});
    OpenMenu(hud);
    EXPECT_FLOAT_EQ(0.65f, hud->GetPauseDarkness());

    m_world.Host().Tap(c.x, kButtonY);
    EXPECT_FALSE(hud->IsPauseMenuOpen()) << "one press only";
    float darkness = hud->GetPauseDarkness();
    bool darkening = true;
    const double seconds = SecondsUntil([&] {
        darkening = darkening && hud->GetPauseDarkness() >= darkness;
        darkness = hud->GetPauseDarkness();
        return !hud->IsPaused();
    });
    EXPECT_NEAR(c.seconds, seconds, 3 * HostDriver::kFrameSeconds);
    EXPECT_TRUE(darkening);
    EXPECT_FLOAT_EQ(1.0f, darkness) << "fully dark when the command goes";
    EXPECT_TRUE(ClockRunning());
    EXPECT_EQ(c.itemsKept ? 1 : 0, UserDataManager::GetInstance()->GetIncomingItemCount());

    // Retry starts a battle of its own, back in its intro (the new scene may take the old
    // one's address, so the pointer tells nothing).
    EXPECT_TRUE(m_world.RunUntil(
        [&] {
            const SceneGame* shown = testsupport::BattleWorld::Battle();
            return testsupport::BattleWorld::SceneIndex() == c.nextScene &&
                   (!shown || shown->GetBattlePhase() == SceneGame::kIntro);
        },
        240));
    EXPECT_EQ(0, BattlePauseFlag.load()) << "a battle left from the menu is paused no more";
}

INSTANTIATE_TEST_SUITE_P(PauseMenu, PauseMenuLeaveTest,
                         ::testing::Values(LeaveCase{"quit", kQuitX, 0.2 + 1.0, BattleSceneTest::kLobbyScene, false},
                                           LeaveCase{"retry", kRetryX, 0.65 + 1.0,
                                                     testsupport::BattleWorld::kBattleScene, true}));

struct ToggleCase {
    const char* name;
    double x;
    int32_t UserOptions::*option;
};

void PrintTo(const ToggleCase& c, std::ostream* out)
{
    *out << c.name;
}

class PauseMenuToggleTest : public PauseMenuTest, public ::testing::WithParamInterface<ToggleCase> {};

TEST_P(PauseMenuToggleTest, AToggleSavesAtOnceAndTheGameStaysPaused)
{
    const ToggleCase& c = GetParam();
    SceneGame* battle = Fight();
    ASSERT_NE(nullptr, battle);
    InterfaceGame* hud = battle->GetHud();
    Options()->*c.option = 1;
    OpenMenu(hud);
    for (int32_t expected : {0, 1}) {
        m_world.Host().Tap(c.x, kButtonY);
        EXPECT_EQ(expected, Options()->*c.option);
        const std::string saved = SavedFile("rx_private_data.dat");
        ASSERT_EQ(ProfileBlockFile::kFileBytes, saved.size());
        ProfileBlock profile;
        ProfileBlockFile::Read(reinterpret_cast<const uint8_t*>(saved.data()), &profile);
        EXPECT_EQ(expected, profile.options.*c.option) << "saved at once";
        m_world.Frames(30);
        EXPECT_TRUE(hud->IsPaused());
        EXPECT_TRUE(hud->IsPauseMenuOpen());
        EXPECT_FALSE(ClockRunning());
    }
}

INSTANTIATE_TEST_SUITE_P(PauseMenu, PauseMenuToggleTest,
                         ::testing::Values(ToggleCase{"music", kMusicX, &UserOptions::musicOn},
                                           ToggleCase{"effects", kEffectsX, &UserOptions::effectSoundsOn}));

struct HalfTapCase {
    const char* name;
    double x;
    double y;
    // Half the button's width.
    double halfWidth;
    // The option a toggle flips; null for the buttons whose press ends the menu's touches.
    int32_t UserOptions::*option;
};

void PrintTo(const HalfTapCase& c, std::ostream* out)
{
    *out << c.name;
}

class PauseMenuHalfTapTest : public PauseMenuTest,
                             public ::testing::WithParamInterface<std::tuple<HalfTapCase, int>> {};

// A tap anywhere on a button presses it: a quarter of its width left or right of its centre.
TEST_P(PauseMenuHalfTapTest, EachButtonTakesATapOnEitherHalf)
{
    const HalfTapCase& c = std::get<0>(GetParam());
    const int side = std::get<1>(GetParam());
    SceneGame* battle = Fight();
    ASSERT_NE(nullptr, battle);
    InterfaceGame* hud = battle->GetHud();
    OpenMenu(hud);
    const int32_t before = c.option ? Options()->*c.option : 0;
    m_world.Host().Tap(c.x + side * c.halfWidth / 2, c.y);
    const std::string missed = std::string("a tap on its ") + (side < 0 ? "left" : "right") + " half did nothing";
    if (c.option)
        EXPECT_NE(before, Options()->*c.option) << missed;
    else
        EXPECT_FALSE(hud->IsPauseMenuOpen()) << missed;
}

constexpr double kButtonHalf = BattleSprites::kPauseButtonSide / 2.0;
constexpr double kCloseHalf = BattleSprites::kPauseCloseSide / 2.0;

INSTANTIATE_TEST_SUITE_P(
    PauseMenu, PauseMenuHalfTapTest,
    ::testing::Combine(::testing::Values(HalfTapCase{"quit", kQuitX, kButtonY, kButtonHalf, nullptr},
                                         HalfTapCase{"retry", kRetryX, kButtonY, kButtonHalf, nullptr},
                                         HalfTapCase{"music", kMusicX, kButtonY, kButtonHalf, &UserOptions::musicOn},
                                         HalfTapCase{"effects", kEffectsX, kButtonY, kButtonHalf,
                                                     &UserOptions::effectSoundsOn},
                                         HalfTapCase{"close", kCloseX, kCloseTouchY, kCloseHalf, nullptr}),
                       ::testing::Values(-1, 1)));

// Over white, so the darkening shows: the panel, the buttons with the options' looks, the
// pressed quit button and the close button, each a box of its own colour.
TEST_F(PauseMenuTest, TheMenuDrawsItsPanelAndButtonsOverTheDarkenedScreen)
{
    SceneGame* battle = Fight();
    ASSERT_NE(nullptr, battle);
    InterfaceGame* hud = battle->GetHud();
    Options()->musicOn = 1;
    Options()->effectSoundsOn = 0;
    OpenMenu(hud);
    auto shows = [this](double x, double y, int frame) {
        const testsupport::BoxColor box = BattleSprites::Color(BattleSprites::kPauseSet, frame);
        return testsupport::InkRow::Near(m_world.Gl().LogicalPixelAt(x, y),
                                         testsupport::Rgba{box.r, box.g, box.b, 255});
    };
    auto draw = [hud] {
        Vtgraphic_Clear(1, 1, 1);
        hud->DrawPauseMenu();
    };
    draw();
    EXPECT_TRUE(shows(300, 40, 0)) << "panel";
    EXPECT_TRUE(shows(kQuitX, kButtonY, 1));
    EXPECT_TRUE(shows(kRetryX - 25, kButtonY + 25, 3));
    EXPECT_TRUE(shows(kMusicX, kButtonY, 5)) << "music on";
    EXPECT_TRUE(shows(kEffectsX, kButtonY, 8)) << "effects off";
    EXPECT_TRUE(shows(kCloseX - 15, 40, 9));
    const testsupport::Rgba dimmed = m_world.Gl().LogicalPixelAt(700, 400);
    EXPECT_NEAR(255 * 0.35, dimmed.r, 3) << "the screen darkened by 0.65";

    m_world.Host().Tap(kQuitX, kButtonY);
    draw();
    EXPECT_TRUE(shows(kQuitX, kButtonY, 2)) << "pressed";
}

TEST_F(PauseMenuTest, CloseSlidesTheMenuOutAndTheClockRunsAgain)
{
    SceneGame* battle = Fight();
    ASSERT_NE(nullptr, battle);
    InterfaceGame* hud = battle->GetHud();
    OpenMenu(hud);
    // The close button is touched below where it rests, not on it.
    m_world.Host().Tap(kCloseX, 40);
    EXPECT_TRUE(hud->IsPauseMenuOpen());
    m_world.Host().Tap(kCloseX, kCloseTouchY);
    EXPECT_FALSE(hud->IsPauseMenuOpen());
    EXPECT_EQ(1, testsupport::CharacterTestBed::Heard(kSoundClick));
    const double seconds = SecondsUntil([] { return ClockRunning(); });
    EXPECT_NEAR(0.2 + 0.5, seconds, 3 * HostDriver::kFrameSeconds) << "the press, then the slide out";
    EXPECT_FALSE(hud->IsPaused());
    EXPECT_FALSE(hud->IsPauseMarkerSet());
    EXPECT_EQ(0, BattlePauseFlag.load());
    const double before = TimeManager::GetInstance()->GetTotalTime();
    m_world.Frames(10);
    EXPECT_GT(TimeManager::GetInstance()->GetTotalTime(), before);
}

TEST_F(PauseMenuTest, TheFirstTutorialStageRefusesWithANoticeAndRunsOn)
{
    m_world.OverrideText("cantpause", "No pause in the first battle");
    AddStage(0, 0);
    SceneGame* battle = PlayStage(0, 0);
    ASSERT_NE(nullptr, battle);
    InterfaceGame* hud = battle->GetHud();
    hud->Pause();
    EXPECT_FALSE(hud->IsPaused());
    EXPECT_FALSE(hud->IsPauseMarkerSet());
    EXPECT_TRUE(PopupWithText("No pause in the first battle").has_value());
    EXPECT_EQ(1, testsupport::CharacterTestBed::Heard(kSoundRefused));
    const double before = TimeManager::GetInstance()->GetTotalTime();
    m_world.Frames(10);
    EXPECT_GT(TimeManager::GetInstance()->GetTotalTime(), before) << "the battle runs on";
}

struct SpeedCase {
    float stored;
    float next;
};

void PrintTo(const SpeedCase& c, std::ostream* out)
{
    *out << c.stored << " -> " << c.next;
}

class PauseMenuSpeedTest : public PauseMenuTest, public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(PauseMenuSpeedTest, TheSpeedButtonCyclesSavesAndScalesTheClock)
{
    SceneGame* battle = Fight();
    ASSERT_NE(nullptr, battle);
    UserDataManager* user = UserDataManager::GetInstance();
    user->SetGameSpeed(GetParam().stored);
    m_world.Host().Tap(kSpeedX, kSpeedY);
    EXPECT_EQ(nullptr, battle->GetHud()->TakeCommand()) << "the touch is the speed button's, not a walk";
    EXPECT_FLOAT_EQ(GetParam().next, user->GetGameSpeed());
    user->SetGameSpeed(0.5f);
    user->LoadSoftData();
    EXPECT_FLOAT_EQ(GetParam().next, user->GetGameSpeed()) << "saved";
    m_world.Frame();
    const double scale = TimeManager::GetInstance()->GetDeltaTime() / HostDriver::kFrameSeconds;
    EXPECT_NEAR(user->GetOptions()->optionValue * GetParam().next, scale, 1e-4);
}

INSTANTIATE_TEST_SUITE_P(PauseMenu, PauseMenuSpeedTest,
                         ::testing::Values(SpeedCase{1.0f, 1.5f}, SpeedCase{1.5f, 2.0f}, SpeedCase{2.0f, 1.0f},
                                           SpeedCase{0.0f, 2.0f}, SpeedCase{3.0f, 2.0f}));

TEST_F(PauseMenuTest, ASecondPauseWhileTheMenuShowsIsIgnored)
{
    SceneGame* battle = Fight();
    ASSERT_NE(nullptr, battle);
    InterfaceGame* hud = battle->GetHud();
    OpenMenu(hud);
    const double pausedFor = TimeManager::GetInstance()->GetPausedTime();
    hud->Pause();
    EXPECT_DOUBLE_EQ(pausedFor, TimeManager::GetInstance()->GetPausedTime()) << "the clock was not paused again";
    EXPECT_TRUE(hud->IsPauseMenuOpen());
    EXPECT_FLOAT_EQ(0.65f, hud->GetPauseDarkness()) << "the menu did not slide in again";
}

TEST_F(PauseMenuTest, AReturnFromTheBackgroundPausesTheBattle)
{
    SceneGame* battle = Fight();
    ASSERT_NE(nullptr, battle);
    BattleBackgroundFlag.store(1);
    m_world.Frame();
    EXPECT_TRUE(battle->GetHud()->IsPaused());
    EXPECT_TRUE(battle->GetHud()->IsPauseMarkerSet());
    EXPECT_FALSE(ClockRunning());
    EXPECT_EQ(0, BattleBackgroundFlag.load());
}

// While the menu shows, the interface steps only the menu: a return from the background
// meanwhile waits until the battle runs again, and then pauses it.
TEST_F(PauseMenuTest, WhilePausedTheInterfaceStepsOnlyTheMenu)
{
    SceneGame* battle = Fight();
    ASSERT_NE(nullptr, battle);
    InterfaceGame* hud = battle->GetHud();
    OpenMenu(hud);
    BattleBackgroundFlag.store(1);
    m_world.Frames(30);
    EXPECT_EQ(1, BattleBackgroundFlag.load()) << "the return waits while paused";
    EXPECT_TRUE(hud->IsPauseMenuOpen());

    m_world.Host().Tap(kCloseX, kCloseTouchY);
    ASSERT_GE(SecondsUntil([] { return ClockRunning(); }), 0.0);
    m_world.Frame();
    EXPECT_TRUE(hud->IsPaused()) << "the waiting return pauses the running battle";
    EXPECT_TRUE(hud->IsPauseMenuOpen());
    EXPECT_EQ(0, BattleBackgroundFlag.load());
}

} // namespace
