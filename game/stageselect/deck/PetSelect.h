#pragma once
// The pet page of the deck screen: the player's pets as cards in a horizontally scrolling
// row ordered by pet type, the chosen pet as a live preview unit standing idle with its
// battle statistics, and its description. A tap on a card chooses that pet, a tap on the
// chosen pet's card chooses none; the choice goes straight into the player's data.

#include "engine/platform/system/VtPoint.h"
#include "engine/platform/system/VtRect.h"

#include <memory>
#include <string>
#include <vector>

class PetObject;
class Scroll;
class SpriteDataManager;
class UnitCharacter;

class PetSelect {
  public:
    static constexpr int kSpeedBarCount = 10;

    PetSelect();
    virtual ~PetSelect();
    PetSelect(const PetSelect&) = delete;
    PetSelect& operator=(const PetSelect&) = delete;

    // Builds the card row at the list origin; the description goes at `descriptionOrigin`.
    // The flag is kept and not used. True.
    virtual bool Init(const VtPoint& listOrigin, const VtPoint& descriptionOrigin, int flag);
    // The card row.
    virtual void Draw();
    // The chosen pet's description.
    virtual void DrawDescription();
    virtual void Update();
    virtual void Release();
    // True when the row's scroll or a card took the touch.
    virtual bool Touch();
    // The preview and its statistics, at the translation the caller sets.
    void DrawStats();

    int GetCardCount() const { return static_cast<int>(m_cards.size()); }
    const PetObject* GetCard(int index) const;
    const UnitCharacter* GetPreview() const { return m_preview.get(); }
    const Scroll* GetScroll() const { return m_scroll.get(); }
    int GetSpeedBars() const { return m_speedBars; }

    // "1.5S" for 1500 milliseconds.
    static std::string IntervalText(int milliseconds);
    // Filled speed bars for a move speed against the hero's.
    static int SpeedBars(float petSpeed, float heroSpeed);

  private:
    void ShowPreview(int petType, int petLevel);
    void ClearPreview();
    void ReadStats();
    void ChooseCard(PetObject& card);
    // A touch that begins outside the visible part of the row reaches no card.
    bool BeganOutsideView() const;

    std::vector<std::unique_ptr<PetObject>> m_cards;
    SpriteDataManager* m_sprites = nullptr;
    VtRect m_viewport;
    VtRect m_listFrame;
    VtPoint m_descriptionOrigin;
    int m_flag = 0;
    std::unique_ptr<Scroll> m_scroll;
    std::unique_ptr<UnitCharacter> m_preview;
    int m_speedBars = 0;
    int m_attack = 0;
    int m_maxHp = 0;
    int m_defence = 0;
    int m_attackIntervalMs = 0;
    // The viewport where it was last drawn, in screen units.
    VtRect m_drawnViewport;
};
