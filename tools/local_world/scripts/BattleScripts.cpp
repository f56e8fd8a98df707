#include "tools/local_world/scripts/BattleScripts.h"

#include "tests/support/net/XmlReply.h"
#include "tools/local_world/scripts/ScriptParams.h"
#include "tools/local_world/scripts/ScriptRefusal.h"
#include "tools/local_world/scripts/StageRules.h"
#include "tools/local_world/store/WorldStore.h"

#include <string>
#include <vector>

namespace localworld {

namespace {

constexpr const char* kItemFields[] = {"byItemType",    "shItemIndex",    "byItemGrade",   "byOptionType1",
                                       "byOptionType2", "shOptionValue1", "shOptionValue2"};
// The reply's names of the same fields, in the same order.
constexpr const char* kItemReplyFields[] = {"byItemType",    "shItemIndex",    "byItemGrade",   "byOptionType1",
                                            "byOptionType2", "byOptionValue1", "byOptionValue2"};
constexpr int kKept = 1;

std::string Dotted(const std::vector<int64_t>& values)
{
    std::string text;
    for (size_t i = 0; i < values.size(); ++i)
        text += (i == 0 ? "" : ".") + std::to_string(values[i]);
    return text;
}

void AddSoul(const PlayerRecord& player, testsupport::XmlReply* reply)
{
    reply->Int("soul", player.soul).Int("soulbonus", player.soulBonus).Int("soulmax", player.soulMax);
    reply->Int("soultime", 0);
}

// Bonus soul is spent first.
void PaySoul(int64_t price, PlayerRecord* player)
{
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
    if (player.soul + player.soulBonus < price) {
        reply->Int("ret", 0);
        AddSoul(player, reply);
        return;
    }
    PaySoul(price, &player);
    m_store.SavePlayer(account.seq, player);
    reply->Int("ret", 1);
    AddSoul(player, reply);
}

void BattleScripts::StageResult(const AccountRecord& account, const ScriptParams& params, testsupport::XmlReply* reply)
{
    const bool cleared = params.Int("byClear") == 1;
    const int64_t world = params.Int("byWorldIndex");
    const int64_t stage = params.Int("byStageIndex");
    const int64_t exp = params.Int("nGetExp");
    const int64_t blue = params.Int("nGetBlue");
    const int64_t playTime = params.Int("nPlayTime");
    RequireStage(world, stage);
    PlayerRecord player = m_store.LoadPlayer(account.seq);
    player.exp += exp;
    player.blue += blue;
    m_store.SavePlayer(account.seq, player);
    const int64_t stars = cleared ? m_rules.Stars(world, stage, playTime) : 0;
    StageRecord record{world, stage, 0, playTime, 0};
    if (cleared)
        record = m_store.RecordClear(account.seq, world, stage, stars, playTime);
    else if (std::optional<StageRecord> earlier = m_store.FindStage(account.seq, world, stage))
        record = *earlier;
    if (cleared && params.Has("nStageScore"))
        m_store.RecordStageScore(account.seq, world, stage, params.Int("nStageScore"));
    reply->Int("bySuccess", 1).Text("szMessage", "").Int("byClear", cleared ? 1 : 0);
    reply->Int("byWorldIndex", world).Int("byStageIndex", stage).Int("nGetExp", exp).Int("nGetBlue", blue);
    reply->Int("nPlayTime", record.playTime).Int("byScoreStar", stars).Int("nClearCount", record.clearCount);
    reply->Int("nTotalExp", player.exp).Int("nTotalBlue", player.blue).Int("nArmyBit", OwnedArmyBits(account.seq));
    reply->Int("cR_Type", -1).Int("shR_Index", 0).Int("byR_ItemGrade", 0);
    reply->Int("byR_OptType_1", 0).Int("byR_OptType_2", 0).Int("shR_OptValue_1", 0).Int("shR_OptValue_2", 0);
    reply->Int("byPetType", player.petType).Int("nPetTotalExp", 0).Int("byPetLevel", 0);
    reply->Int("nInfinityScore", 0).Int("nTotalLeaf", player.leaf).Int("byBonusLeaf", 0);
    reply->Int("byMySoul", player.soul).Int("wMySoulBonus", player.soulBonus).Int("byMySoulMax", player.soulMax);
    reply->Int("nMySoulTime", 0).Int("nDefenseStage", -1).Int("nBossPetBit", player.bossPetBits);
}

void BattleScripts::ItemResult(const AccountRecord& account, const ScriptParams& params, testsupport::XmlReply* reply)
{
    const int64_t count = params.Int("byItemCount");
    if (count < 0)
        throw ScriptRefusal("byItemCount is negative");
    const size_t n = static_cast<size_t>(count);
    const std::vector<int64_t> choices = n > 0 ? params.IntList("byType", n) : std::vector<int64_t>();
    std::vector<std::vector<int64_t>> fields;
    for (const char* field : kItemFields)
        fields.push_back(n > 0 ? params.IntList(field, n) : std::vector<int64_t>());
    std::vector<int64_t> dbSeqs;
    for (size_t i = 0; i < n; ++i) {
        const ItemRecord item{0, fields[0][i], fields[1][i], fields[2][i], 0,
                              0, fields[3][i], fields[4][i], fields[5][i], fields[6][i]};
        dbSeqs.push_back(choices[i] == kKept ? m_store.AddItem(account.seq, item) : -1);
    }
    reply->Int("bySuccess", 1).Text("szMessage", "").Int("nTotalBlue", m_store.LoadPlayer(account.seq).blue);
    reply->Int("byItemCount", count);
    if (n == 0)
        return;
    reply->Text("byItemSuccess", Dotted(std::vector<int64_t>(n, 1))).Text("byType", Dotted(choices));
    reply->Text("nBlue", Dotted(std::vector<int64_t>(n, 0))).Text("nItemDBSeq", Dotted(dbSeqs));
    for (size_t field = 0; field < fields.size(); ++field)
        reply->Text(kItemReplyFields[field], Dotted(fields[field]));
}

void BattleScripts::RequireStage(int64_t world, int64_t stage) const
{
    if (!m_rules.Knows(world, stage))
        throw ScriptRefusal("no such stage");
}

int64_t BattleScripts::OwnedArmyBits(int seq)
{
    int64_t bits = 0;
    for (const ArmyRecord& army : m_store.Armies(seq))
        bits |= int64_t{1} << army.index;
    return bits;
}

} // namespace localworld
