// The battle interface: construction, the per-frame update, mana, banners and touches.

#include "game/battle/hud/InterfaceGame.h"

#include "engine/platform/device/VtDevice.h"
#include "engine/platform/input/VtTouch.h"
#include "game/battle/BattleBackgroundFlag.h"
#include "game/battle/BattlePauseFlag.h"
#include "game/battle/SceneGame.h"
#include "game/battle/hud/BattleDeckBar.h"
#include "game/foundation/managers/TutorialManager.h"
#include "game/foundation/maps/StageMapData.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/resources/SoundId.h"
#include "game/foundation/resources/SoundManager.h"
#include "game/foundation/resources/SpriteDataManager.h"
#include "game/foundation/resources/SpriteDataManagerAtlas.h"
#include "game/foundation/resources/SpriteSheet.h"
#include "game/foundation/tables/CharacterProperty.h"
#include "game/foundation/tables/GameDataTable.h"
#include "game/foundation/tables/LevelUpRow.h"
#include "game/foundation/tables/StageRecord.h"
#include "game/foundation/tables/StageTable.h"
#include "game/foundation/tables/StageWaveRecord.h"
#include "game/foundation/ui/TimeManager.h"
#include "game/foundation/ui/Tween.h"
#include "game/units/UnitCharacter.h"

#include <algorithm>

#include <cmath>

namespace {

constexpr int kSpeedFrame = 14;
constexpr double kSpeedButtonY = 108.0;
// Where the pause menu's buttons wait until it lays them out.
constexpr int kManaMaximumRow = 1;
// Serves both as the table row and as the index into heroUpgrades, so the two must stay in step.
constexpr int kManaSpeedRow = 2;
constexpr int kCardStageKind = 1;
constexpr int kInfinityWorld = 100;
constexpr int kWarningTrigger = 1;

// Stage banner steps: waiting off screen, sliding in, holding, sliding out, gone.
constexpr int kBannerWaiting = 1;
constexpr int kBannerIn = 2;
constexpr int kBannerHolding = 3;
constexpr int kBannerOut = 4;
constexpr int kBannerDone = 5;

// The table slots in that state, in slot order.
std::vector<int> SlotsInState(int state)
{
    // The search functions take no handle and so share one position. Collecting the slots first
    // keeps a handler that searches touches itself from disturbing the loop.
    std::vector<int> slots;
    for (int slot = VtTouch_FindFirst(state); !VtTouch_IsEnd(); slot = VtTouch_FindNext())
        slots.push_back(slot);
    return slots;
}

} // namespace

// The wave banner and the pause menu both refer to m_screen, so it has to be set before them and
// live as long as they do.
InterfaceGame::InterfaceGame(SceneGame* scene, bool infinityFlag)
    : m_scene(scene), m_screen(VtDevice_GetScreenRect()), m_waveBanner(scene, m_screen)
{
    // Comes first because the time limit and the stage kind below depend on the record it finds.
    ReadStage();
    SetUpMana();
    m_blueTween.SetCurrent(0.0, 0.0);
    m_hudSheet = SpriteDataManagerAtlas::GetInstance()->Get(kSheetInGameUi);
    // Needed before the pause menu and the speed button, which both work from this sheet.
    m_pauseSheet = SpriteDataManagerAtlas::GetInstance()->Get(kSheetPause);
    m_pauseMenu = std::make_unique<HudPauseMenu>(m_screen, m_pauseSheet);
    BuildTouchZones();
    PlaceSpeedButton();
    m_deckBar = std::make_unique<BattleDeckBar>();
    BuildMarkers();
    // A limit of -1 stands for no time limit, here and in the checks that read it.
    m_timeLimit = m_hasTimeLimit ? m_stageRecord->timeLimitSeconds : -1;
    // A stage of this kind outside the infinity world also gets infinity mode. m_cardStage records
    // that the stage, not the caller, asked for it.
    if (!infinityFlag && m_world != kInfinityWorld && m_stageRecord && m_stageRecord->stageType == kCardStageKind) {
        infinityFlag = true;
        m_cardStage = true;
    }
    SetupMode(infinityFlag);
    m_friendSupport.Build();
    m_barY = SymbolHeight(6) / 2 - 5;
    m_manaBarX = SymbolWidth(3) / 2 + 50;
    m_manaBarY = m_barY + 40;
    // Clears a return from the background noted earlier, so it does not pause the new battle.
    BattleBackgroundFlag.store(0);
}

