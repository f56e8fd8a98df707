#pragma once
// The achievements: definitions by id and the queue of completion notices. In this form
// it keeps the definitions with their marks and shows no notices.

#include "game/foundation/tables/AchievementDefinition.h"

#include <map>

class AchievementManager {
public:
    // Created on first use, never destroyed.
    static AchievementManager* GetInstance();

    void Update() {}
    void Draw() {}
    static constexpr int kMaximumIds = 64;

    // Tests the conditions of every condition type again. In this form the conditions are
    // not evaluated yet.
    void CheckAllTypes() {}
    // The definition with that id, or null.
    AchievementDefinition* GetAchievement(int id);
    // Stores a copy under its id, replacing an entry with the same id.
    void SetDefinition(const AchievementDefinition* definition);
    void Complete(int id);
    // Marks rewarded and completed.
    void SetRewarded(int id);
    // The first achievement of that condition type newly completed, or -1.
    int FindNewlyCompleted(int /*conditionType*/) { return -1; }

private:
    AchievementManager() = default;

    std::map<int, AchievementDefinition> m_definitions;
};
