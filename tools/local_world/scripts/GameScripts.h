#pragma once
// The game server's scripts as the world answers them, by file name ("login_kakao.php").
// Each runs in one store transaction. "cs_login.php" and "login_kakao.php" open log-ins
// (LoginScripts), whose tokens the game then carries as cookies; "login_kakao.php" and
// "withdrawcancel.php" first pass GuessBrake, in a transaction of their own. The stage result
// and item choices of a battle are settled once (BattleScripts). A request that names no
// account of the world, does not prove that it comes from the account it names
// (NamedAccount), or lacks a value the script reads, gets the script's own failure element
// with the refusal's message key. Each script of an account runs with its souls charged
// (SoulClock).

#include "tools/local_world/scripts/AchievementRewardScript.h"
#include "tools/local_world/scripts/AppReviewScript.h"
#include "tools/local_world/scripts/BattleScripts.h"
#include "tools/local_world/scripts/CreditMiniGameScript.h"
#include "tools/local_world/scripts/DailyMissionScripts.h"
#include "tools/local_world/scripts/LoginScripts.h"
#include "tools/local_world/scripts/RevivalScript.h"
#include "tools/local_world/scripts/StageRankScript.h"
#include "tools/local_world/scripts/StageRules.h"
#include "tools/local_world/scripts/WithdrawCancelScript.h"
#include "tools/local_world/scripts/WithdrawScript.h"
#include "tools/local_world/scripts/WorldRandom.h"
#include "tools/local_world/scripts/coop/CoopAttackScripts.h"
#include "tools/local_world/scripts/coop/CoopFriendScripts.h"
#include "tools/local_world/scripts/coop/CoopSearchScripts.h"
#include "tools/local_world/scripts/coop/CoopSoulScript.h"
#include "tools/local_world/scripts/progression/ArmyAwakeScript.h"
#include "tools/local_world/scripts/progression/DeckPurchaseScripts.h"
#include "tools/local_world/scripts/progression/HeroSexScript.h"
#include "tools/local_world/scripts/progression/LevelUpScripts.h"
#include "tools/local_world/scripts/shops/CurrencyShopScripts.h"
#include "tools/local_world/scripts/shops/ItemScripts.h"
#include "tools/local_world/scripts/shops/ItemShopScripts.h"
#include "tools/local_world/scripts/shops/LotteryScripts.h"
#include "tools/local_world/scripts/shops/PetScripts.h"
#include "tools/local_world/scripts/social/DefenceRankScript.h"
#include "tools/local_world/scripts/social/DefenceRewardScript.h"
#include "tools/local_world/scripts/social/DefenceStepScript.h"
#include "tools/local_world/scripts/social/FriendScripts.h"
#include "tools/local_world/scripts/social/InviteScript.h"
#include "tools/local_world/scripts/social/LastWeekRankScript.h"
#include "tools/local_world/scripts/social/PostBoxScripts.h"
#include "tools/local_world/scripts/social/RankDetailScript.h"
#include "tools/local_world/scripts/social/SoulReceiveScript.h"
#include "tools/local_world/scripts/social/VersusPlayScripts.h"
#include "tools/local_world/scripts/social/VersusScripts.h"
#include "tools/local_world/store/LoginSessions.h"
#include "tools/local_world/store/NamedAccount.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace testsupport {
class XmlReply;
}

namespace localworld {

class BillingService;
class PublisherAccounts;
class ScriptParams;
class WorldContent;
class WorldStore;

class GameScripts {
  public:
    // `baseUrl` is the world's own address, for the archive URLs; `billing` holds the store
    // purchases the currency shop's reports collect; `publisherAccounts` issued the user
    // tokens "cs_login.php" checks.
    // `randomSeed` seeds the world's draws (WorldRandom).
    GameScripts(WorldStore& store, const WorldContent& content, BillingService& billing,
                const PublisherAccounts& publisherAccounts, std::string baseUrl, uint32_t randomSeed);

    static constexpr const char* kLoginScript = "login_kakao.php";
    static constexpr const char* kCertifyScript = "cs_login.php";
    static constexpr const char* kWithdrawCancelScript = "withdrawcancel.php";
    static constexpr const char* kStageResultScript = "game_result_info.php";
    static constexpr const char* kItemResultScript = "game_result_item.php";

    // A script's answer: its reply document; when that is the script's failure element, why
    // the script refused (empty otherwise); what the script noted for the log (a claim it
    // cut, an answer it repeated); the token of the game log-in, of the publisher log-in or
    // of the withdrawal it opened (empty but for a log-in or certification).
    struct ScriptAnswer {
        std::string document;
        std::string refusal;
        std::string note;
        std::string login;
        std::string publisherLogin;
        std::string withdrawal;
    };

