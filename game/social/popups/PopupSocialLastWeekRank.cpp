#include "game/social/popups/PopupSocialLastWeekRank.h"

#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/requests/RequestCipher.h"
#include "game/startup/SceneUpdate.h"

#include <tinyxml.h>

#include <cstring>

void PopupSocialLastWeekRank::ParseReply(const VtHttpDownload* download)
{
    TiXmlDocument document;
    RequestCipher::GetInstance()->ParseXmlResponse(download, &document, true);
    const TiXmlElement* server = document.RootElement();
    if (!server || std::strcmp(server->Value(), "server") != 0 || !XmlFindChildText(server, "myscore"))
        return;
    const int32_t week = XmlGetChildInt(server, "weeknum");
    rankWeekNumber = week;
    UserDataManager* player = UserDataManager::GetInstance();
    player->SetLastWeekRankWeek(week);
    player->Save();
}

void PopupSocialLastWeekRank::OnUpdate()
{
    PopupWindow::OnUpdate();
    m_alive = false;
}
