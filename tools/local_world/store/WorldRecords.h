#pragma once
// What the local world keeps of a player: the account and its log-ins, its player values
// and the rows of its army units, skills, pets, stage records, items, daily mission
// rewards, the posts in its post box, its social values, its achievement rewards, its VS
// battles and tallies, its best stage scores, its latest paid stage start and the store
// purchases credited to it.

#include <cstdint>
#include <string>

namespace localworld {

struct AccountRecord {
    int seq = 0;
    std::string email;
    std::string nickname;
};

// What a log-in proves: the game's log-in to a world account, a publisher account's sign-in
// certified to the game server, or that the caller proved it owns an account being withdrawn.
enum class LoginKind { Game, Publisher, Withdrawal };

// A log-in of an account (a world account's seq, or a publisher account's user number):
// when it ends, in seconds since 1970.
struct LoginRecord {
    int seq = 0;
    int64_t ends = 0;
};

struct PlayerRecord {
    int64_t blue = 0;
    int64_t leaf = 0;
    int64_t exp = 0;
    int64_t heroLevel = 1;
    int64_t soul = 0;
    int64_t soulBonus = 0;
    int64_t soulMax = 0;
    int64_t deckCount = 0;
    int64_t slotCount = 0;
    int64_t heroSex = 0;
    int64_t lvBase = 0;
    int64_t lvManaMax = 0;
    int64_t lvManaSpeed = 0;
    int64_t lvCooltime = 0;
    int64_t lvLucky = 0;
    int64_t lvExp = 0;
    int64_t petType = 0;
    int64_t miniGamePlays = 0;
    int64_t bossPetBits = 0;
    int64_t tutorialBits = 0;
};

struct ArmyRecord {
    int64_t index = 0;
    int64_t level = 1;
    int64_t awakeLevel = 0;
};

struct SkillRecord {
    int64_t index = 0;
    int64_t level = 1;
    int64_t count = 0;
};

struct StageRecord {
    int64_t world = 0;
    int64_t stage = 0;
    int64_t stars = 0;
    int64_t playTime = 0;
    int64_t clearCount = 0;
};

struct ItemRecord {
    int64_t dbSeq = 0;
    int64_t type = 0;
    int64_t index = 0;
    int64_t grade = 0;
    int64_t upgradeCount = 0;
    int64_t upgradeValue = 0;
    int64_t option1 = 0;
    int64_t option2 = 0;
    int64_t optionValue1 = 0;
    int64_t optionValue2 = 0;
};

struct PetRecord {
    int64_t type = 0;
    int64_t level = 1;
    int64_t exp = 0;
};

// The daily missions' rewards taken on one day: bit i of the slots for slot i (0 to 8),
// bit j of the lines for line j (0 to 3).
struct DailyRecord {
    int64_t day = -1;
    int64_t slotBits = 0;
    int64_t lineBits = 0;
};

// A post waiting in a player's post box: what it brings by its type, and who sent it (0:
// the world itself).
struct PostRecord {
    // A friend's soul present: one soul, bonus soul at the maximum.
    static constexpr int64_t kSoulPresent = 10;

    int64_t idx = 0;
    int64_t sender = 0;
    int64_t type = 0;
    std::string message;
};

// The social hub's own values of a player: the invitations sent so far and whether
// friends may send soul presents.
struct SocialRecord {
    int64_t invites = 0;
    bool soulReceivable = true;
};

// The achievements a player's game reported completed with its reward claims, and those
// whose reward it took: bit n for achievement n (0 to 63).
struct AchievementRecord {
    int64_t completedBits = 0;
    int64_t rewardedBits = 0;
};

// A VS battle as one of its two players sees it: the player waits for the friend (state
// 2), the friend waits for the player (state 3), or the battle has ended and waits for the
// player's end check (state 1). `result` is the player's: 1 won, 0 lost, -1 undecided.
struct VersusRecord {
    static constexpr int64_t kEnded = 1;
    static constexpr int64_t kWaitsForFriend = 2;
    static constexpr int64_t kWaitsForPlayer = 3;
    static constexpr int64_t kWon = 1;
    static constexpr int64_t kLost = 0;
    static constexpr int64_t kUndecided = -1;

    int friendSeq = 0;
    int64_t state = 0;
    int64_t myScore = 0;
    int64_t friendScore = 0;
    int64_t result = kUndecided;
};

// A player's VS wins and losses, against one friend or in one week.
struct VersusTally {
    int64_t wins = 0;
    int64_t losses = 0;
};

// A player's best score on one stage.
struct StageScoreRecord {
    int seq = 0;
    int64_t score = 0;
};

// A co-op attack on a stage's boss, opened by its owner; it is won when no health is left.
struct CoopAttackRecord {
    int64_t gameIndex = 0;
    int owner = 0;
    int64_t world = 0;
    int64_t stage = 0;
    int64_t hpMax = 0;
    int64_t hpLeft = 0;
};

// One player's part in a co-op attack: the damage dealt and whether the reward was taken.
struct CoopMemberRecord {
    int seq = 0;
    int64_t damage = 0;
    bool rewarded = false;
};

// A player's latest paid stage start (seconds since 1970), with the answers of the stage
// result and of the item choices that settled its battle; empty while none came.
struct StageStartRecord {
    int64_t world = 0;
    int64_t stage = 0;
    int64_t started = 0;
    std::string resultAnswer;
    std::string itemsAnswer;
};

// One store purchase the billing scripts credited, under its order number.
struct BillingCredit {
    int64_t orderNumber = 0;
    std::string transactionId;
    // The store's transaction identifier ("marketTID").
    std::string marketTransactionId;
    // The store product the transaction was registered for; empty for one never registered.
    std::string itemId;
    // The "UserSeq" of the verification.
    int64_t userSeq = 0;
};

} // namespace localworld
