#pragma once
// The achievements: the definitions by id (0-63) with the player's completed and rewarded
// marks, the test of each condition type over the player's data, the completion banner
// that slides in over every screen (one at a time, oldest first) and the reports to the
// game service. The marks live in the player's achievement block; the definitions mirror
// them. Frame thread only, no locks.

#include "game/foundation/records/AchievementToast.h"
#include "game/foundation/tables/AchievementDefinition.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>

class SpriteDataManager;
class Tween;

class AchievementManager {
  public:
    static constexpr int kMaximumIds = 64;
    static constexpr int kFirstConditionType = 1;
    static constexpr int kLastConditionType = 16;

    // Created on first use, never destroyed.
    static AchievementManager* GetInstance();
    virtual ~AchievementManager();

    virtual bool Initialize() { return true; }
    // The banner, drawn above everything else.
    virtual void Draw();
    // Moves the banner of the oldest waiting completion.
    virtual void Update();
    // Forgets every definition.
    virtual void Release();
    // Forgets every definition and banner, and turns banners on: as before the first use.
    void Clear();

    // Stores a copy under its id, replacing an entry with the same id.
    void SetDefinition(const AchievementDefinition* definition);
    // The definition with that id, or null.
    AchievementDefinition* GetAchievement(int id);
    int GetCount() const { return static_cast<int>(m_definitions.size()); }

    // Tests the not yet completed definitions of that condition type in id order and
    // completes the first that holds: its id, or -1.
    int FindNewlyCompleted(int conditionType);
    // Every condition type until nothing more completes.
    void CheckAllTypes();
    // Called by the player's data when an achievement is marked done: queues its banner
    // (while banners are on), marks the definition and reports it to the game service.
    void Complete(int id);
    // Marks rewarded and completed; no banner, no report.
    void SetRewarded(int id);
    // Bit id set for every completed definition.
    uint64_t GetCompletedMask() const;
    // Merges the server's masks into the player's marks (without saving them).
    void ApplyServerMasks(uint64_t completedMask, uint64_t rewardedMask);
    void ReportAllToGameCenter();
    void SetToastEnabled(bool enabled) { m_toastEnabled = enabled; }

    // Banners waiting, the one on screen included.
    size_t GetToastCount() const { return m_toasts.size(); }
    // The text size of a banner description of that many bytes.
    static int DescriptionFontSize(size_t length);

  private:
    AchievementManager() = default;
    AchievementManager& operator=(AchievementManager&&) = default;

    bool Holds(const AchievementDefinition& definition) const;
    // The banner's lowest point below its drawing point.
    double BannerBottom(SpriteDataManager* banner) const;
    void StartSlide(std::unique_ptr<Tween>* slide, double fromY, double toY);
    void DrawToast(SpriteDataManager* banner, const AchievementToast& toast) const;

    std::map<int, AchievementDefinition> m_definitions;
    std::deque<AchievementToast> m_toasts;
    double m_bannerX = 0.0;
    double m_bannerY = 0.0;
    std::unique_ptr<Tween> m_slideIn;
    std::unique_ptr<Tween> m_slideOut;
    // -1 while not holding.
    int m_holdSeconds = -1;
    // Game-clock seconds; 0 until the hold's first frame.
    double m_holdStart = 0.0;
    bool m_toastEnabled = true;
};
