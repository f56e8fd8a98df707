/*
 * Keeps the menu's buttons in a map keyed by id, where the id normally doubles as the number of
 * the animation that pictures the button. Init fills the map, and badges, cost, marks and click
 * polling all look their button up in it, so a button that was not built simply drops out of each
 * of them. Draw does more than paint: it recounts the badges and advances the floating cost, so
 * both stand still while it is not called. The cost also needs SetStage to have named a stage the
 * stage table knows.
 */
#include "game/lobby/menu/MainMenu.h"

#include "engine/graphics/Vtgraphic.h"
#include "engine/platform/device/VtDevice.h"
#include "game/foundation/managers/AchievementManager.h"
#include "game/foundation/player/ItemData.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/resources/SpriteDataManager.h"
#include "game/foundation/resources/SpriteDataManagerAtlas.h"
#include "game/foundation/resources/SpriteSheet.h"
#include "game/foundation/tables/StageRecord.h"
#include "game/foundation/tables/StageTable.h"
#include "game/foundation/ui/ButtonObject.h"
#include "game/foundation/ui/NumberFont.h"
#include "game/foundation/ui/TimeManager.h"

#include <cstdio>

namespace {

constexpr int kFirstSizedAnimation = 2;
constexpr int kSizedAnimations = 5;
// Both limits are exclusive: the ids run from 2 to 6 with extras and from 2 to 4 without, and id 2
// is then replaced by the menu's kind.
constexpr int kLastWithExtras = 7;
constexpr int kLastWithoutExtras = 5;
constexpr int kBadgeFont = 1;
constexpr int kCostFont = 1;
constexpr int kFloatingCostFont = 4;
constexpr double kScale = 0.9;
constexpr double kHeldButtonScale = 1.0;
constexpr uint8_t kNewItemBit = 1;

} // namespace

// Constructor and destructor are defined here because ButtonObject is only forward-declared in the
// header, and destroying the map needs the complete type.
MainMenu::MainMenu() = default;

MainMenu::~MainMenu()
{
    Release();
}

bool MainMenu::Init(float centreY, int kind, bool extras)
{
    m_kind = kind == kStageSelectButton || kind == kStartButton ? kind : kStageInfoButton;
    m_sheet = SpriteDataManagerAtlas::GetInstance()->Get(kSheetLobbyButton);
    // A missing sheet still counts as success. The menu then has no buttons, Draw returns at once
    // and clicks read as false.
    if (!m_sheet)
        return true;
    int total = 0;
    // All five heights are summed whether or not there are extras, so the column starts at the
    // same height in both layouts. The total drops its fraction at each step.
    for (int animation = kFirstSizedAnimation; animation < kFirstSizedAnimation + kSizedAnimations; ++animation)
        total = static_cast<int>(static_cast<double>(total) + m_sheet->GetAnimationFrameRect(animation, 0, 0).height);
    const int last = extras ? kLastWithExtras : kLastWithoutExtras;
    double y = centreY - total / 2;
    const double screenWidth = VtDevice_GetScreenRect().width;
    for (int i = kFirstSizedAnimation; i < last; ++i) {
        // The first slot takes the menu's kind as its id, so the map holds just one of the ids 0,
        // 1 and 2.
        const int id = i == kFirstSizedAnimation ? m_kind : i;
        const VtRect frame = m_sheet->GetAnimationFrameRect(static_cast<uint8_t>(id), 0, 0);
        auto button = std::make_unique<ButtonObject>();
        // The picture is drawn at 0.9 of its size, so the button moves right by half of the
        // missing tenth, less 2. A frame 200 wide starts 192 from the right edge: 200 - 10 + 2.
        button->Create(screenWidth - frame.width + (frame.width * 0.1) / 2 - 2, y, frame.width, frame.height, true);
        m_buttons[id] = std::move(button);
        y += frame.height;
    }
    if (extras)
        m_rewardCount = CountRewardsToCollect();
    m_newItemCount = CountNewItems();
    return true;
}

