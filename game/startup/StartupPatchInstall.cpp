/*
 * Steps a start from known patch versions to installed archives as a state machine driven by
 * Update(). Begin() compares the versions with the saved ones and starts at most one archive
 * group; polling moves a download state to its arrived state, and an install step checks, writes
 * and unzips that archive. Then the next download starts or, at the end of a group, the version is
 * saved and Begin() runs again to pick what is left. The saved index moves from one archive to the
 * next only after an unzip has succeeded, so a retry takes up the same archive. FailArchive() is
 * the shared exit for failures.
 */
#include "game/startup/StartupPatchInstall.h"

#include "engine/platform/device/VtAdtrace.h"
#include "engine/platform/files/VtFile.h"
#include "engine/platform/net/VtHttpDownload.h"
#include "engine/platform/system/VtDebug.h"
#include "game/foundation/gamelog/GameLogManager.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/popups/PopupManager.h"
#include "game/foundation/text/TextScript.h"
#include "game/foundation/ui/TimeManager.h"
#include "game/startup/SceneUpdate.h"
#include "game/startup/StartupPatchInfo.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

// If the patch ends at a total time of 100.0, the kept downloads are freed on the first Update()
// at 102.5 or later.
constexpr double kPatchEndHoldSeconds = 2.5;

WorldEvents* PatchRecord()
{
    return UserDataManager::GetInstance()->GetWorldEvents();
}

bool IsSuccessStatus(int status)
{
    // Both ends count. A 204 passes here although it has no body; WritePatchFile() then turns it
    // down because its byte count is 0.
    return status >= 200 && status <= 299;
}

} // namespace

StartupPatchInstall::StartupPatchInstall(SceneUpdate& scene) : m_scene(scene) {}

void StartupPatchInstall::Begin()
{
    const StartupPatchInfo::Versions& versions = m_scene.m_patchInfo.GetVersions();
    const std::vector<std::string>& urls = m_scene.GetPatchUrls();
    // Zero cannot be a real version: OnTableFailure() stores 0 as the table version to force a new
    // fetch, and a 0 from the server would compare equal to it and skip that fetch.
    if (versions.language == 0 || versions.tables == 0 || versions.images == 0) {
        VtDebug_Log("SceneUpdate : patch information without its three versions");
        m_scene.ShowConnectionError(SceneUpdate::Retry::PatchInfo);
        return;
    }
    UserDataManager* data = UserDataManager::GetInstance();
    WorldEvents* record = PatchRecord();
    const int language = data->GetOptions()->languageIndex;
    // The first language's texts come with the bundle.
    if (language == 0)
        record->SetLanguageArchiveVersion(0, versions.language);
    // Recorded whether or not anything is downloaded; neither comparison below looks at the image
    // version.
    record->SetImageVersion(versions.images);
    if (!urls.empty()) {
        // Languages go before tables, one group per pass. When the last language archive is
        // installed, Begin() is called again, finds this version equal and falls through to the
        // table check. For language 0 the version was set just above, so this group is skipped.
        if (record->GetLanguageArchiveVersion(language) != versions.language) {
            if (StartArchiveGroup(0, SceneUpdate::kLanguageArchives, "language"))
                m_state = kDownloadLanguage;
            return;
        }
        // A false return from StartArchiveGroup() has already shown the error box, so this returns
        // either way; going on would end the patch with the old tables.
        if (record->GetTableArchiveVersion() != versions.tables) {
            if (StartArchiveGroup(SceneUpdate::kFirstTableArchive, SceneUpdate::kArchiveGroupsEnd, "table"))
                m_state = kDownloadTables;
            return;
        }
    }
    // Reached when both versions match or the reply listed no archives. Update() acts on
    // kPatchEnded only while there is an archive download, so a start that fetched nothing has no
    // hold.
    m_scene.SetStep(SceneUpdate::kStepTables);
    m_state = kPatchEnded;
}

