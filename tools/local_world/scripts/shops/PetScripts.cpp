/*
 * Shows and sells the one pet type of the sample tables. The collection looks for that type among
 * the account's stored pets, while a purchase checks the offer and ownership, charges a local copy
 * of the player and then stores player and pets. Combining is refused whatever is sent.
 */
#include "tools/local_world/scripts/shops/PetScripts.h"

#include "tests/support/net/XmlReply.h"
#include "tests/support/tables/MinimumGameData.h"
#include "tools/local_world/scripts/Payment.h"
#include "tools/local_world/scripts/ScriptParams.h"
#include "tools/local_world/scripts/ScriptRefusal.h"
#include "tools/local_world/store/WorldStore.h"

#include <string>
#include <vector>

namespace localworld {

namespace {

// A pet type's level-1 record is character t * 5 + 45.
constexpr int64_t kRecordsPerType = 5;
// By this formula type 2 would start at 2 * 5 + 45 = 55.
constexpr int64_t kFirstRecordOffset = 45;
constexpr int64_t kSamplePetType = testsupport::SampleGameData::kSamplePetType;
// Stops the build if the tables and the formula disagree, because Buy sends the formula's result
// as the character index.
static_assert(kSamplePetType * kRecordsPerType + kFirstRecordOffset == testsupport::MinimumGameData::kFirstPet,
              "the sample pet's level-1 record is the first pet of the tables");

} // namespace

void PetScripts::Collection(const AccountRecord& account, const ScriptParams&, testsupport::XmlReply* reply)
{
    // A pet that is not owned is still listed, with "pethave" 0 and level 1.
    int64_t level = 1;
    bool owned = false;
    for (const PetRecord& pet : m_store.Pets(account.seq)) {
        if (pet.type == kSamplePetType) {
            owned = true;
            level = pet.level;
        }
    }
    reply->Int("limitlevel", kMaximumLevel);
    reply->Row("data", {{"pettype", std::to_string(kSamplePetType)},
                        {"pethave", owned ? "1" : "0"},
                        {"petlv", std::to_string(level)},
                        {"combineenable", "0"},
                        {"leaf", "0"},
                        {"blue", std::to_string(kBluePrice)},
                        {"shopidx", std::to_string(kSamplePetType)},
                        {"dogamorder", "1"}});
}

void PetScripts::Buy(const AccountRecord& account, const ScriptParams& params, testsupport::XmlReply* reply)
{
    const int64_t petType = params.Int("nContentsIDX");
    if (!IsOffered(petType))
        throw ScriptRefusal("no such pet on offer");
    // The list serves twice: for the ownership check and, with the new pet added, as the full
    // replacement list below.
    std::vector<PetRecord> pets = m_store.Pets(account.seq);
    for (const PetRecord& pet : pets) {
        if (pet.type == petType)
            throw ScriptRefusal("the pet is owned already");
    }
    PlayerRecord player = m_store.LoadPlayer(account.seq);
    // Charges the local copy; the balances saved and answered below are those after payment.
    Payment{kBluePrice, 0}.TakeFrom(&player);
    m_store.SavePlayer(account.seq, player);
    pets.push_back({petType, 1, 0});
    // ReplacePets is given the whole list, so the pets already owned must be in it along with the
    // new one.
    m_store.ReplacePets(account.seq, pets);
    reply->Int("bySuccess", 1).Text("szMessage", "").Int("nItemSeq", 0);
    // Only the sample type passes IsOffered, so this equals MinimumGameData::kFirstPet.
    reply->Int("shCharacterIDX", petType * kRecordsPerType + kFirstRecordOffset).Int("byPetType", petType);
    reply->Int("byPetLevel", 1).Int("nMyBlue", player.blue).Int("nMyLeaf", player.leaf);
}

void PetScripts::Combine(const AccountRecord&, const ScriptParams&, testsupport::XmlReply*)
{
    throw ScriptRefusal("no pet is combined from these materials");
}

bool PetScripts::IsOffered(int64_t petType)
{
    return petType == kSamplePetType;
}

} // namespace localworld
