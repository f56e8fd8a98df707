/*
 * Carries a battle from its paid start to its settled results. UseSoul takes the price and records
 * a start; StageResult and ItemResult both look up the account's latest start, compute what it may
 * give and cut the claims to that. Each of the two stores its finished reply with the start, and a
 * stored reply is the sign that this half is settled, so a repeated request gets it back before
 * anything is paid again. The two halves are settled independently of each other.
 */
#include "tools/local_world/scripts/BattleScripts.h"

#include "tests/support/net/XmlReply.h"
#include "tools/local_world/scripts/FirstClearReward.h"
#include "tools/local_world/scripts/ResultClaims.h"
#include "tools/local_world/scripts/ScriptParams.h"
#include "tools/local_world/scripts/ScriptRefusal.h"
#include "tools/local_world/scripts/StageRules.h"
#include "tools/local_world/scripts/coop/CoopAttackScripts.h"
#include "tools/local_world/store/LoginSessions.h"
#include "tools/local_world/store/SoulClock.h"
#include "tools/local_world/store/StageStarts.h"
#include "tools/local_world/store/WorldStore.h"

#include <algorithm>

#include <optional>
#include <string>
#include <vector>

namespace localworld {

namespace {

// ItemResult picks these fields by position when it builds an item record, so a change of order
// here must be made there and in the reply names too.
constexpr const char* kItemFields[] = {"byItemType",    "shItemIndex",    "byItemGrade",   "byOptionType1",
                                       "byOptionType2", "shOptionValue1", "shOptionValue2"};
// The reply's names of the same fields, in the same order.
constexpr const char* kItemReplyFields[] = {"byItemType",    "shItemIndex",    "byItemGrade",   "byOptionType1",
                                            "byOptionType2", "byOptionValue1", "byOptionValue2"};
constexpr int kKept = 1;

void AddCut(const std::string& cut, std::string* cuts)
{
    *cuts += (cuts->empty() ? "" : ", ") + cut;
}

// The claim of `name`, at least 0 and at most `limit`; a claim outside is cut, noted in `cuts`.
int64_t Bounded(const ScriptParams& params, const char* name, int64_t limit, std::string* cuts)
{
    // With a limit of 75, a claim of 500 grants 75 and notes "nGetBlue 500 to 75"; a claim of -3
    // grants 0 and is noted as well. A claim within the range leaves no note.
    const int64_t claimed = params.Int(name);
    const int64_t granted = std::clamp<int64_t>(claimed, 0, limit);
    if (granted != claimed)
        AddCut(std::string(name) + " " + std::to_string(claimed) + " to " + std::to_string(granted), cuts);
    return granted;
}

// Joins the values with dots, as the item reply carries its lists: 1, 0 and 7 become "1.0.7", and
// an empty list becomes empty text.
std::string Dotted(const std::vector<int64_t>& values)
{
    std::string text;
    for (size_t i = 0; i < values.size(); ++i)
        text += (i == 0 ? "" : ".") + std::to_string(values[i]);
    return text;
}

int64_t SecondsToNextCharge(WorldStore& store, int seq, const PlayerRecord& player)
{
    return SoulClock(store).SecondsToNextCharge(seq, player, LoginSessions::Now());
}

void AddSoul(WorldStore& store, int seq, const PlayerRecord& player, testsupport::XmlReply* reply)
{
    reply->Int("soul", player.soul).Int("soulbonus", player.soulBonus).Int("soulmax", player.soulMax);
    reply->Int("soultime", SecondsToNextCharge(store, seq, player));
}

// Bonus soul is spent first.
void PaySoul(int64_t price, PlayerRecord* player)
{
    // For a price of 5 with 3 bonus soul and 10 soul, the bonus falls to 0 and soul to 8. The
    // caller has to make sure that both together cover the price, or soul would go below zero.
    if (player->soulBonus >= price) {
        player->soulBonus -= price;
    } else {
        player->soul -= price - player->soulBonus;
        player->soulBonus = 0;
    }
}

} // namespace

void BattleScripts::UseSoul(const AccountRecord& account, const ScriptParams& params, testsupport::XmlReply* reply)
{
    const int64_t world = params.Int("world");
    const int64_t stage = params.Int("stage");
    RequireStage(world, stage);
    PlayerRecord player = m_store.LoadPlayer(account.seq);
    const int64_t price = m_rules.SoulPrice(world, stage);
    // A player who cannot pay gets a normal reply with the current soul instead of a refusal, and
    // no start is recorded, so there is nothing new for a result to belong to.
    if (player.soul + player.soulBonus < price) {
        reply->Int("ret", 0);
        AddSoul(m_store, account.seq, player, reply);
        return;
    }
    PaySoul(price, &player);
    m_store.SavePlayer(account.seq, player);
    // The time recorded here is the one LimitsOf later measures the battle's length from.
    StageStarts(m_store).Begin(account.seq, world, stage, LoginSessions::Now());
    reply->Int("ret", 1);
    AddSoul(m_store, account.seq, player, reply);
}

BattleScripts::Settled BattleScripts::StageResult(const AccountRecord& account, const ScriptParams& params,
                                                  testsupport::XmlReply* reply)
{
    const bool cleared = params.Int("byClear") == 1;
    const int64_t world = params.Int("byWorldIndex");
    const int64_t stage = params.Int("byStageIndex");
    const int64_t playTime = params.Int("nPlayTime");
    RequireStage(world, stage);
    // An absent score is passed as nullopt, which keeps it apart from a reported score of 0.
    ResultClaims::Check(playTime,
                        params.Has("nStageScore") ? std::optional<int64_t>(params.Int("nStageScore")) : std::nullopt);
    const StageStartRecord start = RequireStart(account);
    if (start.world != world || start.stage != stage)
        throw ScriptRefusal("the result is not of the stage started");
    // The reply is left untouched here, so the caller has to send the earlier answer in its place.
    // This return must stay ahead of the payments and the co-op damage below, or a repeated
    // request would apply them twice.
    if (!start.resultAnswer.empty())
        return Settled{start.resultAnswer, std::string()};
    Settled settled;
    // The limits are taken from the player as stored before this battle's experience and blue are
    // added.
    const StageRewards::Limits limits = LimitsOf(account, start);
    const int64_t exp = Bounded(params, "nGetExp", limits.exp, &settled.cuts);
    const int64_t blue = Bounded(params, "nGetBlue", limits.blue, &settled.cuts);
    m_coopAttacks.DealDamage(account, params);
    PlayerRecord player = m_store.LoadPlayer(account.seq);
    player.exp += exp;
    player.blue += blue;
    m_store.SavePlayer(account.seq, player);
    const int64_t stars = cleared ? m_rules.Stars(world, stage, playTime) : 0;
    // A battle that was not cleared stores no stage record. Its reply shows the record of an
    // earlier clear if there is one, and otherwise these values: the claimed play time and a clear
    // count of 0.
    StageRecord record{world, stage, 0, playTime, 0};
    StageRules::Reward reward;
    if (cleared) {
        record = m_store.RecordClear(account.seq, world, stage, stars, playTime);
        // The clear has just been counted, so a count of 1 means this was the first one; later
        // clears leave the reward at its defaults.
        if (record.clearCount == 1)
            reward = FirstClearReward(m_store).Give(account.seq, m_rules.RewardOf(world, stage));
    } else if (std::optional<StageRecord> earlier = m_store.FindStage(account.seq, world, stage)) {
        record = *earlier;
    }
    if (cleared && params.Has("nStageScore"))
        m_store.RecordStageScore(account.seq, world, stage, params.Int("nStageScore"));
    reply->Int("bySuccess", 1).Text("szMessage", "").Int("byClear", cleared ? 1 : 0);
    reply->Int("byWorldIndex", world).Int("byStageIndex", stage).Int("nGetExp", exp).Int("nGetBlue", blue);
    reply->Int("nPlayTime", record.playTime).Int("byScoreStar", stars).Int("nClearCount", record.clearCount);
    reply->Int("nTotalExp", player.exp).Int("nTotalBlue", player.blue).Int("nArmyBit", OwnedArmyBits(account.seq));
    reply->Int("cR_Type", reward.kind).Int("shR_Index", reward.id).Int("byR_ItemGrade", 0);
    reply->Int("byR_OptType_1", 0).Int("byR_OptType_2", 0).Int("shR_OptValue_1", 0).Int("shR_OptValue_2", 0);
    reply->Int("byPetType", player.petType).Int("nPetTotalExp", 0).Int("byPetLevel", 0);
    reply->Int("nInfinityScore", 0).Int("nTotalLeaf", player.leaf).Int("byBonusLeaf", 0);
    reply->Int("byMySoul", player.soul).Int("wMySoulBonus", player.soulBonus).Int("byMySoulMax", player.soulMax);
    reply->Int("nMySoulTime", SecondsToNextCharge(m_store, account.seq, player))
        .Int("nDefenseStage", -1)
        .Int("nBossPetBit", player.bossPetBits);
    // Has to come after the last field is added, because this document is what a repeated request
    // will be given.
    StageStarts(m_store).PutResultAnswer(account.seq, reply->Document());
    return settled;
}

BattleScripts::Settled BattleScripts::ItemResult(const AccountRecord& account, const ScriptParams& params,
                                                 testsupport::XmlReply* reply)
{
    const int64_t count = params.Int("byItemCount");
    if (count < 0)
        throw ScriptRefusal("byItemCount is negative");
    // A count of 0 is valid: the lists are then not read from the request, the loop does not run
    // and the reply leaves out the list fields.
    const size_t n = static_cast<size_t>(count);
    const std::vector<int64_t> choices = n > 0 ? params.IntList("byType", n) : std::vector<int64_t>();
    std::vector<std::vector<int64_t>> fields;
    for (const char* field : kItemFields)
        fields.push_back(n > 0 ? params.IntList(field, n) : std::vector<int64_t>());
    const StageStartRecord start = RequireStart(account);
    if (!start.itemsAnswer.empty())
        return Settled{start.itemsAnswer, std::string()};
    Settled settled;
    // The number of items that may be kept, counted over the whole request. Only items really kept
    // use it up, so a refused or declined item takes no place.
    const int64_t drops = LimitsOf(account, start).items;
    int64_t kept = 0;
    std::vector<int64_t> applied;
    std::vector<int64_t> dbSeqs;
    for (size_t i = 0; i < n; ++i) {
        // The numbers index kItemFields: 0 to 2 are type, index and grade, 3 and 4 the option
        // types, 5 and 6 the option values.
        const ItemRecord item{0, fields[0][i], fields[1][i], fields[2][i], 0,
                              0, fields[3][i], fields[4][i], fields[5][i], fields[6][i]};
        std::string cut;
        if (choices[i] == kKept && !StageRewards::Droppable(item))
            cut = "item " + std::to_string(i) + " is none the stage drops";
        else if (choices[i] == kKept && kept == drops)
            cut = "item " + std::to_string(i) + " is beyond the stage's " + std::to_string(drops);
        if (!cut.empty())
            AddCut(cut, &settled.cuts);
        const bool keep = choices[i] == kKept && cut.empty();
        kept += keep ? 1 : 0;
        // Tells whether the player's choice was carried out, not whether the item was kept. With
        // one drop allowed and three droppable items chosen as 1, 0, 1, the first is kept, the
        // second is declined as asked and the third is cut, which gives "1.1.0".
        applied.push_back(cut.empty() ? 1 : 0);
        // An item that is not kept still gets an entry, -1, so that the lists in the reply stay
        // aligned by position.
        dbSeqs.push_back(keep ? m_store.AddItem(account.seq, item) : -1);
    }
    reply->Int("bySuccess", 1).Text("szMessage", "").Int("nTotalBlue", m_store.LoadPlayer(account.seq).blue);
    reply->Int("byItemCount", count);
    if (n > 0) {
        reply->Text("byItemSuccess", Dotted(applied)).Text("byType", Dotted(choices));
        reply->Text("nBlue", Dotted(std::vector<int64_t>(n, 0))).Text("nItemDBSeq", Dotted(dbSeqs));
        for (size_t field = 0; field < fields.size(); ++field)
            reply->Text(kItemReplyFields[field], Dotted(fields[field]));
    }
    StageStarts(m_store).PutItemsAnswer(account.seq, reply->Document());
    return settled;
}

void BattleScripts::RequireStage(int64_t world, int64_t stage) const
{
    if (!m_rules.Knows(world, stage))
        throw ScriptRefusal("no such stage");
}

StageStartRecord BattleScripts::RequireStart(const AccountRecord& account)
{
    const std::optional<StageStartRecord> start = StageStarts(m_store).Latest(account.seq);
    if (!start)
        throw ScriptRefusal("no paid stage start");
    return *start;
}

// Loads the player anew and measures the time from the start until now, so the same start can give
// other limits when its two results arrive at different moments.
StageRewards::Limits BattleScripts::LimitsOf(const AccountRecord& account, const StageStartRecord& start) const
{
    return m_rewards.For(start.world, start.stage, m_store.LoadPlayer(account.seq),
                         LoginSessions::Now() - start.started);
}

int64_t BattleScripts::OwnedArmyBits(int seq)
{
    int64_t bits = 0;
    // Sets one bit for each army the account owns: indexes 0 and 3 give 9. An index has to lie
    // between 0 and 62 to fit the signed value.
    for (const ArmyRecord& army : m_store.Armies(seq))
        bits |= int64_t{1} << army.index;
    return bits;
}

} // namespace localworld
