#pragma once
// Buying bag room, the same for the inventory page and the item shop: the expansions bought,
// the next one's price, the request and its two completions, from the reply or on the device
// when the server could not answer. The callers refresh their own screens. Frame thread only.

class TiXmlElement;

class BagExpansion {
  public:
    static constexpr int kFirstCapacity = 10;
    static constexpr int kPlacesPerPurchase = 5;
    static constexpr int kMaxPurchases = 9;

    // Expansions bought so far, 0 to 9.
    static int GetCount();
    // The next expansion's price from the player's price words: the low 24 bits, in leaf when
    // the top byte is set.
    static int GetNextPrice(bool* blue);
    // Sent with the capacity the player has now.
    static void Request();
    // Takes the reply's capacity (10 to 55 in steps of 5, else refused with a log line) and
    // balances, and logs the purchase.
    static void ApplyReply(const TiXmlElement& server);
    // One expansion at the next price, charged so no balance goes below 0; false (nothing
    // changed) without a bag record.
    static bool ApplyLocally();
};
