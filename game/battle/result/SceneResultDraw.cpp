// The result screen's drawing: the panel with its scores, bars, stars and stamp, the reward
// row with its take-all button and the slot counts. Everything hangs on the tweens' points:
// the panel on tween 1, the row on tween 2.

#include "engine/graphics/StringManager.h"
#include "engine/graphics/VtGraphicTexture2D.h"
#include "engine/graphics/Vtgraphic.h"
#include "engine/platform/system/VtMath.h"
#include "game/battle/GameCamera.h"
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
#include "game/foundation/ui/Scroll.h"
#include "game/foundation/ui/TimeManager.h"
#include "game/units/UnitSimpleObject.h"

#include <cmath>

namespace {

// Paints the result screen, the versus panel and the rank-up layer from the scene's current state.
// Positions are read from the tweens on each draw, so the parts of a panel move together, and
// pushed graphics states keep a shake, shift or clip from reaching what is drawn afterwards.
// Drawing order sets what lies on top. Drawing also changes some state: the result stamp starts
// its sound and shakes when it first lands, the take-all button's area is set anew, and
// FormatNumber fills a shared text buffer.
constexpr int kNumberFlags = 512;
constexpr int kTimeFlags = 0x261;
constexpr int kBarSymbol = 63;
constexpr int kMaximumMark = 64;
constexpr int kLeft = 0;
constexpr int kRight = 1;
constexpr int kCentre = 2;
constexpr int kTakeAllSymbol = 73;
constexpr int kTakeAllPressedSymbol = 74;
constexpr int kArrowAnimation = 16;
constexpr double kStampDelay = 0.15;
constexpr float kStampShake = 0.65f;
constexpr double kLeaveFlash = 0.55;

// Drawing with a null sprite set does nothing, here and in Symbol, so callers need not check for a
// sheet that is absent.
void Animation(SpriteDataManager* sprites, int index, double elapsed, double x, double y, double scale = 1.0,
               double alpha = 1.0)
{
    if (sprites)
        sprites->DrawAnimation(index, elapsed, 0, x, y, 0, 0, 0, scale, scale, alpha, 0);
}

void Symbol(SpriteDataManager* sprites, int index, double x, double y, double alpha = 1.0)
{
    if (sprites)
        sprites->DrawSymbol(index, x, y, 0, 0, 0, alpha, 0);
}

VtRect SymbolRect(SpriteDataManager* sprites, int index)
{
    // The index is cut to eight bits, so only symbols 0 to 255 can be measured; 300 would give the
    // frame of 44.
    return sprites ? sprites->GetFrameRect(static_cast<uint8_t>(index)) : VtRect();
}

void Number(int font, int align, double x, double y, int value, int flags = kNumberFlags)
{
    NumberFont::GetInstance()->DrawNumber(font, align, static_cast<float>(x), static_cast<float>(y), value, flags);
}

void Text(int font, int align, double x, double y, const char* text)
{
    NumberFont::GetInstance()->DrawString(font, align, static_cast<float>(x), static_cast<float>(y), text,
                                          kNumberFlags);
}

SpriteDataManager* Sheet(int id)
{
    return SpriteDataManagerAtlas::GetInstance()->Get(id);
}

// A maximum of 0 or less counts as no maximum, so the level number is shown and not the mark.
bool IsHeroAtMaximum()
{
    UserDataManager* user = UserDataManager::GetInstance();
    const int maximum = user->HeroMaximumLevel();
    return maximum > 0 && user->GetPlayerValues()->level >= maximum;
}

} // namespace

// The text lives in one member that the next call overwrites. Draw or copy the result before
// formatting another value; 1234567 gives "1,234,567".
const char* SceneResult::FormatNumber(int value)
{
    m_formattedNumber = NumberFont::FormatWithCommas(value);
    return m_formattedNumber.c_str();
}

