/*
 * Turns a PlayerSaveRecord into a flat run of bytes and back. Encode drives a Packer through the
 * fixed fields and then the counted lists; Decode drives an Unpacker through the same fields in
 * the same order, split over the Unpack functions. Nothing in the bytes names a field, so a change
 * to the order or width on one side must be made on the other, and in the entry sizes below.
 * Decode compares the check value as soon as it is read and works on a local record until the end.
 */
#include "game/foundation/saves/PlayerSaveCodec.h"

#include "game/foundation/saves/ByteRecordBuffer.h"
#include "game/foundation/saves/PlayerSaveRecord.h"

#include <cstdint>
#include <cstring>

namespace {

constexpr int32_t kNoLimit = INT32_MAX;
// Packed bytes per list entry, which Count uses to test a count against the bytes left. They are
// sums of field widths, not sizeof: an army entry has a head of 4, an owned byte and two 32-bit
// values, 4 + 1 + 4 + 4 = 13.
constexpr int32_t kArmyEntrySize = 13;
constexpr int32_t kSkillEntrySize = 9;
constexpr int32_t kPetEntrySize = 6;
constexpr int32_t kItemEntrySize = 28;
// Four single bytes and seven 32-bit values, 4 + 28.
constexpr int32_t kResultEntrySize = 32;

// Appends fields to a growing byte array.
class Packer {
  public:
    void U8(uint8_t value) { m_bytes.push_back(value); }
    // Low byte first. The unsigned type keeps the sign out of the shift, so -2 is stored as fe ff.
    void I16(int16_t value)
    {
        const auto bits = static_cast<uint16_t>(value);
        U8(static_cast<uint8_t>(bits));
        U8(static_cast<uint8_t>(bits >> 8));
    }
    void I32(int32_t value)
    {
        uint8_t packed[4];
        int32_t position = 0;
        ByteRecordBuffer::WriteInt32(packed, &position, value);
        m_bytes.insert(m_bytes.end(), packed, packed + 4);
    }
    // Stores the bit pattern of the double, low half first, so the value comes back bit for bit.
    void F64(double value)
    {
        uint64_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        I32(static_cast<int32_t>(bits & 0xffffffffu));
        I32(static_cast<int32_t>(bits >> 32));
    }
    void Head(const PlayerSaveRecord::SlotHead& head)
    {
        U8(head.index);
        U8(head.deckPosition);
        U8(head.spare);
        U8(head.lowByte);
    }
    // Moves the array out, so this has to be the last call on a Packer.
    std::vector<uint8_t> Take() { return std::move(m_bytes); }

  private:
    std::vector<uint8_t> m_bytes;
};

// Reads fields in order; every read fails once the bytes run out.
class Unpacker {
  public:
    // Keeps the pointer without copying, so the bytes must outlive the Unpacker.
    Unpacker(const uint8_t* bytes, int32_t size) : m_bytes(bytes), m_size(size) {}

    bool U8(uint8_t* value)
    {
        if (!Has(1))
            return false;
        *value = m_bytes[m_position++];
        return true;
    }
    bool I16(int16_t* value)
    {
        uint8_t low = 0;
        uint8_t high = 0;
        // Testing both bytes up front means the position moves by two or not at all.
        if (!Has(2) || !U8(&low) || !U8(&high))
            return false;
        *value = static_cast<int16_t>(static_cast<uint16_t>(low | high << 8));
        return true;
    }
    bool I32(int32_t* value) { return ByteRecordBuffer::ReadInt32(m_bytes, m_size, &m_position, value); }
    bool F64(double* value)
    {
        int32_t low = 0;
        int32_t high = 0;
        if (!Has(8) || !I32(&low) || !I32(&high))
            return false;
        // The low half goes through uint32_t first, as a negative int32_t would be sign-extended
        // and set all the upper bits of the result.
        const uint64_t bits = static_cast<uint64_t>(static_cast<uint32_t>(high)) << 32 | static_cast<uint32_t>(low);
        std::memcpy(value, &bits, sizeof bits);
        return true;
    }
    bool Head(PlayerSaveRecord::SlotHead* head)
    {
        return U8(&head->index) && U8(&head->deckPosition) && U8(&head->spare) && U8(&head->lowByte);
    }
    // A count between 0 and `limit` whose entries fit in the bytes that remain.
    bool Count(int32_t limit, int32_t entrySize, int32_t* count)
    {
        // On failure the refused number may already be in count, so a caller must not use it.
        if (!I32(count) || *count < 0 || *count > limit)
            return false;
        // The product is taken in 64 bits, because a count near INT32_MAX times an entry size
        // overflows 32. With 30 bytes left and pet entries of 6, a count of 5 passes and 6 fails,
        // before the caller sizes a vector by it.
        return static_cast<int64_t>(*count) * entrySize <= m_size - m_position;
    }

