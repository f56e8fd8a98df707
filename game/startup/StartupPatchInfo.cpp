/*
 * Asks the server what has to be patched and settles what comes before patching. OnReply passes a
 * finished reply to TakeReply, which stores versions, archive addresses and service data and then
 * takes one of three ways: the server notice, the language choice or the patch itself. The two
 * popups are polled, with -1 as the id of a closed one, and their answers lead on to BeginPatch
 * unless a forced notice or a restart stops it. Versions and addresses stay here for the scene to
 * read; the service data goes to UserDataManager.
 */
#include "game/startup/StartupPatchInfo.h"

#include "engine/platform/system/VtDebug.h"
#include "engine/platform/widgets/VtWebView.h"
#include "engine/scene/VantrelSceneManager.h"
#include "engine/sprite/VtSpriteNData.h"
#include "game/foundation/gamelog/GameLogManager.h"
#include "game/foundation/managers/SocialManager.h"
#include "game/foundation/managers/TutorialManager.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/popups/PopupManager.h"
#include "game/foundation/popups/PopupType.h"
#include "game/foundation/requests/HttpRequestId.h"
#include "game/foundation/requests/RXHttp.h"
#include "game/foundation/requests/RXHttpRequest.h"
#include "game/foundation/requests/RequestCipher.h"
#include "game/foundation/requests/RequestParams.h"
#include "game/foundation/resources/SoundManager.h"
#include "game/foundation/text/LanguageChange.h"
#include "game/foundation/text/LanguageManager.h"
#include "game/foundation/text/TextScript.h"
#include "game/popups/PopupLanguage.h"
#include "game/startup/SceneUpdate.h"

#include <algorithm>
#include <tinyxml.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// An element counts only when it has text.
void CopyText(const TiXmlElement* parent, const char* name, std::string* destination)
{
    // Without text the destination keeps what it had, so a value from an earlier reply survives.
    if (const char* text = XmlFindChildText(parent, name))
        *destination = text;
}

// The language code goes before the extension of the URL's last path segment; the host,
// the query and a segment without an extension stay as they are.
std::string LocalizedArchiveUrl(const std::string& url)
{
    const size_t scheme = url.find("://");
    // Searches behind "://", or its slashes would be taken for the start of the path.
    const size_t pathStart = url.find('/', scheme == std::string::npos ? 0 : scheme + 3);
    const size_t pathEnd = std::min(url.find_first_of("?#"), url.size());
    // No path at all, or the first slash belongs to the query.
    if (pathStart == std::string::npos || pathStart >= pathEnd)
        return url;
    // In "h/a/attach.zip?v=1" the path ends at 14 and its last slash is at 3, so the name is
    // "attach.zip"; "h/a/" and "?v=1" are put back around the localized name.
    const size_t segment = url.rfind('/', pathEnd - 1) + 1;
    const std::string name = url.substr(segment, pathEnd - segment);
    if (name.find('.') == std::string::npos)
        return url;
    return url.substr(0, segment) + UserDataManager::GetInstance()->GetLocalizedFileName(name.c_str(), true) +
           url.substr(pathEnd);
}

} // namespace

StartupPatchInfo::StartupPatchInfo(SceneUpdate& scene) : m_scene(scene) {}

StartupPatchInfo::~StartupPatchInfo() = default;

// May run again after a connection error. TakeReply can have set a server key by then, which is
// why the key is reset before the request is made.
void StartupPatchInfo::Request()
{
    RequestParams params;
    params.SetInt("version", -1)
        .SetInt("CarrierID", SceneUpdate::kCarrierId)
        .Set("AppVersion", SceneUpdate::kAppVersion);
    // Patch information always goes out with the built-in key.
    RequestCipher::GetInstance()->ResetKey();
    RXHttp::GetInstance()->Request(HP_PATCH_INFORMATION, m_scene.GetPatchInfoUrl().c_str(), params);
    m_scene.m_install.ResetState();
    m_scene.SetStep(SceneUpdate::kStepPatchInfoWait);
}

