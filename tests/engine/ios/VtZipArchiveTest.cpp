/*
 * Unpacks small archives into a folder under the test's home and checks both the result code and
 * what is left on disk. Most tests write patch.zip with ZipFixture, unpack it through VtFile and
 * compare the folder tree, the file contents and the log. The others use VtZipArchive directly, to
 * write archives or to unpack with a delegate. Much of the file deals with archives that must
 * fail: bad names, links in the way, damaged bodies, sizes over the budget and clashing entries,
 * each with a check of what stays behind.
 */
#include "engine/ios/VtZipArchive.h"

#include "engine/ios/VtZipArchiveDelegate.h"
#include "engine/platform/files/VtFile.h"
#include "port/core/Settings.h"
#include "tests/support/app/TestRoots.h"
#include "tests/support/app/recorders/LogCapture.h"
#include "tests/support/net/ZipFixture.h"

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using testsupport::TestRoots;
using testsupport::ZipFixture;
using testsupport::ZipFixtureEntry;
namespace fs = std::filesystem;

class Zip : public ::testing::Test {
  protected:
    // The fixture's roots are members, so they already exist when this runs. VtFile is fetched
    // here before a test writes files or records a tree.
    void SetUp() override { VtFile::GetInstance(); }

    std::string Documents() const { return m_roots.Home() + "/Documents"; }
    std::string Target() const { return Documents() + "/patch"; }
    std::string ZipPath() const { return Documents() + "/patch.zip"; }

    bool WriteZip(const std::vector<ZipFixtureEntry>& entries, const char* password = nullptr) const
    {
        return ZipFixture::Write(ZipPath(), entries, password);
    }
    int Unzip(const char* password = nullptr) const
    {
        return VtFile::GetInstance()->File_UnzipWithPassword(Documents().c_str(), "patch.zip", Target().c_str(),
                                                             password);
    }
    std::string Read(const std::string& path) const
    {
        std::string bytes;
        // The marker keeps a file that is absent apart from one that is there but empty.
        return TestRoots::ReadFile(path, &bytes) ? bytes : "<missing>";
    }
    // Every path below a folder, relative to it, links included.
    static std::set<std::string> Tree(const std::string& root)
    {
        std::set<std::string> paths;
        std::error_code error;
        // With the error code, a folder that does not exist gives an empty set instead of an
        // exception, so an empty tree means either no folder or nothing in it. The iterator lists
        // links to folders but does not go into them.
        for (auto it = fs::recursive_directory_iterator(root, error); it != fs::recursive_directory_iterator(); ++it)
            paths.insert(fs::relative(it->path(), root).string());
        return paths;
    }

    TestRoots m_roots;
};

TEST_F(Zip, BackslashNamesUnpackIntoTheSameTreeAsSlashes)
{
    std::set<std::string> trees[2];
    const char* names[2] = {"dir/sub/a.txt", "dir\\sub\\a.txt"};
    for (int i = 0; i < 2; ++i) {
        // Without this, the second round would find the first round's files and the trees would
        // match even if backslashes were handled wrongly.
        fs::remove_all(Target());
        ASSERT_TRUE(WriteZip({{names[i], "body"}}));
        EXPECT_EQ(VtFile::kDone, Unzip()) << names[i];
        trees[i] = Tree(Target());
    }
    EXPECT_EQ(trees[0], trees[1]);
    EXPECT_EQ("body", Read(Target() + "/dir/sub/a.txt"));
}

TEST_F(Zip, FolderEntriesAndMissingFolderEntriesBothGiveFolders)
{
    // The second entry names a file two folders deep with no entries for the folders, so unpacking
    // has to create them on its own.
    ASSERT_TRUE(WriteZip({{"empty/", ""}, {"deep/er/file.txt", "x", false}}));
    EXPECT_EQ(VtFile::kDone, Unzip());
    EXPECT_TRUE(fs::is_directory(Target() + "/empty"));
    EXPECT_TRUE(fs::is_empty(Target() + "/empty"));
    EXPECT_EQ("x", Read(Target() + "/deep/er/file.txt"));
    struct stat info {};
    ASSERT_EQ(0, ::stat((Target() + "/deep").c_str(), &info));
    // Folders and files created by unpacking are open to their owner only.
    EXPECT_EQ(0700u, info.st_mode & 0777u);
    ASSERT_EQ(0, ::stat((Target() + "/deep/er/file.txt").c_str(), &info));
    EXPECT_EQ(0600u, info.st_mode & 0777u);
}

