/*
 * Requests the scores of one stage, polls for the answer and shows it as a friend ranking.
 * RequestStageRank sends the query, OnUpdate looks for the reply each frame while the list is
 * alive, and ReadReply turns it into rows of the shared FriendRankingList. SetWorldStage feeds
 * only the header's numbers, so the opener has to make both calls with the same stage.
 */
#include "game/social/popups/PopupStageRanking.h"

#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/requests/HttpRequestId.h"
#include "game/foundation/requests/RXHttp.h"
#include "game/foundation/requests/RXHttpRequest.h"
#include "game/foundation/requests/RequestCipher.h"
#include "game/foundation/requests/RequestParams.h"
#include "game/foundation/requests/ServerList.h"
#include "game/foundation/tables/StageTable.h"
#include "game/foundation/ui/NumberFont.h"

#include <tinyxml.h>

#include <string>

namespace {

constexpr int kHeaderFont = 9;

} // namespace

PopupStageRanking::PopupStageRanking() : m_list(kPanel, kListTopAboveCentre)
{
    m_frameShown = false;
}

bool PopupStageRanking::Init(int /*param*/, const char* /*text*/)
{
    return true;
}

void PopupStageRanking::SetWorldStage(int world, int stage)
{
    m_world = world;
    m_stage = stage;
}

void PopupStageRanking::RequestStageRank(int world, int stage)
{
    RequestParams params = RequestParams::ForPlayer();
    params.SetInt("world", world).SetInt("stage", stage);
    // A null server name becomes an empty string, since building a std::string from null is
    // undefined.
    const char* base = ServerList::GetInstance()->GetRandomServer();
    const std::string url = std::string(base ? base : "") + "stagerank.php";
    RXHttp::GetInstance()->RequestAfterSave(HP_STAGERANK_REFRESH, url.c_str(), params);
}

void PopupStageRanking::OnUpdate()
{
    m_list.Update();
    // Tested after the list's update, so polling stops in the same frame in which the list dies.
    if (m_list.IsAlive())
        PollReply();
}

// Only the popup's own reply and the save upload sent ahead of it; other replies stay for
// the screens that asked for them.
void PopupStageRanking::PollReply()
{
    RXHttp* http = RXHttp::GetInstance();
    RXHttpRequest* reply = http->TakeReplyAfterSave(HP_STAGERANK_REFRESH);
    if (!reply)
        return;
    // The ranking query is held back until the save upload is answered; this sends it, and its own
    // reply is picked up by a later poll.
    if (reply->id == HP_SAVE_DATA) {
        http->SendDeferredRequest();
        return;
    }
    // A reply with another status is taken but not read, so the list stays as it was.
    if (reply->status == RXHttpRequest::kFinished)
        ReadReply(*reply);
}

void PopupStageRanking::ReadReply(const RXHttpRequest& reply)
{
    TiXmlDocument document;
    const TiXmlElement* server = reply.ServerElement(&document);
    if (!server)
        return;
    // Own and friends' entries both go in before the sort, since positions and row layout depend
    // on the full set.
    m_list.AddOwnEntry(XmlGetChildInt(server, "myscore"));
    UserDataManager::GetInstance()->Save();
    m_list.AddFriendEntries(*server, "rank");
    m_list.SortAndLayOut();
}

void PopupStageRanking::OnDraw()
{
    m_list.DrawPanel();
    DrawHeader();
    m_list.DrawRows();
    m_list.DrawThumb();
    const VtRect close = m_list.GetCloseRect();
    DrawFrameAt(kCloseButton, close.x, close.y);
}

void PopupStageRanking::DrawHeader()
{
    const VtPoint centre = m_list.GetCentre();
    // The panel's top edge plus 53 points, so the header follows the panel's height.
    const float h = static_cast<float>(centre.y - m_list.GetPanelHeight() / 2 + 53);
    NumberFont* numbers = NumberFont::GetInstance();
    numbers->DrawNumber(kHeaderFont, NumberFont::kAlignLeft, static_cast<float>(centre.x - 165), h, m_world + 1,
                        NumberFont::kMiddle);
    // Turns the running stage number into one within its world: with 20 to a world, stage 47 gives
    // 47 % 20 + 1 = 8, and world 2 is shown as 3.
    numbers->DrawNumber(kHeaderFont, NumberFont::kAlignLeft, static_cast<float>(centre.x - 25), h,
                        m_stage % kStagesPerWorld + 1, NumberFont::kMiddle);
}

bool PopupStageRanking::OnTouch()
{
    m_list.Touch();
    return PopupWindow::OnTouch();
}

void PopupStageRanking::OnClose()
{
    m_list.Clear();
}
