// Writes the seed corpus of every fuzz target at build time, with the fixture writers the
// tests use: `write_fuzz_seeds <folder>` makes <folder>/<target>/ with a few valid inputs
// each (the inputs that once broke a reader are added from tests/data/regressions by the
// replay tests and the fuzz script).

#include "engine/platform/files/VtDataPacker.h"
#include "tests/support/net/CipherVectors.h"
#include "tests/support/net/publisher/FakeAccountService.h"
#include "tests/support/net/FakeCipher.h"
#include "tests/support/net/XmlReply.h"
#include "tests/support/net/ZipFixture.h"
#include "tests/support/player/LocalSaveFiles.h"
#include "tests/support/player/PlayerSaveWriter.h"
#include "tests/support/render/PngFixture.h"
#include "tests/support/scripts/SampleBundleScripts.h"
#include "tests/support/scripts/StoryScriptWriter.h"
#include "tests/support/scripts/TutorialScriptWriter.h"
#include "tests/support/sounds/OggFixtureWriter.h"
#include "tests/support/sounds/SoundFileFixtureWriter.h"
#include "tests/support/sounds/SoundListWriter.h"
#include "tests/support/sounds/WavFixtureWriter.h"
#include "tests/support/sprites/QlmFixtureWriter.h"
#include "tests/support/sprites/SpriteFixtureBundle.h"
#include "tests/support/sprites/SpritePackWriter.h"
#include "tests/support/sprites/VtFixtureWriter.h"
#include "tests/support/tables/ItemShopContentsFile.h"
#include "tests/support/tables/MapFileWriter.h"
#include "tests/support/tables/MinimumGameData.h"
#include "tests/support/text/LanguageXmlWriter.h"
#include "tests/support/text/TextTableWriter.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using namespace testsupport;

struct Seeds {
    std::string root;
    bool ok = true;

    void Add(const std::string& target, const std::string& name, const std::string& bytes)
    {
        const std::filesystem::path folder = std::filesystem::path(root) / target;
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        std::ofstream out(folder / name, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            std::fprintf(stderr, "write_fuzz_seeds: %s/%s cannot be written\n", target.c_str(), name.c_str());
            ok = false;
        }
    }
};