TEST_F(Zip, UnpackedFilesCarryTheStoredDate)
{
    ZipFixtureEntry entry{"dated.txt", "d"};
    // Zip times count in steps of two seconds, so the test uses an even second; an odd one could
    // not be stored exactly.
    entry.year = 2021, entry.month = 3, entry.day = 4, entry.hour = 5, entry.minute = 6, entry.second = 8;
    ASSERT_TRUE(WriteZip({entry}));
    ASSERT_EQ(VtFile::kDone, Unzip());
    std::tm date{};
    // The C date counts years from 1900 and months from 0, so 2021 is 121 and March is 2. The -1
    // below lets mktime work out daylight saving, since the stored date is local time.
    date.tm_year = 121, date.tm_mon = 2, date.tm_mday = 4, date.tm_hour = 5, date.tm_min = 6, date.tm_sec = 8;
    date.tm_isdst = -1;
    struct stat info {};
    ASSERT_EQ(0, ::stat((Target() + "/dated.txt").c_str(), &info));
    EXPECT_EQ(std::mktime(&date), info.st_mtime);
}

TEST_F(Zip, ExistingFilesAreReplaced)
{
    TestRoots::WriteFile(Target() + "/a.txt", "old");
    ASSERT_TRUE(WriteZip({{"a.txt", "new"}}));
    EXPECT_EQ(VtFile::kDone, Unzip());
    EXPECT_EQ("new", Read(Target() + "/a.txt"));
}

TEST_F(Zip, WriterRoundTripsWithAndWithoutPassword)
{
    TestRoots::WriteFile(Documents() + "/source.txt", std::string(5000, 'q') + "end");
    // The cast gives both list items one type; a bare nullptr beside a string literal would not
    // compile in this loop.
    for (const char* password : {static_cast<const char*>(nullptr), "s3cret"}) {
        fs::remove_all(Target());
        VtZipArchive writer;
        ASSERT_TRUE(password ? writer.CreateZipFile2(ZipPath().c_str(), password)
                             : writer.CreateZipFile2(ZipPath().c_str()));
        EXPECT_TRUE(writer.addFileToZip((Documents() + "/source.txt").c_str(), "in/renamed.txt"));
        // A zip's directory sits at its end and is written on closing, so the archive has to be
        // closed before it is unpacked.
        EXPECT_TRUE(writer.CloseZipFile2());
        EXPECT_EQ(VtFile::kDone, Unzip(password));
        // Comparing inside EXPECT_TRUE keeps two texts of 5000 characters out of the output when
        // the test fails.
        EXPECT_TRUE(std::string(5000, 'q') + "end" == Read(Target() + "/in/renamed.txt"))
            << (password ? "with" : "without") << " password";
    }
}

TEST_F(Zip, WrongPasswordFailsAndLeavesNothingOfTheEntry)
{
    // Inflating wrongly deciphered bytes may fail on its own, but a stored body has no such step
    // and needs a check of the password or the content. Both kinds must leave no file behind.
    for (bool deflated : {true, false}) {
        fs::remove_all(Target());
        ASSERT_TRUE(WriteZip({{"secret.txt", std::string(300, 's'), deflated}}, "right"));
        EXPECT_EQ(VtFile::kFailed, Unzip("wrong")) << "deflated " << deflated;
        EXPECT_EQ(std::set<std::string>{}, Tree(Target())) << "deflated " << deflated;
    }
}

TEST_F(Zip, HostileNamesFailWithALogLineAndWriteNothingOutside)
{
    // The names climb out directly, start at the root, climb out only after entering a folder, and
    // hold bytes that are not valid UTF-8. The third goes into a and back, then one level above
    // the target.
    for (const char* name : {"../x", "/abs", "a/../../x", "ok/\xff\xfe.txt"}) {
        fs::remove_all(Target());
        ASSERT_TRUE(WriteZip({{name, "evil"}}));
        // The snapshot is taken after the archive is written, so the archive itself is in both
        // trees.
        const std::set<std::string> before = Tree(m_roots.Base());
        testsupport::LogCapture log;
        EXPECT_EQ(VtFile::kFailed, Unzip()) << name;
        EXPECT_TRUE(log.Contains("VtZipArchive : refused entry")) << name;
        std::set<std::string> after = Tree(m_roots.Base());
        // Creating the empty target folder is allowed even when the archive is refused, so it is
        // taken out before the comparison.
        after.erase("home/Documents/patch");
        EXPECT_EQ(before, after) << name;
        EXPECT_EQ(std::set<std::string>{}, Tree(Target())) << name;
    }
}

