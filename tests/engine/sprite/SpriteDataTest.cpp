/*
 * Exercises loading of sprite sets in two encodings, a binary .vt one and a text .qlm one, and the
 * building of a layer's quad. Most tests build a SpriteFixtureSet, encode it with a fixture
 * writer, put the bytes into a folder of the test environment and load them through VtSpriteNData
 * or VtSpriteNManager. SampleSet is the shared input and ExpectSampleRecords the matching
 * expectation, so the two must change together. The remaining tests spoil, repack or rename such a
 * set to pin down what is refused, what falls back to another source and in which order sheets are
 * searched.
 */
#include "engine/sprite/BuildQuad.h"
#include "engine/sprite/VtSpriteNData.h"
#include "engine/sprite/VtSpriteNManager.h"
#include "tests/support/app/testbeds/SpriteTestEnvironment.h"
#include "tests/support/sprites/QlmFixtureWriter.h"
#include "tests/support/sprites/SpritePackWriter.h"
#include "tests/support/sprites/SpriteSheet.h"
#include "tests/support/sprites/VtFixtureWriter.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <utility>

namespace {

using testsupport::QlmFixtureWriter;
using testsupport::SpriteFixtureSet;
using testsupport::SpritePackWriter;
using testsupport::SpriteSheet;
using testsupport::SpriteTestEnvironment;
using testsupport::VtFixtureWriter;

// Two sheets; symbol 1 additive; a costume part whose type 1 swaps symbol 2 in; frame 0
// with a fixed and a costume layer, frame 1 without layers; one animation of both.
SpriteFixtureSet SampleSet()
{
    SpriteFixtureSet set;
    // The names must match the two sheets SetUp writes, as the loaded images take their size and
    // texture from those files.
    set.images = {"a.png", "b.png"};
    SpriteFixtureSet::Symbol s0;
    s0.x = 1;
    s0.y = 2;
    s0.width = 10;
    s0.height = 6;
    s0.hotX = 5;
    s0.hotY = 3;
    // Copying s0 keeps the rectangle and hot spot equal, so the bounds expected later depend on
    // the layers' positions and not on which symbol a layer shows.
    SpriteFixtureSet::Symbol s1 = s0;
    s1.image = 1;
    s1.useAlpha = 0;
    SpriteFixtureSet::Symbol s2 = s0;
    s2.x = 20;
    set.symbols = {s0, s1, s2};
    // One part with id 7. Its type 0 has the slots 0 and -1 (empty), its type 1 the slots 2 and 1,
    // so the costume layer below, with type 1 and slot 0, resolves to symbol 2.
    set.costumeParts = {{7, {{0, -1}, {2, 1}}}};
    SpriteFixtureSet::Frame f0;
    SpriteFixtureSet::Layer fixed;
    fixed.x = 100;
    fixed.y = 50;
    SpriteFixtureSet::Layer costume;
    costume.kind = 1;
    costume.part = 0;
    costume.type = 1;
    costume.slot = 0;
    costume.alphaPercent = 50;
    f0.layers = {fixed, costume};
    // The second frame stays empty on purpose: the binary loader keeps it with zero bounds, while
    // the text loader drops such frames.
    set.frames = {f0, SpriteFixtureSet::Frame()};
    // Frame 0 for 125 ms and frame 1 for 250 ms, which gives the total of 375 ms the tests expect.
    set.AddAnimation({0, 1}, {125, 250}, false);
    return set;
}

class SpriteData : public ::testing::Test {
  protected:
    void SetUp() override
    {
        // The size of 32 x 16 is what ExpectSampleRecords reads back as image width and height,
        // and it is large enough for symbol 2, which reaches from x = 20 to 30.
        const SpriteSheet sheet = SpriteSheet::Gradient(32, 16);
        ASSERT_TRUE(sheet.Write(env.Bundle() + "/a.png"));
        ASSERT_TRUE(sheet.Write(env.Bundle() + "/b.png"));
    }