// Draws from back to front: background, outcome mark, retry price, buttons, scores, reward row,
// defence bar, stars and stamp. All of it lies between one push and pop, so the shake moves the
// parts together.
void SceneResult::DrawResultPanel()
{
    const double x = m_tweens[kPanelTween].GetX();
    const double y = m_tweens[kPanelTween].GetY();
    const bool defence = UserDataManager::GetInstance()->IsDefenceBattle();
    Vtgraphic_State_Push();
    const Tween& shake = m_tweens[kShakeTween];
    // The sideways shift is the tween's Y times the sine of its X, so the shake dies out as Y
    // falls to 0.
    Vtgraphic_Translate_Set(shake.GetY() * VtMath::GetInstance()->Sin(shake.GetX()), 0);
    // The defence check comes before the with-friends one. A defence stage uses 29 or 30, other
    // defence battles 20 or 21, and a with-friends stage uses 13 whether won or lost.
    int background = m_cleared ? 0 : 1;
    if (defence)
        background = UserDataManager::GetInstance()->IsDefenceStage() ? (m_cleared ? 29 : 30) : (m_cleared ? 20 : 21);
    else if (m_withFriends)
        background = 13;
    Animation(m_uiSprites, background, TimeManager::Now(), x, y);
    if (m_cleared) {
        Animation(m_uiSprites, 2, TimeManager::Now(), x + 340, y - 33);
    } else {
        // Each symbol sits 16 higher than the last and has an alpha lower by 1. A pulse of 1.5
        // gives 1.5, 0.5 and -0.5, so they light up in turn as the tween climbs.
        for (int i = 0; i < 3; ++i)
            Symbol(m_uiSprites, 15, x + 340, y - 20 - 16 * i, m_tweens[kPulseTween].GetX() - i);
    }
    // The retry price appears after a lost defence battle and on ordinary stages, won or lost.
    // With-friends stages and won defence battles show none.
    if ((defence && !m_cleared) || (!defence && !m_withFriends)) {
        Animation(Sheet(kSheetBlueLeaf), 2, TimeManager::Now(), x + 342, y + 78);
        Number(1, kCentre, x + 310, y + 78, m_retrySoulCost);
    }
    for (ButtonObject* button : {m_nextButton.get(), m_retryButton.get()}) {
        if (button)
            button->Draw();
    }
    DrawScores();
    DrawLeaveCost(x + 342, y + 78);
    DrawRewardRow();
    if (defence) {
        Vtgraphic_State_Push();
        // The full bar is 240 wide, so 25 percent clips it to 60. The clip ends with the pop,
        // before the stars are drawn.
        Vtgraphic_ClipRect_Set(x + 28, y - 33, 240 * m_shownDefenceHpPercent / 100, 20);
        Animation(m_uiSprites, 22, 0, x + 148, y - 23);
        Vtgraphic_State_Pop();
    }
    DrawStars();
    DrawResultStamp(x, y);
    Vtgraphic_State_Pop();
}

// Runs while the leave tween is active: a flash for the first 0.55, then the price as a negative
// number, such as "-5", moved by the tween's Y. The versus panel uses it too.
void SceneResult::DrawLeaveCost(double x, double y)
{
    const Tween& leave = m_tweens[kLeaveTween];
    if (!leave.IsActive())
        return;
    const double since = TimeManager::Now() - m_leaveStartTime;
    if (since < kLeaveFlash) {
        Animation(Sheet(kSheetStageSelect), 3, since, x, y);
        return;
    }
    const std::string text = "-" + std::to_string(m_retrySoulCost);
    Vtgraphic_State_Push();
    NumberFont::GetInstance()->DrawString(6, kCentre, static_cast<float>(x), static_cast<float>(y + leave.GetY()),
                                          text.c_str(), kNumberFlags);
    Vtgraphic_State_Pop();
}

