/*
 * Keeps the item properties by kind and builds items from them. LoadDropCandidates picks out the
 * properties one stage can drop by scanning the item drop file, and MakeRandomItem then draws one
 * of them, rolls its options and has GetIemProperty fill the item. The candidates are plain
 * pointers into the stored properties, so the properties and the stage table must be loaded before
 * the candidates, and the candidates before a random item is made. Separate helpers roll grades
 * and choose the adjective before an item's name.
 */
#include "game/foundation/tables/ItemPropertyManager.h"

#include "engine/platform/system/VtDebug.h"
#include "engine/platform/system/VtRand.h"
#include "game/foundation/player/ItemData.h"
#include "game/foundation/player/ItemStatLayout.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/tables/ItemDropRecord.h"
#include "game/foundation/tables/ItemProperty.h"
#include "game/foundation/tables/StageRecord.h"
#include "game/foundation/tables/StageTable.h"
#include "game/foundation/tables/TableFields.h"

#include <algorithm>

namespace {

// Decode looks at the first 50 bytes only, but the step from record to record is 50 + 32 = 82.
constexpr int kDropRecordBytes = ItemDropRecord::kDataBytes + ItemDropRecord::kReservedBytes;
constexpr int kNoOwner = -1;
// Passed as the database sequence number of items made by MakeRandomItem.
constexpr int kRolledOnDevice = -1;

bool IsKind(int kind)
{
    return kind >= 0 && kind < ItemPropertyManager::kItemKinds;
}

bool LevelWithin(const ItemProperty& property, int minimum, int maximum)
{
    return property.itemLevel >= minimum && property.itemLevel <= maximum;
}

// A base value of 15 gives 15, 22 (22.5 cut down) and 30 for grades 1 to 3.
int32_t BaseValueForGrade(int32_t baseValue, int grade)
{
    switch (grade) {
    case 1:
        return baseValue;
    case 2:
        return static_cast<int32_t>(baseValue * 1.5);
    case 3:
        return static_cast<int32_t>(baseValue * 2.0);
    default:
        return 0;
    }
}

// Draws a value of the option range that belongs to `optionType` (1-4); reversed ranges are swapped.
int DrawOptionValue(const ItemProperty& property, int optionType)
{
    const int16_t ranges[4][2] = {
        {property.optionRange1Minimum, property.optionRange1Maximum},
        {property.optionRange2Minimum, property.optionRange2Maximum},
        {property.optionRange3Minimum, property.optionRange3Maximum},
        {property.optionRange4Minimum, property.optionRange4Maximum},
    };
    if (optionType < 1 || optionType > 4)
        return 0;
    int low = ranges[optionType - 1][0];
    int high = ranges[optionType - 1][1];
    if (high < low)
        std::swap(low, high);
    // Both ends can come up: for 5 to 8 the divisor is 4, and a draw of 11 gives 5 + 3 = 8.
    return low + VtRand_Next() % (high - low + 1);
}

// Without a fixed type, picks firstRandomType or the one after it: 1 or 2 for the first option, 3
// or 4 for the second.
int RollOptionType(uint8_t fixedType, int firstRandomType)
{
    return fixedType != 0 ? fixedType : firstRandomType + VtRand_Next() % 2;
}

} // namespace

ItemPropertyManager* ItemPropertyManager::GetInstance()
{
    static ItemPropertyManager* instance = new ItemPropertyManager();
    return instance;
}

// Defaulted here, where ItemProperty is complete, because destroying the owned properties needs
// the full type.
ItemPropertyManager::ItemPropertyManager() = default;
ItemPropertyManager::~ItemPropertyManager() = default;
ItemPropertyManager& ItemPropertyManager::operator=(ItemPropertyManager&&) = default;

void ItemPropertyManager::Clear()
{
    *this = ItemPropertyManager();
}

