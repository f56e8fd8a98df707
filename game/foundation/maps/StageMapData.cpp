/*
 * Holds the state of one stage and takes it from file to battle in two steps. LoadMap finds the
 * stage record, takes over its drop values and keeps the raw map bytes; BuildMap then parses those
 * bytes into objects, layers, ground, bases and waves. Layers and base pointers refer to elements
 * of m_objects, so they are valid only while that vector is neither resized nor replaced. During
 * play, ResetPlayTime sets the zero point that PollWaveTrigger measures from. Units are seen only
 * through the registered reader.
 */
#include "game/foundation/maps/StageMapData.h"

#include "engine/platform/device/VtDevice.h"
#include "engine/platform/files/VtFile.h"
#include "engine/platform/files/VtSafePath.h"
#include "engine/platform/system/VtDebug.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/resources/SpriteDataManager.h"
#include "game/foundation/resources/SpriteDataManagerAtlas.h"
#include "game/foundation/resources/SpriteSheet.h"
#include "game/foundation/tables/EnemyCostume.h"
#include "game/foundation/tables/GameDataTable.h"
#include "game/foundation/tables/StageRecord.h"
#include "game/foundation/tables/StageTable.h"
#include "game/foundation/tables/StageWaveRecord.h"
#include "game/foundation/ui/TimeManager.h"

#include <cstdint>
#include <cstdlib>

namespace {

constexpr int kBaseLayer = 3;
constexpr int kCostumeLayerType = 2;
// Indexed by enemy character: character 5 wears piece 7. The length of this table also sets the
// range of characters that get dressed.
constexpr int kEnemyCostumes[] = {0, 1, 3, 2, 4, 7, 6, 5, 8, 9, 11, 10, 12, 13, 15, 14, 16, 19, 18, 17, 20, 21, 23, 22};

// The factor falls by 0.2 per earlier clear and stays at 0.4 from the third on.
float RewardFactorForClears(int clearCount)
{
    switch (clearCount) {
    case 0:
        return 1.0f;
    case 1:
        return 0.8f;
    case 2:
        return 0.6f;
    default:
        return 0.4f;
    }
}

} // namespace

StageMapData* StageMapData::GetInstance()
{
    // The object is never deleted, so it outlives other statics at exit. The first call also runs
    // Reset, which reads the screen size.
    static StageMapData* instance = new StageMapData();
    return instance;
}

StageMapData::StageMapData()
{
    Reset();
}

// Goes further than Reset, which leaves spans, samples, waves and the raw bytes alone. Title, map
// size and drop values survive both and stay until they are next set.
void StageMapData::Clear()
{
    m_rewardFactor = 1.0f;
    m_mapReady = false;
    ClearObjects();
    m_groundPoints.clear();
    m_groundSpans.clear();
    m_groundSamples.clear();
    m_waves.Clear();
    m_rawMap.clear();
    Reset();
}

void StageMapData::ClearObjects()
{
    // The layers and both base pointers point into m_objects, so they must be emptied together
    // with it.
    for (std::vector<MapObject*>& layer : m_layers)
        layer.clear();
    m_objects.clear();
    m_highestLayer = 0;
    m_enemyBase = nullptr;
    m_playerBase = nullptr;
}

void StageMapData::Reset()
{
    m_world = -1;
    m_stage = -1;
    m_mapReady = false;
    m_rewardFactor = 1.0f;
    ClearObjects();
    m_groundPoints.clear();
    m_startTime = m_playClock = m_lastUpdate = m_spareTime = 0.0;
    m_destroyedObjects = 0;
    // A quarter of the screen width in whole pixels: 1280 gives 320.
    m_groundSampleStep = static_cast<int32_t>(VtDevice_GetInitialScreenRect().width / 4);
}

bool StageMapData::LoadMap(int world, int stage)
{
    // Clearing before the lookup means that a failed load leaves no map of the previous stage
    // behind.
    Clear();
    const StageRecord* record = StageTable::GetInstance()->FindStage(world, stage);
    if (!record)
        return false;
    if (const StageProgress* progress = UserDataManager::GetInstance()->FindStageInfo(world, stage))
        m_rewardFactor = RewardFactorForClears(progress->clearCount);

    // The name is checked before it reaches any file call.
    if (!VtSafePath::IsAcceptable(record->mapName.c_str(), false)) {
        VtDebug_Log("StageMapData : map name [%s] refused", record->mapName.c_str());
        return false;
    }
    const std::string folder = std::string(UserDataManager::GetInstance()->GetSaveFolderPath()) + "/map";
    VtFile* files = VtFile::GetInstance();
    const long size = files->File_GetSize(folder.c_str(), record->mapName.c_str());
    if (size < 1)
        return false;

    // Set only once the file is known to have content. BuildMap later looks up the waves by these
    // two numbers.
    m_world = world;
    m_stage = stage;
    SetDropParameters(*record);
    void* bytes = files->File_Load(folder.c_str(), record->mapName.c_str(), 0, size);
    if (!bytes)
        return false;
    SetRawMapData(bytes, static_cast<int>(size));
    // SetRawMapData has made its own copy, so the loaded buffer is released here.
    std::free(bytes);
    return true;
}

