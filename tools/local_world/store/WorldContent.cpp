/*
 * Builds the patch archives from the sample tables and keeps their bytes in memory, along with the
 * replies that point the game to them. Build writes the archives to a folder, reads them back and
 * derives two versions from their contents. Archive and AddPatchInformation then use that state,
 * so Build must succeed before them; ServerList and Notices do not touch it.
 */
#include "tools/local_world/store/WorldContent.h"

#include "tests/support/net/PatchArchives.h"
#include "tests/support/net/XmlReply.h"
#include "tests/support/net/ZipFixture.h"
#include "tests/support/sprites/LanguageSheets.h"
#include "tests/support/tables/SampleGameData.h"
#include "tests/support/tables/TableFixtureFile.h"

#include <fstream>
#include <sstream>
#include <zlib.h>

namespace localworld {

namespace {

// Reply fields that AddPatchInformation sends with empty text.
constexpr const char* kPageAddresses[] = {"cafeurl",      "billingInquiriesurl", "greeinquiries",   "gameinquiries",
                                          "oneandoneurl", "agreementurl",        "privacypolicyurl"};

std::vector<testsupport::ZipFixtureEntry> TableEntries()
{
    std::vector<testsupport::ZipFixtureEntry> entries;
    for (const testsupport::SampleDataFile& file : testsupport::SampleGameData::Files()) {
        testsupport::ZipFixtureEntry entry;
        entry.name = file.relativePath;
        entry.body = file.bytes;
        entries.push_back(entry);
    }
    return entries;
}

// Every language archive carries that language's text table and tips; the first also the bundle's sheets in
// that language's words.
std::vector<testsupport::ZipFixtureEntry> LanguageEntries(const std::string& bundle, int n, const std::string& code)
{
    testsupport::ZipFixtureEntry table;
    table.name = "string_" + code + ".xml";
    table.body = testsupport::SampleGameData::TextTable(code);
    testsupport::ZipFixtureEntry tips;
    tips.name = "tip_" + code + ".xml";
    tips.body = testsupport::SampleGameData::TipTable(code);
    std::vector<testsupport::ZipFixtureEntry> entries = {table, tips};
    // Only archive 1 carries the sheets, and only when a bundle is given; the others stop at the
    // text table and tips.
    if (n != 1 || bundle.empty())
        return entries;
    for (auto& [name, bytes] : testsupport::LanguageSheets::Read(bundle, code)) {
        testsupport::ZipFixtureEntry sheet;
        sheet.name = name;
        sheet.body = std::move(bytes);
        entries.push_back(std::move(sheet));
    }
    return entries;
}

// Streaming the buffer leaves the state of `in` alone, so good() tells only whether the file
// opened. The second test makes an empty file count as a failure.
bool ReadFile(const std::string& path, std::string* bytes)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream read;
    read << in.rdbuf();
    *bytes = read.str();
    return in.good() && !bytes->empty();
}

// A positive 31-bit version from the CRC-32 of the archives' bytes in order.
int64_t VersionOf(const std::vector<const std::string*>& archives)
{
    // The checksum runs on from one archive to the next, so a changed byte or a changed order
    // normally gives another version.
    uLong crc = crc32(0L, Z_NULL, 0);
    for (const std::string* bytes : archives)
        crc = crc32(crc, reinterpret_cast<const Bytef*>(bytes->data()), static_cast<uInt>(bytes->size()));
    const int64_t version = static_cast<int64_t>(crc & 0x7FFFFFFF);
    // Masking can leave 0, as with a checksum of 0x80000000; 1 then stands in to keep the version
    // positive.
    return version > 0 ? version : 1;
}

} // namespace

bool WorldContent::Build(const std::string& folder, const std::string& bundle, std::string* error)
{
    const auto languageEntries = [&bundle](int n, const std::string& code) { return LanguageEntries(bundle, n, code); };
    if (!testsupport::TableFixtureFile::CreateFolder(folder, error) ||
        !testsupport::PatchArchives::Write(folder, TableEntries(), languageEntries, error))
        return false;
    // Cleared only once the new archives are written, so a failed write keeps the earlier ones. A
    // failed read-back leaves those read so far, with the versions unchanged.
    m_archives.clear();
    for (const std::string& name : testsupport::PatchArchives::ServedNames()) {
        if (!ReadFile(folder + "/" + name, &m_archives[name])) {
            *error = "could not read back " + name;
            return false;
        }
    }
    std::vector<const std::string*> languages;
    std::vector<const std::string*> tables;
    // Archives with "attach" in their name count towards the language version, the rest towards
    // the table version. The pointers stay good because each name is already in the map and
    // nothing is inserted here.
    for (const std::string& name : testsupport::PatchArchives::ServedNames())
        (name.find("attach") != std::string::npos ? languages : tables).push_back(&m_archives[name]);
    m_languageVersion = VersionOf(languages);
    m_tableVersion = VersionOf(tables);
    return true;
}

// Null for a name that is not served. The pointer is into the map, so it must not be kept across
// another Build.
const std::string* WorldContent::Archive(const std::string& name) const
{
    auto found = m_archives.find(name);
    return found != m_archives.end() ? &found->second : nullptr;
}

std::string WorldContent::ServerList(const std::string& baseUrl)
{
    return testsupport::XmlReply()
        .Int("serverflag", 1)
        .Row("data", {{"protocol", "0"}, {"dns", baseUrl + "/gs/"}, {"port", "0"}})
        .Document();
}

std::string WorldContent::Notices()
{
    return "{\"ret\":0}";
}

void WorldContent::AddPatchInformation(const std::string& baseUrl, testsupport::XmlReply* reply) const
{
    // Full addresses joined by commas, with none before the first: two names give
    // "<base><path>a,<base><path>b".
    std::string urls;
    for (const std::string& name : testsupport::PatchArchives::ListedNames())
        urls += (urls.empty() ? "" : ",") + baseUrl + kPatchPath + name;
    // The two versions come from the archives' bytes, so the numbers sent stay the same across
    // builds with identical archives.
    reply->Int("patch_flag0", m_languageVersion).Int("patch_flag1", m_tableVersion).Int("patch_flag2", 1);
    reply->Text("patchurl_list", urls).Int("vxlog_state", 0);
    for (const char* page : kPageAddresses)
        reply->Text(page, "");
}

} // namespace localworld