// Stores a copy and returns 1. A kind outside the range or a kind and index already held returns
// 0, so the first record of a key wins.
int ItemPropertyManager::AddItemProperty(const ItemProperty* property)
{
    if (!IsKind(property->kind) || FindItemProperty(property->kind, property->index))
        return 0;
    m_properties[property->kind].push_back(std::make_unique<ItemProperty>(*property));
    return 1;
}

// The manager keeps ownership of the result. Each property is its own heap object, so the pointer
// stays valid while others are added, until Clear.
ItemProperty* ItemPropertyManager::FindItemProperty(int kind, int index) const
{
    if (!IsKind(kind))
        return nullptr;
    for (const auto& property : m_properties[kind]) {
        if (property->index == index)
            return property.get();
    }
    return nullptr;
}

bool ItemPropertyManager::GetIemProperty(ItemData* out, int databaseSequenceNumber, int kind, int index, int grade,
                                         int option1Type, int option2Type, int option1Value, int option2Value,
                                         int upgradeCount, int upgradeValue) const
{
    const ItemProperty* property = FindItemProperty(kind, index);
    // An unknown key leaves the caller's item untouched; otherwise it is reset before being
    // filled.
    if (!property) {
        VtDebug_Log("ERROR : GetIemProperty %d, %d", kind, index);
        return false;
    }
    *out = ItemData();
    out->databaseSequenceNumber = databaseSequenceNumber;
    out->bagNumber = 0;
    out->bagSlot = -1;
    out->kind = property->kind;
    out->itemIndex = property->index;
    out->grade = grade;
    out->costumeSymbol = property->costumeSymbol;
    out->value4 = property->value4;
    out->itemLevel = property->itemLevel;
    out->value7 = property->value7;
    out->wornBy = kNoOwner;
    out->baseValue = BaseValueForGrade(property->baseValue, grade);
    out->groupMask = property->groupMask;
    out->upgradeCount = static_cast<uint8_t>(upgradeCount);
    out->upgradeValue = static_cast<int16_t>(upgradeValue);
    out->upgradeLimit = 0;
    out->option1Type = static_cast<uint8_t>(option1Type);
    out->option2Type = static_cast<uint8_t>(option2Type);
    out->option1Value = static_cast<int16_t>(option1Value);
    out->option2Value = static_cast<int16_t>(option2Value);
    // Needs the option types and values stored above.
    PlaceStatSlots(out, *property);
    TableFields::CopyText(out->name, sizeof out->name, property->name);
    return true;
}

// The kind's layout says which slot each stat goes to. An option slot gets 0 when the item's
// option is of another type.
void ItemPropertyManager::PlaceStatSlots(ItemData* item, const ItemProperty& property)
{
    const ItemStatLayout& placement = *ItemStatLayout::OfKind(property.kind);
    item->statSlots[placement.main] = property.baseStat;
    item->statSlots[placement.option1] = item->option1Type == 1 ? item->option1Value : 0;
    item->statSlots[placement.option3] = item->option2Type == 3 ? item->option2Value : 0;
    item->statSlots[placement.option4] = item->option2Type == 4 ? item->option2Value : 0;
}

// Any first option sets bit 0, while the second sets the bit of its type less one: types 1 and 4
// give 1 | 8 = 9.
int ItemPropertyManager::GetOptionMask(const ItemData* item) const
{
    int mask = 0;
    if (item->option1Type != 0)
        mask |= 1;
    // Types beyond the mask's width (only 3 and 4 are valid) add no bit.
    if (item->option2Type != 0 && item->option2Type <= 31)
        mask |= 1 << (item->option2Type - 1);
    return mask;
}