InterfaceGame::~InterfaceGame()
{
    BattleBackgroundFlag.store(0);
    // A battle left from its pause menu is paused no more.
    BattlePauseFlag.store(0);
}

void InterfaceGame::ReadStage()
{
    const StageMapData* map = StageMapData::GetInstance();
    m_world = map->GetWorld();
    m_stage = map->GetStage();
    m_stageRecord = StageTable::GetInstance()->FindStage(m_world, m_stage);
    // The battle refuses to load a stage without its record; a bare interface shows no clock.
    if (m_stageRecord) {
        m_hasTimeLimit = m_stageRecord->flag19;
        m_targetTime = m_stageRecord->threeStarTime;
    }
}

// The maximum is the base plus the upgrade: an effect of 20 at level 3 adds 60. A missing row adds
// nothing. The tutorial overrides both the maximum and the starting mana, so it has to come last.
void InterfaceGame::SetUpMana()
{
    UserDataManager* user = UserDataManager::GetInstance();
    const LevelUpRow* row = GameDataTable::GetInstance()->GetLevelUpRow(kManaMaximumRow);
    const int perLevel = row ? row->effectPerLevel : 0;
    m_maxMana = perLevel * user->GetPlayerValues()->heroUpgrades[kManaMaximumRow] + kBaseMana;
    m_mana = 0;
    if (TutorialManager::GetInstance()->IsTutorialStage()) {
        m_maxMana = kTutorialMana;
        m_mana = kTutorialMana;
    }
}

// The record packs two numbers into one: the last two digits are the amount and the rest is the
// interval in tenths of a second. 1505 means 5 mana every 1.5 seconds. With an effect of 50 at
// level 4 the bonus is 0.2, so the rate becomes 6 / 1.5 = 4 mana a second.
void InterfaceGame::ComputeManaRate()
{
    m_manaRate = 0.0f;
    m_manaCarry = 0.0f;
    // Zero keeps regeneration off until StartClocks or BeginBattleClock sets the clock.
    m_manaClock = 0.0;
    const CharacterProperty* hero = GameDataTable::GetInstance()->FindCharacter(kHeroId);
    const int32_t field = hero ? hero->GetManaField() : 0;
    const float amount = static_cast<float>(field % 100);
    const float interval = static_cast<float>(field / 100) / 10.0f;
    // A record without a step regenerates nothing.
    if (interval <= 0.0f)
        return;
    const LevelUpRow* row = GameDataTable::GetInstance()->GetLevelUpRow(kManaSpeedRow);
    const int32_t level = UserDataManager::GetInstance()->GetPlayerValues()->heroUpgrades[kManaSpeedRow];
    const float bonus = static_cast<float>((row ? row->effectPerLevel : 0) * level) / 1000.0f;
    m_manaRate = (amount + amount * bonus) / interval;
}

void InterfaceGame::BuildTouchZones()
{
    ComputeManaRate();
    const double w = m_screen.width;
    const double h = m_screen.height;
    auto addZone = [this](const VtRect& rect, int32_t type, int32_t param) {
        auto zone = std::make_unique<HudTouchZone>();
        zone->rect = rect;
        zone->type = type;
        zone->param = param;
        m_zones.push_back(std::move(zone));
        // The pointer stays valid as the list grows, because the vector moves its unique_ptrs and
        // not the zones.
        return m_zones.back().get();
    };
    // Added first because it overlaps the right move zone and HitTest takes the first match.
    m_pauseZone = addZone(VtRect::Make(w - 80, 0, 80, 80), HudTouchZone::kPauseZone, 0);
    // Param 1 is the left half and 2 the right. At a width of 800 they span 0 to 399 and 400 to
    // 799, and since edges do not count, a touch from 399 to 400 hits neither.
    addZone(VtRect::Make(0, 0, w / 2 - 1, h - kBottomStrip), HudTouchZone::kMoveZone, 1);
    addZone(VtRect::Make(w / 2, 0, w / 2 - 1, h - kBottomStrip), HudTouchZone::kMoveZone, 2);
}

// The speed button's centre is half its width plus 50 from the left, 108 down.
void InterfaceGame::PlaceSpeedButton()
{
    const VtRect frame = m_pauseSheet ? m_pauseSheet->GetFrameRect(kSpeedFrame) : VtRect();
    const VtPoint centre = VtPoint::Make(frame.width / 2 + 50, kSpeedButtonY);
    // The half width cancels out, so the left edge sits at 50 whatever the picture's width.
    m_speedButton = VtRect::Make(centre.x - frame.width / 2, centre.y - frame.height / 2, frame.width, frame.height);
}

