#pragma once
// Lays boxes out on a sheet in rows, left to right and one pixel apart: a box that would run
// past the sheet's width starts a new row below the tallest box of the row before.

#include <vector>

namespace testsupport {

struct ShelfBox {
    int width = 0, height = 0;
};

struct ShelfSpot {
    int x = 0, y = 0;
};

class ShelfLayout {
  public:
    // Each box's top-left corner, in order; `height` receives the height the rows take.
    static std::vector<ShelfSpot> Place(const std::vector<ShelfBox>& boxes, int sheetWidth, int* height);
};

} // namespace testsupport
