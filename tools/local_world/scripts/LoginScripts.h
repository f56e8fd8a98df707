#pragma once
// The game server's log-in scripts. "cs_login.php" certifies a publisher account's sign-in:
// for the account's current user token it opens a publisher log-in, whose token the game
// then carries as its publisher cookie. "login_kakao.php" logs a world account in: a guest
// ("byGuest" 1) by its guest id alone, any other player only with a certified sign-in of the
// publisher account that owns the account. An account is made at its first log-in and is
// from then on its guest's, or its publisher account's; the sample friend, made with the
// world's first account, is neither, so nobody logs in to it.

#include "tools/local_world/store/LoginSessions.h"
#include "tools/local_world/store/WorldRecords.h"

#include <optional>
#include <string>

namespace testsupport {
class XmlReply;
}

namespace localworld {

class PublisherAccounts;
class ScriptParams;
class WorldStore;

class LoginScripts {
  public:
    // `publisherAccounts` issued the user tokens "cs_login.php" checks; `gameLogins` keeps
    // the log-ins "login_kakao.php" opens.
    LoginScripts(WorldStore& store, const PublisherAccounts& publisherAccounts, LoginSessions& gameLogins)
        : m_store(store), m_publisherAccounts(publisherAccounts), m_gameLogins(gameLogins)
    {
    }

    // "cs_login.php": "ret" 1 when "UserToken" is the current user token of the publisher
    // account "CN" names; returns the token of the publisher log-in it opened.
    std::string Certify(const ScriptParams& params, testsupport::XmlReply* reply);
    // "login_kakao.php": logs the account "szEmail" names in and returns the new log-in's
    // token; empty when the account is being withdrawn.
    std::string Login(const ScriptParams& params, testsupport::XmlReply* reply);
    // The account a first log-in makes for the e-mail: the guest's, or with `publisher` that
    // publisher account's. Runs inside the store's transaction.
    static AccountRecord Make(WorldStore& store, const std::string& email, const std::string& nickname,
                              std::optional<int> publisher);

  private:
    // The publisher account whose certified sign-in the request carries.
    int CertifiedPublisher(const ScriptParams& params);
    // The account of the e-mail, made for the guest (no publisher account) or the publisher
    // account when there is none yet.
    AccountRecord Enter(const std::string& email, const std::string& nickname, std::optional<int> publisher);
    // Refuses the log-in unless the account is the guest's, or that publisher account's.
    void RequireOwner(const AccountRecord& account, std::optional<int> publisher);

    WorldStore& m_store;
    const PublisherAccounts& m_publisherAccounts;
    LoginSessions& m_gameLogins;
    LoginSessions m_publisherLogins{m_store, LoginKind::Publisher};
};

} // namespace localworld
