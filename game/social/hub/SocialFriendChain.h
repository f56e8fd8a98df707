#pragma once
// The social hub's friend chain: the game server's friend list page by page, matched with
// the network's friends by key text; the difference sent back in batches; random players to
// top the list up; then the defence ranking. Its replies come to the hub by request id.

#include <cstdint>
#include <string>
#include <vector>

class PopupSocial;
class TiXmlElement;
struct RXHttpRequest;
struct SocialUser;

class SocialFriendChain {
  public:
    explicit SocialFriendChain(PopupSocial& hub);

    void RequestFriendPage(int32_t start);
    // A page that moves the start no further ends the paging.
    void OnFriendPageReply(RXHttpRequest& reply);
    // The next batch, or the random players once nothing is left to send.
    void SendFriendSync();
    void OnFriendSyncReply(RXHttpRequest& reply);
    // Random players while the list is short, else the defence ranking.
    void RequestRandomFriends();
    void OnRandomFriendsReply(RXHttpRequest& reply);
    static void ReadFriendRecord(SocialUser* user, const TiXmlElement* data);
    static void ReadFriendArmies(SocialUser* user, const TiXmlElement* data);
    // A friend's three strongest armies from the levels of the twelve: entries 0 to 2 of
    // m_army, strongest first; entries beyond the armies found stay as they were.
    static void PickTopArmies(SocialUser* user, const uint8_t* levels);

  private:
    void EndFriendPaging(const std::vector<SocialUser*>& friends);
    static std::vector<SocialUser*> FriendSnapshot();
    // Matches the server's entries to network friends; the unmatched keys go to `unknown`
    // when given. Returns the largest paging position of the matched and unmatched entries.
    static int32_t MatchServerFriends(const TiXmlElement* server, const std::vector<SocialUser*>& friends,
                                      std::vector<std::string>* unknown);

    PopupSocial& m_hub;
    int32_t m_friendPageStart = 0;
    int m_friendLimit = 0;
    std::vector<std::string> m_deleteList;
    std::vector<std::string> m_addList;
};
