#pragma once
// "withdrawcancel.php", sent from the start-up scene with "seq" -1 and the account's e-mail
// after the log-in answered that the account is being withdrawn. It acts only for the owner
// that log-in proved: the request must carry the withdrawal token that log-in handed out
// (LoginCookie::kWithdrawalName, LoginScripts), still running, and name that token's
// account; the withdrawal is then cancelled and the cancel succeeds ("ret" 1). Anything else
// is refused with the reason logged, and counts as a guess of the client's address
// (GuessBrake), which holds such requests back once it has to wait.

#include "tools/local_world/scripts/GuessBrake.h"
#include "tools/local_world/store/LoginSessions.h"

#include <string>

namespace testsupport {
class XmlReply;
}

namespace localworld {

class ScriptParams;
class WorldStore;

class WithdrawCancelScript {
  public:
    explicit WithdrawCancelScript(WorldStore& store) : m_store(store) {}

    // Before the script, outside its transaction: for a request without a running withdrawal
    // token the attempt counts for the client's address, and the reason to refuse it while
    // that address has to wait; else empty.
    std::string Braked(const ScriptParams& params);
    void Answer(const ScriptParams& params, testsupport::XmlReply* reply);

  private:
    WorldStore& m_store;
    LoginSessions m_withdrawals{m_store, LoginKind::Withdrawal};
    GuessBrake m_brake{m_store};
};

} // namespace localworld
