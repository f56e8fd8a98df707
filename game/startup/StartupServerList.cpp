/*
 * Fetches the server list, enters its servers in ServerList, and derives the patch-information
 * address and the footer from it. StartDownload begins the transfer and Update, called repeatedly,
 * follows it to its end. The m_download pointer doubles as the phase's state: it is set while
 * there is work and empty before the start and after success. A failed transfer or an unusable
 * list keeps it set and reports an error with a retry code, so StartDownload can run again on the
 * same object.
 */
#include "game/startup/StartupServerList.h"

#include "engine/graphics/StringManager.h"
#include "engine/platform/net/VtHttpDownload.h"
#include "engine/platform/system/VtDebug.h"
#include "engine/platform/system/VtXmlText.h"
#include "game/foundation/gamelog/GameLogManager.h"
#include "game/foundation/requests/ServerList.h"
#include "game/foundation/text/TextFormat.h"
#include "game/foundation/text/TextScript.h"
#include "game/startup/SceneUpdate.h"

#include <tinyxml.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

constexpr int kGameServerProtocol = 0;
constexpr int kDebugFooterFlag = 0;
constexpr size_t kLongestFooter = 511;
constexpr double kFooterHeight = 24.0;
constexpr int kFooterFontSize = 16;
constexpr int kCentred = 1;

// The element's text as a number, `fallback` without the element or its text.
int ChildNumber(const TiXmlElement* parent, const char* name, int fallback)
{
    // The fallback covers only a missing element or missing text. Text that doesn't begin with a
    // number gives 0 from atoi.
    const TiXmlElement* child = parent->FirstChildElement(name);
    return child && child->GetText() ? std::atoi(child->GetText()) : fallback;
}

} // namespace

StartupServerList::StartupServerList(SceneUpdate& scene) : m_scene(scene) {}

StartupServerList::~StartupServerList()
{
    SceneUpdate::Discard(std::move(m_download));
    if (m_footerText)
        StringManager::GetInstance()->ReleaseString(m_footerText);
}

void StartupServerList::StartDownload()
{
    if (!m_download)
        m_download = std::make_unique<VtHttpDownload>();
    // The status is cleared before the transfer starts, so a retry isn't judged by the previous
    // attempt's result.
    m_status.store(0);
    // The callback receives the address of m_status, so this object has to stay in place while the
    // transfer can still report.
    m_download->UserCallback_Set(&SceneUpdate::RecordStatus, &m_status);
    m_download->URL_Set(SceneUpdate::ContentUrl(SceneUpdate::kServerListPath).c_str());
    m_download->Download_Start();
}

bool StartupServerList::Update()
{
    if (!m_download)
        return false;
    if (!m_download->Download_GetFinished()) {
        if (SceneUpdate::HasFailed(*m_download, m_status.load())) {
            VtDebug_Log("SceneUpdate : server list download failed (status %d)", m_status.load());
            m_scene.ShowConnectionError(SceneUpdate::Retry::ServerList);
        }
        return true;
    }
    GameLogManager::GetInstance()->LogDevice();
    int serverFlag = 1;
    if (!ReadServerList(SceneUpdate::ReceivedText(*m_download), &serverFlag)) {
        VtDebug_Log("SceneUpdate : server list without a game server");
        m_scene.ShowConnectionError(SceneUpdate::Retry::ServerList);
        return true;
    }
    // Moving the transfer out empties m_download, so the next Update returns false and the phase
    // is over. The finished object itself is kept in m_done.
    m_done = std::move(m_download);
    m_patchInfoUrl = std::string(ServerList::GetInstance()->GetRandomServer()) + "patch_information_real.php";
    if (!m_footerText)
        MakeFooterText(serverFlag);
    return true;
}

void StartupServerList::DrawFooter() const
{
    if (m_footerText)
        StringManager::GetInstance()->DrawString(VtPoint::Make(0.0, 0.0), m_footerText);
}

// Succeeds only if at least one usable entry has protocol 0. Entries without a protocol element or
// a dns text are skipped; the others are added to ServerList as they are read, whatever their
// protocol. A missing port becomes 0.
bool StartupServerList::ReadServerList(const std::string& document, int* serverFlag) const
{
    TiXmlDocument xml;
    VtXmlText_Parse(&xml, document);
    const TiXmlElement* root = xml.RootElement();
    if (!root || std::strcmp(root->Value(), "server") != 0)
        return false;
    *serverFlag = ChildNumber(root, "serverflag", 1);
    bool hasGameServer = false;
    ServerList* servers = ServerList::GetInstance();
    for (const TiXmlElement* data = root->FirstChildElement("data"); data; data = data->NextSiblingElement("data")) {
        const TiXmlElement* dns = data->FirstChildElement("dns");
        if (!data->FirstChildElement("protocol") || !dns || !dns->GetText())
            continue;
        const int protocol = ChildNumber(data, "protocol", 0);
        servers->AddServer(protocol, dns->GetText(), static_cast<uint16_t>(ChildNumber(data, "port", 0)));
        hasGameServer = hasGameServer || protocol == kGameServerProtocol;
    }
    return hasGameServer;
}

void StartupServerList::MakeFooterText(int serverFlag)
{
    TextScript* texts = TextScript::GetInstance();
    // Flag 0 selects the text that also shows the build number; any other value, including the
    // default 1, gives the version alone.
    std::string footer = serverFlag == kDebugFooterFlag
                             ? TextFormat::Fill(texts->GetText("copyright_information_debug"),
                                                {SceneUpdate::kAppVersion, SceneUpdate::kBuildNumber})
                             : TextFormat::Fill(texts->GetText("copyright_information"), {SceneUpdate::kAppVersion});
    if (footer.size() > kLongestFooter)
        footer.resize(kLongestFooter);
    const VtRect& screen = m_scene.m_screen.GetScreenRect();
    // The box holds final screen positions, for example a top of 616 on a screen 640 high, which
    // is why DrawFooter passes an offset of 0, 0.
    const VtRect box = VtRect::Make(0, screen.height - kFooterHeight, screen.width, kFooterHeight);
    m_footerText = StringManager::GetInstance()->CreateString(
        box, footer.c_str(), kCentred, VtGraphic_Color::Make(1.0, 1.0, 1.0), kFooterFontSize, 0.0f, false);
}