void InterfaceGame::BuildMarkers()
{
    const StageMapData* map = StageMapData::GetInstance();
    for (int i = 0; i < map->GetWaveCount(); ++i) {
        const StageWaveRecord* wave = map->GetWave(i);
        // Only warning waves without a start time get a marker, kept as a share of health: 75
        // percent becomes 0.75.
        if (wave->triggerKind == kWarningTrigger && wave->startTime == 0.0)
            m_markers.push_back(static_cast<float>(wave->healthPercent) / 100.0f);
    }
}

// The rival box is built in both modes, the infinity part only in its own.
void InterfaceGame::SetupMode(bool infinityFlag)
{
    m_infinityMode = infinityFlag;
    if (infinityFlag)
        m_infinity.Setup();
    m_rivalBox.Build();
}

// While the clock stands only the pause menu advances. A pause asked for by touch is carried out
// here, at the start of a later update, not in the middle of touch handling.
void InterfaceGame::Update()
{
    if (!TimeManager::GetInstance()->IsRunning()) {
        StepPauseMenu();
        return;
    }
    if (m_pauseRequested)
        Pause();
    AdvanceTweens();
    // Infinity mode ends the frame here, so the mana, deck bar, stage banner, time warning and pet
    // revival steps below do not run in it.
    if (m_infinityMode) {
        m_infinity.Update();
        return;
    }
    // Runs before the deck bar's update so that the bar sees this frame's mana.
    RegenerateMana();
    ServeBackgroundReturn();
    m_deckBar->Update(m_mana);
    StepStageBanner();
    CheckTimeWarning();
    m_friendSupport.Step();
    UpdateRival();
    m_petRevival.Step();
}

void InterfaceGame::AdvanceTweens()
{
    m_blueTween.Update();
    m_damageFlash.Update();
    m_lowHpPulse.Update();
    m_stageBanner.Update();
    m_warningPulse.Update();
}

// Mana is whole but a frame earns only a fraction, so the rest is carried over: 0.9 carried plus
// 0.2 earned adds 1 and keeps 0.1. Whole points earned at full mana are lost to the cap in
// AddMana.
void InterfaceGame::RegenerateMana()
{
    if (m_manaClock == 0.0)
        return;
    const double now = TimeManager::GetInstance()->GetTotalTime();
    m_manaCarry += m_manaRate * static_cast<float>(now - m_manaClock);
    const float whole = std::floor(m_manaCarry);
    AddMana(static_cast<int>(whole));
    m_manaCarry -= whole;
    m_manaClock = now;
}

void InterfaceGame::ServeBackgroundReturn()
{
    if (BattleBackgroundFlag.load() && !m_pauseMenu->IsPaused())
        Pause();
    // Cleared even when the menu was already up, so an old return cannot pause the battle again
    // after it resumes.
    BattleBackgroundFlag.store(0);
}

void InterfaceGame::CheckTimeWarning()
{
    if (m_timeLimit == -1 || m_timeLimit - StageMapData::GetInstance()->GetPlayTime() > kWarningSeconds)
        return;
    // Restarted whenever it runs out, so the pulse repeats for as long as the warning lasts, while
    // the sound below plays once.
    if (!m_warningPulse.IsActive())
        m_warningPulse.Start(0.0f, 1.0f, 179.0f, 0.0f, 1.0f, Tween::kLinear);
    if (m_warningSoundPlayed)
        return;
    m_warningSoundPlayed = true;
    SoundManager* sound = SoundManager::GetInstance();
    sound->ReleaseStreams();
    sound->PlaySound(kSoundWarning);
}

int InterfaceGame::AddMana(int amount)
{
    m_mana = std::min(m_mana + amount, m_maxMana);
    return m_mana;
}

// Does not refuse an amount that is too large: spending 30 out of 20 leaves 0. A caller that cares
// must compare first.
int InterfaceGame::SpendMana(int amount)
{
    m_mana = std::max(m_mana - amount, 0);
    return m_mana;
}

void InterfaceGame::StartClocks()
{
    // Mana and the infinity part start from the same moment; until this is set RegenerateMana
    // returns at once.
    m_manaClock = TimeManager::GetInstance()->GetTotalTime();
    m_infinity.Start(m_manaClock);
}

void InterfaceGame::BeginBattleClock()
{
    m_deckBar->ResetCooldown(BattleDeckBar::kSkillSide, 0);
    m_deckBar->Update(m_mana);
    // Moves the mana clock to now, so the time before the battle began earns no mana.
    m_manaClock = TimeManager::GetInstance()->GetTotalTime();
}

