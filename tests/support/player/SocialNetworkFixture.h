#pragma once
// Fills the social network the way its bridges would: the player's own record and friend,
// invitee and random users added through Social::AddUser (all but random users point to a
// Facebook bridge record of their id, so messages reach the Facebook client), and the
// network's answers to a sent message pushed as event codes. Each adder returns the
// record, so a test sets the further fields it names.

#include <cstdint>

struct SocialUser;

namespace testsupport {

class SocialNetworkFixture {
  public:
    static constexpr int kMessageSent = 2;
    static constexpr int kMessageFailed = 3;

    // Replaces the own record.
    static SocialUser* SetOwnUser(int64_t id, const char* nickname, int32_t seq);
    // A playing friend the game server knows, who may receive a soul.
    static SocialUser* AddFriend(int64_t id, const char* nickname, int32_t seq);
    // A friend who does not play, reachable through the network.
    static SocialUser* AddInvitee(int64_t id, const char* nickname);
    // A user the game server suggested.
    static SocialUser* AddRandomUser(int64_t id, const char* nickname, int32_t seq);

    // The Facebook bridge's record a user with that id points to (its uid is the id).
    static void* FacebookRecord(int64_t id, const char* nickname);

    static void AnswerMessageSent();
    static void AnswerMessageFailed();
};

} // namespace testsupport
