// The start-up scene's patch download and install: the decision which archive group to
// fetch, one archive at a time written to the save folder and unzipped there, and the
// bookkeeping that lets an interrupted start resume. An archive counts as installed only
// when it arrived with an HTTP 2xx status, was written whole and unzipped.

#include "engine/platform/device/VtAdtrace.h"
#include "engine/platform/files/VtFile.h"
#include "engine/platform/net/VtHttpDownload.h"
#include "engine/platform/system/VtDebug.h"
#include "engine/sprite/VtSpriteNSymbol.h"
#include "game/foundation/gamelog/GameLogManager.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/resources/SpriteDataManager.h"
#include "game/foundation/text/TextScript.h"
#include "game/foundation/ui/TimeManager.h"
#include "game/foundation/ui/Tween.h"
#include "game/startup/SceneUpdate.h"

#include <cstdio>
#include <memory>
#include <string>

namespace {

// The hold starts when UpdateDownloads meets kPatchEnded: at a total time of 40.0 the clean-up
// waits until 42.5.
constexpr double kPatchEndHoldSeconds = 2.5;
constexpr float kShineSeconds = 3.0f;
constexpr int kBarFillSymbol = 70;

WorldEvents* PatchRecord()
{
    return UserDataManager::GetInstance()->GetWorldEvents();
}

bool IsSuccessStatus(int status)
{
    // Both ends are included: 200 and 299 pass, while 0, 304 and 404 do not.
    return status >= 200 && status <= 299;
}

} // namespace

// Decides the next stage from the saved versions and runs again after each finished group. With
// language 4 and tables 7 saved and 5 and 7 offered, the first call fetches the language archives;
// the call after their install finds both equal and moves on to kStepTables.
void SceneUpdate::BeginPatch()
{
    // Zero cannot be accepted as a version: OnTableFailure stores 0 to force a new fetch, and an
    // offered 0 would match it and skip the download.
    if (m_patchVersion.language == 0 || m_patchVersion.tables == 0 || m_patchVersion.images == 0) {
        VtDebug_Log("SceneUpdate : patch information without its three versions");
        ShowConnectionError(Retry::PatchInfo);
        return;
    }
    UserDataManager* data = UserDataManager::GetInstance();
    WorldEvents* record = PatchRecord();
    const int language = data->GetOptions()->languageIndex;
    // The first language's texts come with the bundle.
    if (language == 0)
        record->SetLanguageArchiveVersion(0, m_patchVersion.language);
    // The image version is recorded straight away, as no archive group in this method depends on
    // it.
    record->SetImageVersion(m_patchVersion.images);
    // With no URLs there is nothing to fetch, so start-up goes on even when the saved versions
    // differ.
    if (!m_patchUrls.empty()) {
        if (record->GetLanguageArchiveVersion(language) != m_patchVersion.language) {
            // The state changes only when the group really started. On false the connection error
            // is already showing, and the state must not make UpdateDownloads poll a download that
            // was not begun.
            if (StartArchiveGroup(0, kLanguageArchives, "language"))
                m_downloadState = kDownloadLanguage;
            return;
        }
        // Reached once the language version matches, so the two groups are never fetched at the
        // same time.
        if (record->GetTableArchiveVersion() != m_patchVersion.tables) {
            if (StartArchiveGroup(kFirstTableArchive, kArchiveGroupsEnd, "table"))
                m_downloadState = kDownloadTables;
            return;
        }
    }
    SetStep(kStepTables);
    m_downloadState = kPatchEnded;
}

// A group is the half-open range from first to end in m_patchUrls. Returns false, with the error
// dialog shown, when the list is too short for it.
bool SceneUpdate::StartArchiveGroup(int first, int end, const char* group)
{
    // This check is what keeps the indexing in StartArchiveDownload within the list, since the
    // index is held below end from here on.
    if (static_cast<int>(m_patchUrls.size()) < end) {
        VtDebug_Log("SceneUpdate : archive list of %d entries has no %s group (positions %d to %d)",
                    static_cast<int>(m_patchUrls.size()), group, first, end - 1);
        ShowConnectionError(Retry::PatchInfo);
        return false;
    }
    GameLogManager::GetInstance()->StartPatchTimer();
    WorldEvents* record = PatchRecord();
    const int index = record->GetPatchArchiveIndex();
    // An index inside the group is where an interrupted start left off and is kept. With first 0
    // and end 3, a stored 1 resumes at the second archive, while a stored 3 belongs to another
    // stage and is set back to 0.
    if (index < first || index >= end) {
        record->SetPatchArchiveIndex(static_cast<uint8_t>(first));
        UserDataManager::GetInstance()->Save();
    }
    StartArchiveDownload();
    return true;
}

