/*
 * Routes a request from its script name to the object that answers it, and turns a refusal into
 * the failure element that script uses. Answer picks the work, either from a table of handlers
 * built once in the constructor or from a few branches for scripts that need more than a reply,
 * and Run carries it out in a store transaction. Handlers made by WithAccount find the account
 * first and then run the script between two soul charges. Refusals travel as ScriptRefusal
 * exceptions through all these layers up to Run, so code in between must let them pass.
 */
#include "tools/local_world/scripts/GameScripts.h"

#include "tests/support/net/XmlReply.h"
#include "tools/local_world/publisher/PublisherAddresses.h"
#include "tools/local_world/publisher/PublisherPages.h"
#include "tools/local_world/scripts/PlayerDataReply.h"
#include "tools/local_world/scripts/SaveDataUpload.h"
#include "tools/local_world/scripts/ScriptParams.h"
#include "tools/local_world/scripts/ScriptRefusal.h"
#include "tools/local_world/store/SoulClock.h"
#include "tools/local_world/store/WorldContent.h"
#include "tools/local_world/store/WorldStore.h"

namespace localworld {

namespace {

using testsupport::XmlReply;

} // namespace

// Members are constructed in the order the header declares them, whatever the order of this list.
// m_rules and m_random therefore stand before the scripts that take them, and m_sessions before
// m_logins. m_coopAttacks is declared after m_battle, so the BattleScripts constructor must not
// use it yet, only keep hold of it.
GameScripts::GameScripts(WorldStore& store, const WorldContent& content, BillingService& billing,
                         const PublisherAccounts& publisherAccounts, std::string baseUrl, uint32_t randomSeed)
    : m_store(store), m_content(content), m_baseUrl(std::move(baseUrl)), m_random(randomSeed),
      m_battle(store, m_rules, m_coopAttacks), m_items(store, m_random), m_itemShop(store),
      m_currencyShop(store, billing), m_friends(store), m_posts(store), m_pets(store), m_defenceRank(store, m_rules),
      m_dailyMissions(store), m_lottery(store), m_lastWeekRank(store), m_defenceReward(store), m_versus(store),
      m_versusPlay(store), m_stageRank(store, m_rules), m_revival(store, m_rules), m_appReview(store),
      m_creditMiniGame(store), m_withdrawCancel(store), m_defenceStep(store, m_rules), m_rankDetail(store),
      m_invite(store), m_soulReceive(store), m_logins(store, publisherAccounts, m_sessions)
{
    using namespace std::placeholders;
    // Each entry pairs a handler with the failure element of its script, which must agree with
    // what that script sends on success: where "ret" 0 is success, the failure needs one of the
    // RetNotZero kinds. The handlers hold this object's address or that of its members, so it must
    // stay in place while they are used. Two entries of one name would leave just one in the map,
    // without an error.
    m_scripts = {
        {"patch_information_real.php",
         {[this](const ScriptParams&, XmlReply* reply) { PatchInformation(reply); }, Failure::Ret}},
        {"random_friends.php",
         {[](const ScriptParams&, XmlReply* reply) { reply->Int("ret", 1).Rows("randomfriends", "data", {}); },
          Failure::Ret}},
        {"player_data_req.php", {std::bind(&GameScripts::PlayerData, this, _1, _2), Failure::Success}},
        {"save_data.php", {std::bind(&GameScripts::SaveData, this, _1, _2), Failure::SaveSuccess}},
        {"use_soul_for_game.php", {WithAccount(&m_battle, &BattleScripts::UseSoul), Failure::Ret}},
        {"worldstagerank.php", {std::bind(&GameScripts::Accept, this, _1, _2), Failure::Ret}},
        {"skillcount_set.php", {std::bind(&GameScripts::Accept, this, _1, _2), Failure::Ret}},
        {"open_inventory.php", {WithAccount(&m_items, &ItemScripts::OpenInventory), Failure::Success}},
        {"item_shop_contents_sell.php", {WithAccount(&m_items, &ItemScripts::Sell), Failure::Success}},
        {"item_shop_contents_sellauto.php", {WithAccount(&m_items, &ItemScripts::AutoSell), Failure::Success}},
        {"item_shop_contents_upgrade.php", {WithAccount(&m_items, &ItemScripts::Upgrade), Failure::Success}},
        {"item_shop_contents_buy.php", {WithAccount(&m_itemShop, &ItemShopScripts::Buy), Failure::Success}},
        {"item_shop_contents_option_change.php",
         {WithAccount(&m_itemShop, &ItemShopScripts::ChangeOption), Failure::Success}},
        {"blueleafshopinformation.php", {WithAccount(&m_currencyShop, &CurrencyShopScripts::List), Failure::Ret}},
        {"salesbuyresult.php", {WithAccount(&m_currencyShop, &CurrencyShopScripts::Report), Failure::Ret}},
        {"friends_request.php", {WithAccount(&m_friends, &FriendScripts::Page), Failure::Ret}},
        {"friends_sync.php", {WithAccount(&m_friends, &FriendScripts::Sync), Failure::Ret}},
        {"pet_dogam.php", {WithAccount(&m_pets, &PetScripts::Collection), Failure::Ret}},
        {"pet_shop_contents_buy.php", {WithAccount(&m_pets, &PetScripts::Buy), Failure::Success}},
        {"pet_combine.php", {WithAccount(&m_pets, &PetScripts::Combine), Failure::RetNotZero}},
        {"defense_rank.php", {WithAccount(&m_defenceRank, &DefenceRankScript::Answer), Failure::Ret}},
        {"oneday_mission.php", {WithAccount(&m_dailyMissions, &DailyMissionScripts::Board), Failure::RetNotZero}},
        {"oneday_rewardslot.php",
         {WithAccount(&m_dailyMissions, &DailyMissionScripts::ClaimSlot), Failure::RetNotZero}},
        {"oneday_rewardline.php",
         {WithAccount(&m_dailyMissions, &DailyMissionScripts::ClaimLine), Failure::RetNotZero}},
        {"gochadata.php", {[this](const ScriptParams&, XmlReply* reply) { m_lottery.List(reply); }, Failure::Ret}},
        {"gochaspin.php", {WithAccount(&m_lottery, &LotteryScripts::Spin), Failure::RetNotZero}},
        {"social_soul_post.php", {WithAccount(&m_posts, &PostBoxScripts::List), Failure::Ret}},
        {"social_soul_post_recv.php", {WithAccount(&m_posts, &PostBoxScripts::Receive), Failure::RetWithMsg}},
        {"social_soul_present.php", {WithAccount(&m_posts, &PostBoxScripts::SendPresent), Failure::RetNotZero}},
        {"social_soul_present_usable.php", {WithAccount(&m_soulReceive, &SoulReceiveScript::Answer), Failure::Ret}},
        {"social_friends_invite.php", {WithAccount(&m_invite, &InviteScript::Answer), Failure::RetNotZero}},
        {"lastweekrank.php", {WithAccount(&m_lastWeekRank, &LastWeekRankScript::Answer), Failure::Ret}},
        {"defense_reward.php", {WithAccount(&m_defenceReward, &DefenceRewardScript::Answer), Failure::Ret}},
        {"defense_rewardlastweek.php", {WithAccount(&m_defenceReward, &DefenceRewardScript::Answer), Failure::Ret}},
        {"vs_list.php", {WithAccount(&m_versus, &VersusScripts::List), Failure::Ret}},
        {"vs_giveup.php", {WithAccount(&m_versus, &VersusScripts::GiveUp), Failure::Ret}},
        {"vs_play.php", {WithAccount(&m_versusPlay, &VersusPlayScripts::Play), Failure::Ret}},
        {"vs_endcheck.php", {WithAccount(&m_versusPlay, &VersusPlayScripts::EndCheck), Failure::Ret}},
        {"stagerank.php", {WithAccount(&m_stageRank, &StageRankScript::Answer), Failure::Ret}},
        {"heroalivepacket.php", {WithAccount(&m_revival, &RevivalScript::Answer), Failure::Ret}},
        {"crosspromotion_exp.php", {std::bind(&GameScripts::Accept, this, _1, _2), Failure::Ret}},
        {"appreview.php", {WithAccount(&m_appReview, &AppReviewScript::Answer), Failure::Ret}},
        {"event_info.php", {std::bind(&GameScripts::PlayerData, this, _1, _2), Failure::Success}},
        {"defense_buy.php", {WithAccount(&m_defenceStep, &DefenceStepScript::Answer), Failure::RetNotZero}},
        {"credit_mini_game.php", {WithAccount(&m_creditMiniGame, &CreditMiniGameScript::Answer), Failure::Success}},
        {"rank_userdetail.php", {WithAccount(&m_rankDetail, &RankDetailScript::Answer), Failure::Ret}},
        {"level_up_army.php", {WithAccount(&m_levelUps, &LevelUpScripts::Army), Failure::Success}},
        {"level_up_base.php", {WithAccount(&m_levelUps, &LevelUpScripts::Base), Failure::Success}},
        {"level_up_skill.php", {WithAccount(&m_levelUps, &LevelUpScripts::Skill), Failure::Success}},
        {"open_deck.php", {WithAccount(&m_deckPurchases, &DeckPurchaseScripts::OpenSlot), Failure::Success}},
        {"skillcount_buy.php", {WithAccount(&m_deckPurchases, &DeckPurchaseScripts::BuySkillUses), Failure::Ret}},
        {"army_awake.php", {WithAccount(&m_armyAwake, &ArmyAwakeScript::Answer), Failure::RetNotZeroWithMsg}},
        {"herosex_select.php", {WithAccount(&m_heroSex, &HeroSexScript::Answer), Failure::Ret}},
        {"achievement_reward.php",
         {[this](const ScriptParams& params, XmlReply* reply) {
              // WithAccount calls Require, which is given no parameter name; this script's account
              // is looked up by "useremail", so the handler does it itself.
              m_achievementReward.Answer(m_accounts.RequireByEmail(params, "useremail"), params, reply);
          },
          Failure::Ret}},
        {"withdraw.php", {WithAccount(&m_withdraw, &WithdrawScript::Answer), Failure::Ret}},
        {"coop_mysoul.php", {WithAccount(&m_coopSoul, &CoopSoulScript::Answer), Failure::Ret}},
        {"coop_attack_information.php", {WithAccount(&m_coopAttacks, &CoopAttackScripts::List), Failure::Ret}},
        {"coop_attack_information_join_list.php",
         {WithAccount(&m_coopAttacks, &CoopAttackScripts::Members), Failure::Ret}},
        {"coop_attack_join.php", {WithAccount(&m_coopAttacks, &CoopAttackScripts::Join), Failure::Ret}},
        {"coop_game_reward_complete.php", {WithAccount(&m_coopAttacks, &CoopAttackScripts::Reward), Failure::Ret}},
        {"coop_manage_friends_delete.php", {WithAccount(&m_coopFriends, &CoopFriendScripts::Delete), Failure::Ret}},
        {"coop_manage_friends_accept.php", {WithAccount(&m_coopFriends, &CoopFriendScripts::Accept), Failure::Ret}},
        {"coop_manage_facebook_friends_soul_present.php",
         {WithAccount(&m_coopFriends, &CoopFriendScripts::PresentSoul), Failure::Ret}},
        {"coop_search_bynickname.php", {WithAccount(&m_coopSearch, &CoopSearchScripts::ByNickname), Failure::Ret}},
        {"coop_search_recommand_friends.php",
         {WithAccount(&m_coopSearch, &CoopSearchScripts::Recommend), Failure::Ret}},
        {"coop_search_registry_friends.php",
         {WithAccount(&m_coopSearch, &CoopSearchScripts::AskToBeFriends), Failure::Ret}},
        {"coop_search_invite_facebookfriends.php",
         {WithAccount(&m_coopSearch, &CoopSearchScripts::InviteFacebookFriend), Failure::Ret}},
    };
}

// The scripts with a branch of their own need the ScriptAnswer, for tokens, a note or a replaced
// document, or a check before the transaction; a table handler sees only the parameters and the
// reply. A new branch must also be added to Knows, while a table entry is known by itself.
GameScripts::ScriptAnswer GameScripts::Answer(const std::string& script, const ScriptParams& params)
{
    if (script == kLoginScript)
        return Run(
            Failure::Success,
            [&](XmlReply* reply, ScriptAnswer* answer) {
                // The tokens go into the answer and not the reply, so that the caller can hand
                // them on apart from the document. The Braked call below is an argument of Run and
                // so is finished before Run opens its transaction; a refused log-in cannot roll
                // back what it stored.
                const LoginScripts::Tokens tokens = m_logins.Login(params, reply);
                answer->login = tokens.login;
                answer->withdrawal = tokens.withdrawal;
            },
            m_logins.Braked(params));
    if (script == kStageResultScript || script == kItemResultScript)
        return Run(Failure::Success, [&](XmlReply* reply, ScriptAnswer* answer) {
            // Both scripts share one path and differ only in the BattleScripts method passed as a
            // pointer.
            SettleBattle(params, reply, answer,
                         script == kStageResultScript ? &BattleScripts::StageResult : &BattleScripts::ItemResult);
        });
    if (script == kWithdrawCancelScript)
        return Run(
            Failure::Ret, [&](XmlReply* reply, ScriptAnswer*) { m_withdrawCancel.Answer(params, reply); },
            m_withdrawCancel.Braked(params));
    if (script == kCertifyScript)
        return Run(Failure::Ret, [&](XmlReply* reply, ScriptAnswer* answer) {
            answer->publisherLogin = m_logins.Certify(params, reply);
        });
    // An unknown name makes at() throw std::out_of_range, which nothing here catches, so callers
    // ask Knows first.
    const Script& found = m_scripts.at(script);
    return Run(found.failure, [&](XmlReply* reply, ScriptAnswer*) { found.handler(params, reply); });
}

// Reply and answer live outside the transaction because the store's rollback does not touch them;
// the catch block has to reset both by hand. Only ScriptRefusal is turned into a reply, and any
// other exception goes on to the caller.
GameScripts::ScriptAnswer GameScripts::Run(Failure failure, const std::function<void(XmlReply*, ScriptAnswer*)>& work,
                                           const std::string& braked)
{
    ScriptAnswer answer;
    XmlReply reply;
    try {
        // A held-back request is refused before the transaction opens, so its work never starts.
        // An empty string means that there is nothing to hold it back.
        if (!braked.empty())
            throw ScriptRefusal(braked);
        m_store.InTransaction([&] { work(&reply, &answer); });
    } catch (const ScriptRefusal& refusal) {
        // The work may have written elements before it refused. Starting from a new reply keeps
        // them from standing beside the failure element.
        reply = XmlReply();
        AddFailure(failure, refusal.Message(), &reply);
        // Drops tokens, note and document set before the refusal, since the log-in or settlement
        // behind them has been rolled back. The reason must be set after this reset, or it would
        // be lost too.
        answer = ScriptAnswer();
        answer.refusal = refusal.what();
    }
    // Work that put its own document in the answer, such as a repeated battle result, keeps it;
    // otherwise the reply becomes the document. After a refusal the document is empty, so the
    // failure element is sent.
    if (answer.document.empty())
        answer.document = reply.Document();
    return answer;
}

// The same number can mean opposite things: "ret" 0 is a refusal for "friends_sync.php", while
// "pet_combine.php" refuses with 1. The message goes under the name that belongs to the kind:
// "szMessage", "retmsg" or "msg".
void GameScripts::AddFailure(Failure failure, const char* message, XmlReply* reply)
{
    switch (failure) {
    case Failure::Success:
        reply->Int("bySuccess", 0).Text("szMessage", message);
        break;
    case Failure::SaveSuccess:
        reply->Int("bySuccessUser", 0).Text("szMessage", message);
        break;
    case Failure::Ret:
        reply->Int("ret", 0).Text("retmsg", message);
        break;
    case Failure::RetWithMsg:
        reply->Int("ret", 0).Text("msg", message);
        break;
    case Failure::RetNotZero:
        reply->Int("ret", 1).Text("retmsg", message);
        break;
    case Failure::RetNotZeroWithMsg:
        reply->Int("ret", 1).Text("msg", message);
        break;
    }
}

// The class is deduced from both arguments, so the object and the method must name the same one.
// The template is defined in this source file, so its uses belong here too.
template <class Scripts>
GameScripts::Handler GameScripts::WithAccount(Scripts* scripts, void (Scripts::*script)(const AccountRecord&,
                                                                                        const ScriptParams&, XmlReply*))
{
    return [this, scripts, script](const ScriptParams& params, XmlReply* reply) {
        // Require comes before the charge, which needs the account's seq; a request it refuses
        // charges nothing. The record is a copy held for the length of the call, so the script may
        // keep the reference only until it returns.
        const AccountRecord account = m_accounts.Require(params);
        WithSoulCharged(account.seq, [&] { (scripts->*script)(account, params, reply); });
    };
}

void GameScripts::PatchInformation(XmlReply* reply) const
{
    m_content.AddPatchInformation(m_baseUrl, reply);
}

void GameScripts::PlayerData(const ScriptParams& params, XmlReply* reply)
{
    const AccountRecord account = m_accounts.Require(params);
    // The charge comes before the reply is built, so the data sent is read from the store after
    // it.
    WithSoulCharged(account.seq, [&] {
        PlayerDataReply::Add(account, m_store, PublisherPages::NoticeUrl(m_baseUrl + PublisherAddresses::kServiceRoot),
                             reply);
    });
}

void GameScripts::SaveData(const ScriptParams& params, XmlReply* reply)
{
    const AccountRecord account = m_accounts.Require(params);
    WithSoulCharged(account.seq, [&] { SaveDataUpload::Apply(account, params, m_store); });
    // Reached only when the upload was applied; a refusal thrown above skips it and Run answers
    // with "bySuccessUser" 0 instead.
    reply->Int("bySuccessUser", 1).Text("szMessage", "");
}

void GameScripts::SettleBattle(const ScriptParams& params, XmlReply* reply, ScriptAnswer* answer,
                               BattleScripts::Settled (BattleScripts::*settle)(const AccountRecord&,
                                                                               const ScriptParams&, XmlReply*))
{
    const AccountRecord account = m_accounts.Require(params);
    // WithSoulCharged takes a function without a result, so the outcome is carried out of the
    // lambda through this variable.
    BattleScripts::Settled settled;
    WithSoulCharged(account.seq, [&] { settled = (m_battle.*settle)(account, params, reply); });
    // Empty for a battle settled for the first time, which leaves Run to use the new reply. For a
    // repeated one the earlier answer replaces whatever the reply holds, and its note takes
    // precedence over one about cuts.
    answer->document = settled.earlierAnswer;
    if (!settled.earlierAnswer.empty())
        answer->note = "repeated: the first answer again";
    else if (!settled.cuts.empty())
        answer->note = "cut: " + settled.cuts;
}

void GameScripts::WithSoulCharged(int seq, const std::function<void()>& script)
{
    // The time is read once and used for both charges; a second reading could be later and count
    // time that passed while the script ran.
    const int64_t now = LoginSessions::Now();
    SoulClock(m_store).Charge(seq, now);
    script();
    // Skipped when the script throws; the first charge is then undone as well, because a refusal
    // rolls back the whole transaction.
    SoulClock(m_store).Charge(seq, now);
}

void GameScripts::Accept(const ScriptParams& params, XmlReply* reply)
{
    // The account itself is not used; the call is there for the refusal it throws. Without it, a
    // request that names no account would be answered with success.
    m_accounts.Require(params);
    reply->Int("ret", 1).Text("retmsg", "");
}

} // namespace localworld
