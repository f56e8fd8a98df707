/*
 * Keeps track of which tutorial steps are done. The steps live in m_script, grouped by category,
 * and each carries the bit of its index; several steps may share one. The mask methods gather
 * these bits afresh from the step lists, and the queries are answered from the masks, the stage
 * clear bits, or both. m_category selects the group that the step-wise methods work on. Initialize
 * must have loaded the script before they find anything. Of the methods that mark steps done, only
 * CompleteStep also saves.
 */
#include "game/foundation/managers/TutorialManager.h"

#include "engine/platform/files/VtFile.h"
#include "game/foundation/managers/StoryManager.h"
#include "game/foundation/maps/StageMapData.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/tables/StageTable.h"

#include <algorithm>

namespace {

constexpr int kBitsPerWord = 32;
constexpr int kBitsPerMask = 64;
// Guides outside the all-complete test.
constexpr int kFriendGuide = 13;
constexpr int kCoopGuide = 14;

TutorialManager* g_instance = nullptr;

} // namespace

TutorialManager* TutorialManager::GetInstance()
{
    if (!g_instance)
        g_instance = new TutorialManager();
    return g_instance;
}

void TutorialManager::DeleteInstance()
{
    delete g_instance;
    g_instance = nullptr;
}

TutorialManager::TutorialManager()
{
    Initialize();
}

TutorialManager::~TutorialManager() = default;

uint32_t TutorialManager::BitOf(int step)
{
    // Step 3 gives 8, while -1 and 32 give 0. The range test keeps the shift defined, and callers
    // treat 0 as no such step.
    return step >= 0 && step < kBitsPerWord ? 1u << step : 0u;
}

bool TutorialManager::Initialize()
{
    if (!m_script.IsLoaded())
        LoadScript();
    m_saveFolder = UserDataManager::GetInstance()->GetSaveFolderPath();
    // Without a save folder there is nowhere to look for a progress file, so the steps stay as
    // they are.
    if (m_saveFolder.empty())
        return true;
    if (VtFile::GetInstance()->File_Exist(m_saveFolder.c_str(), kProgressFile))
        LoadProgress();
    else
        SyncAllWithProgress();
    return true;
}

uint32_t TutorialManager::AllMask(int category) const
{
    uint32_t mask = 0;
    if (const StepList* steps = Steps(category))
        for (const auto& step : *steps)
            mask |= step->bit;
    return mask;
}

// An index shared by several steps shows up here as soon as one of them is done, and in
// PendingMask until the last one is, so it can be in both masks at once.
uint32_t TutorialManager::DoneMask(int category) const
{
    uint32_t mask = 0;
    if (const StepList* steps = Steps(category))
        for (const auto& step : *steps)
            mask |= step->done ? step->bit : 0u;
    return mask;
}

uint32_t TutorialManager::PendingMask(int category) const
{
    uint32_t mask = 0;
    if (const StepList* steps = Steps(category))
        for (const auto& step : *steps)
            mask |= step->done ? 0u : step->bit;
    return mask;
}

bool TutorialManager::IsStepActive(int step) const
{
    if (StoryManager::GetInstance()->IsShowing())
        return false;
    const uint32_t bit = BitOf(step);
    if (!(PendingMask(m_category) & bit))
        return false;
    // A step waits for the one before it. With steps 0 to 2 done, step 3 is active and step 4 is
    // not, because bit 3 is still missing from the done mask; step 0 has nothing to wait for.
    return step == 0 || (DoneMask(m_category) & BitOf(step - 1));
}

// A pointer of the pending index that is still flying in holds the step back, unchanged
// and unsaved; one already done stays done.
void TutorialManager::CompleteStep()
{
    const StepList* steps = Steps(m_category);
    if (!steps)
        return;
    const auto pending = std::find_if(steps->begin(), steps->end(), [](const auto& step) { return !step->done; });
    if (pending != steps->end()) {
        const uint32_t bit = (*pending)->bit;
        // This pass only looks and the next one writes, so an index that is held back is never
        // left half done. Both walk from the first pending step while the bit stays the same,
        // which needs steps of one index to stand next to each other.
        for (auto it = pending; it != steps->end() && (*it)->bit == bit; ++it) {
            if (!(*it)->done && (*it)->type == TutorialStep::kFlyingPointer)
                return;
        }
        for (auto it = pending; it != steps->end() && (*it)->bit == bit; ++it)
            (*it)->done = true;
    }
    Save();
}

// Works on the current category whatever the first argument says. Unlike CompleteStep it does not
// wait for flying pointers and does not save.
void TutorialManager::CompleteStepIndex(int /*ignored*/, int step)
{
    const uint32_t bit = BitOf(step);
    const StepList* steps = Steps(m_category);
    if (!bit || !steps)
        return;
    for (const auto& candidate : *steps) {
        // Relies on the steps being sorted by ascending bit; an index placed after a larger one
        // would not be reached.
        if (candidate->bit > bit)
            break;
        if (candidate->bit == bit)
            candidate->done = true;
    }
}

