// The lottery's screen: where the machine, the strip and the lever sit, how the lever and
// the strip answer touches, and the drawing of each state.

#include "engine/graphics/StringManager.h"
#include "engine/graphics/Vtgraphic.h"
#include "engine/platform/device/VtDevice.h"
#include "engine/platform/input/VtTouch.h"
#include "game/foundation/managers/TutorialManager.h"
#include "game/foundation/player/ItemData.h"
#include "game/foundation/player/PlayerValues.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/popups/PopupManager.h"
#include "game/foundation/popups/PopupType.h"
#include "game/foundation/resources/SoundId.h"
#include "game/foundation/resources/SoundManager.h"
#include "game/foundation/resources/SpriteDataManager.h"
#include "game/foundation/tables/GameDataTable.h"
#include "game/foundation/tables/GameTextRecord.h"
#include "game/foundation/tables/ItemProperty.h"
#include "game/foundation/tables/ItemPropertyManager.h"
#include "game/foundation/text/TextScript.h"
#include "game/foundation/ui/CornerCloseSquare.h"
#include "game/foundation/ui/NumberFont.h"
#include "game/foundation/ui/TimeManager.h"
#include "game/foundation/ui/Tween.h"
#include "game/lobby/pets/PetShopPopupBuy.h"
#include "game/popups/lottery/Lottery.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr float kSpringSeconds = 0.25f;
constexpr float kSnapSeconds = 0.25f;
constexpr double kGrabBand = 110.0;
constexpr int kPetPreviewParam = 24;
constexpr int kPetTablePreviewBase = 45;

constexpr int kTopBarFrame = 16;
constexpr int kCardFrame = 46;
constexpr int kTopCardFrame = 47;
constexpr int kOverlayFrame = 40;
constexpr int kKnobFrame = 41;
constexpr int kUpperRodFrame = 42;
constexpr int kLowerRodFrame = 43;
constexpr int kHintFrame = 45;
constexpr int kSoldOutFrame = 24;
constexpr int kLevelUpFrame = 88;
constexpr int kArmyMark = 94;
constexpr int kSkillMark = 131;
constexpr int kBackAnimation = 7;
constexpr int kCardFont = 11;
constexpr int kPriceFont = 10;
const VtGraphic_Color kTextColour = VtGraphic_Color::Make(1.0, 1.0, 1.0);

// A rod frame stretched vertically from the lever's pivot.
void DrawStretched(SpriteDataManager* sprite, int frame, VtPoint pivot, double stretch)
{
    Vtgraphic_State_Push();
    Vtgraphic_ScaleCenter_Set(pivot.x, pivot.y);
    Vtgraphic_Scale_Set(1.0, stretch);
    sprite->DrawFrame(frame, 0.0, pivot.x, pivot.y, 0.0, 0.0, 0.0, SpriteDataManager::kFlipNone);
    Vtgraphic_State_Pop();
}

} // namespace

// Places the panel and derives the lever, tap and strip areas from its centre. Sprite sets that
// are not loaded count as height 0, which puts the panel in the middle of the screen.
void Lottery::Layout()
{
    const VtRect screen = VtDevice_GetScreenRect();
    const double topBar = m_shopIcons ? m_shopIcons->GetFrameRect(kTopBarFrame).height : 0.0;
    const double body = m_machine ? m_machine->GetAnimationFrameRect(0, 0, 0).height : 0.0;
    const double cx = screen.width / 2 - 40;
    // With a screen height of 720 and a top bar of 80, a body of 600 fits into the remaining 640
    // and is centred at 80 + 320 = 400. A body of 700 does not fit, so it goes to 720 - 350 + 20 =
    // 390, which lets its lower edge run 20 past the screen.
    const double cy =
        body < screen.height - topBar ? topBar + (screen.height - topBar) / 2 : screen.height - body / 2 + 20;
    m_panelTween.SetCurrent(cx, cy);
    m_leverBaseTween.SetCurrent(cx + 368, cy);
    // The area spans from 170 above the panel centre to 190 below it, more than the knob's travel
    // of 120 each way. The room below 120 is what lets TouchMoved notice a full pull.
    m_leverArea = VtRect::Make(cx + 310, cy - 170, 120, 360);
    // The area of the middle card; TapCard shifts it by kTapPitch to cover the neighbours.
    m_tapArea = VtRect::Make(cx - 65, cy - 50, 130, 100);
    RefreshStripWindow();
}

