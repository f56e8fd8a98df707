/*
 * Keeps the latest value of each hand-over in one record and reports no clicks. Army and skill
 * share a single target, so the later call replaces the earlier.
 */
#include "game/items/PopupItemBase.h"

#include <algorithm>

bool PopupItemBase::IsButtonClicked(int) { return false; }

void PopupItemBase::SetItem(int kind, int index, int seq, int extra, int8_t mode)
{
    m_handOvers.itemCall = ItemCall{kind, index, seq, extra, mode};
    // GetItemSeq answers from this copy, which SetItemSeq can change without touching the recorded
    // call.
    m_itemSeq = seq;
}

void PopupItemBase::SetItems(const int (&itemSeqs)[kAutoEquipSeqCount])
{
    std::array<int, kAutoEquipSeqCount> seqs;
    std::copy(std::begin(itemSeqs), std::end(itemSeqs), seqs.begin());
    m_handOvers.itemSeqs = seqs;
}

void PopupItemBase::SetArmy(int index)
{
    m_handOvers.target = Target::kArmy;
    m_handOvers.targetIndex = index;
}

void PopupItemBase::SetSkill(int index)
{
    m_handOvers.target = Target::kSkill;
    m_handOvers.targetIndex = index;
}
