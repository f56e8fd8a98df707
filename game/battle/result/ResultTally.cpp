/*
 * Plays the count-up of a stage result: panel and reward row slide in, then blue, time, hero exp,
 * pet exp and stars run in turn. Update advances the tweens and calls RunStep, where m_step picks
 * the part; a part waits while its tween is active and then moves m_step on. Step 6 holds the
 * tally during the hero level-up popup until UpdatePresentations returns it to step 3.
 * ApplyPetResult must run before the pet's part, which uses its exp and level. Hero exp, pet exp
 * and bonus leaves reach the player's data along the way, so the animation also changes state.
 */
#include "game/battle/result/ResultTally.h"

#include "game/battle/result/ResultItemsPage.h"
#include "game/battle/result/ResultOutcome.h"
#include "game/battle/result/ResultPopups.h"
#include "game/battle/result/ResultRewardRow.h"
#include "game/battle/result/ResultScreen.h"
#include "game/battle/result/SceneResult.h"
#include "game/foundation/GameAccessors.h"
#include "game/foundation/player/UserDataManager.h"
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
#include "game/foundation/ui/ParticleManager.h"
#include "game/foundation/ui/TimeManager.h"
#include "game/foundation/ui/Tween.h"
#include "game/lobby/PetLevelup.h"
#include "game/popups/levelup/PopupHeroLevelup.h"
#include "game/units/UnitSimpleObject.h"
#include "game/units/UnitSoulEffect.h"

#include <algorithm>

namespace {

// Far off the screen, so the panel and the buttons placed relative to it stay out of sight until
// the slide starts.
constexpr double kPanelParked = -10000.0;
constexpr int kPanelFrame = 0;
constexpr float kSlide = 0.5f;
constexpr float kTakeAllPress = 0.15f;
constexpr int kStarAnimation = 5;
constexpr float kCount = 0.45f;
// Shortest time in seconds between two stars, and also how long the buttons wait after the last
// one.
constexpr float kStarGate = 0.65f;
constexpr float kStarShake = 0.35f;
constexpr int kSlideEasing = 5;
constexpr double kDefencePercentPerSecond = 40.0;
constexpr double kSecondStarPercent = 30.0;
constexpr double kThirdStarPercent = 70.0;
constexpr int kLastFriendClears = 6;

// The share of the pet's current level already reached; 0 when its records give no range.
double PetLevelProgress(const PetRecord& pet)
{
    // Exp values in the records are running totals, and the next level is the record with the
    // following id. With 100 for this level, 300 for the next and 150 owned, the share is 50 / 200
    // = 0.25.
    GameDataTable* tables = GameDataTable::GetInstance();
    const CharacterProperty* current = tables->FindCharacter(pet.dataTableId);
    const CharacterProperty* next = tables->FindCharacter(pet.dataTableId + 1);
    if (!current || !next)
        return 0.0;
    const double range = next->GetExpReward() - current->GetExpReward();
    return range > 0 ? (pet.totalExp - current->GetExpReward()) / range : 0.0;
}

} // namespace

ResultTally::ResultTally(SceneResult& scene, VtRect screenRect, ResultOutcome& outcome, ResultScreen& screen,
                         const ResultItemsPage& items, ResultRewardRow& rewardRow)
    : m_scene(scene), m_screenRect(screenRect), m_outcome(outcome), m_screen(screen), m_items(items),
      m_rewardRow(rewardRow)
{
    // In this tween X is the filled share of the bar and Y the exp still to be handed to the
    // player; Y of 0 means nothing is owed.
    m_tweens[kHeroExpTween].SetCurrent(Player()->GetLevelProgress(), 0.0);
    m_tweens[kPanelTween].SetCurrent(kPanelParked, kPanelParked);
}

ResultTally::~ResultTally() = default;

