/*
 * Holds the adjectives in a fixed array of slots that starts with built-in texts and can be
 * overwritten one by one. Reads and writes share one bounds check: a read outside the table gives
 * null and a write is dropped.
 */
#include "game/foundation/tables/ItemPrefixTable.h"

#include "game/foundation/tables/TableFields.h"

namespace {

// [kind][option type - 1][tier]; "" where there is no adjective.
const char* const kBuiltInTexts[ItemPrefixTable::kKinds][ItemPrefixTable::kOptionTypes][ItemPrefixTable::kTiers] = {
    {
        {"강한", "강하고", "강력한", "강력하고", "강대한", "강대하고"},
        {"첨예한", "첨예하고", "강렬한", "강렬하고", "", ""},
        {"", "날쌘", "", "충격적인", "", "예리한"},
        {"", "날 선", "", "날카로운", "", "치명적인"},
    },
    {
        {"견고한", "견고하고", "튼튼한", "튼튼하고", "단단한", "단단하고"},
        {"야무진", "야무지고", "", "", "굳센", "굳세고"},
        {"", "활동적인", "", "기능적인", "", "틈이없는"},
        {"", "기량적인", "", "솜씨좋은", "", "가공된"},
    },
    {
        {"멋있는", "멋있고", "화려한", "화려하고", "품위있는", "품위있고"},
        {"견결한", "견결하고", "뚝뚝한", "뚝뚝하고", "깡깡한", "깡깡하고"},
        {"", "슬기로운", "", "몽매한", "", "지성있는"},
        {"", "똑똑한", "", "현명한", "", "지혜로운"},
    },
    {
        {"딱딱한", "딱딱하고", "딴딴한", "딴딴하고", "팽팽한", "팽팽하고"},
        {"힘찬", "힘차고", "힘센", "힘세고", "기박한", "기박하고"},
        {"", "활발한", "", "발랄한", "", "쾌활한"},
        {"", "깔끔한", "", "보정된", "", "조여진"},
    },
    {
        {"숙련된", "숙련되고", "숙달된", "숙달되고", "노련한", "노련하고"},
        {"건강한", "건강하고", "", "", "건승한", "건승하고"},
        {"", "운이 좋은", "", "행운의", "", "축복받은"},
        {"", "복받은", "", "막강한", "", "대길받은"},
    },
};

} // namespace

ItemPrefixTable::ItemPrefixTable()
{
    // Goes through SetText, so the built-in texts meet the same slot limit as later replacements.
    for (int kind = 0; kind < kKinds; ++kind) {
        for (int type = 1; type <= kOptionTypes; ++type) {
            for (int tier = 0; tier < kTiers; ++tier)
                SetText(kind, type, tier, kBuiltInTexts[kind][type - 1][tier]);
        }
    }
}

// Option types count from 1, so type 0 is rejected here before the callers subtract 1 for the
// array index.
bool ItemPrefixTable::Contains(int kind, int optionType, int tier)
{
    return kind >= 0 && kind < kKinds && optionType >= 1 && optionType <= kOptionTypes && tier >= 0 && tier < kTiers;
}

// The pointer leads into the table itself: a later SetText on the same slot changes the text
// behind it.
const char* ItemPrefixTable::Text(int kind, int optionType, int tier) const
{
    return Contains(kind, optionType, tier) ? m_texts[kind][optionType - 1][tier] : nullptr;
}

// A null text is stored as an empty one.
void ItemPrefixTable::SetText(int kind, int optionType, int tier, const char* text)
{
    if (Contains(kind, optionType, tier))
        TableFields::CopyText(m_texts[kind][optionType - 1][tier], kSlotBytes, text ? text : "");
}