TEST_F(Zip, PlantedLinksAreNeverFollowed)
{
    const std::string outside = m_roots.Bundle();
    TestRoots::WriteFile(outside + "/victim.txt", "safe");
    fs::create_directories(Target());
    // One link stands where a folder of the entry's path is expected, the other where the file
    // itself goes. They end differently: the path through a linked folder is refused, while the
    // linked file is replaced by a regular one. In both cases the victim outside keeps its text.
    ASSERT_EQ(0, ::symlink(outside.c_str(), (Target() + "/dir").c_str()));
    ASSERT_EQ(0, ::symlink((outside + "/victim.txt").c_str(), (Target() + "/file.txt").c_str()));

    ASSERT_TRUE(WriteZip({{"dir/victim.txt", "evil"}}));
    EXPECT_EQ(VtFile::kFailed, Unzip());
    ASSERT_TRUE(WriteZip({{"file.txt", "replaced"}}));
    EXPECT_EQ(VtFile::kDone, Unzip());

    EXPECT_EQ("safe", Read(outside + "/victim.txt"));
    EXPECT_EQ((std::set<std::string>{"victim.txt"}), Tree(outside));
    EXPECT_FALSE(fs::is_symlink(Target() + "/file.txt"));
    EXPECT_EQ("replaced", Read(Target() + "/file.txt"));
}

TEST_F(Zip, DamagedBodyFailsAndKeepsThePreviousCopy)
{
    for (bool deflated : {false, true}) {
        TestRoots::WriteFile(Target() + "/data.bin", "previous");
        ASSERT_TRUE(WriteZip({{"data.bin", std::string(2000, 'n') + "tail", deflated}}));
        ASSERT_TRUE(ZipFixture::CorruptBody(ZipPath(), "data.bin"));
        testsupport::LogCapture log;
        EXPECT_EQ(VtFile::kFailed, Unzip()) << "deflated " << deflated;
        EXPECT_EQ("previous", Read(Target() + "/data.bin"));
        // Only the old file may be there, so a half-written or temporary copy would fail this too.
        // The new body must not replace the old one until it has been checked.
        EXPECT_EQ(std::set<std::string>{"data.bin"}, Tree(Target()));
        EXPECT_GT(log.Count(), 0u);
    }
}

TEST_F(Zip, ArchiveOverTheSizeCapFails)
{
    port::Settings::Set("zip_max_total_bytes", "100");
    // Each file fits on its own, but together they make 120 bytes against a cap of 100: the limit
    // counts the whole archive, not single entries.
    ASSERT_TRUE(WriteZip({{"a.bin", std::string(60, 'a')}, {"b.bin", std::string(60, 'b')}}));
    testsupport::LogCapture log;
    EXPECT_EQ(VtFile::kFailed, Unzip());
    EXPECT_TRUE(log.Contains("exceeds 100 bytes"));
    EXPECT_FALSE(fs::exists(Target() + "/b.bin"));
}

TEST_F(Zip, DeclaredSizesOverTheBudgetWriteNothing)
{
    port::Settings::Set("zip_max_total_bytes", "100");
    const struct {
        size_t second;
        bool fits;
    } cases[] = {{40, true}, {41, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.second);
        fs::remove_all(Target());
        ASSERT_TRUE(WriteZip({{"a.bin", std::string(60, 'a')}, {"b.bin", std::string(c.second, 'b')}}));
        testsupport::LogCapture log;
        EXPECT_EQ(c.fits ? VtFile::kDone : VtFile::kFailed, Unzip());
        EXPECT_EQ(c.fits ? (std::set<std::string>{"a.bin", "b.bin"}) : std::set<std::string>{}, Tree(Target()));
        EXPECT_EQ(c.fits, !log.Contains("declares more than its budget and exceeds 100 bytes"));
    }
}

