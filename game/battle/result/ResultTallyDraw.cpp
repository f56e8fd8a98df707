// The tally's drawing: the panel with its scores, bars, stars and stamp, the reward row
// with its take-all button and the slot counts. Everything hangs on the tweens' points: the
// panel on the panel tween, the row on the row tween.

#include "engine/graphics/StringManager.h"
#include "engine/graphics/VtGraphicTexture2D.h"
#include "engine/graphics/Vtgraphic.h"
#include "engine/platform/system/VtMath.h"
#include "game/battle/GameCamera.h"
#include "game/battle/result/ResultDrawing.h"
#include "game/battle/result/ResultItemsPage.h"
#include "game/battle/result/ResultOutcome.h"
#include "game/battle/result/ResultRewardRow.h"
#include "game/battle/result/ResultScreen.h"
#include "game/battle/result/ResultTally.h"
#include "game/battle/result/SceneResult.h"
#include "game/foundation/managers/SocialManager.h"
#include "game/foundation/managers/TutorialManager.h"
#include "game/foundation/player/ItemData.h"
#include "game/foundation/player/SocialUser.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/resources/SoundId.h"
#include "game/foundation/resources/SoundManager.h"
#include "game/foundation/resources/SpriteDataManager.h"
#include "game/foundation/resources/SpriteDataManagerAtlas.h"
#include "game/foundation/resources/SpriteSheet.h"
#include "game/foundation/tables/StageRecord.h"
#include "game/foundation/ui/ButtonObject.h"
#include "game/foundation/ui/NumberFont.h"
#include "game/foundation/ui/TimeManager.h"
#include "game/lobby/PetLevelup.h"
#include "game/units/UnitSimpleObject.h"
#include "game/units/UnitSoulEffect.h"

#include <cmath>

namespace {

// Number format flags for the two time limits that DrawScores prints.
constexpr int kTimeFlags = 0x261;
constexpr int kBarSymbol = 63;
constexpr int kMaximumMark = 64;
constexpr int kTakeAllSymbol = 73;
constexpr int kTakeAllPressedSymbol = 74;
constexpr int kArrowAnimation = 16;
// How long the stamp's animation runs before its sound and the shakes start, on TimeManager's
// clock.
constexpr double kStampDelay = 0.15;
constexpr float kStampShake = 0.65f;
// How long after the leave starts the flash animation plays. From then on the flying cost text
// takes its place.
constexpr double kLeaveFlash = 0.55;

// A maximum of zero or less counts as no maximum, so the hero is then never treated as being at
// the top and the level number stays visible.
bool IsHeroAtMaximum()
{
    UserDataManager* user = UserDataManager::GetInstance();
    const int maximum = user->HeroMaximumLevel();
    return maximum > 0 && user->GetPlayerValues()->level >= maximum;
}

} // namespace

// The returned pointer belongs to m_formattedNumber and is overwritten by the next call, so draw
// or copy one result before formatting another. The callers here pass it straight to Text.
const char* ResultTally::FormatNumber(int value)
{
    m_formattedNumber = NumberFont::FormatWithCommas(value);
    return m_formattedNumber.c_str();
}

