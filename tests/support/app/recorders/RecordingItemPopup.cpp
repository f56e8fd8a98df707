/*
 * Hands a recording popup to the popup manager, finds it again by handle and keeps the item
 * numbers it is given.
 */
#include "tests/support/app/recorders/RecordingItemPopup.h"

#include "game/foundation/popups/PopupManager.h"

#include <algorithm>

#include <iterator>

namespace testsupport {

int RecordingItemPopup::Open(int type)
{
    return PopupManager::GetInstance()->AdoptPopup(new RecordingItemPopup(), type, 20, "");
}

RecordingItemPopup* RecordingItemPopup::Find(int handle)
{
    // Null for an unknown handle and for a popup of another class.
    return dynamic_cast<RecordingItemPopup*>(PopupManager::GetInstance()->FindPopup(handle));
}

void RecordingItemPopup::SetItems(const int (&itemSeqs)[kAutoEquipSeqCount])
{
    // A built-in array cannot be assigned to the std::array field, hence the copy.
    std::array<int, kAutoEquipSeqCount> seqs;
    std::copy(std::begin(itemSeqs), std::end(itemSeqs), seqs.begin());
    m_received.itemSeqs = seqs;
}

} // namespace testsupport