bool ResultTally::Update()
{
    // kArrowTween is left out because UpdatePresentations advances it; adding it here would run it
    // at double speed when both are called.
    for (int tween : {kPanelTween, kRowTween, kStarGateTween, kLightTween, kPulseTween, kTakeAllTween, kShakeTween,
                      kLeaveTween, kBlueTween, kTimeTween, kHeroExpTween, kPetExpTween})
        m_tweens[tween].Update();
    // StartLeave runs X from 1 to -1, so -1 marks the end of the leave. Resetting to 0 makes
    // Update return true once per leave.
    if (m_tweens[kLeaveTween].GetX() == -1.0f) {
        m_tweens[kLeaveTween].SetCurrent(0.0, 0.0);
        return true;
    }
    LayOutPanel();
    // The parked panel is inactive too, so the first pass starts the slide and later ones, after
    // it has ended, run the tally. m_buttonsShown tells the two apart.
    if (!m_tweens[kPanelTween].IsActive()) {
        if (!m_buttonsShown) {
            m_buttonsShown = true;
            const double w = m_screenRect.width;
            const double panelHeight = m_screen.uiSprites ? m_screen.uiSprites->GetFrameRect(kPanelFrame).height : 0.0;
            const double rowHeight = m_screen.uiSprites ? m_screen.uiSprites->GetFrameRect(kRowFrame).height : 0.0;
            // The free height is split into three equal gaps: above the panel, between panel and
            // row, and below the row. With a height of 480, a panel of 200 and a row of 100 the
            // gap is 60, which puts the panel's centre at 160.
            const double gap = (m_screenRect.height - panelHeight - rowHeight) / 3.0;
            const float y = static_cast<float>(panelHeight / 2 + gap);
            m_tweens[kPanelTween].Start(static_cast<float>(w * 1.5), y, static_cast<float>(w / 2), y, kSlide,
                                        kSlideEasing);
        } else if (m_running) {
            RunStep();
        }
    }
    StartRewardRow();
    // The light fades in, then turns once; and again.
    if (!m_tweens[kLightTween].IsActive()) {
        if (m_lightTurning)
            m_tweens[kLightTween].Start(0.0f, 1.0f, 360.0f, 1.0f, 1.0f, Tween::kLinear);
        else
            m_tweens[kLightTween].Start(0.0f, 0.0f, 0.0f, 1.0f, 1.0f, Tween::kLinear);
        m_lightTurning = !m_lightTurning;
    }
    if (!m_tweens[kPulseTween].IsActive())
        m_tweens[kPulseTween].Start(0.0f, 0.0f, 5.0f, 0.0f, 1.5f, Tween::kLinear);
    return false;
}

void ResultTally::LayOutPanel()
{
    const double x = m_tweens[kPanelTween].GetX();
    const double y = m_tweens[kPanelTween].GetY();
    // The buttons are placed again on each call so that they follow the panel while it slides.
    // Either may be null; a stage without retry has no retry button.
    if (m_screen.nextButton)
        m_screen.nextButton->Create(x + 300, y - 70, 80, 90);
    if (m_screen.retryButton)
        m_screen.retryButton->Create(x + 300, y + 45, 80, 90);
    const bool defence = Player()->IsDefenceBattle();
    const double slotX[3] = {defence                 ? 33.0
                             : m_outcome.withFriends ? 72.0
                                                     : 73.0,
                             defence ? 109.0 : 149.0, defence ? 185.0 : 225.0};
    // RevealStar and StartLeafBonus read these slots, so they must be laid out before RunStep is
    // called in the same update.
    for (int i = 0; i < 3; ++i)
        m_starSlots[i].Set(x + slotX[i], defence ? y + 6 : y - 16);
}

void ResultTally::StartRewardRow()
{
    const VtRect row = m_screen.uiSprites ? m_screen.uiSprites->GetFrameRect(kRowFrame) : VtRect();
    const double w = m_screenRect.width;
    const double h = m_screenRect.height;
    Tween& tween = m_tweens[kRowTween];
    // Position 0, 0 on an idle tween means the row was not started yet. The slide ends at x = w /
    // 2, so the test fails afterwards and the row opens once.
    if (!tween.IsActive() && tween.GetX() == 0.0f && tween.GetY() == 0.0f && m_buttonsShown) {
        const double panelHeight = m_screen.uiSprites ? m_screen.uiSprites->GetFrameRect(kPanelFrame).height : 0.0;
        const double gap = (h - panelHeight - row.height) / 3.0;
        tween.Start(static_cast<float>(w / 2), static_cast<float>(h + row.height / 2), static_cast<float>(w / 2),
                    static_cast<float>(h - row.height / 2 - gap), kSlide, kSlideEasing);
        // The entries get the part of the row from 185 right of its left edge to 25 short of its
        // right edge: a row 600 wide leaves a band of 390.
        m_rewardRow.Open(VtRect::Make(w / 2 - row.width / 2 + 185, 0, row.width - 210, row.height));
    }
    if (m_rewardRow.IsOpen())
        m_rewardRow.MoveTo(tween.GetY() - row.height / 2);
}

