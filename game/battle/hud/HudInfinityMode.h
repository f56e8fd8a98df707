#pragma once
// The infinity battle's part of the battle interface: the card row in place of the deck bar
// and the mana, the wave banner, and the infinity score rolling to its new value in place of
// the clock. Owned by the battle interface; without Setup there is no card row. Frame thread.

#include "engine/platform/system/VtRect.h"
#include "game/foundation/ui/Tween.h"

#include <memory>

class InfinityCardRow;
class InterfaceGame;

class HudInfinityMode {
  public:
    explicit HudInfinityMode(InterfaceGame& hud);
    ~HudInfinityMode();
    HudInfinityMode(const HudInfinityMode&) = delete;
    HudInfinityMode& operator=(const HudInfinityMode&) = delete;

    void Setup();
    void Update();
    void Draw();
    // The card row's clock starts at the start of play.
    void Start(double now);
    // A tap no touch zone took.
    void Tap(const VtPoint& point);

    // Null outside infinity mode.
    const InfinityCardRow* GetCardRow() const { return m_cardRow.get(); }
    int GetShownScore() const { return static_cast<int>(m_scoreTween.GetX()); }

  private:
    void RollScore();

    InterfaceGame& m_hud;
    std::unique_ptr<InfinityCardRow> m_cardRow;
    Tween m_scoreTween;
};
