/*
 * Builds and runs the stage map of one world. Init fetches the sprite sets, decides whether the
 * world is locked and loads the map file, whose records become markers and, for playable stages,
 * buttons. Touch feeds the buttons, Update turns a click into a stage number, and
 * TakeSelectedStage hands that number out once. The lock must be decided before the file is
 * parsed, because markers of a locked world get neither a look nor a button. Markers point into
 * the loaded records, so the two must be replaced together.
 */
#include "game/stageselect/WorldMapView.h"

#include "engine/platform/device/VtDevice.h"
#include "engine/platform/files/VtFile.h"
#include "engine/platform/system/VtDebug.h"
#include "engine/platform/system/VtRand.h"
#include "game/foundation/maps/MapRecordReader.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/popups/PopupManager.h"
#include "game/foundation/resources/SoundId.h"
#include "game/foundation/resources/SoundManager.h"
#include "game/foundation/resources/SpriteDataManager.h"
#include "game/foundation/resources/SpriteDataManagerAtlas.h"
#include "game/foundation/resources/SpriteSheet.h"
#include "game/foundation/tables/StageRecord.h"
#include "game/foundation/tables/StageTable.h"
#include "game/foundation/tables/StageWaveRecord.h"
#include "game/foundation/ui/ButtonObject.h"
#include "game/foundation/ui/Tween.h"

#include <algorithm>

#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <map>

namespace {

// The low 20 bits, one for each normal stage; the bits of the harder modes lie above them and do
// not count towards finishing a world.
constexpr uint64_t kNormalStages = 0xFFFFF;
constexpr int kDefenceStageType = 2;
constexpr int kMarkedStageType = 1;
constexpr int kPairedBossKind = 100;
constexpr int kWideBossKind = 101;
constexpr int kWaveBadgeKind = 102;
constexpr int kFirstWaveBadge = 1000;
// Turns a wave's character number into a badge animation: 1000 gives 27, 1001 gives 28.
constexpr int kWaveBadgeShift = 973;
constexpr int kMarkedBadge = 26;
constexpr int kOpenBadge = 16;
constexpr int kOpenBadgeLeft = 17;
constexpr int kClearedSpecialIcon = 1;
constexpr int kSpecialIcon = 7;
constexpr double kButtonScale = 1.4;
// Indexed by mode: normal, hard, chaos.
const int kModeBadges[] = {0, 22, 23};

// Live views per world: views of one world share the cached background, which goes with
// the last of them.
std::map<int, int> g_backgroundUsers;

bool IsWorldFinished(int world)
{
    return (UserDataManager::GetInstance()->GetWorldClearBits(world) & kNormalStages) == kNormalStages;
}

// A record with a sprite set is scenery; a marker needs a first value of 0 or more.
bool IsStageMarker(const MapObject& object)
{
    const bool hasSprite = object.shape == MapObject::kSpriteShape && object.sheet != 0;
    return !hasSprite && !object.values.empty() && object.values[0] >= 0;
}

} // namespace

WorldMapView::WorldMapView() : m_screen(VtDevice_GetScreenRect()) {}

WorldMapView::~WorldMapView()
{
    CloseNetworkPopup();
    if (!m_background)
        return;
    // The atlas hands views of one world the same set, so only the view that brings the count to 0
    // may delete it; earlier, another view would draw from a deleted set.
    int& users = g_backgroundUsers[m_world];
    if (--users == 0)
        SpriteDataManagerAtlas::GetInstance()->Delete(m_background, true);
}

std::string WorldMapView::FileName(int world)
{
    char name[64];
    std::snprintf(name, sizeof name, kFileFormat, world);
    return name;
}

