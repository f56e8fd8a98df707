#pragma once
// The best scores of the player and the player's friends on one stage (popup type 35). It
// asks the game server itself ("stagerank.php") and takes only its own reply and the save
// upload sent ahead of it. The close button clears the open flag, the next update the
// alive flag, which the owner polls before closing the popup.

#include "game/foundation/popups/PopupWindow.h"
#include "game/social/popups/FriendRankingList.h"

#include <cstdint>

struct RXHttpRequest;

class PopupStageRanking : public PopupWindow {
  public:
    PopupStageRanking();

    // The world counts from 0; the stage counts over all worlds, 20 to a world.
    void SetWorldStage(int world, int stage);
    void RequestStageRank(int world, int stage);
    bool IsAlive() const { return m_list.IsAlive(); }
    const FriendRankingList& GetList() const { return m_list; }

    bool Init(int param, const char* text) override;
    void OnUpdate() override;
    void OnDraw() override;
    bool OnTouch() override;
    void OnClose() override;

  private:
    // Its panel frame and list position.
    static constexpr int kPanel = 90;
    static constexpr double kListTopAboveCentre = 103.0;

    void PollReply();
    void ReadReply(const RXHttpRequest& reply);
    void DrawHeader();

    FriendRankingList m_list;
    int m_world = 0;
    int m_stage = 0;
};