void SceneResult::DrawResultStamp(double x, double y)
{
    // The stamp waits until the earned stars are revealed and the last star's tween is over. With
    // no stars earned 0 equals 0, so a defeat need not wait for a reveal.
    if (m_starsRevealed != m_stars || m_tweens[kStarGateTween].IsActive())
        return;
    // A time of 0.0 means the stamp has not started. The first draw that gets this far sets it,
    // and the animation runs from that moment.
    if (m_resultStampTime == 0.0)
        m_resultStampTime = TimeManager::Now();
    // The sound and both shakes come 0.15 after the start. The flag makes them happen once,
    // although this runs on each draw.
    if (!m_resultStampShown && TimeManager::Now() - m_resultStampTime >= kStampDelay) {
        m_resultStampShown = true;
        SoundManager::GetInstance()->PlaySound(kSoundStamp);
        GameCamera::GetInstance()->Shake(2, 2, kStampShake, true);
        m_tweens[kShakeTween].Start(0.0f, 30.0f, 2160.0f, 0.0f, kStampShake, 0);
    }
    Animation(m_uiSprites, m_cleared ? 15 : 16, TimeManager::Now() - m_resultStampTime, 1.35 * x, y + 20);
}

void SceneResult::DrawScores()
{
    const double x = m_tweens[kPanelTween].GetX();
    const double y = m_tweens[kPanelTween].GetY();
    UserDataManager* user = UserDataManager::GetInstance();
    const bool defence = user->IsDefenceBattle();
    // Defence battles that are not defence stages show one number. Otherwise the world and the
    // stage are shown, both counted from 1, with 20 stages to a band: stage 25 appears as 25 % 20
    // + 1 = 6.
    if (defence && !user->IsDefenceStage()) {
        Number(0, kCentre, x + 133, y - 124, m_stage + 1);
    } else {
        Number(9, kCentre, x - 35, y - 121, m_world + 1);
        Number(9, kCentre, x + 160, y - 121, m_stage % 20 + 1);
    }
    DrawClippedBar(m_tweens[kHeroExpTween].GetX(), x - 147, y - 65);
    const int level = user->GetPlayerValues()->level;
    // At the maximum a mark takes the place of the hero's level number, while the bar stays. The
    // pet below loses its bar as well.
    if (!IsHeroAtMaximum())
        Number(1, kLeft, x - 58, y - 65, level);
    else
        Symbol(m_uiSprites, kMaximumMark, x - 35, y - 65);
    const PetRecord* pet = user->GetSelectedPet();
    if (pet && pet->petLevel >= kMaximumPetLevel) {
        Symbol(m_uiSprites, kMaximumMark, x - 35, y - 19);
    } else {
        if (pet)
            DrawClippedBar(m_tweens[kPetExpTween].GetX(), x - 147, y - 19);
        // Without a selected pet the level reads 0 and no bar is drawn.
        Number(1, kLeft, x - 58, y - 19, pet ? pet->petLevel : 0);
    }
    // The count stays hidden until the tally reaches its first step.
    if (m_tallyStep >= 1)
        Text(3, kRight, x - 69, y + 27, FormatNumber(static_cast<int>(m_tweens[kBlueTween].GetX())));
    if (user->GetBlueSpentInBattle() > 0) {
        const std::string spent = "(-" + std::to_string(user->GetBlueSpentInBattle()) + ")";
        // The box allows 18 for each character: "(-120)" has six, so it is 108 wide.
        StringManager::GetInstance()->DrawText(VtRect::Make(x - 239, y + 16, 18.0 * spent.size(), 24), spent.c_str(), 0,
                                               VtGraphic_Color::Make(1.0, 1.0, 1.0), 18, 0.0f, false);
    }
    if (!defence && !m_withFriends && m_stageRecord) {
        // Shows the three-star time and one a fifth longer: 100 gives 100 and 120. Without a stage
        // record neither is drawn.
        const int limit = m_stageRecord->threeStarTime;
        Number(1, kCentre, x + 220, y + 22, limit, kTimeFlags);
        Number(1, kCentre, x + 140, y + 22, static_cast<int>(limit * 1.2), kTimeFlags);
    }
    // Defence has no time score, so its two rows are spaced wider than the three of other battles.
    if (defence) {
        Text(3, kRight, x - 31, y + 83, FormatNumber(m_scoreAttack));
        Text(3, kRight, x - 31, y + 117, FormatNumber(m_scoreSkill));
    } else {
        Text(3, kRight, x - 31, y + 72, FormatNumber(m_scoreAttack));
        Text(3, kRight, x - 31, y + 100, FormatNumber(m_scoreSkill));
        Text(3, kRight, x - 31, y + 128, FormatNumber(m_scoreTime));
    }
    if (m_withFriends && !defence) {
        // With-friends stages show the attack game's time counter where the total would stand, and
        // the return skips the star multiplier.
        Text(2, kRight, x + 275, y + 101, FormatNumber(user->GetAttackGame().timeCounter));
        return;
    }
    // The total is multiplied by the stars revealed so far, so it climbs with each one: a base of
    // 1200 shows 2,400 at two stars. Before the first star, and after a defeat, it stays at the
    // plain base.
    int multiplier = 1;
    if (m_cleared && m_starsRevealed > 0) {
        multiplier = m_starsRevealed;
        // The multiplier's picture depends on the band of 20 stages: it starts at 17, 23 or 26,
        // and at 17 for defence. The second band with three stars draws 23 + 3 - 1 = 25.
        const int base = defence ? 17 : 17 + (m_stage / 20 == 1 ? 6 : m_stage / 20 == 2 ? 9 : 0);
        Animation(m_uiSprites, base + multiplier - 1, m_starUnit ? m_starUnit->GetAge() : 0.0, x + 59, y + 101);
    }
    Text(2, kRight, x + 275, y + 101, FormatNumber(m_scoreBase * multiplier));
}

