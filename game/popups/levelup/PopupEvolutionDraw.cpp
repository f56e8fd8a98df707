// The awakening popup's picture: panel, effect text, portraits with the levels before and
// after, the stat preview, the unit in both looks and the buttons with their prices.

#include "engine/graphics/StringManager.h"
#include "engine/graphics/StringUnit.h"
#include "engine/graphics/VtGraphic_Color.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/resources/SpriteDataManager.h"
#include "game/foundation/ui/NumberFont.h"
#include "game/items/popups/PopupItemUpgradeRoulette.h"
#include "game/popups/levelup/PopupEvolution.h"

namespace {

constexpr int kPortraitSymbol = 28;
constexpr int kEmptyPip = 60;
constexpr int kFullPip = 61;
constexpr int kLevelFont = 1;
constexpr int kAlignLeft = 0, kAlignRight = 1;
// Matches the upper limit to which SpeedPips clamps its result.
constexpr int kPipCount = 10;
constexpr int kAnimationsPerArmy = 6;
// Armies from this index on are drawn kRaise higher than the others.
constexpr int kFirstRaisedArmy = 8;
constexpr double kRaise = 40.0;
constexpr int kFullTextLines = 3;

// A button's sheet frames at rest and while held. The resting frames equal those that Init
// measures for the hit rectangles, so a change to one has to be made in both places.
struct ButtonLook {
    int frame;
    int pressedFrame;
};

constexpr ButtonLook kLeafLook = {198, 199};
constexpr ButtonLook kBlueLook = {196, 197};
constexpr ButtonLook kCompleteLook = {96, 97};

} // namespace

// Draws from back to front, with the panel first so that it doesn't cover the rest. The wheel
// replaces the whole picture, and a retry shows no panel at all. The sheet check also covers
// DrawStats, which uses m_itemSheet without testing it.
void PopupEvolution::OnDraw()
{
    if (m_state == -1)
        return;
    if (m_roulette) {
        m_roulette->Draw();
        return;
    }
    if (m_armyIndex < 0 || m_state == kBlueRetry || !m_itemSheet)
        return;
    const double cx = m_centre.x, cy = m_centre.y;
    m_itemSheet->DrawFrame(kPanelFrame, 0.0, cx, cy, 0.0, 0.0, 0.0, SpriteDataManager::kFlipNone);
    DrawTexts(cx, cy);
    DrawLevels(cx, cy);
    DrawStats(cx, cy);
    DrawUnits();
    DrawButtons();
}

void PopupEvolution::DrawTexts(double cx, double cy)
{
    if (!m_effectText)
        return;
    const int lineHeight = kEffectFontSize + 3;
    const int lines = static_cast<int>(m_effectText->GetSize().y) / lineHeight;
    // Moves shorter texts down towards the middle of the space for three lines. A line is 20 + 3 =
    // 23 high, and the whole-number division gives a shift of 23 for one line and 11 for two. The
    // test for 0 lines prevents a division by zero.
    const double shift = lines == kFullTextLines || lines == 0 ? 0.0 : lineHeight / lines;
    StringManager::GetInstance()->DrawStringColor(VtPoint::Make(cx - 170, cy - 145 + shift), m_effectText, kWhite);
}

// The left number is the slot's level now and the right one the level after awakening, which are
// equal for a fully awakened unit. Without a slot both show 0.
void PopupEvolution::DrawLevels(double cx, double cy)
{
    if (m_portraitSheet) {
        m_portraitSheet->DrawSymbol(kPortraitSymbol, cx - 187, cy - 44, 0, 0, 0, 1.0, SpriteDataManager::kFlipNone);
        m_portraitSheet->DrawSymbol(kPortraitSymbol, cx - 32, cy - 44, 0, 0, 0, 1.0, SpriteDataManager::kFlipNone);
    }
    const ArmySlot* army = Army();
    NumberFont* numbers = NumberFont::GetInstance();
    numbers->DrawNumber(kLevelFont, kAlignLeft, static_cast<float>(cx - 153), static_cast<float>(cy - 44),
                        army ? army->level : 0, 0);
    numbers->DrawNumber(kLevelFont, kAlignLeft, static_cast<float>(cx + 2), static_cast<float>(cy - 44),
                        GetLevelAfter(), 0);
}

