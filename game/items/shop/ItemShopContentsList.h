#pragma once
// The item shop's catalogue: the entries of "/bin/sicl.bin" in one list per item kind, each
// in file order. The file is a count N, N entries of 84 bytes and a trailer holding the byte
// sum of everything before it (a wrapping 32-bit sum of unsigned bytes). Reading checks
// that the count fits the bytes before it reads a single entry.

#include "game/items/shop/ItemShopContents.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class ItemShopContentsList {
  public:
    static constexpr int kKinds = 7;
    static constexpr int kEntryBytes = 84;

    // Replaces the lists with the file's entries. False, with every list empty, when the count
    // is negative, the bytes hold fewer than the count's entries and the trailer, or the sum
    // differs from the trailer. Bytes after the trailer are ignored; an entry of a kind
    // outside 0-6 is left out (its bytes still count in the sum).
    bool Read(const uint8_t* data, size_t size);
    void Clear();

    // 0 outside kinds 0-6.
    int GetCount(int kind) const;
    // Null outside the kind's list.
    const ItemShopContents* Get(int kind, int position) const;
    // The first entry with that shop sequence number, kinds 0 to 6 in turn, each list from its
    // start; null for none and for -1.
    const ItemShopContents* Find(int shopSequenceNumber) const;

  private:
    static ItemShopContents Decode(const uint8_t* entry);

    std::vector<ItemShopContents> m_lists[kKinds];
};