void SceneResult::DrawStars()
{
    // Each band of 20 stages has its own star symbols: stages 0 to 19 are band 0, 20 to 39 band 1
    // and 40 to 59 band 2. Other bands use the set of band 0.
    const int band = m_stage / 20;
    const int small = band == 1 ? 139 : band == 2 ? 148 : 17;
    const int large = band == 1 ? 141 : band == 2 ? 150 : 94;
    const int mark = band == 1 ? 142 : band == 2 ? 151 : 95;
    const bool defence = UserDataManager::GetInstance()->IsDefenceBattle();
    if (!defence && m_withFriends) {
        // On with-friends stages two clears make one full star, and an odd clear leaves a mark in
        // the next slot.
        int i = m_clearCount / 2;
        if (m_clearCount % 2 == 1) {
            // Three clears give i = 1: the first slot gets a full star, the second a mark, and the
            // loop stops. Seven clears give i = 3 and fill the three slots without a mark.
            for (int j = 0; j < 3; ++j, --i) {
                Symbol(m_starSprites, i >= 1 ? large : mark, m_starSlots[j].x, m_starSlots[j].y);
                if (i < 1)
                    break;
            }
        } else if (i >= 3) {
            // Six clears or more, when even, fill the row.
            for (const VtPoint& slot : m_starSlots)
                Symbol(m_starSprites, large, slot.x, slot.y);
        } else if (i >= 1) {
            for (int j = 0; j < 3; ++j) {
                // An even count has just completed a star. Four clears give i = 2: slot 0 is full,
                // and slot 1 keeps its mark until its reveal sets m_starShown.
                if (j <= i - 2 || m_starShown[j])
                    Symbol(m_starSprites, large, m_starSlots[j].x, m_starSlots[j].y);
                else if (j == i - 1)
                    Symbol(m_starSprites, mark, m_starSlots[j].x, m_starSlots[j].y);
            }
        }
    } else if (!defence) {
        for (int i = 0; i < 3; ++i) {
            // Ordinary stages draw a star once it is revealed, with the large symbol in the third
            // slot. While that star is not shown, a pending bonus leaf takes its place.
            if (m_cleared && m_starShown[i])
                Symbol(m_starSprites, i < 2 ? small : large, m_starSlots[i].x, m_starSlots[i].y);
            else if (i == 2 && m_bonusLeafPending)
                Symbol(m_starSprites, 92, m_starSlots[i].x, m_starSlots[i].y);
        }
    }
    // Drawn after the slots so that the moving star passes over them. Defence battles draw no
    // slots above, only this unit.
    if (m_cleared && m_starUnit)
        m_starUnit->Draw();
}

