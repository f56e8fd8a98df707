/*
 * Loads the item shop's entries from a byte buffer and answers lookups by kind and position or by
 * shop number. Read checks the length and a byte sum before decoding, then sorts the entries into
 * one list per kind, in file order. Lookups return pointers into those lists, so a pointer must
 * not be kept across another Read or Clear.
 */
#include "game/items/shop/ItemShopContentsList.h"

#include "engine/platform/system/VtDebug.h"
#include "game/foundation/tables/TableFields.h"

namespace {

constexpr size_t kWordBytes = 4;
// Decode reads 13 words of 4 bytes, 52 bytes per entry; kEntryBytes, the step between entries in
// Read, has to agree.
constexpr int kEntryWords = 13;

bool IsKind(int kind)
{
    return kind >= 0 && kind < ItemShopContentsList::kKinds;
}

uint32_t ByteSum(const uint8_t* data, size_t size)
{
    uint32_t sum = 0;
    for (size_t i = 0; i < size; ++i)
        sum += data[i];
    return sum;
}

} // namespace

bool ItemShopContentsList::Read(const uint8_t* data, size_t size)
{
    // Comes before the checks, so a rejected buffer leaves the lists empty rather than holding the
    // previous entries.
    Clear();
    if (size < kWordBytes)
        return false;
    const int32_t count = static_cast<int32_t>(TableFields::LoadUInt32(data));
    if (count < 0)
        return false;
    // Computed in 64 bits so that a huge count cannot wrap around and pass the length check.
    const uint64_t summedBytes = kWordBytes + static_cast<uint64_t>(count) * kEntryBytes;
    if (summedBytes + kWordBytes > size)
        return false;
    const uint32_t trailer = TableFields::LoadUInt32(data + summedBytes);
    // The sum covers the count word and the entries but not the trailer itself.
    if (ByteSum(data, summedBytes) != trailer)
        return false;
    for (int32_t n = 0; n < count; ++n) {
        const ItemShopContents entry = Decode(data + kWordBytes + static_cast<size_t>(n) * kEntryBytes);
        if (!IsKind(entry.itemKind)) {
            VtDebug_Log("ItemShopContentsList : entry %d (shop number %d) has item kind %d; left out", n,
                        entry.shopSequenceNumber, entry.itemKind);
            // An unknown kind has no list to go into; it is skipped and Read still succeeds.
            continue;
        }
        m_lists[entry.itemKind].push_back(entry);
    }
    return true;
}

ItemShopContents ItemShopContentsList::Decode(const uint8_t* entry)
{
    int32_t words[kEntryWords];
    for (int i = 0; i < kEntryWords; ++i)
        words[i] = static_cast<int32_t>(TableFields::LoadUInt32(entry + i * kWordBytes));
    ItemShopContents contents;
    contents.shopSequenceNumber = words[0];
    contents.itemKind = words[1];
    // Only the low half counts, with its sign: 0x0001FFFF becomes -1.
    contents.itemIndex = static_cast<int16_t>(words[2]);
    // Each word is cut to its low byte and packed: badge 1 and discount 41 give 1 + 41 * 256 =
    // 10497.
    contents.SetBadgeAndDiscount(static_cast<uint8_t>(words[3]), static_cast<uint8_t>(words[4]));
    contents.armyBluePrice = words[5];
    contents.bluePrice = words[6];
    contents.reserved = words[7];
    contents.armyLeafPrice = words[8];
    contents.secondDiscount = words[9];
    contents.leafPrice = words[10];
    contents.rerollBluePrice = words[11];
    contents.rerollLeafPrice = words[12];
    return contents;
}

void ItemShopContentsList::Clear()
{
    for (std::vector<ItemShopContents>& list : m_lists)
        list.clear();
}

int ItemShopContentsList::GetCount(int kind) const
{
    return IsKind(kind) ? static_cast<int>(m_lists[kind].size()) : 0;
}

const ItemShopContents* ItemShopContentsList::Get(int kind, int position) const
{
    // An unknown kind has a count of 0, so this check also keeps it from indexing m_lists.
    if (position < 0 || position >= GetCount(kind))
        return nullptr;
    return &m_lists[kind][static_cast<size_t>(position)];
}

const ItemShopContents* ItemShopContentsList::Find(int shopSequenceNumber) const
{
    // -1 stands for no selection, so it never matches, even if an entry carries that number.
    if (shopSequenceNumber == -1)
        return nullptr;
    // With duplicate numbers the lowest kind wins, then the earliest entry in the file.
    for (const std::vector<ItemShopContents>& list : m_lists) {
        for (const ItemShopContents& entry : list) {
            if (entry.shopSequenceNumber == shopSequenceNumber)
                return &entry;
        }
    }
    return nullptr;
}
