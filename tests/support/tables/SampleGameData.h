#pragma once
// Every file the sample game data holds, as paths below a save folder and their bytes: the
// minimum table set with the sample campaign's stages and waves (SampleCampaign) and the
// sample items, the daily missions' tables, the item shop's contents, the item upgrade table,
// the special offers, a battle map per stage record, the English text table with the texts of
// every screen and the other languages' names of the tables' records ("language.xml").
// gen_game_data writes them; the local world packs them into its patch archives. No GoogleTest
// here.

#include "tests/support/tables/CharacterFileRow.h"
#include "tests/support/tables/ItemFileRow.h"
#include "tests/support/tables/ItemShopFileRow.h"
#include "tests/support/tables/ItemUpgradeFileRow.h"
#include "tests/support/tables/MinimumGameData.h"
#include "tests/support/tables/SpecialOfferFileRow.h"
#include "tests/support/tables/StageFileRow.h"
#include "tests/support/tables/WaveFileRow.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

struct SampleDataFile {
    std::string relativePath;
    std::string bytes;
};

class SampleGameData {
  public:
    static constexpr const char* kTextTablePath = "bin/string_en.xml";
    // The startup texts' "server_conn_err_sceneresult".
    static constexpr const char* kConnectionError = "Cannot reach the server.";
    // The one pet the pet shop and the special offers sell: its type and its price in blue.
    static constexpr int32_t kSamplePetType = 1;
    static constexpr int32_t kSamplePetBluePrice = 500;

    // The start-up scene's texts as (key, text), plain text without markup.
    static std::vector<std::pair<std::string, std::string>> StartupTexts();
    // A language's text table (SampleTexts::Table), English by default.
    static std::string TextTable(const std::string& language = "en");
    // A language's loading tips, "tip_<code>.xml".
    static std::string TipTable(const std::string& language);
    // The item shop's entries: one per item kind 0 to 6, of the kind's sample item (index
    // 0), with shop sequence number kind + 1.
    static std::vector<ItemShopFileRow> ItemShopRows();
    // The item upgrade table's rows for levels 1 to 5: rate 900 - 100 level, blue base 10
    // level, leaf base 2 level, bonus base 1000.
    static std::vector<ItemUpgradeFileRow> ItemUpgradeRows();
    // The special offers: the sample pet at its price.
    static std::vector<SpecialOfferFileRow> SpecialOfferRows();
    // The stage records and enemy waves of the sample campaign.
    static std::vector<StageFileRow> StageRows();
    static std::vector<WaveFileRow> WaveRows();
    // The minimum set's items, each valued at half the lowest blue price the shop lists for
    // it, so no sale (at most twice the value, at grade 3) pays more than a purchase costs.
    static std::vector<ItemFileRow> ItemRows();
    // The minimum set's characters, every flyer with an attack.
    static std::vector<CharacterFileRow> CharacterRows();
    // The minimum tables with the campaign's stages and waves, the sample items and characters.
    static MinimumGameData Tables();
    static std::vector<SampleDataFile> Files();
};

} // namespace testsupport