void SceneResult::DrawRewardRow()
{
    // Without the scroll nothing of the row appears, which includes the slot counts and the
    // take-all button.
    if (!m_rewardScroll)
        return;
    const VtRect slot = SymbolRect(m_uiSprites, kSlotFrame);
    const VtRect row = SymbolRect(m_uiSprites, kRowFrame);
    if (m_uiSprites)
        m_uiSprites->DrawFrame(kRowFrame, 0, m_tweens[kRowTween].GetX(), m_tweens[kRowTween].GetY(), 0, 0, 0, 0);
    Vtgraphic_State_Push();
    Vtgraphic_Translate_Set(m_rewardRowRect.x, m_rewardRowRect.y);
    Vtgraphic_ClipRect_Set(m_rewardRowRect.x, m_rewardRowRect.y, m_rewardRowRect.width, m_rewardRowRect.height);
    // The scroll offset moves the start to the left; the clip cuts off whatever falls outside the
    // row.
    double x = -m_rewardScroll->GetOffset().x;
    const double cy = row.height / 2 - 4;
    int drawn = 0;
    SpriteDataManager* icons = Sheet(kSheetCostume);
    SpriteDataManager* unit = Sheet(kSheetInGameUi);
    for (const std::unique_ptr<RewardEntry>& entry : m_rewardEntries) {
        // An entry already decided is skipped before x advances, so the remaining ones close the
        // gap.
        if (entry->choice != 0)
            continue;
        const ItemData& item = *entry->item;
        const double cx = x + slot.width / 2;
        // The grade is held between 1 and 3, which selects frames 5 to 7: grade 0 uses frame 5 and
        // grade 5 uses frame 7.
        if (m_uiSprites)
            m_uiSprites->DrawFrame(4 + std::min(std::max(item.grade, 1), 3), 0, cx, cy, 0, 0, 0, 0);
        Symbol(icons, item.costumeSymbol, cx, cy);
        if (item.kind == 2 || item.kind == 3)
            Animation(unit, item.kind == 2 ? 14 : 13, 0, cx, cy);
        const double top = cy - slot.height / 2 + 10;
        // Below grade 5 the upgrade value is shown as it is. From grade 5 it is divided by 6 and
        // rounded up, with another symbol: 13 shows as 3 and 12 as 2.
        if (item.grade < 5) {
            Symbol(m_uiSprites, 60, x + 15, top);
            Number(1, kLeft, x + 40, top, item.upgradeValue);
        } else {
            Symbol(unit, 140, x + 30, top);
            Number(1, kLeft, x + 55, top, static_cast<int>(std::ceil(item.upgradeValue / 6.0)));
        }
        x += slot.width + 10;
        // Counts the undecided entries; the arrow below needs at least one.
        ++drawn;
    }
    // The pop must come before the counts and the button, which lie outside the row's clip.
    Vtgraphic_State_Pop();
    DrawSlotCounts();
    if (!m_takeAllButton)
        return;
    const int symbol = m_tweens[kTakeAllTween].IsActive() ? kTakeAllPressedSymbol : kTakeAllSymbol;
    const VtRect face = SymbolRect(m_uiSprites, symbol);
    // Places the face left of the row with a gap of 5. A row at x 200 and a face 60 wide give a
    // centre of 165 and a right edge of 195.
    const double bx = m_rewardRowRect.x - face.width / 2 - 5;
    const double by = m_rewardRowRect.y + m_rewardRowRect.height / 2;
    Symbol(m_uiSprites, symbol, bx, by);
    // The button's area is set from the face on each draw, so it follows the row and the symbol's
    // size.
    m_takeAllButton->Create(bx - face.width / 2, by - face.height / 2, face.width, face.height, true);
    m_takeAllButton->Draw();
    if (m_tutorialArrowSprites && drawn > 0) {
        const VtRect button = m_takeAllButton->GetRect();
        // The arrow's size swings by 0.2 around the camera's zoom: at zoom 1 it runs between 0.8
        // and 1.2.
        const double scale =
            GameCamera::GetInstance()->GetZoom() + 0.2 * VtMath::GetInstance()->Sin(m_tweens[kArrowTween].GetX());
        Animation(m_tutorialArrowSprites, kArrowAnimation, 0, button.x + button.width, button.y - 20, scale);
    }
}