void ResultTally::RunStep()
{
    switch (m_step) {
    case 0:
        // A lost battle shows its stars at once, without sound or shake. m_starsRevealed must
        // match as well, or AreButtonsReady would stay false.
        if (!m_outcome.cleared) {
            for (int i = 0; i < m_outcome.stars && i < 3; ++i)
                m_starShown[i] = true;
            m_starsRevealed = m_outcome.stars;
        }
        // This copy is used up by TallyHeroExp; the battle record keeps its full exp.
        m_expToCount = Player()->GetBattle()->exp;
        m_tweens[kBlueTween].Start(0.0f, 0.0f, static_cast<float>(Player()->GetBattleBlue()), 0.0f, kCount,
                                   Tween::kLinear);
        m_step = 1;
        break;
    case 1:
        if (!m_tweens[kBlueTween].IsActive()) {
            m_tweens[kTimeTween].Start(0.0f, 0.0f, static_cast<float>(Player()->GetBattle()->endTime), 0.0f, kCount,
                                       Tween::kLinear);
            m_step = 2;
        }
        break;
    case 2:
        if (!m_tweens[kTimeTween].IsActive())
            m_step = 3;
        break;
    case 3:
        TallyHeroExp();
        break;
    case 4:
        TallyPetExp();
        break;
    case 5:
        TallyStars();
        break;
    case 7:
        m_running = false;
        break;
    // Step 6 lands here and simply waits; UpdatePresentations leads it back to step 3.
    default:
        break;
    }
}

// Fills the hero's bar one level at a time. A stretch of exp is given to the player after its bar
// has run, so the values read below for the next stretch already include it.
void ResultTally::TallyHeroExp()
{
    Tween& bar = m_tweens[kHeroExpTween];
    if (bar.IsActive())
        return;
    UserDataManager* user = Player();
    // Y holds the exp of the stretch that has just run. It is cleared right after AddExp, since
    // this method is called again and would otherwise add it twice.
    if (bar.GetY() != 0.0f) {
        user->AddExp(static_cast<int32_t>(bar.GetY()));
        bar.SetCurrent(bar.GetX(), 0.0);
    }
    // A full bar means a level was gained. The bar goes back to 0 for the new level, and exp still
    // in m_expToCount is counted once the popup is done.
    if (bar.GetX() >= 1.0f) {
        m_heroLevelUpPopup = PopupManager::GetInstance()->OpenPopup(kPopupHeroLevelup, ResultPopups::kFrame, "");
        m_step = 6;
        bar.SetCurrent(0.0, 0.0);
        return;
    }
    const int needed = user->GetExpToNextLevel();
    // With no exp needed for a next level the tally moves on, and what is left in m_expToCount is
    // not added.
    if (needed <= 0 || m_expToCount < 1) {
        m_step = 4;
        return;
    }
    const int level = user->GetPlayerValues()->level;
    const double low = user->GetLevelExpThreshold(level - 1);
    const double range = user->GetLevelExpThreshold(level) - low;
    const double exp = user->GetPlayerValues()->exp;
    // Take a level from 100 to 300 exp with 150 owned. 50 gained runs the bar from 0.25 to 0.5 and
    // ends the count; 200 gained runs it from 0.25 to 1, hands over the 150 needed and leaves 50
    // for the next level. Y is equal at both ends, so it holds the amount throughout.
    if (m_expToCount < needed) {
        bar.Start(static_cast<float>((exp - low) / range), static_cast<float>(m_expToCount),
                  static_cast<float>((exp - low + m_expToCount) / range), static_cast<float>(m_expToCount), kCount,
                  Tween::kLinear);
        m_expToCount = 0;
    } else {
        bar.Start(static_cast<float>((range - needed) / range), static_cast<float>(needed), 1.0f,
                  static_cast<float>(needed), kCount, Tween::kLinear);
        m_expToCount -= needed;
    }
}

