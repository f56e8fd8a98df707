/*
 * Runs the row of world maps from which a stage is picked. Init chooses the world and stage, then
 * builds views for that world and its neighbours; Update moves them with the slide tween and, once
 * a settling slide ends, shifts the row by one world. A tap travels from the current view into the
 * selected stage and a flag that TakeStageChosen hands out once. The mode of each world lives in a
 * static table shared by all panels, and the user data's current mode must follow the world in
 * front, so changes to the world, the table and that mode belong together.
 */
#include "game/stageselect/StageMapPanel.h"

#include "engine/platform/device/VtDevice.h"
#include "game/foundation/managers/SocialManager.h"
#include "game/foundation/managers/StoryManager.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/popups/PopupManager.h"
#include "game/foundation/popups/PopupType.h"
#include "game/foundation/resources/SpriteDataManager.h"
#include "game/foundation/resources/SpriteDataManagerAtlas.h"
#include "game/foundation/resources/SpriteSheet.h"
#include "game/foundation/tables/StageRecord.h"
#include "game/foundation/tables/StageTable.h"
#include "game/foundation/text/TextFormat.h"
#include "game/foundation/text/TextScript.h"
#include "game/foundation/ui/ActivityIndicator.h"
#include "game/foundation/ui/Tween.h"
#include "game/popups/events/Event_LeadSecondWorld.h"
#include "game/stageselect/WorldMapView.h"

#include <algorithm>

#include <string>

namespace {

// The low 20 bits, one per normal stage.
constexpr uint64_t kNormalStages = 0xFFFFF;
constexpr int kRememberedStages = 40;
constexpr int kDefaultStage = 19;
constexpr int kBackAnimation = 7;
constexpr int kFirstTabAnimation = 12;
constexpr int kPopupParam = 20;
constexpr int kModeOpenButton = 11;
constexpr int kExplainButton = 104;
constexpr size_t kLongestPopupText = 255;
constexpr int kArrowLoopEnd = 179;
constexpr float kArrowLoopSeconds = 1.5f;

// Only the normal stages count: all 20 low bits must be set, and clear bits of later stages are
// masked off.
bool IsWorldFinished(int world)
{
    return (UserDataManager::GetInstance()->GetWorldClearBits(world) & kNormalStages) == kNormalStages;
}

// Tests one mode's run of stages, starting at firstStage. An already opened mode answers false, so
// that its opening is not announced again.
bool AllStarred(int world, int firstStage, bool alreadyOpened)
{
    if (alreadyOpened)
        return false;
    UserDataManager* data = UserDataManager::GetInstance();
    int counted = 0;
    for (int number = 0; number < StageMapPanel::kStagesPerMode; ++number) {
        const StageRecord* record = StageTable::GetInstance()->FindStage(world, firstStage + number);
        // Stages without a record or with flag19 set neither count nor block the mode.
        if (!record || record->flag19)
            continue;
        const StageProgress* progress = data->FindStageInfo(world, firstStage + number);
        if (!progress || progress->stars != 3)
            return false;
        ++counted;
    }
    // A run in which every stage was skipped must not pass as fully starred.
    return counted > 0;
}

} // namespace

std::unique_ptr<std::vector<int>> StageMapPanel::s_worldModes;

// Creates the table or lengthens it, with mode 0 for new worlds. It never shrinks and keeps the
// modes already chosen. A negative world count is raised to 0 before it becomes an unsigned size.
void StageMapPanel::MakeWorldModeTable()
{
    const size_t worlds = static_cast<size_t>(std::max(0, StageTable::GetInstance()->GetWorldCount()));
    if (!s_worldModes)
        s_worldModes = std::make_unique<std::vector<int>>(worlds, 0);
    else if (s_worldModes->size() < worlds)
        s_worldModes->resize(worlds, 0);
}

// Null until a table is made, and again after ReleaseWorldModeTable.
std::vector<int>* StageMapPanel::GetWorldModeTable()
{
    return s_worldModes.get();
}

void StageMapPanel::ReleaseWorldModeTable()
{
    s_worldModes.reset();
}

// Hard mode is earned on the first kStagesPerMode stages, chaos mode on the run right after them,
// which are the hard stages.
bool StageMapPanel::CanOpenHardMode(int world)
{
    return AllStarred(world, 0, UserDataManager::GetInstance()->IsHardModeOpened(world));
}