bool StartupPatchInstall::StartArchiveGroup(int first, int end, const char* group)
{
    const std::vector<std::string>& urls = m_scene.GetPatchUrls();
    // The end is exclusive: a group with first 2 and end 5 uses positions 2 to 4 and needs a list
    // of at least five. This check is what allows StartArchiveDownload() to index the list without
    // one of its own.
    if (static_cast<int>(urls.size()) < end) {
        VtDebug_Log("SceneUpdate : archive list of %d entries has no %s group (positions %d to %d)",
                    static_cast<int>(urls.size()), group, first, end - 1);
        m_scene.ShowConnectionError(SceneUpdate::Retry::PatchInfo);
        return false;
    }
    GameLogManager::GetInstance()->StartPatchTimer();
    WorldEvents* record = PatchRecord();
    const int index = record->GetPatchArchiveIndex();
    // An index inside the group is kept, which resumes an interrupted group. With first 2 and end
    // 5, a saved 3 goes on at 3, while 1 or 5 starts over at 2. A finished group leaves its index
    // at the end, so a later version starts at the first archive again.
    if (index < first || index >= end) {
        record->SetPatchArchiveIndex(static_cast<uint8_t>(first));
        UserDataManager::GetInstance()->Save();
    }
    m_scene.StartArchiveDownload();
    return true;
}

void StartupPatchInstall::StartArchiveDownload()
{
    const std::vector<std::string>& urls = m_scene.GetPatchUrls();
    // One download object serves all the archives in turn. The scene's list owns it and m_archive
    // only borrows it; moving the unique_ptr into the list leaves the object where it is, so the
    // raw pointer stays valid until the list is freed.
    if (!m_archive) {
        auto download = std::make_unique<VtHttpDownload>();
        m_archive = download.get();
        m_scene.m_retiredDownloads.push_back(std::move(download));
    }
    // Cleared before the start, or PollArchiveDownload() could read the previous archive's status
    // as a failure of this one. The callback is given the address of this member, so the object
    // has to stay in place while a download runs.
    m_archiveStatus.store(0);
    m_archive->UserCallback_Set(&SceneUpdate::RecordStatus, &m_archiveStatus);
    m_archive->URL_Set(urls[PatchRecord()->GetPatchArchiveIndex()].c_str());
    m_archive->Download_Start();
    m_progress = 0.0f;
    m_scene.SetStep(SceneUpdate::kStepPatching);
}

void StartupPatchInstall::Update()
{
    // Has to come before the check for an archive: by the time kSheetsDue is set the downloads
    // have been freed and m_archive is null, so a call further down would not be reached.
    ReloadSheetsForLanguage();
    if (!m_archive)
        return;
    m_scene.m_screen.RunProgressShine();
    switch (m_state) {
    case kDownloadTables:
        PollArchiveDownload(kTablesArrived);
        break;
    case kDownloadLanguage:
        PollArchiveDownload(kLanguageArrived);
        break;
    case kTablesArrived:
        InstallTableArchive();
        break;
    case kLanguageArrived:
        m_scene.InstallAttachArchive();
        break;
    case kPatchEnded:
        m_doneTime = TimeManager::GetInstance()->GetTotalTime() + kPatchEndHoldSeconds;
        m_state = kPatchEndHold;
        GameLogManager::GetInstance()->StopPatchTimer();
        break;
    case kPatchEndHold:
        if (TimeManager::GetInstance()->GetTotalTime() < m_doneTime)
            break;
        // The downloads are freed only here, after the hold, because the earlier states still use
        // m_archive.
        m_scene.FreeRetiredDownloads();
        m_scene.CloseIndicator();
        m_state = kSheetsDue;
        break;
    default:
        break;
    }
}

void StartupPatchInstall::ReloadSheetsForLanguage()
{
    // The sheets were taken before the archives came; an open popup still draws from the old ones, so the reload
    // waits until it has closed.
    if (m_state != kSheetsDue || !m_languageInstalled || PopupManager::GetInstance()->GetCount() != 0)
        return;
    // The state stays at kSheetsDue, so clearing this flag is what keeps the reload from running
    // on every Update().
    m_languageInstalled = false;
    m_scene.ReloadSheets();
}

