#pragma once
// The game server's log-in scripts. "cs_login.php" certifies a publisher account's sign-in:
// for the account's current user token it opens a publisher log-in, whose token the game
// then carries as its publisher cookie. "login_kakao.php" logs a world account in: a guest
// ("byGuest" 1) by its guest id alone, any other player only with a certified sign-in of the
// publisher account that owns the account. An account is made at its first log-in and is
// from then on its guest's, or its publisher account's; the sample friend, made with the
// world's first account, is neither, so nobody logs in to it. An id that is a publisher
// account's e-mail id makes or enters no account but that publisher account's. The log-in of
// an account being withdrawn opens no log-in but hands out a withdrawal token, with which
// its owner may cancel the withdrawal (WithdrawCancelScript). A guest's log-in that could be
// a guess, to an account from a device that never logged in to it or with an id no guest may
// use, is slowed down after a few (GuessBrake); a new guest's first log-in, and a guest's
// from its own device, never are.

#include "tools/local_world/scripts/GuessBrake.h"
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
    // The tokens a log-in hands out: the game log-in's when it lets the player in, the
    // withdrawal token's when the account is being withdrawn.
    struct Tokens {
        std::string login;
        std::string withdrawal;
    };

    // `publisherAccounts` issued the user tokens "cs_login.php" checks; `gameLogins` keeps
    // the log-ins "login_kakao.php" opens.
    LoginScripts(WorldStore& store, const PublisherAccounts& publisherAccounts, LoginSessions& gameLogins)
        : m_store(store), m_publisherAccounts(publisherAccounts), m_gameLogins(gameLogins)
    {
    }

    // "cs_login.php": "ret" 1 when "UserToken" is the current user token of the publisher
    // account "CN" names; returns the token of the publisher log-in it opened.
    std::string Certify(const ScriptParams& params, testsupport::XmlReply* reply);
    // Before "login_kakao.php", outside its transaction: for a guest's log-in that could be a
    // guess, the attempt counts for the client's address, and the reason to refuse it while
    // that address has to wait; else empty.
    std::string Braked(const ScriptParams& params);
    // "login_kakao.php": logs the account "szEmail" names in.
    Tokens Login(const ScriptParams& params, testsupport::XmlReply* reply);
    // The account a first log-in makes for the e-mail: the guest's, or with `publisher` that
    // publisher account's. Runs inside the store's transaction.
    static AccountRecord Make(WorldStore& store, const std::string& email, const std::string& nickname,
                              std::optional<int> publisher);

  private:
    static bool IsGuest(const ScriptParams& params);
    // The SHA-256 of the device the request names; empty when it names none.
    static std::string DeviceHash(const ScriptParams& params);
    // The publisher account whose certified sign-in the request carries.
    int CertifiedPublisher(const ScriptParams& params);
    // The account of the e-mail, made for the guest (no publisher account) or the publisher
    // account when there is none yet.
    AccountRecord Enter(const std::string& email, const std::string& nickname, std::optional<int> publisher);
    // Refuses the log-in unless the account is the guest's, or that publisher account's.
    void RequireOwner(const AccountRecord& account, std::optional<int> publisher);
    // Refuses the log-in when the id is the e-mail id of a publisher account other than
    // `publisher` (of any, for a guest).
    void RequireIdNotAnothers(const std::string& email, std::optional<int> publisher);

    WorldStore& m_store;
    const PublisherAccounts& m_publisherAccounts;
    LoginSessions& m_gameLogins;
    LoginSessions m_publisherLogins{m_store, LoginKind::Publisher};
    LoginSessions m_withdrawals{m_store, LoginKind::Withdrawal};
    GuessBrake m_brake{m_store};
};

} // namespace localworld
