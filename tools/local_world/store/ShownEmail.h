#pragma once
// What a reply shows one player in the field of another player's e-mail ("szemail",
// "m_email", "email"). A guest's e-mail is the id its game logs in with, so it never goes
// to another player: a guest shows as "guest-" and its account number. Any other account
// shows its e-mail, the id its social network knows it by, which the game matches friends
// with and which logs in to nothing without its publisher account's certified sign-in
// (LoginScripts). The player itself sees its own e-mail.

#include <string>

namespace localworld {

class WorldStore;
struct AccountRecord;

class ShownEmail {
  public:
    // Runs inside the store's transactions.
    static std::string Of(WorldStore& store, const AccountRecord& shown, int viewerSeq);
};

} // namespace localworld