// Derived from the panel's current position, so it has to run again whenever the panel has moved.
void Lottery::RefreshStripWindow()
{
    const VtPoint centre = m_panelTween.current;
    m_stripWindow = VtRect::Make(centre.x - 270, centre.y - 100, 538, 220);
}

// Touches count in the idle step alone, with no spin, fade, closing or banner in progress. Touch
// relies on this single check for all three phases.
bool Lottery::IsTouchable() const
{
    return m_alive && !m_closing && !m_spinning && !m_fadeTween.IsActive() && !m_winEffect.IsBannerShown() &&
           m_flow == kIdle;
}

// In these steps a touch cannot move the lever or the strip, and lifting the finger advances the
// tutorial instead. Step 3, the spin, and step 6, the closing, are left out because they need the
// real controls.
bool Lottery::IsTutorialGated() const
{
    return m_tutorialStep == 0 || m_tutorialStep == 1 || m_tutorialStep == 2 || m_tutorialStep == 4 ||
           m_tutorialStep == 5;
}

void Lottery::Touch()
{
    if (!IsTouchable())
        return;
    const int phase = VtTouch_GetLastState();
    for (int slot = VtTouch_FindFirst(phase); !VtTouch_IsEnd(); slot = VtTouch_FindNext()) {
        // Other fingers are passed over, so a second touch cannot disturb a drag in progress.
        if (VtTouch_GetIndex() != 0)
            continue;
        const VtPoint at = VtTouch_GetPosition(slot);
        if (phase == VtTouchState_Began)
            TouchBegan(at);
        else if (phase == VtTouchState_Moved)
            TouchMoved(at);
        else if (phase == VtTouchState_Ended || phase == VtTouchState_Cancelled)
            TouchEnded(at);
        // One event of the first finger is handled per call.
        return;
    }
}

void Lottery::TouchBegan(VtPoint at)
{
    // Set before the tutorial check, so a tap on a card still opens its preview in the gated
    // steps.
    m_tapCandidate = true;
    if (IsTutorialGated())
        return;
    // The lever can be grabbed in the top 110 of its area, from 170 to 60 above the centre, where
    // the knob rests at 120 above.
    const VtRect grab = VtRect::Make(m_leverArea.x, m_leverArea.y, m_leverArea.width, kGrabBand);
    if (m_lever == kLeverIdle && VtRect::IsPointOnOrInside(grab, at)) {
        m_lever = kLeverHeld;
        m_leverTween.Stop();
        // The lever value is the finger's height relative to the panel centre. A touch 150 above
        // it is held at -120, while one 70 above gives -70.
        const double value = std::fmax(kLeverRest, std::fmin(kLeverPulled, at.y - m_panelTween.current.y));
        m_leverTween.SetCurrent(0.0, value);
    } else if (VtRect::IsPointOnOrInside(m_stripWindow, at)) {
        m_lever = kStripDragged;
        m_stripTween.Stop();
        // During a drag the strip tween holds two different things: the offset of the cards in x
        // and the finger's reference position in y.
        m_stripTween.SetCurrent(0.0, at.x);
    } else if (CornerCloseSquare::Contains(at) && !m_closing) {
        Close();
        SoundManager::GetInstance()->PlaySound(kSoundClick);
        // Closing the machine is itself the last step of the lottery's tutorial.
        if (TutorialManager::GetInstance()->GetCategory() == kLotteryCategory && m_tutorialStep == 6)
            TutorialManager::GetInstance()->CompleteStep();
    }
}

void Lottery::TouchMoved(VtPoint at)
{
    // A single move event is enough to turn a tap into a drag.
    m_tapCandidate = false;
    if (IsTutorialGated())
        return;
    if (m_lever == kLeverHeld) {
        // Leaving the lever's area lets go of the knob, and it springs back as if the finger had
        // been lifted.
        if (!VtRect::IsPointOnOrInside(m_leverArea, at)) {
            SpringLever();
            return;
        }
        // Limited at the top but not at the bottom: the pull is recognised by a value above 120,
        // which a clamp to kLeverPulled would make impossible. TouchEnded applies that clamp
        // later.
        const double value = std::fmax(kLeverRest, at.y - m_panelTween.current.y);
        m_leverTween.SetCurrent(0.0, value);
        if (value > kLeverPulled && !m_leverPulled)
            m_leverPulled = true;
    } else if (m_lever == kStripDragged) {
        // A finger that leaves the window ends the drag, and the strip settles at once.
        if (!VtRect::IsPointOnOrInside(m_stripWindow, at)) {
            ReleaseStrip(at.x);
            return;
        }
        double anchor = m_stripTween.current.y;
        double delta = at.x - anchor;
        // Dragging right steps towards the cards that DrawStrip places on the left. A loop is
        // needed because one event can cover several cards: 400 at a pitch of 180 steps twice and
        // leaves an offset of 40.
        while (delta > m_pitch) {
            StepCentre(-1);
            delta -= m_pitch;
            anchor = at.x;
        }
        while (delta < -m_pitch) {
            StepCentre(1);
            delta += m_pitch;
            anchor = at.x;
        }
        m_stripTween.SetCurrent(delta, anchor);
    }
}

