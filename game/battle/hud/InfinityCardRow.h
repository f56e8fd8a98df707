#pragma once
// The card row of the infinity battle, in place of the deck bar: every few seconds a card
// drawn by weight among the owned army units and skills drops in at the end of the row (at
// most kMaxCards; a card due on a full row is skipped). A tapped card is spent on the next
// step, where the battle summons its unit or casts its skill, and the cards behind it slide
// up. Skill cards can be spent once every kSkillTapSeconds. Frame thread.

#include "engine/platform/system/VtPoint.h"
#include "engine/platform/system/VtRect.h"
#include "game/battle/hud/InfinityCard.h"

#include <list>

class SceneGame;
class SpriteDataManager;

class InfinityCardRow {
  public:
    static constexpr int kMaxCards = 9;
    static constexpr int kWeightEntries = 23;
    static constexpr int kArmyEntries = 12;
    static constexpr double kCardSize = 83.0;
    static constexpr double kFirstCardDelay = 3.0;
    static constexpr double kDefaultInterval = 20.0;
    static constexpr double kSkillTapSeconds = 1.5;
    static constexpr float kSlideSeconds = 0.12f;

    // Reads the weights of the infinite-mode table for the cards the player owns.
    explicit InfinityCardRow(const VtRect& screen);

    // The first card comes kFirstCardDelay after `now`.
    void Start(double now);
    // Deals a due card, spends the tapped ones through the scene and slides the rest into place.
    // `waveNumber` picks the wave row whose card interval applies.
    void Step(double now, int waveNumber, SceneGame* scene);
    // A touch at `point`: true when it fell on a card.
    bool Tap(const VtPoint& point, double now);
    void Draw(SpriteDataManager* hudSheet, SpriteDataManager* armySheet, double now) const;

    // The running total of an owned entry, -1 for one not owned.
    int GetWeight(int entry) const { return m_weights[entry]; }
    int GetTotalWeight() const { return m_total; }
    const std::list<InfinityCard>& GetCards() const { return m_cards; }
    double GetNextCardTime() const { return m_nextCardTime; }
    double GetSkillTapReadyTime() const { return m_skillTapReadyTime; }

  private:
    static constexpr int kSkillFrame = 60;
    void ReadWeights();
    double CardInterval(int waveNumber) const;
    void AddCard();
    void DrawCard(const InfinityCard& card, SpriteDataManager* hudSheet, SpriteDataManager* armySheet,
                  double now) const;
    static void Spend(const InfinityCard& card, SceneGame* scene);

    int m_weights[kWeightEntries] = {};
    int m_total = 0;
    std::list<InfinityCard> m_cards;
    double m_nextCardTime = 0.0;
    double m_skillTapReadyTime = 0.0;
    double m_rowY = 0.0;
    VtPoint m_anchor;
    bool m_noWeightLogged = false;
};
