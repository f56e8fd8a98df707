/*
 * Passes login, view, report and invite requests on to one GameCenterController. The bridge is
 * created on demand and can be freed and made again. Views require a signed-in player, while
 * reports require only that the service is available.
 */
#include "game/foundation/bridges/GameCenterBridge.h"

#include "engine/ios/GameCenterController.h"

namespace {

constexpr int kServiceView = 0;
constexpr int kAchievementsView = 1;
constexpr int kLeaderboardView = 2;
constexpr int kAchievementReport = 1;
constexpr int kScoreReport = 2;

// Both GetInstance and DeleteInstance work on this one pointer, so a reset here is what makes the
// next GetInstance build a new bridge.
std::unique_ptr<GameCenterBridge>& Instance()
{
    static std::unique_ptr<GameCenterBridge> instance;
    return instance;
}

} // namespace

GameCenterBridge* GameCenterBridge::GetInstance()
{
    std::unique_ptr<GameCenterBridge>& instance = Instance();
    if (!instance)
        instance.reset(new GameCenterBridge());
    return instance.get();
}

// Pointers obtained earlier from GetInstance dangle after this call, so fetch the bridge again
// instead of keeping it.
void GameCenterBridge::DeleteInstance()
{
    Instance().reset();
}

GameCenterBridge::GameCenterBridge() : m_controller(std::make_shared<GameCenterController>()) {}

void GameCenterBridge::Login(bool showSignIn)
{
    m_controller->LoginGameCenter(showSignIn);
}

bool GameCenterBridge::IsLogin() const
{
    return m_controller->IsGameCenterLogin();
}

void GameCenterBridge::ShowUI(int kind, int index)
{
    if (!IsLogin())
        return;
    // Only the leaderboard view uses the caller's index; the other two pass 0.
    if (kind == kServiceView)
        m_controller->showGameCenter_Index(GameCenterController::kGameCenterView, 0);
    else if (kind == kAchievementsView)
        m_controller->showGameCenter_Index(GameCenterController::kAchievementView, 0);
    else if (kind == kLeaderboardView)
        m_controller->showGameCenter_Index(GameCenterController::kLeaderboardView, index);
}

void GameCenterBridge::Report(int kind, int id, int value)
{
    if (!m_controller->isGameCenterAvailable())
        return;
    // The float divisor keeps the fraction: a value of 50 is passed as 0.5, where integer division
    // would give 0.
    if (kind == kAchievementReport)
        m_controller->reportAchievement_Percent(id, static_cast<float>(value) / 100.0f);
    else if (kind == kScoreReport)
        m_controller->reportScore_forLeaderboardID(static_cast<int64_t>(value), id);
}

void GameCenterBridge::Invite(const char* message, const char* playerId)
{
    // The controller takes the player before the message, the reverse of this method's order.
    m_controller->InviteGameCenter_Message(playerId, message);
}