    bool Knows(const std::string& script) const
    {
        return script == kLoginScript || script == kCertifyScript || script == kWithdrawCancelScript ||
               script == kStageResultScript || script == kItemResultScript || m_scripts.count(script) > 0;
    }
    // The answer of a known script. Throws StorageError when the store fails; the
    // transaction is then rolled back.
    ScriptAnswer Answer(const std::string& script, const ScriptParams& params);

  private:
    // The failure element a script answers a refusal with: "bySuccess" 0, "bySuccessUser" 0,
    // "ret" 0 with "retmsg", "ret" 0 with "msg", or, for a script whose "ret" 0 means
    // success, "ret" 1 with "retmsg" or with "msg".
    enum class Failure { Success, SaveSuccess, Ret, RetWithMsg, RetNotZero, RetNotZeroWithMsg };
    using Handler = std::function<void(const ScriptParams&, testsupport::XmlReply*)>;
    struct Script {
        Handler handler;
        Failure failure;
    };

    // Runs `work` in one transaction; it may set the answer's log-in tokens and note, and its
    // document in place of the reply's. A refusal rolls it back and answers with the failure
    // element alone, as does a request that `braked` names a reason to hold back.
    ScriptAnswer Run(Failure failure, const std::function<void(testsupport::XmlReply*, ScriptAnswer*)>& work,
                     const std::string& braked = std::string());
    static void AddFailure(Failure failure, const char* message, testsupport::XmlReply* reply);
    // A handler that first finds the account the request names and proves.
    template <class Scripts>
    Handler WithAccount(Scripts* scripts,
                        void (Scripts::*script)(const AccountRecord&, const ScriptParams&, testsupport::XmlReply*));
    void PatchInformation(testsupport::XmlReply* reply) const;
    void PlayerData(const ScriptParams& params, testsupport::XmlReply* reply);
    void SaveData(const ScriptParams& params, testsupport::XmlReply* reply);
    // The stage result or the item choices of a battle (BattleScripts), as `settle` answers
    // them for the account the request names.
    void SettleBattle(const ScriptParams& params, testsupport::XmlReply* reply, ScriptAnswer* answer,
                      BattleScripts::Settled (BattleScripts::*settle)(const AccountRecord&, const ScriptParams&,
                                                                      testsupport::XmlReply*));
    // Runs a script of the account between two soul charges at one time: the souls charged
    // before it are there for it, and a timer its spending starts runs from then.
    void WithSoulCharged(int seq, const std::function<void()>& script);
    // Scripts that only need the account, with its e-mail: "ret" 1.
    void Accept(const ScriptParams& params, testsupport::XmlReply* reply);

    WorldStore& m_store;
    const WorldContent& m_content;
    std::string m_baseUrl;
    StageRules m_rules;
    WorldRandom m_random;
    BattleScripts m_battle;
    ItemScripts m_items;
    ItemShopScripts m_itemShop;
    CurrencyShopScripts m_currencyShop;
    FriendScripts m_friends;
    PostBoxScripts m_posts;
    PetScripts m_pets;
    DefenceRankScript m_defenceRank;
    DailyMissionScripts m_dailyMissions;
    LotteryScripts m_lottery;
    LastWeekRankScript m_lastWeekRank;
    DefenceRewardScript m_defenceReward;
    VersusScripts m_versus;
    VersusPlayScripts m_versusPlay;
    StageRankScript m_stageRank;
    RevivalScript m_revival;
    AppReviewScript m_appReview;
    CreditMiniGameScript m_creditMiniGame;
    WithdrawCancelScript m_withdrawCancel;
    DefenceStepScript m_defenceStep;
    RankDetailScript m_rankDetail;
    InviteScript m_invite;
    SoulReceiveScript m_soulReceive;
    LevelUpScripts m_levelUps{m_store};
    DeckPurchaseScripts m_deckPurchases{m_store};
    ArmyAwakeScript m_armyAwake{m_store};
    HeroSexScript m_heroSex{m_store};
    AchievementRewardScript m_achievementReward{m_store};
    WithdrawScript m_withdraw{m_store};
    CoopSoulScript m_coopSoul{m_store};
    CoopAttackScripts m_coopAttacks{m_store, m_rules};
    CoopFriendScripts m_coopFriends{m_store};
    CoopSearchScripts m_coopSearch{m_store};
    LoginSessions m_sessions{m_store, LoginKind::Game};
    NamedAccount m_accounts{m_store, m_sessions};
    LoginScripts m_logins;
    std::map<std::string, Script> m_scripts;
};

} // namespace localworld
