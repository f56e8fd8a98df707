/*
 * Builds the names and contents of the patch archives and writes them as zip files. Both Write
 * overloads end in the same code: the one taking table data first turns it into zip entries and
 * supplies default language contents. File names come from the same helpers as ServedNames, so a
 * caller can walk that list to find every file after a successful Write.
 */
#include "tests/support/net/PatchArchives.h"

#include "tests/support/net/ZipFixture.h"
#include "tests/support/tables/MinimumGameData.h"

#include <filesystem>
#include <system_error>

namespace testsupport {

namespace {

std::string AttachName(int n)
{
    return "attach_" + std::to_string(n);
}

std::string TableName(int n)
{
    return "table_" + std::to_string(n) + ".zip";
}

// `error` may be null. Its text names the archive without the folder.
bool WriteArchive(const std::string& folder, const std::string& name, const std::vector<ZipFixtureEntry>& entries,
                  std::string* error)
{
    if (ZipFixture::Write(folder + "/" + name, entries))
        return true;
    if (error)
        *error = "could not write " + name;
    return false;
}

} // namespace

std::vector<std::string> PatchArchives::ListedNames()
{
    std::vector<std::string> names;
    for (int n = 1; n <= kLanguageArchives; ++n)
        names.push_back(AttachName(n) + ".zip");
    for (int n = 1; n <= kTableArchives; ++n)
        names.push_back(TableName(n));
    return names;
}

std::vector<std::string> PatchArchives::ServedNames()
{
    std::vector<std::string> names;
    // Five archives in seven languages plus four table archives make 39 served names, against nine
    // in ListedNames.
    for (int n = 1; n <= kLanguageArchives; ++n)
        for (const std::string& code : LanguageCodes())
            names.push_back(AttachName(n) + "_" + code + ".zip");
    for (int n = 1; n <= kTableArchives; ++n)
        names.push_back(TableName(n));
    return names;
}

const std::vector<std::string>& PatchArchives::LanguageCodes()
{
    static const std::vector<std::string> codes = {"en", "kr", "jp", "tw", "fr", "de", "it"};
    return codes;
}

std::string PatchArchives::LanguageEntry(int n)
{
    return AttachName(n) + ".txt";
}

std::string PatchArchives::LanguageBody(int n, const std::string& code)
{
    return "language archive " + std::to_string(n) + " (" + code + ")";
}

bool PatchArchives::Write(const std::string& folder, const MinimumGameData& tables, std::string* error,
                          const std::vector<ZipFixtureEntry>& extraFiles)
{
    std::vector<ZipFixtureEntry> tableFiles;
    for (const TableFixtureFile& file : tables.Files()) {
        ZipFixtureEntry entry;
        entry.name = file.RelativePath();
        entry.body = file.Bytes();
        tableFiles.push_back(entry);
    }
    // Extra files go behind the tables and are split together with them, so adding some can move a
    // table into a different archive.
    tableFiles.insert(tableFiles.end(), extraFiles.begin(), extraFiles.end());
    auto languageFiles = [](int n, const std::string& code) {
        ZipFixtureEntry entry;
        entry.name = LanguageEntry(n);
        entry.body = LanguageBody(n, code);
        return std::vector<ZipFixtureEntry>{entry};
    };
    return Write(folder, tableFiles, languageFiles, error);
}

bool PatchArchives::Write(const std::string& folder, const std::vector<ZipFixtureEntry>& tableFiles,
                          const LanguageFiles& languageFiles, std::string* error)
{
    // The outcome of creating the folder is not looked at here; the result of writing the archives
    // decides what the caller gets.
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    for (int n = 1; n <= kLanguageArchives; ++n) {
        for (const std::string& code : LanguageCodes()) {
            // The first failure ends the whole write, and archives written before it stay in the
            // folder.
            if (!WriteArchive(folder, AttachName(n) + "_" + code + ".zip", languageFiles(n, code), error))
                return false;
        }
    }
    std::vector<std::vector<ZipFixtureEntry>> groups(kTableArchives);
    // The index scales to 0..3 and never falls, which keeps the order. Ten files split 3, 2, 3, 2;
    // two files land in groups 0 and 2, leaving the others empty. With no files the loop body, and
    // so the division, never runs.
    for (size_t i = 0; i < tableFiles.size(); ++i)
        groups[i * kTableArchives / tableFiles.size()].push_back(tableFiles[i]);
    // Empty groups are written too, because every listed table archive needs a file. Archive
    // numbers start at 1, groups at 0.
    for (int n = 1; n <= kTableArchives; ++n) {
        if (!WriteArchive(folder, TableName(n), groups[n - 1], error))
            return false;
    }
    return true;
}

} // namespace testsupport
