// The friend chain: the game server's friend list page by page, matched with the network's
// friends by key text; the difference sent back in batches; random players to top the list
// up; then the defence ranking. Also a friend's three strongest armies.

#include "game/social/hub/SocialFriendChain.h"

#include "engine/platform/system/VtDebug.h"
#include "game/foundation/managers/SocialManager.h"
#include "game/foundation/player/SocialUser.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/requests/HttpRequestId.h"
#include "game/foundation/requests/RXHttp.h"
#include "game/foundation/requests/RXHttpRequest.h"
#include "game/foundation/requests/RequestCipher.h"
#include "game/foundation/requests/RequestParams.h"
#include "game/social/hub/PopupSocial.h"

#include <algorithm>
#include <tinyxml.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

// RequestRandomFriends asks for as many random players as are missing to reach this number, with
// the placeholders not counted.
constexpr int kWantedFriends = 20;
// The two placeholder friends count among the network's friends.
constexpr int kPlaceholderFriends = 2;
constexpr char kListSeparator[] = ".";

// An army's power is its level times the weight at its index: level 3 at index 3 gives 3 * 150 =
// 450 and beats level 4 at index 7, 4 * 100 = 400.
constexpr uint8_t kArmyWeight[SocialUser::kArmyEntries] = {10, 30, 50, 150, 10, 30, 65, 100, 10, 30, 65, 100};
// Decides between armies of equal power, the larger value first. The twelve values must stay
// distinct, or two armies could compare as equal and std::sort would leave their order open.
constexpr uint8_t kArmyTieValue[SocialUser::kArmyEntries] = {21, 31, 41, 53, 22, 33, 42, 43, 23, 32, 51, 52};
constexpr int kTopArmies = 3;

// A linear search by exact, case-sensitive text; the first match wins, and null means that no user
// carries the key.
SocialUser* FindByIdText(const std::vector<SocialUser*>& users, const char* idText)
{
    const auto found = std::find_if(users.begin(), users.end(), [idText](const SocialUser* user) {
        return std::strcmp(user->m_szId, idText) == 0;
    });
    return found == users.end() ? nullptr : *found;
}

// Takes up to `limit` entries from the front of `list`, joined.
std::string TakeJoined(std::vector<std::string>* list, size_t limit)
{
    // A limit of 0 takes nothing and gives an empty text; a limit above the list's size takes the
    // whole list.
    const size_t taken = std::min(limit, list->size());
    std::string joined;
    for (size_t i = 0; i < taken; ++i)
        joined += (i ? kListSeparator : "") + (*list)[i];
    // What was taken leaves the list, so the next call carries on with the entries behind it.
    list->erase(list->begin(), list->begin() + static_cast<long>(taken));
    return joined;
}

} // namespace

SocialFriendChain::SocialFriendChain(PopupSocial& hub) : m_hub(hub) {}

void SocialFriendChain::RequestFriendPage(int32_t start)
{
    // Kept for the reply: OnFriendPageReply compares the page's largest position with it to see
    // whether the paging still moves on.
    m_friendPageStart = start;
    RequestParams params = RequestParams::ForPlayer();
    params.SetInt("frndseqstart", start);
    RXHttp::GetInstance()->Request(HP_FRIENDS_REQUEST, PopupSocial::ScriptUrl("friends_request.php").c_str(), params);
}

std::vector<SocialUser*> SocialFriendChain::FriendSnapshot()
{
    // Holds plain pointers with the null entries left out, so the matching can use each one
    // unchecked. The users themselves stay with SocialManager.
    std::vector<SocialUser*> friends;
    for (int i = 0; i < SocialManager::GetInstance()->GetFriendCount(); ++i)
        if (SocialUser* user = SocialManager::GetInstance()->GetFriend(i))
            friends.push_back(user);
    return friends;
}

// A page that moves the start no further ends the paging, so a list without positions
// cannot ask for the same page forever.
void SocialFriendChain::OnFriendPageReply(RXHttpRequest& reply)
{
    // Cleared first, so a reply that brings no limit leaves the additions switched off instead of
    // running on an older page's limit.
    m_friendLimit = 0;
    TiXmlDocument document;
    // The element lives inside `document`, which therefore has to stay in scope for as long as
    // `server` is read.
    const TiXmlElement* server = reply.ServerElement(&document);
    const std::vector<SocialUser*> friends = FriendSnapshot();
    // Read before the test for data, because the page that ends the paging may have no entries and
    // still carry the limit that the sync needs.
    if (server)
        XmlReadChildInt(server, "limitcnt", &m_friendLimit);
    if (!server || !server->FirstChildElement("data")) {
        EndFriendPaging(friends);
        return;
    }
    // Keys unknown to the network pile up in m_deleteList over the pages; nothing is sent before
    // the paging ends.
    const int32_t next = MatchServerFriends(server, friends, &m_deleteList);
    // For a page asked from 30, a largest position of 45 leads to a request from 45. A largest
    // position of 30, or 0 when no entry has one, ends the paging.
    if (next <= m_friendPageStart) {
        EndFriendPaging(friends);
        return;
    }
    m_hub.RequestFriendPage(next);
}

