#pragma once
// The item property records by kind, the items that can drop on the stage being played, and
// the game's item randomness: which item drops, its grade, its rolled options and the
// adjectives that prefix its name. Rolls use the game's rand() source (VtRand_Next).

#include "game/foundation/tables/ItemPrefixTable.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class ItemData;
class ItemDropRecord;
class ItemProperty;

class ItemPropertyManager {
  public:
    static constexpr int kItemKinds = 7;

    static ItemPropertyManager* GetInstance();

    // Forgets every property and drop candidate and puts the built-in prefixes back.
    void Clear();

    // 1 when stored; kinds outside 0-6 and an existing (kind, index) are not stored.
    int AddItemProperty(const ItemProperty* property);
    ItemProperty* FindItemProperty(int kind, int index) const;
    const std::vector<std::unique_ptr<ItemProperty>>& GetItemProperties(int kind) const { return m_properties[kind]; }

    // Builds an item from its property; false (and `out` untouched) when there is none.
    bool GetIemProperty(ItemData* out, int databaseSequenceNumber, int kind, int index, int grade, int option1Type,
                        int option2Type, int option1Value, int option2Value, int upgradeCount, int upgradeValue) const;
    // Bit 0 for an option 1, plus bit (option 2 type - 1) for an option 2.
    int GetOptionMask(const ItemData* item) const;

    // Rebuilds the drop candidates of a stage from the save folder's "bin/itemdrop.bin".
    void LoadDropCandidates(int world, int stage);
    // Takes the candidates of one 50-byte drop record; true when the record is that stage's.
    bool ItemRandomDropDataParse(const uint8_t* record, int world, int stage);
    const std::vector<ItemProperty*>& GetDropCandidates() const { return m_dropCandidates; }
    ItemProperty* PickDropCandidate() const;
    // Rolls a candidate with options for the grade; `a` and `b` only appear in the failure log.
    bool MakeRandomItem(ItemData* out, int grade, int a, int b) const;

    // The adjective for an option, followed by a blank; "" outside kinds 0-4 and types 1-4.
    std::string GetItemPrefix(int kind, int grade, int optionType, int optionValue, int rangeMinimum,
                              int rangeMaximum) const;
    ItemPrefixTable* GetPrefixTable() { return &m_prefixes; }

    // 1, 2 or 3 from the stage's grade chances; 1 without a stage record.
    int RollStageDropGrade(int world, int stage) const;
    int RollGrade(bool better) const;
    // A value above `minimum` up to `maximum`; `minimum` when both are equal.
    int RandomRange(int16_t minimum, int16_t maximum) const;

  private:
    ItemPropertyManager();
    ~ItemPropertyManager();
    ItemPropertyManager& operator=(ItemPropertyManager&&);

    void AddCandidatesForStage(const ItemDropRecord& record, int dropLevelMinimum, int dropLevelMaximum);
    void AddCandidate(ItemProperty* property);
    bool IsCandidate(const ItemProperty* property) const;
    static void PlaceStatSlots(ItemData* item, const ItemProperty& property);

    std::vector<std::unique_ptr<ItemProperty>> m_properties[kItemKinds];
    std::vector<ItemProperty*> m_dropCandidates;
    ItemPrefixTable m_prefixes;
};