void StartupPatchInstall::PollArchiveDownload(int arrivedState)
{
    m_progress = static_cast<float>(m_archive->Download_GetProgess());
    // Finished is tested before failed and says nothing about the HTTP status; an error page that
    // arrived completely gets to the arrived state and is turned down by the install step.
    if (m_archive->Download_GetFinished()) {
        m_state = arrivedState;
        return;
    }
    const int status = m_archiveStatus.load();
    if (SceneUpdate::HasFailed(*m_archive, status))
        FailArchive("download ended with status " + std::to_string(status));
}

void StartupPatchInstall::InstallTableArchive()
{
    const StartupPatchInfo::Versions& versions = m_scene.m_patchInfo.GetVersions();
    const std::string saveFolder = UserDataManager::GetInstance()->GetSaveFolderPath();
    const int status = m_archive->GetHttpStatus();
    // Checked before writing, so the body of an error reply never reaches the save folder as an
    // archive.
    if (!IsSuccessStatus(status)) {
        FailArchive("HTTP status " + std::to_string(status));
        return;
    }
    if (!m_scene.WritePatchFile(SceneUpdate::kTableArchiveFile)) {
        FailArchive("not written");
        return;
    }
    // Table archives unpack straight into the save folder, unlike language archives, which get a
    // subfolder per language.
    if (!UnpackPatchFile(SceneUpdate::kTableArchiveFile, saveFolder)) {
        FailArchive("not unzipped");
        return;
    }
    WorldEvents* record = PatchRecord();
    const int next = record->GetPatchArchiveIndex() + 1;
    record->SetPatchArchiveIndex(static_cast<uint8_t>(next));
    if (next < SceneUpdate::kArchiveGroupsEnd) {
        m_scene.StartArchiveDownload();
        m_state = kDownloadTables;
        return;
    }
    // The version is stored only after the last archive of the group. Stored earlier, an
    // interrupted group would look complete at the next start and its remaining archives would not
    // be fetched.
    record->SetTableArchiveVersion(versions.tables);
    UserDataManager* data = UserDataManager::GetInstance();
    data->Save();
    // The archives may bring a newer text table: it is used from the start screen on.
    TextScript::GetInstance()->Load(data->GetOptions()->languageIndex);
    // Both versions normally match now, so this pass leads on to the table step and kPatchEnded.
    Begin();
}

void StartupPatchInstall::InstallLanguageArchive()
{
    const StartupPatchInfo::Versions& versions = m_scene.m_patchInfo.GetVersions();
    UserDataManager* data = UserDataManager::GetInstance();
    const int status = m_archive->GetHttpStatus();
    if (!IsSuccessStatus(status)) {
        FailArchive("HTTP status " + std::to_string(status));
        return;
    }
    // A fixed name: the URL's own last segment could name one of the player's files.
    if (!m_scene.WritePatchFile(SceneUpdate::kLanguageArchiveFile)) {
        FailArchive("not written");
        return;
    }
    const std::string folder = std::string(data->GetSaveFolderPath()) + "/" + data->GetLanguageCode();
    if (!UnpackPatchFile(SceneUpdate::kLanguageArchiveFile, folder)) {
        FailArchive("not unzipped");
        return;
    }
    WorldEvents* record = PatchRecord();
    const int next = record->GetPatchArchiveIndex() + 1;
    // Saved after every language archive, so a restart goes on with the next one instead of the
    // first.
    record->SetPatchArchiveIndex(static_cast<uint8_t>(next));
    data->Save();
    if (next < SceneUpdate::kLanguageArchives) {
        m_scene.StartArchiveDownload();
        m_state = kDownloadLanguage;
        return;
    }
    // Reached once per completed group, not once per archive.
    VtAdtrace::GetInstance()->ReportAction("patch", std::to_string(versions.language).c_str());
    record->SetLanguageArchiveVersion(data->GetOptions()->languageIndex, versions.language);
    data->Save();
    m_languageInstalled = true;
    Begin();
}

