// gen_game_data: writes the consistent minimum set of game tables into a save folder, and a
// map file (a ground piece, both bases, one decoration) for every stage record.
//   gen_game_data SAVE_FOLDER
//   gen_game_data --home HOME      (the save folder HOME/Library/Caches/glimmerfolk)

#include "tests/support/tables/MapFileWriter.h"
#include "tests/support/tables/MinimumGameData.h"

#include <cstdio>
#include <filesystem>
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

    const testsupport::MinimumGameData data;
    for (const testsupport::TableFixtureFile& file : data.Files()) {
        std::string error;
        if (!file.WriteInto(saveFolder, &error)) {
            std::fprintf(stderr, "gen_game_data : %s\n", error.c_str());
            return 1;
        }
        std::printf("%s %d records %zu bytes\n", file.RelativePath().c_str(), file.RecordCount(), file.Bytes().size());
    }
    const testsupport::MapFileWriter map = testsupport::MapFileWriter::StandardMap();
    for (const std::string& mapName : testsupport::MinimumGameData::MapNames()) {
        std::string error;
        if (!map.WriteInto(saveFolder, mapName, &error)) {
            std::fprintf(stderr, "gen_game_data : %s\n", error.c_str());
            return 1;
        }
        std::printf("map/%s %zu bytes\n", mapName.c_str(), map.Bytes().size());
    }
    return 0;
}
