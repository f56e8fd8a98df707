/*
 * Keeps scores and achievement percentages per player in one JSON file. Nothing is cached: every
 * call reads the whole file, and a change edits that tree and writes it all back. Two calls at the
 * same time could therefore lose one's change, which is why they belong on one thread.
 * PlayerMember gives readers and writers the same guarantee, an object to work on, whatever the
 * file held.
 */
#include "port/clients/GameCenterRecords.h"

#include "port/core/JsonNumber.h"
#include "port/core/JsonText.h"
#include "port/core/Paths.h"
#include "port/core/PlatformLog.h"
#include "port/fs/AtomicFile.h"
#include "port/fs/FileSystem.h"

#include <json/json.h>

#include <fstream>
#include <sstream>

namespace port {

namespace {

constexpr size_t kMaxRecordsBytes = 1024 * 1024;
constexpr const char* kScoresMember = "scores";
constexpr const char* kAchievementsMember = "achievements";

// The file's object; an empty one when there is no file, or when it does not read (then
// moved aside with a line).
Json::Value ReadRecords()
{
    Json::Value root(Json::objectValue);
    std::ifstream file(GameCenterRecords::Path(), std::ios::binary);
    if (!file)
        return root;
    std::ostringstream bytes;
    bytes << file.rdbuf();
    const std::string text = bytes.str();
    // The size is tested first, so an oversized text is never parsed. The object test matters
    // because a valid text such as [1] parses too, but cannot be indexed by player id.
    if (text.size() <= kMaxRecordsBytes && JsonText::Parse(text, &root) && root.isObject())
        return root;
    const std::string aside = FileSystem::SetAside(GameCenterRecords::Path(), ".damaged");
    const std::string line =
        std::string("GameCenterClient : [") + GameCenterRecords::kFileName + "] does not read; " +
        (aside.empty() ? "it cannot be moved aside" : "kept as " + aside.substr(aside.rfind('/') + 1));
    PlatformLog::Write(line.c_str());
    // A fresh object, because the failed parse may have left something else in `root`.
    return Json::Value(Json::objectValue);
}

bool WriteRecords(const Json::Value& root)
{
    const std::string text = JsonText::Compact(root) + "\n";
    FileSystem::CreateFolders(Paths::Home());
    if (AtomicFile::WriteWhole(GameCenterRecords::Path(), text.data(), text.size()))
        return true;
    PlatformLog::Write("GameCenterClient : the player's scores and achievements cannot be written");
    return false;
}

// The player's member of `kind` ("scores", "achievements"), made an object.
Json::Value& PlayerMember(Json::Value& root, const std::string& playerId, const char* kind)
{
    Json::Value& player = root[playerId];
    if (!player.isObject())
        player = Json::Value(Json::objectValue);
    Json::Value& member = player[kind];
    if (!member.isObject())
        member = Json::Value(Json::objectValue);
    return member;
}

} // namespace

std::string GameCenterRecords::Path()
{
    return Paths::Home() + "/" + kFileName;
}

GameCenterRecords::Player GameCenterRecords::Load(const std::string& playerId)
{
    Json::Value root = ReadRecords();
    Player player;
    const Json::Value& scores = PlayerMember(root, playerId, kScoresMember);
    for (const std::string& category : scores.getMemberNames()) {
        // An entry that does not read as a whole number is skipped, and the player's other scores
        // still load.
        if (const std::optional<int64_t> score = JsonNumber::WholeInteger(scores[category], "score"))
            player.bestScores[category] = *score;
    }
    const Json::Value& achievements = PlayerMember(root, playerId, kAchievementsMember);
    for (const std::string& identifier : achievements.getMemberNames()) {
        if (const std::optional<double> percent = JsonNumber::Real(achievements[identifier]))
            player.percentages[identifier] = *percent;
    }
    return player;
}

bool GameCenterRecords::KeepScore(const std::string& playerId, const std::string& category, int64_t value)
{
    Json::Value root = ReadRecords();
    Json::Value& scores = PlayerMember(root, playerId, kScoresMember);
    const std::optional<int64_t> best = JsonNumber::WholeInteger(scores[category], "score");
    // An equal or lower value counts as success without a write: with 1200 kept, 900 returns true
    // and leaves the file alone, while 1500 replaces it.
    if (best && *best >= value)
        return true;
    scores[category] = Json::Int64(value);
    return WriteRecords(root);
}

bool GameCenterRecords::KeepAchievement(const std::string& playerId, const std::string& identifier, double percent)
{
    Json::Value root = ReadRecords();
    Json::Value& achievements = PlayerMember(root, playerId, kAchievementsMember);
    const std::optional<double> highest = JsonNumber::Real(achievements[identifier]);
    // The same rule as for scores, so a percentage never goes down except through
    // ForgetAchievements. The value is not limited to 0 to 100 here.
    if (highest && *highest >= percent)
        return true;
    achievements[identifier] = percent;
    return WriteRecords(root);
}

bool GameCenterRecords::ForgetAchievements(const std::string& playerId)
{
    Json::Value root = ReadRecords();
    if (PlayerMember(root, playerId, kAchievementsMember).empty())
        return true;
    // Only the achievements go; the player's scores stay. The PlayerMember call above has made
    // sure that the player's entry is an object, which removeMember needs.
    root[playerId].removeMember(kAchievementsMember);
    return WriteRecords(root);
}

} // namespace port
