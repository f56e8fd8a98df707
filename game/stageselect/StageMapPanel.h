#pragma once
// The world map's stage panel. In this form only its process-wide table of the mode last
// chosen per world (0 normal, 1 hard, 2 chaos): made once, sized to the number of worlds,
// and released when the world flags change so that the map builds it again.

#include <memory>
#include <vector>

class StageMapPanel {
  public:
    // Makes the zero-filled table when there is none.
    static void MakeWorldModeTable();
    // Null while there is none.
    static std::vector<int>* GetWorldModeTable();
    static void ReleaseWorldModeTable();

  private:
    static std::unique_ptr<std::vector<int>> s_worldModes;
};