std::string ZipBytes(const std::string& scratch, const std::vector<ZipFixtureEntry>& entries)
{
    const std::string path = scratch + "/seed.zip";
    std::string bytes;
    if (ZipFixture::Write(path, entries)) {
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return bytes;
}

void SpriteSeeds(Seeds& seeds)
{
    const SpriteFixtureSet sets[] = {SpriteFixtureBundle::LogoSet(), SpriteFixtureBundle::CostumeSet()};
    for (size_t i = 0; i < std::size(sets); ++i) {
        const std::string vt = VtFixtureWriter::Encode(sets[i]);
        seeds.Add("sprite_binary", "set" + std::to_string(i) + ".vt", vt);
        seeds.Add("sprite_text", "set" + std::to_string(i) + ".qlm", QlmFixtureWriter::Encode(sets[i]));
        seeds.Add("sprite_pack", "pack" + std::to_string(i) + ".dat", SpritePackWriter::Encode({{"hero.vt", vt}}));
    }
}

void TableSeeds(Seeds& seeds)
{
    const MinimumGameData tables;
    for (size_t i = 0; i < tables.Files().size(); ++i)
        seeds.Add("game_tables", tables.Files()[i].Name(), std::string(1, static_cast<char>(i)) + tables.Files()[i].Bytes());
}

void ItemShopSeeds(Seeds& seeds)
{
    ItemShopContentsFile catalogue;
    for (int kind = 0; kind < 7; ++kind)
        catalogue.Add(ItemShopContentsFile::Row(100 + kind, kind, kind + 1));
    seeds.Add("item_shop_contents", "catalogue.bin", catalogue.Bytes());
    seeds.Add("item_shop_contents", "empty.bin", ItemShopContentsFile().Bytes());
    seeds.Add(
        "item_shop_contents", "unknown_kind.bin",
        ItemShopContentsFile().Add(ItemShopContentsFile::Row(7, 9, 1)).Add(ItemShopContentsFile::Row(8, 2, 1)).Bytes());
}

void SoundSeeds(Seeds& seeds)
{
    WavFixture wav;
    seeds.Add("sound_file", "tone16.wav", WavFixtureWriter::Bytes(wav));
    wav.bitsPerSample = 8;
    seeds.Add("sound_file", "tone8.wav", WavFixtureWriter::Bytes(wav));
    OggFixture ogg;
    ogg.seconds = 0.05;
    seeds.Add("sound_file", "tone.ogg", OggFixtureWriter::Bytes(ogg));
    seeds.Add("sound_list", "list.xml",
              SoundListWriter::Xml({{"ALL_SOUND", {SoundListWriter::Row("a.wav", 0), SoundListWriter::Row("b.wav", 1, 3)}}}));
}

void TextSeeds(Seeds& seeds)
{
    seeds.Add("language_xml", "language.xml",
              LanguageXmlWriter()
                  .Row("en", "CHARACTERNAME", {{"INDEX", "1"}, {"NAME", "Knight"}})
                  .Row("en", "ITEM_PREFIX", {{"TYPE", "1"}, {"INDEX", "2"}, {"PF0", "Sharp"}})
                  .Row("en", "PET_INFO", {{"TYPE", "2"}, {"NAME", "Wolf"}, {"DESC", "A grey wolf."}})
                  .Text());
    seeds.Add("text_table", "string.xml", TextTableWriter().Add("OK", "Ok").Add("CANCEL", "Cancel").Document());
}

void ScriptSeeds(Seeds& seeds)
{
    seeds.Add("tutorial_script", "tutorial.xml",
              TutorialScriptWriter()
                  .Languages({"en", "kr"})
                  .Text("en", "hint", "Tap here.")
                  .Step(1, 0, 3, {{"SPRITE_NAME", "tutorial.vt"}})
                  .Step(1, 0, 4, {{"STRING", "hint"}, {"POSITION_STATE", "2"}})
                  .Step(15, 4, 2, {{"POSITION_STATE", "1"}, {"SKIP_STAGE", "23"}})
                  .Step(2, 32, 5)
                  .Document());
    seeds.Add("tutorial_progress", "tutorial.sav", std::string("\x03\x00\x00\x00\x00\x00\x00\x80\x01\x00\x00\x00"
                                                               "\x05\x00\x00\x00",
                                                               16));
    seeds.Add("story_script", "story.xml",
              StoryScriptWriter().Story(1, 2, {{0, 0, "Who goes there?"}, {1, 1, "A friend."}}).Document());
    seeds.Add("movie_script", "opening.xml", SampleBundleScripts::Opening());
}

void PlayerSeeds(Seeds& seeds)
{
    seeds.Add("player_save", "save.sav", PlayerSaveWriter().Bytes());
    seeds.Add("private_xml_save", "rx_private.xml", LocalSaveFiles::PrivateXml({{12, 1}, {2, 3}}, {{1, 0}}));
}

void ReplySeeds(Seeds& seeds)
{
    const std::string reply =
        XmlReply().Int("result", 0).Text("name", "a & b").Row("item", {{"id", "7"}, {"count", "3"}}).Document();
    seeds.Add("server_reply", "reply.txt", FakeCipher::Encipher(reply, vectors::kKey));
    seeds.Add("sign_in_reply", "signed-in.xml", FakeAccountService::kSignInReply);
    seeds.Add("sign_in_reply", "refused.xml", "<response><errorCode>3001</errorCode></response>");
    seeds.Add("sign_in_reply", "attributes.xml",
              "<?xml version=\"1.0\"?><response a=\"1\"><errorCode>0</errorCode><clients><cn>1</cn><cn>2</cn>"
              "</clients><cookies x=\"&amp;\">a & b<![CDATA[c]]></cookies></response>");
    seeds.Add("json", "object.json", R"({"result":0,"data":{"id":12,"name":"x"},"list":[{"id":1},{"id":2}]})");
    seeds.Add("json", "array.json", "[1, 2.5, \"three\", null, true]");
}

void ImageAndPackSeeds(Seeds& seeds, const std::string& scratch)
{
    const uint8_t background[4] = {10, 20, 30, 255};
    const uint8_t mark[4] = {250, 0, 0, 128};
    const std::vector<uint8_t> rgba = PngFixture::MarkedRgba(8, 4, background, 2, 1, mark);
    seeds.Add("png_image", "rgba.png", PngFixture::Encode(8, 4, PngFixture::kRgba, rgba));
    seeds.Add("png_image", "grey.png", PngFixture::Encode(8, 4, PngFixture::kGrey, PngFixture::FromRgba(rgba, PngFixture::kGrey)));
    VtDataPacker packer;
    const std::string data = "packed data packed data packed data";
    packer.Pack(data.data(), data.size());
    seeds.Add("data_packer", "packed.dat",
              std::string(reinterpret_cast<const char*>(packer.GetPackedData()), packer.GetPackedSize()));
    seeds.Add("zip_archive", "patch.zip",
              ZipBytes(scratch, {{"bin/a.txt", "alpha"}, {"folder/", ""}, {"folder\\b.bin", std::string(300, 'b'), false}}));
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: write_fuzz_seeds <folder>\n");
        return 2;
    }
    Seeds seeds{argv[1]};
    std::error_code error;
    std::filesystem::create_directories(seeds.root, error);
    SpriteSeeds(seeds);
    TableSeeds(seeds);
    ItemShopSeeds(seeds);
    SoundSeeds(seeds);
    TextSeeds(seeds);
    ScriptSeeds(seeds);
    PlayerSeeds(seeds);
    ReplySeeds(seeds);
    ImageAndPackSeeds(seeds, seeds.root);
    seeds.Add("stage_map", "standard.map", MapFileWriter::StandardMap().Bytes());
    std::filesystem::remove(seeds.root + "/seed.zip", error);
    return seeds.ok ? 0 : 1;
}
