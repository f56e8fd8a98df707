#pragma once
// The prices of the deck slots a player opens beyond the first ones, which the player data
// hands the game as "nDeckOpenPrice1" to "nDeckOpenPrice4": a word whose low 24 bits are
// the amount and whose top byte is the currency (0 blue, 1 leaf). A deck with fewer than
// four open slots pays the first price, one with n slots price n - 3; the deck bar holds
// six slots.

#include <cstdint>

namespace testsupport {
class XmlReply;
}

namespace localworld {

struct Payment;

class DeckOpenPrices {
  public:
    static constexpr int64_t kMaximumSlots = 6;

    static void AddTo(testsupport::XmlReply* reply);
    // The price of the next slot of a deck with `open` slots; false when it cannot grow.
    static bool Next(int64_t open, Payment* price);
};

} // namespace localworld
