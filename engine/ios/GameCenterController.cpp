/*
 * Signs the local player in to Game Center, loads friends, achievements and leaderboards, and
 * presents the service's screens over the root view controller. LoginGameCenter(false) installs a
 * handler; a sign-in screen it delivers is held until LoginGameCenter(true) presents it, while a
 * successful sign-in starts the three loads. Their callbacks fill the lists and raise flags, and
 * login counts as complete once achievements and leaderboards have both arrived. Scores and
 * progress are reported only for ids found in those lists. Callbacks capture a plain this, so the
 * controller has to outlive them.
 */
#include "engine/ios/GameCenterController.h"

#include "app/VantrelViewController.h"
#include "engine/platform/system/VtDebug.h"
#include "engine/platform/system/VtEngine.h"
#include "port/app/MainThreadQueue.h"
#include "port/clients/GameCenterClient.h"
#include "port/clients/GameCenterScreen.h"
#include "port/core/DeviceInfo.h"
#include "port/ui/views/View.h"

#include <algorithm>

#include <cstdlib>
#include <cstring>

namespace {

using port::GameCenterClient;
using port::GameCenterScreen;

constexpr const char* kLeastSystemVersion = "4.1";

// Compares dotted versions number by number ("4.10" is above "4.9"); a missing number
// counts 0.
int CompareVersions(const std::string& a, const std::string& b)
{
    const char* p = a.c_str();
    const char* q = b.c_str();
    // Runs until both texts are used up. For "4" against "4.1" the first numbers match, then
    // strtol reads 0 from the exhausted "4", and 0 < 1 gives -1.
    while (*p || *q) {
        char* pEnd = nullptr;
        char* qEnd = nullptr;
        const long x = std::strtol(p, &pEnd, 10);
        const long y = std::strtol(q, &qEnd, 10);
        if (x != y)
            return x < y ? -1 : 1;
        // Anything but a dot after a number skips to the end, so "4.1b2" counts as 4.1 and the
        // loop ends even on text without digits.
        p = *pEnd == '.' ? pEnd + 1 : pEnd + std::strlen(pEnd);
        q = *qEnd == '.' ? qEnd + 1 : qEnd + std::strlen(qEnd);
    }
    return 0;
}

// Ids are matched as plain decimal text: 7 becomes "7" and does not match an identifier "07".
std::string DecimalText(int id)
{
    return std::to_string(id);
}

} // namespace

GameCenterController::GameCenterController() = default;

GameCenterController::~GameCenterController()
{
    ReleaseData();
}

// Lists and flags are reset together; IsGameCenterLogin then returns false until achievements and
// leaderboards have been loaded again.
void GameCenterController::ReleaseData()
{
    m_LeaderboardList.clear();
    m_AchievementList.clear();
    m_FriendsList.clear();
    m_bIsGameCenterLogin = false;
    m_bIsGetAchievement = false;
    m_bIsGetLeaderboard = false;
    m_bIsGetFriendsList = false;
}

bool GameCenterController::isGameCenterAvailable() const
{
    // The limit is inclusive: 4.1 passes, while 4.0.2 fails at its second number, 0 against 1.
    return GameCenterClient::IsAvailable() &&
           CompareVersions(port::DeviceInfo::SystemVersion(), kLeastSystemVersion) >= 0;
}

// Not a pure query: it latches m_bIsGameCenterLogin once both loads are in, and the latch holds
// until ReleaseData. The client's present state must agree too, so a player who has signed out
// gets false despite the latch.
bool GameCenterController::IsGameCenterLogin()
{
    if (m_bIsGetLeaderboard && m_bIsGetAchievement)
        m_bIsGameCenterLogin = true;
    return GameCenterClient::IsLocalPlayerAuthenticated() && m_bIsGameCenterLogin;
}