void MainMenu::Release()
{
    // Clearing the map makes a repeated call harmless, which matters because the destructor calls
    // this again after an explicit Release.
    for (auto& entry : m_buttons)
        entry.second->Release();
    m_buttons.clear();
    m_costTween.reset();
}

bool MainMenu::Touch()
{
    for (auto& entry : m_buttons) {
        if (entry.second->Touch())
            return true;
    }
    return false;
}

bool MainMenu::IsButtonClicked(int id)
{
    ButtonObject* button = GetButton(id);
    return button && button->IsClicked();
}

ButtonObject* MainMenu::GetButton(int id) const
{
    // Uses find and not the index operator, which would insert a null button for an unknown id
    // that Draw, Touch and Release would then dereference.
    const auto found = m_buttons.find(id);
    return found == m_buttons.end() ? nullptr : found->second.get();
}

void MainMenu::SetStage(int world, int stage)
{
    m_world = world;
    m_stage = stage;
}

void MainMenu::StartCostAnimation()
{
    m_costTween = std::make_unique<Tween>();
    // Only y moves, from 0 to 50. DrawCost uses it both as the rise of the text and, divided by
    // the end value, as its fade.
    m_costTween->Start(0.0f, 0.0f, 0.0f, 50.0f, 0.8f, 0);
}

int MainMenu::CountNewItems()
{
    UserDataManager* player = UserDataManager::GetInstance();
    int count = 0;
    for (int kind = 0; kind < UserDataManager::kItemKinds; ++kind) {
        for (int n = 0; n < player->GetItemCountOfKind(kind); ++n) {
            const ItemData* item = player->GetItem(kind, n);
            if (item && (item->newFlag & kNewItemBit))
                ++count;
        }
    }
    return count;
}

int MainMenu::CountRewardsToCollect()
{
    int count = 0;
    for (int id = 0; id < AchievementManager::kMaximumIds; ++id) {
        const AchievementDefinition* achievement = AchievementManager::GetInstance()->GetAchievement(id);
        if (achievement && achievement->completed && !achievement->rewarded)
            ++count;
    }
    return count;
}

// The tests run from weakest to strongest and a later match replaces an earlier one. Bits 0 to 9
// give 75, bits 11 to 20 give 91 and bits 30 to 39 give 94, so a mask of 0x801 (bits 0 and 11)
// yields 91.
int MainMenu::EventMarkAnimation(uint64_t mask)
{
    const uint32_t low = static_cast<uint32_t>(mask);
    const uint32_t high = static_cast<uint32_t>(mask >> 32);
    int animation = 0;
    if (low & 0x3FFu)
        animation = 75;
    if (low & 0x1FF800u)
        animation = 91;
    if ((high & 0xFFu) || (low & 0xC0000000u))
        animation = 94;
    return animation;
}

double MainMenu::ButtonScale(const ButtonObject& button)
{
    return button.IsDown() ? kHeldButtonScale : kScale;
}

void MainMenu::Draw()
{
    if (!m_sheet)
        return;
    m_newItemCount = CountNewItems();
    // The achievements are scanned only when there is a button to carry the badge.
    if (GetButton(kAchievementsButton))
        m_rewardCount = CountRewardsToCollect();
    for (auto& entry : m_buttons)
        DrawButton(entry.first, *entry.second);
    DrawBadge(kAchievementsButton, m_rewardCount);
    DrawBadge(kEquipmentButton, m_newItemCount);
    DrawCost();
    // Marks appear only on a menu whose first button is stage selection.
    if (!GetButton(kStageInfoButton) && !GetButton(kStartButton))
        DrawEventMarks();
}

void MainMenu::DrawButton(int id, ButtonObject& button) const
{
    button.Draw();
    const int animation = id == kStageSelectButton && m_alternateLook ? kAlternateAnimation : id;
    const VtRect frame = m_sheet->GetAnimationFrameRect(static_cast<uint8_t>(animation), 0, 0);
    const VtRect rect = button.GetRect();
    const double scale = ButtonScale(button);
    // The frame's own offset is subtracted so that the picture lands on the button's rectangle.
    m_sheet->DrawAnimation(animation, TimeManager::GetInstance()->GetTotalTime(), 0.0, rect.x - frame.x,
                           rect.y - frame.y, 0.0, 0.0, 0.0, scale, scale, 1.0, 0);
}

