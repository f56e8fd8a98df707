// The world map's stage-rank cache: read the world's file while it is fresh, otherwise ask
// the game server, merge its reply into the markers and write the file again.

#include "engine/platform/system/VtDebug.h"
#include "game/foundation/managers/SocialManager.h"
#include "game/foundation/player/SocialUser.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/popups/PopupManager.h"
#include "game/foundation/popups/PopupType.h"
#include "game/foundation/requests/HttpRequestId.h"
#include "game/foundation/requests/RXHttp.h"
#include "game/foundation/requests/RXHttpRequest.h"
#include "game/foundation/requests/RequestCipher.h"
#include "game/foundation/requests/RequestParams.h"
#include "game/foundation/requests/ServerList.h"
#include "game/foundation/text/TextScript.h"
#include "game/foundation/ui/TimeManager.h"
#include "game/stageselect/StageRankCache.h"
#include "game/stageselect/WorldMapView.h"

#include <tinyxml.h>

#include <cstdlib>
#include <string>

namespace {

constexpr int kFinished = 2;
constexpr int kNetworkPopupParam = 24;
constexpr int kToastPopupParam = 22;
constexpr const char* kTransferFailedText = "serv_msg_101";

// A missing or empty child reads as `missing`.
int ChildIntOr(const TiXmlElement& element, const char* name, int missing)
{
    // Only absent or empty text gives `missing`; text that is not a number reads as 0 through
    // atoi.
    const char* text = XmlGetChildText(&element, name);
    return text && *text ? std::atoi(text) : missing;
}

// The first entry of the stage wins. The result points into the list and is valid only until the
// list changes.
const StageRankEntry* FindEntry(const std::vector<StageRankEntry>& list, int stage)
{
    for (const StageRankEntry& entry : list) {
        if (entry.stage == stage)
            return &entry;
    }
    return nullptr;
}

} // namespace

// Friends' entries are applied first and the player's own scores last, so that ApplyOwnScores can
// compare against the final friend score. Nothing in the markers changes when the file is missing
// or stale.
bool WorldMapView::ReadRankCache()
{
    StageRankCache cache;
    if (!cache.Read(m_world) || !cache.IsFresh(TimeManager::GetInstance()->GetWallClock(),
                                               UserDataManager::GetInstance()->GetStageRankRefresh()))
        return false;
    SocialManager* social = SocialManager::GetInstance();
    SocialUser* me = social->GetMyUser();
    for (const StageRankEntry& entry : cache.friends) {
        WorldMapMarker* marker = FindValidMarker(entry.stage);
        if (!marker)
            continue;
        // The player's own number may stand among the friends' entries, so it is compared before
        // the friend list is searched. An unknown number leaves the marker's holder and score as
        // they were.
        SocialUser* holder =
            me && entry.userId == me->m_nSeq ? me : SocialManager::GetInstance()->FindFriendBySeq(entry.userId);
        if (holder) {
            marker->rankUser = holder;
            marker->rankScore = entry.score;
        }
        if (marker->rankUser)
            social->RequestProfileImage(marker->rankUser);
    }
    // Without the player's own record there is nobody to hold the own scores.
    if (me)
        ApplyOwnScores(cache.own, me);
    return true;
}

void WorldMapView::ApplyOwnScores(const std::vector<StageRankEntry>& own, SocialUser* me)
{
    for (const StageRankEntry& entry : own) {
        WorldMapMarker* marker = FindValidMarker(entry.stage);
        // A tie goes to the player: with 5000 on the marker, an own score of 5000 takes it over,
        // while 4900 leaves the friend there.
        if (marker && marker->rankScore <= entry.score) {
            marker->rankUser = me;
            marker->rankScore = entry.score;
        }
    }
}

void WorldMapView::RequestRanks()
{
    RequestParams params = RequestParams::ForPlayer();
    params.SetInt("world", m_world);
    const char* base = ServerList::GetInstance()->GetRandomServer();
    const std::string url = std::string(base ? base : "") + kRankScript;
    RXHttp::GetInstance()->RequestAfterSave(HP_STAGE_RANK, url.c_str(), params);
    // The old indicator is closed first, because its handle is overwritten by the new one.
    CloseNetworkPopup();
    m_networkPopup = PopupManager::GetInstance()->OpenPopup(kPopupNetworkIndicator, kNetworkPopupParam, nullptr);
}

