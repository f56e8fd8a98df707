#pragma once
// The result screen's rank-up layer: when the new stage score lifts the player past
// friends in the ranking, the player's card swaps places with the friend just passed, and
// two buttons offer to go on or to brag to that friend.

#include "engine/platform/system/VtRect.h"
#include "game/foundation/ui/Tween.h"

class SceneResult;
class SpriteDataManager;
struct ResultFlow;
struct ResultOutcome;
struct SocialUser;

class ResultRankUpLayer {
  public:
    ResultRankUpLayer(SceneResult& scene, const ResultOutcome& outcome, ResultFlow& flow, VtRect screenRect);

    // Puts the new score on the player's social record; true when the player rose in the
    // ranking and the layer took the screen.
    bool Record();
    // The card swap runs every frame, the layer's own steps only while it is shown.
    void UpdateSwap();
    void Update();
    void Touch();
    void Draw(SpriteDataManager* sprites) const;
    void DrawFriendPanel(SpriteDataManager* sprites, const SocialUser* user, bool isPlayer) const;
    // The brag the last touch chose, once.
    bool TakePendingMessage();
    // The brag to the friend just passed; the layer is left when it cannot be sent.
    void SendMessage();

    SocialUser* GetBraggedFriend() const { return m_braggedFriend; }
    int GetNewRank() const { return m_newRank; }
    int GetStep() const { return m_step; }
    VtRect GetButtonRect(int index) const { return m_buttonRects[index == 1 ? 1 : 0]; }

  private:
    void Leave();
    void LoadProfileImages() const;
    VtRect BackButtonRect() const;
    bool IsBraggedFriendRandom() const;

    SceneResult& m_scene;
    const ResultOutcome& m_outcome;
    ResultFlow& m_flow;
    const VtRect m_screenRect;
    // The friend just passed; the social network's.
    SocialUser* m_braggedFriend = nullptr;
    // The player's new rank, -1 before.
    int m_newRank = -1;
    // -1 before the layer starts.
    int m_step = -1;
    VtRect m_buttonRects[2];
    bool m_messagePending = false;
    Tween m_swap;
    Tween m_rays;
};
