/*
 * Walks the running game from the world map through one battle to its result and back to the
 * lobby, handing each battle and result screen's name and controls to the caller's look. The
 * current scene is looked up afresh at each check, because battle, result and lobby replace one
 * another. Small predicates say when a screen is ready; the walk runs frames until one holds, then
 * taps rectangles taken from the live screen. Each step starts from the screen the step before it
 * reached, so a failed assertion ends the walk there.
 */
#include "tests/support/app/NextStageRoad.h"

#include "engine/scene/RXProjectSceneMain.h"
#include "game/battle/SceneGame.h"
#include "game/battle/hud/HudPauseMenu.h"
#include "game/battle/hud/InterfaceGame.h"
#include "game/battle/result/SceneResult.h"
#include "game/foundation/popups/PopupManager.h"
#include "game/foundation/popups/PopupType.h"
#include "game/lobby/menu/MainMenu.h"
#include "game/popups/levelup/PopupHeroLevelup.h"
#include "game/stageselect/DeckPanel.h"
#include "game/stageselect/SceneStageSelect.h"
#include "tests/support/app/LobbyRoad.h"
#include "tests/support/app/LobbyScreens.h"
#include "tests/support/app/MainRoadApp.h"
#include "tests/support/app/ScreenStack.h"

#include <gtest/gtest.h>