// True means only that the service is available, not that the player is signed in; the outcome
// arrives later through the handler.
bool GameCenterController::LoginGameCenter(bool show)
{
    if (!isGameCenterAvailable())
        return false;
    if (show) {
        OpenViewCentroller(m_pLoginController);
        // The posted presentation holds its own reference, so the member can be dropped at once.
        // Another show without a new screen finds null and opens nothing.
        m_pLoginController.reset();
    } else {
        authenticateLocalPlayer(false);
    }
    return true;
}

void GameCenterController::authenticateLocalPlayer(bool showAtOnce)
{
    GameCenterClient::SetAuthenticateHandler(
        [this, showAtOnce](std::shared_ptr<GameCenterScreen> signInView, const GameCenterClient::Error& error) {
            OnAuthentication(std::move(signInView), error.has_value(), showAtOnce);
        });
}

void GameCenterController::OnAuthentication(std::shared_ptr<GameCenterScreen> signInView, bool hasError,
                                            bool showAtOnce)
{
    // Receiving a screen means the player still has to sign in, so no data is requested on this
    // path.
    if (signInView) {
        if (showAtOnce)
            OpenViewCentroller(signInView);
        else
            m_pLoginController = std::move(signInView);
        return;
    }
    if (hasError || !GameCenterClient::IsLocalPlayerAuthenticated())
        return;
    // The local player is listed before friends are requested, so CheckUser later rejects a loaded
    // record with the same id.
    m_FriendsList.push_back(USER_OBJECT{USER_OBJECT::kLocalPlayer, GameCenterClient::LocalPlayerId(),
                                        GameCenterClient::LocalPlayerDisplayName()});
    RetrieveFriends();
    loadBaseAchievementInfo();
    loadLeaderboardInfo();
}

// Friends take two requests: this one yields only ids, and LoadPlayers turns them into names. An
// error in either leaves m_bIsGetFriendsList down.
void GameCenterController::RetrieveFriends()
{
    if (!GameCenterClient::IsLocalPlayerAuthenticated())
        return;
    GameCenterClient::LoadFriends([this](const std::vector<std::string>* ids, const GameCenterClient::Error& error) {
        if (!error && ids)
            LoadPlayers(*ids);
    });
}

void GameCenterController::LoadPlayers(const std::vector<std::string>& ids)
{
    GameCenterClient::LoadPlayers(ids, [this](const std::vector<port::GameCenterPlayer>* players,
                                              const GameCenterClient::Error& error) {
        if (error || !players)
            return;
        for (const port::GameCenterPlayer& player : *players) {
            // The check runs before each insertion, so an id repeated within one reply is also
            // added just once.
            if (CheckUser(player.playerId))
                m_FriendsList.push_back(USER_OBJECT{player.isFriend ? USER_OBJECT::kFriend : USER_OBJECT::kOtherPlayer,
                                                    player.playerId, player.displayName});
        }
        // This flag is not part of the login condition, so login can complete while friends are
        // still loading or have failed.
        m_bIsGetFriendsList = true;
        ScheduleLogIfSignedIn();
    });
}

void GameCenterController::loadBaseAchievementInfo()
{
    GameCenterClient::LoadAchievementDescriptions(
        [this](const std::vector<port::GameCenterAchievementDescription>* descriptions,
               const GameCenterClient::Error& error) {
            if (error || !descriptions || descriptions->empty())
                return;
            // Progress starts at 0.0 and stays there for an achievement that has no progress
            // record.
            for (const port::GameCenterAchievementDescription& description : *descriptions)
                m_AchievementList.push_back(ACHIEVEMENT_OBJECT{description.identifier, description.title, 0.0});
            // Progress is requested only after the descriptions are listed, because
            // TakePercentages updates existing entries and adds none.
            loadAchievementInfo();
        });
}

void GameCenterController::loadAchievementInfo()
{
    GameCenterClient::LoadAchievements(
        [this](const std::vector<port::GameCenterAchievement>* achievements, const GameCenterClient::Error& error) {
            if (error)
                return;
            // A null list without an error still counts as loaded, unlike a missing list of
            // descriptions or leaderboards.
            if (achievements)
                TakePercentages(*achievements);
            m_bIsGetAchievement = true;
            ScheduleLogIfSignedIn();
        });
}

