#pragma once
// Slows down guessing of what alone lets a player in: a guest's id on "login_kakao.php", and
// the account a withdrawal cancel names. A request that carries no stronger proof of its
// account counts as an attempt of the client's address (SignInThrottle, as the sign-in page
// counts its failures); once that address has to wait, such requests are refused until the
// wait has passed. A player's own requests, which carry their proof, neither count nor wait.

#include <string>

namespace localworld {

class WorldStore;

class GuessBrake {
  public:
    explicit GuessBrake(WorldStore& store) : m_store(store) {}

    // Counts an attempt of the address, in a transaction of its own so that the attempt stays
    // counted when the script then refuses it; while the address has to wait, the reason to
    // refuse the attempt (which is then not counted), else empty.
    std::string Admit(const std::string& address);

  private:
    WorldStore& m_store;
};

} // namespace localworld
