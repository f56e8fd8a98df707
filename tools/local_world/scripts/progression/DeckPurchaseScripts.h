#pragma once
// The deck screen's purchases: "open_deck.php" opens one more deck slot at the price the
// player data lists (DeckOpenPrices), when "nIsDeckOpen" is the account's open slot count;
// "skillcount_buy.php" adds a pack of 10, 30 or 100 uses ("count") to an owned skill
// ("skillindex") for the skill record's price per use times the count, less 10 % for 30
// and 30 % for 100, in blue. A full deck, a stale slot count, another pack size, a skill the
// account does not own or a price it cannot pay refuses the request.

#include <cstdint>

namespace testsupport {
class XmlReply;
}

namespace localworld {

struct AccountRecord;
class ScriptParams;
class WorldStore;

class DeckPurchaseScripts {
  public:
    explicit DeckPurchaseScripts(WorldStore& store) : m_store(store) {}

    void OpenSlot(const AccountRecord& account, const ScriptParams& params, testsupport::XmlReply* reply);
    void BuySkillUses(const AccountRecord& account, const ScriptParams& params, testsupport::XmlReply* reply);

  private:
    // The pack's price as the game reckons it; throws ScriptRefusal for another pack size.
    static int64_t PackPrice(int64_t pricePerUse, int64_t count);

    WorldStore& m_store;
};

} // namespace localworld