// Paints back to front: background, banner, retry cost, buttons, scores, reward row, stars, and
// the stamp on top. The outer push and pop enclose them all, so one shake moves the whole picture,
// the row included.
void ResultTally::DrawPanel()
{
    const double x = m_tweens[kPanelTween].GetX();
    const double y = m_tweens[kPanelTween].GetY();
    const bool defence = UserDataManager::GetInstance()->IsDefenceBattle();
    Vtgraphic_State_Push();
    const Tween& shake = m_tweens[kShakeTween];
    // The shake tween's x is the angle and its y the strength, so the panel swings sideways and
    // comes to rest as y reaches 0. Nothing moves vertically.
    Vtgraphic_Translate_Set(shake.GetY() * VtMath::GetInstance()->Sin(shake.GetX()), 0);
    // Defence is tested first and outranks a battle with friends. A failed defence stage gives 30,
    // and a cleared defence battle that is no defence stage gives 20. A battle with friends gives
    // 13 whether won or lost.
    int background = m_outcome.cleared ? 0 : 1;
    if (defence)
        background = UserDataManager::GetInstance()->IsDefenceStage() ? (m_outcome.cleared ? 29 : 30)
                                                                      : (m_outcome.cleared ? 20 : 21);
    else if (m_outcome.withFriends)
        background = 13;
    ResultDrawing::Animation(m_screen.uiSprites, background, TimeManager::Now(), x, y);
    if (m_outcome.cleared) {
        ResultDrawing::Animation(m_screen.uiSprites, 2, TimeManager::Now(), x + 340, y - 33);
    } else {
        // Three copies climb 16 units apart, each running one unit behind the one below it. A
        // pulse of 2 hands them 2, 1 and 0, so they light in turn from the bottom.
        for (int i = 0; i < 3; ++i)
            ResultDrawing::Symbol(m_screen.uiSprites, 15, x + 340, y - 20 - 16 * i, m_tweens[kPulseTween].GetX() - i);
    }
    // The soul cost appears for a lost defence and for an ordinary battle, won or lost. A cleared
    // defence and a battle with friends outside defence show none.
    if ((defence && !m_outcome.cleared) || (!defence && !m_outcome.withFriends)) {
        ResultDrawing::Animation(ResultDrawing::Sheet(kSheetBlueLeaf), 2, TimeManager::Now(), x + 342, y + 78);
        ResultDrawing::Number(1, ResultDrawing::kCentre, x + 310, y + 78, m_outcome.retrySoulCost);
    }
    // Either button may be absent, so both pointers are tested.
    for (ButtonObject* button : {m_screen.nextButton.get(), m_screen.retryButton.get()}) {
        if (button)
            button->Draw();
    }
    m_scene.DrawScores();
    // Same point as the blue leaf icon above, so the cost appears to leave from the icon. It comes
    // after the buttons so that they don't cover it.
    DrawLeaveCost(x + 342, y + 78);
    m_scene.DrawRewardRow();
    if (defence) {
        Vtgraphic_State_Push();
        // The strip is 240 wide at full health and starts at x + 28, which puts its middle at x +
        // 148, where the animation is centred. At 50 percent only the left 120 units show. The
        // inner push and pop keep this clip off the stars and the stamp.
        Vtgraphic_ClipRect_Set(x + 28, y - 33, 240 * m_shownDefenceHpPercent / 100, 20);
        ResultDrawing::Animation(m_screen.uiSprites, 22, 0, x + 148, y - 23);
        Vtgraphic_State_Pop();
    }
    m_scene.DrawStars();
    DrawResultStamp(x, y);
    Vtgraphic_State_Pop();
}

// Draws only while the leave tween is active, in two phases: the flash at a fixed place, then the
// cost moved by the tween's y. Both the normal and the versus panel use it, each passing its own
// icon's position.
void ResultTally::DrawLeaveCost(double x, double y)
{
    const Tween& leave = m_tweens[kLeaveTween];
    if (!leave.IsActive())
        return;
    const double since = TimeManager::Now() - m_leaveStartTime;
    if (since < kLeaveFlash) {
        ResultDrawing::Animation(ResultDrawing::Sheet(kSheetStageSelect), 3, since, x, y);
        return;
    }
    // The minus sign is put on by hand, so a cost of 3 reads "-3".
    const std::string text = "-" + std::to_string(m_outcome.retrySoulCost);
    Vtgraphic_State_Push();
    NumberFont::GetInstance()->DrawString(6, ResultDrawing::kCentre, static_cast<float>(x),
                                          static_cast<float>(y + leave.GetY()), text.c_str(),
                                          ResultDrawing::kNumberFlags);
    Vtgraphic_State_Pop();
}

