/*
 * Tests the file layer that works across the bundle, documents and caches folders: lookup order,
 * partial loads, saves, deletes and path building. All calls go through the single VtFile
 * instance, while the lookup functions are free functions that search the folders by relative
 * name. Unlike VtFileManager, failures here come back as result codes or null pointers, so the
 * tests compare values and need no child process. The fixture's roots supply the folders the
 * instance works in.
 */
#include "engine/platform/files/VtFile.h"

#include "engine/platform/files/VtFileLookup.h"
#include "tests/support/app/TestRoots.h"
#include "tests/support/app/recorders/LogCapture.h"
#include "tests/support/app/standins/FullDisk.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>

namespace {

using testsupport::TestRoots;

// The folder helpers spell out the expected locations by hand, so they check the paths the
// instance reports instead of repeating them.
class Files : public ::testing::Test {
  protected:
    std::string Documents() const { return m_roots.Home() + "/Documents"; }
    std::string Caches() const { return m_roots.Home() + "/Library/Caches"; }
    VtFile* File() const { return VtFile::GetInstance(); }

    // Reads through the test support, not through VtFile, so a fault in loading cannot hide a
    // fault in saving.
    std::string Read(const char* folder, const char* name) const
    {
        std::string bytes;
        TestRoots::ReadFile(std::string(folder) + "/" + name, &bytes);
        return bytes;
    }

