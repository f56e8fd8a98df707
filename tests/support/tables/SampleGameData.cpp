#include "tests/support/tables/SampleGameData.h"

#include "tests/support/tables/DailyMissionFiles.h"
#include "tests/support/tables/MapFileWriter.h"
#include "tests/support/tables/MinimumGameData.h"

namespace testsupport {

namespace {

constexpr int kSkills = 11;

SampleDataFile TableFile(const TableFixtureFile& table)
{
    return {table.RelativePath(), table.Bytes()};
}

} // namespace

std::string SampleGameData::TextTable()
{
    std::string text = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<RESOURCES>\n";
    for (int skill = 0; skill < kSkills; ++skill) {
        const std::string number = std::to_string(skill);
        text += "  <string name=\"skill_desc_" + number + "\">Skill " + number + " description</string>\n";
    }
    return text + "</RESOURCES>\n";
}

std::vector<SampleDataFile> SampleGameData::Files()
{
    std::vector<SampleDataFile> files;
    const MinimumGameData tables;
    for (const TableFixtureFile& table : tables.Files())
        files.push_back(TableFile(table));
    const DailyMissionFiles board = DailyMissionFiles::StandardBoard();
    files.push_back(TableFile(board.Missions()));
    files.push_back(TableFile(board.LineRewards()));
    const std::string map = MapFileWriter::BattleMap().Bytes();
    for (const std::string& name : MinimumGameData::MapNames())
        files.push_back({"map/" + name, map});
    files.push_back({kTextTablePath, TextTable()});
    return files;
}

} // namespace testsupport
