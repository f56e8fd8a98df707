#pragma once
// The HUD's rival box: the friends who scored more than the player on this stage, in
// ascending order; the first one above the player's live score is shown beside it (the
// player's own record when no friend scored more).

#include <vector>

class SpriteDataManager;
struct SocialUser;

class HudRivalBox {
  public:
    // Takes the rivals from the social network's friends.
    void Build();
    // The first rival above the live score is shown; nothing changes when it already is.
    void Choose(int liveScore);
    void Draw(SpriteDataManager* hudSheet, double screenWidth) const;

    SocialUser* GetRival() const { return m_rival; }
    int GetLiveScore() const { return m_liveScore; }

  private:
    void Show(SocialUser* rival);

    std::vector<SocialUser*> m_rivals;
    SocialUser* m_rival = nullptr;
    char m_scoreText[32] = {};
    int m_liveScore = 0;
};
