#include "tests/support/net/StartupServers.h"

#include "port/core/Settings.h"
#include "tests/support/net/PatchArchives.h"

#include <fstream>
#include <sstream>

namespace testsupport {

StartupServers::StartupServers(const std::string& workFolder, const MinimumGameData& tables)
{
    SetServerList(FakeServer::ConnectionTxt({Server().GameBase()}, 1));
    SetNotices("{\"ret\":0}");
    if (PatchArchives::Write(workFolder, tables, &m_error))
        ServeArchives(workFolder);
    m_game.AnswerStartup(PatchUrls());
    port::Settings::Set("content_server_url", Server().BaseUrl());
}

void StartupServers::ServeArchives(const std::string& folder)
{
    for (const std::string& name : PatchArchives::ServedNames()) {
        std::ifstream in(folder + "/" + name, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        if (!in) {
            m_error = "could not read " + name;
            return;
        }
        Server().ServeFile(kPatchPath + name, bytes.str());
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
    for (const std::string& name : PatchArchives::ListedNames())
        urls.push_back(base + name);
    return urls;
}

int StartupServers::CountRequests(const std::string& path) const
{
    int count = 0;
    for (const FakeRequestRecord& request : Server().Requests())
        count += request.path == path ? 1 : 0;
    return count;
}

} // namespace testsupport