void SocialFriendChain::EndFriendPaging(const std::vector<SocialUser*>& friends)
{
    // MatchServerFriends clears m_bUnmatched on each friend it finds, so a flag still set after
    // the last page marks a friend the server did not list. Run any earlier, this would also add
    // friends that a later page still matches.
    for (const SocialUser* user : friends)
        if (user->m_bUnmatched)
            m_addList.emplace_back(user->m_szId);
    m_hub.SendFriendSync();
}

int32_t SocialFriendChain::MatchServerFriends(const TiXmlElement* server, const std::vector<SocialUser*>& friends,
                                              std::vector<std::string>* unknown)
{
    int32_t next = 0;
    for (const TiXmlElement* data = server->FirstChildElement("data"); data; data = data->NextSiblingElement("data")) {
        // An entry without a key is passed over together with its position, so it does not move
        // the paging on.
        const char* key = XmlFindChildText(data, "szemail");
        if (!key)
            continue;
        if (SocialUser* user = FindByIdText(friends, key)) {
            // Clearing the flag keeps the friend out of the additions that EndFriendPaging
            // collects.
            user->m_bUnmatched = 0;
            user->m_bServerData = 1;
            PopupSocial::ReadFriendRecord(user, data);
            PopupSocial::ReadFriendArmies(user, data);
        } else if (unknown) {
            unknown->emplace_back(key);
        }
        // Positions count for unmatched entries too; otherwise a page full of unknown keys would
        // return 0 and end the paging early.
        int32_t position = 0;
        if (XmlReadChildInt(data, "nseqfriends", &position))
            next = std::max(next, position);
    }
    return next;
}

// Deletions all go at once; additions at most the server's limit per request. A batch that
// could carry nothing ends the sync, so it cannot repeat forever.
void SocialFriendChain::SendFriendSync()
{
    // Waiting additions are of no use without a positive limit: five additions with limit 0 and no
    // deletions go straight on to the random players.
    const bool canAdd = !m_addList.empty() && m_friendLimit > 0;
    if (m_deleteList.empty() && !canAdd) {
        m_hub.RequestRandomFriends();
        return;
    }
    RequestParams params = RequestParams::ForPlayer();
    if (!m_deleteList.empty())
        params.Set("delfriendlist", TakeJoined(&m_deleteList, m_deleteList.size()).c_str());
    // With 25 additions and a limit of 10, successive batches carry 10, 10 and 5. The clamp to 0
    // matters because a negative limit cast to size_t would become huge and take the whole list.
    if (!m_addList.empty())
        params.Set("addfriendlist", TakeJoined(&m_addList, static_cast<size_t>(std::max(m_friendLimit, 0))).c_str());
    const std::string url = PopupSocial::ScriptUrl("friends_sync.php");
    // The lists hold friends' keys: the log names the sizes only.
    VtDebug_Log("PopupSocial : %s (%zu deletions, %zu additions left)", url.c_str(), m_deleteList.size(),
                m_addList.size());
    RXHttp::GetInstance()->Request(HP_FRIENDS_SYNC, url.c_str(), params);
}

void SocialFriendChain::OnFriendSyncReply(RXHttpRequest& reply)
{
    TiXmlDocument document;
    const TiXmlElement* server = reply.ServerElement(&document);
    // A reply without data ends the sync, and the chain moves on to the random players even if
    // additions are still waiting.
    if (!server || !server->FirstChildElement("data")) {
        m_hub.RequestRandomFriends();
        return;
    }
    // Null for `unknown` keeps keys without a network friend from being queued for deletion again,
    // and the returned position is of no interest once the paging is over. Matched friends get
    // their record and armies here.
    MatchServerFriends(server, FriendSnapshot(), nullptr);
    m_hub.SendFriendSync();
}

void SocialFriendChain::RequestRandomFriends()
{
    // With 12 friends counted, 2 are placeholders, so 20 - (12 - 2) = 10 are asked for. From 22 on
    // the need is 0 or less and the request is skipped.
    const int need = kWantedFriends - (SocialManager::GetInstance()->GetFriendCount() - kPlaceholderFriends);
    if (need < 1) {
        m_hub.RequestDefenceRank();
        return;
    }
    const SocialUser* me = SocialManager::GetInstance()->GetMyUser();
    RequestParams params;
    params.Set("email", me ? me->m_szId : "").SetInt("needcount", need);
    RXHttp::GetInstance()->Request(HP_RANDOM_FRIEND, PopupSocial::ScriptUrl("random_friends.php").c_str(), params);
}

