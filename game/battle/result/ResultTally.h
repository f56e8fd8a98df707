#pragma once
// The result screen's tally and its panel: the panel slides in, blue and play time count
// up, the hero's and the pet's experience bars fill level by level, the stars are revealed
// one by one, and the reward row and buttons take their places. It also runs a retry's
// leave: the soul cost flies off, and once the leave tween has run out the battle starts.

#include "engine/platform/system/VtPoint.h"
#include "engine/platform/system/VtRect.h"
#include "game/foundation/ui/Tween.h"

#include <cstdint>
#include <memory>
#include <string>

class PetLevelup;
class ResultItemsPage;
class ResultRewardRow;
class SceneResult;
class UnitSimpleObject;
class UnitSoulEffect;
struct ResultOutcome;
struct ResultScreen;

class ResultTally {
  public:
    // A pet at this level has no exp bar to fill.
    static constexpr int kMaximumPetLevel = 5;

    ResultTally(SceneResult& scene, VtRect screenRect, ResultOutcome& outcome, ResultScreen& screen,
                const ResultItemsPage& items, ResultRewardRow& rewardRow);
    ~ResultTally();

    // One frame of the tally; true when a retry's leave has run out and the battle is to
    // start again.
    bool Update();
    // The level-up popups and effects, the tutorial arrow and the leaf bonus's flight.
    void UpdatePresentations();
    void UpdateStar();
    // The selected pet's exp and level after the result.
    void ApplyPetResult(int expGained, int levelAfter);
    // The star that flies into each slot, placed at the screen's centre.
    void CreateStarUnit();
    void StartLeave();
    void PressTakeAll();
    // Drops the star, the pet's level-up and the leaf effect; the scene does so before it
    // clears the particles.
    void ReleaseEffects();
    // The pet's level-up takes every touch while it is shown; true when it took this one.
    bool TouchPetLevelUp();

    void DrawPanel();
    void DrawScores();
    void DrawStars();
    // The row of rewards not kept, its take-all button and the slot counts.
    void DrawRewardRow();
    void DrawSlotCounts();
    void DrawVersusPanel();
    // The hero's and the pet's levels and bars, the blue gained and the versus games.
    void DrawHeroBlock(double x, double y);
    void DrawTutorialHint() const;
    void DrawEffects() const;
    // Digits of the value with thousands commas and its sign.
    const char* FormatNumber(int value);

    int GetStep() const { return m_step; }
    int GetStarsRevealed() const { return m_starsRevealed; }
    // Every star shown and the last reveal over: the buttons and the row act.
    bool AreButtonsReady() const;
    bool IsStarShown(int slot) const { return slot >= 0 && slot < 3 && m_starShown[slot]; }
    double GetShownDefenceHpPercent() const { return m_shownDefenceHpPercent; }

  private:
    static constexpr int kTweenCount = 14;
    // Tween roles.
    enum TweenRole {
        kShakeTween = 0,
        kPanelTween = 1,
        kRowTween = 2,
        kStarGateTween = 3,
        kLightTween = 4,
        kPulseTween = 5,
        kTakeAllTween = 6,
        kArrowTween = 7,
        kBlueTween = 8,
        kTimeTween = 9,
        kHeroExpTween = 10,
        kPetExpTween = 11,
        kVersusCountTween = 12,
        kLeaveTween = 13,
    };
    static constexpr int kRowFrame = 4;

    // Tally.
    void LayOutPanel();
    void StartRewardRow();
    void RunStep();
    void TallyHeroExp();
    void TallyPetExp();
    void FinishPetTally();
    void TallyStars();
    void TallyDefenceStars();
    void RevealStar();
    void EndStarTally();
    void StartLeafBonus(int slot);

    // Drawing.
    void DrawResultStamp(double x, double y);
    void DrawLeaveCost(double x, double y);
    void DrawClippedBar(double fill, double x, double y);

    SceneResult& m_scene;
    const VtRect m_screenRect;
    ResultOutcome& m_outcome;
    ResultScreen& m_screen;
    const ResultItemsPage& m_items;
    ResultRewardRow& m_rewardRow;

    Tween m_tweens[kTweenCount];
    int m_step = 0;
    bool m_running = true;
    bool m_buttonsShown = false;
    bool m_lightTurning = false;
    int m_starsRevealed = 0;
    bool m_starShown[3] = {};
    VtPoint m_starSlots[3];
    double m_shownDefenceHpPercent = 0.0;
    double m_resultStampTime = 0.0;
    double m_leaveStartTime = 0.0;
    bool m_resultStampShown = false;
    std::string m_formattedNumber;
    int m_petExpGained = 0;
    // Battle exp the hero's bar has still to count.
    int m_expToCount = 0;
    int m_petLevelAfter = 0;
    // {request flag, pet type, level before, level after}.
    uint8_t m_petLevelUpRequest[4] = {};
    std::unique_ptr<UnitSimpleObject> m_starUnit;
    std::unique_ptr<PetLevelup> m_petLevelUp;
    std::unique_ptr<UnitSoulEffect> m_leafBonusEffect;
    int m_heroLevelUpPopup = -1;
};
