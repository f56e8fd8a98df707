/*
 * Follows a file through existence check, save, size, load and delete, then through the ways these
 * can go wrong. There are two kinds of failure here: a full disk or an empty file returns normally
 * and leaves a log line, while null arguments, a missing file to load or an existing save target
 * end the process with code 1. The calls take either a folder and a name or one full path.
 */
#include "engine/platform/files/VtFileManager.h"

#include "tests/support/app/RegexText.h"
#include "tests/support/app/TestRoots.h"
#include "tests/support/app/recorders/LogCapture.h"
#include "tests/support/app/standins/FullDisk.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <sys/stat.h>

namespace {

using testsupport::TestRoots;

// Each test gets its own fixture object and so its own roots. The helpers build paths as folder,
// slash and name, the same way the expected messages spell them.
class FileManager : public ::testing::Test {
  protected:
    std::string Folder() const { return m_roots.Home(); }
    std::string PathOf(const char* name) const { return Folder() + "/" + name; }
    TestRoots m_roots;
};

using FileManagerDeathTest = FileManager;

// A folder of the right name does not count as a file, so a false result does not mean that the
// name is unused.
TEST_F(FileManager, ExistIsTrueOnlyForRegularFiles)
{
    TestRoots::WriteFile(PathOf("file.bin"), "x");
    ::mkdir(PathOf("folder").c_str(), 0700);
    EXPECT_TRUE(VtFileManager::Exist(Folder().c_str(), "file.bin"));
    EXPECT_FALSE(VtFileManager::Exist(Folder().c_str(), "folder"));
    EXPECT_FALSE(VtFileManager::Exist(Folder().c_str(), "missing"));
}

TEST_F(FileManager, SaveLoadRoundTripWithAPrivateFile)
{
    ASSERT_EQ(0, VtFileManager::Save(Folder().c_str(), "save.dat", "abcdef", 6));
    struct stat info {};
    ASSERT_EQ(0, ::stat(PathOf("save.dat").c_str(), &info));
    // Only the owner may read or write the saved file; the mask leaves just the permission bits.
    EXPECT_EQ(0600u, info.st_mode & 0777u);
    EXPECT_EQ(6u, VtFileManager::Size(Folder().c_str(), "save.dat"));

    void* buffer = nullptr;
    unsigned long size = 0;
    // Load sets both the buffer and the size through its arguments. The buffer is malloc memory
    // that the caller frees.
    EXPECT_EQ(0, VtFileManager::Load(Folder().c_str(), "save.dat", buffer, size));
    ASSERT_NE(nullptr, buffer);
    EXPECT_EQ("abcdef", std::string(static_cast<char*>(buffer), size));
    std::free(buffer);
    // This form takes an offset and a size: 3 bytes from offset 2 of "abcdef" are "cde". The old
    // buffer is freed first because the call overwrites the pointer.
    EXPECT_EQ(0, VtFileManager::Load(Folder().c_str(), "save.dat", buffer, 2, 3));
    EXPECT_EQ("cde", std::string(static_cast<char*>(buffer), 3));
    std::free(buffer);
    EXPECT_EQ(0, VtFileManager::Delete(Folder().c_str(), "save.dat"));
    EXPECT_FALSE(VtFileManager::Exist(Folder().c_str(), "save.dat"));
}

TEST_F(FileManager, EmptyFileLoadsAsNothingWithALogLine)
{
    TestRoots::WriteFile(PathOf("empty.dat"), "");
    testsupport::LogCapture log;
    // Values that a load of nothing must replace. The empty file still counts as success, so
    // callers have to check the buffer as well as the result.
    void* buffer = reinterpret_cast<void*>(1);
    unsigned long size = 99;
    EXPECT_EQ(0, VtFileManager::Load(Folder().c_str(), "empty.dat", buffer, size));
    EXPECT_EQ(nullptr, buffer);
    EXPECT_EQ(0u, size);
    EXPECT_TRUE(log.Contains("empty.dat"));
}

TEST_F(FileManager, FailedSaveReturnsFailureLogsAndLeavesNoFile)
{
    testsupport::LogCapture log;
    {
        // The disk is full only inside this block, so the checks after it run under normal
        // conditions.
        testsupport::FullDisk fullDisk;
        EXPECT_EQ(1, VtFileManager::Save(Folder().c_str(), "save.dat", "abc", 3));
    }
    EXPECT_FALSE(VtFileManager::Exist(Folder().c_str(), "save.dat"));
    EXPECT_TRUE(log.Contains("save failed"));
}

TEST_F(FileManagerDeathTest, SaveOntoAnExistingFileEndsTheProcess)
{
    // Save never replaces a file, in contrast to VtFile::File_Save, so a caller has to delete the
    // old one first.
    TestRoots::WriteFile(PathOf("save.dat"), "old");
    const std::string path = PathOf("save.dat");
    EXPECT_EXIT(
        VtFileManager::Save(path.c_str(), "new", 3), testing::ExitedWithCode(1),
        testsupport::RegexEscaped("VtFileManager::Save( const char* pPath, const void* pSourceBuffer, unsigned long "
                                  "sizeOfSourceBuffer ) Error!!!   " +
                                  path + " already exists."));
}

TEST_F(FileManagerDeathTest, ArgumentChecksNameWhatIsMissing)
{
    // Both arguments missing has a message of its own. When only one is missing, the message
    // quotes the other to help find the caller.
    const std::string method = "VtFileManager::Exist( const char* pPath, const char* pFileName ) Error!!!   ";
    EXPECT_EXIT(VtFileManager::Exist(nullptr, nullptr), testing::ExitedWithCode(1),
                testsupport::RegexEscaped(method + "pPath and pFilename are null."));
    EXPECT_EXIT(VtFileManager::Exist(nullptr, "a.dat"), testing::ExitedWithCode(1),
                testsupport::RegexEscaped(method + "pPath is null.( filename is a.dat )"));
    EXPECT_EXIT(VtFileManager::Exist("/tmp", nullptr), testing::ExitedWithCode(1),
                testsupport::RegexEscaped(method + "pFileName is null.( pPath is /tmp )"));
}

TEST_F(FileManagerDeathTest, LoadOfAMissingFileEndsTheProcess)
{
    void* buffer = nullptr;
    EXPECT_EXIT(VtFileManager::Load(Folder().c_str(), "missing.dat", buffer, 0, 4), testing::ExitedWithCode(1),
                testsupport::RegexEscaped(Folder() + "/missing.dat is wrong path."));
}

} // namespace