    SpriteTestEnvironment env;
};

// Checks a loaded set against SampleSet. The ASSERT macros return from the function they stand in,
// so a failure here ends this helper but not the test that called it.
void ExpectSampleRecords(const VtSpriteNData& set)
{
    // The counts are asserted before anything else because the lines below dereference records by
    // index and would crash on a set that is too short.
    ASSERT_EQ(2, set.GetImageCount());
    ASSERT_EQ(3, set.GetSymbolCount());
    ASSERT_EQ(2, set.GetFrameCount());
    ASSERT_EQ(1, set.GetAnimationCount());
    EXPECT_EQ(32, set.GetImage(0)->width);
    EXPECT_EQ(16, set.GetImage(1)->height);
    const VtSpriteNSymbol* s0 = set.GetSymbol(0);
    EXPECT_EQ(1, s0->sourceRect.x);
    EXPECT_EQ(2, s0->sourceRect.y);
    EXPECT_EQ(10, s0->sourceRect.width);
    EXPECT_EQ(6, s0->sourceRect.height);
    EXPECT_EQ(VtPoint::Make(5, 3), s0->hotSpot);
    // Point 4 is the bottom-right corner in the six-vertex order of BuildQuad: 1 + 10 = 11 and 2 +
    // 6 = 8.
    EXPECT_EQ(VtPoint::Make(11, 8), s0->texturePoints[4]);
    EXPECT_FALSE(s0->additive);
    // The fixture's useAlpha of 0 is what arrives as additive; s0 leaves the default and is not
    // additive.
    EXPECT_TRUE(set.GetSymbol(1)->additive);
    // Comparing addresses shows that the symbol refers to the set's own image record and not to a
    // copy with equal values.
    EXPECT_EQ(set.GetImage(1), set.GetSymbol(1)->image);
    const VtSpriteNFrame* f0 = set.GetFrame(0);
    ASSERT_EQ(2u, f0->layers.size());
    EXPECT_EQ(set.GetSymbol(2), f0->layers[1].symbol) << "the costume link picks type 1, slot 0";
    EXPECT_FLOAT_EQ(0.5f, f0->layers[1].alpha);
    // The fixed layer spans 95..105 x 47..53, the costume layer -5..5 x -3..3.
    EXPECT_EQ(VtRect::Make(-5, -3, 110, 56).width, f0->bounds.width);
    // The bounds are the union of both layers: from -5 to 105 is a width of 110, and from -3 to 53
    // a height of 56.
    EXPECT_EQ(-5, f0->bounds.x);
    EXPECT_EQ(-3, f0->bounds.y);
    EXPECT_EQ(56, f0->bounds.height);
    const VtSpriteNFrame* f1 = set.GetFrame(1);
    // Without layers there is nothing to enclose, and the rectangle is expected to stay at zero.
    EXPECT_EQ(0, f1->bounds.x + f1->bounds.y + f1->bounds.width + f1->bounds.height);
    const VtSpriteNAnimation* a0 = set.GetAnimation(0);
    EXPECT_EQ(375, a0->totalDuration);
    EXPECT_FALSE(a0->repeat);
    EXPECT_EQ(f1, a0->steps[1].frame);
}

TEST_F(SpriteData, BinarySetLoadsItsRecords)
{
    env.WriteBundleFile("sample.vt", VtFixtureWriter::Encode(SampleSet()));
    VtSpriteNData set;
    ASSERT_TRUE(set.Load("sample.vt"));
    EXPECT_TRUE(set.IsLoaded());
    ExpectSampleRecords(set);
    EXPECT_EQ(7, set.GetCostumePart(0)->id);
    // Slot 1 of type 0 was written as -1. It must become a null pointer, not a failed load, unlike
    // the other negative indexes refused in DamagedBinariesAreRefused.
    EXPECT_EQ(nullptr, set.GetCostumePart(0)->types[0].slots[1]) << "a negative slot is empty";
}

TEST_F(SpriteData, TextSetLoadsTheSameRecordsAndDropsFramesWithoutLayers)
{
    SpriteFixtureSet withEmpty = SampleSet();
    const SpriteFixtureSet::Frame layered = withEmpty.frames[0];
    // The empty frame goes first, so dropping it moves both others down by one: the frames named
    // F1 and F2 end up at the indexes 0 and 1.
    withEmpty.frames = {SpriteFixtureSet::Frame(), layered, layered};
    // The steps must follow the layered frames to their new places in the fixture. In the text
    // they refer to frames by name, so they still find them after the loader has closed the gap.
    withEmpty.animations[0].steps[0].frame = 1;
    withEmpty.animations[0].steps[1].frame = 2;
    const std::string text = QlmFixtureWriter::Encode(withEmpty);
    env.WriteBundleFile("sample.qlm", text);
    VtSpriteNData set;
    ASSERT_TRUE(set.Load("sample.qlm"));
    ASSERT_EQ(2, set.GetFrameCount());
    EXPECT_EQ("F1", set.GetFrame(0)->name) << "the frame without layers left no gap";
    EXPECT_EQ("S0", set.GetSymbol(0)->name);
    EXPECT_EQ(set.GetSymbol(2), set.GetFrame(0)->layers[1].symbol);
    EXPECT_TRUE(set.GetSymbol(1)->additive);
    // Step 1 was written for fixture frame 2, which is frame 1 of the loaded set.
    EXPECT_EQ(set.GetFrame(1), set.GetAnimation(0)->steps[1].frame);
    EXPECT_EQ(375, set.GetAnimation(0)->totalDuration);
}

// Where two records of a text set share a name, a reference finds the first in the file; a
// name that matches nothing finds nothing, and so does "NULL", even when a symbol has it.
TEST_F(SpriteData, TextSetReferencesFindTheFirstRecordOfAName)
{
    SpriteFixtureSet shared;
    shared.images = {"a.png", "b.png", "a.png"};
    shared.symbols.resize(3);
    // Symbol 1 points to the third sheet, which has the same name as the first. The text carries
    // just the name, so the loaded symbol must come out with image 0.
    shared.symbols[1].image = 2;
    SpriteFixtureSet::Frame frame;
    frame.layers.resize(3);
    // Layer 0 keeps symbol 0, layer 1 takes symbol 1 and layer 2 none. After the renames below
    // these are a shared name, a name no longer present and no reference at all.
    frame.layers[1].symbol = 1;
    frame.layers[2].symbol = -1;
    shared.frames = {frame, frame, frame};
    shared.AddAnimation({0, 1, 2}, {100, 100, 100}, false);
    std::string text = QlmFixtureWriter::Encode(shared);
    // The records are renamed in the finished text, since the writer numbers its names and gives
    // no duplicates by itself. References elsewhere keep the old names, which is what leaves S1
    // and F1 without a target.
    const std::pair<std::string, std::string> renames[] = {
        {"<NAME>S1</NAME>", "<NAME>S0</NAME>"},
        {"<NAME>S2</NAME>", "<NAME>NULL</NAME>"},
        {"<NAME>F1</NAME>", "<NAME>F0</NAME>"},
    };
    for (const auto& [from, to] : renames) {
        const size_t at = text.find(from);
        // If the writer's format changed, the tag would not be found and replace would throw for a
        // position of npos. The assertion stops the test first and names the missing text.
        ASSERT_NE(std::string::npos, at) << from;
        text.replace(at, from.size(), to);
    }
    env.WriteBundleFile("shared.qlm", text);
    VtSpriteNData set;
    ASSERT_TRUE(set.Load("shared.qlm"));
    EXPECT_EQ(set.GetImage(0), set.GetSymbol(1)->image) << "the first sheet named a.png";
    EXPECT_EQ(0, set.GetSymbol(1)->imageIndex);
    const VtSpriteNFrame* f0 = set.GetFrame(0);
    ASSERT_EQ(3u, f0->layers.size());
    EXPECT_EQ(set.GetSymbol(0), f0->layers[0].symbol) << "the first symbol named S0";
    EXPECT_EQ(nullptr, f0->layers[1].symbol) << "no symbol is named S1 any more";
    EXPECT_EQ(nullptr, f0->layers[2].symbol) << "NULL names no symbol";
    const VtSpriteNAnimation* animation = set.GetAnimation(0);
    ASSERT_EQ(3u, animation->steps.size());
    EXPECT_EQ(set.GetFrame(0), animation->steps[0].frame) << "the first frame named F0";
    EXPECT_EQ(nullptr, animation->steps[1].frame) << "no frame is named F1 any more";
    // The renamed second frame keeps its place in the list, so F2 is still at index 2.
    EXPECT_EQ(set.GetFrame(2), animation->steps[2].frame);
}

// One quad to build and its expected corners. The corners are relative to the layer's position,
// which the test adds when it compares.
struct QuadCase {
    const char* what;
    int width, height, hotX, hotY, rotation, flipLeftRight;
    double x[4], y[4]; // top-left, top-right, bottom-left, bottom-right before the position
};

TEST(SpriteDataQuad, BuildQuadPlacesTheCorners)
{
    // Corners are first taken relative to the hot spot. With the hot spot (10, 5) the top-left is
    // (-10, -5), and a turn by 90 degrees maps (x, y) to (-y, x), giving (5, -10). The flip
    // negates x, so a top-left of (-10, 0) lands at (10, 0).
    const QuadCase cases[] = {
        {"rotation 360 is unrotated", 20, 10, 0, 0, 360, 0, {0, 20, 0, 20}, {0, 0, 10, 10}},
        {"rotation 90 about a centred hot spot", 20, 10, 10, 5, 90, 0, {5, 5, -5, -5}, {-10, 10, -10, 10}},
        {"flip left-right with hot spot (10, 0)", 20, 10, 10, 0, 0, 1, {10, -10, 10, -10}, {0, 0, 10, 10}},
    };
    for (const QuadCase& c : cases) {
        VtSpriteNSymbol symbol;
        symbol.sourceRect = VtRect::Make(0, 0, c.width, c.height);
        symbol.hotSpot = VtPoint::Make(c.hotX, c.hotY);
        VtSpriteNLayer layer;
        // The layer holds a plain pointer to the local symbol, so the symbol has to be declared
        // first and stay alive while the quad is built.
        layer.symbol = &symbol;
        layer.rotation = c.rotation;
        layer.flipLeftRight = c.flipLeftRight;
        // A position other than zero, and different in x and y, shows that it is added after
        // rotation and flip.
        layer.position = VtPoint::Make(100, 200);
        BuildQuad(layer);
        // Vertex order: top-left, bottom-left, top-right, bottom-left, bottom-right, top-right.
        const int corner[6] = {0, 2, 1, 2, 3, 1};
        // The two triangles share the corners 1 and 2, the diagonal. Vertex 4, for example, is
        // corner 3, the bottom-right.
        for (int v = 0; v < 6; ++v) {
            EXPECT_NEAR(100 + c.x[corner[v]], layer.vertices[v].x, 1e-9) << c.what << " vertex " << v;
            EXPECT_NEAR(200 + c.y[corner[v]], layer.vertices[v].y, 1e-9) << c.what << " vertex " << v;
        }
    }
}

TEST_F(SpriteData, PackEntryIsUsedOnlyWhileTheSwitchIsOn)
{
    // The same name gets different contents in the pack and in the loose file, so the symbol count
    // tells which one was read: 3 from the pack, 2 from disk.
    SpriteFixtureSet packed = SampleSet();
    SpriteFixtureSet onDisk = SampleSet();
    // Symbol 2 goes, and with it everything that leads to it: the costume part with a slot for it
    // and the layer that uses the part. A leftover index would make the loose file a damaged one.
    onDisk.symbols.pop_back();
    onDisk.costumeParts.clear();
    onDisk.frames[0].layers.pop_back();
    env.WriteSaveFile("vt/Data_en.dat", SpritePackWriter::Encode({{"hero.vt", VtFixtureWriter::Encode(packed)}}));
    env.WriteSaveFile("vt/hero.vt", VtFixtureWriter::Encode(onDisk));

    // Loaded before the switch is touched, so this also expects it to be off at the start of the
    // test.
    VtSpriteNData fromFile;
    ASSERT_TRUE(fromFile.Load("hero.vt"));
    EXPECT_EQ(2, fromFile.GetSymbolCount());

    VtSpriteNData::SetPackSwitch(true);
    VtSpriteNData fromPack;
    ASSERT_TRUE(fromPack.Load("hero.vt"));
    EXPECT_EQ(3, fromPack.GetSymbolCount());

    // Switching off must take effect even after the pack has been read once.
    VtSpriteNData::SetPackSwitch(false);
    VtSpriteNData again;
    ASSERT_TRUE(again.Load("hero.vt"));
    EXPECT_EQ(2, again.GetSymbolCount());
}

TEST_F(SpriteData, DamagedPackIsNotUsed)
{
    const std::string good = VtFixtureWriter::Encode(SampleSet());
    env.WriteBundleFile("hero.vt", good);
    // A name of 256 characters comes before the good entry, so the pack is to be given up although
    // hero.vt follows intact.
    const std::string longName(256, 'n');
    const std::string packs[] = {
        SpritePackWriter::EncodeOverlong({{"hero.vt", good}}, 1),
        SpritePackWriter::Encode({{longName, good}, {"hero.vt", good}}),
        SpritePackWriter::Encode({{"hero.vt", good}}).substr(0, 20),
    };
    VtSpriteNData::SetPackSwitch(true);
    for (const std::string& pack : packs) {
        env.WriteBundleFile("Data_en.dat", pack);
        // Called after the new pack is written and before the load, so that a pack kept from the
        // round before cannot answer for this one.
        VtSpriteNData::ReleasePackedFile();
        VtSpriteNData set;
        EXPECT_TRUE(set.Load("hero.vt")) << "falls back to the file";
        EXPECT_EQ(3, set.GetSymbolCount());
    }
}

TEST_F(SpriteData, DamagedBinariesAreRefused)
{
    using Knobs = VtFixtureWriter::Knobs;
    const std::string whole = VtFixtureWriter::Encode(SampleSet());
    std::vector<std::pair<std::string, std::string>> damaged;
    // The cuts leave 3 bytes, 10 bytes, half of the file and all but its last byte; even the loss
    // of one byte at the end must be noticed.
    for (size_t keep : {size_t(3), size_t(10), whole.size() / 2, whole.size() - 1})
        damaged.push_back({"cut to " + std::to_string(keep), whole.substr(0, keep)});
    // Each section's record count is replaced by -1 and by the largest 32-bit signed value, while
    // the records themselves stay as they were. The loader has to reject the count and not trust
    // it for a loop or an allocation.
    for (auto section : {VtFixtureWriter::kImages, VtFixtureWriter::kSymbols, VtFixtureWriter::kFrames,
                         VtFixtureWriter::kAnimations}) {
        Knobs negative;
        negative.countOverrides[section] = -1;
        damaged.push_back(
            {"negative count " + std::to_string(section), VtFixtureWriter::Encode(SampleSet(), negative)});
        Knobs huge;
        huge.countOverrides[section] = 0x7fffffff;
        damaged.push_back({"huge count " + std::to_string(section), VtFixtureWriter::Encode(SampleSet(), huge)});
    }
    Knobs magic;
    magic.badMagic = true;
    damaged.push_back({"bad magic", VtFixtureWriter::Encode(SampleSet(), magic)});
    // Each entry breaks one reference. The sample has 2 images, 3 symbols and 2 frames, so 2, 3
    // and 2 are the first indexes past the end. A costume slot has no negative case because -1 is
    // a legal empty slot.
    const std::vector<std::pair<std::string, std::function<void(SpriteFixtureSet&)>>> badIndexes = {
        {"symbol image", [](SpriteFixtureSet& s) { s.symbols[0].image = 2; }},
        {"negative symbol image", [](SpriteFixtureSet& s) { s.symbols[0].image = -1; }},
        {"layer symbol", [](SpriteFixtureSet& s) { s.frames[0].layers[0].symbol = 3; }},
        {"costume slot", [](SpriteFixtureSet& s) { s.costumeParts[0].types[0][0] = 9; }},
        // The sample's last symbol (2) is a valid slot; the symbol count is not.
        {"costume slot at the symbol count", [](SpriteFixtureSet& s) { s.costumeParts[0].types[0][0] = 3; }},
        {"step frame", [](SpriteFixtureSet& s) { s.animations[0].steps[0].frame = 2; }},
        {"negative step frame", [](SpriteFixtureSet& s) { s.animations[0].steps[0].frame = -1; }},
    };
    for (const auto& bad : badIndexes) {
        // A fresh sample for each case, so that exactly one index is wrong in each file.
        SpriteFixtureSet set = SampleSet();
        bad.second(set);
        damaged.push_back({bad.first, VtFixtureWriter::Encode(set)});
    }
    for (const auto& file : damaged) {
        env.WriteBundleFile("bad.vt", file.second);
        EXPECT_EQ(nullptr, VtSpriteNManager::GetInstance()->Load("bad.vt")) << file.first;
    }
    // A refused file must leave nothing registered in the manager, whichever check turned it down.
    EXPECT_EQ(0, VtSpriteNManager::GetInstance()->GetCount());
    EXPECT_TRUE(env.Log().Contains("VtSpriteNData : [bad.vt] damaged sprite file"));
}

TEST_F(SpriteData, SheetNameLeavingItsFolderIsRefused)
{
    SpriteFixtureSet set = SampleSet();
    // Just the first name leaves the folder; b.png stays valid and shows that one refused sheet
    // does not affect its neighbour.
    set.images[0] = "../a.png";
    env.WriteBundleFile("outside.vt", VtFixtureWriter::Encode(set));
    env.WriteBundleFile("outside.qlm", QlmFixtureWriter::Encode(set));
    for (const char* name : {"outside.vt", "outside.qlm"}) {
        VtSpriteNData loaded;
        // The set itself still loads. The refused sheet remains as an image record without texture
        // and with width 0, so the indexes of the symbols stay valid.
        ASSERT_TRUE(loaded.Load(name)) << name;
        EXPECT_EQ(nullptr, loaded.GetImage(0)->texture) << name;
        EXPECT_EQ(0, loaded.GetImage(0)->width) << name;
        EXPECT_NE(nullptr, loaded.GetImage(1)->texture) << name;
    }
    EXPECT_TRUE(env.Log().Contains("VtSpriteNData : refused sheet name [../a.png]"));
}

// Files to lay out in the bundle and in the save folder, and the path the sheet should then be
// found under. An empty path means that it is found nowhere.
struct LookupCase {
    const char* what;
    int languageIndex;
    std::vector<std::string> bundleFiles;
    std::vector<std::string> saveFiles;
    const char* expectedPath;
};

// A sheet is looked up in the language's folders first, which need not exist; one found in
// no place is logged as missing.
TEST_F(SpriteData, SheetsAreLookedUpInOrder)
{
    // Read together, the cases fix the order. Language 0 takes s.png even when en/attach has one.
    // Language 2 takes image/ or jp/attach/ before the bundle's attach/, and the plain name when
    // nothing else is there.
    const LookupCase cases[] = {
        {"English takes the plain name first",
         0,
         {"s.png", "image/s.png", "attach/s.png"},
         {"en/attach/s.png"},
         "s.png"},
        {"another language skips the plain name", 2, {"s.png", "image/s.png"}, {}, "image/s.png"},
        {"the language's attach folder of the save folder",
         2,
         {"s.png", "attach/s.png"},
         {"jp/attach/s.png"},
         "jp/attach/s.png"},
        {"the bundle's attach folder without the language's", 2, {"s.png", "attach/s.png"}, {}, "attach/s.png"},
        {"the plain name last", 2, {"s.png"}, {}, "s.png"},
        {"in no place", 2, {}, {}, ""},
    };
    const SpriteSheet sheet = SpriteSheet::Gradient(4, 4);
    // A set of one sheet and no symbols or frames is enough, as the lookup happens while the
    // images load.
    SpriteFixtureSet set;
    set.images = {"s.png"};
    const std::string bytes = VtFixtureWriter::Encode(set);
    for (const LookupCase& c : cases) {
        env.SetLanguageIndex(c.languageIndex);
        for (const std::string& file : c.bundleFiles)
            ASSERT_TRUE(sheet.Write(env.Bundle() + "/" + file));
        for (const std::string& file : c.saveFiles)
            ASSERT_TRUE(sheet.Write(env.SaveFolder() + "/" + file));
        env.WriteBundleFile("s.vt", bytes);
        VtSpriteNData loaded;
        ASSERT_TRUE(loaded.Load("s.vt")) << c.what;
        EXPECT_EQ(c.expectedPath, loaded.GetImage(0)->path) << c.what;
        // The loop does not clear the log, so the case that finds nothing has to stay last: a
        // found sheet after it would still see the earlier message.
        EXPECT_EQ(*c.expectedPath ? 0u : 1u, env.Log().Count("VtSpriteNData : sheet [s.png] missing")) << c.what;
        // Giving the sheet back empties the caches for the next case.
        loaded.Release(true);
        // The files must go as well, or a sheet left by one case would be found by the next.
        for (const std::string& file : c.bundleFiles)
            std::remove((env.Bundle() + "/" + file).c_str());
        for (const std::string& file : c.saveFiles)
            std::remove((env.SaveFolder() + "/" + file).c_str());
    }
    EXPECT_EQ(0u, env.Log().Count("VtSafePath")) << "the places a sheet is not in are no escapes";
}

} // namespace