// Waits until the revealed stars match the outcome and the star gate tween is over. A result with
// no stars meets the first condition at once. This drawing method also changes state: it records
// the start time and sets off the sound and both shakes.
void ResultTally::DrawResultStamp(double x, double y)
{
    if (m_starsRevealed != m_outcome.stars || m_tweens[kStarGateTween].IsActive())
        return;
    // 0.0 means the stamp has not begun. The first frame that gets here fixes the start, and later
    // frames measure from it.
    if (m_resultStampTime == 0.0)
        m_resultStampTime = TimeManager::Now();
    // The flag makes the sound and shakes happen once, although this runs every frame for as long
    // as the stamp is visible.
    if (!m_resultStampShown && TimeManager::Now() - m_resultStampTime >= kStampDelay) {
        m_resultStampShown = true;
        SoundManager::GetInstance()->PlaySound(kSoundStamp);
        GameCamera::GetInstance()->Shake(2, 2, kStampShake, true);
        // DrawPanel has already set its translation for this frame, so the panel's own shake first
        // shows on the next one.
        m_tweens[kShakeTween].Start(0.0f, 30.0f, 2160.0f, 0.0f, kStampShake, 0);
    }
    // Time counts from the stamp's start, not from the running clock, so the animation begins at
    // its first frame.
    ResultDrawing::Animation(m_screen.uiSprites, m_outcome.cleared ? 15 : 16, TimeManager::Now() - m_resultStampTime,
                             1.35 * x, y + 20);
}

void ResultTally::DrawScores()
{
    const double x = m_tweens[kPanelTween].GetX();
    const double y = m_tweens[kPanelTween].GetY();
    UserDataManager* user = UserDataManager::GetInstance();
    const bool defence = user->IsDefenceBattle();
    // World and stage are stored from zero and shown from one. A defence battle that is no defence
    // stage shows the whole stage number alone. The others show the world and the stage within its
    // group of 20, so stage 25 reads 6.
    if (defence && !user->IsDefenceStage()) {
        ResultDrawing::Number(0, ResultDrawing::kCentre, x + 133, y - 124, m_outcome.stage + 1);
    } else {
        ResultDrawing::Number(9, ResultDrawing::kCentre, x - 35, y - 121, m_outcome.world + 1);
        ResultDrawing::Number(9, ResultDrawing::kCentre, x + 160, y - 121, m_outcome.stage % 20 + 1);
    }
    // Drawn at the maximum level too. There only the level number gives way to the mark, unlike in
    // DrawHeroBlock.
    DrawClippedBar(m_tweens[kHeroExpTween].GetX(), x - 147, y - 65);
    const int level = user->GetPlayerValues()->level;
    if (!IsHeroAtMaximum())
        ResultDrawing::Number(1, ResultDrawing::kLeft, x - 58, y - 65, level);
    else
        ResultDrawing::Symbol(m_screen.uiSprites, kMaximumMark, x - 35, y - 65);
    const PetRecord* pet = user->GetSelectedPet();
    // At the maximum level the mark replaces both the pet's bar and its number. With no pet
    // selected there is no bar and the level reads 0.
    if (pet && pet->petLevel >= kMaximumPetLevel) {
        ResultDrawing::Symbol(m_screen.uiSprites, kMaximumMark, x - 35, y - 19);
    } else {
        if (pet)
            DrawClippedBar(m_tweens[kPetExpTween].GetX(), x - 147, y - 19);
        ResultDrawing::Number(1, ResultDrawing::kLeft, x - 58, y - 19, pet ? pet->petLevel : 0);
    }
    // Blue stays hidden until the tally has reached step 1. The tween's x is cut to a whole
    // number, so the count never shows fractions.
    if (m_step >= 1)
        ResultDrawing::Text(3, ResultDrawing::kRight, x - 69, y + 27,
                            FormatNumber(static_cast<int>(m_tweens[kBlueTween].GetX())));
    if (user->GetBlueSpentInBattle() > 0) {
        // The box allows 18 units per character, the same as the text size: "(-250)" has 6
        // characters and gets 108.
        const std::string spent = "(-" + std::to_string(user->GetBlueSpentInBattle()) + ")";
        StringManager::GetInstance()->DrawText(VtRect::Make(x - 239, y + 16, 18.0 * spent.size(), 24), spent.c_str(), 0,
                                               VtGraphic_Color::Make(1.0, 1.0, 1.0), 18, 0.0f, false);
    }
    // The stage record can be null, and then no limits are shown. The second limit is a fifth
    // longer than the first, rounded down: 93 gives 111.
    if (!defence && !m_outcome.withFriends && m_outcome.stageRecord) {
        const int limit = m_outcome.stageRecord->threeStarTime;
        ResultDrawing::Number(1, ResultDrawing::kCentre, x + 220, y + 22, limit, kTimeFlags);
        ResultDrawing::Number(1, ResultDrawing::kCentre, x + 140, y + 22, static_cast<int>(limit * 1.2), kTimeFlags);
    }
    if (defence) {
        ResultDrawing::Text(3, ResultDrawing::kRight, x - 31, y + 83, FormatNumber(m_outcome.scoreAttack));
        ResultDrawing::Text(3, ResultDrawing::kRight, x - 31, y + 117, FormatNumber(m_outcome.scoreSkill));
    } else {
        ResultDrawing::Text(3, ResultDrawing::kRight, x - 31, y + 72, FormatNumber(m_outcome.scoreAttack));
        ResultDrawing::Text(3, ResultDrawing::kRight, x - 31, y + 100, FormatNumber(m_outcome.scoreSkill));
        ResultDrawing::Text(3, ResultDrawing::kRight, x - 31, y + 128, FormatNumber(m_outcome.scoreTime));
    }
    // A battle with friends shows the damage dealt where the others show the total, then returns
    // so that the star multiplier isn't drawn over it.
    if (m_outcome.withFriends && !defence) {
        ResultDrawing::Text(2, ResultDrawing::kRight, x + 275, y + 101,
                            FormatNumber(user->GetAttackGame().damageDealt));
        return;
    }
    // The total grows as stars are revealed: a base of 1000 reads 1000, then 2000, then 3000. A
    // lost battle, or one with no star revealed yet, keeps the plain base.
    int multiplier = 1;
    if (m_outcome.cleared && m_starsRevealed > 0) {
        multiplier = m_starsRevealed;
        // Each stage group has its own run of three multiplier animations. Stage 25 with two stars
        // gives 17 + 6 + 2 - 1 = 24. The star unit's age drives the animation, keeping it in step
        // with the flying star.
        const int base = defence ? 17 : 17 + (m_outcome.stage / 20 == 1 ? 6 : m_outcome.stage / 20 == 2 ? 9 : 0);
        ResultDrawing::Animation(m_screen.uiSprites, base + multiplier - 1, m_starUnit ? m_starUnit->GetAge() : 0.0,
                                 x + 59, y + 101);
    }
    ResultDrawing::Text(2, ResultDrawing::kRight, x + 275, y + 101, FormatNumber(m_outcome.scoreBase * multiplier));
}

