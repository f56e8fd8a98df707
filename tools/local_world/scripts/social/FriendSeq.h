#pragma once
// The friend a social script names by "frndseq": one of the account's friends, or, where
// the script allows it, the account itself. Anyone else is refused (ScriptRefusal).

namespace localworld {

struct AccountRecord;
class ScriptParams;
class WorldStore;

class FriendSeq {
  public:
    enum class Self { Allowed, Refused };

    static int Require(WorldStore& store, const AccountRecord& account, const ScriptParams& params, Self self);
};

} // namespace localworld