void Lottery::TouchEnded(VtPoint at)
{
    TutorialManager* tutorial = TutorialManager::GetInstance();
    // Steps 0 to 2 advance on any lifted finger, while 4 and 5 also wait until the result has been
    // shown.
    if (tutorial->GetCategory() == kLotteryCategory &&
        (m_tutorialStep == 0 || m_tutorialStep == 1 || m_tutorialStep == 2 ||
         ((m_tutorialStep == 4 || m_tutorialStep == 5) && m_resultShown)))
        tutorial->CompleteStep();
    if (m_lever == kLeverHeld && VtRect::IsPointOnOrInside(m_leverArea, at)) {
        // Takes off any overshoot first, so a knob at 170 springs back from 120.
        const double value = std::fmax(kLeverRest, std::fmin(kLeverPulled, m_leverTween.current.y));
        m_leverTween.SetCurrent(0.0, value);
        SpringLever();
    } else if (m_lever == kStripDragged) {
        ReleaseStrip(at.x);
    }
    // A touch without movement reaches this even when it began as a strip drag, which is how a
    // card inside the window can be tapped.
    if (m_tapCandidate)
        TapCard(at);
}

// Starts from wherever the knob is now and returns it to rest in a quarter of a second. The state
// changes to springing, so the knob cannot be grabbed again until the lever is idle.
void Lottery::SpringLever()
{
    m_leverTween.Start(0.0f, m_leverTween.GetY(), 0.0f, static_cast<float>(kLeverRest), kSpringSeconds,
                       Tween::kEaseInOut);
    m_lever = kLeverSpringing;
}

// The strip snaps back under half a pitch, else moves one card in the drag's direction.
void Lottery::ReleaseStrip(double x)
{
    // The distance is measured from the reference position that the drag keeps in the tween's y.
    double offset = x - m_stripTween.current.y;
    // Leaves the part of the drag that is less than one card. At a pitch of 180, a drag of 100
    // gives 100, which is past the half of 90.
    const double rest = std::fmod(std::floor(std::fabs(offset)), m_pitch);
    if (rest >= m_pitch / 2) {
        if (offset > 0) {
            StepCentre(-1);
            // Changing the centre card moves the strip by one pitch, and the offset makes up for
            // it, so nothing jumps. A drag of 100 becomes -80 on the new centre and slides to 0; a
            // drag of -100 becomes 80.
            offset = rest - m_pitch;
        } else {
            StepCentre(1);
            offset = m_pitch - rest;
        }
    }
    m_stripTween.Start(static_cast<float>(offset), 0.0f, 0.0f, 0.0f, kSnapSeconds, Tween::kLinear);
    m_lever = kLeverIdle;
}

// Tests the middle card and its two neighbours. The areas are 130 wide and 180 apart, so they
// never overlap, and a tap in the gaps of 50 between them does nothing. Pet cards are the ones
// that react.
void Lottery::TapCard(VtPoint at)
{
    if (m_goods.empty())
        return;
    for (int shift = -1; shift <= 1; ++shift) {
        const VtRect area =
            VtRect::Make(m_tapArea.x + shift * kTapPitch, m_tapArea.y, m_tapArea.width, m_tapArea.height);
        if (!VtRect::IsPointStrictlyInside(area, at))
            continue;
        const LotteryGoods& card = m_goods[static_cast<size_t>(CardIndex(shift))];
        if (card.goodstype == kLotteryPet)
            OpenPetPreview(card);
        return;
    }
}

