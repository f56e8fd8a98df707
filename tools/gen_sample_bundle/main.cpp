// gen_sample_bundle: writes the sample application bundle the program runs against.
//   gen_sample_bundle [--publisher-url URL] BUNDLE_FOLDER
// The SDK's configuration list "corvanes_configuration.plist" names URL (by default the
// local world's configuration service) as the publisher's configuration service. Also: the opening logo ("logo.vt",
// sprite 184, animation 0) and its sheet "logo.png", drawn from simple shapes; the sound list and the tones it names;
// plain sheets of the number fonts, the currency bar and the start screen (sprites 162, 185, 159, 181) and the wait
// indicator's "loading" images; the particle set and the popup sheet; the battle's sets (sprites 0-4, 121, 152, 163,
// 164, 167) and the terrain's ground and water pictures; the lobby's camp, menu and interface sets, the equipment
// pages' set and the item popup sheet (sprites 131, 132, 203, 160, 161, 174); the achievement banner, story, movie and
// credit sets (sprites 176, 204, 168, 169, 171, 172) with a short opening, an ending that rolls the credits and the
// credit list; the game font (an installed DejaVu Sans Bold); the SDK's popup resources "CVPopupResources.bundle", the
// achievement and coupon pages' "CVAchievementResources.bundle" and "CVCouponResources.bundle"; the account screens'
// texts and spinner "CVSignResources.bundle"; the social hub's sheet and pet portraits (sprites 187, 189); the pet
// screens' and pets' sets (205, 206, 71-78), the item icons (154), the deck's portraits and the battle tutorial's set
// (157, 194), the lobby's menu bar and the hero's gender choice (179, 195), the options screen's frames in the shop's
// sheet (166) and the achievements screen's beside the banner's (176); the texts, tips, openings and stories of
// every language, and the lottery's first-time guide. Last, the placeholder boxes that the daily-mission board, the
// social hub, the battle's HUD and the result screen lay out larger get those sizes, every plain box of the sheets gets
// a label and the characters' boxes become figures; each other offered language gets copies of the sheets whose words
// differ, in its words, under "<code>/attach/" (what its language archive carries).

#include "port/graphics/FontLocator.h"
#include "tests/support/scripts/SampleBundleScripts.h"
#include "tests/support/sdk/SampleBannerResources.h"
#include "tests/support/sdk/SamplePopupResources.h"
#include "tests/support/sdk/SampleRewardResources.h"
#include "tests/support/sdk/SampleSignResources.h"
#include "tests/support/sdk/SampleSupportResources.h"
#include "tests/support/sdk/SdkConfigurationList.h"
#include "tests/support/sounds/SampleBundleSounds.h"
#include "tests/support/sprites/BattleSprites.h"
#include "tests/support/sprites/CinemaSpriteFixtures.h"
#include "tests/support/sprites/CoopSpriteFixtures.h"
#include "tests/support/sprites/EventSpriteFixtures.h"
#include "tests/support/sprites/LanguageSheets.h"
#include "tests/support/sprites/LobbySpriteFixtures.h"
#include "tests/support/sprites/ParticleSpriteFixture.h"
#include "tests/support/sprites/PetSpriteFixtures.h"
#include "tests/support/sprites/PopupSheet.h"
#include "tests/support/sprites/PopupSpriteFixtures.h"
#include "tests/support/sprites/ShopSpriteFixtures.h"
#include "tests/support/sprites/SocialCardSpriteFixtures.h"
#include "tests/support/sprites/SocialSpriteFixtures.h"
#include "tests/support/sprites/SpriteFixtureBundle.h"
#include "tests/support/sprites/SpriteFixtureSet.h"
#include "tests/support/sprites/SpriteSheet.h"
#include "tests/support/sprites/StageSelectSpriteFixtures.h"
#include "tests/support/sprites/StartupSpriteFixtures.h"
#include "tests/support/sprites/TerrainImageFixtures.h"
#include "tests/support/sprites/UiSpriteFixtures.h"
#include "tests/support/sprites/VtFixtureWriter.h"
#include "tests/support/tables/MapFileWriter.h"
#include "tests/support/tables/SampleGameData.h"
#include "tests/support/tables/SampleTexts.h"
#include "tools/gen_sample_bundle/AchievementSheet.h"
#include "tools/gen_sample_bundle/SheetLabeller.h"
#include "tools/gen_sample_bundle/StandInSheets.h"
#include "tools/gen_sample_bundle/SymbolResizer.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <system_error>