void SceneResult::DrawSlotCounts()
{
    // The counts wait until the row has stopped moving.
    if (m_tweens[kRowTween].IsActive())
        return;
    const VtRect row = SymbolRect(m_uiSprites, kRowFrame);
    const double rx = m_tweens[kRowTween].GetX();
    const double ry = m_tweens[kRowTween].GetY();
    // The free places end 40 from the row's left edge and the capacity starts at 60, so both can
    // gain digits without running into each other.
    Number(1, kRight, rx - row.width / 2 + 40, ry + 12, m_freeSlots);
    Number(1, kLeft, rx - row.width / 2 + 60, ry + 12, m_inventoryCapacity);
}

void SceneResult::DrawTutorialHint()
{
    if (m_versusMode || !TutorialManager::GetInstance()->IsStepActive(0))
        return;
    Vtgraphic_State_Push();
    // The hint is drawn from the origin, so this shift is what ties it to the panel.
    Vtgraphic_Translate_Set(m_tweens[kPanelTween].GetX(), m_tweens[kPanelTween].GetY());
    TutorialManager::GetInstance()->DrawCurrentStep(VtPoint());
    Vtgraphic_State_Pop();
}

void SceneResult::DrawVersusPanel()
{
    const double x = m_tweens[kPanelTween].GetX();
    const double y = m_tweens[kPanelTween].GetY();
    Animation(m_uiSprites, 5, TimeManager::Now(), x, y);
    Animation(m_uiSprites, 2, TimeManager::Now(), x + 261, y - 33);
    Animation(Sheet(kSheetBlueLeaf), 2, TimeManager::Now(), x + 265, y + 78);
    Number(1, kCentre, x + 233, y + 78, m_retrySoulCost);
    DrawLeaveCost(x + 265, y + 78);
    DrawHeroBlock(x, y);
}

// Unlike DrawScores, this keeps the level number at the maximum and puts the mark in the bar's
// place. Without a pet it draws neither bar nor mark, just level 0.
void SceneResult::DrawHeroBlock(double x, double y)
{
    UserDataManager* user = UserDataManager::GetInstance();
    const int level = user->GetPlayerValues()->level;
    if (!IsHeroAtMaximum())
        DrawClippedBar(m_tweens[kHeroExpTween].GetX(), x - 5, y - 37);
    else
        Symbol(m_uiSprites, kMaximumMark, x - 5, y - 37);
    Number(1, kLeft, x + 95, y - 37, level);
    const PetRecord* pet = user->GetSelectedPet();
    if (pet && pet->petLevel < kMaximumPetLevel)
        DrawClippedBar(m_tweens[kPetExpTween].GetX(), x - 5, y);
    else if (pet)
        Symbol(m_uiSprites, kMaximumMark, x - 5, y);
    Number(1, kLeft, x + 95, y, pet ? pet->petLevel : 0);
    Text(3, kCentre, x + 35, y + 37, FormatNumber(static_cast<int>(m_tweens[kBlueTween].GetX())));
    Text(2, kCentre, x + 35, y + 105, FormatNumber(static_cast<int>(m_tweens[kVersusCountTween].GetX())));
}

// The bar symbol clipped to its filled left part.
void SceneResult::DrawClippedBar(double fill, double x, double y)
{
    const VtRect bar = SymbolRect(m_uiSprites, kBarSymbol);
    Vtgraphic_State_Push();
    // The symbol is drawn centred on x, so the clip begins half a width to its left. A fill of
    // 0.25 on a bar 160 wide leaves the leftmost 40 visible.
    Vtgraphic_ClipRect_Set(x - bar.width / 2, y - bar.height / 2, bar.width * fill, bar.height);
    Symbol(m_uiSprites, kBarSymbol, x, y);
    Vtgraphic_State_Pop();
}