// Unlike the hero's exp, the pet's total is raised as soon as a bar starts, and the bar only
// catches up with it. Levels are gained in place on the selected pet's record.
void ResultTally::TallyPetExp()
{
    PetRecord* pet = Player()->GetSelectedPet();
    if (!pet) {
        m_step = 5;
        SceneResult::CheckAchievements();
        return;
    }
    Tween& bar = m_tweens[kPetExpTween];
    if (bar.IsActive())
        return;
    if (pet->petLevel >= kMaximumPetLevel) {
        FinishPetTally();
        return;
    }
    GameDataTable* tables = GameDataTable::GetInstance();
    const CharacterProperty* current = tables->FindCharacter(pet->dataTableId);
    const CharacterProperty* next = tables->FindCharacter(pet->dataTableId + 1);
    // A missing record gives a range of 0, which ends the pet's part before current or next is
    // dereferenced.
    const double range = next && current ? next->GetExpReward() - current->GetExpReward() : 0;
    if (range <= 0) {
        FinishPetTally();
        return;
    }
    const int low = current->GetExpReward();
    const int high = next->GetExpReward();
    // One level is climbed per call, and level and record id must move together because the next
    // call finds its exp range by that id.
    if (pet->totalExp >= high) {
        ++pet->petLevel;
        ++pet->dataTableId;
        return;
    }
    // With a level from 100 to 300, a total of 250 and 120 gained, toNext is 50: the bar runs from
    // 0.75 to 1, the total becomes 300 and 70 stay for the next level.
    const int toNext = high - pet->totalExp;
    if (m_petExpGained < 1) {
        FinishPetTally();
    } else if (m_petExpGained < toNext) {
        bar.Start(static_cast<float>((pet->totalExp - low) / range), 0.0f,
                  static_cast<float>((pet->totalExp - low + m_petExpGained) / range), 0.0f, kCount, Tween::kLinear);
        pet->totalExp += m_petExpGained;
        m_petExpGained = 0;
    } else {
        bar.Start(static_cast<float>((range - toNext) / range), 0.0f, 1.0f, 0.0f, kCount, Tween::kLinear);
        pet->totalExp += toNext;
        m_petExpGained -= toNext;
    }
}

void ResultTally::FinishPetTally()
{
    // The pet cannot be null here, as TallyPetExp returns before this call when none is selected.
    PetRecord* pet = Player()->GetSelectedPet();
    // The settled level replaces the one counted up by the bar; a value outside 1 to the maximum
    // leaves the counted level.
    if (m_petLevelAfter >= 1 && m_petLevelAfter <= kMaximumPetLevel)
        pet->petLevel = static_cast<uint8_t>(m_petLevelAfter);
    // Compares the level saved by ApplyPetResult before the count with the settled one. The flag
    // in the first entry makes UpdatePresentations start the level-up show.
    if (m_petLevelUpRequest[2] < m_petLevelUpRequest[3])
        m_petLevelUpRequest[0] = 1;
    m_step = 5;
    SceneResult::CheckAchievements();
}

void ResultTally::TallyStars()
{
    if (!m_outcome.cleared) {
        EndStarTally();
        return;
    }
    if (Player()->IsDefenceBattle()) {
        TallyDefenceStars();
        return;
    }
    if (m_starsRevealed < m_outcome.stars && m_starUnit) {
        // The gate started by RevealStar spaces the stars out, so at most one appears per 0.65
        // seconds.
        if (!m_tweens[kStarGateTween].IsActive())
            RevealStar();
        return;
    }
    EndStarTally();
}

