#pragma once
// A battlefield for character tests: the minimum game data loaded into the tables, the
// battle sprite sets in the bundle, a stage map built (world 0, stage 1 by default, not the
// tutorial stage), and a battle-shaped scene stepped by an injected clock. Ground is made of
// the physics wrapper's edge bodies (category 1); there is no terrain.

#include "tests/support/app/FrameClock.h"
#include "tests/support/app/testbeds/BattleTestScene.h"
#include "tests/support/app/testbeds/SpriteTestEnvironment.h"
#include "tests/support/sprites/BattleSprites.h"

#include <initializer_list>
#include <memory>
#include <string>

class Box2dBodyData;
class UnitCharacter;

namespace testsupport {

class CharacterTestBed {
  public:
    static constexpr double kFrame = 1.0 / 60;

    // Stage (0, 1) with the sprite sets' default lengths.
    CharacterTestBed();
    ~CharacterTestBed();
    CharacterTestBed(const CharacterTestBed&) = delete;
    CharacterTestBed& operator=(const CharacterTestBed&) = delete;

    // Writes the sprite sets again with these lengths; sets already loaded are dropped.
    void WriteSprites(const BattleSprites::SetLengths& lengths);
    // Loads and builds the standard map for a stage of the data (0, 0 is the tutorial).
    void LoadStage(int world, int stage);

    // A character of set 121 in layer 1 (enemy) or 2; (x, y) its bottom centre in pixels.
    UnitCharacter* Add(int id, float x, float y, bool enemy, int level = 1, int skin = 0);
    // A static edge from (x1, y1) to (x2, y2) pixels, category 1.
    Box2dBodyData* AddGround(float x1, float y1, float x2, float y2);

    // Lists a one-second tone under each sound id, so that Heard can tell what played.
    void ListSounds(std::initializer_list<int> ids);
    // The same for another bundle, such as a battle world's.
    static void ListSoundsInto(const std::string& bundle, std::initializer_list<int> ids);
    // Sources of that id playing now.
    static int Heard(int soundId);

    // One battle frame; with `draw`, the characters are drawn after it (animation frames and
    // the end of their effects come from drawing).
    void Frame(double seconds = kFrame, bool draw = false);
    void Frames(int count, double seconds = kFrame, bool draw = false);

    SpriteTestEnvironment& Env() { return m_env; }
    BattleTestScene& Scene() { return *m_scene; }
    FrameClock& Clock() { return m_clock; }

  private:
    SpriteTestEnvironment m_env;
    FrameClock m_clock;
    std::unique_ptr<BattleTestScene> m_scene;
};

} // namespace testsupport
