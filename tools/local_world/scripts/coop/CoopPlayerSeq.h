#pragma once
// The other player a co-op friend script names by "friendsseq": a number that fits an
// account number and is not the player's own; anything else is refused (ScriptRefusal).

namespace localworld {

struct AccountRecord;
class ScriptParams;

class CoopPlayerSeq {
  public:
    static int Require(const AccountRecord& account, const ScriptParams& params);
};

} // namespace localworld
