#pragma once
// Last week's friend ranking with the player's reward (popup type 30). In this form it takes
// the reply the social hub hands over and records the ranking's week; it shows nothing yet
// and asks to be closed after its first update.

#include "game/foundation/popups/PopupWindow.h"

#include <cstdint>

class VtHttpDownload;

class PopupSocialLastWeekRank : public PopupWindow {
  public:
    static constexpr int kType = 30;

    // Reads the finished "lastweekrank.php" reply. One naming "myscore" records its
    // "weeknum" as the rankings' week and the account's last-week ranking week; saved.
    void ParseReply(const VtHttpDownload* download);
    bool IsAlive() const { return m_alive; }

    void OnUpdate() override;

  private:
    bool m_alive = true;
};
