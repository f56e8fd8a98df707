/*
 * Runs the shared boss attacks, whose state lives in the store: an attack holds the health left,
 * and each member row the damage dealt and whether the reward was taken. Join adds a member row,
 * DealDamage turns health into that member's damage, and Reward pays each member once when no
 * health is left. List, Members and Join follow the visibility rule of ShownAs, while Reward and
 * DealDamage ask for a member row instead.
 */
#include "tools/local_world/scripts/coop/CoopAttackScripts.h"

#include "tests/support/net/XmlReply.h"
#include "tools/local_world/scripts/ScriptParams.h"
#include "tools/local_world/scripts/ScriptRefusal.h"
#include "tools/local_world/scripts/StageRules.h"
#include "tools/local_world/store/ShownEmail.h"
#include "tools/local_world/store/WorldStore.h"

#include <algorithm>

#include <string>
#include <vector>

namespace localworld {

namespace {

using testsupport::XmlReply;

// The world's attacks do not run out: each reports a day left.
constexpr int64_t kRemainingSeconds = 24 * 60 * 60;
// Sent as the reward's item number, since the reward is blue only.
constexpr int64_t kNoItem = -1;
constexpr int64_t kFullShare = 100;
constexpr const char* kWithFriendsStage = "byWithFriendsStage";

bool IsAttackWon(const CoopAttackRecord& attack)
{
    return attack.hpLeft <= 0;
}

// The member's share of the boss's health in percent.
int64_t ShareOf(int64_t damage, const CoopAttackRecord& attack)
{
    // Rounds down, so shares need not add up to 100: damages of 333, 333 and 334 out of 1000 give
    // 33 each. A maximum of 0 would divide by zero and gives 0 instead.
    return attack.hpMax > 0 ? damage * kFullShare / attack.hpMax : 0;
}

} // namespace

void CoopAttackScripts::List(const AccountRecord& account, const ScriptParams& params, XmlReply* reply)
{
    const int64_t world = params.Int("world");
    const int64_t stage = params.Int("stage");
    std::vector<XmlReply::Fields> own;
    std::vector<XmlReply::Fields> rewards;
    std::vector<XmlReply::Fields> friends;
    for (const CoopAttackRecord& attack : m_store.CoopAttacks(world, stage)) {
        // Each attack lands in at most one group. The rows are collected first because the reply
        // takes each group as a whole, while the store returns the attacks mixed.
        switch (ShownAs(account, attack)) {
        case Shown::Own:
            own.push_back(AttackFields(attack, account));
            break;
        case Shown::Reward:
            rewards.push_back(AttackFields(attack, account));
            break;
        case Shown::Friends:
            friends.push_back(AttackFields(attack, account));
            break;
        case Shown::Hidden:
            break;
        }
    }
    reply->Int("ret", 1).Text("retmsg", "");
    reply->Rows("my_stage", "data", own).Rows("reward_stage", "data", rewards).Rows("tm_stage", "data", friends);
}

void CoopAttackScripts::Members(const AccountRecord& account, const ScriptParams& params, XmlReply* reply)
{
    const CoopAttackRecord attack = RequireShown(account, params);
    reply->Int("ret", 1).Text("retmsg", "").Int("gameidx", attack.gameIndex);
    for (const CoopMemberRecord& member : m_store.CoopMembers(attack.gameIndex)) {
        const std::optional<AccountRecord> memberAccount = m_store.FindAccount(member.seq);
        // A member whose account no longer exists gets no row, as there is no nickname to show.
        if (!memberAccount)
            continue;
        reply->Row("data", {{"seq", std::to_string(member.seq)},
                            {"exp", std::to_string(m_store.LoadPlayer(member.seq).exp)},
                            {"demage", std::to_string(member.damage)},
                            {"nickname", memberAccount->nickname},
                            {"profileurl", ""}});
    }
}

void CoopAttackScripts::Join(const AccountRecord& account, const ScriptParams& params, XmlReply* reply)
{
    const CoopAttackRecord attack = RequireShown(account, params);
    if (attack.world != params.Int("world") || attack.stage != params.Int("stage"))
        throw ScriptRefusal("the attack is on another stage");
    // RequireShown still lets a won attack through for a member who has not taken the reward, so
    // joining needs its own check.
    if (IsAttackWon(attack))
        throw ScriptRefusal("the attack is won");
    // A member who joins again keeps the existing row, with its damage, and gets in even when the
    // attack is full. Only a newcomer is held to the member limit.
    if (!FindMember(account.seq, attack.gameIndex)) {
        if (static_cast<int64_t>(m_store.CoopMembers(attack.gameIndex).size()) >= kMaximumMembers)
            throw ScriptRefusal("the attack is full");
        // Starts with no damage and the reward not taken.
        m_store.PutCoopMember(attack.gameIndex, {account.seq, 0, false});
    }
    reply->Int("ret", 1).Text("retmsg", "").Int("gameidx", attack.gameIndex);
    reply->Int("world", attack.world).Int("stage", attack.stage);
    reply->Int("hpmax", attack.hpMax).Int("hpis", attack.hpLeft);
}

void CoopAttackScripts::Reward(const AccountRecord& account, const ScriptParams& params, XmlReply* reply)
{
    const std::optional<CoopAttackRecord> attack = m_store.FindCoopAttack(params.Int("gameidx"));
    std::optional<CoopMemberRecord> member = attack ? FindMember(account.seq, attack->gameIndex) : std::nullopt;
    // The order matters: `attack` and `member` are dereferenced only after they are known to be
    // set. A friend who sees the attack but never joined has no member row and is refused.
    if (!attack || !IsAttackWon(*attack) || !member || member->rewarded)
        throw ScriptRefusal("no reward to take");
    // Storing this mark is what makes a second request fail the check above.
    member->rewarded = true;
    m_store.PutCoopMember(attack->gameIndex, *member);
    PlayerRecord player = m_store.LoadPlayer(account.seq);
    player.blue += kRewardBlue;
    m_store.SavePlayer(account.seq, player);
    reply->Int("ret", 1).Text("retmsg", "").Int("gameidx", attack->gameIndex);
    // "getblue" is the amount added and "myblue" the total after it.
    reply->Int("getblue", kRewardBlue).Int("itemdbseq", kNoItem).Int("myblue", player.blue);
    // Lists the player as well as the other members, each with a share of the boss's full health.
    for (const CoopMemberRecord& each : m_store.CoopMembers(attack->gameIndex)) {
        const std::optional<AccountRecord> memberAccount = m_store.FindAccount(each.seq);
        if (!memberAccount)
            continue;
        reply->Row("data", {{"seq", std::to_string(each.seq)},
                            {"nickname", memberAccount->nickname},
                            {"email", ShownEmail::Of(m_store, *memberAccount, account.seq)},
                            {"exp", std::to_string(m_store.LoadPlayer(each.seq).exp)},
                            {"rate", std::to_string(ShareOf(each.damage, *attack))}});
    }
}

// Books the damage of a finished battle on the attack it was fought for. A battle outside such an
// attack returns without any change, so the caller need not tell the two apart.
void CoopAttackScripts::DealDamage(const AccountRecord& account, const ScriptParams& params)
{
    // Has goes first because Int throws on a missing parameter.
    if (!params.Has(kWithFriendsStage) || params.Int(kWithFriendsStage) != 1)
        return;
    const std::optional<CoopAttackRecord> attack = m_store.FindCoopAttack(params.Int("nWithFriendsGameIDX"));
    std::optional<CoopMemberRecord> member = attack ? FindMember(account.seq, attack->gameIndex) : std::nullopt;
    // A member is found only when the attack exists, so testing `member` also covers `attack`.
    // World and stage must match, so a battle elsewhere cannot be booked here.
    if (!member || attack->world != params.Int("byWorldIndex") || attack->stage != params.Int("byStageIndex"))
        throw ScriptRefusal("the battle was on no attack the player joined");
    const int64_t damage = params.Int("nWithFriendsDamage");
    if (damage < 0)
        throw ScriptRefusal("the damage is negative");
    // With 300 health left, a claim of 500 counts as 300 and wins the attack; a later claim deals
    // 0. The inner max keeps a stored health below 0 from making the damage negative.
    const int64_t dealt = std::min(damage, std::max<int64_t>(attack->hpLeft, 0));
    member->damage += dealt;
    m_store.PutCoopMember(attack->gameIndex, *member);
    // Health falls by exactly what the member gained; changing one without the other would falsify
    // the shares Reward reports.
    m_store.SetCoopHpLeft(attack->gameIndex, attack->hpLeft - dealt);
}

// Decides which list an attack belongs to for this account. The won case comes first because it
// follows another rule: only members whose reward is still open see it, and that holds for the
// owner too.
CoopAttackScripts::Shown CoopAttackScripts::ShownAs(const AccountRecord& account, const CoopAttackRecord& attack)
{
    const std::optional<CoopMemberRecord> member = FindMember(account.seq, attack.gameIndex);
    if (IsAttackWon(attack)) {
        if (!member || member->rewarded)
            return Shown::Hidden;
        return attack.owner == account.seq ? Shown::Own : Shown::Reward;
    }
    if (attack.owner == account.seq)
        return Shown::Own;
    // A member keeps seeing a running attack without being the owner's friend; for anyone else the
    // friendship decides.
    return member || m_store.IsFriend(account.seq, attack.owner) ? Shown::Friends : Shown::Hidden;
}

// Gives the same refusal for an unknown attack and a hidden one, so the answer does not tell which
// exist. The record returned is a copy and does not follow later writes to the store.
CoopAttackRecord CoopAttackScripts::RequireShown(const AccountRecord& account, const ScriptParams& params)
{
    const std::optional<CoopAttackRecord> attack = m_store.FindCoopAttack(params.Int("gameidx"));
    if (!attack || ShownAs(account, *attack) == Shown::Hidden)
        throw ScriptRefusal("no such attack");
    return *attack;
}

// The viewer matters only for the e-mail, which ShownEmail picks for that account; the other
// fields are the same for everyone.
XmlReply::Fields CoopAttackScripts::AttackFields(const CoopAttackRecord& attack, const AccountRecord& viewer)
{
    const std::optional<AccountRecord> owner = m_store.FindAccount(attack.owner);
    if (!owner)
        throw ScriptRefusal("the attack's owner is gone");
    return {{"gameidx", std::to_string(attack.gameIndex)},
            {"world", std::to_string(attack.world)},
            {"stage", std::to_string(attack.stage)},
            {"complete", IsAttackWon(attack) ? "1" : "0"},
            {"m_seq", std::to_string(owner->seq)},
            {"m_name", owner->nickname},
            {"m_email", ShownEmail::Of(m_store, *owner, viewer.seq)},
            {"exp", std::to_string(m_store.LoadPlayer(owner->seq).exp)},
            {"hp_is", std::to_string(attack.hpLeft)},
            {"hp_max", std::to_string(attack.hpMax)},
            {"join_is", std::to_string(static_cast<int64_t>(m_store.CoopMembers(attack.gameIndex).size()))},
            {"join_max", std::to_string(kMaximumMembers)},
            {"remain_time", std::to_string(kRemainingSeconds)},
            {"needsoul", std::to_string(m_rules.SoulPrice(attack.world, attack.stage))}};
}

// Returns a copy of the row, so a caller that changes it has to store it again with PutCoopMember.
std::optional<CoopMemberRecord> CoopAttackScripts::FindMember(int seq, int64_t gameIndex)
{
    for (const CoopMemberRecord& member : m_store.CoopMembers(gameIndex)) {
        if (member.seq == seq)
            return member;
    }
    return std::nullopt;
}

} // namespace localworld