bool WorldMapView::Init(int world)
{
    m_world = world;
    SpriteDataManagerAtlas* atlas = SpriteDataManagerAtlas::GetInstance();
    m_icons = atlas->Get(kSheetWorldMapIcon);
    // The background is fetched and counted once per view, as the destructor takes off just one; a
    // view that already holds it skips both steps.
    if (!m_background && (m_background = atlas->Get(kSheetFirstWorldMap + world)))
        ++g_backgroundUsers[world];
    m_locked = m_nextToUnlock = m_unlockPlaying = false;
    // Must come before Load, since BuildMarker reads m_locked.
    DecideLock();
    const VtRect backdrop = m_background ? m_background->GetAnimationFrameRect(0, 0, 0) : VtRect();
    // Centres the backdrop; a negative origin is normal when it is larger than the screen. With a
    // screen 640 wide and a backdrop of 700 the origin is -30.
    m_originX = m_screen.width / 2 - backdrop.width / 2;
    m_originY = m_screen.height / 2 - backdrop.height / 2;
    const bool loaded = Load(FileName(world).c_str());
    for (float& phase : m_phases)
        phase = static_cast<float>(VtRand_Next() % 100) / 100.0f;
    UserOptions* options = UserDataManager::GetInstance()->GetOptions();
    // The flag is cleared and saved before the animation starts, so it plays once even if the
    // player leaves in the middle. The lock is set here after Load: a world that DecideLock left
    // open already has its buttons, and they only have to wait until the animation ends.
    if (options->worldMapFlag) {
        options->worldMapFlag = 0;
        UserDataManager::GetInstance()->Save();
        m_locked = m_unlockPlaying = true;
        m_unlockTween.Start(0, 0, 0, 0.1f, 2.0f, Tween::kLinear);
    }
    return loaded;
}

// A world stays locked while a normal stage of the world before it is uncleared; the first
// locked world after the finished ones is the next to unlock.
void WorldMapView::DecideLock()
{
    if (m_world <= 0 || IsWorldFinished(m_world - 1))
        return;
    m_locked = true;
    int finished = 0;
    for (int world = 0; world < StageTable::GetInstance()->GetWorldCount(); ++world)
        finished += IsWorldFinished(world) ? 1 : 0;
    // With worlds 0 and 1 finished, world 2 is open and 1 + 2 = 3 names world 3 as the next to
    // unlock.
    m_nextToUnlock = 1 + finished == m_world;
}

bool WorldMapView::Load(const char* fileName)
{
    VtFile* files = VtFile::GetInstance();
    std::string folder = UserDataManager::GetInstance()->GetSaveFolderPath();
    // A map in the save folder takes precedence over the one in the bundle.
    if (!files->File_Exist(folder.c_str(), fileName)) {
        folder = files->GetBundlePath();
        if (!files->File_Exist(folder.c_str(), fileName))
            return false;
    }
    const long size = files->File_GetSize(folder.c_str(), fileName);
    if (size <= 0) {
        VtDebug_Log("WorldMapView::Load failed [ %d ]", static_cast<int>(size));
        return false;
    }
    void* bytes = files->File_Load(folder.c_str(), fileName, 0, size);
    if (!bytes)
        return false;
    const bool parsed = ParseMap(bytes, static_cast<int>(size), fileName);
    std::free(bytes);
    return parsed;
}

bool WorldMapView::ParseMap(const void* bytes, int length, const char* fileName)
{
    // The mode is fixed for this view here; marker stages and the selected stage are computed from
    // it, so another mode needs the map parsed again.
    m_mode = UserDataManager::GetInstance()->GetCurrentMode();
    // Old markers point into m_file, which is about to be refilled, so they go first. After a
    // failed read the view has no markers and no buttons.
    m_buttons.clear();
    m_markers.clear();
    std::string reason;
    if (!MapRecordReader::Read(bytes, length, &m_file, &reason)) {
        VtDebug_Log("WorldMapView::Load [%s] %s", fileName, reason.c_str());
        return false;
    }
    // Markers run parallel to the records, index for index, including scenery, whose markers stay
    // invalid.
    m_markers.assign(m_file.objects.size(), WorldMapMarker{});
    int slotObjects[kSlots];
    std::fill(std::begin(slotObjects), std::end(slotObjects), -1);
    // The first value picks the slot, wrapped to the slot count: with 20 slots, 23 lands in slot
    // 3. If two records claim a slot the later one wins, and the earlier one's marker stays
    // invalid.
    for (size_t i = 0; i < m_file.objects.size(); ++i) {
        if (IsStageMarker(m_file.objects[i]))
            slotObjects[m_file.objects[i].values[0] % kSlots] = static_cast<int>(i);
    }
    for (int slot = 0; slot < kSlots; ++slot) {
        if (slotObjects[slot] >= 0)
            BuildMarker(slotObjects[slot], slot);
    }
    return true;
}

