// Writes the seed corpus of every fuzz target at build time, with the fixture writers the
// tests use: `write_fuzz_seeds <folder>` makes <folder>/<target>/ with a few valid inputs
// each (the inputs that once broke a reader are added from tests/data/regressions by the
// replay tests and the fuzz script).

#include "engine/platform/files/VtDataPacker.h"
#include "port/core/Paths.h"
#include "port/plist/PropertyList.h"
#include "port/ui/web/WebRendererMessage.h"
#include "port/ui/web/WebRendererMessageWriter.h"
#include "sdk/notices/CVCPDataManager.h"
#include "sdk/notices/CVCPDatabase.h"
#include "tests/support/app/RegressionInputs.h"
#include "tests/support/net/CipherVectors.h"
#include "tests/support/net/FakeCipher.h"
#include "tests/support/net/XmlReply.h"
#include "tests/support/net/ZipFixture.h"
#include "tests/support/net/publisher/FakeAccountService.h"
#include "tests/support/net/publisher/FakePopupService.h"
#include "tests/support/net/publisher/PublisherConfiguration.h"
#include "tests/support/player/LocalSaveFiles.h"
#include "tests/support/player/PendingReportFile.h"
#include "tests/support/player/PlayerSaveWriter.h"
#include "tests/support/player/StageRankFileWriter.h"
#include "tests/support/render/PngFixture.h"
#include "tests/support/scripts/SampleBundleScripts.h"
#include "tests/support/scripts/StoryScriptWriter.h"
#include "tests/support/scripts/TutorialScriptWriter.h"
#include "tests/support/sdk/BinaryPlistWriter.h"
#include "tests/support/sdk/PlistXmlWriter.h"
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
#include "tests/support/tables/SampleTexts.h"
#include "tests/support/tables/SpecialOfferTableFile.h"
#include "tests/support/text/LanguageXmlWriter.h"
#include "tests/support/text/TextTableWriter.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using namespace testsupport;

// The folder of regression pages served with what they name.
constexpr const char* kServedWebPages = "served-web-pages";

// Passed by reference through all the seed writers. `ok` starts true and is only ever cleared, so
// one failed write anywhere decides the program's exit code.
struct Seeds {
    std::string root;
    bool ok = true;