// Fetches the archive at the recorded index. Callers must have made sure that index lies inside
// the URL list.
void SceneUpdate::StartArchiveDownload()
{
    // One download object serves all archives in turn. m_retiredDownloads owns it and
    // m_archiveDownload merely points at it, so the pointer must not be deleted or used after the
    // list releases the object.
    if (!m_archiveDownload) {
        auto download = std::make_unique<VtHttpDownload>();
        m_archiveDownload = download.get();
        m_retiredDownloads.push_back(std::move(download));
    }
    // Cleared before the start, or PollArchiveDownload could take the previous archive's status
    // for this one's.
    m_archiveStatus.store(0);
    // The callback is handed the address of m_archiveStatus, so this member has to outlive any
    // download that may still report.
    m_archiveDownload->UserCallback_Set(&SceneUpdate::RecordStatus, &m_archiveStatus);
    m_archiveDownload->URL_Set(m_patchUrls[PatchRecord()->GetPatchArchiveIndex()].c_str());
    m_archiveDownload->Download_Start();
    m_downloadProgress = 0.0f;
    SetStep(kStepPatching);
}

// Drives the patch as a state machine, handling one state per call. An arrived archive is
// therefore installed on the call after its arrival, which leaves GetPatchStateText a chance to
// report the arrived state before the unzip work runs.
void SceneUpdate::UpdateDownloads()
{
    m_tweenBar.Update();
    // Restarts the bar's shine whenever the last sweep has ended, once the sheet is there. A
    // missing symbol gives a width of 0 and so a sweep that does not move.
    if (!m_tweenBar.IsActive() && m_uiSheet) {
        const VtSpriteNSymbol* fill = m_uiSheet->GetSymbol(kBarFillSymbol);
        m_tweenBar.Start(0.0f, 0.0f, fill ? static_cast<float>(fill->sourceRect.width) : 0.0f, 0.0f, kShineSeconds,
                         Tween::kLinear);
    }
    switch (m_downloadState) {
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
        InstallLanguageArchive();
        break;
    case kPatchEnded:
        m_patchDoneTime = TimeManager::GetInstance()->GetTotalTime() + kPatchEndHoldSeconds;
        m_downloadState = kPatchEndHold;
        GameLogManager::GetInstance()->StopPatchTimer();
        break;
    case kPatchEndHold:
        if (TimeManager::GetInstance()->GetTotalTime() < m_patchDoneTime)
            break;
        FreeRetiredDownloads();
        CloseIndicator();
        break;
    default:
        break;
    }
}

void SceneUpdate::PollArchiveDownload(int arrivedState)
{
    m_downloadProgress = static_cast<float>(m_archiveDownload->Download_GetProgess());
    // Completion is tested before failure, so a finished transfer is judged by its HTTP status in
    // the install method and not by the callback's status.
    if (m_archiveDownload->Download_GetFinished()) {
        m_downloadState = arrivedState;
        return;
    }
    const int status = m_archiveStatus.load();
    if (HasFailed(*m_archiveDownload, status))
        FailArchive("download ended with status " + std::to_string(status));
}

// Each check must pass before the index moves on, so a failure leaves the index at the same
// archive for the next try.
void SceneUpdate::InstallTableArchive()
{
    const std::string saveFolder = UserDataManager::GetInstance()->GetSaveFolderPath();
    const int status = m_archiveDownload->GetHttpStatus();
    if (!IsSuccessStatus(status)) {
        FailArchive("HTTP status " + std::to_string(status));
        return;
    }
    if (!WritePatchFile(kTableArchiveFile)) {
        FailArchive("not written");
        return;
    }
    if (!UnpackPatchFile(kTableArchiveFile, saveFolder)) {
        FailArchive("not unzipped");
        return;
    }
    WorldEvents* record = PatchRecord();
    const int next = record->GetPatchArchiveIndex() + 1;
    record->SetPatchArchiveIndex(static_cast<uint8_t>(next));
    if (next < kArchiveGroupsEnd) {
        StartArchiveDownload();
        // The state is still kTablesArrived here; without setting it back the next call would try
        // to install a download that has just begun.
        m_downloadState = kDownloadTables;
        return;
    }
    // The version is written after the last archive of the group. Until then it differs from the
    // offered one, so an interrupted start comes back to the table group.
    record->SetTableArchiveVersion(m_patchVersion.tables);
    UserDataManager* data = UserDataManager::GetInstance();
    data->Save();
    // The archives may bring a newer text table: it is used from the start screen on.
    TextScript::GetInstance()->Load(data->GetOptions()->languageIndex);
    BeginPatch();
}