  private:
    // Widened so that position plus length cannot overflow.
    bool Has(int32_t length) const { return static_cast<int64_t>(m_position) + length <= m_size; }

    const uint8_t* m_bytes;
    int32_t m_size;
    int32_t m_position = 0;
};

void PackDate(Packer& out, const CurrentDate& date)
{
    out.I32(date.year);
    out.I32(date.month);
    out.I32(date.day);
    out.I32(date.hour);
    out.I32(date.minute);
    out.F64(date.second);
}

// The chain stops at the first failed read and leaves the later fields as they were; Decode then
// discards the whole record.
bool UnpackDate(Unpacker& in, CurrentDate* date)
{
    return in.I32(&date->year) && in.I32(&date->month) && in.I32(&date->day) && in.I32(&date->hour) &&
           in.I32(&date->minute) && in.F64(&date->second);
}

void PackItem(Packer& out, const ItemData& item)
{
    out.I32(item.databaseSequenceNumber);
    out.I32(item.kind);
    out.I16(item.itemIndex);
    out.I32(item.grade);
    out.I32(item.upgradeCount);
    out.I32(item.upgradeValue);
    out.U8(item.option1Type);
    out.U8(item.option2Type);
    out.I16(item.option1Value);
    out.I16(item.option2Value);
}

bool UnpackItem(Unpacker& in, ItemData* item)
{
    return in.I32(&item->databaseSequenceNumber) && in.I32(&item->kind) && in.I16(&item->itemIndex) &&
           in.I32(&item->grade) && in.I32(&item->upgradeCount) && in.I32(&item->upgradeValue) &&
           in.U8(&item->option1Type) && in.U8(&item->option2Type) && in.I16(&item->option1Value) &&
           in.I16(&item->option2Value);
}

void PackResult(Packer& out, const BattleResultRecord& result)
{
    out.U8(result.resultCode);
    out.U8(result.world);
    out.U8(result.stage);
    out.U8(result.stars);
    for (int32_t value : {result.expGained, result.blueGained, result.playTime, result.stageScore, result.attackScore,
                          result.skillScore, result.timeScore})
        out.I32(value);
}

bool UnpackResult(Unpacker& in, BattleResultRecord* result)
{
    return in.U8(&result->resultCode) && in.U8(&result->world) && in.U8(&result->stage) && in.U8(&result->stars) &&
           in.I32(&result->expGained) && in.I32(&result->blueGained) && in.I32(&result->playTime) &&
           in.I32(&result->stageScore) && in.I32(&result->attackScore) && in.I32(&result->skillScore) &&
           in.I32(&result->timeScore);
}

// Only the upgrade levels carry a count here; the other fields have fixed widths, so everything up
// to that count sits at the same offset in each file.
void PackFixedPart(Packer& out, const PlayerSaveRecord& record)
{
    for (int32_t value :
         {record.blue, record.leaf, record.heroLevel, record.exp, record.soul, record.bonusSoul, record.maxSoul})
        out.I32(value);
    out.F64(record.chargeInterval);
    out.F64(record.nextChargeTime);
    PackDate(out, record.date);
    out.U8(record.deckCount);
    out.I32(record.pageCapacity);
    out.I32(record.bossPetBits);
    // Starts at byte 81: 28 for the seven values, 16 for the two doubles, 28 for the date, 1 for
    // the deck count and 8 for the two 32-bit values before it.
    out.I32(PlayerSaveCodec::CheckValue(record));
    out.I32(static_cast<int32_t>(record.upgrades.size()));
    for (int32_t level : record.upgrades)
        out.I32(level);
    out.I16(record.selectedPetType);
    out.U8(record.miniGamePlays);
}

// Each list is a 32-bit count followed by its entries. No limit is applied here: a record with
// more army or skill entries or item kinds than PlayerSaveRecord's constants allow would be
// written, but Decode would refuse it.
void PackVariablePart(Packer& out, const PlayerSaveRecord& record)
{
    out.I32(static_cast<int32_t>(record.army.size()));
    for (const PlayerSaveRecord::ArmyEntry& entry : record.army) {
        out.Head(entry.head);
        out.U8(entry.owned);
        out.I32(entry.level);
        out.I32(entry.awakeLevel);
    }
    out.I32(static_cast<int32_t>(record.skills.size()));
    for (const PlayerSaveRecord::SkillEntry& entry : record.skills) {
        out.Head(entry.head);
        out.U8(entry.owned);
        out.I32(entry.count);
    }
    out.I32(static_cast<int32_t>(record.pets.size()));
    for (const PlayerSaveRecord::PetEntry& entry : record.pets) {
        out.U8(entry.type);
        out.U8(entry.level);
        out.I32(entry.exp);
    }
    // Items nest: the number of kinds, then for each kind its own count and entries, so an empty
    // kind still takes four bytes.
    out.I32(static_cast<int32_t>(record.items.size()));
    for (const std::vector<ItemData>& kind : record.items) {
        out.I32(static_cast<int32_t>(kind.size()));
        for (const ItemData& item : kind)
            PackItem(out, item);
    }
    out.I32(static_cast<int32_t>(record.results.size()));
    for (const BattleResultRecord& result : record.results)
        PackResult(out, result);
}

// Up to and including the check value; false when a read fails.
bool UnpackValues(Unpacker& in, PlayerSaveRecord* record, int32_t* check)
{
    return in.I32(&record->blue) && in.I32(&record->leaf) && in.I32(&record->heroLevel) && in.I32(&record->exp) &&
           in.I32(&record->soul) && in.I32(&record->bonusSoul) && in.I32(&record->maxSoul) &&
           in.F64(&record->chargeInterval) && in.F64(&record->nextChargeTime) && UnpackDate(in, &record->date) &&
           in.U8(&record->deckCount) && in.I32(&record->pageCapacity) && in.I32(&record->bossPetBits) && in.I32(check);
}

bool UnpackUpgrades(Unpacker& in, PlayerSaveRecord* record)
{
    int32_t count = 0;
    // Fewer than kUpgradeCount levels are accepted and leave a shorter vector; more are refused.
    if (!in.Count(PlayerSaveRecord::kUpgradeCount, 4, &count))
        return false;
    record->upgrades.assign(static_cast<size_t>(count), 0);
    for (int32_t& level : record->upgrades)
        if (!in.I32(&level))
            return false;
    return in.I16(&record->selectedPetType) && in.U8(&record->miniGamePlays);
}

bool UnpackSlots(Unpacker& in, PlayerSaveRecord* record)
{
    int32_t count = 0;
    if (!in.Count(PlayerSaveRecord::kArmyCount, kArmyEntrySize, &count))
        return false;
    record->army.resize(static_cast<size_t>(count));
    for (PlayerSaveRecord::ArmyEntry& entry : record->army)
        if (!in.Head(&entry.head) || !in.U8(&entry.owned) || !in.I32(&entry.level) || !in.I32(&entry.awakeLevel))
            return false;
    if (!in.Count(PlayerSaveRecord::kSkillCount, kSkillEntrySize, &count))
        return false;
    record->skills.resize(static_cast<size_t>(count));
    for (PlayerSaveRecord::SkillEntry& entry : record->skills)
        if (!in.Head(&entry.head) || !in.U8(&entry.owned) || !in.I32(&entry.count))
            return false;
    return true;
}

bool UnpackPets(Unpacker& in, PlayerSaveRecord* record)
{
    int32_t count = 0;
    // Pets have no fixed maximum, so the bytes that remain are the only bound.
    if (!in.Count(kNoLimit, kPetEntrySize, &count))
        return false;
    record->pets.resize(static_cast<size_t>(count));
    for (PlayerSaveRecord::PetEntry& entry : record->pets)
        if (!in.U8(&entry.type) || !in.U8(&entry.level) || !in.I32(&entry.exp))
            return false;
    return true;
}

bool UnpackItems(Unpacker& in, PlayerSaveRecord* record)
{
    int32_t kinds = 0;
    // Each kind takes at least its own 4-byte count, hence an entry size of 4.
    if (!in.Count(PlayerSaveRecord::kItemKindCount, 4, &kinds))
        return false;
    record->items.assign(static_cast<size_t>(kinds), {});
    for (std::vector<ItemData>& kind : record->items) {
        int32_t count = 0;
        if (!in.Count(kNoLimit, kItemEntrySize, &count))
            return false;
        kind.resize(static_cast<size_t>(count));
        for (ItemData& item : kind)
            if (!UnpackItem(in, &item))
                return false;
    }
    return true;
}

bool UnpackResults(Unpacker& in, PlayerSaveRecord* record)
{
    int32_t count = 0;
    if (!in.Count(kNoLimit, kResultEntrySize, &count))
        return false;
    record->results.resize(static_cast<size_t>(count));
    for (BattleResultRecord& result : record->results)
        if (!UnpackResult(in, &result))
            return false;
    return true;
}

} // namespace

