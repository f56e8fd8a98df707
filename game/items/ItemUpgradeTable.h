#pragma once
// The item upgrade table "/bin/iur.bin" of the save folder: a row count N, N rows of 52
// bytes (target level, success rate, blue base, leaf base, bonus base, 32 reserved bytes)
// and a trailer holding the byte sum of everything before it (a wrapping 32-bit sum of
// unsigned bytes). The file comes with a downloaded patch, so the count is checked against
// the bytes before a single row is read. Rows keep file order.

#include "game/items/ItemUpgradeRow.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class ItemUpgradeTable {
  public:
    static constexpr int kRowBytes = 52;

    // Replaces the rows with the file's. False, with no rows, when the bytes hold fewer than
    // the count's rows and the trailer, or the sum differs from the trailer. A count of 0 or
    // less has no rows. Bytes after the trailer are ignored.
    bool Read(const uint8_t* data, size_t size);

    // The first row (file order) reaching that level; null for none.
    const ItemUpgradeRow* FindRow(int targetLevel) const;
    int GetRowCount() const { return static_cast<int>(m_rows.size()); }

  private:
    std::vector<ItemUpgradeRow> m_rows;
};
