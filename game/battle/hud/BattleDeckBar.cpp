/*
 * Lays out six deck slots beside a switch button and passes mana, touches and cooldown orders on
 * to them. Touch gathers the new touch points, and TouchAt offers each to the switch button and
 * then to the slots, in a different order during the tutorial's skill step. TrySwitch changes
 * m_mode at once, while the slots turn over later, one after another. Update runs the slots before
 * it asks whether a skill is ready; the answer drives m_bounce, from which Draw takes the height
 * and opacity of the small skill icons.
 */
#include "game/battle/hud/BattleDeckBar.h"

#include "engine/platform/device/VtDevice.h"
#include "engine/platform/input/VtTouch.h"
#include "engine/sprite/VtSpriteNSymbol.h"
#include "game/foundation/managers/TutorialManager.h"
#include "game/foundation/player/PlayerValues.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/resources/SoundId.h"
#include "game/foundation/resources/SoundManager.h"
#include "game/foundation/resources/SpriteDataManager.h"
#include "game/foundation/resources/SpriteDataManagerAtlas.h"
#include "game/foundation/resources/SpriteSheet.h"
#include "game/foundation/ui/TimeManager.h"

#include <cmath>
#include <utility>

namespace {

constexpr int kSwitchFrame = 15;
constexpr int kSlotFrame = 46;
constexpr int kTutorialOpenSlots = 4;
constexpr int kMostBeganTouches = 5;
constexpr float kSwitchSeconds = 0.45f;
constexpr double kSwitchLabelDelay = 1.0;
constexpr int kSmallSkillIcons[11] = {121, 122, 123, 124, 125, 126, 127, 128, 167, 168, 169};
constexpr float kDegrees = 3.14159265f / 180.0f;

VtRect SymbolRect(const SpriteDataManager* sheet, int symbol)
{
    const VtSpriteNSymbol* record = sheet ? sheet->GetSymbol(symbol) : nullptr;
    return record ? record->sourceRect : VtRect{};
}

} // namespace

BattleDeckBar::BattleDeckBar()
{
    m_sheet = SpriteDataManagerAtlas::GetInstance()->Get(kSheetInGameUi);
    m_bounce.SetCurrent(0.0, 1.0);
    const VtRect screen = VtDevice_GetScreenRect();
    const VtRect button = SymbolRect(m_sheet, kSwitchFrame);
    // The slots start where the button ends, and the touch area leaves out the button's right-hand
    // part. With a button 100 wide and a frame 80 wide, m_anchorX is 55, the touch area runs from
    // 0 to 85, and slot 0 is centred at 145 with its left edge at 105.
    m_anchorX = static_cast<float>(button.width / 2 + 5);
    m_anchorY = static_cast<float>(screen.height - button.height / 2);
    m_switchRect = VtRect{0.0, m_anchorY - button.height / 2, 0.85 * button.width, button.height};
    const VtRect frame = SymbolRect(m_sheet, kSlotFrame);
    const VtPoint origin{m_anchorX + button.width / 2 + frame.width / 2, m_anchorY};
    const int open = TutorialManager::IsTutorialStage() ? kTutorialOpenSlots
                                                        : UserDataManager::GetInstance()->GetPlayerValues()->deckCount;
    // All six slots are built even when fewer are open; the others are locked, so each index below
    // kSlotCount is valid in m_slots.
    for (int i = 0; i < kSlotCount; ++i)
        m_slots.push_back(std::make_unique<BattleDeckSlot>(m_sheet, i, origin, frame.width, frame.height, i < open));
}

BattleDeckBar::~BattleDeckBar() = default;

void BattleDeckBar::Update(int mana)
{
    m_bounce.Update();
    m_switchTween.Update();
    for (const std::unique_ptr<BattleDeckSlot>& slot : m_slots)
        slot->Update(mana);
    if (!HasReadySkill()) {
        // With y at 0, the next ready skill starts with the hop instead of the pause.
        m_bounce.SetCurrent(0.0, 0.0);
        return;
    }
    if (m_bounce.IsActive())
        return;
    // The y value tells which phase has ended. At 1 a pause of 2.5 seconds follows with x held at
    // 0; otherwise a hop of 1.5 seconds, in which x runs from 0 to 179 degrees and y climbs back
    // to 1, so the two alternate.
    if (m_bounce.GetY() >= 1.0f)
        m_bounce.Start(0.0f, 1.0f, 0.0f, 0.0f, 2.5f, 0);
    else
        m_bounce.Start(0.0f, 0.0f, 179.0f, 1.0f, 1.5f, 0);
}

bool BattleDeckBar::HasReadySkill() const
{
    for (const std::unique_ptr<BattleDeckSlot>& slot : m_slots) {
        if (slot->HasReadySkill())
            return true;
    }
    return false;
}

bool BattleDeckBar::AnyFlipping() const
{
    for (const std::unique_ptr<BattleDeckSlot>& slot : m_slots) {
        if (slot->IsFlipping())
            return true;
    }
    return false;
}

