#pragma once
// What the world serves as the content server: the server list naming its own game
// server, the notices (none) and the patch archives, built at start into the data folder's
// "content/" from the sample game data (the same inputs give the same bytes). The archive
// versions are positive 31-bit numbers from the CRC-32 of each group, so new generator
// output makes the client download again.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace testsupport {
class XmlReply;
}

namespace localworld {

class WorldContent {
  public:
    static constexpr const char* kPatchPath = "/patch/";

    // Writes every archive into `folder` (made 0700) and keeps their bytes; false with a
    // one-line `error` when that fails. The language archives carry the sample bundle's sheets of their
    // language from `bundle` (none when it is empty).
    bool Build(const std::string& folder, const std::string& bundle, std::string* error);

    // The archive served under `name`, or null.
    const std::string* Archive(const std::string& name) const;

    // The server list: one game server, "<baseUrl>/gs/".
    static std::string ServerList(const std::string& baseUrl);
    static std::string Notices();
    // The patch information's elements: versions, the nine archive URLs, the event log off,
    // empty page addresses and no notice.
    void AddPatchInformation(const std::string& baseUrl, testsupport::XmlReply* reply) const;

  private:
    std::map<std::string, std::string> m_archives;
    int64_t m_languageVersion = 0;
    int64_t m_tableVersion = 0;
};

} // namespace localworld
