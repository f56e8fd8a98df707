// gen_game_data: writes the consistent minimum set of game tables into a save folder, and a
// battle map file (flat ground, the two bases) for every stage record, and the skill
// descriptions "skill_desc_0" ... "skill_desc_10" in the save folder's English text table
// when there is none yet.
//   gen_game_data SAVE_FOLDER
//   gen_game_data --home HOME      (the save folder HOME/Library/Caches/glimmerfolk)

#include "tests/support/tables/DailyMissionFiles.h"
#include "tests/support/tables/MapFileWriter.h"
#include "tests/support/tables/MinimumGameData.h"
#include "tests/support/tables/SampleGameData.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace {

int Usage()
{
    std::fprintf(stderr, "usage: gen_game_data SAVE_FOLDER | gen_game_data --home HOME\n");
    return 2;
}

// The target and every existing parent must be folders; otherwise nothing is written.
bool CheckTarget(const std::string& saveFolder)
{
    namespace fs = std::filesystem;
    std::error_code code;
    for (fs::path path = fs::absolute(saveFolder, code); !path.empty(); path = path.parent_path()) {
        if (fs::exists(path, code) && !fs::is_directory(path, code)) {
            std::fprintf(stderr, "gen_game_data : %s is not a folder; nothing written\n", path.string().c_str());
            return false;
        }
        if (path == path.parent_path())
            break;
    }
    return true;
}

bool WriteTables(const std::string& saveFolder)
{
    const testsupport::MinimumGameData data;
    for (const testsupport::TableFixtureFile& file : data.Files()) {
        std::string error;
        if (!file.WriteInto(saveFolder, &error)) {
            std::fprintf(stderr, "gen_game_data : %s\n", error.c_str());
            return false;
        }
        std::printf("%s %d records %zu bytes\n", file.RelativePath().c_str(), file.RecordCount(), file.Bytes().size());
    }
    std::string error;
    if (!testsupport::DailyMissionFiles::StandardBoard().WriteInto(saveFolder, &error)) {
        std::fprintf(stderr, "gen_game_data : %s\n", error.c_str());
        return false;
    }
    return true;
}

bool WriteMaps(const std::string& saveFolder)
{
    const testsupport::MapFileWriter map = testsupport::MapFileWriter::BattleMap();
    for (const std::string& mapName : testsupport::MinimumGameData::MapNames()) {
        std::string error;
        if (!map.WriteInto(saveFolder, mapName, &error)) {
            std::fprintf(stderr, "gen_game_data : %s\n", error.c_str());
            return false;
        }
        std::printf("map/%s %zu bytes\n", mapName.c_str(), map.Bytes().size());
    }
    return true;
}

bool WriteSkillTexts(const std::string& saveFolder)
{
    const std::string path = saveFolder + "/" + testsupport::SampleGameData::kTextTablePath;
    if (std::filesystem::exists(path))
        return true;
    std::ofstream file(path, std::ios::binary);
    file << testsupport::SampleGameData::TextTable();
    return static_cast<bool>(file);
}

} // namespace

int main(int argc, char** argv)
{
    std::string saveFolder;
    if (argc == 2 && std::string(argv[1]) != "--home")
        saveFolder = argv[1];
    else if (argc == 3 && std::string(argv[1]) == "--home")
        saveFolder = std::string(argv[2]) + "/Library/Caches/glimmerfolk";
    else
        return Usage();
    if (!CheckTarget(saveFolder))
        return 1;

    if (!WriteTables(saveFolder) || !WriteMaps(saveFolder))
        return 1;
    if (!WriteSkillTexts(saveFolder)) {
        std::fprintf(stderr, "gen_game_data : bin/string_en.xml could not be written\n");
        return 1;
    }
    return 0;
}