// The old list is cleared first, so a file that can't be read or a stage with no record leaves no
// candidates, and MakeRandomItem then fails.
void ItemPropertyManager::LoadDropCandidates(int world, int stage)
{
    m_dropCandidates.clear();
    std::string bytes;
    const std::string path =
        std::string(UserDataManager::GetInstance()->GetSaveFolderPath()) + "/" + "bin/itemdrop.bin";
    if (!TableFields::ReadFile(path, &bytes) || bytes.size() < 4)
        return;

    const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
    const int32_t count = static_cast<int32_t>(TableFields::LoadUInt32(data));
    // The size check above keeps this subtraction from wrapping. Division drops a partial record,
    // and with it a 4-byte trailer: 172 bytes give 168 / 82 = 2 records.
    const int64_t complete = static_cast<int64_t>(bytes.size() - 4) / kDropRecordBytes;
    if (count > complete)
        VtDebug_Log("ItemPropertyManager : bin/itemdrop.bin holds %lld of %d records", static_cast<long long>(complete),
                    count);
    // A negative count ends up here as the smaller value and the loop doesn't run.
    const int64_t records = std::min<int64_t>(count, complete);
    for (int64_t r = 0; r < records; ++r) {
        if (ItemRandomDropDataParse(data + 4 + r * kDropRecordBytes, world, stage))
            break;
    }
}

// Returns true only when the record is for this stage and the stage is known; that ends the
// caller's scan.
bool ItemPropertyManager::ItemRandomDropDataParse(const uint8_t* bytes, int world, int stage)
{
    ItemDropRecord record;
    record.Decode(bytes);
    if (record.world != world || record.stage != stage)
        return false;
    const StageRecord* stageRecord = StageTable::GetInstance()->FindStage(world, stage);
    if (!stageRecord) {
        VtDebug_Log("ItemPropertyManager::ItemRandomDropDataParse failed... [ %d ][ %d ]", world, stage);
        return false;
    }
    AddCandidatesForStage(record, stageRecord->dropLevelMinimum, stageRecord->dropLevelMaximum);
    return true;
}

void ItemPropertyManager::AddCandidatesForStage(const ItemDropRecord& record, int dropLevelMinimum,
                                                int dropLevelMaximum)
{
    // First, properties of any kind open to every group, judged by the stage's own level range.
    for (const auto& properties : m_properties) {
        for (const auto& property : properties) {
            if (property->groupMask == ItemProperty::kEveryGroup &&
                LevelWithin(*property, dropLevelMinimum, dropLevelMaximum))
                AddCandidate(property.get());
        }
    }

    // Start values that match nothing: with no pair in use, low stays above high and the kind 6
    // pass below adds no property.
    int low = 16777215;
    int high = -1;
    for (int j = 0; j < ItemDropRecord::kPairs; ++j) {
        if (!record.PairUsed(j))
            continue;
        const int minimum = record.pairs[j][0];
        const int maximum = record.pairs[j][1];
        low = std::min(low, minimum);
        high = std::max(high, maximum);
        // Kind 5 goes by drop group: a mask of 5 (bits 0 and 2) fits pairs 0 and 2. The candidate
        // check is needed because overlapping pairs, or the first pass, may have added the
        // property already.
        for (const auto& property : m_properties[5]) {
            if ((property->groupMask >> j & 1) && LevelWithin(*property, minimum, maximum) &&
                !IsCandidate(property.get()))
                AddCandidate(property.get());
        }
    }

    // Kind 6 ignores the groups and uses the span of all used pairs: 10-20 and 40-50 admit levels
    // 10 to 50, the gap included.
    for (const auto& property : m_properties[6]) {
        if (LevelWithin(*property, low, high))
            AddCandidate(property.get());
    }
}

void ItemPropertyManager::AddCandidate(ItemProperty* property)
{
    m_dropCandidates.push_back(property);
}

bool ItemPropertyManager::IsCandidate(const ItemProperty* property) const
{
    return std::find(m_dropCandidates.begin(), m_dropCandidates.end(), property) != m_dropCandidates.end();
}

