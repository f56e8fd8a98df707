#pragma once
// The sample tables' item properties, by item kind and index.

#include "tests/support/tables/ItemFileRow.h"

#include <cstdint>

namespace localworld {

class ItemTable {
  public:
    // Null when the tables have no such item.
    static const testsupport::ItemFileRow* Find(int64_t kind, int64_t index);
};

} // namespace localworld