// Only these seven values enter the sum. It is built unsigned, where overflow wraps instead of
// being undefined: values adding up to 2147483648 give -2147483648.
int32_t PlayerSaveCodec::CheckValue(const PlayerSaveRecord& record)
{
    uint32_t sum = 0;
    for (int32_t value :
         {record.blue, record.leaf, record.heroLevel, record.exp, record.soul, record.bonusSoul, record.maxSoul})
        sum += static_cast<uint32_t>(value);
    return static_cast<int32_t>(sum);
}

std::vector<uint8_t> PlayerSaveCodec::Encode(const PlayerSaveRecord& record)
{
    Packer out;
    PackFixedPart(out, record);
    PackVariablePart(out, record);
    return out.Take();
}

PlayerSaveCodec::Result PlayerSaveCodec::Decode(const uint8_t* bytes, int32_t size, PlayerSaveRecord* record)
{
    if (!bytes || size <= 0)
        return Result::kMalformed;
    Unpacker in(bytes, size);
    PlayerSaveRecord read;
    int32_t check = 0;
    if (!UnpackValues(in, &read, &check))
        return Result::kMalformed;
    // Compared before the lists are read, so a file that also has a broken list is still reported
    // as a check value mismatch.
    if (check != CheckValue(read))
        return Result::kBadCheckValue;
    // The calls follow the file order, each one starting where the one before stopped, so they
    // cannot be rearranged.
    if (!UnpackUpgrades(in, &read) || !UnpackSlots(in, &read) || !UnpackPets(in, &read) || !UnpackItems(in, &read) ||
        !UnpackResults(in, &read))
        return Result::kMalformed;
    *record = std::move(read);
    return Result::kDone;
}
