#pragma once
// Playing and ending a VS battle with a friend ("frndseq"). "vs_play.php" takes the
// battle's score and the blue it gained, which the player's blue grows by: with no battle
// between the two it challenges the friend, who then waits to answer; answering a
// challenge decides it (the higher score wins, a tie counts for neither), counts it in both
// players' wins and losses of this week and leaves the challenger an ended battle.
// "vs_endcheck.php" shows the ended battle once and clears it; with none it shows no
// decision. A play while the player waits for the friend or has an ended battle to see is
// refused.

#include <cstdint>

namespace testsupport {
class XmlReply;
}

namespace localworld {

struct AccountRecord;
struct VersusRecord;
class ScriptParams;
class WorldStore;

class VersusPlayScripts {
  public:
    explicit VersusPlayScripts(WorldStore& store) : m_store(store) {}

    void Play(const AccountRecord& account, const ScriptParams& params, testsupport::XmlReply* reply);
    void EndCheck(const AccountRecord& account, const ScriptParams& params, testsupport::XmlReply* reply);

  private:
    // The battle as the player sees it once the score is in.
    VersusRecord Challenge(int seq, int friendSeq, int64_t score);
    VersusRecord Answer(int seq, const VersusRecord& challenge, int64_t score);
    // Adds `blue` to the player's blue and returns the new amount.
    int64_t AddBlue(int seq, int64_t blue);
    void AddOutcome(int seq, const VersusRecord& battle, int64_t blue, testsupport::XmlReply* reply);

    WorldStore& m_store;
};

} // namespace localworld
