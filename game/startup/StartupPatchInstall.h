#pragma once
// The start-up scene's install phase: the decision which archive group to fetch, one
// archive at a time written to the save folder and unzipped there, the bookkeeping that
// lets an interrupted start resume, and the table archives fetched again after a table
// failure. An archive counts as installed only when it arrived with an HTTP 2xx status,
// was written whole and unzipped. The scene owns it; the archive download lives in the
// scene's list of kept downloads.

#include <atomic>
#include <string>

class SceneUpdate;
class VtHttpDownload;

class StartupPatchInstall {
  public:
    explicit StartupPatchInstall(SceneUpdate& scene);

    // Downloads the archive group whose version differs, else goes on to the tables.
    void Begin();
    // One step of the downloads, while there is an archive download.
    void Update();
    // A new patch-information request: no download state.
    void ResetState() { m_state = kIdle; }
    // The kept downloads were freed.
    void ForgetArchive() { m_archive = nullptr; }
    // The saved table version no longer matches what is on disk.
    void OnTableFailure(int result);

    // The archive of the saved archive index.
    void StartArchiveDownload();
    // Writes the finished download to the save folder; false (and nothing left) when it
    // could not be written whole.
    bool WritePatchFile(const char* name);
    // The language archive arrived: unzipped into the language's folder.
    void InstallLanguageArchive();

    bool IsDownloading() const { return m_archive != nullptr; }
    float GetProgress() const { return m_progress; }
    // The bottom strip's text for the download state; empty when there is none.
    std::string GetStateText() const;

  private:
    // A table or language archive on its way or arrived, and the hold after patching.
    enum State {
        kIdle = 0,
        kDownloadTables = 1,
        kTablesArrived = 2,
        kDownloadLanguage = 3,
        kLanguageArrived = 4,
        kPatchEnded = 7,
        kPatchEndHold = 8,
        // The patch has ended and its downloads are freed: the start screen's sheets may be taken again.
        kSheetsDue = 9,
    };

    bool StartArchiveGroup(int first, int end, const char* group);
    void PollArchiveDownload(int arrivedState);
    void InstallTableArchive();
    // Unzips the written archive into the folder and deletes it; false when it did not unzip.
    bool UnpackPatchFile(const char* name, const std::string& folder);
    // The archive is not recorded: the box's OK asks for patch information again.
    void FailArchive(const std::string& why);
    // Once the patch has ended: the start screen takes its sheets again when this start installed the language's
    // archives, as soon as no popup draws from them.
    void ReloadSheetsForLanguage();

    SceneUpdate& m_scene;
    // Lives in the scene's kept downloads; null once those were freed.
    VtHttpDownload* m_archive = nullptr;
    // The archive download's last engine status (written between frames).
    std::atomic<int> m_archiveStatus{0};
    int m_state = kIdle;
    float m_progress = 0.0f;
    double m_doneTime = 0.0;
    // Set once a table failure had the table archives fetched again.
    bool m_tablesRefetched = false;
    // Set when this start installed the language's archives, whose sheets the start screen then takes.
    bool m_languageInstalled = false;
};
