#pragma once
// The account a game-script request names, and the proof that the request comes from it:
// the log-in cookie it carries belongs to a running log-in of that very account, and the
// e-mail, where the request sends one, is the account's. Every script that names a player
// goes through here. A request without that proof is refused with the message that makes
// the game log in again.

#include "tools/local_world/store/WorldRecords.h"

namespace localworld {

class LoginSessions;
class ScriptParams;
class WorldStore;

class NamedAccount {
  public:
    NamedAccount(WorldStore& store, LoginSessions& sessions) : m_store(store), m_sessions(sessions) {}

    // The account "seq" names. Throws ScriptRefusal when the request does not prove it.
    AccountRecord Require(const ScriptParams& params);
    // The account whose e-mail the parameter `field` holds, for a script that names its
    // player so. Throws ScriptRefusal when the request does not prove it.
    AccountRecord RequireByEmail(const ScriptParams& params, const char* field);

  private:
    // The account of the request's running log-in.
    AccountRecord LoggedIn(const ScriptParams& params);
    // The account, when the request's `field`, if it sends one, is the account's e-mail.
    static AccountRecord Matching(const AccountRecord& account, const ScriptParams& params, const char* field);

    WorldStore& m_store;
    LoginSessions& m_sessions;
};

} // namespace localworld
