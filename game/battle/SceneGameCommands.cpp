// The battle's inputs: one battle event and one interface command per playing frame, and
// the line of pickup notices.

#include "game/battle/SceneGame.h"
#include "game/battle/hud/InterfaceGame.h"
#include "game/foundation/managers/OnedayMissionProcess.h"
#include "game/foundation/maps/StageMapData.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/resources/SoundId.h"
#include "game/foundation/resources/SoundManager.h"
#include "game/foundation/ui/ActivityIndicator.h"
#include "game/foundation/ui/TimeManager.h"
#include "game/foundation/ui/Tween.h"
#include "game/units/UnitCharacter.h"
#include "game/units/UnitManaFly.h"
#include "game/units/UnitWaveEffect.h"
#include "game/units/states/StateMoveWalk.h"
#include "game/units/states/StateReady.h"

namespace {

constexpr int kWaveEvent = 2;
constexpr int kSummonEvent = 3;
constexpr int kSkillEvent = 4;
constexpr int kManaOrbEvent = 5;
constexpr int kOrbLayer = 3;
constexpr int kSummonMission = 5;
constexpr int kStrikePose = 4;
constexpr int kWalkRight = 2;
constexpr int kWalkLeft = 1;
constexpr int kStand = 0;
constexpr double kNoticeSeconds = 3.0;

} // namespace

void SceneGame::DispatchCommands()
{
    // Both inputs are taken before the phase is tested, so an event or a command that arrives in
    // the intro is thrown away and doesn't fire late once the fighting starts.
    const bool hasEvent = EventQueue::GetInstance()->Pop(&m_event);
    const HudCommand* command = m_hud->TakeCommand();
    if (m_phase < kFighting)
        return;
    if (hasEvent)
        HandleBattleEvent(m_event);
    if (command) {
        switch (command->type) {
        case HudCommand::kMove:
            MoveHero(command->param);
            break;
        case HudCommand::kQuit:
            StageMapData::GetInstance()->Clear();
            LeaveBattle(kLobbyScene);
            ActivityIndicator::GetInstance()->Show();
            break;
        case HudCommand::kRetry: {
            StageMapData* map = StageMapData::GetInstance();
            // The map is loaded again before LeaveBattle, which may change the scene at once when
            // no skill was used.
            map->LoadMap(map->GetWorld(), map->GetStage());
            LeaveBattle(kBattleScene);
            break;
        }
        default:
            break;
        }
    }
    AdvanceNotices();
}

void SceneGame::MoveHero(int param)
{
    // A command refused here is dropped, not kept for later: a hero struck while told to stop
    // needs a new command afterwards.
    if (!m_hero || m_hero->GetHp() <= 0 || m_hero->GetAnimation() == kStrikePose)
        return;
    SoundManager* sound = SoundManager::GetInstance();
    if (param == kWalkRight || param == kWalkLeft) {
        m_hero->SetDirection(param == kWalkRight ? 1 : 0);
        m_hero->GetFSM()->ChangeState(StateMoveWalk::Instance());
        // Stopping first restarts the walking sound on a repeated move, so a second copy doesn't
        // play over the first.
        sound->StopSound(m_heroMoveSound);
        sound->PlaySound(m_heroMoveSound);
    } else if (param == kStand) {
        m_hero->GetFSM()->ChangeState(StateReady::Instance());
        sound->StopSound(m_heroMoveSound);
    }
}

void SceneGame::HandleBattleEvent(const BattleEvent& event)
{
    switch (event.type) {
    case kWaveEvent:
        // While an effect is still held, a further wave event makes no second one and just plays
        // the sound.
        if (!m_extraUnit)
            m_extraUnit = std::make_unique<UnitWaveEffect>(this, m_unitSprite, 0);
        SoundManager::GetInstance()->PlaySound(kSoundWave);
        break;
    case kSummonEvent:
        // The mission counts a unit that really came, as the call gives null when the mana is
        // short. The mask strips the deck slot: code 37 is slot 2 and army 5, so 5 is counted.
        if (SummonArmyUnit(event.p1, event.p2, false, true) && !m_infinityMode)
            OnedayMissionProcess::GetInstance()->AddProgress(kSummonMission, event.p1 & 15, 1);
        break;
    case kSkillEvent:
        UseHeroSkill(event.p1);
        break;
    case kManaOrbEvent:
        // The mana travels in one byte, so m_orbMana must stay within 0 to 255.
        AddObject(kOrbLayer, new UnitManaFly(this, m_backgroundSprite, VtPoint::Make(event.p1, event.p2),
                                             static_cast<uint8_t>(m_orbMana)));
        break;
    default:
        break;
    }
}

void SceneGame::CollectDrop(const ItemData* item, int blue)
{
    UserDataManager* user = UserDataManager::GetInstance();
    if (blue > 0) {
        m_hud->AddBlue(blue);
        user->AddBattleBlue(blue);
    }
    if (!item)
        return;
    user->AddIncomingItem(*item);
    PickupNotice notice;
    notice.item = *item;
    // This end time holds for a notice that is the head at once. One that waits in line gets a new
    // end time from AdvanceNotices when its turn comes.
    notice.endTime = TimeManager::GetInstance()->GetTotalTime() + kNoticeSeconds;
    m_notices.push_back(notice);
    // A size of 1 means the line was empty before the push, so no later call would start this
    // slide.
    if (m_notices.size() == 1)
        StartNotice(&m_notices.front());
}

void SceneGame::StartNotice(PickupNotice* notice)
{
    // The slide's x is an angle from 0 to 180 degrees; DrawNotice uses its sine to swell the
    // notice and bring it back to size.
    notice->slide.Start(0.0f, 0.0f, 180.0f, 0.0f, 0.2f, Tween::kLinear);
}

// The head shows for 3 s from the moment it reached the head; then the next one slides in.
void SceneGame::AdvanceNotices()
{
    if (m_notices.empty())
        return;
    m_notices.front().slide.Update();
    const double now = TimeManager::GetInstance()->GetTotalTime();
    if (now <= m_notices.front().endTime)
        return;
    // The popped notice may have been the last one, so the line is tested again before front() is
    // used.
    m_notices.pop_front();
    if (m_notices.empty())
        return;
    m_notices.front().endTime = now + kNoticeSeconds;
    StartNotice(&m_notices.front());
}