    TestRoots m_roots;
};

TEST_F(Files, DocumentsCopyShadowsTheBundleCopyUntilDeleted)
{
    TestRoots::WriteFile(m_roots.Bundle() + "/bin/table.xml", "bundle");
    TestRoots::WriteFile(Documents() + "/bin/table.xml", "documents");

    // The location is 2 for documents, 1 for the bundle and 0 for nowhere. With both copies
    // present, documents wins.
    EXPECT_EQ(2, VtFile_FindLocation("bin/table.xml"));
    // A found path is a malloc string that the caller frees, so each lookup is paired with its own
    // free.
    char* path = VtFile_FindFullPath("bin/table.xml");
    EXPECT_EQ(Documents() + "/bin/table.xml", path);
    std::free(path);

    // Deleting names the documents folder explicitly, so the bundle copy stays and becomes visible
    // again.
    EXPECT_EQ(VtFile::kDone, File()->File_Delete(File()->GetDocumentsPath(), "bin/table.xml"));
    EXPECT_EQ(1, VtFile_FindLocation("bin/table.xml"));
    path = VtFile_FindFullPath("bin/table.xml");
    EXPECT_EQ(m_roots.Bundle() + "/bin/table.xml", path);
    std::free(path);

    EXPECT_EQ(0, VtFile_FindLocation("bin/missing.xml"));
    EXPECT_EQ(nullptr, VtFile_FindFullPath("bin/missing.xml"));
}

TEST_F(Files, LoadCopiesTheRequestedSliceIntoAZeroFilledBuffer)
{
    TestRoots::WriteFile(Documents() + "/ten.bin", "0123456789");
    TestRoots::WriteFile(Documents() + "/empty.bin", "");
    struct Case {
        const char* name;
        long offset;
        long size;
        std::string expected; // the buffer's bytes, zero-filled past the copy
    };
    // Size 0 asks for a buffer of the whole file's size, not of what remains after the offset:
    // offset 6 of ten bytes copies "6789" and leaves six zeros. An offset at or past the end
    // copies nothing and still gives a zeroed buffer.
    const Case cases[] = {
        {"ten.bin", 0, 0, "0123456789"},
        {"ten.bin", 0, 4, "0123"},
        {"ten.bin", 0, 50, "0123456789"},
        {"ten.bin", 6, 3, "678"},
        {"ten.bin", 6, 0, std::string("6789") + std::string(6, '\0')},
        {"ten.bin", 10, 3, std::string(3, '\0')},
        {"ten.bin", 99, 2, std::string(2, '\0')},
        {"empty.bin", 0, 0, ""},
    };
    for (const Case& c : cases) {
        char* buffer = static_cast<char*>(File()->File_Load(File()->GetDocumentsPath(), c.name, c.offset, c.size));
        // A valid pointer comes back even for an empty file or an offset past the end; null is
        // kept for a file that is missing.
        ASSERT_NE(nullptr, buffer) << c.name << " at " << c.offset;
        // Only as many bytes as expected are compared, so the size 50 case checks the ten copied
        // bytes and not the rest of its buffer.
        EXPECT_EQ(c.expected, std::string(buffer, c.expected.size())) << c.name << " at " << c.offset;
        std::free(buffer);
    }
    EXPECT_EQ(nullptr, File()->File_Load(File()->GetDocumentsPath(), "missing.bin", 0, 0));
}

TEST_F(Files, GetPathByKind)
{
    const std::string bundle = m_roots.Bundle();
    const std::string documents = Documents();
    const std::string caches = Caches();
    struct Case {
        unsigned kind;
        const std::string* expected;
    };
    // Kinds 1 and 3 share the bundle and kinds 2 and 4 share documents. Kinds 0 and 6 lie just
    // outside the range and must give null, which the null expected pointer stands for.
    for (const Case& c :
         {Case{1, &bundle}, {2, &documents}, {3, &bundle}, {4, &documents}, {5, &caches}, {0, nullptr}, {6, nullptr}}) {
        const char* path = File()->GetPath(c.kind);
        if (c.expected)
            EXPECT_EQ(*c.expected, path ? path : "") << "kind " << c.kind;
        else
            EXPECT_EQ(nullptr, path) << "kind " << c.kind;
    }
}

TEST_F(Files, HomeFoldersAreCreatedPrivate)
{
    // The bare call matters: the instance must exist before the folders are looked at.
    File();
    for (const std::string& folder : {Documents(), Caches()}) {
        struct stat info {};
        ASSERT_EQ(0, ::stat(folder.c_str(), &info)) << folder;
        EXPECT_EQ(0700u, info.st_mode & 0777u) << folder;
    }
}

TEST_F(Files, SaveReplacesAtomicallyWithAPrivateFile)
{
    EXPECT_EQ(VtFile::kDone, File()->File_Save(File()->GetDocumentsPath(), "save.dat", "first", 5));
    // A second save under the same name has to succeed, and the mode is checked after it, so the
    // replacement file must be private too.
    EXPECT_EQ(VtFile::kDone, File()->File_Save(File()->GetDocumentsPath(), "save.dat", "second", 6));
    EXPECT_EQ("second", Read(File()->GetDocumentsPath(), "save.dat"));
    struct stat info {};
    ASSERT_EQ(0, ::stat((Documents() + "/save.dat").c_str(), &info));
    EXPECT_EQ(0600u, info.st_mode & 0777u);
    EXPECT_EQ(VtFile::kBadArguments, File()->File_Save(nullptr, "save.dat", "x", 1));
    EXPECT_EQ(VtFile::kBadArguments, File()->File_Save(File()->GetDocumentsPath(), nullptr, "x", 1));
}

TEST_F(Files, FailedSaveReportsAndKeepsTheOldBytes)
{
    ASSERT_EQ(VtFile::kDone, File()->File_Save(File()->GetDocumentsPath(), "save.dat", "old", 3));
    testsupport::LogCapture log;
    {
        testsupport::FullDisk fullDisk;
        // The new bytes are longer than the old, so even a partial write into the existing file
        // would change what is read back.
        EXPECT_EQ(VtFile::kFailed, File()->File_Save(File()->GetDocumentsPath(), "save.dat", "new bytes", 9));
    }
    EXPECT_EQ("old", Read(File()->GetDocumentsPath(), "save.dat"));
    EXPECT_TRUE(log.Contains("save failed"));
}

TEST_F(Files, DeleteRemovesFilesAndEmptyFoldersButNeverATree)
{
    TestRoots::WriteFile(Documents() + "/tree/leaf.txt", "x");
    ::mkdir((Documents() + "/empty").c_str(), 0700);
    // The folder still holds a leaf, so the delete fails, and the next check confirms that nothing
    // below it was removed on the way.
    EXPECT_EQ(VtFile::kFailed, File()->File_Delete(File()->GetDocumentsPath(), "tree"));
    EXPECT_EQ(1, File()->File_Exist(File()->GetDocumentsPath(), "tree/leaf.txt"));
    EXPECT_EQ(VtFile::kDone, File()->File_Delete(File()->GetDocumentsPath(), "empty"));
    EXPECT_EQ(0, File()->File_Exist(File()->GetDocumentsPath(), "empty"));
    EXPECT_EQ(VtFile::kFailed, File()->File_Delete(File()->GetDocumentsPath(), "missing"));
}

TEST_F(Files, FullPathAsTextIsEmptyAndLoggedForNullParts)
{
    testsupport::LogCapture log;
    // A null part gives empty text, so callers must test for that before using the result as a
    // path.
    EXPECT_EQ("", File()->File_GetFullPathAsNSString(nullptr, "x"));
    EXPECT_TRUE(log.Contains("File_GetFullPathAsNSString ERROR!!! ... pAbsolutePath or pFileName is null "));
    EXPECT_EQ("/a/b", File()->File_GetFullPathAsNSString("/a", "b"));
}

TEST_F(Files, UnzipWithNullTargetGivesBadArgumentsAndLeavesNoArchive)
{
    // The archive getter must give null after the refusal, so no half-opened archive stays behind
    // in the shared instance.
    EXPECT_EQ(VtFile::kBadArguments, File()->File_Unzip(File()->GetDocumentsPath(), "patch.zip", nullptr));
    EXPECT_EQ(nullptr, File()->ZipArchive_Get());
}

} // namespace
