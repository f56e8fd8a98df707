#pragma once
// The local world's player store: one SQLite file ("world.sqlite", 0600) with accounts,
// players, armies, skills, pets, stages, items, friends, daily missions, posts, the
// invitations and soul-present switches, the lottery's draws, the achievement rewards, the VS
// battles, the best stage scores, the review rewards, the defence levels bought, the
// withdrawals asked for, the co-op attacks with their members, the friend requests, the
// billing ledger (BillingLedger's tables), the log-ins and withdrawal tokens, which accounts
// are guests' and the devices their guests logged in from, which publisher account owns an
// account, the publisher accounts (PublisherAccountTable's), the failed attempts
// SignInThrottle slows down, the paid stage starts (StageStarts) and the soul charge timers
// (SoulClock).
// The schema carries its version in PRAGMA user_version; a file of a newer version is
// refused and left untouched. Tables added since a version are made when a file lacks them.
// One connection serves every request thread: transactions run one at a time, and work that
// throws StorageError is rolled back.

#include "tools/local_world/store/WorldRecords.h"

#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;

namespace localworld {

class SqliteStatement;

class WorldStore {
  public:
    static constexpr int kSchemaVersion = 1;

    WorldStore() = default;
    ~WorldStore();
    WorldStore(const WorldStore&) = delete;
    WorldStore& operator=(const WorldStore&) = delete;

    // Opens the file, creating it with the current schema when it is new; false with a
    // one-line `error` when it cannot be opened or its schema is newer.
    bool Open(const std::string& path, std::string* error);
    void Close();

    // Runs `work` in one transaction: committed when it returns, rolled back when it throws.
    void InTransaction(const std::function<void()>& work);
    // The open connection, for the store's record classes that keep tables of their own
    // (BillingLedger); used inside InTransaction only.
    sqlite3* Connection() { return m_database; }

    // The calls below run inside InTransaction.
    std::optional<AccountRecord> FindAccount(const std::string& email);
    std::optional<AccountRecord> FindAccount(int seq);
    bool HasAccounts();
    // A new account with its player, owned units and records as given.
    AccountRecord CreateAccount(const std::string& email, const std::string& nickname, const PlayerRecord& player,
                                const std::vector<ArmyRecord>& armies, const std::vector<SkillRecord>& skills,
                                const std::vector<StageRecord>& stages);

    PlayerRecord LoadPlayer(int seq);
    void SavePlayer(int seq, const PlayerRecord& player);

    std::vector<ArmyRecord> Armies(int seq);
    void ReplaceArmies(int seq, const std::vector<ArmyRecord>& armies);
    std::vector<SkillRecord> Skills(int seq);
    void ReplaceSkills(int seq, const std::vector<SkillRecord>& skills);

    // The account's pets by type.
    std::vector<PetRecord> Pets(int seq);
    void ReplacePets(int seq, const std::vector<PetRecord>& pets);

    std::vector<StageRecord> Stages(int seq);
    std::optional<StageRecord> FindStage(int seq, int64_t world, int64_t stage);
    void PutStage(int seq, const StageRecord& stage);
    // A clear of the stage: the best stars and play time so far and the clear count + 1.
    StageRecord RecordClear(int seq, int64_t world, int64_t stage, int64_t stars, int64_t playTime);

    std::vector<ItemRecord> Items(int seq);
    // The account's item of that database number, if it holds one.
    std::optional<ItemRecord> FindItem(int seq, int64_t dbSeq);
    void RemoveItem(int seq, int64_t dbSeq);
    // Stores the item under a new database number and returns that number.
    int64_t AddItem(int seq, const ItemRecord& item);
    // Replaces the fields of the account's item of the record's database number.
    void PutItem(int seq, const ItemRecord& item);

    // The account's friends with an account number above `afterSeq`, by number, at most
    // `limit`.
    std::vector<AccountRecord> Friends(int seq, int afterSeq, int limit);
    bool IsFriend(int seq, int friendSeq);
    void AddFriend(int seq, int friendSeq);
    void RemoveFriend(int seq, int friendSeq);

    // Up to `limit` accounts named `nickname`, newest first.
    std::vector<AccountRecord> AccountsNamed(const std::string& nickname, int limit);
    // Up to `limit` accounts, newest first, numbered below `beforeSeq`, that are neither the
    // account nor on its friend list.
    std::vector<AccountRecord> Strangers(int seq, int beforeSeq, int limit);
    // `asker` asks the account to be friends; kept until taken.
    void AddFriendRequest(int seq, int asker);
    // Removes `asker`'s request to the account; false when there was none.
    bool TakeFriendRequest(int seq, int asker);

    // The daily mission rewards the account took last, on the day they name.
    DailyRecord Daily(int seq);
    void PutDaily(int seq, const DailyRecord& daily);