namespace {

constexpr const char* kGameFontFile = "PoetsenOne-Regular.otf";
constexpr const char* kDefaultPublisherUrl = "https://127.0.0.1:47018/div2";
constexpr const char* kUsage = "usage: gen_sample_bundle [--publisher-url URL] BUNDLE_FOLDER\n";
constexpr int kWidth = 320;
constexpr int kHeight = 160;

void Put(testsupport::SpriteSheet& sheet, int x, int y, uint8_t r, uint8_t g, uint8_t b)
{
    if (x < 0 || y < 0 || x >= sheet.width || y >= sheet.height)
        return;
    uint8_t* p = &sheet.rgba[(static_cast<size_t>(y) * sheet.width + x) * 4];
    p[0] = r;
    p[1] = g;
    p[2] = b;
    p[3] = 255;
}

// A sun over three hills and a bar underneath, on a transparent ground.
testsupport::SpriteSheet LogoSheet()
{
    testsupport::SpriteSheet sheet;
    sheet.width = kWidth;
    sheet.height = kHeight;
    sheet.rgba.assign(static_cast<size_t>(kWidth) * kHeight * 4, 0);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const int sx = x - 160, sy = y - 60;
            if (sx * sx + sy * sy < 40 * 40)
                Put(sheet, x, y, 240, 170, 40);
            for (int hill = 0; hill < 3; ++hill) {
                const int hx = x - (80 + hill * 80), hy = y - 125;
                if (hy < 0 && hx * hx + 4 * hy * hy < 70 * 70)
                    Put(sheet, x, y, 40, 120 + hill * 30, 80);
            }
            if (y >= 132 && y < 146 && x >= 20 && x < 300)
                Put(sheet, x, y, 30, 60, 110);
        }
    }
    return sheet;
}

testsupport::SpriteFixtureSet LogoSet()
{
    testsupport::SpriteFixtureSet set;
    set.images = {"logo.png"};
    testsupport::SpriteFixtureSet::Symbol logo;
    logo.width = kWidth;
    logo.height = kHeight;
    logo.hotX = kWidth / 2;
    logo.hotY = kHeight / 2;
    set.symbols = {logo};
    set.AddSymbolFrame(0);
    set.AddAnimation({0}, {1000}, true);
    return set;
}

// The game's TrueType font: the installed DejaVu Sans Bold under the name the game loads.
// The stage map of the sample stages' worlds: their sprite sets and world-map files.
bool WriteWorldMaps(const std::string& folder)
{
    constexpr int kSampleWorlds = 2;
    bool written = testsupport::StageSelectSpriteFixtures::Write(folder, kSampleWorlds);
    for (int world = 0; world < kSampleWorlds; ++world) {
        std::string error;
        written = testsupport::MapFileWriter::WorldMap().WriteInto(
                      folder, testsupport::MapFileWriter::WorldMapName(world), &error) &&
                  written;
    }
    return written;
}

// The item icons and costume pieces, set 154 "costume.vt", with its two pictures.
bool WriteItemIcons(const std::string& folder)
{
    using testsupport::SpriteFixtureBundle;
    const bool pictures = SpriteFixtureBundle::Sheet().Write(folder + "/sheet.png") &&
                          SpriteFixtureBundle::IconSheet().Write(folder + "/costume_icons.png");
    return testsupport::VtFixtureWriter::Write(folder + "/costume.vt", SpriteFixtureBundle::CostumeSet()) && pictures;
}

bool CopyGameFont(const std::string& folder)
{
    const std::string source = port::FontLocator::FileOf("DejaVu Sans", "Bold");
    std::error_code error;
    return !source.empty() &&
           std::filesystem::copy_file(source, folder + "/" + kGameFontFile,
                                      std::filesystem::copy_options::overwrite_existing, error) &&
           !error;
}

struct Arguments {
    std::string folder;
    std::string publisherUrl = kDefaultPublisherUrl;
};

std::optional<Arguments> Parse(int argc, char** argv)
{
    Arguments arguments;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--publisher-url" && i + 1 < argc)
            arguments.publisherUrl = argv[++i];
        else if (arguments.folder.empty() && !argument.empty() && argument[0] != '-')
            arguments.folder = argument;
        else
            return std::nullopt;
    }
    if (arguments.folder.empty() || arguments.publisherUrl.empty())
        return std::nullopt;
    return arguments;
}

bool WriteFile(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
    out.close();
    return static_cast<bool>(out);
}

