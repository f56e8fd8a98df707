/*
 * Plays a scripted movie by working through a queue of flow items, with at most one leaving it per
 * update. The first update loads the script and sounds; later ones advance the running slots and
 * delayed sounds, then hand the head item to RunItem once m_nextFlowTime has passed. Items fill
 * slots, caption and credit state, which the drawing code reads. When the queue and the credit
 * roll are both done, or skip is clicked, the general sounds are loaded and Finish stops the movie
 * and may change the scene.
 */
#include "game/startup/CutScene.h"

#include "engine/platform/device/VtDevice.h"
#include "engine/platform/input/VtTouch.h"
#include "engine/platform/system/VtDebug.h"
#include "game/foundation/maps/StageMapData.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/resources/SoundManager.h"
#include "game/foundation/ui/ActivityIndicator.h"
#include "game/foundation/ui/ButtonObject.h"
#include "game/foundation/ui/MoneyManager.h"
#include "game/foundation/ui/TimeManager.h"
#include "game/foundation/ui/Tween.h"

#include <utility>

namespace {

constexpr int kFinishCount = 140;
constexpr int kFirstBattle = 3;
constexpr int kLobby = 4;
constexpr float kMoveSeconds = 0.75f;
constexpr float kCaptionAngle = 90.0f;
constexpr int kFadeEasing = 1;
constexpr float kHeldScale = 4.0f;
constexpr double kSkipButtonSize = 70.0;

} // namespace

CutScene::CutScene() : Scene(1)
{
    m_screen = VtDevice_GetScreenRect();
    MoneyManager::GetInstance()->SetDisplayMask(0);
}

CutScene::~CutScene()
{
    // A held finger leaves the time scale at four. Setting it back here keeps the game from
    // running fast when the movie goes away before the finger lifts.
    TimeManager::GetInstance()->StartTimeScale(1.0f, 1.0f, 0.0, 0);
}

void CutScene::CreateSkipButton()
{
    // The button is also a mode switch: with it present, Finish changes no scene and leaves what
    // follows to the owner.
    if (m_skipButton)
        return;
    m_skipButton = std::make_unique<ButtonObject>();
    m_skipButton->Create(0.0, 0.0, kSkipButtonSize, kSkipButtonSize);
}

void CutScene::Update()
{
    if (!m_running)
        return;
    if (m_finishing) {
        Finish();
        return;
    }
    if (!m_loaded) {
        // Set before the reading, so loading is tried once. A script that yields no items leads to
        // the finishing step on the next update.
        m_loaded = true;
        m_firstBattle = RequestedScene == kOpening && UserDataManager::GetInstance()->GetWorldClearBits(0) == 0;
        ReadScript();
        SoundManager::GetInstance()->LoadSoundGroup(RequestedScene == kEnding ? "ENDING_SOUND" : "OPENING_SOUND");
        return;
    }
    const bool skipped = m_skipButton && m_skipButton->IsClicked();
    // The last item leaves the queue as soon as it is started, so its wait does not prolong the
    // movie. A black fade is different: it stays at the head until its wait is over. Rolling
    // credits also keep the movie going with an empty queue.
    if (!skipped && (!m_flows.empty() || m_creditRoll.IsActive())) {
        m_creditRoll.Update();
        RunFlow();
        return;
    }
    m_finishing = true;
    m_finishCounter = 0;
    SoundManager::GetInstance()->LoadSoundGroup("ALL_SOUND");
}

// Two updates: the first only counts, the second ends the movie.
void CutScene::Finish()
{
    if (m_finishCounter < kFinishCount) {
        m_finishCounter = kFinishCount;
        return;
    }
    m_running = false;
    m_finishing = false;
    ChangeSceneCallback changeScene = GetChangeSceneCallback();
    if (m_skipButton || !changeScene)
        return;
    if (m_firstBattle) {
        // The map is loaded before the scene change that uses it.
        if (!StageMapData::GetInstance()->LoadMap(0, 0))
            VtDebug_Log("CutScene : the first battle's map did not load");
        changeScene(kFirstBattle, this);
    } else if (m_returnToLobby) {
        changeScene(kLobby, this);
        ActivityIndicator::GetInstance()->Show();
    }
}

void CutScene::RunFlow()
{
    const double now = TimeManager::Now();
    // Slots and delayed sounds advance even while the queue is held back by a wait.
    for (CutSceneSlot& slot : m_slots) {
        if (!slot.active)
            continue;
        slot.fade.Update();
        slot.move.Update();
    }
    for (CutSceneSoundSlot& sound : m_sounds) {
        if (sound.active && now >= sound.playTime) {
            sound.active = false;
            SoundManager::GetInstance()->PlaySound(sound.sound);
        }
    }
    // The empty test protects front(), as this also runs while just the credits are rolling.
    if (m_flows.empty() || now <= m_nextFlowTime)
        return;
    if (RunItem(m_flows.front().get(), now))
        m_flows.pop_front();
}