// The stage group picks the star symbols, and groups other than 1 and 2 share the default set.
// Defence battles draw no slot stars here, only the flying one.
void ResultTally::DrawStars()
{
    const int band = m_outcome.stage / 20;
    const int small = band == 1 ? 139 : band == 2 ? 148 : 17;
    const int large = band == 1 ? 141 : band == 2 ? 150 : 94;
    const int mark = band == 1 ? 142 : band == 2 ? 151 : 95;
    const bool defence = UserDataManager::GetInstance()->IsDefenceBattle();
    if (!defence && m_outcome.withFriends) {
        // The clear count is in half stars: i is the number of whole ones and an odd count adds a
        // half, drawn with the mark symbol.
        int i = m_outcome.clearCount / 2;
        if (m_outcome.clearCount % 2 == 1) {
            // i falls as the slots advance. A count of 5 starts with i = 2, giving large, large,
            // then the mark at i = 0, where the loop stops.
            for (int j = 0; j < 3; ++j, --i) {
                ResultDrawing::Symbol(m_screen.starSprites, i >= 1 ? large : mark, m_starSlots[j].x, m_starSlots[j].y);
                if (i < 1)
                    break;
            }
        } else if (i >= 3) {
            for (const VtPoint& slot : m_starSlots)
                ResultDrawing::Symbol(m_screen.starSprites, large, slot.x, slot.y);
        } else if (i >= 1) {
            // The last whole star stays a mark until its slot is revealed. A count of 4 gives i =
            // 2: slot 0 is large at once, slot 1 turns from mark to large, and slot 2 stays empty
            // unless revealed.
            for (int j = 0; j < 3; ++j) {
                if (j <= i - 2 || m_starShown[j])
                    ResultDrawing::Symbol(m_screen.starSprites, large, m_starSlots[j].x, m_starSlots[j].y);
                else if (j == i - 1)
                    ResultDrawing::Symbol(m_screen.starSprites, mark, m_starSlots[j].x, m_starSlots[j].y);
            }
        }
    } else if (!defence) {
        // The third star uses the large symbol. Until it is revealed, a pending leaf bonus holds
        // its slot with symbol 92, even after a lost battle.
        for (int i = 0; i < 3; ++i) {
            if (m_outcome.cleared && m_starShown[i])
                ResultDrawing::Symbol(m_screen.starSprites, i < 2 ? small : large, m_starSlots[i].x, m_starSlots[i].y);
            else if (i == 2 && m_outcome.bonusLeafPending)
                ResultDrawing::Symbol(m_screen.starSprites, 92, m_starSlots[i].x, m_starSlots[i].y);
        }
    }
    // Drawn last so that the star in flight passes over those already in place.
    if (m_outcome.cleared && m_starUnit)
        m_starUnit->Draw();
}