// Every offered language's opening and story.
bool WriteLanguageScripts(const std::string& folder)
{
    bool written = true;
    for (const std::string& language : testsupport::SampleTexts::OfferedLanguages())
        written = testsupport::SampleBundleScripts::WriteLanguage(folder, language,
                                                                  testsupport::SampleTexts::Words(language)) &&
                  written;
    return written;
}

// The lottery's guide in every offered language.
bool WriteTutorial(const std::string& folder)
{
    std::map<std::string, std::vector<std::string>> guides;
    for (const std::string& language : testsupport::SampleTexts::OfferedLanguages())
        guides[language] = testsupport::SampleTexts::Words(language).lotteryGuide;
    return testsupport::SampleBundleScripts::WriteTutorial(folder, guides);
}

// Every language's texts and tips, English under the names of the languages without their own.
bool WriteTextTables(const std::string& folder)
{
    bool written = true;
    for (const std::string& language : testsupport::SampleTexts::LanguageCodes()) {
        written =
            WriteFile(folder + "/string_" + language + ".xml", testsupport::SampleGameData::TextTable(language)) &&
            written;
        written =
            WriteFile(folder + "/tip_" + language + ".xml", testsupport::SampleGameData::TipTable(language)) && written;
    }
    return written;
}

// Every other offered language's copies of the sheets whose words differ, labelled in its words, in
// "<code>/attach/": the pictures its language archive carries. Before the bundle's own are labelled.
bool WriteLanguageSheets(const std::string& folder)
{
    bool written = true;
    for (const std::string& language : testsupport::SampleTexts::OfferedLanguages()) {
        if (language != "en")
            written =
                SheetLabeller(folder, language).LabelAllInto(testsupport::LanguageSheets::Folder(folder, language)) &&
                written;
    }
    return written;
}

} // namespace

