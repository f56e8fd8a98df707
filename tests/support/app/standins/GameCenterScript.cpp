#include "tests/support/app/standins/GameCenterScript.h"

#include "port/app/MainThreadQueue.h"
#include "port/clients/CallRecorder.h"
#include "port/clients/GameCenterClient.h"
#include "port/core/Settings.h"

namespace testsupport {

namespace {

// Bounds RunTurns, so tasks that keep posting new ones cannot hang a test; what is left after 100
// passes stays queued.
constexpr int kMostTurns = 100;

bool StartsWith(const std::string& text, const char* prefix)
{
    return text.rfind(prefix, 0) == 0;
}

} // namespace

GameCenterScript::GameCenterScript()
{
    Apply();
    port::GameCenterClient::Recorder().Clear();
}

GameCenterScript::~GameCenterScript()
{
    // An empty object goes to the client here, not m_script, so nothing scripted by this object
    // outlives it.
    port::GameCenterClient::SetScript(Json::Value(Json::objectValue));
    port::GameCenterClient::Recorder().Clear();
    port::Settings::Set("game_center_available", "false");
}

void GameCenterScript::Available()
{
    port::Settings::Set("game_center_available", "true");
}

void GameCenterScript::SignsIn(const std::vector<int>& achievementIds, const std::vector<int>& leaderboardIds)
{
    Available();
    m_script["localPlayer"]["playerID"] = "G:me";
    m_script["localPlayer"]["displayName"] = "Me";
    m_script["authentication"] = "authenticated";
    m_script["achievementDescriptions"] = Descriptions(achievementIds);
    m_script["leaderboards"] = Leaderboards(leaderboardIds);
    Apply();
}

void GameCenterScript::Authentication(const std::string& state)
{
    m_script["authentication"] = state;
    Apply();
}

void GameCenterScript::AuthenticationChangesTo(const std::string& state)
{
    m_script["authentication"] = state;
    // No Apply here: the client gets the state directly, and m_script keeps it so that the next
    // Apply does not bring back the old one.
    port::GameCenterClient::ChangeAuthentication(state);
}

void GameCenterScript::Friends(const std::vector<std::string>& ids)
{
    Json::Value list(Json::arrayValue);
    for (const std::string& id : ids)
        list.append(id);
    m_script["friends"] = list;
    Apply();
}

void GameCenterScript::Players(const Json::Value& players)
{
    m_script["players"] = players;
    Apply();
}

void GameCenterScript::Achievements(const Json::Value& achievements)
{
    m_script["achievements"] = achievements;
    Apply();
}

void GameCenterScript::LoadError(const std::string& member, int code, const std::string& description)
{
    // A fresh object drops an earlier list or hold. It is also needed because JsonCpp does not
    // accept string keys on an array, which "friends" may already be.
    m_script[member] = Json::Value(Json::objectValue);
    m_script[member]["error"]["code"] = code;
    m_script[member]["error"]["description"] = description;
    Apply();
}

void GameCenterScript::Hold(const std::string& member)
{
    Json::Value held(Json::objectValue);
    held["pending"] = true;
    m_script[member] = held;
    Apply();
}

void GameCenterScript::Release(const std::string& member, const Json::Value& answer)
{
    m_script[member] = answer;
    // The new answer has to be in the script before AnswerHeld, since until then the member still
    // says pending.
    Apply();
    port::GameCenterClient::AnswerHeld();
}

void GameCenterScript::RunTurns()
{
    for (int turn = 0; turn < kMostTurns && port::MainThreadQueue::HasPending(); ++turn)
        port::MainThreadQueue::RunPending();
}

std::vector<std::string> GameCenterScript::Calls() const
{
    return port::GameCenterClient::Recorder().Calls();
}

std::vector<std::string> GameCenterScript::Reports() const
{
    std::vector<std::string> reports;
    // Works by exclusion: a call of a new kind counts as a report unless its text begins with
    // "load".
    for (const std::string& call : Calls())
        if (!StartsWith(call, "load") && call != "authenticate")
            reports.push_back(call);
    return reports;
}

// Id 2 gives category "2", title "Board 2" and score 200; id 0 scores 0.
Json::Value GameCenterScript::Leaderboards(const std::vector<int>& ids)
{
    Json::Value list(Json::arrayValue);
    for (int id : ids) {
        Json::Value board(Json::objectValue);
        board["category"] = std::to_string(id);
        board["title"] = "Board " + std::to_string(id);
        board["score"] = 100 * id;
        list.append(board);
    }
    return list;
}

Json::Value GameCenterScript::Descriptions(const std::vector<int>& ids)
{
    Json::Value list(Json::arrayValue);
    for (int id : ids) {
        Json::Value description(Json::objectValue);
        description["identifier"] = std::to_string(id);
        description["title"] = "Achievement " + std::to_string(id);
        list.append(description);
    }
    return list;
}

void GameCenterScript::Apply()
{
    port::GameCenterClient::SetScript(m_script);
}

} // namespace testsupport
