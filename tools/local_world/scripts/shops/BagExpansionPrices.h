#pragma once
// The prices of the nine bag expansions, which the player data hands the game as
// "nInvenOpenPrice1" to "nInvenOpenPrice9": a word whose low 24 bits are the amount and
// whose top byte is the currency (0 blue, 1 leaf). A bag starts with 10 places and each
// expansion adds 5.

#include <cstdint>

namespace testsupport {
class XmlReply;
}

namespace localworld {

class BagExpansionPrices {
  public:
    struct Price {
        bool leaf = false;
        int64_t amount = 0;
    };

    static constexpr int64_t kFirstCapacity = 10;
    static constexpr int64_t kPlacesPerExpansion = 5;

    static void AddTo(testsupport::XmlReply* reply);
    // The price of the next expansion of a bag with `capacity` places; false when that bag
    // cannot grow.
    static bool Next(int64_t capacity, Price* price);
};

} // namespace localworld