    // Writes one input to <root>/<target>/<name>, creating the folder when needed. An existing
    // file is truncated, so a rerun replaces the seeds, and two seeds with the same target and
    // name would leave only the later one. The bytes go out by length, so zeros inside them are
    // kept.
    void Add(const std::string& target, const std::string& name, const std::string& bytes)
    {
        const std::filesystem::path folder = std::filesystem::path(root) / target;
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        std::ofstream out(folder / name, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // A folder that could not be made or a file that could not be opened also leaves the
        // stream failed, so this one test covers those cases and the earlier error code needs no
        // look.
        if (!out) {
            std::fprintf(stderr, "write_fuzz_seeds: %s/%s cannot be written\n", target.c_str(), name.c_str());
            // The run goes on after a failure, so one build reports each seed that could not be
            // written.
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

// Sheets, symbols and frames that share names, layers naming a shared and a missing symbol,
// steps naming a shared and a missing frame: the shape of a large regression input that the
// fuzzer cannot take whole.
std::string SharedNamesQlm(int count)
{
    // With a count of 300 there are 300 symbols all named "s", and each of the two frames has 300
    // layers, 150 naming "s" and 150 naming "z", which no symbol has. Finding names by a walk
    // through the list would cost 300 steps for each "z", so the seed shows whether lookups stay
    // cheap.
    std::string symbols;
    std::string layers;
    for (int i = 0; i < count; ++i) {
        symbols += "<SYMBOL><NAME>s</NAME><SOURCE>a.png</SOURCE></SYMBOL>";
        layers += i % 2 ? "<FRAMELAYER><SYMBOL>s</SYMBOL></FRAMELAYER>" : "<FRAMELAYER><SYMBOL>z</SYMBOL></FRAMELAYER>";
    }
    const std::string frame = "<FRAME><NAME>f</NAME>" + layers + "</FRAME>";
    // The two images share a path, and "./a.png" matches SOURCE "a.png" once the reader drops its
    // first two characters. Both frames are called "f", so the first step has two candidates,
    // while "g" in the second step matches none.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><QUILLMERE><IMAGE_INFO><IMAGE>./a.png</IMAGE>"
           "<IMAGE>./a.png</IMAGE></IMAGE_INFO><SYMBOL_INFO>" +
           symbols + "</SYMBOL_INFO><FRAME_INFO>" + frame + frame +
           "</FRAME_INFO><ANIMATION_INFO><ANIMATION><NAME>a</NAME>"
           "<ANIMATIONLAYER><FRAME>f</FRAME></ANIMATIONLAYER><ANIMATIONLAYER><FRAME>g</FRAME></ANIMATIONLAYER>"
           "</ANIMATION></ANIMATION_INFO></QUILLMERE>";
}

// Each fixture set is written in the binary layout, in the text layout and as the only entry of a
// pack, so the three targets start from the same content.
void SpriteSeeds(Seeds& seeds)
{
    const SpriteFixtureSet sets[] = {SpriteFixtureBundle::LogoSet(), SpriteFixtureBundle::CostumeSet()};
    for (size_t i = 0; i < std::size(sets); ++i) {
        const std::string vt = VtFixtureWriter::Encode(sets[i]);
        seeds.Add("sprite_binary", "set" + std::to_string(i) + ".vt", vt);
        seeds.Add("sprite_text", "set" + std::to_string(i) + ".qlm", QlmFixtureWriter::Encode(sets[i]));
        // The pack reuses the binary bytes made above under the entry name hero.vt.
        seeds.Add("sprite_pack", "pack" + std::to_string(i) + ".dat", SpritePackWriter::Encode({{"hero.vt", vt}}));
    }
    seeds.Add("sprite_text", "shared-names.qlm", SharedNamesQlm(300));
}

void TableSeeds(Seeds& seeds)
{
    const MinimumGameData tables;
    // Each table file gets one byte in front that holds its place in the list, so the single
    // game_tables target can tell which table the rest belongs to: the third file starts with byte
    // 2. Changing the order of the list changes what existing inputs mean.
    for (size_t i = 0; i < tables.Files().size(); ++i)
        seeds.Add("game_tables", tables.Files()[i].Name(),
                  std::string(1, static_cast<char>(i)) + tables.Files()[i].Bytes());
}

void ItemShopSeeds(Seeds& seeds)
{
    ItemShopContentsFile catalogue;
    // One row for each kind from 0 to 6, with the numbers 100 to 106, so a change to one row's
    // bytes can reach each kind's handling.
    for (int kind = 0; kind < 7; ++kind)
        catalogue.Add(ItemShopContentsFile::Row(100 + kind, kind, kind + 1));
    seeds.Add("item_shop_contents", "catalogue.bin", catalogue.Bytes());
    // A catalogue without rows, the smallest file the writer makes.
    seeds.Add("item_shop_contents", "empty.bin", ItemShopContentsFile().Bytes());
    // Kind 9 lies outside the 0 to 6 used above, and a row of kind 2 follows it, so the input also
    // covers what happens to the rows after an unknown one.
    seeds.Add(
        "item_shop_contents", "unknown_kind.bin",
        ItemShopContentsFile().Add(ItemShopContentsFile::Row(7, 9, 1)).Add(ItemShopContentsFile::Row(8, 2, 1)).Bytes());
}

void SoundSeeds(Seeds& seeds)
{
    // The first file uses the fixture's default sample width; the same fixture is then switched to
    // 8 bits, so the two differ in nothing else.
    WavFixture wav;
    seeds.Add("sound_file", "tone16.wav", WavFixtureWriter::Bytes(wav));
    wav.bitsPerSample = 8;
    seeds.Add("sound_file", "tone8.wav", WavFixtureWriter::Bytes(wav));
    OggFixture ogg;
    // A twentieth of a second keeps the seed small, which makes each fuzzing run quicker.
    ogg.seconds = 0.05;
    seeds.Add("sound_file", "tone.ogg", OggFixtureWriter::Bytes(ogg));
    seeds.Add(
        "sound_list", "list.xml",
        SoundListWriter::Xml({{"ALL_SOUND", {SoundListWriter::Row("a.wav", 0), SoundListWriter::Row("b.wav", 1, 3)}}}));
}

void TextSeeds(Seeds& seeds)
{
    // Three row types with different attributes under one language, so each row shape is present
    // for the fuzzer to alter.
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
    // The steps differ in their attributes, from a sprite name to a text key, a position and a
    // skipped stage, and the last has none. The key "hint" is defined by the Text call above the
    // steps, so that reference resolves.
    seeds.Add("tutorial_script", "tutorial.xml",
              TutorialScriptWriter()
                  .Languages({"en", "kr"})
                  .Text("en", "hint", "Tap here.")
                  .Step(1, 0, 3, {{"SPRITE_NAME", "tutorial.vt"}})
                  .Step(1, 0, 4, {{"STRING", "hint"}, {"POSITION_STATE", "2"}})
                  .Step(15, 4, 2, {{"POSITION_STATE", "1"}, {"SKIP_STAGE", "23"}})
                  .Step(2, 32, 5)
                  .Document());
    // The length of 16 must be given: without it the string would end at the first zero byte and
    // hold a single character. It has to change along with the literal.
    seeds.Add("tutorial_progress", "tutorial.sav",
              std::string("\x03\x00\x00\x00\x00\x00\x00\x80\x01\x00\x00\x00"
                          "\x05\x00\x00\x00",
                          16));
    seeds.Add("story_script", "story.xml",
              StoryScriptWriter().Story(1, 2, {{0, 0, "Who goes there?"}, {1, 1, "A friend."}}).Document());
    // Uses the sample English captions, so the script carries real text instead of placeholders.
    seeds.Add("movie_script", "opening.xml", SampleBundleScripts::Opening(SampleTexts::Words("en").openingCaptions));
}

// Both saves come from the writers the tests use, so a change of format there reaches these seeds
// at the next build.
void PlayerSeeds(Seeds& seeds)
{
    seeds.Add("player_save", "save.sav", PlayerSaveWriter().Bytes());
    seeds.Add("private_xml_save", "rx_private.xml", LocalSaveFiles::PrivateXml({{12, 1}, {2, 3}}, {{1, 0}}));
}

void ReplySeeds(Seeds& seeds)
{
    // The text "a & b" holds a character that XML has to escape, so the reply exercises entity
    // handling as well as plain numbers and rows.
    const std::string reply =
        XmlReply().Int("result", 0).Text("name", "a & b").Row("item", {{"id", "7"}, {"count", "3"}}).Document();
    // Stored enciphered, because the reply path deciphers a body before it parses it; plain XML
    // would not get past that first stage as a normal reply does.
    seeds.Add("server_reply", "reply.txt", FakeCipher::Encipher(reply, vectors::kKey));
    seeds.Add("sign_in_reply", "signed-in.xml", FakeAccountService::kSignInReply);
    // A bare error reply, without any of the other fields.
    seeds.Add("sign_in_reply", "refused.xml", "<response><errorCode>3001</errorCode></response>");
    // Puts attributes, a repeated element, an escaped entity, a bare ampersand and a CDATA block
    // into one reply, so each of these parser paths has a starting point.
    seeds.Add("sign_in_reply", "attributes.xml",
              "<?xml version=\"1.0\"?><response a=\"1\"><errorCode>0</errorCode><clients><cn>1</cn><cn>2</cn>"
              "</clients><cookies x=\"&amp;\">a & b<![CDATA[c]]></cookies></response>");
    // The two JSON seeds cover both kinds of root, and between them nested objects, whole and
    // fractional numbers, strings, null and a boolean.
    seeds.Add("json", "object.json", R"({"result":0,"data":{"id":12,"name":"x"},"list":[{"id":1},{"id":2}]})");
    seeds.Add("json", "array.json", "[1, 2.5, \"three\", null, true]");
}

void ImageAndPackSeeds(Seeds& seeds, const std::string& scratch)
{
    // An opaque background and a half-transparent mark (alpha 128 of 255), so the alpha channel
    // isn't the same everywhere.
    const uint8_t background[4] = {10, 20, 30, 255};
    const uint8_t mark[4] = {250, 0, 0, 128};
    const std::vector<uint8_t> rgba = PngFixture::MarkedRgba(8, 4, background, 2, 1, mark);
    seeds.Add("png_image", "rgba.png", PngFixture::Encode(8, 4, PngFixture::kRgba, rgba));
    // The same 8 by 4 picture converted to grey, which gives the decoder another pixel layout with
    // the same dimensions.
    seeds.Add("png_image", "grey.png",
              PngFixture::Encode(8, 4, PngFixture::kGrey, PngFixture::FromRgba(rgba, PngFixture::kGrey)));
    // One pixel whose image data goes on for 16 MiB of zeros past its row.
    PngFixture::Parts inflating;
    // Four bytes make up the one RGBA pixel. The 16 << 20 = 16,777,216 zeros after it compress to
    // very little, so a small file asks for a lot of output.
    inflating.pixels.assign(4, 0);
    inflating.zerosPastRows = size_t{16} << 20;
    seeds.Add("png_image", "inflates-16mib.png", PngFixture::Assemble(inflating));
    VtDataPacker packer;
    const std::string data = "packed data packed data packed data";
    packer.Pack(data.data(), data.size());
    // Built from pointer and size, since packed bytes may contain zeros that would cut a C string
    // short.
    seeds.Add("data_packer", "packed.dat",
              std::string(reinterpret_cast<const char*>(packer.GetPackedData()), packer.GetPackedSize()));
    // Holds a file inside a folder, an entry for a folder itself and a name with a backslash, so
    // the different forms of entry path are covered. The 300 equal bytes give the last entry a
    // body longer than its name.
    seeds.Add(
        "zip_archive", "patch.zip",
        ZipBytes(scratch, {{"bin/a.txt", "alpha"}, {"folder/", ""}, {"folder\\b.bin", std::string(300, 'b'), false}}));
}

// A file that can't be opened yields an empty string, not an error, so the seed made from it would
// be empty too.
std::string FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void SdkReplySeeds(Seeds& seeds)
{
    // This JSON text is itself the value handed to the reply writer, so the reader has one JSON
    // document to parse inside another.
    const std::string listText = R"([{"key":"game_log_url","value":"http://log.publisher.test/log"}])";
    seeds.Add("sdk_configuration_reply", "list.json", PublisherConfiguration::ListReply(listText, "", "KR"));
    // A short reply with a result code and a location but no list, written by hand because it
    // needs no writer.
    seeds.Add("sdk_configuration_reply", "unchanged.json", R"({"resCode":1,"geoLocation":"KR"})");
    seeds.Add("sdk_configuration_reply", "security.json",
              PublisherConfiguration::SecurityReply(std::string("00112233445566778899aabbccddeeff"),
                                                    std::string("0102030405060708090a0b0c0d0e0f10")));
}

void EventPopupSeeds(Seeds& seeds, const std::string& scratch)
{
    FakePopupEvent event;
    event.webViewLoc = 1;
    event.fileUrl = "http://sdk.publisher.test/corvapop/pages/event";
    event.webViewTypeCd = "0";
    Json::Value reply(Json::objectValue);
    // Indexing a Json::Value creates the missing members, and append turns the new null member
    // into an array, so the nested reply needs no setup.
    reply["webView"]["webViews"].append(event.ToJson());
    seeds.Add("event_popups", "list.json", reply.toStyledString());
    // The home folder must be set before the database is created, since that is what puts the file
    // under the scratch folder and not in a real home. The row is then inserted before the bytes
    // are read, so the seed holds data and not just empty tables.
    port::Paths::SetHome(scratch + "/home");
    CVCPDataManager::createDB();
    CVCPDataManager::insertHtmlToDB_fileData_imageName("event.html", "<p><img src=\"file://a.png\"></p>", "a.png/");
    seeds.Add("event_popups", "corvapop.db", FileBytes(CVCPDatabase::path()));
    Json::Value days(Json::arrayValue);
    // The address is the same as the event's above, so the list and the record of days refer to
    // the same page.
    days[0]["url"] = "http://sdk.publisher.test/corvapop/pages/event";
    days[0]["date"] = "20240101";
    seeds.Add("event_popups", "corvapopinfo.plist", port::PropertyList::ToXml(days));
}

void WebPageSeeds(Seeds& seeds)
{
    // An orderly page with a style sheet, links, lists, borders and table cells that span columns
    // and rows, so layout code is reached without any parser repair.
    seeds.Add("web_page", "notice.html",
              "<html><head><style>h1{color:#336}td{border:1px solid #000}</style></head><body><h1>Notice</h1>"
              "<p>Text with <a href=\"next.html\">a link</a> and <b>bold</b> words.</p><ul><li>one</li><li>two</li>"
              "</ul><table><tr><td colspan=2>wide</td></tr><tr><td rowspan=2>tall</td><td>x</td></tr><tr><td>y</td>"
              "</tr></table><ol><li>first</li></ol><div style=\"border:3px dashed red;padding:4px\">box</div></body>"
              "</html>");
    // A page of no bytes at all, the lower limit of the input.
    seeds.Add("web_page", "empty.html", "");
    // Markup the parser closes, reopens, moves and reads raw, as loosely written pages hold it.
    seeds.Add("web_page", "loose.html",
              "<!DOCTYPE html><title>t</title><script><!--<script></script><div></script><p>a<b>b<p>c</b>d"
              "<ul><li>e<li>f</ul><table><i>g<tr><td>h<td><select><option>i</select></table><form><n></form>"
              "<svg><g><path/></g><desc><div>j</div></desc></svg><math><mi>k</mi></math><!-- l --!>"
              "<textarea><x></textarea><a href=1>m<a href=2>n</a><template><p>o</template>");
    // A descendant rule over nested divs, and one word wider than any page at a large size.
    std::string divs;
    // The rule asks for an ancestor `z` that the page doesn't have, so it never matches. Each of
    // the 40 nested divs can still satisfy the `div` parts in many ways, which makes a matcher
    // that tries every combination do far more work than one that gives up early.
    for (int i = 0; i < 40; ++i)
        divs += "<div>";
    seeds.Add("web_page", "descendants.html", "<style>z div div div{color:red}</style>" + divs + "x");
    // There is no space to break at in 300 letters of 512 pixels, so the line has to overflow.
    seeds.Add("web_page", "wide-word.html", "<p style=\"font-size:512px\">" + std::string(300, 'W') + "</p>");
}

// Regression pages whose pictures the replay serves from beside them (not a target's seeds):
// 64 addresses of a 4 MB body that is no picture, made here rather than kept.
void ServedWebPages(Seeds& seeds)
{
    // 4 << 20 is 4,194,304 bytes.
    constexpr size_t kJunkBytes = size_t{4} << 20;
    std::string junk(kJunkBytes, '\0');
    // The fixed start value makes the same bytes on each build, so a replay failure can be
    // repeated. The arithmetic is unsigned and wraps at 32 bits by definition. The top byte is
    // used because the low bits of such a multiply-and-add sequence repeat after a short cycle;
    // the first byte comes out as 60.
    uint32_t state = 1;
    for (char& byte : junk) {
        state = state * 1664525u + 1013904223u;
        byte = static_cast<char>(state >> 24);
    }
    seeds.Add(kServedWebPages, "junk-4mb.bin", junk);
    // Goes into the same folder as the junk body, because the replay serves a page's pictures from
    // beside it.
    seeds.Add(kServedWebPages, "web-page-64-pictures.html", RegressionInputs::Bytes("web-page-64-pictures.html"));
}

// A renderer's replies of every kind, whole, as the game reads them (the first byte is the
// size of the pieces they arrive in).
void WebRendererSeeds(Seeds& seeds)
{
    using port::ui::WebRendererMessage;
    // The leading 7 makes the replies arrive seven bytes at a time, so message headers and texts
    // are split across pieces.
    std::string stream(1, '\x07');
    // Appends one framed message to the stream. Each call builds a fresh message, so nothing
    // carries over from one to the next, and a field that a kind doesn't use is simply sent as 0
    // or "".
    auto add = [&stream](WebRendererMessage::Kind kind, const std::string& text, uint32_t first, uint32_t second) {
        WebRendererMessage message;
        message.kind = kind;
        message.text = text;
        // These two numbers are the same in each message; 1200.5 has a fraction, so a loss of
        // precision in the framing would show.
        message.numbers[0] = 320;
        message.numbers[1] = 1200.5;
        message.counts[0] = first;
        message.counts[1] = second;
        stream += port::ui::WebRendererMessageWriter::Frame(message);
    };
    // The messages follow one another in a single stream, so a wrong length in one also spoils the
    // reading of those after it.
    add(WebRendererMessage::Kind::Wanted, "http://sdk.publisher.test/a.png", 0, 0);
    add(WebRendererMessage::Kind::Log, "WebImageCache : [http://sdk.publisher.test/a.png] refused", 0, 0);
    add(WebRendererMessage::Kind::LaidOut, "", 0, 0);
    add(WebRendererMessage::Kind::Painted, "", 640, 400);
    add(WebRendererMessage::Kind::Clicked, "http://sdk.publisher.test/next", 0, 0);
    add(WebRendererMessage::Kind::PictureTaken, "", 1, 0);
    seeds.Add("web_renderer_messages", "replies.bin", stream);
}

void StoreSeeds(Seeds& seeds)
{
    // One purchase inside a "requests" array, with string values throughout, even for the date and
    // the identifier.
    Json::Value requests(Json::objectValue);
    Json::Value purchase(Json::objectValue);
    purchase["tId"] = "1001";
    purchase["itemId"] = "leaf_10";
    purchase["tIdMarket"] = "tx-1";
    purchase["date"] = "20240101";
    purchase["receipt"] = "cmVjZWlwdA==";
    requests["requests"].append(purchase);
    seeds.Add("pending_purchases", "corvaneBilling.save", PlistXmlWriter::Document(requests));
    // Mixes a whole number, a fraction and strings. "YES" is stored as text and not as a boolean,
    // so reading it as a flag takes a conversion.
    Json::Value preferences(Json::objectValue);
    preferences["retryCount"] = 1;
    preferences["accessCount"] = 3.5;
    preferences["name"] = "kim";
    preferences["flag"] = "YES";
    seeds.Add("preferences", "preferences.plist", PlistXmlWriter::Document(preferences));
    // Adds a real boolean and an array that holds a dictionary and an empty array, so nesting and
    // an empty container are covered. The same value is written as XML and as binary, which gives
    // both readers equal content.
    Json::Value list(Json::objectValue);
    list["name"] = "kim";
    list["count"] = 3;
    list["ratio"] = 0.5;
    list["on"] = true;
    list["days"].append(preferences);
    list["days"].append(Json::Value(Json::arrayValue));
    seeds.Add("property_list", "list.plist", PlistXmlWriter::Document(list));
    seeds.Add("property_list", "list.bplist", BinaryPlistWriter::Document(list));
    // Written by hand with one purchased and one failed transaction. The failed one has an empty
    // receipt and an error text, the reverse of the first.
    seeds.Add("store_transactions", "store_transactions.json",
              "[\n{\"state\":\"purchased\",\"identifier\":\"T1\",\"date\":1700000000.5,\"receipt\":\"{}\","
              "\"productIdentifier\":\"blue_500\",\"error\":\"\"},\n{\"state\":\"failed\",\"identifier\":\"T2\","
              "\"date\":1700000001,\"receipt\":\"\",\"productIdentifier\":\"leaf_100\",\"error\":\"declined\"}\n]\n");
    // The query names sales index 3 and the field below repeats it; keep the two equal, so that
    // the seed stays a consistent report.
    PendingReport report;
    report.query = "?seq=1&nSalesIndex=3";
    report.salesIndex = 3;
    report.salesType = 1;
    report.price = 1100;
    report.won = 1100;
    report.amount = 100;
    report.bonus = 10;
    seeds.Add("purchase_report", "rrrrrr", PendingReportFile::Bytes(report));
    // A table with a single offer, enough for the reader to get past an empty list.
    seeds.Add("special_offer_table", "spcl.bin",
              SpecialOfferTableFile().Add(SpecialOfferTableFile::Offer(7, 3, 100, 0)).Bytes());
    seeds.Add("stage_rank_cache", "sr01.dat",
              StageRankFileWriter().SavedTime(1000).Friend(2, 3, 400).Own(1, 3, 500).Bytes());
}

// The three replies go to one target and are all enciphered with the same key. They share the
// sequence number 11, which appears among the ended battles, the posts and the ranking.
void SocialHubSeeds(Seeds& seeds)
{
    // Finished and running battles are told apart by row name, "enddata" and "data", and carry
    // different fields.
    const std::string battles = XmlReply()
                                    .Int("mywin", 3)
                                    .Int("mylose", 2)
                                    .Int("weeknum", 9)
                                    .Row("enddata", {{"seq", "11"}, {"result", "1"}, {"win", "2"}, {"lose", "1"}})
                                    .Row("data", {{"seq", "12"}, {"turn", "2"}})
                                    .Document();
    seeds.Add("social_hub_reply", "battles.txt", FakeCipher::Encipher(battles, vectors::kKey));
    // Two rows of the same name that differ in type and count, so the reader has to handle a
    // repeated row.
    const std::string posts =
        XmlReply()
            .Row("data", {{"idx", "7"}, {"seq", "11"}, {"type", "1"}, {"recvcount", "1"}, {"msg", "From a friend"}})
            .Row("data", {{"idx", "8"}, {"seq", "77"}, {"type", "2"}, {"recvcount", "3"}, {"msg", "Bonus"}})
            .Document();
    seeds.Add("social_hub_reply", "posts.txt", FakeCipher::Encipher(posts, vectors::kKey));
    // The player's own standing is in single fields, while the other entry comes as a row with its
    // own grade and score.
    const std::string ranking = XmlReply()
                                    .Int("mygrade", 2)
                                    .Int("mygamelv", 4)
                                    .Int("myscore", 1200)
                                    .Row("data", {{"seq", "11"}, {"grade", "1"}, {"score", "900"}, {"nickname", "Ann"}})
                                    .Document();
    seeds.Add("social_hub_reply", "ranking.txt", FakeCipher::Encipher(ranking, vectors::kKey));
}

void CoopAndWorldSeeds(Seeds& seeds)
{
    const std::string soul = XmlReply().Int("ret", 1).Int("soul", 3).Int("soulbonus", 1).Int("soulmax", 5).Document();
    seeds.Add("coop_reply", "soul.txt", FakeCipher::Encipher(soul, vectors::kKey));
    // A GET without a body; the blank line ends the request.
    seeds.Add("local_world_request", "connection.txt",
              "GET /qzat/ios/v106/connection.txt HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    // The parameter is enciphered with the default key, not the one used for the replies above.
    const std::string body = "param1=" + FakeCipher::Encipher("?carrier=30&version=106", FakeCipher::kDefaultKey);
    // Content-Length is computed from the finished body, because enciphering changes its length. A
    // fixed number would go wrong as soon as the query text changed, and the request would read as
    // cut short or overlong.
    seeds.Add("local_world_request", "patch.txt",
              "POST /gs/patch_information_real.php HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: "
              "application/x-www-form-urlencoded\r\nContent-Length: " +
                  std::to_string(body.size()) + "\r\n\r\n" + body);
}

} // namespace

// Runs the seed writers one after another into the given folder, then removes the working files.
// Exactly one argument is accepted, and wrong usage returns 2, apart from the 1 for a seed that
// could not be written.
int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: write_fuzz_seeds <folder>\n");
        return 2;
    }
    Seeds seeds{argv[1]};
    std::error_code error;
    // Made up front because the zip step writes seed.zip straight into this folder, while Add
    // creates only the folders it writes to itself.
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
    SdkReplySeeds(seeds);
    // Gets a subfolder of its own, since it builds a whole home folder with a database in it.
    EventPopupSeeds(seeds, seeds.root + "/scratch");
    WebPageSeeds(seeds);
    ServedWebPages(seeds);
    WebRendererSeeds(seeds);
    StoreSeeds(seeds);
    SocialHubSeeds(seeds);
    CoopAndWorldSeeds(seeds);
    // Must come after the last seed writer that uses these files. Left behind, they would sit
    // among the target folders as if they were a corpus. The error code is ignored, so a file that
    // was never made does no harm.
    std::filesystem::remove_all(seeds.root + "/scratch", error);
    std::filesystem::remove(seeds.root + "/seed.zip", error);
    return seeds.ok ? 0 : 1;
}
