#pragma once
// The tutorial progress: categories of steps, the current category and the guides drawn
// for its pending steps. For now the current category, whether the stage is the tutorial
// stage and the reset that forgets the saved progress; without the tutorial script no
// category has steps, so none is ready, active or complete.

#include <cstdint>

class TutorialManager {
  public:
    static TutorialManager* GetInstance();

    // Reads the script and the saved progress; true.
    bool Initialize() { return true; }
    // -1 for none.
    int GetCategory() const { return m_category; }
    void SetCategory(int category) { m_category = category; }
    // World x 20 + stage of the category's first step; -1 when it has none.
    int GetCategoryStage(int /*category*/) const { return -1; }
    bool IsCategoryComplete(int /*category*/) const { return false; }
    // The step of the current category is pending and the one before it done.
    bool IsStepActive(int /*step*/) const { return false; }
    // The step is active in the current category and its stage is cleared.
    bool IsStepStageCleared(int /*category*/, int /*step*/) const { return false; }
    // Marks the current category's next pending step done.
    void CompleteStep() {}
    // Draws the guides of the current category's pending steps, moved by the offset.
    void DrawCurrentStep(double /*offsetX*/, double /*offsetY*/) {}
    // Marks done every step whose goal the player's data already shows reached.
    void SyncAllWithProgress() {}
    void SyncCategoryWithProgress(int /*category*/) {}
    // Marks the progress guide's steps done up to the first of index `step` or more.
    void CompleteProgressGuideBelow(int /*step*/) {}

    // The tutorial stage is world 0, stage 0 of the loaded map.
    bool IsTutorialStage() const;

    // Set for the battle's skill tutorial; the deck bar clears it when the hinted skill is used.
    bool GetStepFlag() const { return m_stepFlag != 0; }
    void SetStepFlag(bool on) { m_stepFlag = on ? 1 : 0; }
    // Both set in every battle frame that a tutorial step holds, cleared in every other.
    bool GetHoldFlag() const { return m_holdFlag != 0; }
    void SetHoldFlag(bool on) { m_holdFlag = on ? 1 : 0; }
    bool GetSkillStepFlag() const { return m_skillStepFlag != 0; }
    void SetSkillStepFlag(bool on) { m_skillStepFlag = on ? 1 : 0; }
    // Deletes "tutorial.sav" from the save folder when it exists.
    void Reset();

  private:
    TutorialManager() = default;

    int m_category = -1;
    uint8_t m_stepFlag = 0;
    uint8_t m_holdFlag = 0;
    uint8_t m_skillStepFlag = 0;
};