void SocialFriendChain::OnRandomFriendsReply(RXHttpRequest& reply)
{
    TiXmlDocument document;
    const TiXmlElement* server = reply.ServerElement(&document);
    // A missing server element or list only skips the loop: the defence ranking is still asked for
    // below, so a failed reply does not stop the chain.
    const TiXmlElement* list = server ? server->FirstChildElement("randomfriends") : nullptr;
    for (const TiXmlElement* data = list ? list->FirstChildElement("data") : nullptr; data;
         data = data->NextSiblingElement("data")) {
        auto user = std::make_unique<SocialUser>();
        user->m_nKind = SocialUser::kRandomUser;
        if (const char* key = XmlFindChildText(data, "friendsemail")) {
            // The number and the id text come from the same key. atoll gives 0 for text that does
            // not begin with a number, while the text keeps the key whole.
            user->m_llId = std::atoll(key);
            user->SetId(key);
        }
        user->m_byLevel = 1;
        if (const char* nickname = XmlFindChildText(data, "friendsnickname"))
            user->SetNickname(nickname);
        user->m_bRandomUser = 1;
        // The user is moved into SocialManager, so `user` must not be touched after this call.
        SocialManager::GetInstance()->AddOrMergeUser(std::move(user));
    }
    m_hub.RequestDefenceRank();
}

void SocialFriendChain::ReadFriendRecord(SocialUser* user, const TiXmlElement* data)
{
    XmlReadChildInt(data, "nseqfriends", &user->m_nSeq);
    XmlReadChildInt(data, "nexp", &user->m_nExp);
    XmlReadChildInt(data, "ninfinityscore", &user->m_nInfinityScore);
    // Derived from the experience, so it has to follow the reading of nexp.
    user->m_byLevel = static_cast<uint8_t>(UserDataManager::GetInstance()->LevelFromExp(user->m_nExp));
    int32_t value = 0;
    // `value` is shared by three optional fields; each is written only after its own read
    // succeeded, so one field's number cannot slip into another.
    if (XmlReadChildInt(data, "recvsoulusable", &value))
        user->m_bCanReceiveSoul = value != 0;
    user->m_bServerData = 1;
    if (XmlReadChildInt(data, "byrestuser", &value))
        user->m_byRestUser = static_cast<uint8_t>(value);
    if (XmlReadChildInt(data, "shpettype", &value))
        user->m_shPetType = static_cast<int16_t>(value);
}

void SocialFriendChain::ReadFriendArmies(SocialUser* user, const TiXmlElement* data)
{
    // Starts at zero, so an army whose byarmy_N_level is missing counts as level 0 and
    // PickTopArmies leaves it out.
    uint8_t levels[SocialUser::kArmyEntries] = {};
    for (int i = 0; i < SocialUser::kArmyEntries; ++i) {
        const std::string name = "byarmy_" + std::to_string(i) + "_level";
        int32_t level = 0;
        if (XmlReadChildInt(data, name.c_str(), &level))
            levels[i] = static_cast<uint8_t>(level);
    }
    PopupSocial::PickTopArmies(user, levels);
}

void SocialFriendChain::PickTopArmies(SocialUser* user, const uint8_t* levels)
{
    std::vector<SocialUser::ArmyEntry> entries;
    for (int i = 0; i < SocialUser::kArmyEntries; ++i) {
        // Level 0 means no army here; without this test such entries could fill up the three
        // places when few armies exist.
        if (levels[i] == 0)
            continue;
        SocialUser::ArmyEntry entry;
        entry.used = 1;
        entry.unitIndex = static_cast<uint8_t>(i);
        entry.level = levels[i];
        entry.power = levels[i] * kArmyWeight[i];
        entries.push_back(entry);
    }
    // Level 2 at index 3 and level 3 at index 7 both have power 300; the tie values 53 and 43 then
    // put index 3 first.
    std::sort(entries.begin(), entries.end(), [](const SocialUser::ArmyEntry& a, const SocialUser::ArmyEntry& b) {
        if (a.power != b.power)
            return a.power > b.power;
        return kArmyTieValue[a.unitIndex] > kArmyTieValue[b.unitIndex];
    });
    // Keeps copy_n from reading past the end when fewer than three armies were found.
    const size_t kept = std::min<size_t>(kTopArmies, entries.size());
    std::copy_n(entries.begin(), kept, user->m_army);
}