// An empty list returns null before the modulo, which would otherwise divide by zero.
ItemProperty* ItemPropertyManager::PickDropCandidate() const
{
    if (m_dropCandidates.empty())
        return nullptr;
    return m_dropCandidates[VtRand_Next() % m_dropCandidates.size()];
}

// The last two arguments only feed the log line written when there is no candidate.
bool ItemPropertyManager::MakeRandomItem(ItemData* out, int grade, int a, int b) const
{
    const ItemProperty* candidate = PickDropCandidate();
    if (!candidate) {
        VtDebug_Log("ERROR : [ % d ]Min [ %d ]Max", a, b);
        return false;
    }
    *out = ItemData();
    // Kinds 5 and up are forced to grade 1, so they get no options below.
    if (candidate->kind >= 5)
        grade = 1;
    int option1Type = 0;
    int option1Value = 0;
    int option2Type = 0;
    int option2Value = 0;
    // Grade 2 rolls the first option only; grade 3 rolls both.
    if (grade == 2 || grade == 3) {
        option1Type = RollOptionType(candidate->firstOptionType, 1);
        option1Value = DrawOptionValue(*candidate, option1Type);
    }
    if (grade == 3) {
        option2Type = RollOptionType(candidate->secondOptionType, 3);
        option2Value = DrawOptionValue(*candidate, option2Type);
    }
    return GetIemProperty(out, kRolledOnDevice, candidate->kind, candidate->index, grade, option1Type, option2Type,
                          option1Value, option2Value, 0, 0);
}

std::string ItemPropertyManager::GetItemPrefix(int kind, int grade, int optionType, int optionValue, int rangeMinimum,
                                               int rangeMaximum) const
{
    int tier = 0;
    // The test also prevents a division by zero. A range of 10 to 20 with value 15 gives 10 / 15 =
    // 0.67, so tier 2; a higher value in the same range lowers the ratio.
    if (optionValue > 0) {
        const float spread = static_cast<float>(rangeMaximum - rangeMinimum) / optionValue;
        tier = spread < 0.4f ? 0 : spread < 0.8f ? 2 : 4;
    }
    // Even tiers serve the other grades and odd ones grade 3, so the example above becomes tier 3.
    if (grade == 3)
        ++tier;
    const char* text = m_prefixes.Text(kind, optionType, tier);
    return text ? std::string(text) + " " : std::string();
}

int ItemPropertyManager::RollStageDropGrade(int world, int stage) const
{
    const StageRecord* stageRecord = StageTable::GetInstance()->FindStage(world, stage);
    if (!stageRecord)
        return 1;
    // One roll is held against both limits, so grade 3 gets only the part above grade2Chance: with
    // a chance of 200 and a factor of 2, 0-199 gives grade 2, 200-399 grade 3 and the rest grade
    // 1.
    const int r = VtRand_Next() % 1000;
    if (r < stageRecord->grade2Chance)
        return 2;
    if (r < stageRecord->grade2Chance * stageRecord->grade3Factor)
        return 3;
    return 1;
}

int ItemPropertyManager::RollGrade(bool better) const
{
    const int r = VtRand_Next() % 1000;
    // A better roll never gives grade 1: 10% grade 3, 90% grade 2.
    if (better)
        return r < 100 ? 3 : 2;
    // Otherwise 3% grade 3, 24% grade 2 (30-269) and 73% grade 1.
    if (r < 30)
        return 3;
    return r < 270 ? 2 : 1;
}

int ItemPropertyManager::RandomRange(int16_t minimum, int16_t maximum) const
{
    // Equal bounds must return here, since their difference is the divisor below.
    if (maximum == minimum)
        return minimum;
    if (maximum < minimum)
        std::swap(minimum, maximum);
    // The result starts at minimum + 1: for 5 and 8, a draw of 7 gives 7 % 3 = 1, then 1 + 5 + 1 =
    // 7.
    return (VtRand_Next() % 1000) % (maximum - minimum) + minimum + 1;
}