void WorldMapView::BuildMarker(int index, int slot)
{
    WorldMapMarker& marker = m_markers[static_cast<size_t>(index)];
    marker.valid = true;
    marker.object = &m_file.objects[static_cast<size_t>(index)];
    marker.stage = static_cast<int16_t>(slot + kSlots * m_mode);
    const StageRecord* record = StageTable::GetInstance()->FindStage(m_world, marker.stage);
    marker.special = record && record->flag19;
    // A locked world's marker is valid and knows its stage, but has no icon, badge or button.
    if (m_locked)
        return;
    DecideMarkerLook(&marker, record);
    if (marker.clickable)
        AddStageButton(marker, slot);
}

// Later steps override earlier ones: mode badge, stage type, open stage, special stage, boss kind
// and finally wave badge. Cleared stages leave early and keep badge -1.
void WorldMapView::DecideMarkerLook(WorldMapMarker* marker, const StageRecord* record) const
{
    UserDataManager* data = UserDataManager::GetInstance();
    const uint64_t mask = data->GetWorldClearBits(m_world);
    const int stage = marker->stage;
    if ((mask >> stage) & 1u) {
        // Without a progress record the stage still shows as cleared but takes no taps.
        if (const StageProgress* progress = data->FindStageInfo(m_world, stage)) {
            marker->clickable = true;
            marker->clearCount = progress->clearCount;
            marker->stars = progress->stars;
        }
        marker->icon = marker->special ? kClearedSpecialIcon : kClearedIcon;
        return;
    }
    marker->badge = static_cast<int16_t>(m_mode >= 0 && m_mode <= 2 ? kModeBadges[m_mode] : -1);
    if (record && record->stageType == kDefenceStageType)
        marker->badge = -1;
    else if (record && record->stageType == kMarkedStageType)
        marker->badge = kMarkedBadge;
    // A stage the tables lack is never open: it keeps its badge and gets no button.
    const bool open = record && (stage == 0 || ((mask >> (stage - 1)) & 1u));
    // Open means the stage before it is cleared, and that check crosses modes: hard stage 20 looks
    // at bit 19, the last normal stage. Stage 0 needs no predecessor.
    if (open) {
        marker->clickable = marker->current = true;
        marker->icon = kOpenIcon;
    }
    if (marker->special) {
        marker->icon = kSpecialIcon;
        marker->badge = -1;
    }
    const int kind = record ? record->stageRewardKind : 0;
    // The side of the screen picks the mirrored picture, and AddStageButton later reads the chosen
    // number to know which way the button extends.
    const bool right = marker->object->x > m_screen.width / 2;
    if (kind == kWideBossKind) {
        marker->icon = static_cast<int16_t>(open ? (right ? 13 : 12) : 3);
        marker->badge = -1;
    } else if (kind == kPairedBossKind) {
        marker->icon = static_cast<int16_t>(open ? (right ? 9 : 8) : 2);
        marker->badge = -1;
    } else if (open) {
        marker->badge = static_cast<int16_t>(right ? kOpenBadgeLeft : kOpenBadge);
    }
    if (kind != kWaveBadgeKind)
        return;
    StageTable* table = StageTable::GetInstance();
    // The first wave whose character is 1000 or more decides the badge; the loop also ends when
    // the table has no further wave. This replaces an open badge too, so the button then keeps its
    // single width.
    for (int n = 0; const StageWaveRecord* wave = table->GetStageWave(m_world, stage, n); ++n) {
        if (wave->enemyCharacter >= kFirstWaveBadge) {
            marker->badge = static_cast<int16_t>(wave->enemyCharacter - kWaveBadgeShift);
            break;
        }
    }
}