void Lottery::OpenPetPreview(const LotteryGoods& card)
{
    PopupManager* popups = PopupManager::GetInstance();
    m_petPreview = popups->OpenPopup(kPopupPetShopBuy, kPetPreviewParam, "");
    auto* preview = popups->FindPopupAs<PetShopPopupBuy>(m_petPreview, kPopupPetShopBuy);
    // Without a popup of the expected type there is nothing to fill in, though the handle stays in
    // m_petPreview.
    if (!preview)
        return;
    PetShopItem item;
    // Type 3 gives 3 * 5 + 45 = 60, the id that LotteryPrize::ApplyPet computes for level 1 of
    // that type. The card's actual level is passed separately.
    item.characterId = card.data1 * 5 + kPetTablePreviewBase;
    item.petType = card.data1;
    item.level = card.data2;
    if (const GameTextRecord* text = GameDataTable::GetInstance()->FindGameText(card.data1))
        item.description = text->text;
    preview->SetupInfo(item);
}

// ---------------------------------------------------------------------------------------
// Drawing

void Lottery::Draw()
{
    // The helpers below use m_machine without checking it, so this test has to come first.
    if (m_flow == kLoad || m_flow == kWaitList || !m_machine)
        return;
    Vtgraphic_State_Push();
    // The fade tween's x serves as the opacity of the whole screen, limited to 0..1. The
    // surrounding push and pop keep it from affecting what is drawn later.
    Vtgraphic_Alpha_Set(std::fmax(0.0, std::fmin(1.0, m_fadeTween.current.x)));
    DrawMachine();
    if (m_common)
        m_common->DrawAnimation(kBackAnimation, TimeManager::Now(), 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 1.0, 1.0, 1.0,
                                SpriteDataManager::kFlipNone);
    // Order matters from here: the lever lies over the strip, the win effect over both, and the
    // tutorial on top.
    DrawStrip();
    DrawLever();
    DrawWinEffect();
    DrawTutorial();
    Vtgraphic_State_Pop();
}

void Lottery::DrawMachine()
{
    const VtPoint centre = m_panelTween.current;
    m_machine->DrawAnimation(0, TimeManager::Now(), 0.0, centre.x, centre.y, 0.0, 0.0, 0.0, 1.0, 1.0, 1.0,
                             SpriteDataManager::kFlipNone);
    NumberFont::GetInstance()->DrawNumber(kPriceFont, kCentred, static_cast<float>(centre.x),
                                          static_cast<float>(centre.y + 140), m_leafPrice, NumberFont::kMiddle);
}

// Draws the centre card and then its neighbours outwards on both sides, clipped to the window. The
// overlay and the points counter follow after the clip is restored, as they reach beyond the
// window.
void Lottery::DrawStrip()
{
    if (m_goods.empty())
        return;
    const VtRect oldClip = Vtgraphic_ClipRect_Get();
    Vtgraphic_ClipRect_Set(m_stripWindow.x, m_stripWindow.y, m_stripWindow.width, m_stripWindow.height);
    const VtPoint centre = m_panelTween.current;
    // Every card's position depends on this one offset, so moving the strip tween scrolls them all
    // together.
    const double x = centre.x + m_stripTween.current.x;
    DrawCard(x, centre.y, m_goods[static_cast<size_t>(m_centre)]);
    const int count = GetCardCount();
    // The first card outside the window ends the loop, since those after it lie further out. At a
    // pitch of 180 with no offset, the second card to the right starts at 270, past the window's
    // edge at 268.
    for (int step = 1; step < count; ++step) {
        if (!DrawCard(x + step * m_pitch, centre.y, m_goods[static_cast<size_t>(CardIndex(step))]))
            break;
    }
    for (int step = 1; step < count; ++step) {
        if (!DrawCard(x - step * m_pitch, centre.y, m_goods[static_cast<size_t>(CardIndex(-step))]))
            break;
    }
    Vtgraphic_ClipRect_Set(oldClip.x, oldClip.y, oldClip.width, oldClip.height);
    // A still frame is shown when idle, animation 1 while spinning and animation 2 once the bursts
    // are playing. Its time counts from m_spinStart, so it begins with the spin.
    const int overlay = m_spinning ? (m_winEffect.HasBursts() ? 2 : 1) : -1;
    if (overlay > 0)
        m_machine->DrawAnimation(overlay, TimeManager::Now() - m_spinStart, 0.0, centre.x, centre.y, 0.0, 0.0, 0.0, 1.0,
                                 1.0, 1.0, SpriteDataManager::kFlipNone);
    else
        m_machine->DrawFrame(kOverlayFrame, 0.0, centre.x, centre.y, 0.0, 0.0, 0.0, SpriteDataManager::kFlipNone);
    const int pointPrice = UserDataManager::GetInstance()->GetPlayerValues()->lotterySpinPrice;
    // The price check also protects the division below from a price of 0.
    if (m_pointsSuffice && pointPrice > 0) {
        m_machine->DrawAnimation(3, TimeManager::Now(), 0.0, centre.x, centre.y, 0.0, 0.0, 0.0, 1.0, 1.0, 1.0,
                                 SpriteDataManager::kFlipNone);
        // Shows how many spins the points still pay for, rounded down: 250 points at a price of
        // 100 show 2.
        NumberFont::GetInstance()->DrawNumber(
            kCardFont, kCentred, static_cast<float>(centre.x + 200), static_cast<float>(centre.y - 120),
            UserDataManager::GetInstance()->GetPlayerValues()->socialPoints / pointPrice, NumberFont::kMiddle);
    }
}

