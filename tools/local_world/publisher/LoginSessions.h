#pragma once
// The accounts that logged in ("login_kakao.php", with their e-mail) since the world
// started. The game names its account by "seq" alone in some scripts; those are answered
// only for an account that has logged in. Safe to use from every request thread.

#include <map>
#include <mutex>
#include <string>

namespace localworld {

struct AccountRecord;

class LoginSessions {
  public:
    void Open(const AccountRecord& account);
    // True when this account, with this e-mail, has logged in.
    bool IsOpen(const AccountRecord& account) const;

  private:
    mutable std::mutex m_mutex;
    std::map<int, std::string> m_emailBySeq;
};

} // namespace localworld