// m_blue holds the true total at once, while the tween counts the displayed number up from where
// it stands. The result is that displayed number and can lag behind the total.
int InterfaceGame::AddBlue(int blue)
{
    m_blue += blue;
    m_blueTween.Start(m_blueTween.GetX(), 0.0f, static_cast<float>(m_blue), 0.0f, 1.0f, Tween::kLinear);
    return static_cast<int>(m_blueTween.GetX());
}

void InterfaceGame::StartSlotCooldown(int kind, int slot)
{
    m_deckBar->StartCooldown(kind, slot);
}

bool InterfaceGame::IsStageTypeOne() const
{
    return m_stageRecord && m_stageRecord->stageType == 1;
}

void InterfaceGame::SetSlotsBlocked(bool blocked)
{
    m_deckBar->SetBlocked(blocked);
}

bool InterfaceGame::GetFirstArmySlot(VtPoint* centre) const
{
    return m_deckBar->GetFirstArmySlot(centre);
}

bool InterfaceGame::GetReadySkillSlot(VtPoint* centre) const
{
    return m_deckBar->GetReadySkillSlot(centre);
}

int InterfaceGame::GetDeckMode() const
{
    return m_deckBar->GetMode();
}

void InterfaceGame::FlashDamage()
{
    m_damageFlash.Start(1.0f, 0.0f, 0.0f, 0.0f, 0.65f, Tween::kLinear);
}

// The tween's y carries the banner's step and its x the position. The first call starts a
// five-second wait just off the right edge, and a call after that wait slides the banner in. Calls
// in between or later change nothing; StepStageBanner takes it on from there.
void InterfaceGame::AdvanceStageBanner()
{
    const double w = m_screen.width;
    const int step = GetStageBannerStep();
    if (step == 0)
        m_stageBanner.Start(static_cast<float>(w + 501), kBannerWaiting, static_cast<float>(w + 500), kBannerWaiting,
                            5.0f, Tween::kLinear);
    else if (step == kBannerWaiting && !m_stageBanner.IsActive())
        m_stageBanner.Start(m_stageBanner.GetX(), kBannerIn, static_cast<float>(w / 2), kBannerIn, 0.35f,
                            Tween::kLinear);
}

void InterfaceGame::StepStageBanner()
{
    if (m_stageBanner.IsActive())
        return;
    const float x = m_stageBanner.GetX();
    switch (GetStageBannerStep()) {
    case kBannerIn:
        // x stays put and y creeps from 3 to 3.1, which makes the tween a five-second timer.
        m_stageBanner.Start(x, kBannerHolding, x, kBannerHolding + 0.1f, 5.0f, Tween::kLinear);
        break;
    case kBannerHolding:
        m_stageBanner.Start(x, kBannerOut, -500.0f, kBannerOut, 0.35f, Tween::kLinear);
        break;
    case kBannerOut:
        // Step 5 has no case here and none in AdvanceStageBanner, so the banner does not start
        // again.
        m_stageBanner.SetCurrent(x, kBannerDone);
        break;
    default:
        break;
    }
}

// Estimates the score so far from damage and play time. With damage 1000, skill damage 200 and a
// target of 100 seconds, at 50 seconds the bonus is 500 and the estimate 3 * (1000 + 100 + 500) =
// 4800. At 110 seconds it is 2 * 1100 = 2200, and from 120 seconds on 1100.
void InterfaceGame::UpdateRival()
{
    if (!m_stageRecord)
        return;
    UserDataManager* user = UserDataManager::GetInstance();
    const double damage = user->GetBattleDamage();
    const double halfBonus = std::floor(user->GetSkillDamage() * 0.5);
    const double t = StageMapData::GetInstance()->GetPlayTime();
    const double target = m_targetTime;
    double bonus = 0.0;
    int factor = 1;
    // Without a target time the estimate is the plain score.
    if (target > 0 && t < target) {
        bonus = std::floor(damage * (1.0 - t / target));
        factor = 3;
    } else if (target > 0 && t < 1.2 * target) {
        factor = 2;
    }
    ChooseRival(static_cast<int>(factor * (damage + halfBonus + bonus)));
}

void InterfaceGame::DrawRivalBox()
{
    // The box shows only on stages without a time limit, though UpdateRival keeps choosing a rival
    // on the others.
    if (m_timeLimit == -1)
        m_rivalBox.Draw(m_hudSheet, m_screen.width);
}

