#pragma once
// One skill shown as a card: its icon (owned or not), its remaining uses, a badge for a
// newly won skill and a highlight that pulses while selected or, on a deck slot, while the
// skill is used up. Used by the skill lists, the skill deck bar and the level-up popup.
// The record belongs to the player data.

#include "engine/platform/system/VtRect.h"
#include "game/foundation/ui/Tween.h"

#include <memory>

class ButtonObject;
class SpriteDataManager;
struct SkillSlot;

class DeckSlotButton {
  public:
    DeckSlotButton();
    ~DeckSlotButton();
    DeckSlotButton(const DeckSlotButton&) = delete;
    DeckSlotButton& operator=(const DeckSlotButton&) = delete;

    // Keeps the rectangle and the record (may be null), makes the touch area and starts the pulse.
    bool Setup(const VtRect& rect, SkillSlot* record);
    // Turns the card into a deck slot showing `record` (null empties it).
    void Bind(SkillSlot* record);
    // Advances the pulse, which runs 1.0 -> 0.3 -> 1.0 ... in half-second runs.
    void Update();
    void SetSelected(bool on);
    void Draw();
    bool Touch();
    // True once after a click; plays the click sound.
    bool IsClicked();
    SkillSlot* GetRecord() const { return m_record; }
    // No record, or a skill the player does not own.
    bool IsEmpty() const;
    bool IsSelected() const { return m_selected; }
    bool IsDeckSlot() const { return m_isDeckSlot; }
    const VtRect& GetRect() const { return m_rect; }
    void Release();

  private:
    void MakeButton();
    void StartBlink();
    void DrawIcon(const VtRect& reference) const;
    void DrawMark(const VtRect& reference) const;
    void DrawCount() const;

    VtRect m_rect;
    SkillSlot* m_record = nullptr;
    std::unique_ptr<ButtonObject> m_button;
    SpriteDataManager* m_sprites = nullptr;
    bool m_selected = false;
    Tween m_blinkTween;
    float m_blinkFrom = 1.0f;
    float m_blinkTo = 0.3f;
    bool m_isDeckSlot = false;
};
