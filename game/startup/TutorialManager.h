#pragma once
// The tutorial progress. For now: whether the stage is the tutorial stage and the reset
// that forgets the saved progress.

class TutorialManager {
  public:
    static TutorialManager* GetInstance();

    // The tutorial stage is world 0, stage 0 of the loaded map.
    bool IsTutorialStage() const;
    // Deletes "tutorial.sav" from the save folder when it exists.
    void Reset();

  private:
    TutorialManager() = default;
};
