#pragma once
// Last week's ranking of the player and the player's friends, with the reward the player
// won (popup type 30). The social hub fetches the reply and hands it over; the popup takes
// the currencies and the ranking's week from it. The close button clears the open flag,
// the next update the alive flag, which the hub polls before closing the popup.

#include "game/foundation/popups/PopupWindow.h"
#include "game/social/popups/FriendRankingList.h"

#include <cstdint>
#include <string>

class TiXmlElement;
class VtHttpDownload;

class PopupSocialLastWeekRank : public PopupWindow {
  public:
    PopupSocialLastWeekRank();

    // Reads the finished "lastweekrank.php" reply: the reward (when "ret" is non-zero), the
    // currencies, the rankings' week (when "myscore" has a text; also the account's
    // last-week ranking week) and the ranking; saved. A reply without "server" changes
    // nothing.
    void ParseReply(const VtHttpDownload* download);
    bool IsAlive() const { return m_list.IsAlive(); }
    const FriendRankingList& GetList() const { return m_list; }
    int GetRewardType() const { return m_rewardType; }
    int GetRewardAmount() const { return m_rewardAmount; }
    // The reward sentence; empty while no reward was read or for an unknown reward type.
    std::string RewardText() const;

    bool Init(int param, const char* text) override;
    void OnUpdate() override;
    void OnDraw() override;
    bool OnTouch() override;
    void OnClose() override;

  private:
    // Its panel frame, list position and text size.
    static constexpr int kPanel = 81;
    static constexpr double kListTopAboveCentre = 100.0;
    static constexpr int kTextSize = 20;

    void TakeCurrencies(const TiXmlElement& server);
    void TakeWeek(const TiXmlElement& server);
    void DrawRewardText();

    FriendRankingList m_list;
    int m_rewardType = -1;
    int m_rewardAmount = 0;
};
