#pragma once
// The tutorial script's state: guides of steps (pointers, highlighted sprites, speech bubbles
// with texts) grouped in categories 0-17, read from "tutorial.xml", and which steps the
// player has done, kept in "tutorial.sav" with a word of guide-already-shown bits. A screen
// selects its category, asks whether a step is the active one, draws it through the manager
// and completes it when the player did what it asked. Hints stay inactive while a story
// cut-in is on screen. Frame thread only.

#include "engine/platform/system/VtPoint.h"
#include "game/foundation/managers/TutorialScript.h"

#include <cstdint>
#include <string>

class SpriteDataManager;

class TutorialManager {
  public:
    static constexpr int kCategoryCount = 18;
    static constexpr int kProgressGuide = 15;
    static constexpr const char* kScriptName = "tutorial.xml";
    static constexpr const char* kProgressFile = "tutorial.sav";

    // Created on first use, reading the script and the progress.
    static TutorialManager* GetInstance();
    // Frees the script and the progress; the next GetInstance reads them again.
    static void DeleteInstance();
    virtual ~TutorialManager();

    // Draws the lowest pending step of the current category with every pending step
    // sharing its index, relative to `origin`.
    virtual void DrawCurrentStep(VtPoint origin);
    // Draws every step of index `step` of the current category, done or not; -1 none.
    virtual void DrawStepIndex(int step);
    // Reads the script once, then the progress file, or derives the progress from the
    // player's data when there is none; true.
    virtual bool Initialize();
    // Forgets the script, the progress and the shown flags.
    virtual void Release();
    // True when the current touch must not reach the screen.
    virtual bool FilterTouch();

    // -1 for none.
    void SetCategory(int category) { m_category = category; }
    int GetCategory() const { return m_category; }
    // Step `step` of the current category is pending and the one before it done.
    bool IsStepActive(int step) const;
    // Marks the lowest pending step of the current category done (every element of its
    // index) and saves; nothing while one of them still flies in.
    void CompleteStep();
    // Marks the pending steps of index `step` done, without saving.
    void CompleteStepIndex(int ignored, int step);
    // In the progress guide: marks its steps of indexes below `step` done, without saving.
    void CompleteProgressGuideBelow(int step);
    // Step `step` of `category` is active and the stage before its stage is cleared.
    bool IsStepStageCleared(int step, int category) const;
    // The stage before stage `stage` (world x 20 + number) is cleared: false below 0, true
    // for the first stage of a world, else the clear bit of the number before it.
    static bool IsPreviousStageCleared(int stage);
    // World x 20 + stage of the category's first step; -1 for the progress guide or none.
    int GetCategoryStage(int category) const;
    // World x 20 + stage of the progress guide's step of index `step`; 0 when none.
    int GetProgressGuideStage(int step) const;
    bool IsCategoryComplete(int category) const;
    // Every category but 13 and 14.
    bool AreAllCategoriesComplete() const;
    // Nothing pending in categories 0-17; once true, stays true until cleared.
    bool IsAllFinished();
    void SetAllFinished(bool finished) { m_allFinished = finished; }
    void Save();
    // Marks done every step whose goal the player's data already shows reached, then saves.
    void SyncAllWithProgress();
    // Marks done the category's steps whose stage is cleared, without saving.
    void SyncCategoryWithProgress(int category);
    void SetShownFlags(uint32_t bits) { m_shownFlags |= bits; }
    bool HasShownFlags(uint32_t bits) const { return (m_shownFlags & bits) != 0; }
    // The shown-flags word, as the server keeps it.
    uint32_t GetTutorialBits() const { return m_shownFlags; }
    // Clears every step of the current category.
    void ResetCategory();
    // Log-out or account change: the script is read again and "tutorial.sav" is deleted.
    void Reset();

    // Set for the battle's skill tutorial; the deck bar clears it when the hinted skill is used.
    uint8_t GetStepFlag() const { return m_stepFlag; }
    void SetStepFlag(uint8_t flag) { m_stepFlag = flag; }
    // Both set in every battle frame that a tutorial step holds, cleared in every other.
    uint8_t GetHoldFlag() const { return m_holdFlag; }
    void SetHoldFlag(uint8_t flag) { m_holdFlag = flag; }
    uint8_t GetSkillStepFlag() const { return m_skillStepFlag; }
    void SetSkillStepFlag(uint8_t flag) { m_skillStepFlag = flag; }

    // Nothing to reload: the guides look their texts up when drawn.
    void OnLanguageChanged() {}

    // The loaded stage map is world 0, stage 0 (the scripted first battle), or stage 3.
    static bool IsTutorialStage();
    static bool IsTutorialStage3();

    // The bit of a step index; 0 outside 0-31.
    static uint32_t BitOf(int step);

  private:
    using StepList = TutorialScript::StepList;

    TutorialManager();

    const StepList* Steps(int category) const { return m_script.Steps(category); }
    uint32_t AllMask(int category) const;
    uint32_t DoneMask(int category) const;
    uint32_t PendingMask(int category) const;

    // Reads "tutorial.xml": the save folder's patch copy first, else the bundle's.
    void LoadScript() { m_script.Load(); }
    void ClearScript();

    // Progress.
    void SaveProgress();
    void LoadProgress();

    // Drawing.
    bool DrawStep(TutorialStep* step, VtPoint origin);
    // True when the bubble's phase has finished.
    bool DrawTextBox(TutorialStep* step, SpriteDataManager* sprites);
    void DrawBubbleText(const TutorialStep& step, SpriteDataManager* sprites) const;

    TutorialScript m_script;
    // Empty until the save folder is known.
    std::string m_saveFolder;
    int m_category = -1;
    bool m_allFinished = false;
    uint32_t m_shownFlags = 0;
    uint8_t m_stepFlag = 0;
    uint8_t m_skillStepFlag = 0;
    uint8_t m_holdFlag = 0;
};