bool StartupPatchInstall::WritePatchFile(const char* name)
{
    const char* folder = UserDataManager::GetInstance()->GetSaveFolderPath();
    const unsigned char* bytes = m_archive->Buffer_Get();
    const int count = m_archive->Buffer_GetTotalBytes();
    VtFile* files = VtFile::GetInstance();
    // File_Save() is not called for a missing or empty buffer; that counts as a failed write too.
    const bool written = bytes && count > 0 && files->File_Save(folder, name, bytes, count) == VtFile::kDone;
    // The memory is given back on success and failure alike, so the bytes can be written only once
    // per download.
    m_archive->Buffer_Free();
    m_archive->URL_Free();
    if (!written)
        files->File_Delete(folder, name);
    return written;
}

bool StartupPatchInstall::UnpackPatchFile(const char* name, const std::string& folder)
{
    const char* saveFolder = UserDataManager::GetInstance()->GetSaveFolderPath();
    VtFile* files = VtFile::GetInstance();
    const int result = files->File_Unzip(saveFolder, name, folder.c_str());
    // Deleted whatever the result, so neither a damaged nor a used archive stays among the
    // player's files.
    files->File_Delete(saveFolder, name);
    return result == VtFile::kDone;
}

void StartupPatchInstall::FailArchive(const std::string& why)
{
    VtDebug_Log("SceneUpdate : patch archive %d not installed (%s)", PatchRecord()->GetPatchArchiveIndex(),
                why.c_str());
    // A bad status or failed download gets here with the buffer still held; a failed write or
    // unzip has already released it.
    m_archive->Buffer_Free();
    // Idle stops Update() from polling or installing the same archive again while the error box is
    // open. Index and version stay as they are, so the retry begins with this archive.
    m_state = kIdle;
    m_scene.ShowConnectionError(SceneUpdate::Retry::PatchInfo);
}

// The saved table version no longer matches what is on disk: the table archives are
// fetched again once; a second failure after that asks the player.
void StartupPatchInstall::OnTableFailure(int result)
{
    VtDebug_Log("SceneUpdate : game table step failed (%d)%s", result,
                m_tablesRefetched ? " after the table archives were fetched again" : ", fetching them again");
    WorldEvents* record = PatchRecord();
    // Begin() refuses a server version of 0, so a stored 0 differs from any version it accepts and
    // the table group is fetched again from its first archive.
    record->SetTableArchiveVersion(0);
    record->SetPatchArchiveIndex(static_cast<uint8_t>(SceneUpdate::kFirstTableArchive));
    UserDataManager::GetInstance()->Save();
    if (m_tablesRefetched) {
        m_scene.ShowConnectionError(SceneUpdate::Retry::PatchInfo);
        return;
    }
    // Nothing in this class clears the flag, which limits the automatic fetch to one per object.
    // It is set before the request so that a further failure takes the branch above.
    m_tablesRefetched = true;
    m_scene.RequestPatchInfo();
}

std::string StartupPatchInstall::GetStateText() const
{
    TextScript* texts = TextScript::GetInstance();
    switch (m_state) {
    case kDownloadTables:
        return texts->GetText("patching_progress_balance");
    case kTablesArrived:
        return texts->GetText("patching_progress_zip");
    case kDownloadLanguage:
    case kLanguageArrived: {
        char text[512];
        // The index is zero-based and shown from one: index 0 reads "(1 / n)". It advances only
        // after the unzip, so the number stays the same while the archive is being installed. Text
        // beyond the buffer is cut off.
        std::snprintf(text, sizeof text, "%s (%d / %d)", texts->GetText("patching_progress_attach"),
                      PatchRecord()->GetPatchArchiveIndex() + 1, SceneUpdate::kLanguageArchives);
        return text;
    }
    default:
        return "";
    }
}
