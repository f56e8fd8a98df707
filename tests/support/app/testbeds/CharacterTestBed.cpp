/*
 * Brings up enough of the game for units to fight in a test. The constructor writes tables and
 * maps into the save folder, loads the tables, then registers the sprites and builds a stage;
 * characters added later take their sprite set from the atlas and live in the scene. Tables,
 * atlas, map and sounds are singletons, so loading them here changes them for everyone. Setup
 * steps are checked with EXPECT, which records a failure and carries on.
 */
#include "tests/support/app/testbeds/CharacterTestBed.h"

#include "engine/scene/Box2dWorld.h"
#include "game/foundation/maps/StageMapData.h"
#include "game/foundation/resources/SoundManager.h"
#include "game/foundation/resources/SpriteDataManagerAtlas.h"
#include "game/foundation/tables/GameDataTable.h"
#include "game/foundation/tables/GameTableLoader.h"
#include "game/units/UnitCharacter.h"
#include "tests/support/app/recorders/SoundStateReader.h"
#include "tests/support/sounds/SoundListWriter.h"
#include "tests/support/sounds/WavFixtureWriter.h"
#include "tests/support/tables/MapFileWriter.h"
#include "tests/support/tables/MinimumGameData.h"

#include <algorithm>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace testsupport {

namespace {

constexpr int kEnemyLayer = 1;
constexpr int kPlayerLayer = 2;

// ListSoundsInto writes the file under this name and Heard looks it up by the same name, so both
// must go through here; id 12 gives sound_12.wav.
std::string ToneName(int soundId)
{
    return "sound_" + std::to_string(soundId) + ".wav";
}

} // namespace

CharacterTestBed::CharacterTestBed() : m_scene(std::make_unique<BattleTestScene>())
{
    EXPECT_TRUE(m_env.Gl().IsValid());
    std::string error;
    EXPECT_TRUE(MinimumGameData().WriteInto(m_env.SaveFolder(), &error)) << error;
    for (const std::string& name : MinimumGameData::MapNames())
        EXPECT_TRUE(MapFileWriter::StandardMap().WriteInto(m_env.SaveFolder(), name, &error)) << error;
    GameTableLoader loader;
    int result = -1;
    // A negative result means more tables are to come, so starting from -1 forces the first call;
    // any result from 0 up ends the loop, and only 0 passes the check below.
    while (result < 0)
        result = loader.LoadNextTable();
    EXPECT_EQ(0, result);
    WriteSprites({});
    LoadStage(0, 1);
}

CharacterTestBed::~CharacterTestBed()
{
    // Units go before the world, and their sprites before the scene.
    m_scene.reset();
}

void CharacterTestBed::WriteSprites(const BattleSprites::SetLengths& lengths)
{
    // Loaded sets are dropped before the files change, so a later Get cannot return the old
    // lengths. Call this before Add, since characters are built with a pointer from the atlas.
    SpriteDataManagerAtlas::GetInstance()->ReleaseAll();
    EXPECT_TRUE(BattleSprites::Write(m_env.Bundle(), lengths));
    GameDataTable::GetInstance()->RegisterSpriteFiles();
}

void CharacterTestBed::LoadStage(int world, int stage)
{
    StageMapData* map = StageMapData::GetInstance();
    EXPECT_TRUE(map->LoadMap(world, stage));
    EXPECT_TRUE(map->BuildMap());
}

UnitCharacter* CharacterTestBed::Add(int id, float x, float y, bool enemy, int level, int skin)
{
    SpriteDataManager* sprite = SpriteDataManagerAtlas::GetInstance()->Get(BattleSprites::kCharacterSet);
    // The scene takes the unit over and its sweep deletes it on death, so the returned pointer is
    // only borrowed; ask Holds before using it after a frame.
    auto* unit = new UnitCharacter(m_scene.get(), sprite, id, x, y, enemy ? 1 : 0, level, skin);
    m_scene->AddObject(enemy ? kEnemyLayer : kPlayerLayer, unit);
    return unit;
}

Box2dBodyData* CharacterTestBed::AddGround(float x1, float y1, float x2, float y2)
{
    return m_scene->GetWorld()->CreateEdgeBody(1, x1, y1, x2, y2, nullptr, 0.0, 0.5);
}

void CharacterTestBed::ListSounds(std::initializer_list<int> ids)
{
    ListSoundsInto(m_env.Bundle(), ids);
}

void CharacterTestBed::ListSoundsInto(const std::string& bundle, std::initializer_list<int> ids)
{
    // Rows are indexed by sound id, so the list must reach the highest one: ids 3 and 7 give 8
    // rows, with unnamed rows at 0 to 2 and 4 to 6. No ids give -1 and therefore no rows.
    const int last = ids.size() ? *std::max_element(ids.begin(), ids.end()) : -1;
    std::vector<SoundRow> rows(static_cast<size_t>(last + 1), SoundListWriter::Row("", 1));
    WavFixture tone;
    tone.seconds = 1.0;
    for (int id : ids) {
        EXPECT_TRUE(WavFixtureWriter::Write(bundle + "/" + ToneName(id), tone));
        rows[static_cast<size_t>(id)] = SoundListWriter::Row(ToneName(id), 1, 4);
    }
    EXPECT_TRUE(SoundListWriter::WriteToBundle(bundle, {{"ALL_SOUND", rows}}));
    SoundManager::GetInstance()->LoadSoundGroup("ALL_SOUND");
}

int CharacterTestBed::Heard(int soundId)
{
    return SoundStateReader::PlayingCount(ToneName(soundId).c_str());
}

void CharacterTestBed::Frame(double seconds, bool draw)
{
    // The result, which tells whether the hero was deleted, is dropped here; a test that needs it
    // can call Frame on the scene itself.
    m_scene->Frame(m_clock, seconds);
    if (draw) {
        m_scene->DrawGroundUnits();
        m_scene->DrawAirUnits();
    }
}

void CharacterTestBed::Frames(int count, double seconds, bool draw)
{
    for (int i = 0; i < count; ++i)
        Frame(seconds, draw);
}

} // namespace testsupport
