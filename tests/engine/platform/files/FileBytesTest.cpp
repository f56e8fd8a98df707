/*
 * Runs whole-file reads in the documents folder against a full, an empty and an absent file,
 * comparing both the returned flag and the bytes left in the vector.
 */
#include "engine/platform/files/FileBytes.h"

#include "engine/platform/files/VtFile.h"
#include "tests/support/app/TestRoots.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using testsupport::TestRoots;

// A missing file and an empty one both have size 0: only the empty one is read.
TEST(FileBytes, ReadsWholeFilesAndTellsAnEmptyFileFromAMissingOne)
{
    TestRoots roots;
    TestRoots::WriteFile(roots.Home() + "/Documents/ten.bin", "0123456789");
    TestRoots::WriteFile(roots.Home() + "/Documents/empty.bin", "");
    struct Case {
        const char* name;
        bool read;
        std::string expected;
    };
    const Case cases[] = {
        {"ten.bin", true, "0123456789"},
        {"empty.bin", true, ""},
        {"missing.bin", false, ""},
    };
    const char* documents = VtFile::GetInstance()->GetDocumentsPath();
    for (const Case& c : cases) {
        // The vector starts with old content, so a read that merely appended, or left it alone for
        // the empty or missing file, would fail the comparison.
        std::vector<uint8_t> bytes = {'o', 'l', 'd'};
        EXPECT_EQ(c.read, FileBytes::Read(documents, c.name, &bytes)) << c.name;
        EXPECT_EQ(c.expected, std::string(bytes.begin(), bytes.end())) << c.name;
    }
}

} // namespace