bool BattleDeckBar::Touch()
{
    if (!TimeManager::GetInstance()->IsRunning() || VtTouch_GetLastState() != VtTouchState_Began ||
        VtTouch_CountInState(VtTouchState_Began) >= kMostBeganTouches)
        return false;
    std::vector<VtPoint> points;
    // The search position is kept inside the touch functions, so the points are collected before
    // any of them is handled.
    for (int slot = VtTouch_FindFirst(VtTouchState_Began); !VtTouch_IsEnd(); slot = VtTouch_FindNext())
        points.push_back(VtTouch_GetPosition(slot));
    bool taken = false;
    // TouchAt stands first so that it runs for every point; the other way round, a taken touch
    // would keep the later ones from being handled.
    for (const VtPoint& point : points)
        taken = TouchAt(point) || taken;
    return taken;
}

bool BattleDeckBar::TouchAt(const VtPoint& point)
{
    TutorialManager* tutorial = TutorialManager::GetInstance();
    const bool skillStep = tutorial->GetStepFlag() && tutorial->GetSkillStepFlag();
    if (skillStep && m_mode == kSkillSide) {
        for (const std::unique_ptr<BattleDeckSlot>& slot : m_slots) {
            // In the skill step a ready slot comes before the switch button, and taking the touch
            // ends the step.
            if (slot->HasReadySkill() && slot->Touch(point)) {
                tutorial->SetStepFlag(false);
                return true;
            }
        }
    }
    if (TrySwitch(point))
        return true;
    if (skillStep)
        return false;
    for (const std::unique_ptr<BattleDeckSlot>& slot : m_slots) {
        if (slot->Touch(point))
            return true;
    }
    return false;
}

bool BattleDeckBar::TrySwitch(const VtPoint& point)
{
    if (!VtRect::IsPointInsideHalfOpen(m_switchRect, point) || TutorialManager::IsTutorialStage() || AnyFlipping())
        return false;
    m_switchTime = TimeManager::Now();
    m_mode = 1 - m_mode;
    m_switchTween.Start(m_switchTween.GetX(), 0.0f, m_mode == kSkillSide ? 90.0f : 0.0f, 0.0f, kSwitchSeconds, 0);
    std::swap(m_armyLabel, m_skillLabel);
    for (const std::unique_ptr<BattleDeckSlot>& slot : m_slots)
        slot->BeginFlip(m_mode);
    SoundManager* sound = SoundManager::GetInstance();
    sound->StopSound(kSoundSwitch);
    sound->PlaySound(kSoundSwitch);
    return true;
}

void BattleDeckBar::StartCooldown(int kind, int slot)
{
    if (slot >= 0 && slot < kSlotCount)
        m_slots[static_cast<size_t>(slot)]->StartCooldown(kind);
}

void BattleDeckBar::ResetCooldown(int kind, int slot)
{
    if (slot >= 0 && slot < kSlotCount)
        m_slots[static_cast<size_t>(slot)]->ResetCooldown(kind);
}

void BattleDeckBar::SetBlocked(bool blocked)
{
    for (const std::unique_ptr<BattleDeckSlot>& slot : m_slots)
        slot->SetBlocked(blocked);
}

bool BattleDeckBar::GetFirstArmySlot(VtPoint* centre) const
{
    for (const std::unique_ptr<BattleDeckSlot>& slot : m_slots) {
        // The search ends at the first slot holding unit 0, so centre can be filled in although
        // the result is false. It stays untouched when no slot holds that unit.
        if (slot->GetArmyId() == 0) {
            *centre = slot->GetCentre();
            return slot->IsArmyReady();
        }
    }
    return false;
}

bool BattleDeckBar::GetReadySkillSlot(VtPoint* centre) const
{
    for (const std::unique_ptr<BattleDeckSlot>& slot : m_slots) {
        if (slot->HasReadySkill()) {
            *centre = slot->GetCentre();
            return true;
        }
    }
    return false;
}

void BattleDeckBar::Draw() const
{
    if (!m_sheet)
        return;
    const double sinceSwitch = TimeManager::Now() - m_switchTime;
    const int animation = sinceSwitch > kSwitchLabelDelay ? m_mode + 2 : m_mode;
    m_sheet->DrawAnimation(animation, sinceSwitch, 0.0, m_anchorX, m_anchorY, 0.0, 0.0, 0.0, 1.0, 1.0, 1.0, 0);
    if (m_mode == kArmySide || m_switchTween.IsActive()) {
        // The sine lifts and fades the icons together: at 90 degrees they are 20 higher and
        // opaque, and at 0, during the pause, they are invisible.
        const double lift = std::sin(m_bounce.GetX() * kDegrees);
        int shown = 0;
        for (const std::unique_ptr<BattleDeckSlot>& slot : m_slots) {
            if (!slot->HasReadySkill())
                continue;
            // Slots without a ready skill leave no gap: if slots 1 and 4 are ready, their icons
            // stand at x 140 and 180.
            m_sheet->DrawSymbol(kSmallSkillIcons[slot->GetSkillId() % 11], 140.0 + 40.0 * shown,
                                m_anchorY - 50.0 - 20.0 * lift, 0.0, 0.0, m_switchTween.GetX(), lift, 0);
            ++shown;
        }
    }
    for (const std::unique_ptr<BattleDeckSlot>& slot : m_slots)
        slot->Draw();
}
