#pragma once
// Where the inventory page's cards show on the screen: the page's list view, its margin and
// scroll offset, and the card's place in the shown tab's list.

#include "engine/platform/system/VtRect.h"

#include <cstdint>

class EquipmentItemPage;

namespace testsupport {

// The card of the sequence number in the shown tab's list, where it is on the screen now; an
// empty rectangle when the list has none.
VtRect BagCardOnScreen(const EquipmentItemPage& page, int32_t seq);

} // namespace testsupport