namespace testsupport {

namespace {

constexpr int kScreenFrames = LobbyRoad::kSceneFrames;
// The pause menu slides in for half a second.
constexpr int kPauseSlideRefreshes = 40;

// The battle's fight runs, with no pause menu over it.
bool Fighting()
{
    // The null check comes first, so this can be polled while scenes change and is simply false
    // outside a battle.
    return NextStageRoad::Battle() && NextStageRoad::Battle()->GetState() == SceneGame::kPlaying &&
           NextStageRoad::Battle()->GetBattlePhase() == SceneGame::kFighting &&
           !NextStageRoad::Battle()->GetHud()->IsPaused();
}

bool PauseMenuOpen()
{
    return NextStageRoad::Battle() && NextStageRoad::Battle()->GetHud()->IsPauseMenuOpen();
}

VtRect PauseMenuButton(int button)
{
    // Needs a battle on show; Play calls it only once PauseMenuOpen has held.
    return NextStageRoad::Battle()->GetHud()->GetPauseMenuButtonRect(button);
}

SceneResult* Result()
{
    return dynamic_cast<SceneResult*>(RXProjectSceneMain::GetInstance()->GetGameScene());
}

// The result tallied, its buttons answering.
bool ResultShown()
{
    // The next button is part of the condition because Play takes its rectangle straight after the
    // wait.
    return Result() && Result()->GetPresentState() == SceneResult::kInteractive && Result()->AreButtonsReady() &&
           Result()->GetNextButton();
}

// The result with nothing over it.
bool ResultIdle()
{
    return ResultShown() && PopupManager::GetInstance()->GetCount() == 0;
}

// The hero's level-up over the result, its new level shown.
bool HeroLevelUpShown()
{
    // A closing popup does not count, so after an OK the wait passes over the popup just answered
    // and holds for the next one or the bare result.
    const auto* levelUp = LobbyScreens::NewestPopupOf<PopupHeroLevelup>(kPopupHeroLevelup);
    return levelUp && levelUp->GetStep() >= 1 && !levelUp->IsClosing();
}

// Taps the first army slot whenever it is ready, as a person summoning again and again does,
// until the battle hands over to its result; false when it does not within the refreshes.
bool SummonUntilTheResult(MainRoadApp& road)
{
    // 14400 refreshes are four minutes at 60 a second; at 45 a round that is at most 320 rounds.
    constexpr int kMostRefreshes = 60 * 60 * 4;
    constexpr int kTapEveryRefreshes = 45;
    for (int refreshes = 0; refreshes < kMostRefreshes && NextStageRoad::Battle(); refreshes += kTapEveryRefreshes) {
        VtPoint slot;
        // Asked again every round: with no slot ready, or the fight already decided, the round
        // only lets time pass until the scene changes.
        if (NextStageRoad::Battle()->GetState() == SceneGame::kPlaying &&
            NextStageRoad::Battle()->GetHud()->GetFirstArmySlot(&slot))
            road.Tap(slot.x, slot.y);
        road.Refreshes(kTapEveryRefreshes);
    }
    // Success means only that the battle scene is gone; Play then waits for the result itself.
    return NextStageRoad::Battle() == nullptr;
}

} // namespace

SceneGame* NextStageRoad::Battle()
{
    return dynamic_cast<SceneGame*>(RXProjectSceneMain::GetInstance()->GetGameScene());
}

// An assertion here returns from this function alone, so a caller must check for a fatal failure
// before it relies on the lobby being back.
void NextStageRoad::Play(MainRoadApp& road, ScreenStack& stack, const std::vector<WalkedScreen>& screens,
                         const Look& look)
{
    // A fatal failure inside Reach returns only from Reach; without this wrapper the walk would go
    // on to tap a deck that is not there.
    for (const char* name : {"world map", "stage information", "deck"})
        ASSERT_NO_FATAL_FAILURE(stack.Reach(LobbyScreens::Named(screens, name)));
    road.TapCentre(
        LobbyScreens::MenuButton(LobbyScreens::StageSelection()->GetDeckPanel()->GetMenu(), MainMenu::kStartButton));
    ASSERT_TRUE(road.RunUntil(Fighting, kScreenFrames)) << "the battle's fight";
    road.Refreshes(LobbyRoad::kOpeningRefreshes);
    look("battle", {});

    road.TapCentre(Battle()->GetHud()->GetPauseButtonRect());
    ASSERT_TRUE(road.RunUntil(PauseMenuOpen, kScreenFrames)) << "the pause menu";
    // Half a second is 30 refreshes at 60 a second, so 40 leaves ten to spare and the look reads
    // the menu at rest.
    road.Refreshes(kPauseSlideRefreshes);
    look("pause menu", {{"the pause menu's quit", PauseMenuButton(HudPauseMenu::kQuit)},
                        {"the pause menu's retry", PauseMenuButton(HudPauseMenu::kRetry), "Retry"},
                        {"the pause menu's music", PauseMenuButton(HudPauseMenu::kMusic)},
                        {"the pause menu's effects", PauseMenuButton(HudPauseMenu::kEffects)},
                        {"the pause menu's close", PauseMenuButton(HudPauseMenu::kClose)}});
    road.TapCentre(PauseMenuButton(HudPauseMenu::kClose));
    ASSERT_TRUE(road.RunUntil(Fighting, kScreenFrames)) << "the pause menu was not left by its close button";

    ASSERT_TRUE(SummonUntilTheResult(road)) << "the battle did not end";
    // The hero's experience fills level by level, one level-up after another, each left by its OK.
    constexpr int kMostLevelUps = 10;
    // Eleven passes: ten level-ups and one more to find the result idle. With a single level-up,
    // pass 0 taps its OK and pass 1 breaks out.
    for (int levelUp = 0; levelUp <= kMostLevelUps; ++levelUp) {
        ASSERT_TRUE(road.RunUntil([] { return HeroLevelUpShown() || ResultIdle(); }, kScreenFrames))
            << "the result; popups open:" << LobbyScreens::OpenPopupTypes();
        if (ResultIdle())
            break;
        road.Refreshes(LobbyRoad::kOpeningRefreshes);
        const VtRect ok = LobbyScreens::NewestPopupOf<PopupHeroLevelup>(kPopupHeroLevelup)->GetOkRect();
        // Looked at once at most, and not at all when the hero gains no level.
        if (levelUp == 0)
            look("hero level-up", {{"the hero level-up's OK", ok}});
        road.TapCentre(ok);
    }
    ASSERT_TRUE(ResultIdle()) << "more than " << kMostLevelUps << " level-ups";
    road.Refreshes(LobbyRoad::kStampShakeRefreshes);
    look("result", {{"the result's next button", LobbyScreens::RectOf(Result()->GetNextButton())},
                    {"the result's retry button", LobbyScreens::RectOf(Result()->GetRetryButton()), "Retry"}});
    road.TapCentre(LobbyScreens::RectOf(Result()->GetNextButton()));
    // Arriving is not enough: the lobby must also be still before the walk ends.
    ASSERT_TRUE(road.RunUntil([] { return LobbyScreens::HomeShown() && LobbyScreens::LobbyStill(); }, kScreenFrames))
        << "the result was not left by its next button; popups open:" << LobbyScreens::OpenPopupTypes() << ", scene "
        << MainRoadApp::SceneIndex();
    stack.BackHome();
}

} // namespace testsupport
