/*
 * Sells a revival or pet form against the player's leaf. Answer checks the request, loads the
 * player, charges the copy and saves it if the leaf suffices, then replies from that copy, so the
 * balance sent is the one after the charge.
 */
#include "tools/local_world/scripts/RevivalScript.h"

#include "tests/support/net/XmlReply.h"
#include "tools/local_world/scripts/ScriptParams.h"
#include "tools/local_world/scripts/ScriptRefusal.h"
#include "tools/local_world/scripts/StageRules.h"
#include "tools/local_world/store/WorldStore.h"

namespace localworld {

namespace {

constexpr int64_t kRevival = 0;
constexpr int64_t kPetForm = 1;
constexpr const char* kNoLeafMessage = "serv_msg_008";

} // namespace

void RevivalScript::Answer(const AccountRecord& account, const ScriptParams& params, testsupport::XmlReply* reply)
{
    const int64_t world = params.Int("world");
    const int64_t stage = params.Int("stage");
    const int64_t kind = params.Int("alivetype");
    // Comes before the price lookup, so RevivalPrice is asked only about stages the rules know.
    if (!m_rules.Knows(world, stage) || (kind != kRevival && kind != kPetForm))
        throw ScriptRefusal("no such stage or revival");
    PlayerRecord player = m_store.LoadPlayer(account.seq);
    const int64_t price = m_rules.RevivalPrice(world, stage);
    // An exact balance is enough: 10 leaf at a price of 10 pays and leaves 0, while 9 stays 9 and
    // nothing is saved.
    const bool paid = player.leaf >= price;
    if (paid) {
        player.leaf -= price;
        m_store.SavePlayer(account.seq, player);
    }
    reply->Int("ret", paid ? 1 : 0).Text("retmsg", paid ? "" : kNoLeafMessage);
    reply->Int("leaf", player.leaf).Int("blue", player.blue);
}

} // namespace localworld