bool StageMapPanel::CanOpenChaosMode(int world)
{
    return AllStarred(world, kStagesPerMode, UserDataManager::GetInstance()->IsChaosModeOpened(world));
}

StageMapPanel::StageMapPanel() : m_screen(VtDevice_GetScreenRect())
{
    if (WorldCount() < 1)
        return;
    MakeWorldModeTable();
    SocialManager::GetInstance()->StartProfileImageDownload(false);
}

// The table of modes is left alone here, so the chosen modes outlive the panel until they are
// released explicitly.
StageMapPanel::~StageMapPanel()
{
    Release();
    SocialManager::GetInstance()->ClearDownloadBusy();
    if (m_explainPopup != -1)
        PopupManager::GetInstance()->ClosePopup(m_explainPopup);
}

int StageMapPanel::WorldCount() const
{
    return StageTable::GetInstance()->GetWorldCount();
}

// Hands out a reference into the shared table, so writing to it changes the mode for every panel.
// The world must lie inside the table, and the reference should not be kept, since lengthening the
// table can move its contents.
int& StageMapPanel::ModeOf(int world) const
{
    MakeWorldModeTable();
    return (*s_worldModes)[static_cast<size_t>(world)];
}

bool StageMapPanel::Init(SceneStageSelect* owner, int world, bool remember)
{
    m_owner = owner;
    SpriteDataManagerAtlas* atlas = SpriteDataManagerAtlas::GetInstance();
    m_interface = atlas->Get(kSheetUi1);
    m_icons = atlas->Get(kSheetWorldMapIcon);
    m_tabs = atlas->Get(kSheetBlueLeaf);
    m_edgeSet = atlas->Get(kSheetComingSoon);
    StoryManager::GetInstance()->Initialize();
    StoryManager::GetInstance()->StartPending();
    // The order matters: the stage is looked up in the chosen world, and BuildView reads m_world
    // to restore the current mode.
    m_world = ChooseWorld(world);
    m_selectedStage = ChooseStage(m_world, remember);
    if (WorldCount() > 0) {
        m_current = BuildView(m_world);
        BuildNeighbours();
    }
    const VtRect back = m_interface ? m_interface->GetAnimationFrameRect(kBackAnimation, 0, 0) : VtRect();
    m_backRect = VtRect::Make(0, 0, back.width, back.height);
    const VtRect tab = m_tabs ? m_tabs->GetAnimationFrameRect(kFirstTabAnimation, 0, 0) : VtRect();
    // The tabs start 5 to the right of the back button and take its height, not their own.
    m_tabRect = VtRect::Make(back.width + 5, 0, tab.width, back.height);
    if (WorldCount() > 0)
        OpenEarnedModes();
    ActivityIndicator::GetInstance()->Hide();
    return true;
}

// A world is open once the one before it is finished; otherwise the first unfinished world.
// The second-world event jumps to world 1 once. Always a world of the table.
int StageMapPanel::ChooseWorld(int requested)
{
    const int count = StageTable::GetInstance()->GetWorldCount();
    int world = 0;
    if (requested > 0) {
        world = requested;
        // Only the world directly before the requested one is tested. If world 3 is requested
        // while world 2 is unfinished, the search starts at 0 and stops at the first unfinished
        // world; it ends at the last world even when all before it are finished.
        if (!IsWorldFinished(requested - 1)) {
            world = 0;
            while (world < count - 1 && IsWorldFinished(world))
                ++world;
        }
    }
    if (Event_LeadSecondWorld::IsWorldMapJumpEnabled(false) && !Event_LeadSecondWorld::IsWorldMapJumpDone()) {
        world = 1;
        Event_LeadSecondWorld::SetWorldMapJumpDone(true);
    }
    // The event's jump may also point past the table, so the limit comes last. The inner max keeps
    // the upper bound at 0 for an empty table, because std::clamp needs bounds in order.
    return std::clamp(world, 0, std::max(0, count - 1));
}