bool CutScene::RunItem(CutSceneFlow* flow, double now)
{
    switch (flow->type) {
    case CutSceneFlow::kAnimation:
        StartAnimation(*flow, now);
        return true;
    case CutSceneFlow::kSound:
        StartSound(*flow, now);
        return true;
    case CutSceneFlow::kWait:
        m_nextFlowTime = now + flow->wait;
        return true;
    case CutSceneFlow::kBlackFade:
        // Zero means the fade has not started. The first pass starts it and keeps the item; with a
        // start at 10 and a wait of 2, passes up to 12 hold it, and the next one clears the slots,
        // the black one included.
        if (flow->fadeEndTime == 0.0) {
            StartBlackFade(flow, now);
            return false;
        }
        if (now <= flow->fadeEndTime)
            return false;
        ClearSlots();
        return true;
    case CutSceneFlow::kCredits:
        ReadCredit();
        return true;
    case CutSceneFlow::kCaption:
        m_captionText = flow->text;
        m_caption.Start(0.0f, 0.0f, kCaptionAngle, 0.0f, kCaptionSeconds, Tween::kLinear);
        // The wait counts from when the caption is flat: started at 5 with a wait of 3, it begins
        // to turn away at 8.75. m_nextFlowTime is left alone, so the queue goes on meanwhile.
        m_captionHideTime = now + flow->wait + kCaptionSeconds;
        return true;
    case CutSceneFlow::kMarker:
        return true;
    default:
        // An unknown type counts as done, otherwise it would block the queue.
        VtDebug_Log("CutScene : flow type %d skipped", flow->type);
        return true;
    }
}

// The first free slot takes the animation; it moves in from half a screen away (or shows
// at the centre at once) and holds its first frame while it fades.
void CutScene::StartAnimation(const CutSceneFlow& flow, double now)
{
    CutSceneSlot* slot = nullptr;
    for (CutSceneSlot& candidate : m_slots) {
        if (!candidate.active) {
            slot = &candidate;
            break;
        }
    }
    // With all six slots taken, the animation is dropped together with its wait.
    if (!slot)
        return;
    slot->active = true;
    slot->animation = flow.animation;
    const float width = static_cast<float>(m_screen.width);
    const float height = static_cast<float>(m_screen.height);
    const float centreX = width / 2;
    const float centreY = height / 2;
    slot->move = Tween();
    // Types 1 to 4 enter from the left, top, right and bottom. On a screen 480 wide, type 1 runs
    // from -240 to 240 and type 3 from 720 to 240.
    switch (flow.moveType) {
    case 1:
        slot->move.Start(-width / 2, centreY, centreX, centreY, kMoveSeconds, Tween::kLinear);
        break;
    case 2:
        slot->move.Start(centreX, -height / 2, centreX, centreY, kMoveSeconds, Tween::kLinear);
        break;
    case 3:
        slot->move.Start(width * 1.5f, centreY, centreX, centreY, kMoveSeconds, Tween::kLinear);
        break;
    case 4:
        slot->move.Start(centreX, height * 1.5f, centreX, centreY, kMoveSeconds, Tween::kLinear);
        break;
    default:
        slot->move.SetCurrent(centreX, centreY);
        break;
    }
    slot->fade = Tween();
    if (flow.fadeType == 1)
        slot->fade.Start(0.0f, 0.0f, 1.0f, 1.0f, flow.fadeTime, kFadeEasing);
    else if (flow.fadeType == 2)
        slot->fade.Start(1.0f, 1.0f, 0.0f, 0.0f, flow.fadeTime, kFadeEasing);
    else
        slot->fade.SetCurrent(1.0, 1.0);
    // The start lies ahead by the fade time, whatever the fade type, but the wait counts from now:
    // a fade of 1 and a wait of 3 leave 2 seconds of motion before the next item.
    slot->startTime = now + flow.fadeTime;
    m_nextFlowTime = now + flow.wait;
}

// A black screen fades in; the item stays at the head until its wait has passed.
void CutScene::StartBlackFade(CutSceneFlow* flow, double now)
{
    // Set before a slot is looked for, so the item still ends on time when none is free.
    flow->fadeEndTime = now + flow->wait;
    for (CutSceneSlot& slot : m_slots) {
        if (slot.active)
            continue;
        slot.active = true;
        // DrawSlots paints a negative animation as plain black. Slots fill from the front and are
        // emptied together, so this one comes after those in use and covers them.
        slot.animation = -1;
        slot.startTime = now;
        slot.move = Tween();
        slot.fade = Tween();
        slot.fade.Start(0.0f, 0.0f, 1.0f, 1.0f, flow->fadeTime, kFadeEasing);
        return;
    }
}

void CutScene::StartSound(const CutSceneFlow& flow, double now)
{
    // A delayed sound is started whatever its play flag says; the flag counts only without a
    // delay. With no free sound slot, it is dropped.
    if (flow.soundDelay > 0.0f) {
        for (CutSceneSoundSlot& sound : m_sounds) {
            if (sound.active)
                continue;
            sound.active = true;
            sound.sound = flow.sound;
            sound.playTime = now + flow.soundDelay;
            return;
        }
        return;
    }
    if (flow.play == 1)
        SoundManager::GetInstance()->PlaySound(flow.sound);
    else if (flow.play == 0)
        SoundManager::GetInstance()->StopSound(flow.sound);
}

void CutScene::ClearSlots()
{
    for (CutSceneSlot& slot : m_slots)
        slot = CutSceneSlot();
    // Delayed sounds that have not played yet are lost here too.
    for (CutSceneSoundSlot& sound : m_sounds)
        sound = CutSceneSoundSlot();
}

// The first finger speeds the movie up four times while it is down.
void CutScene::Touch(int /*flag*/)
{
    if (!m_running)
        return;
    const VtTouchInfo* first = VtTouch_GetInfo(0);
    // A missing touch counts as free and, like a moving one, leaves the time scale as it is.
    const int state = first ? first->state : VtTouchState_Free;
    TimeManager* time = TimeManager::GetInstance();
    if (state == VtTouchState_Began)
        time->StartTimeScale(1.0f, kHeldScale, 0.0, 0);
    else if (state == VtTouchState_Ended || state == VtTouchState_Cancelled)
        time->StartTimeScale(kHeldScale, 1.0f, 0.0, 0);
    if (m_skipButton)
        m_skipButton->Touch();
}
