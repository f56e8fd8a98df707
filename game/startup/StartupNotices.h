#pragma once
// The start-up scene's notices phase: the content server's notices file, fetched again
// from the connection-error box's OK. A notice that the stored account does not pass is
// shown in a box without buttons and holds start-up there. The scene owns it.

#include <atomic>
#include <memory>

class SceneUpdate;
class VtHttpDownload;
class VtJSONParser;

class StartupNotices {
  public:
    explicit StartupNotices(SceneUpdate& scene);
    ~StartupNotices();

    void Download();
    // True lets the flow go on.
    bool Check();

  private:
    // No notice, or the stored account passes it.
    bool PassesNotice(VtJSONParser& notices);
    // The option language's part of the notice text, in a message box without buttons.
    void ShowNotice(VtJSONParser& notices);
    void RetireDownload();

    SceneUpdate& m_scene;
    std::unique_ptr<VtHttpDownload> m_download;
    // The download's last engine status (written between frames).
    std::atomic<int> m_status{0};
    int m_popup = -1;
};