// Returns false without drawing when the card lies wholly outside the window, which DrawStrip
// takes as the signal to stop. A card that just touches the edge still counts as inside.
bool Lottery::DrawCard(double x, double y, const LotteryGoods& card)
{
    const double half = m_pitch / 2;
    if (x + half < m_stripWindow.x || x - half > m_stripWindow.x + m_stripWindow.width)
        return false;
    // The cards of the first three ranks get a frame of their own.
    m_machine->DrawFrame(card.rank >= 1 && card.rank <= 3 ? kTopCardFrame : kCardFrame, 0.0, x, y, 0.0, 0.0, 0.0,
                         SpriteDataManager::kFlipNone);
    DrawCardContents(x, y, card);
    // The stamp is drawn after the contents so that it covers them, and the count comes last so
    // that it stays readable.
    if (card.remaingoods <= 0 && m_shopIcons)
        m_shopIcons->DrawFrame(kSoldOutFrame, 0.0, x, y, 0.0, 0.0, 0.0, SpriteDataManager::kFlipNone);
    NumberFont::GetInstance()->DrawNumber(kCardFont, kCentred, static_cast<float>(x), static_cast<float>(y + 80),
                                          card.remaingoods, NumberFont::kMiddle);
    return true;
}

// Draws what the card's type calls for. Types without a case, such as hero experience, show just
// the frame and the count that DrawCard adds.
void Lottery::DrawCardContents(double x, double y, const LotteryGoods& card)
{
    StringManager* strings = StringManager::GetInstance();
    const VtRect textBox = VtRect::Make(x - 80, y - 70, 160, 24);
    switch (card.goodstype) {
    case kLotteryBlue:
    case kLotteryLeaf:
        // The card's data2 chooses the picture within its kind: 2 gives frame 6 for blue and frame
        // 12 for leaf.
        if (m_shopIcons)
            m_shopIcons->DrawFrame(card.data2 + (card.goodstype == kLotteryBlue ? 4 : 10), 0.0, x, y - 10, 0.0, 0.0,
                                   0.0, SpriteDataManager::kFlipNone);
        NumberFont::GetInstance()->DrawNumber(kCardFont, kCentred, static_cast<float>(x), static_cast<float>(y + 40),
                                              card.data1, NumberFont::kMiddle);
        break;
    case kLotteryArmyLevelUp:
    case kLotterySkillLevelUp:
        strings->DrawText(textBox, card.text, 1, kTextColour, 14, 0.0f, false);
        if (m_common) {
            m_common->DrawFrame(kLevelUpFrame, 0.0, x, y, 0.0, 0.0, 0.0, SpriteDataManager::kFlipNone);
            m_common->DrawFrame(card.goodstype == kLotteryArmyLevelUp ? kArmyMark : kSkillMark, 0.0, x, y, 0.0, 0.0,
                                0.0, SpriteDataManager::kFlipNone);
        }
        NumberFont::GetInstance()->DrawNumber(kCardFont, kCentred, static_cast<float>(x), static_cast<float>(y + 40),
                                              card.data1, NumberFont::kMiddle | 8);
        break;
    case kLotteryPet:
        // Pet types start at 1 and the animations at 0, hence the subtraction.
        if (m_pets)
            m_pets->DrawAnimation(card.data1 - 1, TimeManager::Now(), 0.0, x, y, 0.0, 0.0, 0.0, 1.0, 1.0, 1.0,
                                  SpriteDataManager::kFlipNone);
        strings->DrawText(textBox, card.text, 1, kTextColour, 14, 0.0f, false);
        break;
    case kLotteryItem: {
        if (m_itemIcons)
            m_itemIcons->DrawFrame(card.data2, 0.0, x, y, 0.0, 0.0, 0.0, SpriteDataManager::kFlipNone);
        // An item missing from the table loses its name line, but the grade line below is still
        // drawn.
        const ItemProperty* property = ItemPropertyManager::GetInstance()->FindItemProperty(card.data1, card.data2);
        if (property)
            strings->DrawText(textBox, property->name, 1, kTextColour, 14, 0.0f, false);
        static const char* const kGrades[] = {"ls_item_normal", "ls_item_magic", "ls_item_rare"};
        // Grades 1 to 3 map to entries 0 to 2, so 2 is magic. Other values fall back to normal,
        // which keeps the index inside the array.
        const int grade = card.data3 >= 1 && card.data3 <= 3 ? card.data3 - 1 : 0;
        TextScript* texts = TextScript::GetInstance();
        const std::string gradeText = texts->GetText(kGrades[grade]);
        const std::string upgradeText = texts->GetText("ls_item_upgrade");
        char line[256];
        std::snprintf(line, sizeof line, "[%s] : %s +%d", gradeText.c_str(), upgradeText.c_str(), card.data4);
        strings->DrawText(VtRect::Make(x - 80, y + 46, 160, 20), line, 1, kTextColour, 12, 0.0f, false);
        break;
    }
    default:
        break;
    }
}