void MainMenu::DrawBadge(int id, int count) const
{
    const ButtonObject* button = GetButton(id);
    if (count <= 0 || !button)
        return;
    const VtRect rect = button->GetRect();
    const double scale = ButtonScale(*button);
    // The badge follows the pressed look: on a button 200 wide it sits 20 in from the left edge at
    // scale 0.9, and right on the corner while the button is held at 1.0.
    const double x = rect.x + rect.width * (1.0 - scale);
    const double y = rect.y + rect.height * (1.0 - scale);
    m_sheet->DrawAnimation(kBadgeAnimation, 0.0, 0.0, x, y, 0.0, 0.0, 0.0, 1.0, 1.0, 1.0, 0);
    NumberFont::GetInstance()->DrawNumber(kBadgeFont, NumberFont::kAlignCentre, static_cast<float>(x),
                                          static_cast<float>(y), count, NumberFont::kMiddle);
}

void MainMenu::DrawCost()
{
    const ButtonObject* button = GetButton(kStartButton);
    if (m_world < 0 || m_stage < 0 || !button)
        return;
    const StageRecord* stage = StageTable::GetInstance()->FindStage(m_world, m_stage);
    if (!stage)
        return;
    const VtRect rect = button->GetRect();
    const float x = static_cast<float>(rect.x + rect.width / 2 + 15);
    const float y = static_cast<float>(rect.y + rect.height / 2 + 22);
    NumberFont::GetInstance()->DrawNumber(kCostFont, NumberFont::kAlignCentre, x, y, stage->soulCost,
                                          NumberFont::kMiddle);
    if (!m_costTween)
        return;
    m_costTween->Update();
    char text[16];
    // The cost becomes an int before it is negated, so the sign is applied in int and the value
    // matches %d.
    std::snprintf(text, sizeof text, "%d", -static_cast<int>(stage->soulCost));
    Vtgraphic_State_Push();
    // Opacity falls as the text rises: at y 25 of 50 it is 0.5, and at 50 the text is invisible.
    // The pushed state keeps this alpha from reaching later drawing.
    Vtgraphic_Alpha_Set(1.0 - m_costTween->GetY() / m_costTween->GetEnd().y);
    NumberFont::GetInstance()->DrawString(kFloatingCostFont, NumberFont::kAlignCentre, x + m_costTween->GetX(),
                                          y - m_costTween->GetY(), text, NumberFont::kMiddle);
    Vtgraphic_State_Pop();
}

void MainMenu::DrawEventMarks() const
{
    const uint64_t mask = UserDataManager::GetInstance()->GetEventBits();
    const uint32_t low = static_cast<uint32_t>(mask);
    const uint32_t high = static_cast<uint32_t>(mask >> 32);
    const int animation = EventMarkAnimation(mask);
    // Each button answers to one bit from each of the three groups in EventMarkAnimation: the
    // first button to 0, 11 and 30, equipment to 1, 12 and 31, and so on. The animation comes from
    // the whole mask, so all marks shown together look the same.
    if (low & 0x40000801u)
        DrawEventMark(m_kind, animation);
    if (low & 0x80001002u)
        DrawEventMark(kEquipmentButton, animation);
    if ((low & 0x2004u) || (high & 1u))
        DrawEventMark(kShopButton, animation);
    if ((low & 0x4008u) || (high & 2u))
        DrawEventMark(kAchievementsButton, animation);
    if ((low & 0x8010u) || (high & 4u))
        DrawEventMark(kOptionsButton, animation);
}

void MainMenu::DrawEventMark(int id, int animation) const
{
    const ButtonObject* button = GetButton(id);
    SpriteDataManager* marks = SpriteDataManagerAtlas::GetInstance()->Get(kSheetKakao);
    if (!button || !marks)
        return;
    const VtRect rect = button->GetRect();
    marks->DrawAnimation(animation, 0.0, 0.0, rect.x, rect.y + rect.height / 2, 0.0, 0.0, 0.0, 1.0, 1.0, 1.0, 0);
}