void SceneUpdate::InstallLanguageArchive()
{
    UserDataManager* data = UserDataManager::GetInstance();
    const int status = m_archiveDownload->GetHttpStatus();
    if (!IsSuccessStatus(status)) {
        FailArchive("HTTP status " + std::to_string(status));
        return;
    }
    // A fixed name: the URL's own last segment could name one of the player's files.
    if (!WritePatchFile(kLanguageArchiveFile)) {
        FailArchive("not written");
        return;
    }
    // Language archives unpack into a subfolder named after the language code, unlike table
    // archives, which go into the save folder itself.
    const std::string folder = std::string(data->GetSaveFolderPath()) + "/" + data->GetLanguageCode();
    if (!UnpackPatchFile(kLanguageArchiveFile, folder)) {
        FailArchive("not unzipped");
        return;
    }
    WorldEvents* record = PatchRecord();
    const int next = record->GetPatchArchiveIndex() + 1;
    record->SetPatchArchiveIndex(static_cast<uint8_t>(next));
    // Saved after each archive, so a restart resumes at the next one instead of repeating those
    // already unpacked.
    data->Save();
    if (next < kLanguageArchives) {
        StartArchiveDownload();
        m_downloadState = kDownloadLanguage;
        return;
    }
    VtAdtrace::GetInstance()->ReportAction("patch", std::to_string(m_patchVersion.language).c_str());
    // The version is kept per language index, so a language whose archives were not fetched yet
    // still compares as different in BeginPatch.
    record->SetLanguageArchiveVersion(data->GetOptions()->languageIndex, m_patchVersion.language);
    data->Save();
    BeginPatch();
}

// Stores the downloaded bytes under the given name and gives up the download's buffer and URL
// whether or not that worked. A null or empty buffer counts as failure without touching the disk.
bool SceneUpdate::WritePatchFile(const char* name)
{
    const char* folder = UserDataManager::GetInstance()->GetSaveFolderPath();
    const unsigned char* bytes = m_archiveDownload->Buffer_Get();
    const int count = m_archiveDownload->Buffer_GetTotalBytes();
    VtFile* files = VtFile::GetInstance();
    const bool written = bytes && count > 0 && files->File_Save(folder, name, bytes, count) == VtFile::kDone;
    // Must follow File_Save, which reads from this buffer.
    m_archiveDownload->Buffer_Free();
    m_archiveDownload->URL_Free();
    // A partly written file must not stay behind in the save folder.
    if (!written)
        files->File_Delete(folder, name);
    return written;
}

bool SceneUpdate::UnpackPatchFile(const char* name, const std::string& folder)
{
    const char* saveFolder = UserDataManager::GetInstance()->GetSaveFolderPath();
    VtFile* files = VtFile::GetInstance();
    const int result = files->File_Unzip(saveFolder, name, folder.c_str());
    // The archive is removed after a failed unzip too; a later try downloads it again.
    files->File_Delete(saveFolder, name);
    return result == VtFile::kDone;
}

void SceneUpdate::FailArchive(const std::string& why)
{
    VtDebug_Log("SceneUpdate : patch archive %d not installed (%s)", PatchRecord()->GetPatchArchiveIndex(),
                why.c_str());
    m_archiveDownload->Buffer_Free();
    // Going idle stops UpdateDownloads from polling or installing the same failed archive on its
    // next call, which would raise the error again.
    m_downloadState = kDownloadIdle;
    ShowConnectionError(Retry::PatchInfo);
}

// The saved table version no longer matches what is on disk: the table archives are
// fetched again once; a second failure after that asks the player.
void SceneUpdate::OnTableFailure(int result)
{
    VtDebug_Log("SceneUpdate : game table step failed (%d)%s", result,
                m_tablesRefetched ? " after the table archives were fetched again" : ", fetching them again");
    WorldEvents* record = PatchRecord();
    // BeginPatch refuses an offered version of 0, so this stored 0 is sure to differ and the
    // tables are fetched. The index goes back to the group's start so that all its archives are
    // installed again.
    record->SetTableArchiveVersion(0);
    record->SetPatchArchiveIndex(static_cast<uint8_t>(kFirstTableArchive));
    UserDataManager::GetInstance()->Save();
    // The reset above is saved before this test, so the next start also refetches the tables even
    // if the player gives up now.
    if (m_tablesRefetched) {
        ShowConnectionError(Retry::PatchInfo);
        return;
    }
    m_tablesRefetched = true;
    RequestPatchInfo();
}

std::string SceneUpdate::GetPatchStateText() const
{
    TextScript* texts = TextScript::GetInstance();
    switch (m_downloadState) {
    case kDownloadTables:
        return texts->GetText("patching_progress_balance");
    case kTablesArrived:
        return texts->GetText("patching_progress_zip");
    case kDownloadLanguage:
    case kLanguageArrived: {
        char text[512];
        // The index counts from 0 and the display from 1: index 0 reads as "1 /" the number of
        // language archives. snprintf cuts a text that is too long for the buffer.
        std::snprintf(text, sizeof text, "%s (%d / %d)", texts->GetText("patching_progress_attach"),
                      PatchRecord()->GetPatchArchiveIndex() + 1, kLanguageArchives);
        return text;
    }
    default:
        return "";
    }
}
