#pragma once
// Everything start-up talks to, on one loopback server: the content server's server list
// (one game server, this one), notices ({"ret":0} unless set) and patch archives, and the
// game server's start-up scripts (GameServerFake). Points the setting
// "content_server_url" at itself. No GoogleTest here.

#include "tests/support/net/FakeReplyOptions.h"
#include "tests/support/net/GameServerFake.h"
#include "tests/support/net/ZipFixture.h"

#include <string>
#include <vector>

namespace testsupport {

class MinimumGameData;

class StartupServers {
  public:
    // Archives that must not be installed.
    enum class BadArchive {
        // A text body.
        NotZip,
        // A real archive's bytes, sent with HTTP 503.
        ServiceUnavailable,
        // The first half of a real archive.
        Truncated,
        // A zip whose one entry is "../x".
        ParentEntry,
    };

    static constexpr const char* kServerListPath = "/qzat/ios/v106/connection.txt";
    static constexpr const char* kNoticesPath = "/qzat/patch/client_notices.txt";
    static constexpr const char* kPatchPath = "/qzat/patch/";

    // The patch archives are built from `tables` in `workFolder`; Error() tells when that failed.
    StartupServers(const std::string& workFolder, const MinimumGameData& tables);
    StartupServers(const StartupServers&) = delete;
    StartupServers& operator=(const StartupServers&) = delete;

    GameServerFake& Game() { return m_game; }
    FakeServer& Server() { return m_game.Server(); }
    const FakeServer& Server() const { return m_game.Server(); }
    const std::string& Error() const { return m_error; }

    // What the two content files answer from now on.
    void SetServerList(const std::string& document, const FakeReplyOptions& options = {});
    void SetNotices(const std::string& json, const FakeReplyOptions& options = {});
    // The URLs of "patchurl_list", the five language archives first.
    std::vector<std::string> PatchUrls() const;
    // The URL of a file under the patch path.
    std::string ArchiveUrl(const std::string& name) const;
    // The table archives hold these tables, then the extra save-folder files, from now on.
    void UseTables(const MinimumGameData& tables, const std::vector<ZipFixtureEntry>& extraFiles = {});
    // The patch information lists these URLs from now on.
    void ListArchives(const std::vector<std::string>& urls) { m_game.ListArchives(urls); }
    // Serves a bad archive, or language archive n (1 to 5) of a language code, under the
    // patch path's `name` from now on.
    void ServeBadArchive(const std::string& name, BadArchive kind);
    void ServeLanguageArchive(const std::string& name, int n, const std::string& code);
    // Requests of a path received so far.
    int CountRequests(const std::string& path) const;

  private:
    void ServeArchives(const std::string& folder);
    // Writes the entries as a zip in the work folder and returns its bytes.
    std::string ZipBytes(const std::string& name, const std::vector<ZipFixtureEntry>& entries);

    std::string m_workFolder;
    GameServerFake m_game;
    std::string m_error;
};

} // namespace testsupport
