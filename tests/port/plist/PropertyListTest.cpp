#include "port/plist/PropertyList.h"

#include "port/fs/AtomicFile.h"
#include "tests/support/app/RegressionInputs.h"
#include "tests/support/app/TempHomeTest.h"
#include "tests/support/app/TestRoots.h"
#include "tests/support/app/standins/FullDisk.h"
#include "tests/support/sdk/BinaryPlistWriter.h"
#include "tests/support/sdk/PlistXmlWriter.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// A dictionary of one entry under the key.
Json::Value KeyedBy(const std::string& key)
{
    Json::Value root(Json::objectValue);
    root[key] = 1;
    return root;
}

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
    for (const std::string& document :
         {testsupport::PlistXmlWriter::Document(expected), testsupport::BinaryPlistWriter::Document(expected)}) {
        std::optional<Json::Value> read = port::PropertyList::Parse(document);
        ASSERT_TRUE(read) << document.substr(0, 8);
        EXPECT_EQ(expected, *read) << document.substr(0, 8);
    }
}

TEST(PropertyList, DataAndDatesReadAsText)
{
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

    std::string deep;
    for (int i = 0; i < 300; ++i)
        deep += "<array>";
    EXPECT_FALSE(port::PropertyList::Parse("<plist version=\"1.0\">" + deep + "</plist>"));
}

class PropertyListFile : public testsupport::TempHomeTest {};

TEST_F(PropertyListFile, WritesAtomicallyAndKeepsTheOldFileOnFailure)
{
    const std::string path = m_roots.Home() + "/list.plist";
    ASSERT_TRUE(port::PropertyList::WriteFile(path, Sample()));
    struct stat info;
    ASSERT_EQ(0, stat(path.c_str(), &info));
    EXPECT_EQ(0600u, info.st_mode & 0777);

    {
        testsupport::FullDisk fullDisk;
        Json::Value other(Json::objectValue);
        other["x"] = 1;
        EXPECT_FALSE(port::PropertyList::WriteFile(path, other));
    }
    EXPECT_EQ(Sample(), port::PropertyList::ReadFile(path).value_or(Json::Value()));
    EXPECT_FALSE(port::PropertyList::ReadFile(m_roots.Home() + "/missing.plist"));
}

} // namespace
