#pragma once
// The paid stage starts in the world's store: each player's latest, which the stage result
// and the item choices of its battle belong to, with the answers that settled them, so a
// repeated result gets its first answer again and changes nothing. A new start replaces the
// one before. Every call runs inside the store's InTransaction.

#include "tools/local_world/store/WorldRecords.h"

#include <cstdint>
#include <optional>
#include <string>

namespace localworld {

class WorldStore;

class StageStarts {
  public:
    explicit StageStarts(WorldStore& store) : m_store(store) {}

    void Begin(int seq, int64_t world, int64_t stage, int64_t started);
    std::optional<StageStartRecord> Latest(int seq);
    void PutResultAnswer(int seq, const std::string& document);
    void PutItemsAnswer(int seq, const std::string& document);

  private:
    WorldStore& m_store;
};

} // namespace localworld
