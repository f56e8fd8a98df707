/*
 * Looks up an item's table row by kind and index in a map built once from the sample item rows.
 */
#include "tools/local_world/scripts/shops/ItemTable.h"

#include "tests/support/tables/SampleGameData.h"

#include <map>
#include <utility>

namespace localworld {

const testsupport::ItemFileRow* ItemTable::Find(int64_t kind, int64_t index)
{
    // Filled on the first call and kept until the program ends, so returned pointers stay valid.
    // Where two rows share a key, emplace keeps the earlier one.
    static const std::map<std::pair<int64_t, int64_t>, testsupport::ItemFileRow> items = [] {
        std::map<std::pair<int64_t, int64_t>, testsupport::ItemFileRow> byKindAndIndex;
        for (const testsupport::ItemFileRow& item : testsupport::SampleGameData::ItemRows())
            byKindAndIndex.emplace(std::make_pair(int64_t{item.kind}, int64_t{item.index}), item);
        return byKindAndIndex;
    }();
    const auto found = items.find({kind, index});
    return found == items.end() ? nullptr : &found->second;
}

} // namespace localworld