void ResultTally::TallyDefenceStars()
{
    // Both the percentage and the stars must have caught up, so a defence whose bar is full still
    // waits for its last star.
    if (m_shownDefenceHpPercent >= m_outcome.defenceHpPercent && m_starsRevealed >= m_outcome.stars) {
        EndStarTally();
        return;
    }
    // The shown percentage climbs by 40 a second and is capped at the real one: 100 percent takes
    // 2.5 seconds, also while the gate holds back a star.
    m_shownDefenceHpPercent =
        std::min(m_outcome.defenceHpPercent,
                 m_shownDefenceHpPercent + TimeManager::GetInstance()->GetDeltaTime() * kDefencePercentPerSecond);
    if (m_tweens[kStarGateTween].IsActive() || m_starsRevealed >= 3)
        return;
    const double shown = m_shownDefenceHpPercent;
    // The first star comes at once, the second from 30 percent and the third from 70. With 50
    // percent left the bar stops below the third limit, so two stars are revealed.
    if ((m_starsRevealed == 0 && shown >= 0.0) || (m_starsRevealed < 2 && shown >= kSecondStarPercent) ||
        (m_starsRevealed < 3 && shown >= kThirdStarPercent))
        RevealStar();
}

void ResultTally::RevealStar()
{
    const int i = m_starsRevealed;
    // The gate starts before the star is shown, which keeps the callers from revealing another one
    // in the next frame.
    m_tweens[kStarGateTween].Start(0.0f, 0.0f, 1.0f, 0.0f, kStarGate, Tween::kLinear);
    if (i < 3 && !m_starShown[i]) {
        m_starShown[i] = true;
        if (m_starUnit) {
            m_starUnit->SetBase(static_cast<float>(m_starSlots[i].x), static_cast<float>(m_starSlots[i].y));
            m_starUnit->ResetTime(0.0);
        }
        // The three star sounds have consecutive ids, and the shake starts at 5, 10 or 15 and dies
        // away to 0.
        SoundManager::GetInstance()->PlaySound(kSoundStar + i);
        m_tweens[kShakeTween].Start(0.0f, static_cast<float>(5 * i + 5), 2160.0f, 0.0f, kStarShake, Tween::kLinear);
        // Outside with-friends stages the third star brings the bonus leaf; with-friends stages
        // get theirs from EndStarTally.
        if (i == 2 && m_outcome.bonusLeaf >= 1 && !m_outcome.withFriends)
            StartLeafBonus(2);
    }
    ++m_starsRevealed;
}

// Sends a leaf from a star slot to the counter at the top right. The slot must be 0 to 2. The
// player's leaves are not changed here but in UpdatePresentations, when the effect has ended.
void ResultTally::StartLeafBonus(int slot)
{
    m_outcome.bonusLeafPending = true;
    SpriteDataManager* soul = SpriteDataManagerAtlas::GetInstance()->Get(kSheetBlueLeaf);
    VtPoint counter;
    counter.Set(m_screenRect.width - 210, 25);
    m_leafBonusEffect = std::make_unique<UnitSoulEffect>(&m_scene, soul, m_starSlots[slot], counter, 0);
    m_leafBonusEffect->SetMode(UnitSoulEffect::kLeaf);
}

void ResultTally::EndStarTally()
{
    // Set first, so the next RunStep stops the tally and the follow-ups below run once.
    m_step = 7;
    if (m_outcome.supportUsed && Player()->IsSupportThanksOn())
        m_scene.ShowSupportThanks();
    if (m_outcome.cleared && m_outcome.stars >= 2)
        ParticleManager::GetInstance()->AddRain(1);
    // With friends, every second clear up to the sixth gives a leaf: clears 2, 4 and 6 start it
    // from slots 0, 1 and 2. Odd counts and later clears give none.
    if (m_outcome.cleared && m_outcome.withFriends && m_outcome.clearCount >= 1 &&
        m_outcome.clearCount <= kLastFriendClears && m_outcome.clearCount % 2 == 0)
        StartLeafBonus(m_outcome.clearCount / 2 - 1);
}

