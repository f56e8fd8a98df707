#pragma once
// The account a game-script request names by "seq", and the proof that the request comes
// from it: the account's "email" sent along, or, for the scripts the game sends with "seq"
// alone, the account's log-in in this run of the world (an "email" sent anyway must match).

#include "tools/local_world/store/WorldRecords.h"

namespace localworld {

class LoginSessions;
class ScriptParams;
class WorldStore;

class NamedAccount {
  public:
    enum class Proof { Email, LogIn };

    NamedAccount(WorldStore& store, const LoginSessions& sessions) : m_store(store), m_sessions(sessions) {}

    // Throws ScriptRefusal, naming what is missing, when the request names no account or
    // does not prove it.
    AccountRecord Require(const ScriptParams& params, Proof proof) const;

  private:
    void RequireProof(const ScriptParams& params, Proof proof, const AccountRecord& account) const;

    WorldStore& m_store;
    const LoginSessions& m_sessions;
};

} // namespace localworld
