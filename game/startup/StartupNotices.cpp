/*
 * Fetches the notices file and decides whether start-up may pass. Download starts the transfer and
 * puts the scene into the waiting step; Check is then asked repeatedly and returns true only when
 * the finished answer holds no notice for this account. A notice that applies opens a box, whose
 * id in m_popup makes later checks return false. A failed transfer goes to the scene's connection
 * error, from which Download can run again with the same object.
 */
#include "game/startup/StartupNotices.h"

#include "engine/platform/net/VtHttpDownload.h"
#include "engine/platform/net/VtJSONParser.h"
#include "engine/platform/system/VtDebug.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/popups/PopupManager.h"
#include "game/foundation/popups/PopupType.h"
#include "game/foundation/text/LanguageManager.h"
#include "game/startup/SceneUpdate.h"
#include "port/core/Settings.h"

#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

constexpr const char* kNoticesTimeoutSetting = "notices_timeout_seconds";
constexpr int kDefaultNoticesTimeout = 15;
constexpr const char* kNoticeLineBreak = "&#10;";

// Replaces every line-break entity, searching again from the start after each one.
void ReplaceLineBreaks(std::string* text)
{
    const size_t length = std::strlen(kNoticeLineBreak);
    // Ends because the inserted newline can never form part of a new entity.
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

StartupNotices::StartupNotices(SceneUpdate& scene) : m_scene(scene) {}

StartupNotices::~StartupNotices()
{
    SceneUpdate::Discard(std::move(m_download));
}

void StartupNotices::Download()
{
    if (!m_download)
        m_download = std::make_unique<VtHttpDownload>();
    // Cleared before the restart, or Check could take the previous attempt's status for a new
    // failure.
    m_status.store(0);
    // The engine keeps a pointer to m_status and writes through it between frames, hence the
    // atomic.
    m_download->UserCallback_Set(&SceneUpdate::RecordStatus, &m_status);
    m_download->URL_Set(SceneUpdate::ContentUrl(SceneUpdate::kNoticesPath).c_str());
    // The time-out bounds the wait for the answer, so it is set before the start.
    m_download->TimeoutInterval_Set(
        static_cast<int>(port::Settings::GetInt(kNoticesTimeoutSetting, kDefaultNoticesTimeout)));
    m_download->Download_Start();
    m_scene.SetStep(SceneUpdate::kStepNoticesWait);
}

bool StartupNotices::Check()
{
    if (m_popup != -1 || !m_download)
        return false;
    // Neither finished nor failed just means asking again later.
    if (!m_download->Download_GetFinished()) {
        if (SceneUpdate::HasFailed(*m_download, m_status.load())) {
            VtDebug_Log("SceneUpdate : notices download failed (status %d)", m_status.load());
            m_scene.ShowConnectionError(SceneUpdate::Retry::Notices);
        }
        return false;
    }
    VtJSONParser notices;
    notices.Parse(SceneUpdate::ReceivedText(*m_download).c_str());
    if (PassesNotice(notices))
        return true;
    ShowNotice(notices);
    RetireDownload();
    return false;
}

bool StartupNotices::PassesNotice(VtJSONParser& notices)
{
    if (notices.GetInt("ret") == 0)
        return true;
    // The reader hands out arrays and entries that the caller must delete. Without "IDs" the count
    // is 0 and nobody passes the notice.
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

void StartupNotices::ShowNotice(VtJSONParser& notices)
{
    char* message = notices.GetString("msg");
    std::string text;
    LanguageManager::GetInstance()->SelectLanguageText(message, text);
    // Freed only after the language part has been copied into `text`.
    std::free(message);
    ReplaceLineBreaks(&text);
    m_popup = PopupManager::GetInstance()->OpenPopup(kPopupMessageBox, PopupManager::kTextSize, text.c_str());
}

void StartupNotices::RetireDownload()
{
    // Leaves m_download null, while the scene's list keeps the object alive.
    m_scene.m_retiredDownloads.push_back(std::move(m_download));
}