void StageMapData::SetRawMapData(const void* bytes, int length)
{
    // Null or empty input leaves no bytes, which makes BuildMap return false.
    m_rawMap.clear();
    if (!bytes || length <= 0)
        return;
    const uint8_t* begin = static_cast<const uint8_t*>(bytes);
    m_rawMap.assign(begin, begin + length);
}

bool StageMapData::BuildMap()
{
    if (m_rawMap.empty())
        return false;
    ClearObjects();
    // Parsing into a local keeps title, size and ground unchanged when the file is damaged; the
    // old objects are already gone by then.
    StageMapFile file;
    if (!ReadMapFile(m_rawMap.data(), static_cast<int>(m_rawMap.size()), &file))
        return false;
    m_title = std::move(file.title);
    m_width = file.width;
    m_height = file.height;
    // The objects must be in their final vector before PlaceInLayer stores their addresses.
    m_objects = std::move(file.objects);
    for (MapObject& object : m_objects) {
        if (object.shape == MapObject::kSpriteShape)
            SpriteDataManagerAtlas::GetInstance()->Get(object.sheet);
        PlaceInLayer(&object);
    }
    m_groundPoints = std::move(file.groundPoints);
    BuildGround();
    // Needs the layers filled, since it searches a layer and not the object list.
    if (!FindBases())
        return false;
    LoadStageWaves();
    m_mapReady = true;
    return true;
}

void StageMapData::PlaceInLayer(MapObject* object)
{
    // Such an object stays reachable through GetObject but is in no layer, so it cannot be found
    // as a base either.
    if (object->layer < 0 || object->layer >= kLayerCount)
        return;
    m_layers[object->layer].push_back(object);
    if (object->layer > m_highestLayer)
        m_highestLayer = object->layer;
}

bool StageMapData::FindBases()
{
    m_enemyBase = nullptr;
    m_playerBase = nullptr;
    // Only game objects of layer 3 qualify; a base placed in another layer counts as missing.
    for (MapObject* object : m_layers[kBaseLayer]) {
        if (object->category != MapObject::kGameObject)
            continue;
        if (object->subtype == 0) {
            if (m_playerBase) {
                VtDebug_Log("StageMapData : two player bases");
                return false;
            }
            m_playerBase = object;
        } else if (object->subtype == 1 && !m_enemyBase) {
            m_enemyBase = object;
        }
    }
    return m_playerBase && m_enemyBase;
}

void StageMapData::SetMapSize(int32_t width, int32_t height)
{
    m_width = width;
    m_height = height;
}

MapObject* StageMapData::GetObject(int index)
{
    if (index < 0 || index >= GetObjectCount())
        return nullptr;
    return &m_objects[static_cast<size_t>(index)];
}

std::vector<MapObject*>* StageMapData::GetObjectList(int layer)
{
    if (layer < 0 || layer >= kLayerCount)
        return nullptr;
    return &m_layers[layer];
}

void StageMapData::SortLayerByUnitY(int layer)
{
    std::vector<MapObject*>* objects = GetObjectList(layer);
    if (!objects)
        return;
    std::vector<MapObject*> withoutUnit;
    std::vector<MapObject*> sorted;
    for (MapObject* object : *objects) {
        if (!object->unit) {
            withoutUnit.push_back(object);
            continue;
        }
        const double y = ReadUnit(*object->unit).position.y;
        auto place = sorted.begin();
        // Passing over equal values keeps units of the same y in their earlier order, so repeated
        // sorting does not swap them. With y of 30, 10, 30 the result is 10, first 30, second 30.
        while (place != sorted.end() && ReadUnit(*(*place)->unit).position.y <= y)
            ++place;
        sorted.insert(place, object);
    }
    withoutUnit.insert(withoutUnit.end(), sorted.begin(), sorted.end());
    *objects = std::move(withoutUnit);
}

void StageMapData::LoadStageWaves()
{
    ClearWaves();
    const StageTable* table = StageTable::GetInstance();
    for (int n = 0; n < kMaximumWaves; ++n) {
        const StageWaveRecord* wave = table->GetStageWave(m_world, m_stage, n);
        // Waves must be numbered from 0 without gaps: with 0, 1 and 3 in the table, only 0 and 1
        // are loaded.
        if (!wave)
            break;
        AddWave(*wave);
    }
}