// The first record of each achievement's identifier takes its percentage.
void GameCenterController::TakePercentages(const std::vector<port::GameCenterAchievement>& achievements)
{
    for (const port::GameCenterAchievement& achievement : achievements) {
        for (int i = 0; i < GetAchievementCount(); ++i) {
            if (m_AchievementList[static_cast<size_t>(i)].identifier == achievement.identifier) {
                m_AchievementList[static_cast<size_t>(i)].percentComplete = achievement.percentComplete;
                // Stops at the first match; a later entry with the same identifier keeps its
                // value.
                break;
            }
        }
    }
}

void GameCenterController::loadLeaderboardInfo()
{
    GameCenterClient::LoadLeaderboards([this](const std::vector<port::GameCenterLeaderboard>* leaderboards,
                                              const GameCenterClient::Error& error) {
        // An empty reply is handled like an error: the flag is not raised, so this reply cannot
        // complete the login.
        if (error || !leaderboards || leaderboards->empty())
            return;
        for (const port::GameCenterLeaderboard& leaderboard : *leaderboards)
            m_LeaderboardList.push_back(LEADERBOARD_OBJECT{leaderboard.category, leaderboard.title, leaderboard.score});
        m_bIsGetLeaderboard = true;
        ScheduleLogIfSignedIn();
    });
}

void GameCenterController::ResetAchievementInfo()
{
    GameCenterClient::ResetAchievements([this](const GameCenterClient::Error& error) {
        if (!error)
            loadAchievementInfo();
    });
}

// Replies may come in any order, so each load calls this at its end and the one that completes the
// pair gets through. Loads ending after that queue the log again.
void GameCenterController::ScheduleLogIfSignedIn()
{
    if (IsGameCenterLogin())
        port::MainThreadQueue::PostDelayed(0.0, [this] { LogGameCenterData(); });
}

// Despite the name, the result is the id's decimal text, not a display title: id 12 gives "12" if
// such a record is loaded. Without a match, or with an unknown kind, title is left untouched; it
// may be null when only the answer matters.
bool GameCenterController::FindTitle(int kind, int id, std::string* title) const
{
    const std::string text = DecimalText(id);
    bool found = false;
    if (kind == kLeaderboardTitle)
        found = std::any_of(m_LeaderboardList.begin(), m_LeaderboardList.end(),
                            [&text](const LEADERBOARD_OBJECT& record) { return record.category == text; });
    else if (kind == kAchievementTitle)
        found = std::any_of(m_AchievementList.begin(), m_AchievementList.end(),
                            [&text](const ACHIEVEMENT_OBJECT& record) { return record.identifier == text; });
    if (found && title)
        *title = text;
    return found;
}

bool GameCenterController::CheckUser(const std::string& playerID) const
{
    return std::none_of(m_FriendsList.begin(), m_FriendsList.end(),
                        [&playerID](const USER_OBJECT& user) { return user.playerID == playerID; });
}

int GameCenterController::GetAchievementCount() const
{
    return static_cast<int>(m_AchievementList.size());
}

const ACHIEVEMENT_OBJECT* GameCenterController::GetGetAchievementObject(int index) const
{
    // Points into the vector, so the pointer is valid only until the list grows or ReleaseData
    // clears it. An index out of range gives null.
    return index >= 0 && index < GetAchievementCount() ? &m_AchievementList[static_cast<size_t>(index)] : nullptr;
}

void GameCenterController::reportScore_forLeaderboardID(int64_t score, int leaderboardId)
{
    std::string category;
    // Until the leaderboards have loaded no id matches, and the score is dropped without a
    // message.
    if (!FindTitle(kLeaderboardTitle, leaderboardId, &category))
        return;
    GameCenterClient::ReportScore(category, score, 0, nullptr);
}