// Polled from UpdateRanks while the state is 0. False means keep waiting; true means the exchange
// is over, whether it succeeded or failed.
bool WorldMapView::ReceiveRanks()
{
    RXHttp* http = RXHttp::GetInstance();
    RXHttpRequest* reply = http->TakeResponseById(HP_STAGE_RANK);
    // The ranking request can be held back behind a save. While it is the deferred one, the reply
    // to that save has to be collected here too.
    if (!reply && http->GetDeferredRequestId() == HP_STAGE_RANK)
        reply = http->TakeResponseById(HP_SAVE_DATA);
    if (!reply)
        return false;
    if (reply->id == HP_SAVE_DATA) {
        // A finished save is handed to RecvSaveData; after any other outcome the deferred request
        // is sent directly. Either way the ranking reply is still to come, so the result is false
        // and the indicator stays open.
        if (reply->status == kFinished)
            http->RecvSaveData(reply, true);
        else
            http->SendDeferredRequest();
        return false;
    }
    CloseNetworkPopup();
    // The element found below belongs to this document, which must therefore live until the merge
    // is done.
    TiXmlDocument document;
    const TiXmlElement* server = reply->ServerElement(&document);
    if (!server) {
        // A reply without server data still counts as handled: the player sees a message, and the
        // state moves on instead of asking again.
        PopupManager::GetInstance()->OpenPopup(kPopupAutoText, kToastPopupParam,
                                               TextScript::GetInstance()->GetText(kTransferFailedText));
        return true;
    }
    StageRankCache cache;
    MergeRanks(*server, &cache.friends, &cache.own);
    // The time is stamped before writing because IsFresh judges the file by it when it is read
    // back.
    cache.savedTime = TimeManager::GetInstance()->GetWallClock();
    // A failed write is only logged; the markers already hold the merged friend records.
    if (!cache.Write(m_world))
        VtDebug_Log("WorldMapView : stage ranks of world %d could not be saved", m_world);
    return true;
}

void WorldMapView::MergeRanks(const TiXmlElement& server, std::vector<StageRankEntry>* friends,
                              std::vector<StageRankEntry>* own)
{
    const SocialUser* me = SocialManager::GetInstance()->GetMyUser();
    // Own rows are read first because MergeFriendRecord looks up the player's score for each
    // friend row. They need the player's number, so without a player record they are skipped, as
    // are rows without a stage.
    for (const TiXmlElement* row = server.FirstChildElement("rankmydata"); me && row;
         row = row->NextSiblingElement("rankmydata")) {
        const int stage = ChildIntOr(*row, "mystage", -1);
        if (stage != -1)
            own->push_back(StageRankEntry{me->m_nSeq, stage, ChildIntOr(*row, "myscore", -1)});
    }
    for (const TiXmlElement* row = server.FirstChildElement("rankdata"); row;
         row = row->NextSiblingElement("rankdata")) {
        const StageRankEntry record{ChildIntOr(*row, "seq", 0), ChildIntOr(*row, "stage", 0),
                                    ChildIntOr(*row, "score", 0)};
        // The row is kept for the cache file even when this view has no valid marker for its
        // stage.
        friends->push_back(record);
        MergeFriendRecord(record, *own);
    }
}

// A friend's best score yields to the player's own equal or better one; a holder who is
// no friend is the player.
void WorldMapView::MergeFriendRecord(const StageRankEntry& record, const std::vector<StageRankEntry>& own)
{
    WorldMapMarker* marker = FindValidMarker(record.stage);
    if (!marker)
        return;
    SocialManager* social = SocialManager::GetInstance();
    SocialUser* me = social->GetMyUser();
    const StageRankEntry* mine = FindEntry(own, record.stage);
    if (SocialUser* holder = SocialManager::GetInstance()->FindFriendBySeq(record.userId)) {
        // With an own score of 3000, a friend's 2500 gives the marker to the player with 3000. A
        // friend's 3200 goes on a marker without a holder, but does not replace a holder already
        // set.
        if (mine && mine->score >= record.score) {
            marker->rankUser = me;
            marker->rankScore = mine->score;
        }
        if (!marker->rankUser) {
            marker->rankUser = holder;
            marker->rankScore = record.score;
        }
    } else {
        marker->rankUser = me;
        if (mine && mine->score >= record.score)
            marker->rankScore = mine->score;
    }
    // The holder can still be null here when there is no player record.
    if (marker->rankUser)
        social->RequestProfileImage(marker->rankUser);
}

void WorldMapView::UpdateRanks()
{
    // The rank exchange waits while the world is locked or the map is sliding. The picture loading
    // below the switch runs regardless.
    if (!m_locked && m_slideOffset == 0.0) {
        switch (m_rankState) {
        case -1:
            // A fresh file ends the exchange at once in state 2; otherwise the request goes out
            // and state 0 polls for its reply.
            m_rankState = ReadRankCache() ? 2 : 0;
            if (m_rankState == 0)
                RequestRanks();
            break;
        case 0:
            if (ReceiveRanks()) {
                // The merge touches only stages that have a friend row. Reading the new file back
                // also gives the player the stages where only an own score exists.
                ReadRankCache();
                m_rankState = 1;
            }
            break;
        case 1:
            m_rankState = 2;
            break;
        default:
            break;
        }
    }
    SocialManager* social = SocialManager::GetInstance();
    for (WorldMapMarker& marker : m_markers) {
        // Loads a picture once its data is ready; the test for an existing image stops the load
        // from being repeated on later updates.
        if (marker.rankUser && marker.rankUser->m_bImageReady && !marker.rankUser->m_pImage)
            social->LoadProfileImage(marker.rankUser);
    }
}
