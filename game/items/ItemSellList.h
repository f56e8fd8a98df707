#pragma once
// The item numbers of an automatic sale, in the order they were chosen. The holder owns them.

#include <cstdint>
#include <vector>

struct ItemSellList {
    std::vector<int32_t> seqs;

    int32_t GetCount() const { return static_cast<int32_t>(seqs.size()); }
};
