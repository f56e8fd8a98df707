#pragma once
// The most one battle of a stage can give by the sample tables, which the world holds a
// stage result's claims to. Its enemies come from the stage's waves (each as often as its
// repeat limit lets it, or, without one, as often as its interval allows in the battle's time
// at the fastest game speed); the sample maps place none of their own. Each enemy gives its
// kill experience (its character's reward times one plus its level, raised by the player's
// experience upgrade), at most the stage's highest blue drop (times its wave's drop bonus,
// raised by the player's luck upgrade) and at most one item; the enemy base spills the
// stage's middle blue drop five times over, in at most kMostSpillPieces pieces of at least 1.
// An item a battle can drop is one of the item tables at grade 1 to 3 (1 for kinds 5 and
// up) with the options of its grade in the item's ranges.

#include "tools/local_world/store/WorldRecords.h"

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

namespace localworld {

class StageRewards {
  public:
    static constexpr int64_t kMostSpillPieces = 60;

    struct Limits {
        int64_t exp = 0;
        int64_t blue = 0;
        int64_t items = 0;
    };

    // The stages, waves, characters and upgrades of the sample game data.
    StageRewards();

    // For a player of these upgrade levels, in a battle that ran `seconds`; nothing for a
    // stage the tables lack.
    Limits For(int64_t world, int64_t stage, const PlayerRecord& player, int64_t seconds) const;
    static bool Droppable(const ItemRecord& item);

  private:
    // One wave's enemy as far as rewards go.
    struct Enemy {
        int64_t repeatLimit = 0;
        int64_t intervalMs = 0;
        // Kill experience before the experience upgrade.
        int64_t exp = 0;
        int64_t blueFactor = 1;
    };
    struct Stage {
        int64_t blueMinimum = 0;
        int64_t blueMaximum = 0;
        std::vector<Enemy> enemies;
    };
    // An upgrade's effect per level (per mille) and its highest level.
    struct Upgrade {
        int64_t effectPerLevel = 0;
        int64_t maximumLevel = 0;
    };

    static int64_t Fires(const Enemy& enemy, int64_t seconds);
    // 1000 plus the upgrade's effect at the level, the level cut to the upgrade's range.
    static int64_t PerMille(const Upgrade& upgrade, int64_t level);

    std::map<std::pair<int64_t, int64_t>, Stage> m_stages;
    Upgrade m_luck;
    Upgrade m_experience;
};

} // namespace localworld
