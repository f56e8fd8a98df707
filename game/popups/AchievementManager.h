#pragma once
// The achievements: definitions by id and the queue of completion notices. In this form
// it keeps no definitions and shows no notices.

struct AchievementDefinition;

class AchievementManager {
public:
    // Created on first use, never destroyed.
    static AchievementManager* GetInstance();

    void Update() {}
    void Draw() {}
    // The definition with that id, or null.
    AchievementDefinition* GetAchievement(int /*id*/) { return nullptr; }
    void SetDefinition(const AchievementDefinition* /*definition*/) {}
    void Complete(int /*id*/) {}
    void SetRewarded(int /*id*/) {}
    // The first achievement of that condition type newly completed, or -1.
    int FindNewlyCompleted(int /*conditionType*/) { return -1; }

private:
    AchievementManager() = default;
};
