#pragma once
// The start-up scene's first phase: the content server's list of game servers, fetched
// again from the connection-error box's OK, the patch-information address picked from it
// and the version footer. The scene owns it.

#include <atomic>
#include <memory>
#include <string>

class SceneUpdate;
class StringUnit;
class VtHttpDownload;

class StartupServerList {
  public:
    explicit StartupServerList(SceneUpdate& scene);
    ~StartupServerList();

    void StartDownload();
    // True while the list is on its way, and in the frame that reads it.
    bool Update();

    // Made when the list arrived; null before.
    const StringUnit* GetFooterText() const { return m_footerText; }
    const std::string& GetPatchInfoUrl() const { return m_patchInfoUrl; }
    // The footer was laid out in a box across the bottom edge.
    void DrawFooter() const;

  private:
    // False when the list holds no game server (nothing else is kept then).
    bool ReadServerList(const std::string& document, int* serverFlag) const;
    void MakeFooterText(int serverFlag);

    SceneUpdate& m_scene;
    std::unique_ptr<VtHttpDownload> m_download;
    std::unique_ptr<VtHttpDownload> m_done;
    // The download's last engine status (written between frames).
    std::atomic<int> m_status{0};
    std::string m_patchInfoUrl;
    StringUnit* m_footerText = nullptr;
};
