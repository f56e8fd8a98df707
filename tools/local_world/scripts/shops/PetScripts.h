#pragma once
// The pet collection and its shop: "pet_dogam.php" lists every pet of the sample tables
// with whether the account owns it and at what level, and its shop entry (the pet type as
// contents index, a price in blue); "pet_shop_contents_buy.php" sells a pet the account
// does not own yet at level 1; "pet_combine.php" names the materials of a combination by
// their mask ("petdata") and is refused, as no pet of the collection is made by combining.

#include "tests/support/tables/SampleGameData.h"

#include <cstdint>

namespace testsupport {
class XmlReply;
}

namespace localworld {

struct AccountRecord;
class ScriptParams;
class WorldStore;

class PetScripts {
  public:
    static constexpr int64_t kBluePrice = testsupport::SampleGameData::kSamplePetBluePrice;
    static constexpr int64_t kMaximumLevel = 5;

    explicit PetScripts(WorldStore& store) : m_store(store) {}

    void Collection(const AccountRecord& account, const ScriptParams& params, testsupport::XmlReply* reply);
    void Buy(const AccountRecord& account, const ScriptParams& params, testsupport::XmlReply* reply);
    void Combine(const AccountRecord& account, const ScriptParams& params, testsupport::XmlReply* reply);

  private:
    static bool IsOffered(int64_t petType);

    WorldStore& m_store;
};

} // namespace localworld
