/*
 * Checks reading and writing of property lists as JSON values. Parse takes the XML and the binary
 * form, ToXml and WriteFile produce lists, and the tests compare values after a round trip or feed
 * in bytes that must be refused. Much of the input is built object by object with
 * BinaryPlistWriter, because the interesting cases are ones a normal writer would not produce: NUL
 * bytes in keys, loops, shared objects and extreme depth. Those limits protect libplist, which
 * does the reading.
 */
#include "port/plist/PropertyList.h"

#include "port/core/JsonText.h"
#include "port/fs/AtomicFile.h"
#include "tests/support/app/RegressionInputs.h"
#include "tests/support/app/TempHomeTest.h"
#include "tests/support/app/TestRoots.h"
#include "tests/support/app/recorders/LogCapture.h"
#include "tests/support/app/standins/FullDisk.h"
#include "tests/support/sdk/BinaryPlistWriter.h"
#include "tests/support/sdk/PlistXmlWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

// A dictionary of one entry under the key.
Json::Value KeyedBy(const std::string& key)
{
    Json::Value root(Json::objectValue);
    root[key] = 1;
    return root;
}

// One value of each kind the conversion has to carry, with the awkward ones chosen on purpose:
// UTF-8 next to characters XML must escape, an integer beyond 32 bits, a negative one, and an
// empty dictionary and array, which must not turn into null or into each other.
Json::Value Sample()
{
    Json::Value root(Json::objectValue);
    root["text"] = "caf\xC3\xA9 & <tags>";
    root["count"] = 300;
    root["negative"] = -5;
    root["large"] = Json::Int64(5000000000LL);
    root["ratio"] = 0.25;
    root["on"] = true;
    root["off"] = false;
    root["list"].append("a");
    root["list"].append(1);
    root["nested"]["empty"] = Json::Value(Json::objectValue);
    root["nested"]["none"] = Json::Value(Json::arrayValue);
    return root;
}

TEST(PropertyList, ReadsXmlAndBinaryListsAlike)
{
    const Json::Value expected = Sample();
    // The first eight bytes serve as the label of a failure: "bplist00" marks the binary form.
    for (const std::string& document :
         {testsupport::PlistXmlWriter::Document(expected), testsupport::BinaryPlistWriter::Document(expected)}) {
        std::optional<Json::Value> read = port::PropertyList::Parse(document);
        ASSERT_TRUE(read) << document.substr(0, 8);
        EXPECT_EQ(expected, *read) << document.substr(0, 8);
    }
}

TEST(PropertyList, DataAndDatesReadAsText)
{
    // JSON has neither a byte type nor a date type, so both come back as the text that stood in
    // the XML.
    const std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>"
                            "<key>bytes</key><data>AAEC/w==</data>"
                            "<key>when</key><date>2014-03-15T10:20:30Z</date>"
                            "</dict></plist>";
    std::optional<Json::Value> read = port::PropertyList::Parse(xml);
    ASSERT_TRUE(read);
    EXPECT_EQ("AAEC/w==", (*read)["bytes"].asString());
    EXPECT_EQ("2014-03-15T10:20:30Z", (*read)["when"].asString());
}

TEST(PropertyList, WrittenXmlReadsBackAndNullsAreLeftOut)
{
    Json::Value value = Sample();
    // A property list has no null, so the member is left out and the value read back equals the
    // plain sample.
    value["gone"] = Json::Value();
    const std::string xml = port::PropertyList::ToXml(value);
    EXPECT_EQ(0u, xml.find("<?xml"));
    std::optional<Json::Value> read = port::PropertyList::Parse(xml);
    ASSERT_TRUE(read);
    EXPECT_EQ(Sample(), *read);
}