// The stage last played when it is cleared, else the first uncleared one of normal and hard.
int StageMapPanel::ChooseStage(int world, bool remember)
{
    if (!remember)
        return kDefaultStage;
    UserDataManager* data = UserDataManager::GetInstance();
    const uint64_t mask = data->GetWorldClearBits(world);
    const int last = data->GetOptions()->lastPlayed[1];
    // The range tests must come before the shift: shifting a 64-bit mask by a negative amount or
    // by 64 or more is undefined.
    if (last >= 0 && last < StageTable::GetInstance()->CountStages(world) && last < 64 && ((mask >> last) & 1u))
        return last;
    // With stages 0 to 2 cleared the mask ends in 0111 and stage 3 is returned. When all 40 are
    // cleared the result is -1, no stage.
    for (int stage = 0; stage < kRememberedStages; ++stage) {
        if (!((mask >> stage) & 1u))
            return stage;
    }
    return -1;
}

// The current mode is global user data, so it is switched to this world's mode for Init and then
// set to the mode of m_world. Callers must therefore update m_world before they build a neighbour.
std::unique_ptr<WorldMapView> StageMapPanel::BuildView(int world) const
{
    UserDataManager* data = UserDataManager::GetInstance();
    data->SetCurrentMode(ModeOf(world));
    auto view = std::make_unique<WorldMapView>();
    view->Init(world);
    data->SetCurrentMode(ModeOf(m_world));
    return view;
}

// At either end of the row the missing neighbour is null, which the other methods take as nothing
// to slide to.
void StageMapPanel::BuildNeighbours()
{
    m_next = m_world < WorldCount() - 1 ? BuildView(m_world + 1) : nullptr;
    m_previous = m_world > 0 ? BuildView(m_world - 1) : nullptr;
}

// Marking a mode as opened makes its CanOpen test false from then on, and saving at once keeps the
// popup from returning after a restart.
void StageMapPanel::OpenEarnedModes()
{
    UserDataManager* data = UserDataManager::GetInstance();
    if (data->GetHardModeMaxWorld() >= m_world && CanOpenHardMode(m_world)) {
        data->SetHardModeOpened(m_world);
        data->Save();
        OpenModePopup("hardmode_open");
    }
    if (data->GetChaosModeMaxWorld() >= m_world && CanOpenChaosMode(m_world)) {
        data->SetChaosModeOpened(m_world);
        data->Save();
        OpenModePopup("chaosmode_open");
    }
}

void StageMapPanel::OpenModePopup(const char* textKey)
{
    std::string text = TextFormat::Fill(TextScript::GetInstance()->GetText(textKey), {m_world + 1});
    if (text.size() > kLongestPopupText)
        text.resize(kLongestPopupText);
    PopupManager* popups = PopupManager::GetInstance();
    m_modeOpenPopup = popups->OpenPopup(kPopupOpenHardMode, kPopupParam, text.c_str());
    popups->AddButton(m_modeOpenPopup, kModeOpenButton);
}

// At most one explanation is open at a time; a former one is closed before its handle is
// overwritten.
void StageMapPanel::OpenExplainPopup(const char* textKey)
{
    PopupManager* popups = PopupManager::GetInstance();
    if (m_explainPopup != -1)
        popups->ClosePopup(m_explainPopup);
    m_explainPopup = popups->OpenPopup(kPopupTextField, kPopupParam, TextScript::GetInstance()->GetText(textKey));
    popups->AddButton(m_explainPopup, kExplainButton);
}

bool StageMapPanel::IsUnlockPlaying() const
{
    return m_current && m_current->IsUnlockPlaying();
}

void StageMapPanel::Update()
{
    // The story waits while the current map plays an unlock.
    if (!IsUnlockPlaying())
        StoryManager::GetInstance()->Update();
    m_slide.Update();
    m_show.Update();
    m_edge.Update();
    m_loop.Update();
    // Restarts the arrow's run from 0 to 179 each time it ends, giving an endless loop of 1.5
    // seconds.
    if (!m_loop.IsActive())
        m_loop.Start(0, 0, kArrowLoopEnd, 0, kArrowLoopSeconds, Tween::kLinear);
    // The slide must have come to rest first, since FinishSettling reads the direction from its
    // final offset. The rest of this update is skipped because the views have just changed places.
    if (m_settling && !m_slide.IsActive()) {
        FinishSettling();
        return;
    }
    const double offset = m_slide.GetX();
    if (m_current) {
        m_current->SetSlideOffset(offset);
        m_current->Update();
    }
    // Neighbours are updated only while the row is displaced. On a screen 1000 wide with offset
    // -200, the next map stands at 800 and the previous one at -1200.
    if (offset != 0.0) {
        if (m_next) {
            m_next->SetSlideOffset(offset + m_screen.width);
            m_next->Update();
        }
        if (m_previous) {
            m_previous->SetSlideOffset(offset - m_screen.width);
            m_previous->Update();
        }
    }
    const int tapped = m_current ? m_current->TakeSelectedStage() : -1;
    if (tapped != -1) {
        m_selectedStage = tapped;
        m_stageChosen = true;
        // Building neighbours switches the mode for a while, so it is set again here to match the
        // world of the tapped stage.
        UserDataManager::GetInstance()->SetCurrentMode(ModeOf(m_world));
    }
    ClosePopupsOnClick();
    SocialManager::GetInstance()->UpdateProfileImageDownload();
}

