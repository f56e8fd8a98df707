#pragma once
// The account a game-script request names: by "seq", and by "email" as well when the
// script sends one (both must name the same account).

#include "tools/local_world/WorldRecords.h"

namespace localworld {

class ScriptParams;
class WorldStore;

class NamedAccount {
  public:
    // Throws ScriptRefusal when the request names no account.
    static AccountRecord Require(const ScriptParams& params, WorldStore& store);
};

} // namespace localworld