// An id that is not among the loaded achievements is not reported, as for scores.
void GameCenterController::reportAchievement_Percent(int achievementId, float percent)
{
    std::string identifier;
    if (!FindTitle(kAchievementTitle, achievementId, &identifier))
        return;
    // The argument is a fraction despite its name: 0.25 is reported as 25.0.
    GameCenterClient::ReportAchievement(identifier, static_cast<double>(percent * 100.0f), nullptr);
}

void GameCenterController::InviteGameCenter_Message(const char* playerId, const char* message)
{
    // A null player id leaves the list empty, so the composer opens without a preset recipient.
    std::vector<std::string> recipients;
    if (playerId)
        recipients.push_back(playerId);
    ShowScreen(GameCenterClient::MakeFriendRequestComposer(recipients, message ? message : ""),
               &GameCenterController::friendRequestComposeViewControllerDidFinish);
}

// The index matters only for leaderboards, where 3 selects category "3". An unknown kind opens
// nothing.
void GameCenterController::showGameCenter_Index(int kind, int index)
{
    if (kind == kAchievementView) {
        ShowScreen(std::make_shared<GameCenterScreen>(GameCenterScreen::Kind::Achievements),
                   &GameCenterController::achievementViewControllerDidFinish);
    } else if (kind == kLeaderboardView) {
        auto leaderboard = std::make_shared<GameCenterScreen>(GameCenterScreen::Kind::Leaderboard);
        leaderboard->SetCategory(DecimalText(index));
        ShowScreen(leaderboard, &GameCenterController::leaderboardViewControllerDidFinish);
    } else if (kind == kGameCenterView) {
        auto service = std::make_shared<GameCenterScreen>(GameCenterScreen::Kind::GameCenter);
        service->SetViewState(kGameCenterView);
        ShowScreen(service, &GameCenterController::gameCenterViewControllerDidFinish);
    }
}

void GameCenterController::ShowScreen(
    const std::shared_ptr<GameCenterScreen>& screen,
    void (GameCenterController::*didFinish)(const std::shared_ptr<port::ui::ViewController>&))
{
    // Set before the screen is opened, so its closing cannot be missed. shared_from_this needs a
    // screen owned by a shared_ptr, which is why the screens are created with make_shared.
    screen->SetDidFinish(
        [this, didFinish](GameCenterScreen& finished) { (this->*didFinish)(finished.shared_from_this()); });
    OpenViewCentroller(screen);
}

void GameCenterController::OpenViewCentroller(const std::shared_ptr<port::ui::ViewController>& controller)
{
    if (!controller)
        return;
    // The captured copy keeps the controller alive until the task runs. The root is looked up
    // inside the task, so the one present at that moment is used.
    port::MainThreadQueue::Post([controller] {
        VantrelViewController* root = VtEngine_GetViewController();
        if (!root) {
            VtDebug_Log("GameCenterController : no root view controller to present over");
            return;
        }
        root->Present(controller, true, [] {});
    });
}

void GameCenterController::RemoveController(const std::shared_ptr<port::ui::ViewController>& controller)
{
    if (!controller)
        return;
    // The completion holds the controller so that its view still exists after the dismissal. A
    // view already detached has no superview, and nothing more is removed.
    controller->Dismiss(true, [controller] {
        if (port::ui::View* superview = controller->RootView()->Superview())
            superview->RemoveFromSuperview();
    });
}

void GameCenterController::leaderboardViewControllerDidFinish(
    const std::shared_ptr<port::ui::ViewController>& controller)
{
    RemoveController(controller);
}

void GameCenterController::gameCenterViewControllerDidFinish(
    const std::shared_ptr<port::ui::ViewController>& controller)
{
    RemoveController(controller);
}

void GameCenterController::achievementViewControllerDidFinish(
    const std::shared_ptr<port::ui::ViewController>& controller)
{
    RemoveController(controller);
}

void GameCenterController::friendRequestComposeViewControllerDidFinish(
    const std::shared_ptr<port::ui::ViewController>& controller)
{
    RemoveController(controller);
}