void TutorialManager::CompleteProgressGuideBelow(int step)
{
    const StepList* steps = Steps(kProgressGuide);
    if (m_category != kProgressGuide || step < 0 || !steps)
        return;
    // Step 3 gives a limit of 8, which completes steps 0 to 2. The 64-bit value also allows for
    // step 32 and above, where BitOf would give 0, and from 64 on the shift itself would be
    // undefined.
    const uint64_t limit = step < kBitsPerMask ? uint64_t{1} << step : UINT64_MAX;
    for (const auto& candidate : *steps) {
        if (candidate->bit >= limit)
            break;
        candidate->done = true;
    }
}

bool TutorialManager::IsStepStageCleared(int step, int category) const
{
    const StepList* steps = Steps(category);
    const uint32_t bit = BitOf(step);
    if (!steps || !bit)
        return false;
    const auto found = std::find_if(steps->begin(), steps->end(), [bit](const auto& s) { return (s->bit & bit) != 0; });
    if (found == steps->end())
        return false;
    // The bit tested is the one below the step's stage: a step at stage 5 looks at bit 4. Stage 0
    // has no bit before it and gives false, and the range is checked ahead of the shift.
    const int before = (*found)->stage - 1;
    if (before < 0 || before >= kBitsPerMask || !IsStepActive(step) || m_category != category)
        return false;
    return (UserDataManager::GetInstance()->GetWorldClearBits((*found)->world) >> before) & 1u;
}

bool TutorialManager::IsPreviousStageCleared(int stage)
{
    if (stage < 0)
        return false;
    // The argument is a running number across worlds: 2 * kStagesPerWorld + 3 means world 2, bit
    // 2. The first stage of a world counts as open without a look at the previous world.
    const int number = stage % kStagesPerWorld;
    if (number == 0)
        return true;
    return (UserDataManager::GetInstance()->GetWorldClearBits(stage / kStagesPerWorld) >> (number - 1)) & 1u;
}

int TutorialManager::GetCategoryStage(int category) const
{
    const StepList* steps = Steps(category);
    // The progress guide has no single stage, as its steps each name their own;
    // GetProgressGuideStage answers for those.
    if (category == kProgressGuide || !steps || steps->empty())
        return -1;
    return steps->front()->world * kStagesPerWorld + steps->front()->stage;
}

int TutorialManager::GetProgressGuideStage(int step) const
{
    const StepList* steps = Steps(kProgressGuide);
    const uint32_t bit = BitOf(step);
    if (!steps || !bit)
        return 0;
    for (const auto& candidate : *steps) {
        if (candidate->bit & bit)
            return candidate->world * kStagesPerWorld + candidate->stage;
    }
    // The same number as world 0, stage 0, so callers cannot tell an unknown step from that stage.
    return 0;
}

bool TutorialManager::IsCategoryComplete(int category) const
{
    if (category < 0 || category >= static_cast<int>(m_script.GetCategories().size()))
        return false;
    // A category within range but without steps counts as complete, since both masks are 0.
    return DoneMask(category) == AllMask(category);
}

bool TutorialManager::AreAllCategoriesComplete() const
{
    for (const auto& entry : m_script.GetCategories()) {
        const int category = entry.first;
        if (category == kFriendGuide || category == kCoopGuide || category == -1)
            continue;
        if (DoneMask(category) != AllMask(category))
            return false;
    }
    return true;
}

bool TutorialManager::IsAllFinished()
{
    // A true answer is kept, so later calls skip the masks until Release or ClearScript drops it.
    if (m_allFinished)
        return true;
    for (int category = 0; category < kCategoryCount; ++category) {
        if (PendingMask(category) != 0)
            return false;
    }
    m_allFinished = true;
    return true;
}

void TutorialManager::Save()
{
    SaveProgress();
}

// Changes the steps in memory only; the progress file keeps its old content until the next save.
void TutorialManager::ResetCategory()
{
    if (const StepList* steps = Steps(m_category))
        for (const auto& step : *steps)
            step->done = false;
}

void TutorialManager::Reset()
{
    ClearScript();
    // The file goes together with the steps, as Initialize would otherwise find it and load the
    // old progress again.
    UserDataManager::GetInstance()->DeleteSaveFile(kProgressFile);
}

// Forgets the state in memory but leaves the progress file on disk, unlike Reset.
void TutorialManager::Release()
{
    m_saveFolder.clear();
    m_category = -1;
    m_allFinished = false;
    m_script.ClearSteps();
    m_shownFlags = 0;
}

void TutorialManager::ClearScript()
{
    m_script.ClearSteps();
    // Has to fall with the steps, or IsAllFinished would go on returning the answer it kept.
    m_allFinished = false;
}

bool TutorialManager::IsTutorialStage()
{
    const StageMapData* map = StageMapData::GetInstance();
    return map->GetWorld() == 0 && map->GetStage() == 0;
}

// Stages count from 0 within a world, so this is the fourth stage of the first world.
bool TutorialManager::IsTutorialStage3()
{
    const StageMapData* map = StageMapData::GetInstance();
    return map->GetWorld() == 0 && map->GetStage() == 3;
}
