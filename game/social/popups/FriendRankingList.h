#pragma once
// The friend ranking both ranking popups show: the player's and the friends' scores read
// from a reply and sorted highest first, a clipped list that scrolls by finger or by a
// draggable thumb, profile pictures asked for only once the list has stood still for a
// quarter second, and a close button that acts when the finger lifts inside it. The popup
// draws its panel and header around it. Frame thread.

#include "engine/platform/system/VtPoint.h"
#include "engine/platform/system/VtRect.h"
#include "game/social/popups/RankEntry.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Scroll;
class SpriteDataManager;
class TiXmlElement;

class FriendRankingList {
  public:
    // The panel animation of the ranking set and how far above the screen centre the list
    // starts.
    FriendRankingList(int panelAnimation, double listTopAboveCentre);
    ~FriendRankingList();
    FriendRankingList(const FriendRankingList&) = delete;
    FriendRankingList& operator=(const FriendRankingList&) = delete;

    // The player's own row, when the social network has an own record.
    void AddOwnEntry(int32_t score);
    // One row per `elementName` child of the reply naming a friend by "seq" (the first
    // real friend with that game-server sequence number) with its "score". Elements
    // without both, or naming nobody on the friend list, add nothing.
    void AddFriendEntries(const TiXmlElement& server, const char* elementName);
    // Highest score first, equal scores in arrival order; ranks 1, 2, 3 ...; the scroll
    // content follows the rows.
    void SortAndLayOut();
    void Clear();

    // Once per frame: the alive flag follows the open flag, the thumb follows the list,
    // the settle timer restarts while the list moves, and ready pictures become textures.
    void Update();
    void DrawPanel();
    // The visible rows, clipped to the list.
    void DrawRows();
    void DrawThumb();
    // Scroll, thumb drag and the close button, while open.
    void Touch();

    bool IsAlive() const { return m_alive; }
    bool IsOpen() const { return m_open; }
    const std::vector<std::unique_ptr<RankEntry>>& GetEntries() const { return m_entries; }
    VtPoint GetCentre() const { return m_centre; }
    // Height of the panel animation.
    double GetPanelHeight() const { return m_panelSize.y; }
    VtRect GetListRect() const { return m_listRect; }
    VtRect GetThumbRect() const { return m_thumbRect; }
    VtRect GetCloseRect() const { return m_closeRect; }
    double GetScrollOffset() const;
    double GetRowHeight() const;
    // Game-clock time after which the list counts as settled.
    double GetSettleTime() const { return m_settleTime; }

    // Digits grouped by "," from the right; a negative value's "-" goes behind them.
    static std::string FormatScore(int32_t score);

  private:
    void AddEntry(SocialUser* user, int32_t score);
    double ScrollRatio() const;
    void FollowThumb(double ratio);
    void RestartSettleTimer(double ratio);
    void LoadReadyPictures();
    void DragThumb(double touchY);
    void DrawRow(const RankEntry& entry, double y);
    void DrawPicture(SocialUser& user, double rowX, double rowY, double y);
    void DrawRankBadge(int32_t rank, double x, double y);
    void DrawPet(const SocialUser& user, double x, double y);
    void DrawAnimation(int animation, double x, double y);
    bool IsSettled() const;

    SpriteDataManager* m_rankingSprite = nullptr;
    SpriteDataManager* m_petSprite = nullptr;
    int m_panelAnimation;
    VtPoint m_centre;
    VtPoint m_panelSize;
    VtRect m_closeRect;
    VtRect m_listRect;
    double m_trackLength;
    VtRect m_thumbRect;
    bool m_dragging = false;
    bool m_alive = true;
    bool m_open = true;
    double m_settleTime = 0.0;
    float m_lastRatio = 0.0f;
    std::vector<std::unique_ptr<RankEntry>> m_entries;
    std::unique_ptr<Scroll> m_scroll;
};
