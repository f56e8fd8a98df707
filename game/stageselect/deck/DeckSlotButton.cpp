/*
 * Layers a skill card from sprite symbols over a touch button and drives the highlight with a
 * tween that reverses itself each time it runs out. Setup comes first, since it stores the
 * rectangle from which the button is made and fetches the sprite sheet; Bind may follow to switch
 * the card into deck-slot mode. After that the owner calls Update, Touch, IsClicked and Draw.
 * Every drawing step reads the record through a borrowed pointer, so a change to the skill shows
 * at the next Draw without another call.
 */
#include "game/stageselect/deck/DeckSlotButton.h"

#include "game/foundation/player/SkillSlot.h"
#include "game/foundation/resources/SoundId.h"
#include "game/foundation/resources/SoundManager.h"
#include "game/foundation/resources/SpriteDataManager.h"
#include "game/foundation/resources/SpriteDataManagerAtlas.h"
#include "game/foundation/resources/SpriteSheet.h"
#include "game/foundation/ui/ButtonObject.h"
#include "game/foundation/ui/NumberFont.h"
#include "game/foundation/ui/TimeManager.h"
#include "game/foundation/ui/Tween.h"
#include "game/stageselect/deck/DeckSheet.h"

#include <cmath>

namespace {

constexpr int kFrameSymbol = 0;
constexpr int kSlotHighlightSymbol = 1;
constexpr int kUsedUpSymbol = 2;
constexpr int kFirstOwnedIcon = 3;
constexpr int kFirstLockedIcon = 14;
constexpr int kCountFont = 1;
constexpr int kEmptyCountFont = 4;
constexpr float kSlotBlinkSeconds = 0.5f;

double Whole(double value)
{
    return std::trunc(value);
}

} // namespace

// Defined here because the header only forward-declares ButtonObject, and unique_ptr needs the
// complete type to destroy it.
DeckSlotButton::DeckSlotButton() = default;

DeckSlotButton::~DeckSlotButton()
{
    Release();
    m_blinkTween.Stop();
}

bool DeckSlotButton::Setup(const VtRect& rect, SkillSlot* record)
{
    m_rect = rect;
    m_record = record;
    m_sprites = SpriteDataManagerAtlas::GetInstance()->Get(kSheetSkillIcon);
    MakeButton();
    StartBlink();
    return true;
}

void DeckSlotButton::MakeButton()
{
    m_button = std::make_unique<ButtonObject>();
    m_button->Create(m_rect.x, m_rect.y, m_rect.width, m_rect.height, false);
    m_button->SetClickSound(kSoundSelect);
}

void DeckSlotButton::StartBlink()
{
    m_blinkTween.Start(m_blinkFrom, 0.0f, m_blinkTo, 0.0f, kSlotBlinkSeconds, Tween::kLinear);
}

// Needs the rectangle from Setup. The deck-slot flag is set even for a null record and stays set,
// so an emptied slot keeps behaving as a slot. The button is rebuilt, so no press carries over to
// the new record.
void DeckSlotButton::Bind(SkillSlot* record)
{
    m_isDeckSlot = true;
    m_record = record;
    if (m_button)
        m_button->Release();
    MakeButton();
}

void DeckSlotButton::Update()
{
    m_blinkTween.Update();
    if (m_blinkTween.IsActive())
        return;
    // Swapping the ends before restarting makes the next run continue where this one stopped: 1.0
    // to 0.3, then 0.3 to 1.0.
    std::swap(m_blinkFrom, m_blinkTo);
    StartBlink();
}

void DeckSlotButton::SetSelected(bool on)
{
    if (on)
        StartBlink();
    m_selected = on;
}

bool DeckSlotButton::Touch()
{
    return m_button && m_button->Touch();
}

bool DeckSlotButton::IsClicked()
{
    if (!m_button || !m_button->IsClicked())
        return false;
    SoundManager::GetInstance()->PlaySound(kSoundSelect);
    return true;
}