// 1.4 times the marker animation, centred on the marker; the paired boss markers reach over
// their neighbour's half, to the right or to the left.
void WorldMapView::AddStageButton(const WorldMapMarker& marker, int slot)
{
    const VtRect frame = m_icons ? m_icons->GetAnimationFrameRect(0, 0, 0) : VtRect();
    const double width = frame.width * kButtonScale;
    const double height = frame.height * kButtonScale;
    double x = marker.object->x + m_originX - width / 2;
    const double y = marker.object->y + m_originY - height / 2;
    double wide = width;
    // With a frame 50 wide the width is 70. A marker at screen x 200 normally covers 165 to 235;
    // extended right it covers 165 to 305, extended left 95 to 235.
    if (marker.icon == 8 || marker.icon == 12 || marker.badge == kOpenBadge) {
        wide = width * 2;
    } else if (marker.icon == 9 || marker.icon == 13 || marker.badge == kOpenBadgeLeft) {
        wide = width * 2;
        x -= width;
    }
    auto button = std::make_unique<ButtonObject>();
    button->Create(x, y, wide, height);
    button->SetClickSound(kSoundSelect);
    m_buttons[slot] = std::move(button);
}

// A click is kept as slot plus mode offset until TakeSelectedStage collects it; if several buttons
// report one, the lowest slot wins.
void WorldMapView::Update()
{
    for (auto& entry : m_buttons) {
        if (entry.second->IsClicked()) {
            m_selectedStage = entry.first + kSlots * m_mode;
            break;
        }
    }
    UpdateLock();
    UpdateRanks();
}

void WorldMapView::UpdateLock()
{
    if (!m_locked)
        return;
    if (!m_lockLoop.IsActive())
        m_lockLoop.Start(0, 0, 359, 179, 10.0f, Tween::kLinear);
    m_lockLoop.Update();
    m_unlockTween.Update();
    // A world that is merely locked stays here with its loop running; only the unlock animation
    // moves on.
    if (m_unlockPlaying && !m_unlockTween.IsActive())
        AdvanceUnlock();
}

// Phase 0 waits, phase 1 fades the veil, phase 2 flashes; then the world is open.
void WorldMapView::AdvanceUnlock()
{
    // The whole part of the tween's y is the phase: the wait ends at 0.1, which is still 0, the
    // fade holds 1 and the flash holds 2. The three take 2 + 3 + 0.25 = 5.25 seconds.
    switch (static_cast<int>(m_unlockTween.GetY())) {
    case 0:
        m_unlockTween.Start(0, 1, 1, 1, 3.0f, Tween::kLinear);
        break;
    case 1:
        m_unlockTween.Start(1, 2, 179, 2, 0.25f, Tween::kLinear);
        SoundManager::GetInstance()->PlaySound(kSoundLevelUp);
        break;
    default:
        m_locked = m_unlockPlaying = false;
        break;
    }
}

void WorldMapView::Touch()
{
    if (m_unlockPlaying)
        return;
    // The first button that takes the touch ends the search, so overlapping double-width buttons
    // do not both answer.
    for (auto& entry : m_buttons) {
        if (entry.second->Touch())
            break;
    }
}

int WorldMapView::TakeSelectedStage()
{
    const int stage = m_selectedStage;
    m_selectedStage = -1;
    return stage;
}

// The stage includes the mode offset, so a normal stage is not found while the view shows hard.
// Invalid markers are skipped because their stage is the default 0.
const WorldMapMarker* WorldMapView::FindMarker(int stage) const
{
    for (const WorldMapMarker& marker : m_markers) {
        if (marker.valid && marker.stage == stage)
            return &marker;
    }
    return nullptr;
}

WorldMapMarker* WorldMapView::FindValidMarker(int stage)
{
    // The cast is sound because this method is not const, so the markers themselves are
    // modifiable.
    return const_cast<WorldMapMarker*>(FindMarker(stage));
}

SocialUser* WorldMapView::FindStageRank(int stage, int* score) const
{
    const WorldMapMarker* marker = FindMarker(stage);
    // The score is written even when there is no marker, as 0, so the caller's old value does not
    // survive.
    if (score)
        *score = marker ? marker->rankScore : 0;
    return marker ? marker->rankUser : nullptr;
}

VtRect WorldMapView::GetStageButtonRect(int slot) const
{
    // A lookup with find adds no empty entry, which Update and Touch would otherwise dereference.
    // A slot without a button gives a default rectangle.
    const auto found = m_buttons.find(slot);
    return found == m_buttons.end() ? VtRect() : found->second->GetRect();
}

void WorldMapView::CloseNetworkPopup()
{
    if (m_networkPopup != -1)
        PopupManager::GetInstance()->ClosePopup(m_networkPopup);
    // -1 means no popup, so a second call, such as the destructor's, does nothing.
    m_networkPopup = -1;
}