void StartupPatchInfo::OnReply(RXHttpRequest* reply)
{
    // Judges the transfer only; what the reply contains is left to TakeReply.
    if (reply->status == RXHttpRequest::kFinished) {
        TakeReply(reply);
        return;
    }
    VtDebug_Log("SceneUpdate : patch information failed (status %d)", reply->status);
    m_scene.ShowConnectionError(SceneUpdate::Retry::PatchInfo);
}

void StartupPatchInfo::TakeReply(RXHttpRequest* reply)
{
    TiXmlDocument document;
    const TiXmlElement* server = SceneUpdate::ParseReply(*reply, &document);
    // Starts from zeros, so versions of an earlier reply never carry over, not even when this one
    // cannot be read.
    m_versions = Versions();
    bool noticeReply = false;
    if (server) {
        m_versions.language = XmlGetChildInt(server, "patch_flag0");
        m_versions.tables = XmlGetChildInt(server, "patch_flag1");
        m_versions.images = XmlGetChildInt(server, "patch_flag2");
        ReadPatchUrls(XmlFindChildText(server, "patchurl_list"));
        if (const char* log = XmlFindChildText(server, "vxlog_state"))
            GameLogManager::GetInstance()->SetEnabled(std::atoi(log) != 0);
        if (const char* key = XmlFindChildText(server, "vtekey"))
            RequestCipher::GetInstance()->SetKey(key);
        if (const char* bits = XmlFindChildText(server, "eventbit"))
            UserDataManager::GetInstance()->SetEventBits(std::strtoull(bits, nullptr, 10));
        // The element's presence decides, not its value: a "noticetype" of 0 is still a notice.
        noticeReply = XmlFindChildText(server, "noticetype") != nullptr;
        if (noticeReply)
            ReadServerNotice(server);
        ReadServiceInfo(server);
    } else {
        VtDebug_Log("SceneUpdate : patch information without a server element");
    }
    // Only one of the three ways is taken. A notice comes first, as it may forbid going on; a
    // reply without a server element still reaches the language choice or the patch.
    if (noticeReply)
        m_scene.ShowServerNotice();
    else if (!UserDataManager::GetInstance()->IsLanguageChosen())
        OpenLanguagePopup();
    else
        m_scene.BeginPatch();
}

void StartupPatchInfo::ReadPatchUrls(const char* list)
{
    m_urls.clear();
    if (!list)
        return;
    const std::string text = list;
    size_t start = 0;
    // "a,,b" gives "a" at 0, an empty piece at 2 that is dropped, and "b" at 3. The start may
    // equal the size after a trailing comma; substr then returns an empty string, which is dropped
    // too.
    while (start <= text.size()) {
        const size_t comma = std::min(text.find(',', start), text.size());
        const std::string url = text.substr(start, comma - start);
        // The word counts anywhere in the address, but only the file name is changed.
        if (!url.empty())
            m_urls.push_back(url.find("attach") != std::string::npos ? LocalizedArchiveUrl(url) : url);
        start = comma + 1;
    }
}

void StartupPatchInfo::ReadServerNotice(const TiXmlElement* server)
{
    ServiceInfo::ServerNotice& notice = UserDataManager::GetInstance()->GetServiceInfo()->serverNotice;
    // Emptied first, unlike the service pages, so a notice without a link or text does not show
    // those of an earlier one.
    notice = ServiceInfo::ServerNotice();
    notice.type = XmlGetChildInt(server, "noticetype");
    notice.forced = XmlGetChildInt(server, "noticeforced") != 0;
    CopyText(server, "noticeurl", &notice.link);
    if (const char* text = XmlFindChildText(server, "notice"))
        LanguageManager::GetInstance()->SelectLanguageText(text, notice.text);
}

