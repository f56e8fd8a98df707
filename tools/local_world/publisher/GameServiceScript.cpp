/*
 * Builds one JSON value describing a signed-in player, leaderboards and achievements, and saves it
 * as a text file in a given folder. Make assembles the value from a constant title table and the
 * test-support tables; Write turns that value into text and passes it to the atomic writer in a
 * single call. Nothing is kept between calls, so each one builds the value afresh.
 */
#include "tools/local_world/publisher/GameServiceScript.h"

#include "port/core/JsonText.h"
#include "port/fs/AtomicFile.h"
#include "tests/support/tables/AchievementFileRow.h"
#include "tests/support/tables/MinimumGameData.h"
#include "tests/support/tables/SampleTexts.h"

#include <map>

namespace localworld {

namespace {

struct LeaderboardTitle {
    const char* english;
    const char* french;
    const char* german;
    const char* italian;
};

// By the leaderboard ids the game reports to.
constexpr LeaderboardTitle kLeaderboardTitles[] = {
    {"Defence", "Défense", "Verteidigung", "Difesa"},
    {"Stages", "Étapes", "Etappen", "Tappe"},
    {"One against one", "Un contre un", "Eins gegen eins", "Uno contro uno"},
};

// The category is the row's position as a string: "0" for the first row, "1" and "2" for the next.
// Moving a row in the table therefore changes the id its titles belong to.
Json::Value Leaderboards()
{
    Json::Value list(Json::arrayValue);
    int id = 0;
    for (const LeaderboardTitle& title : kLeaderboardTitles) {
        Json::Value leaderboard(Json::objectValue);
        leaderboard["category"] = std::to_string(id++);
        leaderboard["title"] = title.english;
        leaderboard["localizedTitles"]["fr"] = title.french;
        leaderboard["localizedTitles"]["de"] = title.german;
        leaderboard["localizedTitles"]["it"] = title.italian;
        leaderboard["score"] = 0;
        list.append(leaderboard);
    }
    return list;
}

// Each achievement titled by its name in the sample texts of every language the game offers.
Json::Value AchievementDescriptions()
{
    // Loaded once per language before the rows are walked, so the words are not fetched again for
    // each achievement.
    std::map<std::string, testsupport::SampleTextWords> words;
    for (const std::string& language : testsupport::SampleTexts::OfferedLanguages())
        words[language] = testsupport::SampleTexts::Words(language);
    Json::Value list(Json::arrayValue);
    for (const testsupport::AchievementFileRow& row : testsupport::MinimumGameData::AchievementRows()) {
        Json::Value description(Json::objectValue);
        description["identifier"] = std::to_string(row.id);
        description["title"] = row.name;
        for (const auto& [language, itsWords] : words) {
            // The id doubles as the index into a language's achievements. A negative id becomes a
            // huge number here, but the sign test below keeps it from being used. An id past the
            // end of the list leaves that language out, and the plain "title" remains.
            const size_t id = static_cast<size_t>(row.id);
            if (language != "en" && row.id >= 0 && id < itsWords.achievements.size())
                description["localizedTitles"][language] = itsWords.achievements[id].name;
        }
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

// `error` must point to a string: it is written on failure only and left untouched on success.
bool GameServiceScript::Write(const std::string& folder, std::string* error)
{
    const std::string text = port::JsonText::Compact(Make()) + "\n";
    if (port::AtomicFile::WriteWhole(folder + "/" + kFileName, text.data(), text.size()))
        return true;
    *error = "the game service's script cannot be written in " + folder;
    return false;
}

} // namespace localworld
