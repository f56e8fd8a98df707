#include "tests/support/tables/SampleGameData.h"

#include "tests/support/tables/DailyMissionFiles.h"
#include "tests/support/tables/ItemShopContentsFile.h"
#include "tests/support/tables/ItemUpgradeTableFile.h"
#include "tests/support/tables/MapFileWriter.h"
#include "tests/support/tables/MinimumGameData.h"
#include "tests/support/tables/SampleLanguageXml.h"
#include "tests/support/tables/SampleTexts.h"
#include "tests/support/tables/SpecialOfferTableFile.h"
#include "tests/support/tables/TextTableDocument.h"

#include <iterator>

namespace testsupport {

namespace {

constexpr int kItemKinds = 7;
constexpr int kUpgradeLevels = 5;
// The first world's second stage: enemies 12, 13 and 12 come once each, 3, 8 and 13 seconds in.
constexpr int kWavedWorld = 0;
constexpr int kWavedStage = 1;
constexpr int kStageEnemies[] = {12, 13, 12};
constexpr int32_t kFirstEnemyMilliseconds = 3000;
constexpr int32_t kEnemyGapMilliseconds = 5000;
constexpr int32_t kFullStrength = 101010;

SampleDataFile TableFile(const TableFixtureFile& table)
{
    return {table.RelativePath(), table.Bytes()};
}

// The waves of the first world's stage that has none in the minimum tables.
std::vector<WaveFileRow> StageWaves()
{
    std::vector<WaveFileRow> waves;
    for (size_t i = 0; i < std::size(kStageEnemies); ++i) {
        WaveFileRow wave;
        wave.world = kWavedWorld;
        wave.stage = kWavedStage;
        wave.enemyCharacter = kStageEnemies[i];
        wave.strengthCode = kFullStrength;
        wave.repeatLimit = 1;
        wave.startTime = kFirstEnemyMilliseconds + kEnemyGapMilliseconds * static_cast<int32_t>(i);
        wave.interval = kEnemyGapMilliseconds;
        waves.push_back(wave);
    }
    return waves;
}

// The minimum tables, with those waves.
MinimumGameData Tables()
{
    MinimumGameData tables;
    if (TableFixtureFile* waves = tables.Find(WaveFileRow::kName)) {
        for (const WaveFileRow& wave : StageWaves())
            waves->Add(wave);
    }
    return tables;
}

} // namespace

std::vector<std::pair<std::string, std::string>> SampleGameData::StartupTexts()
{
    return {{"server_conn_err_sceneresult", kConnectionError},
            {"copyright_information", "Glimmerfolk %s"},
            {"copyright_information_debug", "Glimmerfolk %s test build %d"},
            {"login_cancel", "Sign-in cancelled."},
            {"logout_faild", "Sign-out failed."},
            {"Guest_name", "Guest"},
            {"temp_friends_1", "Helper One"},
            {"temp_friends_2", "Helper Two"},
            {"serv_msg_101", "The network is unstable."},
            {"network_fail_alert", "The network is not available."},
            {"serv_msg_000", "The request failed."},
            {"guestplay", "Play as a guest?"},
            {"patching_progress_balance", "Updating game data"},
            {"patching_progress_zip", "Unpacking"},
            {"patching_progress_attach", "Updating texts"}};
}

std::string SampleGameData::TextTable(const std::string& language)
{
    TextTableDocument table;
    for (const auto& [key, value] : SampleTexts::Table(language))
        table.Add(key, value);
    return table.Document();
}

std::string SampleGameData::TipTable(const std::string& language)
{
    TextTableDocument tips;
    for (const std::string& tip : SampleTexts::Words(language).tips)
        tips.AddUnnamed(tip);
    return tips.Document();
}

std::vector<ItemShopFileRow> SampleGameData::ItemShopRows()
{
    std::vector<ItemShopFileRow> rows;
    for (int kind = 0; kind < kItemKinds; ++kind)
        rows.push_back(ItemShopContentsFile::Row(kind + 1, kind, 0));
    return rows;
}

std::vector<ItemUpgradeFileRow> SampleGameData::ItemUpgradeRows()
{
    std::vector<ItemUpgradeFileRow> rows;
    // Priced in blue alone: the upgrade button shows one price, the leaf one when both are set.
    for (int level = 1; level <= kUpgradeLevels; ++level)
        rows.push_back(ItemUpgradeTableFile::Row(level, 900 - 100 * level, 10 * level, 0, 1000));
    return rows;
}

std::vector<SpecialOfferFileRow> SampleGameData::SpecialOfferRows()
{
    SpecialOfferFileRow pet = SpecialOfferTableFile::Offer(kSamplePetType, kSamplePetType, kSamplePetBluePrice, 0);
    pet.characterIndex = MinimumGameData::kFirstPet;
    pet.title = "Companion pet";
    pet.text = "A pet that walks beside the hero in battle.";
    return {pet};
}

std::vector<WaveFileRow> SampleGameData::WaveRows()
{
    std::vector<WaveFileRow> rows = MinimumGameData::WaveRows();
    for (const WaveFileRow& wave : StageWaves())
        rows.push_back(wave);
    return rows;
}

std::vector<SampleDataFile> SampleGameData::Files()
{
    std::vector<SampleDataFile> files;
    const MinimumGameData tables = Tables();
    for (const TableFixtureFile& table : tables.Files())
        files.push_back(TableFile(table));
    const DailyMissionFiles board = DailyMissionFiles::StandardBoard();
    files.push_back(TableFile(board.Missions()));
    files.push_back(TableFile(board.LineRewards()));
    ItemShopContentsFile shop;
    for (const ItemShopFileRow& row : ItemShopRows())
        shop.Add(row);
    files.push_back({shop.RelativePath(), shop.Bytes()});
    ItemUpgradeTableFile upgrades;
    for (const ItemUpgradeFileRow& row : ItemUpgradeRows())
        upgrades.Add(row);
    files.push_back({upgrades.RelativePath(), upgrades.Bytes()});
    SpecialOfferTableFile offers;
    for (const SpecialOfferFileRow& row : SpecialOfferRows())
        offers.Add(row);
    files.push_back({offers.RelativePath(), offers.Bytes()});
    const std::string map = MapFileWriter::BattleMap().Bytes();
    for (const std::string& name : MinimumGameData::MapNames())
        files.push_back({"map/" + name, map});
    files.push_back({kTextTablePath, TextTable()});
    files.push_back({SampleLanguageXml::kPath, SampleLanguageXml::Document()});
    return files;
}

} // namespace testsupport
