/*
 * Draws one army record as a card and turns taps on it into clicks. Create supplies the rectangle,
 * the button and the two sprite sets that drawing relies on, so it comes before SetArmy, which
 * only swaps the record and rebuilds the button. The record is borrowed: it is read anew on each
 * draw, so a changed level or awakening shows at once, and Release merely drops the pointer.
 * Selection starts a pulse that UpdatePulse must keep advancing, and its value becomes the alpha
 * of the selection frame. While an awakening wheel runs, the portrait takes its level from the
 * popup instead of the record.
 */
#include "game/stageselect/deck/ArmyCard.h"

#include "game/foundation/player/ArmySlot.h"
#include "game/foundation/popups/PopupManager.h"
#include "game/foundation/popups/PopupType.h"
#include "game/foundation/resources/SoundId.h"
#include "game/foundation/resources/SoundManager.h"
#include "game/foundation/resources/SpriteDataManager.h"
#include "game/foundation/resources/SpriteDataManagerAtlas.h"
#include "game/foundation/resources/SpriteSheet.h"
#include "game/foundation/tables/CharacterProperty.h"
#include "game/foundation/tables/GameDataTable.h"
#include "game/foundation/ui/ButtonObject.h"
#include "game/foundation/ui/NumberFont.h"
#include "game/foundation/ui/TimeManager.h"
#include "game/foundation/ui/Tween.h"
#include "game/popups/levelup/PopupEvolution.h"
#include "game/stageselect/deck/DeckSheet.h"

namespace {

constexpr int kBackgroundSymbol = 2;
constexpr int kFrameSymbol = 3;
constexpr int kSelectionSymbol = 123;
constexpr int kFirstSilhouette = 42;
constexpr int kPortraitsPerLevel = 12;
constexpr int kRewardAnimation = 51;
constexpr double kBackgroundInset = 7.0;
constexpr double kRewardDrop = 3.0;
constexpr double kCornerInset = 10.0;
constexpr double kCostLift = 5.0;
constexpr int kRightAligned = 1;
constexpr int kBottomAligned = 0x300;
constexpr float kPulseSeconds = 0.5f;

VtPoint CentreOf(const VtRect& rect)
{
    return VtPoint::Make(rect.x + rect.width / 2, rect.y + rect.height / 2);
}

// The point at which the first frame of the animation is centred on `centre`.
VtPoint AnimationPointFor(const SpriteDataManager* sprites, int animation, const VtPoint& centre)
{
    // The frame's rectangle is relative to the drawing point, so its middle is subtracted. A frame
    // at (-10, -20) sized 40 x 40 has its middle at (10, 0); to centre it on (100, 100) it is
    // drawn at (90, 100). The cast limits animation numbers to 255.
    const VtPoint offset = CentreOf(sprites->GetAnimationFrameRect(static_cast<uint8_t>(animation), 0, 0));
    return VtPoint::Make(centre.x - offset.x, centre.y - offset.y);
}

} // namespace

// Constructor and destructor are defined here because the header only declares ButtonObject, and
// the unique_ptr needs the complete type to delete it.
ArmyCard::ArmyCard() = default;

ArmyCard::~ArmyCard()
{
    Release();
}

void ArmyCard::Create(double x, double y, double width, double height, ArmySlot* army, bool slotCard)
{
    m_rect = VtRect::Make(x, y, width, height);
    m_army = army;
    MakeButton();
    SpriteDataManagerAtlas* atlas = SpriteDataManagerAtlas::GetInstance();
    m_pageSprites = atlas->Get(kSheetUi1);
    m_portraitSprites = atlas->Get(kSheetEvolutionCharacter);
    m_slotCard = slotCard;
}

void ArmyCard::MakeButton()
{
    m_button = std::make_unique<ButtonObject>();
    m_button->Create(m_rect.x, m_rect.y, m_rect.width, m_rect.height, false);
}