TEST(PropertyList, DamagedInputGivesNothing)
{
    const std::string binary = testsupport::BinaryPlistWriter::Document(Sample());
    const std::string xml = testsupport::PlistXmlWriter::Document(Sample());
    // The binary list loses its last 10 bytes, which belong to the 32-byte trailer that tells a
    // reader where everything is. The one after "bplist00" has a valid start and then nothing but
    // the largest byte values, so its counts and offsets point far outside the data.
    const std::string cases[] = {
        "",
        "not a list",
        xml.substr(0, xml.size() / 2),
        binary.substr(0, binary.size() - 10),
        "bplist00" + std::string(40, '\xFF'),
        std::string(5000, '<'),
        "<plist version=\"1.0\">" + std::string(400, '\0') + "</plist>",
        // libplist asserts on a dictionary key holding a NUL byte.
        testsupport::RegressionInputs::Bytes("plist-binary-key-with-nul.plist"),
        testsupport::BinaryPlistWriter::Document(KeyedBy(std::string("a\0b", 3))),
        testsupport::BinaryPlistWriter::Document(KeyedBy(std::string("\0", 1))),
    };
    for (const std::string& bytes : cases)
        EXPECT_FALSE(port::PropertyList::Parse(bytes)) << bytes.substr(0, 20);

    // 300 arrays are opened and not one is closed, so the text is both unfinished and far too
    // deep.
    std::string deep;
    for (int i = 0; i < 300; ++i)
        deep += "<array>";
    EXPECT_FALSE(port::PropertyList::Parse("<plist version=\"1.0\">" + deep + "</plist>"));
}

// A binary dictionary of one entry, 1, under a UTF-16 key of these big-endian units.
std::string Utf16KeyedBinary(const std::string& units)
{
    // D1 is a dictionary of one entry; the two bytes after it name object 1 as the key and object
    // 2 as the value, matching the order in which the objects are passed below.
    const std::string dictionary = {'\xD1', '\x01', '\x02'};
    // The marker 6n is a UTF-16 string of n units: six bytes are three units and give 63. That
    // holds up to 14 units, since n = 15 announces a separate length.
    const std::string key = std::string(1, static_cast<char>(0x60 | (units.size() / 2))) + units;
    return testsupport::BinaryPlistWriter::FromObjects({dictionary, key, std::string("\x10\x01", 2)});
}

