#include "tools/local_world/publisher/GameServiceScript.h"

#include "port/core/JsonText.h"
#include "port/fs/AtomicFile.h"
#include "tests/support/tables/AchievementFileRow.h"
#include "tests/support/tables/MinimumGameData.h"

namespace localworld {

namespace {

// By the leaderboard ids the game reports to.
constexpr const char* kLeaderboardTitles[] = {"Defence", "Stages", "One against one"};

Json::Value Leaderboards()
{
    Json::Value list(Json::arrayValue);
    int id = 0;
    for (const char* title : kLeaderboardTitles) {
        Json::Value leaderboard(Json::objectValue);
        leaderboard["category"] = std::to_string(id++);
        leaderboard["title"] = title;
        leaderboard["score"] = 0;
        list.append(leaderboard);
    }
    return list;
}

Json::Value AchievementDescriptions()
{
    Json::Value list(Json::arrayValue);
    for (const testsupport::AchievementFileRow& row : testsupport::MinimumGameData::AchievementRows()) {
        Json::Value description(Json::objectValue);
        description["identifier"] = std::to_string(row.id);
        description["title"] = row.name;
        list.append(description);
    }
    return list;
}

} // namespace

Json::Value GameServiceScript::Make()
{
    Json::Value script(Json::objectValue);
    script["localPlayer"]["playerID"] = "G:local";
    script["localPlayer"]["displayName"] = "Local player";
    script["authentication"] = "authenticated";
    script["leaderboards"] = Leaderboards();
    script["achievementDescriptions"] = AchievementDescriptions();
    return script;
}

bool GameServiceScript::Write(const std::string& folder, std::string* error)
{
    const std::string text = port::JsonText::Compact(Make()) + "\n";
    if (port::AtomicFile::WriteWhole(folder + "/" + kFileName, text.data(), text.size()))
        return true;
    *error = "the game service's script cannot be written in " + folder;
    return false;
}

} // namespace localworld
