#pragma once
// The adjectives that prefix an item's name by how good its options are, indexed by item kind
// 0-4, option type 1-4 and tier 0-5. Each text is UTF-8 in a 60-byte slot (at most 58 bytes);
// the table starts with the built-in texts.

class ItemPrefixTable {
  public:
    static constexpr int kKinds = 5;
    static constexpr int kOptionTypes = 4;
    static constexpr int kTiers = 6;
    static constexpr int kSlotBytes = 60;

    ItemPrefixTable();

    // Null outside the table.
    const char* Text(int kind, int optionType, int tier) const;
    // Replaces one text (at most 58 bytes kept); ignored outside the table.
    void SetText(int kind, int optionType, int tier, const char* text);

  private:
    static bool Contains(int kind, int optionType, int tier);

    char m_texts[kKinds][kOptionTypes][kTiers][kSlotBytes] = {};
};
