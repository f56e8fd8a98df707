#pragma once
// "save_data.php": the client's local progress replaces what the world stored: the
// player values, the owned army units and skills (a skill keeps its stored level), the
// pets (a type once, at a level of 1 to 5), the items it kept while offline (under new database numbers) and the clears
// among its waiting stage results, with their stage scores.

namespace localworld {

struct AccountRecord;
class ScriptParams;
class WorldStore;

class SaveDataUpload {
  public:
    // Throws ScriptRefusal when a value does not read; the transaction then keeps nothing.
    static void Apply(const AccountRecord& account, const ScriptParams& params, WorldStore& store);

  private:
    static void ApplyPlayer(int seq, const ScriptParams& params, WorldStore& store);
    static void ApplyArmies(int seq, const ScriptParams& params, WorldStore& store);
    static void ApplyPets(int seq, const ScriptParams& params, WorldStore& store);
    static void ApplySkills(int seq, const ScriptParams& params, WorldStore& store);
    static void ApplyItems(int seq, const ScriptParams& params, WorldStore& store);
    static void ApplyResults(int seq, const ScriptParams& params, WorldStore& store);
};

} // namespace localworld
