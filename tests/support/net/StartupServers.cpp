/*
 * Sets up a fake server with everything a client start asks for: server list, notices, patch list
 * and patch archives. The constructor writes the archives to the work folder, serves them from
 * there and points the content server setting at the fake server. Later calls serve other contents
 * under the same paths. Failures do not stop the setup; they are noted in m_error, which a test
 * should check.
 */
#include "tests/support/net/StartupServers.h"

#include "port/core/Settings.h"
#include "tests/support/net/PatchArchives.h"
#include "tests/support/net/ZipFixture.h"

#include <algorithm>

#include <fstream>
#include <sstream>

namespace testsupport {

namespace {

bool ReadBytes(const std::string& path, std::string* bytes)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream read;
    // Copying through the stream buffer leaves the state of `in` as opening set it, so a missing
    // file gives false and an empty one gives true with no bytes.
    read << in.rdbuf();
    *bytes = read.str();
    return static_cast<bool>(in);
}

} // namespace

StartupServers::StartupServers(const std::string& workFolder, const MinimumGameData& tables) : m_workFolder(workFolder)
{
    // The server list names this same fake server as the game server, so both roles are played by
    // one process.
    SetServerList(FakeServer::ConnectionTxt({Server().GameBase()}, 1));
    SetNotices("{\"ret\":0}");
    // Archives are served only after a complete write; otherwise m_error names the one that
    // failed.
    if (PatchArchives::Write(workFolder, tables, &m_error))
        ServeArchives(workFolder);
    m_game.AnswerStartup(PatchUrls());
    port::Settings::Set("content_server_url", Server().BaseUrl());
}

void StartupServers::UseTables(const MinimumGameData& tables, const std::vector<ZipFixtureEntry>& extraFiles)
{
    // Writes over the files of the earlier set, since the names are fixed, and then serves all of
    // them anew.
    if (PatchArchives::Write(m_workFolder, tables, &m_error, extraFiles))
        ServeArchives(m_workFolder);
}

void StartupServers::ServeArchives(const std::string& folder)
{
    for (const std::string& name : PatchArchives::ServedNames()) {
        std::string bytes;
        // Stops at the first unreadable file; archives before it are already served.
        if (!ReadBytes(folder + "/" + name, &bytes)) {
            m_error = "could not read " + name;
            return;
        }
        Server().ServeFile(kPatchPath + name, bytes);
    }
}

void StartupServers::SetServerList(const std::string& document, const FakeReplyOptions& options)
{
    Server().ServeFile(kServerListPath, document, options);
}

void StartupServers::SetNotices(const std::string& json, const FakeReplyOptions& options)
{
    Server().ServeFile(kNoticesPath, json, options);
}

std::vector<std::string> StartupServers::PatchUrls() const
{
    std::vector<std::string> urls;
    const std::string base = Server().BaseUrl() + kPatchPath;
    // Uses the listed names, not the served ones: the list says attach_1.zip, while the server
    // holds attach_1_en.zip and its siblings.
    for (const std::string& name : PatchArchives::ListedNames())
        urls.push_back(base + name);
    return urls;
}

std::string StartupServers::ArchiveUrl(const std::string& name) const
{
    return Server().BaseUrl() + kPatchPath + name;
}

std::string StartupServers::ZipBytes(const std::string& name, const std::vector<ZipFixtureEntry>& entries)
{
    std::string flat = name;
    // Slashes would point into folders that may not exist, so "a/b.zip" is made as "made_a_b.zip".
    // The prefix also keeps it from overwriting a served archive.
    std::replace(flat.begin(), flat.end(), '/', '_');
    const std::string path = m_workFolder + "/made_" + flat;
    std::string bytes;
    // On failure the problem goes to m_error and the caller still gets whatever bytes were read,
    // possibly none.
    if (!ZipFixture::Write(path, entries) || !ReadBytes(path, &bytes))
        m_error = "could not make " + name;
    return bytes;
}

// Serves one broken variant under the archive's usual path, so the client meets it in the normal
// course of patching.
void StartupServers::ServeBadArchive(const std::string& name, BadArchive kind)
{
    const std::vector<ZipFixtureEntry> real = {{"unavailable.txt", "this archive must not be installed"}};
    FakeReplyOptions options;
    std::string bytes;
    switch (kind) {
    case BadArchive::NotZip:
        bytes = "this is not a zip archive";
        break;
    case BadArchive::ServiceUnavailable:
        // The body is a proper zip, so only the 503 status tells the client not to install it.
        bytes = ZipBytes(name, real);
        options.status = 503;
        break;
    case BadArchive::Truncated:
        bytes = ZipBytes(name, real);
        // Keeps the first half: 301 bytes become 150. A zip has its directory at the end, so that
        // part is lost.
        bytes.resize(bytes.size() / 2);
        break;
    case BadArchive::ParentEntry:
        // The zip itself is well formed; its entry name leads out of the folder it is unpacked
        // into.
        bytes = ZipBytes(name, {{"../x", "written outside"}});
        break;
    }
    Server().ServeFile(kPatchPath + name, bytes, options);
}

void StartupServers::ServeLanguageArchive(const std::string& name, int n, const std::string& code)
{
    // `name` should be a served name with the code in it. The contents match what the constructor
    // serves for that n and code.
    Server().ServeFile(kPatchPath + name,
                       ZipBytes(name, {{PatchArchives::LanguageEntry(n), PatchArchives::LanguageBody(n, code)}}));
}

int StartupServers::CountRequests(const std::string& path) const
{
    int count = 0;
    // Counts exact matches of the whole path, so a prefix or a full URL finds nothing.
    for (const FakeRequestRecord& request : Server().Requests())
        count += request.path == path ? 1 : 0;
    return count;
}

} // namespace testsupport
