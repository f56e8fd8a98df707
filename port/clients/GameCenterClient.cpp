/*
 * Answers game-service calls from a JSON script and local records, with no network. A load reads
 * its script member at once, then either posts the answer to the main thread or parks it until
 * AnswerHeld repeats the load. Each reply passes through a chain of wrapped handlers: raw list,
 * typed records, then, for achievements and leaderboards, a merge with what GameCenterRecords
 * kept. Reports take the opposite way and write to those records only if the player is
 * authenticated when their turn runs. One shared state holds the script, handler and parked loads
 * under a non-recursive mutex, so handlers are called with it released.
 */
#include "port/clients/GameCenterClient.h"

#include "port/app/MainThreadQueue.h"
#include "port/clients/CallRecorder.h"
#include "port/clients/ClientScript.h"
#include "port/clients/GameCenterRecords.h"
#include "port/clients/GameCenterScreen.h"
#include "port/clients/LazyScript.h"
#include "port/core/JsonNumber.h"
#include "port/core/Settings.h"

#include <algorithm>
#include <json/json.h>

#include <atomic>
#include <cstdio>
#include <mutex>

namespace port {

namespace {

// Codes for the errors made here; an error written in the script brings its own code.
constexpr int kCancelledCode = 2;
constexpr int kCommunicationsCode = 3;
constexpr int kNotAuthenticatedCode = 6;

using ListDelivery = std::function<void(const Json::Value* list, const GameCenterClient::Error& error)>;

// A load whose script member said pending. It keeps the member's name rather than its value, so
// that the retry reads the script afresh.
struct HeldLoad {
    std::string member;
    ListDelivery deliver;
};

// The mutex guards the script, the handler and the held loads. The authenticated flag is atomic,
// so IsLocalPlayerAuthenticated can read it without the lock.
struct GameCenterState {
    std::mutex mutex;
    LazyScript script{"game_center_script", "GameCenterClient"};
    std::atomic<bool> authenticated{false};
    GameCenterClient::AuthenticateHandler handler;
    std::vector<HeldLoad> held;
};

GameCenterState& SharedGameCenter()
{
    // Allocated once and never deleted, so a call made while other static objects are being
    // destroyed at exit still finds a live mutex and script.
    static GameCenterState* state = new GameCenterState();
    return *state;
}

// Call with the mutex held.
const Json::Value& ScriptLocked()
{
    // Returns a reference into the shared script, which SetScript or Restart may replace; use or
    // copy it before releasing the mutex.
    return SharedGameCenter().script.Get();
}

// Returns a copy made under the lock, so callers can walk the value while the script changes. It
// takes the mutex itself: calling it with the mutex held would deadlock.
Json::Value ScriptMember(const char* member)
{
    std::lock_guard<std::mutex> lock(SharedGameCenter().mutex);
    return ClientScript::Member(ScriptLocked(), member);
}

// Expects an object, as Load checks first; on a const object a missing "code" or "description"
// reads as null instead of being added.
GameCenterError ErrorOf(const Json::Value& error)
{
    return GameCenterError{ClientScript::Code(error["code"], 0), ClientScript::TextOf(error["description"])};
}

// Answers a load from the script's member on a later turn, or holds it.
void Load(const std::string& member, ListDelivery deliver)
{
    // The answer is fixed here, at the time of the call: a script set before the posted turn runs
    // does not change it.
    const Json::Value answer = ScriptMember(member.c_str());
    if (ClientScript::Flag(ClientScript::Member(answer, "pending"))) {
        std::lock_guard<std::mutex> lock(SharedGameCenter().mutex);
        SharedGameCenter().held.push_back(HeldLoad{member, std::move(deliver)});
        return;
    }
    // Answer and delivery are captured by copy because this function has returned by the time they
    // are used. The list pointer handed on is valid only during the delivery call.
    MainThreadQueue::Post([answer, deliver] {
        const Json::Value& error = ClientScript::Member(answer, "error");
        if (error.isObject()) {
            deliver(nullptr, ErrorOf(error));
            return;
        }
        // Anything that is neither pending, an error nor an array counts as success with no
        // entries. So a missing "friends" gives an empty list, and so does the object in "reset":
        // {}.
        static const Json::Value empty(Json::arrayValue);
        deliver(answer.isArray() ? &answer : &empty, std::nullopt);
    });
}

// Reads every entry of a delivered list with `read`, then hands the list or the error on.
template <class Record, class Handler> ListDelivery Reading(Record (*read)(const Json::Value& entry), Handler handler)
{
    return [read, handler](const Json::Value* list, const GameCenterClient::Error& error) {
        if (!handler)
            return;
        if (!list) {
            handler(nullptr, error);
            return;
        }
        std::vector<Record> records;
        for (const Json::Value& entry : *list)
            records.push_back(read(entry));
        handler(&records, error);
    };
}

std::string ReadId(const Json::Value& entry)
{
    return ClientScript::TextOf(entry);
}

GameCenterPlayer ReadPlayer(const Json::Value& entry)
{
    return GameCenterPlayer{ClientScript::TextOf(ClientScript::Member(entry, "playerID")),
                            ClientScript::TextOf(ClientScript::Member(entry, "displayName")),
                            ClientScript::Flag(ClientScript::Member(entry, "isFriend"))};
}

GameCenterAchievementDescription ReadDescription(const Json::Value& entry)
{
    return GameCenterAchievementDescription{ClientScript::TextOf(ClientScript::Member(entry, "identifier")),
                                            ClientScript::LocalizedTitle(entry)};
}

GameCenterAchievement ReadAchievement(const Json::Value& entry)
{
    const Json::Value& percent = ClientScript::Member(entry, "percentComplete");
    // A percentage that does not read as a number becomes 0 and the achievement stays in the list;
    // the score in ReadLeaderboard is treated the same way.
    return GameCenterAchievement{ClientScript::TextOf(ClientScript::Member(entry, "identifier")),
                                 JsonNumber::Real(percent).value_or(0.0)};
}

GameCenterLeaderboard ReadLeaderboard(const Json::Value& entry)
{
    const Json::Value& score = ClientScript::Member(entry, "score");
    return GameCenterLeaderboard{ClientScript::TextOf(ClientScript::Member(entry, "category")),
                                 ClientScript::LocalizedTitle(entry),
                                 JsonNumber::WholeInteger(score, "score").value_or(0)};
}

// The service's sign-in view goes away by itself when done.
std::shared_ptr<GameCenterScreen> MakeSignInView()
{
    auto view = std::make_shared<GameCenterScreen>(GameCenterScreen::Kind::SignIn);
    view->SetDidFinish([](GameCenterScreen& screen) { screen.Dismiss(true, [] {}); });
    return view;
}

// Tells the authentication handler the script's state on a later turn.
void DeliverAuthentication()
{
    // The state is read when the turn runs, not when it is posted, so two quick changes may both
    // be reported with the later state.
    MainThreadQueue::Post([] {
        const std::string state = ClientScript::TextOf(ScriptMember("authentication"));
        // Stored before the handler is called, so a handler that asks IsLocalPlayerAuthenticated
        // gets the new answer. It is stored even when no handler is set.
        SharedGameCenter().authenticated.store(state == "authenticated");
        GameCenterClient::AuthenticateHandler handler;
        {
            std::lock_guard<std::mutex> lock(SharedGameCenter().mutex);
            // The handler is copied out and called after the lock ends; it may then start loads or
            // set another handler, which lock the same mutex.
            handler = SharedGameCenter().handler;
        }
        if (!handler)
            return;
        // Only "signInView" brings a view and only "refused" an error. "authenticated" and every
        // other state arrive as two empty arguments, so the handler has to ask
        // IsLocalPlayerAuthenticated to tell them apart.
        if (state == "signInView")
            handler(MakeSignInView(), std::nullopt);
        else if (state == "refused")
            handler(nullptr, GameCenterError{kCancelledCode, "The operation was cancelled by the user."});
        else
            handler(nullptr, std::nullopt);
    });
}

// Keeps a report of the authenticated local player with `keep` on a later turn; the
// completion follows, with an error when the player is not authenticated or the report
// could not be kept.
void KeepReport(std::function<bool(const std::string& playerId)> keep, GameCenterClient::CompletionHandler handler)
{
    // Authentication and player id are both looked up on the later turn, so a report made just
    // before sign-in completes can still be kept. A true result from `keep` also covers a value
    // that did not beat the kept one: the completion then carries no error though nothing was
    // written.
    MainThreadQueue::Post([keep, handler] {
        GameCenterClient::Error error;
        if (!GameCenterClient::IsLocalPlayerAuthenticated())
            error = GameCenterError{kNotAuthenticatedCode, "The local player has not been authenticated."};
        else if (!keep(GameCenterClient::LocalPlayerId()))
            error = GameCenterError{kCommunicationsCode, "The report could not be kept."};
        if (handler)
            handler(error);
    });
}

// The title of the script list's entry whose `key` is `id`; `id` itself when none is.
std::string ScriptTitle(const char* list, const char* key, const std::string& id)
{
    // A copy of the whole list is taken for each lookup. The first matching entry wins when an id
    // appears twice.
    const Json::Value entries = ScriptMember(list);
    if (entries.isArray()) {
        for (const Json::Value& entry : entries) {
            if (ClientScript::TextOf(ClientScript::Member(entry, key)) == id)
                return ClientScript::LocalizedTitle(entry);
        }
    }
    return id;
}

// The leaderboards with the local player's kept best scores where they are higher.
GameCenterClient::LeaderboardsHandler WithKeptScores(GameCenterClient::LeaderboardsHandler handler)
{
    // An empty handler is passed on as empty instead of being wrapped, so the check in Reading
    // still sees it and skips reading the records.
    if (!handler)
        return handler;
    return [handler](const std::vector<GameCenterLeaderboard>* leaderboards, const GameCenterClient::Error& error) {
        if (!leaderboards) {
            handler(nullptr, error);
            return;
        }
        const GameCenterRecords::Player kept = GameCenterRecords::Load(GameCenterClient::LocalPlayerId());
        // The delivered list is const, so the scores are raised in a copy. With 1200 in the
        // script, a kept 1500 gives 1500 and a kept 900 leaves 1200. A kept category that the list
        // lacks is not added, unlike a kept achievement.
        std::vector<GameCenterLeaderboard> merged = *leaderboards;
        for (GameCenterLeaderboard& leaderboard : merged) {
            const auto best = kept.bestScores.find(leaderboard.category);
            if (best != kept.bestScores.end())
                leaderboard.score = std::max(leaderboard.score, best->second);
        }
        handler(&merged, error);
    };
}

// The player's achievements with the kept percentages where they are higher, and those
// kept that the list lacks.
GameCenterClient::AchievementsHandler WithKeptAchievements(GameCenterClient::AchievementsHandler handler)
{
    if (!handler)
        return handler;
    return [handler](const std::vector<GameCenterAchievement>* achievements, const GameCenterClient::Error& error) {
        if (!achievements) {
            handler(nullptr, error);
            return;
        }
        std::vector<GameCenterAchievement> merged = *achievements;
        // The loop binds to a member of the temporary that Load returns, which keeps the whole
        // temporary alive until the loop ends. With 17 at 50 in the script and 17 at 100 and 18 at
        // 20 kept, the result is 17 at 100 followed by 18 at 20.
        for (const auto& [identifier, percent] :
             GameCenterRecords::Load(GameCenterClient::LocalPlayerId()).percentages) {
            // A lambda cannot portably capture a structured binding by its plain name in C++17,
            // hence the explicit reference capture.
            auto same =
                std::find_if(merged.begin(), merged.end(), [&identifier = identifier](const GameCenterAchievement& a) {
                    return a.identifier == identifier;
                });
            if (same == merged.end())
                merged.push_back(GameCenterAchievement{identifier, percent});
            else
                same->percentComplete = std::max(same->percentComplete, percent);
        }
        handler(&merged, error);
    };
}

} // namespace

CallRecorder& GameCenterClient::Recorder()
{
    static CallRecorder recorder("GameCenterClient");
    return recorder;
}

bool GameCenterClient::IsAvailable()
{
    return Settings::GetBool("game_center_available", false);
}

void GameCenterClient::SetAuthenticateHandler(AuthenticateHandler handler)
{
    // Recorded at the call, before anything is known of the outcome; the other recorded calls do
    // the same.
    Recorder().Record("authenticate");
    {
        std::lock_guard<std::mutex> lock(SharedGameCenter().mutex);
        SharedGameCenter().handler = std::move(handler);
    }
    DeliverAuthentication();
}

bool GameCenterClient::IsLocalPlayerAuthenticated()
{
    return SharedGameCenter().authenticated.load();
}

std::string GameCenterClient::LocalPlayerId()
{
    return ClientScript::TextOf(ClientScript::Member(ScriptMember("localPlayer"), "playerID"));
}

std::string GameCenterClient::LocalPlayerDisplayName()
{
    return ClientScript::TextOf(ClientScript::Member(ScriptMember("localPlayer"), "displayName"));
}

void GameCenterClient::LoadFriends(FriendsHandler handler)
{
    Recorder().Record("load friends");
    Load("friends", Reading(&ReadId, std::move(handler)));
}

void GameCenterClient::LoadPlayers(const std::vector<std::string>& ids, PlayersHandler handler)
{
    // The ids go only into the record. The answer is the script's whole "players" list, whichever
    // ids were asked for.
    Recorder().Record("load players", ClientScript::Joined(ids));
    Load("players", Reading(&ReadPlayer, std::move(handler)));
}

void GameCenterClient::LoadAchievementDescriptions(DescriptionsHandler handler)
{
    Recorder().Record("load achievement descriptions");
    Load("achievementDescriptions", Reading(&ReadDescription, std::move(handler)));
}

void GameCenterClient::LoadAchievements(AchievementsHandler handler)
{
    Recorder().Record("load achievements");
    // The merge is the inner handler: Reading first turns the JSON into records, and the kept
    // percentages are laid over those.
    Load("achievements", Reading(&ReadAchievement, WithKeptAchievements(std::move(handler))));
}

void GameCenterClient::LoadLeaderboards(LeaderboardsHandler handler)
{
    Recorder().Record("load leaderboards");
    Load("leaderboards", Reading(&ReadLeaderboard, WithKeptScores(std::move(handler))));
}

void GameCenterClient::ResetAchievements(CompletionHandler handler)
{
    Recorder().Record("reset achievements");
    // Takes the raw delivery without Reading, as only success or failure matters. The kept
    // achievements are forgotten before the completion runs, and an error in the script leaves
    // them untouched.
    Load("reset", [handler](const Json::Value*, const Error& error) {
        if (!error)
            GameCenterRecords::ForgetAchievements(LocalPlayerId());
        if (handler)
            handler(error);
    });
}

void GameCenterClient::ReportScore(const std::string& category, int64_t value, int64_t /*context*/,
                                   CompletionHandler handler)
{
    Recorder().Record("report score", category + " " + std::to_string(value));
    KeepReport([category,
                value](const std::string& playerId) { return GameCenterRecords::KeepScore(playerId, category, value); },
               std::move(handler));
}

void GameCenterClient::ReportAchievement(const std::string& identifier, double percentComplete,
                                         CompletionHandler handler)
{
    char percent[32];
    // "%g" drops trailing zeros and rounds to six significant digits: 50.0 is recorded as "50" and
    // 33.3333333 as "33.3333". The kept value is the unrounded double.
    std::snprintf(percent, sizeof percent, "%g", percentComplete);
    Recorder().Record("report achievement", identifier + " " + percent);
    KeepReport(
        [identifier, percentComplete](const std::string& playerId) {
            return GameCenterRecords::KeepAchievement(playerId, identifier, percentComplete);
        },
        std::move(handler));
}

std::vector<GameCenterLeaderboard> GameCenterClient::KeptScores()
{
    std::vector<GameCenterLeaderboard> scores;
    // The records are a sorted map with string keys, so the order is that of text: category "10"
    // comes before "2". The answer is returned directly, with no later turn and no entry in the
    // recorder.
    for (const auto& [category, score] : GameCenterRecords::Load(LocalPlayerId()).bestScores)
        scores.push_back(GameCenterLeaderboard{category, ScriptTitle("leaderboards", "category", category), score});
    return scores;
}

std::vector<GameCenterKeptAchievement> GameCenterClient::KeptAchievements()
{
    std::vector<GameCenterKeptAchievement> achievements;
    for (const auto& [identifier, percent] : GameCenterRecords::Load(LocalPlayerId()).percentages)
        achievements.push_back(GameCenterKeptAchievement{
            identifier, ScriptTitle("achievementDescriptions", "identifier", identifier), percent});
    return achievements;
}

std::shared_ptr<GameCenterScreen>
GameCenterClient::MakeFriendRequestComposer(const std::vector<std::string>& recipients, const std::string& message)
{
    Recorder().Record("invite", message + "|" + ClientScript::Joined(recipients));
    // No finish handler is set here, unlike in MakeSignInView; the caller sets one and shows the
    // screen.
    auto composer = std::make_shared<GameCenterScreen>(GameCenterScreen::Kind::FriendRequest);
    composer->SetRecipients(recipients);
    composer->SetMessage(message);
    return composer;
}

void GameCenterClient::SetScript(const Json::Value& script)
{
    std::lock_guard<std::mutex> lock(SharedGameCenter().mutex);
    SharedGameCenter().script.Set(script);
}

void GameCenterClient::ChangeAuthentication(const std::string& state)
{
    {
        std::lock_guard<std::mutex> lock(SharedGameCenter().mutex);
        // Changes this one member in place and leaves the rest of the script as it was.
        SharedGameCenter().script.Get()["authentication"] = state;
    }
    DeliverAuthentication();
}

void GameCenterClient::AnswerHeld()
{
    std::vector<HeldLoad> held;
    {
        std::lock_guard<std::mutex> lock(SharedGameCenter().mutex);
        // The list is emptied under the lock and walked without it, because Load locks the mutex
        // again and puts a load that is still pending back into the shared list. Each load is thus
        // tried once per call.
        held.swap(SharedGameCenter().held);
    }
    for (HeldLoad& load : held)
        Load(load.member, std::move(load.deliver));
}

void GameCenterClient::Restart()
{
    std::lock_guard<std::mutex> lock(SharedGameCenter().mutex);
    SharedGameCenter().script.Forget();
    SharedGameCenter().authenticated = false;
    SharedGameCenter().handler = nullptr;
    // Held loads are dropped without their handlers being called. Work already posted is not
    // withdrawn: a posted load keeps its copied answer, and a posted authentication turn reads the
    // state afresh.
    SharedGameCenter().held.clear();
}

} // namespace port
