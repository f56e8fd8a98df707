/*
 * Packs boxes greedily in the order given: only the current row's x, y and tallest height are
 * kept, so a later box never fills a gap left in an earlier row.
 */
#include "tests/support/sprites/ShelfLayout.h"

#include <algorithm>

namespace testsupport {

std::vector<ShelfSpot> ShelfLayout::Place(const std::vector<ShelfBox>& boxes, int sheetWidth, int* height)
{
    std::vector<ShelfSpot> spots;
    spots.reserve(boxes.size());
    int x = 0, y = 0, rowHeight = 0;
    for (const ShelfBox& box : boxes) {
        // The gap after the last box is not counted: on a 64 wide sheet, boxes 30 and 33 wide
        // share a row, since 31 + 33 is exactly 64.
        if (x + box.width > sheetWidth) {
            x = 0;
            y += rowHeight + 1;
            rowHeight = 0;
        }
        spots.push_back(ShelfSpot{x, y});
        x += box.width + 1;
        rowHeight = std::max(rowHeight, box.height);
    }
    *height = y + rowHeight;
    return spots;
}

} // namespace testsupport