void PopupEvolution::DrawStats(double cx, double cy)
{
    NumberFont* numbers = NumberFont::GetInstance();
    const float x = static_cast<float>(cx + 102);
    // Depends on the order of the Stat values: hit points, defence and mean attack come before
    // kAttackInterval and are drawn as plain numbers at cy - 33, cy - 3 and cy + 27. The interval
    // follows one 30-pixel step lower, as text because it has a decimal.
    for (int i = 0; i < ArmyStatPreview::kAttackInterval; ++i)
        numbers->DrawNumber(kLevelFont, kAlignLeft, x, static_cast<float>(cy - 33 + 30 * i), m_stats[i],
                            NumberFont::kMiddle);
    const std::string interval = ArmyStatPreview::IntervalText(m_stats[ArmyStatPreview::kAttackInterval]);
    numbers->DrawString(kLevelFont, kAlignLeft, x, static_cast<float>(cy + 57), interval.c_str(), NumberFont::kMiddle);
    // Neighbouring pips overlap by 4 pixels: a frame 24 wide gives a step of 20.
    const double pipStep = m_itemSheet->GetFrameRect(kEmptyPip).width - 4;
    for (int i = 0; i < kPipCount; ++i) {
        // A gauge of 3 fills pips 0 to 2 and leaves the other seven empty.
        const int frame = i < m_stats[ArmyStatPreview::kSpeedPips] ? kFullPip : kEmptyPip;
        m_itemSheet->DrawFrame(frame, 0.0, cx + 102 + pipStep * i, cy + 85, 0.0, 0.0, 0.0,
                               SpriteDataManager::kFlipNone);
    }
}

void PopupEvolution::DrawUnits()
{
    const double raise = m_armyIndex >= kFirstRaisedArmy ? kRaise : 0.0;
    // Animations are stored in blocks of six per army, and the first of the block is used: army 3
    // plays animation 18.
    const int animation = m_armyIndex * kAnimationsPerArmy;
    // Both looks share one time, so they are drawn at the same point of the animation.
    const double time = GameTime();
    if (m_beforeSet)
        m_beforeSet->DrawAnimation(animation, time, 0.0, m_beforeAnchor.x, m_beforeAnchor.y - raise, 0.0, 0.0, 0.0,
                                   kUnitScale, kUnitScale, 1.0, SpriteDataManager::kFlipLeftRight);
    if (m_afterSet)
        m_afterSet->DrawAnimation(animation, time, 0.0, m_afterAnchor.x, m_afterAnchor.y - raise, 0.0, 0.0, 0.0,
                                  kUnitScale, kUnitScale, 1.0, SpriteDataManager::kFlipLeftRight);
}

void PopupEvolution::DrawButtons()
{
    const int held = m_press.GetHeld();
    // Has to agree with the targets OnTouch offers: a fully awakened unit gets one button and no
    // prices.
    if (m_fullyAwakened) {
        PopupButtonPress::DrawFrame(
            m_itemSheet, held == kCompleteButton ? kCompleteLook.pressedFrame : kCompleteLook.frame, m_completeRect);
    } else {
        PopupButtonPress::DrawFrame(m_itemSheet, held == kLeftButton ? kLeafLook.pressedFrame : kLeafLook.frame,
                                    m_leftRect);
        PopupButtonPress::DrawFrame(m_itemSheet, held == kRightButton ? kBlueLook.pressedFrame : kBlueLook.frame,
                                    m_rightRect);
        NumberFont* numbers = NumberFont::GetInstance();
        for (const VtRect* rect : {&m_leftRect, &m_rightRect}) {
            // The loop tells the buttons apart by address, so it has to run over pointers to the
            // members, not copies. The leaf price belongs to the left button, the blue price to
            // the right.
            const int price = rect == &m_leftRect ? GetLeafPrice() : GetBluePrice();
            numbers->DrawNumber(kPriceFont, kAlignRight, static_cast<float>(rect->x + rect->width - 56),
                                static_cast<float>(rect->y + rect->height - 17), price, NumberFont::kMiddle);
        }
    }
    // The close button has no pressed frame, so it grows about its centre while held; its hit
    // rectangle stays the same size.
    PopupButtonPress::DrawFrame(m_itemSheet, kCloseFrame, m_closeRect, held == kCloseButton ? kHeldCloseScale : 1.0);
}