void ResultTally::UpdatePresentations()
{
    PopupManager* popups = PopupManager::GetInstance();
    if (m_heroLevelUpPopup != -1) {
        const auto* levelUp = popups->FindPopupAs<PopupHeroLevelup>(m_heroLevelUpPopup, kPopupHeroLevelup);
        // A popup that no longer exists counts as finished, or the tally would stay in step 6.
        // Step 3 then goes on with the exp that is left.
        if (!levelUp || levelUp->IsFinished()) {
            popups->ClosePopup(m_heroLevelUpPopup);
            m_heroLevelUpPopup = -1;
            m_step = 3;
        }
    }
    if (m_petLevelUp) {
        m_petLevelUp->Update();
        if (!m_petLevelUp->IsActive())
            m_petLevelUp.reset();
    }
    if (m_petLevelUpRequest[0]) {
        m_petLevelUp =
            std::make_unique<PetLevelup>(m_petLevelUpRequest[1], m_petLevelUpRequest[2], m_petLevelUpRequest[3]);
        // The request is cleared after the show has its values, so the same level-up is not
        // started again on the next call.
        std::fill(std::begin(m_petLevelUpRequest), std::end(m_petLevelUpRequest), 0);
    }
    if (m_screen.tutorialArrowSprites && !m_tweens[kArrowTween].IsActive())
        m_tweens[kArrowTween].Start(0.0f, 0.0f, 179.0f, 0.0f, 1.0f, Tween::kLinear);
    m_tweens[kArrowTween].Update();
    if (m_leafBonusEffect) {
        m_leafBonusEffect->Update();
        if (!m_leafBonusEffect->IsAlive()) {
            // The total worked out beforehand is set rather than added to, so the counter changes
            // as the leaf arrives. The data file is saved here only for a result settled on the
            // device.
            Player()->SetLeaf(m_outcome.leafAfterBonus);
            if (m_outcome.settledLocally)
                Player()->SaveDataFile();
            m_leafBonusEffect.reset();
        }
    }
}

void ResultTally::UpdateStar()
{
    if (m_starUnit)
        m_starUnit->Update();
}

// Must be called with a pet selected, before its exp is counted: the present level is copied as
// the show's starting level, and TallyPetExp raises the record's own level later.
void ResultTally::ApplyPetResult(int expGained, int levelAfter)
{
    const PetRecord* pet = Player()->GetSelectedPet();
    m_petExpGained = expGained;
    m_petLevelAfter = levelAfter;
    m_petLevelUpRequest[0] = 0;
    m_petLevelUpRequest[1] = pet->petType;
    m_petLevelUpRequest[2] = pet->petLevel;
    m_petLevelUpRequest[3] = static_cast<uint8_t>(levelAfter);
    // At the maximum level there is no next record to measure against, so the bar is left as it
    // is.
    if (pet->petLevel < kMaximumPetLevel)
        m_tweens[kPetExpTween].SetCurrent(PetLevelProgress(*pet), 0.0);
}

void ResultTally::CreateStarUnit()
{
    m_starUnit = std::make_unique<UnitSimpleObject>(&m_scene, m_screen.starSprites);
    m_starUnit->SetSprite(UnitSimpleObject::kDrawAnimation, kStarAnimation);
    // The middle of the screen is just a starting place; RevealStar moves this one unit to the
    // slot of the star it shows.
    m_starUnit->SetBase(static_cast<float>(m_screenRect.width / 2), static_cast<float>(m_screenRect.height / 2));
}

void ResultTally::StartLeave()
{
    // X ends at -1, the value Update waits for, so changing this end value means changing the test
    // there.
    m_tweens[kLeaveTween].Start(1.0f, 0.0f, -1.0f, -80.0f, 1.0f, 0);
    m_leaveStartTime = TimeManager::GetInstance()->GetTotalTime();
}

void ResultTally::PressTakeAll()
{
    m_tweens[kTakeAllTween].Start(0.0f, 0.0f, 180.0f, 0.0f, kTakeAllPress, 0);
}

void ResultTally::ReleaseEffects()
{
    // A leaf effect dropped in flight does not get to its SetLeaf call, since UpdatePresentations
    // makes that call when the effect has ended.
    m_starUnit.reset();
    m_petLevelUp.reset();
    m_leafBonusEffect.reset();
}

bool ResultTally::TouchPetLevelUp()
{
    // True tells the caller that the level-up show took the touch.
    if (!m_petLevelUp)
        return false;
    m_petLevelUp->Touch();
    return true;
}

bool ResultTally::AreButtonsReady() const
{
    // The count alone is not enough: RevealStar raises it as the star appears, and the gate keeps
    // the buttons back until that star has had its time.
    return m_starsRevealed == m_outcome.stars && !m_tweens[kStarGateTween].IsActive();
}