int main(int argc, char** argv)
{
    const std::optional<Arguments> arguments = Parse(argc, argv);
    if (!arguments) {
        std::fprintf(stderr, "%s", kUsage);
        return 2;
    }
    const std::string& folder = arguments->folder;
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error || !std::filesystem::is_directory(folder, error)) {
        std::fprintf(stderr, "gen_sample_bundle : %s is not a folder; nothing written\n", folder.c_str());
        return 1;
    }
    std::ofstream out(folder + "/logo.vt", std::ios::binary);
    out << testsupport::VtFixtureWriter::Encode(LogoSet());
    out.close();
    if (!out || !LogoSheet().Write(folder + "/logo.png")) {
        std::fprintf(stderr, "gen_sample_bundle : writing into %s failed\n", folder.c_str());
        return 1;
    }
    // The pet screens' sets first: the sets they share with other screens are written again below.
    if (!testsupport::PetSpriteFixtures::Write(folder) || !WriteItemIcons(folder) || !StandInSheets::Write(folder)) {
        std::fprintf(stderr, "gen_sample_bundle : writing the pet, item and deck sets into %s failed\n",
                     folder.c_str());
        return 1;
    }
    // The social sets next, the hub's after the cards' (both use sets 187 and 189: the hub's
    // panel wins); the interface's own sets 185 and 159 then replace the hub's plain ones.
    if (!testsupport::SocialCardSpriteFixtures::Write(folder)) {
        std::fprintf(stderr, "gen_sample_bundle : writing the social card sets into %s failed\n", folder.c_str());
        return 1;
    }
    if (!testsupport::SocialSpriteFixtures::Write(folder)) {
        std::fprintf(stderr, "gen_sample_bundle : writing the social hub sets into %s failed\n", folder.c_str());
        return 1;
    }
    if (!testsupport::UiSpriteFixtures::Write(folder) || !testsupport::UiSpriteFixtures::WriteLoadingImages(folder)) {
        std::fprintf(stderr, "gen_sample_bundle : writing the interface sprites into %s failed\n", folder.c_str());
        return 1;
    }
    if (!testsupport::ParticleSpriteFixture::Write(folder)) {
        std::fprintf(stderr, "gen_sample_bundle : writing the particle set into %s failed\n", folder.c_str());
        return 1;
    }
    if (!testsupport::PopupSheet::Write(folder)) {
        std::fprintf(stderr, "gen_sample_bundle : writing the popup sheet into %s failed\n", folder.c_str());
        return 1;
    }
    if (!testsupport::BattleSprites::Write(folder) || !testsupport::TerrainImageFixtures::Write(folder)) {
        std::fprintf(stderr, "gen_sample_bundle : writing the battle sprites into %s failed\n", folder.c_str());
        return 1;
    }
    if (!testsupport::PopupSpriteFixtures::Write(folder)) {
        std::fprintf(stderr, "gen_sample_bundle : writing the popup sprites into %s failed\n", folder.c_str());
        return 1;
    }
    if (!testsupport::LobbySpriteFixtures::Write(folder)) {
        std::fprintf(stderr, "gen_sample_bundle : writing the lobby sprites into %s failed\n", folder.c_str());
        return 1;
    }
    if (!testsupport::CoopSpriteFixtures::Write(folder)) {
        std::fprintf(stderr, "gen_sample_bundle : writing the co-op sprites into %s failed\n", folder.c_str());
        return 1;
    }
    if (!WriteWorldMaps(folder)) {
        std::fprintf(stderr, "gen_sample_bundle : writing the world maps into %s failed\n", folder.c_str());
        return 1;
    }
    if (!testsupport::CinemaSpriteFixtures::Write(folder)) {
        std::fprintf(stderr, "gen_sample_bundle : writing the cinema sets into %s failed\n", folder.c_str());
        return 1;
    }
    // The lobby's menu bar after the cinema list's plain copy of it; the hero's gender choice.
    if (!testsupport::LobbySpriteFixtures::WriteMenuButtonSet(folder) ||
        !testsupport::LobbySpriteFixtures::WriteGenderSet(folder)) {
        std::fprintf(stderr, "gen_sample_bundle : writing the menu bar and gender sets into %s failed\n",
                     folder.c_str());
        return 1;
    }
    // The shop's sheet after the cinema's: it holds the cinema list's boxes as well.
    if (!testsupport::ShopSpriteFixtures::Write(folder)) {
        std::fprintf(stderr, "gen_sample_bundle : writing the currency shop set into %s failed\n", folder.c_str());
        return 1;
    }
    if (!testsupport::EventSpriteFixtures::Write(folder)) {
        std::fprintf(stderr, "gen_sample_bundle : writing the offer sprites into %s failed\n", folder.c_str());
        return 1;
    }
    // The achievements screen's frames join the banner's in one set.
    if (!testsupport::StartupSpriteFixtures::Write(folder) || !AchievementSheet::Write(folder) ||
        !testsupport::SampleBundleScripts::Write(folder) || !WriteLanguageScripts(folder) || !WriteTutorial(folder)) {
        std::fprintf(stderr, "gen_sample_bundle : writing the movies and their sets into %s failed\n", folder.c_str());
        return 1;
    }
    // Every language's texts come with the bundle, so a first launch shows them before any patch.
    if (!WriteTextTables(folder)) {
        std::fprintf(stderr, "gen_sample_bundle : writing the text tables into %s failed\n", folder.c_str());
        return 1;
    }
    if (!CopyGameFont(folder)) {
        std::fprintf(stderr, "gen_sample_bundle : no installed DejaVu Sans Bold to stand in for the game font\n");
        return 1;
    }
    std::string soundError;
    if (!testsupport::SampleBundleSounds::Write(folder, &soundError)) {
        std::fprintf(stderr, "gen_sample_bundle : %s\n", soundError.c_str());
        return 1;
    }
    if (!testsupport::SdkConfigurationList::WriteSample(folder, arguments->publisherUrl)) {
        std::fprintf(stderr, "gen_sample_bundle : writing the SDK's configuration list into %s failed\n",
                     folder.c_str());
        return 1;
    }
    std::string bundleError;
    if (!testsupport::SamplePopupResources::Write(folder, &bundleError) ||
        !testsupport::SampleRewardResources::Write(folder, &bundleError) ||
        !testsupport::SampleSignResources::Write(folder, &bundleError) ||
        !testsupport::SampleSupportResources::Write(folder, &bundleError) ||
        !testsupport::SampleBannerResources::Write(folder, &bundleError)) {
        std::fprintf(stderr, "gen_sample_bundle : %s\n", bundleError.c_str());
        return 1;
    }
    // Last, over every sheet written above: the placeholders the screens lay out larger get
    // their sizes, then every plain box its label.
    if (!SymbolResizer(folder).ResizeAll()) {
        std::fprintf(stderr, "gen_sample_bundle : resizing the symbols in %s failed\n", folder.c_str());
        return 1;
    }
    if (!WriteLanguageSheets(folder) || !SheetLabeller(folder).LabelAll()) {
        std::fprintf(stderr, "gen_sample_bundle : labelling the sheets in %s failed\n", folder.c_str());
        return 1;
    }
    return 0;
}
