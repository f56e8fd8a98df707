/*
 * Assembles the sample data set as a list of relative paths and bytes. Files() starts from the
 * tables that Tables() returns, then appends the mission, shop, upgrade and offer files, the
 * battle maps and the two text files. The row functions are the source of these contents, and one
 * feeds another: ItemRows() reads ItemShopRows(), so a change to the shop's prices also moves the
 * items' values. No function here keeps state between calls.
 */
#include "tests/support/tables/SampleGameData.h"

#include "tests/support/tables/CharacterFileRow.h"
#include "tests/support/tables/DailyMissionFiles.h"
#include "tests/support/tables/ItemFileRow.h"
#include "tests/support/tables/ItemShopContentsFile.h"
#include "tests/support/tables/ItemUpgradeTableFile.h"
#include "tests/support/tables/MapFileWriter.h"
#include "tests/support/tables/MinimumGameData.h"
#include "tests/support/tables/SampleCampaign.h"
#include "tests/support/tables/SampleLanguageXml.h"
#include "tests/support/tables/SampleTexts.h"
#include "tests/support/tables/SpecialOfferTableFile.h"
#include "tests/support/tables/TextTableDocument.h"

#include <algorithm>

namespace testsupport {

namespace {

constexpr int kItemKinds = 7;
constexpr int kUpgradeLevels = 5;
// The flyers' attacks (1 throw, 2 dive, 4 drop) where the minimum set leaves none: a flyer
// without one stops over the first unit it meets and stays there, out of reach.
constexpr int kThrow = 1;
constexpr int kDive = 2;
constexpr int kDrop = 4;
// Pairs of character id and attack type, matched by id in CharacterRows(). A pair whose id the
// minimum set lacks has no effect, and a listed id takes this attack whatever its row held before.
constexpr std::pair<int, int> kFlyerAttacks[] = {{8, kDive},   {9, kThrow}, {20, kDive},
                                                 {21, kThrow}, {22, kDrop}, {23, kDive}};

SampleDataFile TableFile(const TableFixtureFile& table)
{
    return {table.RelativePath(), table.Bytes()};
}

template <class Row> TableFixtureFile TableOf(const std::vector<Row>& rows)
{
    TableFixtureFile file = TableFixtureFile::Of<Row>();
    for (const Row& row : rows)
        file.Add(row);
    return file;
}

} // namespace

MinimumGameData SampleGameData::Tables()
{
    MinimumGameData tables;
    // A table that is found is replaced whole and in its place, so the set keeps its order and its
    // other tables. One that Find() does not return is skipped silently, not added.
    if (TableFixtureFile* stages = tables.Find(StageFileRow::kName))
        *stages = TableOf(SampleGameData::StageRows());
    if (TableFixtureFile* waves = tables.Find(WaveFileRow::kName))
        *waves = TableOf(SampleGameData::WaveRows());
    if (TableFixtureFile* items = tables.Find(ItemFileRow::kName))
        *items = TableOf(SampleGameData::ItemRows());
    if (TableFixtureFile* characters = tables.Find(CharacterFileRow::kName))
        *characters = TableOf(SampleGameData::CharacterRows());
    return tables;
}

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
    // A code that SampleTexts does not know gives the English table, not an error.
    TextTableDocument table;
    for (const auto& [key, value] : SampleTexts::Table(language))
        table.Add(key, value);
    return table.Document();
}

std::string SampleGameData::TipTable(const std::string& language)
{
    TextTableDocument tips;
    // Looping directly over the member keeps the whole temporary from Words() alive to the loop's
    // end. Going through an accessor that returns a reference would not do so before C++23.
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
    // Levels 1 to 5 get the rates 800, 700, 600, 500 and 400 and the blue bases 10, 20, 30, 40 and
    // 50. The rate reaches 0 at level 9, which limits how far this formula can be extended.
    std::vector<ItemUpgradeFileRow> rows;
    // Priced in blue alone: the upgrade button shows one price, the leaf one when both are set.
    for (int level = 1; level <= kUpgradeLevels; ++level)
        rows.push_back(ItemUpgradeTableFile::Row(level, 900 - 100 * level, 10 * level, 0, 1000));
    return rows;
}

std::vector<SpecialOfferFileRow> SampleGameData::SpecialOfferRows()
{
    // The PET_INFO rows of language.xml use the same type constant, so offer and translated name
    // stay with one pet if the type changes.
    SpecialOfferFileRow pet = SpecialOfferTableFile::Offer(kSamplePetType, kSamplePetType, kSamplePetBluePrice, 0);
    pet.characterIndex = MinimumGameData::kFirstPet;
    pet.title = "Companion pet";
    pet.text = "A pet that walks beside the hero in battle.";
    return {pet};
}

std::vector<StageFileRow> SampleGameData::StageRows()
{
    return SampleCampaign::StageRows();
}

std::vector<WaveFileRow> SampleGameData::WaveRows()
{
    return SampleCampaign::WaveRows();
}

std::vector<ItemFileRow> SampleGameData::ItemRows()
{
    std::vector<ItemFileRow> rows = MinimumGameData::ItemRows();
    // An item is valued by the shop entry with its kind and index; an item without an entry keeps
    // the minimum set's value. With blue prices of 300 and 240 the value is 120, and a sale at
    // twice the value pays 240, no more than the cheaper purchase.
    for (const ItemShopFileRow& entry : ItemShopRows()) {
        for (ItemFileRow& item : rows) {
            if (item.kind == entry.kind && item.index == entry.itemIndex)
                item.baseValue = std::min(entry.bluePrice, entry.armyBluePrice) / 2;
        }
    }
    return rows;
}

std::vector<CharacterFileRow> SampleGameData::CharacterRows()
{
    std::vector<CharacterFileRow> rows = MinimumGameData::CharacterRows();
    for (CharacterFileRow& row : rows) {
        for (const auto& [id, attackType] : kFlyerAttacks) {
            if (row.id == id)
                row.attackType = attackType;
        }
    }
    return rows;
}

std::vector<SampleDataFile> SampleGameData::Files()
{
    std::vector<SampleDataFile> files;
    // Kept in a local so that the tables outlive the loop below, even if Files() hands back a
    // reference into them.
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
    // The maps come from the same campaign as the stage and wave rows in Tables(), so the three
    // must change together.
    for (const auto& [name, map] : SampleCampaign::Maps())
        files.push_back({"map/" + name, map.Bytes()});
    // The path names the English table, so this relies on TextTable() defaulting to "en".
    files.push_back({kTextTablePath, TextTable()});
    files.push_back({SampleLanguageXml::kPath, SampleLanguageXml::Document()});
    return files;
}

} // namespace testsupport