void Lottery::DrawLever()
{
    const VtPoint pivot = m_leverBaseTween.current;
    const double value = m_leverTween.current.y;
    // The upper rod has full length at rest and shrinks to nothing at -45: at -120 the stretch is
    // 75 / 75 = 1, at -60 it is 15 / 75 = 0.2.
    if (value < -45)
        DrawStretched(m_machine, kUpperRodFrame, pivot, std::fabs(value + 45) / 75);
    // The lower rod appears past 40 and reaches full length at 120, where (120 - 40) / 80 = 1.
    // Between -45 and 40 the knob is drawn without a rod.
    if (value > 40)
        DrawStretched(m_machine, kLowerRodFrame, pivot, (value - 40) / 80);
    m_machine->DrawFrame(kKnobFrame, 0.0, pivot.x, pivot.y + value, 0.0, 0.0, 0.0, SpriteDataManager::kFlipNone);
    // The hint is shown while the lever waits to be pulled, and goes away during a pull, a spin or
    // a fade.
    const bool atRest = value <= kLeverRest && !m_spinning && !m_fadeTween.IsActive();
    if (!atRest)
        return;
    // Restarting the tween each time it ends makes the hint repeat its sweep from 25 above the
    // knob to 25 below it.
    if (!m_hintTween.IsActive())
        m_hintTween.Start(0.0f, -25.0f, 0.0f, 25.0f, 1.5f, Tween::kEaseInOut);
    m_machine->DrawFrame(kHintFrame, 0.0, pivot.x, pivot.y + value + m_hintTween.current.y, 0.0, 0.0, 0.0,
                         SpriteDataManager::kFlipNone);
}

// The banner names the won card; an item card names the won item.
void Lottery::DrawWinEffect()
{
    const LotteryGoods* won = FindRank(m_result.rank);
    const char* text = won ? won->text : nullptr;
    // The won item exists once ApplyResult has run; until then the card's own text is used.
    if (won && won->goodstype == kLotteryItem && m_prize.GetWonItem())
        text = m_prize.GetWonItem()->name;
    // If the list has no such card, the rank from the reply is still passed on, with a null text.
    m_winEffect.Draw(m_panelTween.current, won ? won->rank : m_result.rank, text);
}

// Draws the hint for the current step. Steps 4 and 5 stay hidden until the result has been shown,
// matching the condition in TouchEnded, and step 6 draws nothing.
void Lottery::DrawTutorial()
{
    if (TutorialManager::GetInstance()->GetCategory() != kLotteryCategory || m_tutorialStep < 0)
        return;
    TutorialManager* tutorial = TutorialManager::GetInstance();
    if (m_tutorialStep <= 2) {
        tutorial->DrawStepIndex(m_tutorialStep);
    } else if (m_tutorialStep == 3) {
        Vtgraphic_State_Push();
        // This step is drawn relative to the panel centre, so it follows the machine's layout; the
        // others are drawn without a shift.
        Vtgraphic_Translate_Set(m_panelTween.current.x, m_panelTween.current.y);
        tutorial->DrawStepIndex(m_tutorialStep);
        Vtgraphic_State_Pop();
    } else if (m_tutorialStep <= 5 && m_resultShown) {
        tutorial->DrawStepIndex(m_tutorialStep);
    }
}
