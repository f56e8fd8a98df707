#pragma once
// One army shown as a square card: its portrait by awakening level (a silhouette when the
// army is not owned), a pulsing selection frame, the mark of armies the chosen stage can
// reward, and the army's level on grid cards or its summon cost on deck slots, with a NEW
// badge for a newly won army. The army record belongs to the player data.

#include "engine/platform/system/VtPoint.h"
#include "engine/platform/system/VtRect.h"
#include "game/foundation/ui/Tween.h"

#include <memory>

class ButtonObject;
class PopupEvolution;
class SpriteDataManager;
struct ArmySlot;

class ArmyCard {
  public:
    ArmyCard();
    ~ArmyCard();
    ArmyCard(const ArmyCard&) = delete;
    ArmyCard& operator=(const ArmyCard&) = delete;

    // `army` may be null; a slot card shows the summon cost instead of the level.
    void Create(double x, double y, double width, double height, ArmySlot* army, bool slotCard);
    // Binds the army (null empties the card) and makes the card a deck slot for good.
    void SetArmy(ArmySlot* army);
    ArmySlot* GetArmy() const { return m_army; }
    // No army, or an army the player does not own.
    bool IsEmpty() const;
    void SetSelected(bool selected);
    bool IsSelected() const { return m_selected; }
    void SetRecommended(bool recommended) { m_rewardMark = recommended; }
    bool IsRecommended() const { return m_rewardMark; }
    bool IsSlotCard() const { return m_slotCard; }
    const VtRect& GetRect() const { return m_rect; }
    // While selected the frame's alpha runs 1.0 -> 0.3 -> 1.0 ... in half-second runs.
    void UpdatePulse();
    // True once after a click; plays the click sound.
    bool IsClicked();
    // False without a button.
    bool Touch();
    void Draw();
    void Release();

    // The open awakening popup while its wheel runs; null otherwise. Cards and the army page
    // show its level and awakening meanwhile, so the outcome is not revealed early.
    static PopupEvolution* FindRunningAwakening();

  private:
    void MakeButton();
    void StartPulse();
    int ShownAwakening() const;
    VtPoint BackgroundCentre() const;
    void DrawArmy(const VtPoint& centre) const;
    void DrawFigures() const;
    static void DrawCentred(SpriteDataManager* sprites, int symbol, const VtPoint& centre, double alpha);

    VtRect m_rect;
    ArmySlot* m_army = nullptr;
    std::unique_ptr<ButtonObject> m_button;
    SpriteDataManager* m_pageSprites = nullptr;
    SpriteDataManager* m_portraitSprites = nullptr;
    bool m_selected = false;
    Tween m_pulse;
    float m_pulseFrom = 1.0f;
    float m_pulseTo = 0.3f;
    bool m_slotCard = false;
    bool m_rewardMark = false;
};
