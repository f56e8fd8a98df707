#pragma once
// The platform half of the game-service bridge: signs the local player in, loads the
// leaderboards, the achievements and the friends, reports scores and achievements, and
// shows the service's views over the root view controller. The lists only grow (records
// are appended, and deleted all together by ReleaseData); the flags only go from false to
// true. The service's handlers arrive through the main-thread queue, i.e. between frames,
// so the frame thread reads complete lists; presenting and dismissing views are handed to
// the main thread.

#include "port/ui/views/ViewController.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace port {
class GameCenterScreen;
struct GameCenterAchievement;
} // namespace port

struct LEADERBOARD_OBJECT {
    std::string category;
    std::string title;
    // The local player's score as delivered with the leaderboard list.
    int64_t score = 0;
};

struct ACHIEVEMENT_OBJECT {
    std::string identifier;
    std::string title;
    double percentComplete = 0.0;
};

struct USER_OBJECT {
    static constexpr int kLocalPlayer = 0;
    static constexpr int kFriend = 1;
    static constexpr int kOtherPlayer = 2;

    int kind = kLocalPlayer;
    std::string playerID;
    std::string displayName;
};

class GameCenterController : public port::ui::ViewController {
  public:
    // Kinds of showGameCenter_Index.
    static constexpr int kGameCenterView = -1;
    static constexpr int kLeaderboardView = 0;
    static constexpr int kAchievementView = 1;
    // Kinds of FindTitle.
    static constexpr int kAchievementTitle = 1;
    static constexpr int kLeaderboardTitle = 2;

    // Made with std::make_shared (a view controller).
    GameCenterController();
    ~GameCenterController() override;

    void ReleaseData();
    // The service exists and the system version is at least 4.1.
    bool isGameCenterAvailable() const;
    // Signed in: authenticated with the leaderboards and achievements loaded.
    bool IsGameCenterLogin();
    // With `show`, presents the stored sign-in view (if any) and forgets it; without, starts
    // the authentication. False when the service is not available.
    bool LoginGameCenter(bool show);
    void authenticateLocalPlayer(bool showAtOnce);
    void RetrieveFriends();
    void loadBaseAchievementInfo();
    void loadAchievementInfo();
    void loadLeaderboardInfo();
    void ResetAchievementInfo();
    // The text of `id` when a record of that kind carries it as its category or identifier.
    bool FindTitle(int kind, int id, std::string* title) const;
    // False when the player is already listed.
    bool CheckUser(const std::string& playerID) const;
    int GetAchievementCount() const;
    // Null outside 0 to count - 1.
    const ACHIEVEMENT_OBJECT* GetGetAchievementObject(int index) const;

    void reportScore_forLeaderboardID(int64_t score, int leaderboardId);
    void reportAchievement_Percent(int achievementId, float percent);
    // Either text may be null.
    void InviteGameCenter_Message(const char* playerId, const char* message);
    void showGameCenter_Index(int kind, int index);
    void OpenViewCentroller(const std::shared_ptr<port::ui::ViewController>& controller);
    void RemoveController(const std::shared_ptr<port::ui::ViewController>& controller);

    void leaderboardViewControllerDidFinish(const std::shared_ptr<port::ui::ViewController>& controller);
    void gameCenterViewControllerDidFinish(const std::shared_ptr<port::ui::ViewController>& controller);
    void achievementViewControllerDidFinish(const std::shared_ptr<port::ui::ViewController>& controller);
    void friendRequestComposeViewControllerDidFinish(const std::shared_ptr<port::ui::ViewController>& controller);
    void LogGameCenterData() {}

    const std::vector<LEADERBOARD_OBJECT>& GetLeaderboards() const { return m_LeaderboardList; }
    const std::vector<ACHIEVEMENT_OBJECT>& GetAchievements() const { return m_AchievementList; }
    const std::vector<USER_OBJECT>& GetFriends() const { return m_FriendsList; }
    bool IsGetFriendsList() const { return m_bIsGetFriendsList; }

  private:
    void OnAuthentication(std::shared_ptr<port::GameCenterScreen> signInView, bool hasError, bool showAtOnce);
    void LoadPlayers(const std::vector<std::string>& ids);
    void TakePercentages(const std::vector<port::GameCenterAchievement>& achievements);
    void ScheduleLogIfSignedIn();
    // The view presents through the main thread, its Done calling `didFinish`.
    void ShowScreen(const std::shared_ptr<port::GameCenterScreen>& screen,
                    void (GameCenterController::*didFinish)(const std::shared_ptr<port::ui::ViewController>&));

    std::atomic<bool> m_bIsGameCenterLogin{false};
    std::atomic<bool> m_bIsGetAchievement{false};
    std::atomic<bool> m_bIsGetLeaderboard{false};
    std::atomic<bool> m_bIsGetFriendsList{false};
    std::shared_ptr<port::ui::ViewController> m_pLoginController;
    std::vector<LEADERBOARD_OBJECT> m_LeaderboardList;
    std::vector<ACHIEVEMENT_OBJECT> m_AchievementList;
    std::vector<USER_OBJECT> m_FriendsList;
};