void StartupPatchInfo::ReadServiceInfo(const TiXmlElement* server)
{
    UserDataManager* data = UserDataManager::GetInstance();
    ServiceInfo* service = data->GetServiceInfo();
    CopyText(server, "cafeurl", &service->communityUrl);
    CopyText(server, "billingInquiriesurl", &service->billingInquiryUrl);
    CopyText(server, "greeinquiries", &service->secondInquiryUrl);
    CopyText(server, "gameinquiries", &service->gameInquiryUrl);
    CopyText(server, "oneandoneurl", &service->oneToOneInquiryUrl);
    CopyText(server, "agreementurl", &service->termsUrl);
    CopyText(server, "privacypolicyurl", &service->privacyPolicyUrl);
    if (XmlFindChildText(server, "stagerankrefresh"))
        data->SetStageRankRefresh(XmlGetChildInt(server, "stagerankrefresh"));
    // The keys run from "skill0" upwards, and a value the reply leaves out stays as it was.
    for (int index = 0; index < UserDataManager::kServerSkillValueCount; ++index) {
        char key[30];
        std::snprintf(key, sizeof key, "skill%d", index);
        if (XmlFindChildText(server, key))
            data->SetServerSkillValue(index, XmlGetChildInt(server, key));
    }
}

void StartupPatchInfo::ShowServerNotice()
{
    // A box that is already open stays, so its id is not lost to a second one.
    if (m_serverNotice != -1)
        return;
    const ServiceInfo::ServerNotice& notice = UserDataManager::GetInstance()->GetServiceInfo()->serverNotice;
    PopupManager* popups = PopupManager::GetInstance();
    m_serverNotice = popups->OpenPopup(kPopupMessageBox, PopupManager::kTextSize, notice.text.c_str());
    popups->AddButton(m_serverNotice, SceneUpdate::kOkButton);
    // Cancel means going on without opening the link, so it needs a link and a notice that is not
    // forced. In the other cases OK is the only button.
    if (!notice.link.empty() && !notice.forced)
        popups->AddButton(m_serverNotice, SceneUpdate::kCancelButton);
}

void StartupPatchInfo::PollServerNotice()
{
    if (m_serverNotice == -1)
        return;
    PopupManager* popups = PopupManager::GetInstance();
    const ServiceInfo::ServerNotice& notice = UserDataManager::GetInstance()->GetServiceInfo()->serverNotice;
    if (popups->IsButtonClicked(m_serverNotice, SceneUpdate::kOkButton)) {
        popups->ClosePopup(m_serverNotice);
        // With the id back at -1 the polling stops and ShowServerNotice is able to open the box
        // again.
        m_serverNotice = -1;
        if (!notice.link.empty()) {
            // Made at the first link and kept as a member, so the page outlives this call and
            // later links use the same view.
            if (!m_linkWebView)
                m_linkWebView = std::make_unique<VtWebView>();
            m_linkWebView->OpenURL(notice.link.c_str());
        }
        // A forced notice keeps start-up waiting here.
        if (!notice.forced)
            m_scene.BeginPatch();
    } else if (popups->IsButtonClicked(m_serverNotice, SceneUpdate::kCancelButton)) {
        popups->ClosePopup(m_serverNotice);
        m_serverNotice = -1;
        m_scene.BeginPatch();
    }
}

void StartupPatchInfo::OpenLanguagePopup()
{
    m_languagePopup = PopupManager::GetInstance()->OpenPopup(kPopupLanguage, PopupManager::kTextSize, "");
}

void StartupPatchInfo::PollLanguagePopup()
{
    if (m_languagePopup == -1)
        return;
    // Closed by someone else: the choice is still to be made.
    if (SceneUpdate::IsGone(m_languagePopup)) {
        OpenLanguagePopup();
        return;
    }
    // Negative as long as no language has been picked.
    const int language = PopupLanguage::TakeChoice(m_languagePopup);
    if (language < 0)
        return;
    UserDataManager* data = UserDataManager::GetInstance();
    // Saved before the language is applied: that may restart the game, and without the saved mark
    // the next launch would ask again.
    data->SetLanguageChosen(true);
    data->SaveSoftData();
    // True means that a restart is under way, so no patch is begun.
    if (!m_scene.ApplyLanguageChoice(language))
        m_scene.BeginPatch();
}

bool StartupPatchInfo::ApplyLanguageChoice(int language)
{
    // Closed and forgotten before the change, or PollLanguagePopup would find the popup gone and
    // open it again.
    PopupManager::GetInstance()->ClosePopup(m_languagePopup);
    m_languagePopup = -1;
    if (!LanguageChange::Apply(language))
        return false;
    // Reached only when the change calls for a restart; otherwise the tutorial is not told.
    TutorialManager::GetInstance()->OnLanguageChanged();
    return true;
}