// Does nothing while the row is closed. The entry count returned by the row decides later whether
// the arrow has anything to point at.
void ResultTally::DrawRewardRow()
{
    if (!m_rewardRow.IsOpen())
        return;
    if (m_screen.uiSprites)
        m_screen.uiSprites->DrawFrame(kRowFrame, 0, m_tweens[kRowTween].GetX(), m_tweens[kRowTween].GetY(), 0, 0, 0, 0);
    const int drawn = m_rewardRow.DrawEntries(m_screen.uiSprites);
    m_scene.DrawSlotCounts();
    if (!m_screen.takeAllButton)
        return;
    // The pressed look lasts as long as the take-all tween.
    const int symbol = m_tweens[kTakeAllTween].IsActive() ? kTakeAllPressedSymbol : kTakeAllSymbol;
    const VtRect face = ResultDrawing::SymbolRect(m_screen.uiSprites, symbol);
    const VtRect row = m_rewardRow.GetRect();
    // Places the button left of the row with a gap of 5, centred on its height. With row.x = 100
    // and a face 60 wide, bx is 65 and the right edge is at 95.
    const double bx = row.x - face.width / 2 - 5;
    const double by = row.y + row.height / 2;
    ResultDrawing::Symbol(m_screen.uiSprites, symbol, bx, by);
    // The rectangle is set again on every draw so that the button follows the moving row. It takes
    // the top left corner, while Symbol above takes the centre.
    m_screen.takeAllButton->Create(bx - face.width / 2, by - face.height / 2, face.width, face.height, true);
    m_screen.takeAllButton->Draw();
    // The arrow needs its sprites and at least one drawn entry. Its scale swings 0.2 either side
    // of the camera zoom, so a zoom of 1 gives 0.8 to 1.2.
    if (m_screen.tutorialArrowSprites && drawn > 0) {
        const VtRect button = m_screen.takeAllButton->GetRect();
        const double scale =
            GameCamera::GetInstance()->GetZoom() + 0.2 * VtMath::GetInstance()->Sin(m_tweens[kArrowTween].GetX());
        ResultDrawing::Animation(m_screen.tutorialArrowSprites, kArrowAnimation, 0, button.x + button.width,
                                 button.y - 20, scale);
    }
}

// The counts are held back until the row has stopped moving. Both are measured from the frame's
// left edge: free slots end 40 units in, and capacity starts at 60.
void ResultTally::DrawSlotCounts()
{
    if (m_tweens[kRowTween].IsActive())
        return;
    const VtRect row = ResultDrawing::SymbolRect(m_screen.uiSprites, kRowFrame);
    const double rx = m_tweens[kRowTween].GetX();
    const double ry = m_tweens[kRowTween].GetY();
    ResultDrawing::Number(1, ResultDrawing::kRight, rx - row.width / 2 + 40, ry + 12, m_items.GetFreeSlots());
    ResultDrawing::Number(1, ResultDrawing::kLeft, rx - row.width / 2 + 60, ry + 12, m_items.GetInventoryCapacity());
}

