/*
 * Keeps achievement definitions by id, together with their completed and rewarded marks. Both
 * marking methods look the id up through GetAchievement, so an id that was never stored is ignored
 * and adds no entry.
 */
#include "game/popups/AchievementManager.h"

AchievementManager* AchievementManager::GetInstance()
{
    static AchievementManager* instance = new AchievementManager();
    return instance;
}

AchievementDefinition* AchievementManager::GetAchievement(int id)
{
    auto found = m_definitions.find(id);
    return found == m_definitions.end() ? nullptr : &found->second;
}

void AchievementManager::SetDefinition(const AchievementDefinition* definition)
{
    if (definition)
        m_definitions[definition->id] = *definition;
}

void AchievementManager::Complete(int id)
{
    if (AchievementDefinition* achievement = GetAchievement(id))
        achievement->completed = 1;
}

void AchievementManager::SetRewarded(int id)
{
    if (AchievementDefinition* achievement = GetAchievement(id)) {
        // A reward implies completion, even without an earlier Complete call.
        achievement->completed = 1;
        achievement->rewarded = 1;
    }
}