// A UTF-16 key is read two bytes a unit: a unit with a zero high byte is a letter, and only
// a whole zero unit makes the key one libplist cannot take.
TEST(PropertyList, BinaryKeysInUtf16ReadAndAZeroUnitIsRefused)
{
    // The literals are split because "\x00" directly followed by "a" or "b" would be read as one
    // longer escape. In the last case the two zero bytes are neighbours but belong to different
    // units, 0100 and 0041, so the key is valid.
    const struct {
        const char* name;
        std::string units;
        std::optional<std::string> key;
    } cases[] = {
        {"latin letters",
         std::string("\x00"
                     "a"
                     "\x00"
                     "b",
                     4),
         "ab"},
        {"an accented letter", std::string("\x00\xE9", 2), "\xC3\xA9"},
        {"a zero unit between",
         std::string("\x00"
                     "a"
                     "\x00\x00"
                     "\x00"
                     "b",
                     6),
         std::nullopt},
        {"only a zero unit", std::string("\x00\x00", 2), std::nullopt},
        {"a zero unit last",
         std::string("\x00"
                     "a"
                     "\x00"
                     "b"
                     "\x00\x00",
                     6),
         std::nullopt},
        {"zero bytes in non-zero units", std::string("\x01\x00\x00\x41", 4),
         "\xC4\x80"
         "A"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<Json::Value> read = port::PropertyList::Parse(Utf16KeyedBinary(c.units));
        // Must be an ASSERT: the line after it dereferences the value read whenever a key is
        // expected.
        ASSERT_EQ(c.key.has_value(), read.has_value());
        if (c.key)
            EXPECT_EQ(KeyedBy(*c.key), *read);
    }
}

// `depth` XML containers one inside the other around a string.
std::string NestedXml(int depth, const std::string& open = "<array>", const std::string& close = "</array>")
{
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\">";
    for (int i = 0; i < depth; ++i)
        text += open;
    text += "<string>in</string>";
    for (int i = 0; i < depth; ++i)
        text += close;
    return text + "</plist>";
}

// `depth` binary arrays, each holding the next, around a string.
std::string NestedBinary(int depth)
{
    using testsupport::BinaryPlistWriter;
    // The objects are numbered 0 to depth, the string coming last. One byte per reference is
    // enough for the small depths; 30,000 levels need the wider form.
    const int width = depth < 255 ? 1 : 4;
    std::vector<std::string> objects;
    // Object i names object i + 1, so the last array holds the string added after the loop.
    for (int i = 0; i < depth; ++i)
        objects.push_back(BinaryPlistWriter::ArrayObject({static_cast<size_t>(i + 1)}, width));
    // 52 marks an ASCII string of two characters.
    objects.push_back("\x52in");
    return BinaryPlistWriter::FromObjects(objects, width);
}

// Arrays that each name the next twice: `levels` objects unfold to 2^levels nodes.
std::string Doubling(int levels)
{
    // With three levels there are three arrays and one value, four objects in all, yet eight paths
    // lead to that value. With 40 levels the file is still tiny while the paths number 2 to the
    // 40th.
    std::vector<std::string> objects;
    for (int i = 0; i < levels; ++i)
        objects.push_back(
            testsupport::BinaryPlistWriter::ArrayObject({static_cast<size_t>(i + 1), static_cast<size_t>(i + 1)}));
    // 09 is the boolean true, checked at the end of the test below.
    objects.push_back("\x09");
    return testsupport::BinaryPlistWriter::FromObjects(objects);
}

// libplist builds, and frees, the tree one stack frame per level and reads a binary list in
// time that grows with the square of its depth, copying a shared object for each reference:
// such lists are refused, with one line, before it reads them; lists that only look deep
// (comments, empty containers, texts) and shared texts are read.
TEST(PropertyList, ListsNestedPastTheLimitAreRefusedBeforeLibplistReadsThem)
{
    // The log line expected below spells this limit out as 128, so the two have to agree.
    const int limit = port::JsonText::kMaxDepth;
    // Opening tags that are left unclosed. They are used inside a comment and a CDATA section,
    // where they are plain text; counting them as containers would refuse a harmless list.
    const std::string manyOpen = [] {
        std::string text;
        for (int i = 0; i < 300; ++i)
            text += "<array>";
        return text;
    }();
    // 2000 containers side by side, none deeper than the second level. A count that missed the
    // self-closing form would run past the limit.
    std::string emptyOnes = "<plist version=\"1.0\"><array>";
    for (int i = 0; i < 1000; ++i)
        emptyOnes += "<array/><dict/>";
    emptyOnes += "</array></plist>";
    // Equal texts may be stored once and named a hundred times. Sharing a text does not multiply
    // the tree as sharing an array does, so this must be read.
    Json::Value sharedText(Json::arrayValue);
    for (int i = 0; i < 100; ++i)
        sharedText.append("same");
    struct Case {
        const char* name;
        std::string bytes;
        bool refused;
    };
    // The pairs at the limit and one past it fix the exact boundary for both formats. The loop is
    // an array that names itself and so has no bottom; the reference past the objects names object
    // 1 where object 0 is the only one. Both are refused with the same line as a list that is too
    // deep.
    const Case cases[] = {
        {"XML at the limit", NestedXml(limit), false},
        {"XML one past it", NestedXml(limit + 1), true},
        {"XML dictionaries one past it", NestedXml(limit + 1, "<dict><key>k</key>", "</dict>"), true},
        {"XML read as deep whatever the case", NestedXml(limit + 1, "<ARRAY>", "</ARRAY>"), true},
        {"XML 200,000 levels", testsupport::RegressionInputs::Bytes("plist-xml-nested-200k.plist.gz"), true},
        {"XML empty containers", emptyOnes, false},
        {"XML tags in a comment", "<plist version=\"1.0\"><!-- " + manyOpen + " --><array/></plist>", false},
        {"XML tags in character data", "<plist version=\"1.0\"><string><![CDATA[" + manyOpen + "]]></string></plist>",
         false},
        {"binary at the limit", NestedBinary(limit), false},
        {"binary one past it", NestedBinary(limit + 1), true},
        {"binary 30,000 levels", NestedBinary(30000), true},
        {"binary loop", testsupport::BinaryPlistWriter::FromObjects({testsupport::BinaryPlistWriter::ArrayObject({0})}),
         true},
        {"binary reference past the objects",
         testsupport::BinaryPlistWriter::FromObjects({testsupport::BinaryPlistWriter::ArrayObject({1})}), true},
        {"binary shared arrays unfolding past the size", Doubling(40), true},
        {"binary shared arrays within the size", Doubling(3), false},
        {"binary shared texts", testsupport::BinaryPlistWriter::Document(sharedText), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Created anew in each round, so the counts belong to one case.
        testsupport::LogCapture log;
        const std::optional<Json::Value> read = port::PropertyList::Parse(c.bytes);
        EXPECT_EQ(c.refused ? 1u : 0u, log.Count("PropertyList : a list nests deeper than 128 levels or repeats its "
                                                 "objects past its size; not read"));
        // Together with the count above: a refused list logs that one line and nothing else, and
        // an accepted list logs nothing.
        EXPECT_EQ(c.refused ? 1u : 0u, log.Count());
        // Accepted cases are not looked at here beyond their silence; the checks after the loop
        // follow some of them down to their contents.
        if (c.refused)
            EXPECT_FALSE(read);
    }
    // What is read is read whole.
    std::optional<Json::Value> atLimit = port::PropertyList::Parse(NestedBinary(limit));
    ASSERT_TRUE(atLimit);
    const Json::Value* inner = &*atLimit;
    // Steps into the first element once per level, so the string is reached only if no level was
    // lost.
    for (int i = 0; i < limit; ++i)
        inner = &(*inner)[0];
    EXPECT_EQ("in", inner->asString());
    std::optional<Json::Value> shared = port::PropertyList::Parse(Doubling(3));
    ASSERT_TRUE(shared);
    // Three indices for three levels, taking different branches, to show that a shared object is
    // present under each reference followed.
    EXPECT_TRUE((*shared)[1][0][1].asBool());
    EXPECT_EQ(sharedText, port::PropertyList::Parse(testsupport::BinaryPlistWriter::Document(sharedText)));
}

class PropertyListFile : public testsupport::TempHomeTest {};

TEST_F(PropertyListFile, WritesAtomicallyAndKeepsTheOldFileOnFailure)
{
    const std::string path = m_roots.Home() + "/list.plist";
    ASSERT_TRUE(port::PropertyList::WriteFile(path, Sample()));
    struct stat info;
    ASSERT_EQ(0, stat(path.c_str(), &info));
    // The file is readable and writable by its owner alone.
    EXPECT_EQ(0600u, info.st_mode & 0777);

    {
        // Limited to this block, so that the disk works again when the file is read back.
        testsupport::FullDisk fullDisk;
        Json::Value other(Json::objectValue);
        other["x"] = 1;
        EXPECT_FALSE(port::PropertyList::WriteFile(path, other));
    }
    // The failed write must leave the earlier contents whole. Should the read fail, the null used
    // instead differs from the sample, so the test fails without dereferencing an empty optional.
    EXPECT_EQ(Sample(), port::PropertyList::ReadFile(path).value_or(Json::Value()));
    EXPECT_FALSE(port::PropertyList::ReadFile(m_roots.Home() + "/missing.plist"));
}

} // namespace