TEST_F(Zip, AnEntryLyingAboutItsSizeIsStoppedAtTheBudget)
{
    port::Settings::Set("zip_max_total_bytes", "100");
    // Enciphered entries are inflated here, not by minizip, so the lie reaches the budget.
    TestRoots::WriteFile(m_roots.Base() + "/small.bin", std::string(20, 's'));
    TestRoots::WriteFile(m_roots.Base() + "/big.bin", std::string(5000, 'b'));
    VtZipArchive writer;
    ASSERT_TRUE(writer.CreateZipFile2(ZipPath().c_str(), "pw"));
    ASSERT_TRUE(writer.addFileToZip((m_roots.Base() + "/small.bin").c_str(), "small.bin"));
    ASSERT_TRUE(writer.addFileToZip((m_roots.Base() + "/big.bin").c_str(), "big.bin"));
    ASSERT_TRUE(writer.CloseZipFile2());
    // The archive now declares 20 + 10 = 30 bytes, so the check of declared sizes lets it through.
    // Only while big.bin unpacks does its real length of 5000 pass the cap. By then small.bin has
    // been written, and it stays.
    ASSERT_TRUE(ZipFixture::DeclareSize(ZipPath(), "big.bin", 10));
    testsupport::LogCapture log;
    EXPECT_EQ(VtFile::kFailed, Unzip("pw"));
    EXPECT_TRUE(log.Contains("VtZipArchive : archive exceeds 100 bytes")) << testing::PrintToString(log.Lines());
    EXPECT_FALSE(fs::exists(Target() + "/big.bin"));
    EXPECT_EQ(std::string(20, 's'), Read(Target() + "/small.bin")) << "entries before the failure are kept";
}

TEST_F(Zip, AFolderAndAFileOfTheSameNameFailNamingTheEntry)
{
    const struct {
        const char* name;
        std::vector<ZipFixtureEntry> entries;
        bool folderOnDisk;
        const char* refused;
    } cases[] = {
        {"folder then file", {{"a/", ""}, {"a", "file"}}, false, "entry [a] refused"},
        {"file then folder", {{"a", "file"}, {"a/", ""}}, false, "entry [a] refused"},
        {"file then a file inside it", {{"a", "file"}, {"a/b.txt", "inner"}}, false, "entry [a/b.txt] refused"},
        {"file over a folder on disk", {{"a", "file"}}, true, "entry [a] refused"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(Target());
        if (c.folderOnDisk)
            fs::create_directories(Target() + "/a");
        ASSERT_TRUE(WriteZip(c.entries));
        testsupport::LogCapture log;
        EXPECT_EQ(VtFile::kFailed, Unzip());
        EXPECT_TRUE(log.Contains(c.refused)) << testing::PrintToString(log.Lines());
    }
}

// Messages go into a set, so repeats collapse into one; that is enough here, as the test only asks
// whether there were none. Answering false to the overwrite question keeps the existing file.
class RecordingDelegate : public VtZipArchiveDelegate {
  public:
    void ErrorMessage(const char* message) override { messages.insert(message); }
    bool OverWriteOperation(const char*) override { return false; }
    std::set<std::string> messages;
};

TEST_F(Zip, DelegateMayKeepExistingFilesWhenOverwriteIsOff)
{
    TestRoots::WriteFile(Target() + "/a.txt", "old");
    ASSERT_TRUE(WriteZip({{"a.txt", "new"}, {"b.txt", "b"}}));
    // The archive gets only a pointer to the delegate. Declared first, the delegate is destroyed
    // after the archive.
    RecordingDelegate delegate;
    VtZipArchive archive;
    archive.SetDelegate(&delegate);
    ASSERT_TRUE(archive.UnzipOpenFile(ZipPath().c_str()));
    // With overwriting off, the existing a.txt is left to the delegate's answer, while b.txt is
    // new and is written. Keeping a file does not count as a failure: the call still returns true
    // and no message is sent.
    EXPECT_TRUE(archive.UnzipFileTo(Target().c_str(), false));
    EXPECT_TRUE(archive.UnzipCloseFile());
    EXPECT_EQ("old", Read(Target() + "/a.txt"));
    EXPECT_EQ("b", Read(Target() + "/b.txt"));
    EXPECT_TRUE(delegate.messages.empty());
}

} // namespace
