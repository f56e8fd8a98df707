/*
 * Composes save file images in memory, as XML text or as raw little blocks of fields, and hands
 * them back as strings without touching the disk. Most binary builders append fields in order,
 * with the argument's type deciding the width; the private data starts as a zeroed block whose
 * fields are patched in by offset. Optional arguments replace a computed length, count or sum,
 * which lets a caller make an image that disagrees with itself.
 */
#include "tests/support/player/LocalSaveFiles.h"

#include <cstring>

namespace testsupport {

namespace {

// Writes exactly sizeof value bytes in the machine's byte order, so changing a parameter's or
// field's type changes the file layout.
template <typename T> void Append(std::string* bytes, T value)
{
    char raw[sizeof value];
    std::memcpy(raw, &value, sizeof value);
    bytes->append(raw, sizeof value);
}

// Writes one element per entry and leaves out an absent attribute: an army entry of 3 and nullopt
// becomes <ARMY_DECK_INFO ARMY_INDEX="3" />. No entries give an empty deck element.
std::string DeckXml(const char* deck, const char* info, const char* indexName, const char* deckIndexName,
                    const std::vector<LocalSaveFiles::DeckEntry>& entries)
{
    std::string xml = std::string("<") + deck + ">";
    for (const LocalSaveFiles::DeckEntry& entry : entries) {
        xml += std::string("<") + info;
        if (entry.first)
            xml += std::string(" ") + indexName + "=\"" + std::to_string(*entry.first) + "\"";
        if (entry.second)
            xml += std::string(" ") + deckIndexName + "=\"" + std::to_string(*entry.second) + "\"";
        xml += " />";
    }
    return xml + "</" + deck + ">";
}

} // namespace

std::string LocalSaveFiles::PrivateXml(const std::vector<DeckEntry>& army, const std::vector<DeckEntry>& skills)
{
    return "<?xml version=\"1.0\" ?><GAMEDATA><HERO>" +
           DeckXml("ARMY_DECK", "ARMY_DECK_INFO", "ARMY_INDEX", "ARMY_DECK_INDEX", army) +
           DeckXml("SKILL_DECK", "SKILL_DECK_INFO", "SKILL_INDEX", "SKILL_DECK_INDEX", skills) + "</HERO></GAMEDATA>";
}

// Older versions end where later fields begin: 368 for version 100 equals the sale offer time
// offset, and 516 for version 102 equals the world flags offset. Any other number, even an unknown
// one, gets the full size.
size_t LocalSaveFiles::RequiredBytes(int32_t version)
{
    switch (version) {
    case 100:
        return 368;
    case 101:
        return 380;
    case 102:
        return 516;
    default:
        return kPrivateDataBytes;
    }
}

std::string LocalSaveFiles::PrivateData(int32_t version, std::optional<size_t> length)
{
    std::string bytes(length.value_or(RequiredBytes(version)), '\0');
    // Below 4 bytes the version would be written past the end, so such a short image stays all
    // zero.
    if (bytes.size() >= 4)
        PutInt32(&bytes, 0, version);
    return bytes;
}

// The fields add up to 4 + 2 + 1 + 1 = 8 bytes with no padding.
std::string LocalSaveFiles::SoftData(float setting, int16_t petType, uint8_t firstFlag, uint8_t secondFlag)
{
    std::string bytes;
    Append(&bytes, setting);
    Append(&bytes, petType);
    Append(&bytes, firstFlag);
    Append(&bytes, secondFlag);
    return bytes;
}

std::string LocalSaveFiles::Support(const std::vector<std::pair<int64_t, uint64_t>>& entries,
                                    std::optional<int32_t> declaredCount)
{
    std::string bytes;
    // The count is an int32 and each entry adds 16 bytes, so two entries make 36 bytes. A declared
    // count changes only this word, never the number of entries written.
    Append(&bytes, declaredCount.value_or(static_cast<int32_t>(entries.size())));
    for (const auto& entry : entries) {
        Append(&bytes, entry.first);
        Append(&bytes, entry.second);
    }
    return bytes;
}

std::string LocalSaveFiles::DeckInfo(const std::vector<int32_t>& words, int16_t check)
{
    std::string bytes;
    for (int32_t word : words)
        Append(&bytes, word);
    Append(&bytes, check);
    return bytes;
}

std::string LocalSaveFiles::Achievement(const AchievementBlock& block, std::optional<int16_t> sum)
{
    std::string bytes;
    for (int32_t counter : block.counters)
        Append(&bytes, counter);
    Append(&bytes, block.itemSold);
    bytes.append(reinterpret_cast<const char*>(block.marks), sizeof block.marks);
    // The counters, the flag and the marks end at 56 + 1 + 128 = 185; three zero bytes bring the
    // next int32 to offset 188, a multiple of 4.
    bytes.append(3, '\0');
    for (int32_t purchases : block.skillPurchases)
        Append(&bytes, purchases);
    Append(&bytes, block.ownerSeq);
    Append(&bytes, block.ownerId);
    // The sum is taken before it is appended, so it covers the 244 block bytes and not itself.
    // Bytes count as signed: 0xFF adds -1. The total stays between -31232 and 30988, which fits an
    // int16.
    int16_t total = 0;
    for (char byte : bytes)
        total = static_cast<int16_t>(total + static_cast<int8_t>(byte));
    Append(&bytes, sum.value_or(total));
    return bytes;
}

// Overwrites bytes in place and never grows the string, so the offset plus the value's size must
// lie within it. The same bound holds for the other offset helpers below.
void LocalSaveFiles::PutInt32(std::string* bytes, size_t offset, int32_t value)
{
    std::memcpy(&(*bytes)[offset], &value, sizeof value);
}

void LocalSaveFiles::PutDouble(std::string* bytes, size_t offset, double value)
{
    std::memcpy(&(*bytes)[offset], &value, sizeof value);
}

int32_t LocalSaveFiles::GetInt32(const std::string& bytes, size_t offset)
{
    int32_t value = 0;
    std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}

double LocalSaveFiles::GetDouble(const std::string& bytes, size_t offset)
{
    double value = 0;
    std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}

} // namespace testsupport