// The row moves one world on in the direction it settled; a neighbour comes in at the far end.
void StageMapPanel::FinishSettling()
{
    // A negative offset means the row went left, to the next world. From world 2, its view becomes
    // the previous one, world 3 moves to the front and world 4 is built if it exists; the old
    // previous view is destroyed. Without a neighbour on that side the world stays.
    const double offset = m_slide.GetX();
    if (offset < 0 && m_next) {
        m_previous = std::move(m_current);
        m_current = std::move(m_next);
        ++m_world;
        m_next = m_world < WorldCount() - 1 ? BuildView(m_world + 1) : nullptr;
    } else if (offset > 0 && m_previous) {
        m_next = std::move(m_current);
        m_current = std::move(m_previous);
        --m_world;
        m_previous = m_world > 0 ? BuildView(m_world - 1) : nullptr;
    }
    // Neighbours are parked one screen away on their own side before the slide returns to 0, so
    // the new front map takes the centre and the others stay out of sight.
    if (m_previous)
        m_previous->SetSlideOffset(-m_screen.width);
    if (m_next)
        m_next->SetSlideOffset(m_screen.width);
    m_slide.SetCurrent(0, 0);
    m_settling = false;
}

void StageMapPanel::ClosePopupsOnClick()
{
    // A handle of -1 means no popup. Resetting it after closing keeps the same popup from being
    // asked about or closed again.
    PopupManager* popups = PopupManager::GetInstance();
    if (m_explainPopup != -1 && popups->IsButtonClicked(m_explainPopup, kExplainButton)) {
        popups->ClosePopup(m_explainPopup);
        m_explainPopup = -1;
    }
    if (m_modeOpenPopup != -1 && popups->IsButtonClicked(m_modeOpenPopup, kModeOpenButton)) {
        popups->ClosePopup(m_modeOpenPopup);
        m_modeOpenPopup = -1;
    }
}

// Reading clears the flag, so one tap is reported once.
bool StageMapPanel::TakeStageChosen()
{
    const bool chosen = m_stageChosen;
    m_stageChosen = false;
    return chosen;
}

SocialUser* StageMapPanel::FindStageRank(int stage, int* score) const
{
    return m_current ? m_current->FindStageRank(stage, score) : nullptr;
}

// The intro starts from 0, while MoveShow starts from the present value, so a reversal halfway
// carries on without a jump.
void StageMapPanel::PlayShowIntro()
{
    m_show.Start(0, 0, 1, 0, 0.3f, 7);
}

void StageMapPanel::Show(bool shown)
{
    MoveShow(shown ? 1.0f : 0.0f);
}

void StageMapPanel::MoveShow(float to)
{
    m_show.Start(m_show.GetX(), 0, to, 0, 0.3f, 7);
}

// Both neighbours are dropped in either case; coming back builds them afresh, provided there is
// still a current map.
void StageMapPanel::SetLeaving(bool leaving)
{
    m_next.reset();
    m_previous.reset();
    if (!leaving && m_current)
        BuildNeighbours();
}

VtPoint StageMapPanel::GetMapCentre() const
{
    return m_current ? VtPoint::Make(m_screen.width / 2, m_screen.height / 2) : VtPoint::Make(0, 0);
}

// Drops the views and any unfinished slide or touch. The chosen world, the selected stage and the
// shared modes stay as they are.
void StageMapPanel::Release()
{
    m_current.reset();
    m_next.reset();
    m_previous.reset();
    m_slide = Tween();
    m_settling = false;
    m_flick = m_tabPressed = false;
    m_lastTouchX = m_lastSampleTime = 0.0;
}