void ArmyCard::SetArmy(ArmySlot* army)
{
    m_army = army;
    m_slotCard = true;
    // The old button is released explicitly before MakeButton puts a new one in its place on the
    // same rectangle.
    if (m_button)
        m_button->Release();
    MakeButton();
}

bool ArmyCard::IsEmpty() const
{
    return !m_army || !m_army->owned;
}

void ArmyCard::StartPulse()
{
    m_pulse.Start(m_pulseFrom, 0.0f, m_pulseTo, 0.0f, kPulseSeconds, Tween::kLinear);
}

void ArmyCard::SetSelected(bool selected)
{
    // Selecting restarts the run even on a card already selected. Deselecting leaves the two end
    // values as they are, so the next selection may begin at 0.3 instead of 1.0.
    if (selected)
        StartPulse();
    m_selected = selected;
}

void ArmyCard::UpdatePulse()
{
    if (!m_selected)
        return;
    m_pulse.Update();
    if (m_pulse.IsActive())
        return;
    // Swapping the ends makes the next run start where the last one stopped: 1.0 to 0.3 is
    // followed by 0.3 to 1.0, with no jump in the alpha.
    std::swap(m_pulseFrom, m_pulseTo);
    StartPulse();
}

bool ArmyCard::IsClicked()
{
    if (!m_button || !m_button->IsClicked())
        return false;
    SoundManager::GetInstance()->PlaySound(kSoundSelect);
    return true;
}

bool ArmyCard::Touch()
{
    return m_button && m_button->Touch();
}

// May be called repeatedly: the destructor calls it again after an explicit call and then finds no
// button. The sprite sets stay, so a card drawn afterwards still shows its empty background and
// frame.
void ArmyCard::Release()
{
    m_army = nullptr;
    if (m_button)
        m_button->Release();
    m_button.reset();
}

PopupEvolution* ArmyCard::FindRunningAwakening()
{
    // The cast yields null both when no popup is open and when it is of another class, so one test
    // covers both.
    auto* popup = dynamic_cast<PopupEvolution*>(PopupManager::GetInstance()->FindPopupByType(kPopupEvolution));
    return popup && popup->IsRouletteRunning() ? popup : nullptr;
}

// The awakening the portrait shows: the wheel's while it runs for this army.
int ArmyCard::ShownAwakening() const
{
    // Needs a bound army. Only the card whose unit the wheel is turning for takes the popup's
    // value; the others keep their own awakening.
    const PopupEvolution* awakening = FindRunningAwakening();
    if (awakening && awakening->GetShownArmy() == m_army->unitIndex)
        return awakening->GetShownAwakening();
    return m_army->awakeLevel;
}

VtPoint ArmyCard::BackgroundCentre() const
{
    // Needs the page sprites. With the card at x 100 and a background symbol 86 wide starting at
    // 0, the centre lies at 100 + 7 + 43 = 150.
    const VtPoint centre = CentreOf(m_pageSprites->GetSymbolRect(kBackgroundSymbol));
    return VtPoint::Make(m_rect.x + kBackgroundInset + centre.x, m_rect.y + kBackgroundInset + centre.y);
}

void ArmyCard::DrawCentred(SpriteDataManager* sprites, int symbol, const VtPoint& centre, double alpha)
{
    // Draw checks only the page sprites, so a missing portrait set has to be caught here.
    if (!sprites)
        return;
    const VtPoint offset = CentreOf(sprites->GetSymbolRect(symbol));
    sprites->DrawSymbol(symbol, centre.x - offset.x, centre.y - offset.y, 0, 0, 0, alpha, 0);
}

