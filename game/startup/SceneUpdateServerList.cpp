// The start-up scene's two content-server files: the server list and the notices.

#include "engine/graphics/StringManager.h"
#include "engine/platform/net/VtHttpDownload.h"
#include "engine/platform/net/VtJSONParser.h"
#include "engine/platform/system/VtDebug.h"
#include "engine/platform/system/VtXmlText.h"
#include "game/foundation/gamelog/GameLogManager.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/popups/PopupManager.h"
#include "game/foundation/popups/PopupType.h"
#include "game/foundation/requests/ServerList.h"
#include "game/foundation/text/LanguageManager.h"
#include "game/foundation/text/TextFormat.h"
#include "game/foundation/text/TextScript.h"
#include "game/startup/SceneUpdate.h"
#include "port/core/Settings.h"

#include <tinyxml.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

constexpr const char* kContentServerSetting = "content_server_url";
constexpr const char* kDefaultContentServer = "http://127.0.0.1:47017";
constexpr const char* kNoticesTimeoutSetting = "notices_timeout_seconds";
constexpr int kDefaultNoticesTimeout = 15;
constexpr int kGameServerProtocol = 0;
constexpr int kDebugFooterFlag = 0;
constexpr size_t kLongestFooter = 511;
constexpr double kFooterHeight = 24.0;
constexpr int kFooterFontSize = 16;
constexpr int kCentred = 1;
constexpr const char* kNoticeLineBreak = "&#10;";

std::string ReceivedText(const VtHttpDownload& download)
{
    const unsigned char* bytes = download.Buffer_Get();
    const int count = download.Buffer_GetTotalBytes();
    return bytes && count > 0 ? std::string(reinterpret_cast<const char*>(bytes), static_cast<size_t>(count))
                              : std::string();
}

// The element's text as a number, `fallback` without the element or its text.
int ChildNumber(const TiXmlElement* parent, const char* name, int fallback)
{
    // The fallback covers only a missing element or missing text. Text with no leading number,
    // such as "abc", goes through atoi and gives 0.
    const TiXmlElement* child = parent->FirstChildElement(name);
    return child && child->GetText() ? std::atoi(child->GetText()) : fallback;
}

// Replaces every line-break entity, searching again from the start after each one.
void ReplaceLineBreaks(std::string* text)
{
    // Each pass swaps five characters for one, "a&#10;b" becoming "a", newline, "b". A newline
    // can't form part of another entity, so the loop ends.
    const size_t length = std::strlen(kNoticeLineBreak);
    for (size_t at = text->find(kNoticeLineBreak); at != std::string::npos; at = text->find(kNoticeLineBreak))
        text->replace(at, length, "\n");
}

// A malloc'ed text of the JSON reader as a string (empty for null), freed.
std::string TakeText(char* text)
{
    std::string taken = text ? text : "";
    std::free(text);
    return taken;
}

} // namespace

std::string SceneUpdate::ContentUrl(const char* path)
{
    return port::Settings::GetString(kContentServerSetting, kDefaultContentServer) + path;
}

// Can be called again after a failure: an existing download object is then started anew. Clearing
// the status before the start keeps the failure of an earlier attempt from being read as one of
// this attempt.
void SceneUpdate::StartServerListDownload()
{
    if (!m_serverListDownload)
        m_serverListDownload = std::make_unique<VtHttpDownload>();
    m_serverListStatus.store(0);
    m_serverListDownload->UserCallback_Set(&SceneUpdate::RecordStatus, &m_serverListStatus);
    m_serverListDownload->URL_Set(ContentUrl(kServerListPath).c_str());
    m_serverListDownload->Download_Start();
}

// Returns false only when there is no download: before the start, or once a list has been
// accepted. True covers waiting, a failed transfer and a list without a game server, so a caller
// can't read it as success.
bool SceneUpdate::UpdateServerList()
{
    if (!m_serverListDownload)
        return false;
    if (!m_serverListDownload->Download_GetFinished()) {
        if (HasFailed(*m_serverListDownload, m_serverListStatus.load())) {
            VtDebug_Log("SceneUpdate : server list download failed (status %d)", m_serverListStatus.load());
            ShowConnectionError(Retry::ServerList);
        }
        return true;
    }
    GameLogManager::GetInstance()->LogDevice();
    int serverFlag = 1;
    if (!ReadServerList(ReceivedText(*m_serverListDownload), &serverFlag)) {
        VtDebug_Log("SceneUpdate : server list without a game server");
        ShowConnectionError(Retry::ServerList);
        return true;
    }
    // The text has been read by now. Moving the pointer leaves m_serverListDownload null, which
    // makes the next call return false, while the object itself lives on in m_serverListDone.
    m_serverListDone = std::move(m_serverListDownload);
    // Needs the servers that ReadServerList has just added, so it can't move above that call.
    m_patchInfoUrl = std::string(ServerList::GetInstance()->GetRandomServer()) + "patch_information_real.php";
    if (!m_footerText)
        MakeFooterText(serverFlag);
    return true;
}