    // The account's posts, oldest first.
    std::vector<PostRecord> Posts(int seq);
    // Puts the post, under a new index, into the account's post box.
    void AddPost(int seq, const PostRecord& post);
    void RemovePost(int seq, int64_t idx);

    // The account's invitations and soul-present switch; the defaults while none was kept.
    SocialRecord Social(int seq);
    void PutSocial(int seq, const SocialRecord& social);

    // The account's achievement rewards; none while none was kept.
    AchievementRecord Achievements(int seq);
    void PutAchievements(int seq, const AchievementRecord& achievements);

    // How many prizes of each lottery card were drawn, by the card's rank.
    std::map<int64_t, int64_t> LotteryDraws();
    void AddLotteryDraw(int64_t rank);

    // The account's VS battles, by friend.
    std::vector<VersusRecord> VersusBattles(int seq);
    std::optional<VersusRecord> FindVersus(int seq, int friendSeq);
    void PutVersus(int seq, const VersusRecord& battle);
    void RemoveVersus(int seq, int friendSeq);
    // Counts a decided battle in the account's wins or losses against the friend in `week`.
    void AddVersusOutcome(int seq, int friendSeq, int64_t week, bool won);
    // The account's wins and losses against the friend, over every week.
    VersusTally VersusAgainst(int seq, int friendSeq);
    VersusTally VersusInWeek(int seq, int64_t week);

    // Keeps the better of the account's best score on the stage and `score`.
    void RecordStageScore(int seq, int64_t world, int64_t stage, int64_t score);
    std::optional<int64_t> StageScore(int seq, int64_t world, int64_t stage);
    // The best scores the account's friends have on the stage, highest first.
    std::vector<StageScoreRecord> FriendStageScores(int seq, int64_t world, int64_t stage);

    // Whether the account was rewarded for reviewing the game.
    bool HasAppReview(int seq);
    void AddAppReview(int seq);

    // The account's defence-mode level: the last step it bought, 1 before any.
    int64_t DefenceLevel(int seq);
    void PutDefenceLevel(int seq, int64_t level);

    // Opens the attack under a new game index and returns that index.
    int64_t AddCoopAttack(const CoopAttackRecord& attack);
    // The attacks on the stage, by game index.
    std::vector<CoopAttackRecord> CoopAttacks(int64_t world, int64_t stage);
    std::optional<CoopAttackRecord> FindCoopAttack(int64_t gameIndex);
    void SetCoopHpLeft(int64_t gameIndex, int64_t hpLeft);
    // The attack's members in the order they joined.
    std::vector<CoopMemberRecord> CoopMembers(int64_t gameIndex);
    // Adds the member to the attack, or replaces its record there.
    void PutCoopMember(int64_t gameIndex, const CoopMemberRecord& member);

    // Log-ins of each kind by the SHA-256 of their token (lower-case hex). Put adds one or
    // moves its end.
    void PutLogin(LoginKind kind, const std::string& tokenHash, const LoginRecord& login);
    std::optional<LoginRecord> FindLogin(LoginKind kind, const std::string& tokenHash);
    // Forgets every log-in of the kind that ended at or before `now`.
    void RemoveLoginsEndedBy(LoginKind kind, int64_t now);
    // Whether the account is a guest's: its e-mail is then the guest's id, which logs in as it.
    bool IsGuest(int seq);
    void MarkGuest(int seq);
    // The name the account shows from now on.
    void SetNickname(int seq, const std::string& nickname);
    // Whether the guest logged in to the account from the device of that SHA-256, and noting
    // that it did.
    bool IsGuestDevice(int seq, const std::string& deviceHash);
    void AddGuestDevice(int seq, const std::string& deviceHash);
    // The publisher account (its user number) whose sign-ins alone log in to the account;
    // none for an account no publisher account owns.
    std::optional<int> PublisherOwnerOf(int seq);
    void SetPublisherOwner(int seq, int userNumber);

    // Whether the account asked to be withdrawn and did not cancel it since.
    bool IsWithdrawing(int seq);
    void SetWithdrawing(int seq, bool withdrawing);

  private:
    // Runs `sql` in one transaction; false, with `what` named in `error`, when it fails.
    bool ExecuteAtOpen(const std::string& sql, const std::string& what, std::string* error);
    void Execute(const char* sql);
    int SchemaVersion();
    static ItemRecord ReadItem(const SqliteStatement& statement);
    static VersusRecord ReadVersus(const SqliteStatement& statement);
    static CoopAttackRecord ReadCoopAttack(const SqliteStatement& statement);
    // Every row of a statement that selects seq, email and nickname.
    static std::vector<AccountRecord> ReadAccounts(SqliteStatement* statement);

    sqlite3* m_database = nullptr;
    std::mutex m_mutex;
};

} // namespace localworld
