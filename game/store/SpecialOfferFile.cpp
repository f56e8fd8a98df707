/*
 * Decodes the offer table from memory into entries. Read settles how many whole records the bytes
 * hold, and Decode picks the used fields out of each by fixed offset.
 */
#include "game/store/SpecialOfferFile.h"

#include "game/foundation/tables/TableFields.h"

#include <algorithm>

namespace {

constexpr size_t kWordBytes = 4;
// The count before the records and the trailer after them.
constexpr size_t kFrameBytes = 2 * kWordBytes;

// Byte offsets inside one record. The last word read ends at byte 332, within the 364 of a record.
enum Offset : size_t {
    kContentsId = 0,
    kCharacterIndex = 36,
    kPetType = 40,
    kPetLevel = 44,
    kBadge = 52,
    kDiscount = 56,
    kListingRule = 316,
    kBluePrice = 324,
    kLeafPrice = 328,
};

int32_t Word(const uint8_t* record, size_t offset)
{
    return static_cast<int32_t>(TableFields::LoadUInt32(record + offset));
}

} // namespace

std::vector<SpecialOfferFile::Entry> SpecialOfferFile::Read(const uint8_t* data, size_t size, int32_t* declared)
{
    *declared = size >= kWordBytes ? Word(data, 0) : 0;
    std::vector<Entry> entries;
    // The size test also protects the unsigned subtraction below, which would wrap for fewer than
    // 8 bytes.
    if (*declared <= 0 || size < kFrameBytes)
        return entries;
    // With 836 bytes and a declared count of 5, (836 - 8) / 364 gives 2 records; the partial third
    // is dropped.
    const size_t count = std::min(static_cast<size_t>(*declared), (size - kFrameBytes) / kRecordBytes);
    entries.reserve(count);
    for (size_t n = 0; n < count; ++n)
        entries.push_back(Decode(data + kWordBytes + n * kRecordBytes));
    return entries;
}

SpecialOfferFile::Entry SpecialOfferFile::Decode(const uint8_t* record)
{
    Entry entry;
    SpecialOffer& offer = entry.offer;
    offer.contentsId = Word(record, kContentsId);
    // The narrowing casts keep the low bits: 300 in a one-byte field becomes 44.
    offer.characterIndex = static_cast<int16_t>(Word(record, kCharacterIndex));
    offer.petType = static_cast<uint8_t>(Word(record, kPetType));
    offer.petLevel = static_cast<uint8_t>(Word(record, kPetLevel));
    offer.badge = static_cast<uint8_t>(Word(record, kBadge));
    offer.discount = static_cast<uint8_t>(Word(record, kDiscount));
    offer.bluePrice = Word(record, kBluePrice);
    offer.leafPrice = Word(record, kLeafPrice);
    entry.listingRule = Word(record, kListingRule);
    return entry;
}