void SceneResult::DrawRankUpLayer()
{
    const double cx = m_screenRect.width / 2;
    const double cy = m_screenRect.height / 2;
    Animation(m_uiSprites, 6, TimeManager::Now(), cx, cy);
    // Calls the sprite set directly because the rays pass the tween's value in an argument that
    // the Animation helper holds at 0; hence the null check of its own.
    if (m_uiSprites)
        m_uiSprites->DrawAnimation(14, TimeManager::Now(), 0, cx, cy, 0, 0, m_tweens[kRaysTween].GetX(), 1, 1, 1, 0);
    // The player's panel is drawn second, so it covers the friend's where the two cross.
    DrawFriendPanel(m_braggedFriend, false);
    DrawFriendPanel(SocialManager::GetInstance()->GetMyUser(), true);
    // The buttons appear from the layer's second step on.
    if (m_rankUpLayerStep < 2)
        return;
    // For a random user the send button is left out and the back button moves right by four fifths
    // of its width, 80 for a width of 100. With no friend set both buttons are drawn.
    const bool random = m_braggedFriend && m_braggedFriend->m_bRandomUser;
    VtRect back = m_rankUpButtonRects[0];
    if (random)
        back.x += back.width / 5 * 4;
    Animation(m_uiSprites, 11, TimeManager::Now(), back.x + back.width / 2, back.y + back.height / 2);
    if (!random) {
        const VtRect& send = m_rankUpButtonRects[1];
        Animation(m_uiSprites, 9, TimeManager::Now(), send.x + send.width / 2, send.y + send.height / 2);
    }
}

void SceneResult::DrawFriendPanel(const SocialUser* user, bool isPlayer)
{
    if (!user)
        return;
    const double cx = m_screenRect.width / 2;
    const double cy = m_screenRect.height / 2;
    const double swap = VtMath::GetInstance()->Sin(m_tweens[kRankUpTween].GetX());
    // The panels trade places as swap goes from 0 to 1. The player's offset runs from 60 below the
    // centre to 60 above it and the friend's the other way; at 0.5 both are at 0.
    const double dy = 60 * (isPlayer ? 1 : -1) + 120 * swap * (isPlayer ? -1 : 1);
    const double left = cx - 157;
    const double top = cy + dy - 37;
    // A picture of whatever size is drawn into a 74 by 74 square. Without one, a placeholder
    // symbol is picked by the user's stored value.
    if (VtGraphicTexture2D* picture = user->m_pImage)
        picture->DrawRegion(left, top, 74, 74, 0, 0, picture->GetWidth(), picture->GetHeight());
    else
        Symbol(Sheet(kSheetInGameUi),
               user->m_byPlaceholder == 2   ? 138
               : user->m_byPlaceholder == 1 ? 139
                                            : 137,
               left + 35, top + 35);
    // Comes after the picture, so the panel's frame lies over it.
    Animation(m_uiSprites, isPlayer ? 7 : 8, 0, cx, cy + dy);
    const double lineY = cy + dy - 15;
    Symbol(m_uiSprites, 60, cx, lineY);
    Number(4, kLeft, cx + 30, lineY, user->m_byLevel);
    StringManager::GetInstance()->DrawText(VtRect::Make(cx + 65, lineY - 12, 200, 24), user->m_szNickname, 0,
                                           VtGraphic_Color::Make(0.0, 0.0, 0.0), 20, 0.0f, false);
    // The friend just passed stands one place behind the player: a new rank of 4 shows 4 and 5.
    Number(2, kCentre, cx - 50, cy + dy, isPlayer ? m_newRank : m_newRank + 1);
    Text(0, kRight, cx + 140, cy + dy + 12, FormatNumber(user->m_nRankScore));
}
