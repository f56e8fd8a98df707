/*
 * Sells a skip to a higher defence step. The step must be on the price list, above the stored
 * level and affordable, checked in that order, and only then are player and level stored.
 */
#include "tools/local_world/scripts/social/DefenceStepScript.h"

#include "tests/support/net/XmlReply.h"
#include "tools/local_world/scripts/ScriptParams.h"
#include "tools/local_world/scripts/ScriptRefusal.h"
#include "tools/local_world/scripts/social/DefenceModeValues.h"
#include "tools/local_world/scripts/social/DefenceStepPrices.h"
#include "tools/local_world/store/WorldStore.h"

namespace localworld {

namespace {

constexpr int64_t kBought = 0;
constexpr int64_t kNotBought = 1;

// Charges the step's price; false when the player cannot pay it.
bool Pay(const DefenceStepPrices::Step& step, PlayerRecord* player)
{
    // The reference makes the check and the deduction use the same currency: step 15 takes 10
    // leaf, step 5 takes 500 blue.
    int64_t& held = step.leaf != 0 ? player->leaf : player->blue;
    const int64_t price = step.leaf != 0 ? step.leaf : step.blue;
    if (held < price)
        return false;
    held -= price;
    return true;
}

} // namespace

void DefenceStepScript::Answer(const AccountRecord& account, const ScriptParams& params, testsupport::XmlReply* reply)
{
    const DefenceStepPrices::Step* step = DefenceStepPrices::Find(params.Int("step"));
    if (!step)
        throw ScriptRefusal("no such step");
    // At level 10, steps 5 and 10 are turned down and 15 can be bought.
    if (m_store.DefenceLevel(account.seq) >= step->step) {
        reply->Int("ret", kNotBought).Text("retmsg", "cant_defence_skip");
        return;
    }
    PlayerRecord player = m_store.LoadPlayer(account.seq);
    if (!Pay(*step, &player)) {
        reply->Int("ret", kNotBought).Text("retmsg", "serv_msg_008");
        return;
    }
    m_store.SavePlayer(account.seq, player);
    m_store.PutDefenceLevel(account.seq, step->step);
    reply->Int("ret", kBought).Text("retmsg", "");
    // Passes the charged copy and the new step, so the answer shows the state after the purchase.
    DefenceModeValues::Add(player, step->step, m_rules, reply);
}

} // namespace localworld