// Moving the origin to the panel makes the hint travel with it. The push and pop keep that shift
// from anything drawn later.
void ResultTally::DrawTutorialHint() const
{
    if (!TutorialManager::GetInstance()->IsStepActive(0))
        return;
    Vtgraphic_State_Push();
    Vtgraphic_Translate_Set(m_tweens[kPanelTween].GetX(), m_tweens[kPanelTween].GetY());
    TutorialManager::GetInstance()->DrawCurrentStep(VtPoint());
    Vtgraphic_State_Pop();
}

// The versus counterpart of DrawPanel. It applies no shake, draws no stars or stamp, and shows the
// retry cost whatever the outcome.
void ResultTally::DrawVersusPanel()
{
    const double x = m_tweens[kPanelTween].GetX();
    const double y = m_tweens[kPanelTween].GetY();
    ResultDrawing::Animation(m_screen.uiSprites, 5, TimeManager::Now(), x, y);
    ResultDrawing::Animation(m_screen.uiSprites, 2, TimeManager::Now(), x + 261, y - 33);
    ResultDrawing::Animation(ResultDrawing::Sheet(kSheetBlueLeaf), 2, TimeManager::Now(), x + 265, y + 78);
    ResultDrawing::Number(1, ResultDrawing::kCentre, x + 233, y + 78, m_outcome.retrySoulCost);
    DrawLeaveCost(x + 265, y + 78);
    m_scene.DrawHeroBlock(x, y);
}

// At the maximum level the mark replaces only the bar, and the level number is still drawn, for
// hero and pet alike. A missing pet gives no bar and level 0.
void ResultTally::DrawHeroBlock(double x, double y)
{
    UserDataManager* user = UserDataManager::GetInstance();
    const int level = user->GetPlayerValues()->level;
    if (!IsHeroAtMaximum())
        DrawClippedBar(m_tweens[kHeroExpTween].GetX(), x - 5, y - 37);
    else
        ResultDrawing::Symbol(m_screen.uiSprites, kMaximumMark, x - 5, y - 37);
    ResultDrawing::Number(1, ResultDrawing::kLeft, x + 95, y - 37, level);
    const PetRecord* pet = user->GetSelectedPet();
    if (pet && pet->petLevel < kMaximumPetLevel)
        DrawClippedBar(m_tweens[kPetExpTween].GetX(), x - 5, y);
    else if (pet)
        ResultDrawing::Symbol(m_screen.uiSprites, kMaximumMark, x - 5, y);
    ResultDrawing::Number(1, ResultDrawing::kLeft, x + 95, y, pet ? pet->petLevel : 0);
    ResultDrawing::Text(3, ResultDrawing::kCentre, x + 35, y + 37,
                        FormatNumber(static_cast<int>(m_tweens[kBlueTween].GetX())));
    ResultDrawing::Text(2, ResultDrawing::kCentre, x + 35, y + 105,
                        FormatNumber(static_cast<int>(m_tweens[kVersusCountTween].GetX())));
}

// Either effect may be absent. The leaf effect is drawn second and so lies over the level-up.
void ResultTally::DrawEffects() const
{
    if (m_petLevelUp)
        m_petLevelUp->Draw();
    if (m_leafBonusEffect)
        m_leafBonusEffect->Draw();
}

// The bar symbol clipped to its filled left part.
void ResultTally::DrawClippedBar(double fill, double x, double y)
{
    // x and y are the bar's centre and fill is a share from 0 to 1. A bar 200 wide with fill 0.25
    // shows its left 50 units. Clipping the full symbol, instead of scaling it, keeps the artwork
    // undistorted as it fills.
    const VtRect bar = ResultDrawing::SymbolRect(m_screen.uiSprites, kBarSymbol);
    Vtgraphic_State_Push();
    Vtgraphic_ClipRect_Set(x - bar.width / 2, y - bar.height / 2, bar.width * fill, bar.height);
    ResultDrawing::Symbol(m_screen.uiSprites, kBarSymbol, x, y);
    Vtgraphic_State_Pop();
}
