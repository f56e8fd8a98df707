#pragma once
// The awakening popup's "army_awake.php": raises an owned army unit's ("armyindex")
// awakening level by one below its record's maximum and sets its level just above its old
// cap (the base cap plus the levels each awakening adds). "flag" 0 or 1 (a retry) pays the
// record's blue price per awakening level times the new awakening level, and the world lets
// every such attempt succeed; "flag" 2 pays the record's leaf price less its discount per
// unit level, never below a tenth of it. A unit the account does not own, a unit fully
// awakened, another flag or a price the account cannot pay refuses the request.

#include <cstdint>

namespace testsupport {
class XmlReply;
struct CharacterFileRow;
} // namespace testsupport

namespace localworld {

struct AccountRecord;
struct ArmyRecord;
struct Payment;
class ScriptParams;
class WorldStore;

class ArmyAwakeScript {
  public:
    explicit ArmyAwakeScript(WorldStore& store) : m_store(store) {}

    void Answer(const AccountRecord& account, const ScriptParams& params, testsupport::XmlReply* reply);

  private:
    // Throws ScriptRefusal for an unknown flag.
    static Payment PriceOf(const testsupport::CharacterFileRow& row, const ArmyRecord& army, int64_t flag);
    static int64_t LeafPrice(const testsupport::CharacterFileRow& row, int64_t level);

    WorldStore& m_store;
};

} // namespace localworld
