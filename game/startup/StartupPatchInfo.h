#pragma once
// The start-up scene's patch-information phase: the request, its reply (versions, archive
// list, cipher key, service pages, server notice, skill values), the server notice box and
// the first-launch language choice; each ends in the patch decision. The scene owns it.

#include "engine/platform/widgets/VtWebView.h"

#include <memory>
#include <string>
#include <vector>

class SceneUpdate;
class TiXmlElement;
struct RXHttpRequest;

class StartupPatchInfo {
  public:
    // The archive groups' versions the server names; 0 when it named none.
    struct Versions {
        int language = 0;
        int tables = 0;
        int images = 0;
    };

    explicit StartupPatchInfo(SceneUpdate& scene);
    ~StartupPatchInfo();

    void Request();
    void OnReply(RXHttpRequest* reply);
    void PollServerNotice();
    void PollLanguagePopup();
    void ShowServerNotice();
    // True when the game restarts for another language.
    bool ApplyLanguageChoice(int language);

    const Versions& GetVersions() const { return m_versions; }
    const std::vector<std::string>& GetUrls() const { return m_urls; }

  private:
    void TakeReply(RXHttpRequest* reply);
    void ReadPatchUrls(const char* list);
    void ReadServerNotice(const TiXmlElement* server);
    void ReadServiceInfo(const TiXmlElement* server);
    void OpenLanguagePopup();

    SceneUpdate& m_scene;
    Versions m_versions;
    std::vector<std::string> m_urls;
    int m_serverNotice = -1;
    int m_languagePopup = -1;
    std::unique_ptr<VtWebView> m_linkWebView;
};
