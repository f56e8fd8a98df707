/*
 * Serializes the public fields into the bytes of a player save, whole or deliberately damaged.
 * Bytes appends the fields in file order through the small writers above it, then applies the
 * patches and last the truncation. WriteTo stores the result at a path the caller can get from
 * PathFor. The order of the append calls is the file format, so moving one shifts everything after
 * it.
 */
#include "tests/support/player/PlayerSaveWriter.h"

#include "tests/support/app/TestRoots.h"

#include <cstring>

namespace testsupport {
namespace {

// Appends the low `bytes` bytes, lowest first, and drops the rest: 0x1234 with two bytes gives 34
// 12.
void Put(std::string& out, uint64_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

void U8(std::string& out, uint8_t value)
{
    Put(out, value, 1);
}
void I16(std::string& out, int16_t value)
{
    Put(out, static_cast<uint16_t>(value), 2);
}
void I32(std::string& out, int32_t value)
{
    Put(out, static_cast<uint32_t>(value), 4);
}
void F64(std::string& out, double value)
{
    uint64_t bits = 0;
    // Copies the bit pattern of the double; a cast would convert the number and lose its fraction.
    std::memcpy(&bits, &value, sizeof bits);
    Put(out, bits, 8);
}

void WriteItem(std::string& out, const PlayerSaveWriter::Item& item)
{
    // One item takes 28 bytes, with the 16-bit index between 32-bit fields and no padding.
    I32(out, item.seq);
    I32(out, item.kind);
    I16(out, item.index);
    I32(out, item.grade);
    I32(out, item.upgradeCount);
    I32(out, item.upgradeValue);
    U8(out, item.option1Type);
    U8(out, item.option2Type);
    I16(out, item.option1Value);
    I16(out, item.option2Value);
}

void WriteResult(std::string& out, const PlayerSaveWriter::Result& result)
{
    for (uint8_t value : {result.clear, result.world, result.stage, result.stars})
        U8(out, value);
    for (int32_t value :
         {result.exp, result.blue, result.playTime, result.stageScore, result.attack, result.skill, result.time})
        I32(out, value);
}

} // namespace

// The list sizes set here become the counts in the file; pets and results start empty.
PlayerSaveWriter::PlayerSaveWriter() : upgrades(6, 0), army(12), skills(11), items(7) {}

int32_t PlayerSaveWriter::CountOf(Count which, size_t size) const
{
    auto found = countOverrides.find(which);
    // An override changes the written number alone. With 12 army entries and an override of 13,
    // the file says 13 and still holds 12.
    return found != countOverrides.end() ? found->second : static_cast<int32_t>(size);
}

std::string PlayerSaveWriter::Bytes() const
{
    std::string out;
    uint32_t sum = 0;
    for (int32_t value : {blue, leaf, heroLevel, exp, soul, bonusSoul, maxSoul}) {
        I32(out, value);
        // Summed as unsigned because overflow must wrap, which signed arithmetic does not
        // guarantee.
        sum += static_cast<uint32_t>(value);
    }
    F64(out, chargeInterval);
    F64(out, nextChargeTime);
    for (int32_t value : {date.year, date.month, date.day, date.hour, date.minute})
        I32(out, value);
    F64(out, date.second);
    U8(out, deckCount);
    I32(out, pageCapacity);
    I32(out, bossPetBits);
    // This value sits at byte 81: 28 for the seven values, 16 for the charge times, 28 for the
    // date, 1 for the deck count and 8 for the two fields before it.
    I32(out, computeCheck ? static_cast<int32_t>(sum) : checkValue);
    I32(out, CountOf(Count::Upgrades, upgrades.size()));
    for (int32_t level : upgrades)
        I32(out, level);
    I16(out, selectedPetType);
    U8(out, miniGamePlays);

    I32(out, CountOf(Count::Army, army.size()));
    for (const Army& entry : army) {
        for (uint8_t value : {entry.unitIndex, entry.deckPosition, entry.spare, entry.weaponLowByte, entry.owned})
            U8(out, value);
        I32(out, entry.level);
        I32(out, entry.awakeLevel);
    }
    I32(out, CountOf(Count::Skills, skills.size()));
    for (const Skill& entry : skills) {
        for (uint8_t value : {entry.skillIndex, entry.deckPosition, entry.spare, entry.levelLowByte, entry.owned})
            U8(out, value);
        I32(out, entry.count);
    }
    I32(out, CountOf(Count::Pets, pets.size()));
    for (const Pet& pet : pets) {
        U8(out, pet.type);
        U8(out, pet.level);
        I32(out, pet.exp);
    }
    I32(out, CountOf(Count::Kinds, items.size()));
    for (const std::vector<Item>& kind : items) {
        // Each kind carries its own item count, which always matches its list; overrides reach
        // only the number of kinds.
        I32(out, static_cast<int32_t>(kind.size()));
        for (const Item& item : kind)
            WriteItem(out, item);
    }
    I32(out, CountOf(Count::Results, results.size()));
    for (const Result& result : results)
        WriteResult(out, result);

    // Offsets count from the start of the file. A patch at 0 changes `blue` while the check value
    // keeps the old sum. An offset past the end makes replace throw, and one within the last three
    // bytes lengthens the output.
    for (const auto& [offset, value] : patchesAfterCheck) {
        std::string patch;
        I32(patch, value);
        out.replace(static_cast<size_t>(offset), 4, patch);
    }
    // Cutting comes last so that patch offsets refer to the full layout. A negative value or one
    // at or past the end cuts nothing; 0 leaves an empty file.
    if (truncateAt >= 0 && static_cast<size_t>(truncateAt) < out.size())
        out.resize(static_cast<size_t>(truncateAt));
    return out;
}

std::string PlayerSaveWriter::PathFor(const std::string& saveFolder, const std::string& userId)
{
    return saveFolder + "/rxdata/" + userId + "_rx_data.sav";
}

void PlayerSaveWriter::WriteTo(const std::string& path) const
{
    TestRoots::WriteFile(path, Bytes());
}

} // namespace testsupport