// The layers go from back to front: the frame comes after portrait and reward mark and covers
// their edges, and the figures lie on top of it. The button is drawn even when the page sprites
// are missing.
void ArmyCard::Draw()
{
    if (m_pageSprites) {
        const VtPoint centre = BackgroundCentre();
        m_pageSprites->DrawSymbol(kBackgroundSymbol, m_rect.x + kBackgroundInset, m_rect.y + kBackgroundInset, 0, 0, 0,
                                  1.0, 0);
        if (m_army)
            DrawArmy(centre);
        // The reward mark does not depend on the army, so it also appears over a silhouette or an
        // empty card.
        if (m_rewardMark) {
            const VtPoint at =
                AnimationPointFor(m_pageSprites, kRewardAnimation, VtPoint::Make(centre.x, centre.y + kRewardDrop));
            m_pageSprites->DrawAnimation(kRewardAnimation, TimeManager::Now(), 0, at.x, at.y, 0, 0, 0, 1, 1, 1, 0);
        }
        m_pageSprites->DrawSymbol(kFrameSymbol, m_rect.x, m_rect.y, 0, 0, 0, 1.0, 0);
        DrawFigures();
    }
    if (m_button)
        m_button->Draw();
}

void ArmyCard::DrawArmy(const VtPoint& centre) const
{
    if (!m_army->owned) {
        // Silhouettes follow one another by unit, so unit 5 uses symbol 47. Returning here also
        // means that an army not owned never shows the selection frame.
        DrawCentred(m_pageSprites, m_army->unitIndex + kFirstSilhouette, centre, 1.0);
        return;
    }
    // Each awakening level has a block of 12 portraits: unit 5 at awakening 2 is symbol 2 * 12 + 5
    // = 29. A unit index of 12 or more would run into the next level's block.
    DrawCentred(m_portraitSprites, ShownAwakening() * kPortraitsPerLevel + m_army->unitIndex, centre, 1.0);
    if (m_selected)
        DrawCentred(m_pageSprites, kSelectionSymbol, VtPoint::Make(centre.x + 2, centre.y + 4), m_pulse.GetValue());
}

// The level on an owned grid card; the summon cost on a slot card, or the NEW badge on an owned grid card.
void ArmyCard::DrawFigures() const
{
    if (!m_army)
        return;
    NumberFont* numbers = NumberFont::GetInstance();
    if (m_army->owned && !m_slotCard) {
        m_pageSprites->DrawSymbol(DeckSheet::kLevelLabelSymbol, m_rect.x, m_rect.y, 0, 0, 0, 1.0, 0);
        // The label's width is measured so that the level number starts right where the label
        // ends.
        const double labelWidth = m_pageSprites->GetSymbolRect(DeckSheet::kLevelLabelSymbol).width;
        numbers->DrawNumber(DeckSheet::kNumberFont, NumberFont::kAlignLeft, static_cast<float>(m_rect.x + labelWidth),
                            static_cast<float>(m_rect.y), m_army->level, 0);
    }
    // A slot card shows the cost even when its army is not owned, and it never shows the NEW
    // badge.
    if (m_slotCard) {
        const CharacterProperty* record = GameDataTable::GetInstance()->FindCharacter(m_army->unitIndex);
        numbers->DrawNumber(DeckSheet::kNumberFont, kRightAligned,
                            static_cast<float>(m_rect.x + m_rect.width - kCornerInset),
                            static_cast<float>(m_rect.y + m_rect.height - kCostLift),
                            record ? record->GetManaCost() : 0, kBottomAligned);
    } else if (m_army->owned && m_army->isNew) {
        // The badge is lowered by the height of its first frame, measured from the card's top
        // edge.
        const double badgeHeight =
            m_pageSprites->GetAnimationFrameRect(static_cast<uint8_t>(DeckSheet::kNewBadgeAnimation), 0, 0).height;
        m_pageSprites->DrawAnimation(DeckSheet::kNewBadgeAnimation, TimeManager::Now(), 0,
                                     m_rect.x + m_rect.width - kCornerInset, m_rect.y + badgeHeight, 0, 0, 0, 1, 1, 1,
                                     0);
    }
}
