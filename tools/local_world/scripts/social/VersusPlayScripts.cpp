/*
 * Runs a VS battle as a pair of records, one under each player, that mirror each other's scores.
 * Play either opens a battle through Challenge or settles the waiting one through Answer, then
 * credits the blue and reports the outcome. EndCheck later shows the challenger the settled record
 * and deletes it. The player who answers sees the result at once, so no ended record is kept for
 * that side.
 */
#include "tools/local_world/scripts/social/VersusPlayScripts.h"

#include "tests/support/net/XmlReply.h"
#include "tools/local_world/scripts/ScriptParams.h"
#include "tools/local_world/scripts/ScriptRefusal.h"
#include "tools/local_world/scripts/social/FriendSeq.h"
#include "tools/local_world/scripts/social/RankingWeek.h"
#include "tools/local_world/store/WorldStore.h"

#include <limits>
#include <optional>
#include <string>

namespace localworld {

namespace {

// A value the game sends as a 32-bit number, at least `lowest`.
int64_t Int32At(const ScriptParams& params, const char* name, int64_t lowest)
{
    const int64_t value = params.Int(name);
    // The lower bound depends on the caller: a score may be negative, blue may not. A value out of
    // range is refused under its parameter name, such as "no score".
    if (value < lowest || value > std::numeric_limits<int32_t>::max())
        throw ScriptRefusal(std::string("no ") + name);
    return value;
}

// Mirrors a result for the other side. The subtraction turns kWon into 0 and 0 into kWon, so it
// relies on kLost being 0; an undecided result passes through unchanged.
int64_t FriendsResult(int64_t result)
{
    return result == VersusRecord::kUndecided ? VersusRecord::kUndecided : VersusRecord::kWon - result;
}

} // namespace

void VersusPlayScripts::Play(const AccountRecord& account, const ScriptParams& params, testsupport::XmlReply* reply)
{
    const int friendSeq = FriendSeq::Require(m_store, account, params, FriendSeq::Self::Refused);
    // Both numbers are checked before anything is stored, so a refused request leaves battle and
    // blue untouched.
    const int64_t score = Int32At(params, "score", std::numeric_limits<int32_t>::min());
    const int64_t blue = Int32At(params, "blue", 0);
    const std::optional<VersusRecord> running = m_store.FindVersus(account.seq, friendSeq);
    if (running && running->state != VersusRecord::kWaitsForPlayer)
        throw ScriptRefusal("the battle is not the player's to play");
    const VersusRecord battle =
        running ? Answer(account.seq, *running, score) : Challenge(account.seq, friendSeq, score);
    // The blue is added only after the battle has been recorded, and the reply carries the new
    // total.
    AddOutcome(account.seq, battle, AddBlue(account.seq, blue), reply);
}

void VersusPlayScripts::EndCheck(const AccountRecord& account, const ScriptParams& params, testsupport::XmlReply* reply)
{
    const int friendSeq = FriendSeq::Require(m_store, account, params, FriendSeq::Self::Refused);
    VersusRecord battle;
    // The friend is set even without an ended battle, because AddOutcome looks up the wins and
    // losses by it.
    battle.friendSeq = friendSeq;
    const std::optional<VersusRecord> ended = m_store.FindVersus(account.seq, friendSeq);
    // A battle still running stays in the store and is answered like no battle at all.
    if (ended && ended->state == VersusRecord::kEnded) {
        battle = *ended;
        m_store.RemoveVersus(account.seq, friendSeq);
    }
    AddOutcome(account.seq, battle, m_store.LoadPlayer(account.seq).blue, reply);
}

VersusRecord VersusPlayScripts::Challenge(int seq, int friendSeq, int64_t score)
{
    // The two records differ in whose turn they name and in which side holds the score: a
    // challenge with 300 is stored as own score 300 here and as friend score 300 for the friend.
    const VersusRecord challenge{friendSeq, VersusRecord::kWaitsForFriend, score, 0, VersusRecord::kUndecided};
    m_store.PutVersus(seq, challenge);
    m_store.PutVersus(friendSeq, {seq, VersusRecord::kWaitsForPlayer, 0, score, VersusRecord::kUndecided});
    return challenge;
}

VersusRecord VersusPlayScripts::Answer(int seq, const VersusRecord& challenge, int64_t score)
{
    // Against a challenge of 300, a score of 500 wins, 200 loses and 300 stays undecided.
    const int64_t result = score > challenge.friendScore   ? VersusRecord::kWon
                           : score < challenge.friendScore ? VersusRecord::kLost
                                                           : VersusRecord::kUndecided;
    // Serves only the reply to the answering player and is not stored.
    const VersusRecord answered{challenge.friendSeq, VersusRecord::kEnded, score, challenge.friendScore, result};
    m_store.RemoveVersus(seq, challenge.friendSeq);
    // Scores and result are swapped for the challenger, who finds 300 against 500 and a loss where
    // the answering player won.
    m_store.PutVersus(challenge.friendSeq,
                      {seq, VersusRecord::kEnded, challenge.friendScore, score, FriendsResult(result)});
    if (result != VersusRecord::kUndecided) {
        // The week is read once, so both players' outcomes count in the same week even if it turns
        // between the two calls.
        const int64_t week = RankingWeek::Current();
        m_store.AddVersusOutcome(seq, challenge.friendSeq, week, result == VersusRecord::kWon);
        // Ties are already excluded, so anything but a win for one side is a win for the other.
        m_store.AddVersusOutcome(challenge.friendSeq, seq, week, result != VersusRecord::kWon);
    }
    return answered;
}

int64_t VersusPlayScripts::AddBlue(int seq, int64_t blue)
{
    PlayerRecord player = m_store.LoadPlayer(seq);
    player.blue += blue;
    m_store.SavePlayer(seq, player);
    return player.blue;
}

void VersusPlayScripts::AddOutcome(int seq, const VersusRecord& battle, int64_t blue, testsupport::XmlReply* reply)
{
    // Read after any outcome was added, so a battle just decided is already included.
    const VersusTally tally = m_store.VersusAgainst(seq, battle.friendSeq);
    reply->Int("ret", 1).Text("retmsg", "").Int("result", battle.result);
    reply->Int("myscore", battle.myScore).Int("frndscore", battle.friendScore);
    reply->Int("win", tally.wins).Int("lose", tally.losses).Int("blue", blue);
}

} // namespace localworld