bool DeckSlotButton::IsEmpty() const
{
    return !m_record || !m_record->owned;
}

void DeckSlotButton::Release()
{
    // The record is only forgotten, not deleted. Clearing the button as well lets the destructor
    // call this again, and Touch and IsClicked then answer false.
    m_record = nullptr;
    if (m_button)
        m_button->Release();
    m_button.reset();
}

void DeckSlotButton::Draw()
{
    if (m_sprites) {
        const VtRect reference = m_sprites->GetSymbolRect(kFirstOwnedIcon);
        if (m_record) {
            DrawIcon(reference);
            DrawMark(reference);
        }
        // The frame goes on after the icon and the mark so that it covers their edges; it is drawn
        // for an empty slot too.
        m_sprites->DrawSymbol(kFrameSymbol, m_rect.x, m_rect.y, 0, 0, 0, 1.0, 0);
    }
    if (m_record && m_record->owned && !m_isDeckSlot)
        DrawCount();
    if (m_button)
        m_button->Draw();
}

void DeckSlotButton::DrawIcon(const VtRect& reference) const
{
    // Owned and locked icons are two runs in the same skill order: index 2 gives symbol 5 when
    // owned and 16 when locked. An owned index above 10 would reach into the locked run.
    const int symbol = (m_record->owned ? kFirstOwnedIcon : kFirstLockedIcon) + m_record->skillIndex;
    const VtRect icon = m_sprites->GetSymbolRect(symbol);
    // Icons differ in size, so they are lined up by their right and bottom edges: with a reference
    // 70 wide, an icon 64 wide starts at 11 and ends at 75. Whole drops any fraction of the
    // offset.
    m_sprites->DrawSymbol(symbol, m_rect.x + Whole(5 + reference.width - icon.width),
                          m_rect.y + Whole(7 + reference.height - icon.height), 0, 0, 0, 1.0, 0);
}

// The used-up mark on a deck slot without uses, else the highlight while selected.
void DeckSlotButton::DrawMark(const VtRect& reference) const
{
    // Being used up wins over being selected.
    const bool usedUp = m_isDeckSlot && m_record->count <= 0;
    if (!usedUp && !m_selected)
        return;
    const int symbol = usedUp ? kUsedUpSymbol : kSlotHighlightSymbol;
    const VtRect mark = m_sprites->GetSymbolRect(symbol);
    m_sprites->DrawSymbol(symbol, m_rect.x + Whole(9 + reference.width - mark.width - 3),
                          m_rect.y + Whole(11 + reference.height - mark.height - 3), 0, 0, 0, m_blinkTween.GetValue(),
                          0);
}

void DeckSlotButton::DrawCount() const
{
    const int uses = m_record->count;
    const int font = uses <= 0 ? kEmptyCountFont : kCountFont;
    NumberFont* numbers = NumberFont::GetInstance();
    const float width = numbers->MeasureNumber(font, uses, 0).width;
    numbers->DrawNumber(font, NumberFont::kAlignLeft, static_cast<float>(m_rect.x), static_cast<float>(m_rect.y), uses,
                        0);
    SpriteDataManager* page = SpriteDataManagerAtlas::GetInstance()->Get(kSheetUi1);
    if (!page)
        return;
    const double now = TimeManager::Now();
    // Placed by the measured width so that it follows the number however many digits it has: a
    // number 20 wide puts it 25 right of the card's left edge.
    page->DrawAnimation(DeckSheet::kUsesAnimation, now, 0, m_rect.x + width + 5, m_rect.y, 0, 0, 0, 1, 1, 1, 0);
    if (m_record->isNew)
        page->DrawAnimation(DeckSheet::kNewBadgeAnimation, now, 0, m_rect.x + m_rect.width - 10, m_rect.y, 0, 0, 0, 1,
                            1, 1, 0);
}