// Accepts a document only if its root is "server" and at least one usable entry has protocol 0. An
// entry lacking the protocol element or the dns text is skipped; a missing port is passed on as 0.
// Servers are added as they are met, so those of other protocols have gone into ServerList even
// when the result is false.
bool SceneUpdate::ReadServerList(const std::string& document, int* serverFlag) const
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
        // The element is known to exist here, so the fallback applies when it is empty: such an
        // entry counts as protocol 0, a game server.
        const int protocol = ChildNumber(data, "protocol", 0);
        servers->AddServer(protocol, dns->GetText(), static_cast<uint16_t>(ChildNumber(data, "port", 0)));
        hasGameServer = hasGameServer || protocol == kGameServerProtocol;
    }
    return hasGameServer;
}

// A serverFlag of 0 picks the debug text, which also takes the build number. Other values,
// including the 1 used when serverflag is missing, pick the text with the version alone.
void SceneUpdate::MakeFooterText(int serverFlag)
{
    TextScript* texts = TextScript::GetInstance();
    std::string footer =
        serverFlag == kDebugFooterFlag
            ? TextFormat::Fill(texts->GetText("copyright_information_debug"), {kAppVersion, kBuildNumber})
            : TextFormat::Fill(texts->GetText("copyright_information"), {kAppVersion});
    if (footer.size() > kLongestFooter)
        footer.resize(kLongestFooter);
    // Places the strip against the bottom edge: on a screen 768 high it starts at 744 and is 24
    // high.
    const VtRect box = VtRect::Make(0, m_screenRect.height - kFooterHeight, m_screenRect.width, kFooterHeight);
    m_footerText = StringManager::GetInstance()->CreateString(
        box, footer.c_str(), kCentred, VtGraphic_Color::Make(1.0, 1.0, 1.0), kFooterFontSize, 0.0f, false);
}

void SceneUpdate::DownloadNotices()
{
    if (!m_noticesDownload)
        m_noticesDownload = std::make_unique<VtHttpDownload>();
    m_noticesStatus.store(0);
    m_noticesDownload->UserCallback_Set(&SceneUpdate::RecordStatus, &m_noticesStatus);
    m_noticesDownload->URL_Set(ContentUrl(kNoticesPath).c_str());
    // The time-out bounds the wait for the answer, so it is set before the start.
    m_noticesDownload->TimeoutInterval_Set(
        static_cast<int>(port::Settings::GetInt(kNoticesTimeoutSetting, kDefaultNoticesTimeout)));
    m_noticesDownload->Download_Start();
    SetStep(kStepNoticesWait);
}

// True only when the notices have arrived and let the player through. False means that a notice is
// already open, that there is no download, that the transfer is running or has failed, or that
// this call has opened a notice.
bool SceneUpdate::CheckNotices()
{
    if (m_noticesPopup != -1 || !m_noticesDownload)
        return false;
    if (!m_noticesDownload->Download_GetFinished()) {
        if (HasFailed(*m_noticesDownload, m_noticesStatus.load())) {
            VtDebug_Log("SceneUpdate : notices download failed (status %d)", m_noticesStatus.load());
            ShowConnectionError(Retry::Notices);
        }
        return false;
    }
    VtJSONParser notices;
    notices.Parse(ReceivedText(*m_noticesDownload).c_str());
    if (PassesNotice(notices))
        return true;
    ShowNotice(notices);
    RetireNoticesDownload();
    return false;
}

// A ret of 0 lets everyone through. Otherwise the player passes only if the stored e-mail equals,
// letter for letter, the ID of an entry; a missing IDs array counts as empty and blocks.
bool SceneUpdate::PassesNotice(VtJSONParser& notices)
{
    if (notices.GetInt("ret") == 0)
        return true;
    std::unique_ptr<VtJSONParser> ids(notices.GetArray("IDs"));
    const char* email = UserDataManager::GetInstance()->GetEmail();
    const int count = ids ? ids->GetArraySize() : 0;
    for (int i = 0; i < count; ++i) {
        std::unique_ptr<VtJSONParser> entry(ids->GetArrayItem(i));
        if (entry && TakeText(entry->GetString("ID")) == email)
            return true;
    }
    return false;
}

void SceneUpdate::ShowNotice(VtJSONParser& notices)
{
    char* message = notices.GetString("msg");
    std::string text;
    LanguageManager::GetInstance()->SelectLanguageText(message, text);
    std::free(message);
    ReplaceLineBreaks(&text);
    m_noticesPopup = PopupManager::GetInstance()->OpenPopup(kPopupMessageBox, PopupManager::kTextSize, text.c_str());
}

// Keeps the finished download alive in the list instead of destroying it on the spot. The move
// also leaves m_noticesDownload null, which is a second condition that stops CheckNotices.
void SceneUpdate::RetireNoticesDownload()
{
    m_retiredDownloads.push_back(std::move(m_noticesDownload));
}