void InterfaceGame::ShowWaveBanner(int number)
{
    m_waveBanner.Start(number);
    SoundManager::GetInstance()->PlaySound(kSoundWave);
}

// The battle interface's touches: the deck bar first, then the pause menu while the clock
// stands, else the speed button, the revival button, the pause button and the two move zones, which post one walk
// command per hold and the stop when the holding finger lifts; a touch no zone takes goes to the friend portraits.
bool InterfaceGame::HasLivingHero() const
{
    // A missing scene or hero counts as no living hero; the pet revival button relies on this
    // check too.
    const UnitCharacter* hero = m_scene ? m_scene->GetHero() : nullptr;
    return hero && hero->GetHp() > 0;
}

void InterfaceGame::Touch()
{
    // The screen darkens for a later wave's banner and takes no touch meanwhile.
    if (IsWaveBannerRunning() && m_waveBanner.GetWaveNumber() > 1 && !m_pauseMenu->IsPaused())
        return;
    if (!HasLivingHero())
        return;
    // The deck bar is asked before the zones, and a touch it takes goes no further. Infinity mode
    // passes it by.
    if (!m_infinityMode && m_deckBar->Touch())
        return;
    switch (VtTouch_GetLastState()) {
    case VtTouchState_Began:
        TouchBegan();
        break;
    case VtTouchState_Ended:
        TouchEnded();
        break;
    default:
        break;
    }
}

void InterfaceGame::TouchEnded()
{
    for (int slot : SlotsInState(VtTouchState_Ended)) {
        if (slot < kTouchSlots)
            m_touchSlots[slot].held = false;
        const HudTouchZone* zone = HitTest(VtTouch_GetPosition(slot));
        // Only the direction in force can be stopped. If the right half is pressed while the left
        // is held, the right takes over, and lifting the left finger in its own half does not stop
        // the hero.
        if (zone && zone->type == HudTouchZone::kMoveZone && zone->param == m_heldMoveParam) {
            PostCommand(HudCommand::kMove, 0, 0, 0);
            // With -1 no direction is held, so the next press on either half posts a command
            // again.
            m_heldMoveParam = -1;
        }
    }
}

void InterfaceGame::TouchBegan()
{
    const bool clockRunning = TimeManager::GetInstance()->IsRunning();
    for (int slot : SlotsInState(VtTouchState_Began)) {
        const VtPoint position = VtTouch_GetPosition(slot);
        // While the clock stands the touches belong to the pause menu.
        if (!clockRunning) {
            m_pauseMenu->Touch(position);
            continue;
        }
        // Both buttons lie over the left move zone and are therefore asked before HitTest;
        // otherwise a tap on them would also make the hero walk. The speed button has the first
        // say.
        if (slot < kTouchSlots && (TouchSpeedButton(position) || m_petRevival.Touch(position)))
            return;
        const bool held = slot < kTouchSlots && m_touchSlots[slot].held;
        const HudTouchZone* zone = held ? nullptr : HitTest(position);
        // A slot already marked as held skips the zones and the infinity cards, but outside
        // infinity mode it can still reach the friend portraits.
        if (!zone) {
            if (!held)
                m_infinity.Tap(position);
            if (!m_infinityMode)
                m_friendSupport.Touch(position);
            continue;
        }
        if (zone->type == HudTouchZone::kMoveZone) {
            // A second finger on the same half repeats nothing, so one walk command is posted per
            // hold.
            if (zone->param == m_heldMoveParam)
                continue;
            m_heldMoveParam = zone->param;
        }
        PostZone(slot, *zone, position);
    }
}

// The first zone containing the point wins, in the order BuildTouchZones added them; null means
// that none does.
const HudTouchZone* InterfaceGame::HitTest(const VtPoint& point) const
{
    for (const auto& zone : m_zones) {
        if (zone->Contains(point))
            return zone.get();
    }
    return nullptr;
}

void InterfaceGame::PostZone(int slot, const HudTouchZone& zone, const VtPoint& position)
{
    if (slot >= kTouchSlots)
        return;
    if (zone.type == HudTouchZone::kPauseZone) {
        // Only a request: the next Update with the clock running does the pausing.
        m_pauseRequested = true;
        return;
    }
    // Marks the slot as held until TouchEnded clears it. The zone's type goes out as the command's
    // kind, with the side as its parameter.
    m_touchSlots[slot] = TouchSlot{true, zone.type, zone.param, position};
    PostCommand(zone.type, zone.param, zone.x, zone.y);
}