void StageMapData::AddWave(const StageWaveRecord& wave)
{
    m_waves.Add(wave);
    // The costume piece's number doubles as the entry looked up in the enemy costume table.
    DressEnemy(wave.enemyCharacter, EnemyCostumeOf(wave.enemyCharacter));
}

int StageMapData::EnemyCostumeOf(int enemyCharacter)
{
    constexpr int kCostumeCount = static_cast<int>(sizeof kEnemyCostumes / sizeof kEnemyCostumes[0]);
    return enemyCharacter >= 0 && enemyCharacter < kCostumeCount ? kEnemyCostumes[enemyCharacter] : -1;
}

void StageMapData::DressEnemy(int enemyCharacter, int costumeEntry)
{
    // The piece depends on the character alone; costumeEntry only selects the symbols further
    // down.
    const int costume = EnemyCostumeOf(enemyCharacter);
    if (costume < 0)
        return;
    SpriteDataManagerAtlas* atlas = SpriteDataManagerAtlas::GetInstance();
    SpriteDataManager* enemies = atlas->Get(kSheetArmy);
    SpriteDataManager* costumes = atlas->Get(kSheetEnemyCostume);
    if (!enemies || !costumes)
        return;
    // Done before the table lookup, so a character without an entry still gets its costume piece.
    enemies->SetCostume(costume, kCostumeLayerType);
    const EnemyCostume* symbols = GameDataTable::GetInstance()->FindEnemyCostume(enemyCharacter, costumeEntry);
    if (!symbols)
        return;
    const int slotSymbols[] = {symbols->firstSymbol, symbols->secondSymbol};
    for (int slot = 0; slot < 2; ++slot) {
        // A symbol the costume set lacks leaves its slot as it was.
        if (VtSpriteNSymbol* symbol = costumes->GetSymbol(slotSymbols[slot]))
            enemies->ReplaceLayerSymbol(enemyCharacter, kCostumeLayerType, slot, symbol);
    }
}

// Until a reader is registered, ReadUnit answers with a default state.
MapUnitReader StageMapData::s_unitReader = nullptr;

MapUnitState StageMapData::ReadUnit(const UnitBasic& unit)
{
    return s_unitReader ? s_unitReader(unit) : MapUnitState();
}

int StageMapData::EnemyBaseHealthPercent() const
{
    if (!m_enemyBase || !m_enemyBase->unit)
        return -1;
    const MapUnitState unit = ReadUnit(*m_enemyBase->unit);
    if (unit.maxHp <= 0)
        return -1;
    // Widened first, because hit points above 21474836 times 100 would overflow 32 bits. The
    // result is cut, not rounded: 999 of 1000 gives 99, and 1 of 300 gives 0.
    return static_cast<int>(static_cast<int64_t>(unit.hp) * 100 / unit.maxHp);
}

void StageMapData::SetSpawnPoint(double* spawnX, double* spawnY) const
{
    // Without an enemy base the caller's values stay untouched.
    if (!m_enemyBase)
        return;
    if (const UnitBasic* unit = m_enemyBase->unit) {
        const MapUnitState state = ReadUnit(*unit);
        *spawnX = state.position.x;
        *spawnY = state.position.y + state.height / 2;
        return;
    }
    *spawnX = m_enemyBase->x + m_enemyBase->w / 2.0;
    *spawnY = m_enemyBase->y + m_enemyBase->h;
}

StageWaveRecord* StageMapData::PollWaveTrigger(double* spawnX, double* spawnY)
{
    // Written on each call, whether or not a wave fires.
    SetSpawnPoint(spawnX, spawnY);
    // Measured from the clock directly, so triggers do not depend on UpdatePlayTime having run
    // this frame, unlike GetPlayTime.
    const double playTime = TimeManager::GetInstance()->GetTotalTime() - m_startTime;
    return m_waves.PollTrigger(playTime, EnemyBaseHealthPercent());
}

void StageMapData::ResetPlayTime()
{
    const double now = TimeManager::GetInstance()->GetTotalTime();
    // Equal stamps make the play time 0 and give the next update a correct starting point.
    m_startTime = m_playClock = m_lastUpdate = m_spareTime = now;
}

void StageMapData::UpdatePlayTime()
{
    const double now = TimeManager::GetInstance()->GetTotalTime();
    // Adds the time since the last update. After a reset at 10, updates at 10.5 and 11 bring the
    // clock to 11 and the play time to 1. Without a reset, the stamps of 0 would count the whole
    // total time.
    m_playClock += now - m_lastUpdate;
    m_lastUpdate = now;
}
