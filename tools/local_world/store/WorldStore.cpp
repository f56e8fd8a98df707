/*
 * Keeps the accounts of the local world and their game state in one SQLite file. Open checks the
 * file's version, makes the tables and leaves a shared connection in m_database, which Close
 * drops. InTransaction holds the mutex, wraps the caller's work in one write transaction and rolls
 * it back when anything throws. The row methods take neither lock nor transaction of their own, so
 * several calls, or one method that runs several statements, act as a unit only inside
 * InTransaction's work. Columns are read by position, so a SELECT list and the code that reads it
 * have to change together.
 */
#include "tools/local_world/store/WorldStore.h"

#include "tools/local_world/store/SqliteStatement.h"

#include <algorithm>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <iterator>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

namespace localworld {

namespace {

// Ties a column of the players table to the PlayerRecord field it holds, through a pointer to
// member, so that creating, loading and saving a player can loop over one table instead of naming
// the fields three times.
struct PlayerColumn {
    const char* name;
    int64_t PlayerRecord::*value;
};

// The order here sets both the column order in the SQL text and the parameter order when binding,
// so the two can't drift apart. A new entry reaches the players table only where Schema() creates
// it; a file that already has the table keeps its old columns, and the statements built from this
// list would then name a column it lacks.
constexpr PlayerColumn kPlayerColumns[] = {
    {"blue", &PlayerRecord::blue},
    {"leaf", &PlayerRecord::leaf},
    {"exp", &PlayerRecord::exp},
    {"hero_level", &PlayerRecord::heroLevel},
    {"soul", &PlayerRecord::soul},
    {"soul_bonus", &PlayerRecord::soulBonus},
    {"soul_max", &PlayerRecord::soulMax},
    {"deck_count", &PlayerRecord::deckCount},
    {"slot_count", &PlayerRecord::slotCount},
    {"hero_sex", &PlayerRecord::heroSex},
    {"lv_base", &PlayerRecord::lvBase},
    {"lv_mana_max", &PlayerRecord::lvManaMax},
    {"lv_mana_speed", &PlayerRecord::lvManaSpeed},
    {"lv_cooltime", &PlayerRecord::lvCooltime},
    {"lv_lucky", &PlayerRecord::lvLucky},
    {"lv_exp", &PlayerRecord::lvExp},
    {"pet_type", &PlayerRecord::petType},
    {"minigame_plays", &PlayerRecord::miniGamePlays},
    {"boss_pet_bits", &PlayerRecord::bossPetBits},
    {"tutorial_bits", &PlayerRecord::tutorialBits},
};

// The nine item columns after db_seq, in the field order of ItemRecord. ReadItem and AddItem count
// on this order by position, and PutItem spells the same columns out again, so a change has to be
// made in all of them.
constexpr const char* kItemColumns =
    "item_type, item_index, grade, upgrade_count, upgrade_value, option_1, option_2, option_value_1, option_value_2";
// In the field order of CoopAttackRecord, which ReadCoopAttack fills by position.
constexpr const char* kCoopAttackColumns = "game_index, owner, world, stage, hp_max, hp_left";

// "a, b, c" of the player columns, each followed by `suffix`.
std::string PlayerColumnList(const char* suffix)
{
    // The suffix makes one list serve three statements: "" gives "blue, leaf, ..." for SELECT and
    // INSERT, " = ?" gives "blue = ?, leaf = ?, ..." for UPDATE, and " INTEGER NOT NULL" gives the
    // column definitions for CREATE TABLE.
    std::string list;
    for (const PlayerColumn& column : kPlayerColumns)
        list += (list.empty() ? "" : ", ") + std::string(column.name) + suffix;
    return list;
}

// Builds the parameter marks of a VALUES list: 3 gives "?, ?, ?", and 0 gives an empty string.
std::string Placeholders(size_t count)
{
    std::string list;
    for (size_t i = 0; i < count; ++i)
        list += i == 0 ? "?" : ", ?";
    return list;
}

// Makes the base tables and stamps the version in one script. The CREATE statements have no IF NOT
// EXISTS, so running it on a file that already holds one of these tables fails. Since user_version
// is part of the database file and takes part in the transaction, the stamp is written together
// with the tables or not at all. AUTOINCREMENT keeps the number of a deleted account or item from
// being given out again.
std::string Schema()
{
    return "CREATE TABLE accounts (seq INTEGER PRIMARY KEY AUTOINCREMENT, email TEXT NOT NULL UNIQUE,"
           " nickname TEXT NOT NULL);"
           "CREATE TABLE players (seq INTEGER PRIMARY KEY, " +
           PlayerColumnList(" INTEGER NOT NULL") +
           ");"
           "CREATE TABLE armies (seq INTEGER NOT NULL, army_index INTEGER NOT NULL, level INTEGER NOT NULL,"
           " awake_level INTEGER NOT NULL, PRIMARY KEY (seq, army_index));"
           "CREATE TABLE skills (seq INTEGER NOT NULL, skill_index INTEGER NOT NULL, level INTEGER NOT NULL,"
           " use_count INTEGER NOT NULL, PRIMARY KEY (seq, skill_index));"
           "CREATE TABLE stages (seq INTEGER NOT NULL, world INTEGER NOT NULL, stage INTEGER NOT NULL,"
           " stars INTEGER NOT NULL, play_time INTEGER NOT NULL, clear_count INTEGER NOT NULL,"
           " PRIMARY KEY (seq, world, stage));"
           "CREATE TABLE items (db_seq INTEGER PRIMARY KEY AUTOINCREMENT, seq INTEGER NOT NULL,"
           " item_type INTEGER NOT NULL, item_index INTEGER NOT NULL, grade INTEGER NOT NULL,"
           " upgrade_count INTEGER NOT NULL, upgrade_value INTEGER NOT NULL, option_1 INTEGER NOT NULL,"
           " option_2 INTEGER NOT NULL, option_value_1 INTEGER NOT NULL, option_value_2 INTEGER NOT NULL);"
           "PRAGMA user_version = " +
           std::to_string(WorldStore::kSchemaVersion) + ";";
}

// How long a statement waits for another connection's write to end.
constexpr int kBusyMilliseconds = 2000;

// Tables that came after version 1; a file without them gets them when it opens.
constexpr const char* kAddedTables =
    "CREATE TABLE IF NOT EXISTS posts (idx INTEGER PRIMARY KEY AUTOINCREMENT, seq INTEGER NOT NULL,"
    " sender INTEGER NOT NULL, type INTEGER NOT NULL, message TEXT NOT NULL);"
    "CREATE TABLE IF NOT EXISTS friends (seq INTEGER NOT NULL, friend INTEGER NOT NULL,"
    " PRIMARY KEY (seq, friend));"
    "CREATE TABLE IF NOT EXISTS pets (seq INTEGER NOT NULL, pet_type INTEGER NOT NULL, level INTEGER NOT NULL,"
    " exp INTEGER NOT NULL, PRIMARY KEY (seq, pet_type));"
    "CREATE TABLE IF NOT EXISTS daily (seq INTEGER PRIMARY KEY, day INTEGER NOT NULL, slot_bits INTEGER NOT NULL,"
    " line_bits INTEGER NOT NULL);"
    "CREATE TABLE IF NOT EXISTS lottery (rank INTEGER PRIMARY KEY, drawn INTEGER NOT NULL);"
    "CREATE TABLE IF NOT EXISTS social (seq INTEGER PRIMARY KEY, invites INTEGER NOT NULL,"
    " soul_receivable INTEGER NOT NULL);"
    "CREATE TABLE IF NOT EXISTS achievements (seq INTEGER PRIMARY KEY, completed_bits INTEGER NOT NULL,"
    " rewarded_bits INTEGER NOT NULL);"
    "CREATE TABLE IF NOT EXISTS versus (seq INTEGER NOT NULL, friend INTEGER NOT NULL, state INTEGER NOT NULL,"
    " my_score INTEGER NOT NULL, friend_score INTEGER NOT NULL, result INTEGER NOT NULL, PRIMARY KEY (seq, friend));"
    "CREATE TABLE IF NOT EXISTS versus_outcomes (seq INTEGER NOT NULL, friend INTEGER NOT NULL,"
    " week INTEGER NOT NULL, wins INTEGER NOT NULL, losses INTEGER NOT NULL, PRIMARY KEY (seq, friend, week));"
    "CREATE TABLE IF NOT EXISTS stage_scores (seq INTEGER NOT NULL, world INTEGER NOT NULL, stage INTEGER NOT NULL,"
    " score INTEGER NOT NULL, PRIMARY KEY (seq, world, stage));"
    "CREATE TABLE IF NOT EXISTS app_reviews (seq INTEGER PRIMARY KEY);"
    "CREATE TABLE IF NOT EXISTS defence_levels (seq INTEGER PRIMARY KEY, level INTEGER NOT NULL);"
    "CREATE TABLE IF NOT EXISTS withdrawals (seq INTEGER PRIMARY KEY);"
    "CREATE TABLE IF NOT EXISTS coop_attacks (game_index INTEGER PRIMARY KEY AUTOINCREMENT, owner INTEGER NOT NULL,"
    " world INTEGER NOT NULL, stage INTEGER NOT NULL, hp_max INTEGER NOT NULL, hp_left INTEGER NOT NULL);"
    "CREATE TABLE IF NOT EXISTS coop_members (game_index INTEGER NOT NULL, seq INTEGER NOT NULL,"
    " damage INTEGER NOT NULL, rewarded INTEGER NOT NULL, joined INTEGER NOT NULL, PRIMARY KEY (game_index, seq));"
    "CREATE TABLE IF NOT EXISTS friend_requests (seq INTEGER NOT NULL, asker INTEGER NOT NULL,"
    " PRIMARY KEY (seq, asker));"
    "CREATE TABLE IF NOT EXISTS billing_registrations (number INTEGER PRIMARY KEY AUTOINCREMENT,"
    " item_id TEXT NOT NULL);"
    "CREATE TABLE IF NOT EXISTS billing_credits (order_number INTEGER PRIMARY KEY AUTOINCREMENT,"
    " transaction_id TEXT NOT NULL, market_transaction_id TEXT NOT NULL, item_id TEXT NOT NULL,"
    " user_seq INTEGER NOT NULL, collected INTEGER NOT NULL, UNIQUE (transaction_id, market_transaction_id));"
    "CREATE TABLE IF NOT EXISTS billing_consumed (transaction_id TEXT PRIMARY KEY);"
    "CREATE TABLE IF NOT EXISTS logins (token_hash TEXT PRIMARY KEY, seq INTEGER NOT NULL, ends INTEGER NOT NULL);"
    "CREATE TABLE IF NOT EXISTS guests (seq INTEGER PRIMARY KEY);"
    "CREATE TABLE IF NOT EXISTS publisher_logins (token_hash TEXT PRIMARY KEY, seq INTEGER NOT NULL,"
    " ends INTEGER NOT NULL);"
    "CREATE TABLE IF NOT EXISTS publisher_players (seq INTEGER PRIMARY KEY, user_number INTEGER NOT NULL);"
    "CREATE TABLE IF NOT EXISTS publisher_accounts (user_number INTEGER PRIMARY KEY, email_id TEXT NOT NULL UNIQUE,"
    " password_hash TEXT NOT NULL);"
    "CREATE TABLE IF NOT EXISTS publisher_devices (device_hash TEXT PRIMARY KEY, user_number INTEGER NOT NULL);"
    "CREATE TABLE IF NOT EXISTS publisher_sessions (number INTEGER PRIMARY KEY AUTOINCREMENT,"
    " user_number INTEGER NOT NULL, opened INTEGER NOT NULL, public_hash TEXT NOT NULL, secure_hash TEXT NOT NULL,"
    " persistent_hash TEXT NOT NULL UNIQUE, user_hash TEXT NOT NULL);"
    "CREATE INDEX IF NOT EXISTS publisher_sessions_public ON publisher_sessions (public_hash);"
    "CREATE TABLE IF NOT EXISTS throttle (key_hash TEXT PRIMARY KEY, failures INTEGER NOT NULL,"
    " last_ms INTEGER NOT NULL, forget_ms INTEGER NOT NULL);"
    "CREATE INDEX IF NOT EXISTS throttle_forget ON throttle (forget_ms);"
    "CREATE TABLE IF NOT EXISTS withdrawal_logins (token_hash TEXT PRIMARY KEY, seq INTEGER NOT NULL,"
    " ends INTEGER NOT NULL);"
    "CREATE TABLE IF NOT EXISTS guest_devices (seq INTEGER NOT NULL, device_hash TEXT NOT NULL,"
    " PRIMARY KEY (seq, device_hash));"
    "CREATE TABLE IF NOT EXISTS stage_starts (seq INTEGER PRIMARY KEY, world INTEGER NOT NULL,"
    " stage INTEGER NOT NULL, started INTEGER NOT NULL, result_answer TEXT NOT NULL, items_answer TEXT NOT NULL);"
    "CREATE TABLE IF NOT EXISTS soul_charges (seq INTEGER PRIMARY KEY, next_charge INTEGER NOT NULL);";

// Reads the schema version of an existing file without writing to it; -1 when unreadable.
int VersionOf(const std::string& path)
{
    // Stays null if SQLite can't even allocate a handle, and sqlite3_close accepts null.
    sqlite3* database = nullptr;
    int version = -1;
    // Read-only, so a file that turns out to be unreadable or of a newer version is turned down
    // without having been changed. The open itself hardly looks at the contents; a file that isn't
    // a database shows up at the first statement.
    if (sqlite3_open_v2(path.c_str(), &database, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_busy_timeout(database, kBusyMilliseconds);
        try {
            // Lives in the inner block so that it is gone before sqlite3_close, which refuses to
            // close a connection that still has an open statement. A StorageError here leaves the
            // version at -1, the answer for an unreadable file.
            SqliteStatement statement(database, "PRAGMA user_version");
            if (statement.Step())
                version = static_cast<int>(statement.Int(0));
        } catch (const StorageError&) {
        }
    }
    // Needed on the failure path too, because sqlite3_open_v2 normally hands out a handle even
    // when it reports an error.
    sqlite3_close(database);
    return version;
}

// Makes an empty file that just its owner can read and write, before SQLite puts anything into it.
// SQLite takes an empty file for an empty database with version 0, so Open goes on to run the
// schema on it.
bool CreatePrivateFile(const std::string& path, std::string* error)
{
    // O_EXCL makes the call fail when the path already exists, so an existing file is neither
    // reused nor truncated here. The mode applies from the moment of creation, which leaves no gap
    // in which others could open the file.
    const int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (file < 0) {
        *error = path + " could not be created: " + std::strerror(errno);
        return false;
    }
    ::close(file);
    return true;
}

} // namespace

// Closes the connection if it is still open; after an explicit Close there is nothing left to do.
WorldStore::~WorldStore()
{
    Close();
}

// Gets the file ready in a fixed order: check the version of an existing file or create a private
// one, connect, then make whatever tables are absent. On false, `error` holds one line and the
// store is closed, so a later InTransaction throws. Calling it on an open store drops the old
// connection first, even when the new path then fails.
bool WorldStore::Open(const std::string& path, std::string* error)
{
    Close();
    struct stat existing {};
    if (::stat(path.c_str(), &existing) == 0) {
        // Checked through a separate read-only connection before m_database is opened for writing.
        const int version = VersionOf(path);
        if (version < 0) {
            *error = path + " is not a readable database; not started";
            return false;
        }
        // A newer file may have a layout these statements don't fit, so it is refused. An older
        // version number goes on to the schema step below.
        if (version > kSchemaVersion) {
            *error = path + " has schema version " + std::to_string(version) + ", newer than " +
                     std::to_string(kSchemaVersion) + "; not started";
            return false;
        }
    } else if (!CreatePrivateFile(path, error)) {
        return false;
    }
    ::chmod(path.c_str(), 0600);
    // Without SQLITE_OPEN_CREATE, SQLite can't make the file itself, which would give it the
    // default mode; by now it has to exist, either found by stat or made by CreatePrivateFile.
    if (sqlite3_open_v2(path.c_str(), &m_database, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        *error = path + " could not be opened: " + sqlite3_errmsg(m_database);
        // Comes after the message is copied, since sqlite3_errmsg reads from the handle that Close
        // releases.
        Close();
        return false;
    }
    // Set before the first statement, so that the table scripts below also wait for another
    // connection's lock instead of failing at once.
    sqlite3_busy_timeout(m_database, kBusyMilliseconds);
    // A fresh file reports version 0 and gets the base schema; a file at kSchemaVersion skips it.
    // The added tables run at every open, which IF NOT EXISTS makes harmless, and they leave
    // user_version alone. The && keeps them from running after a failed schema, when ExecuteAtOpen
    // has already closed the store.
    return (SchemaVersion() == kSchemaVersion || ExecuteAtOpen(Schema(), "the schema", error)) &&
           ExecuteAtOpen(kAddedTables, "the added tables", error);
}

// Can be called repeatedly, as sqlite3_close does nothing with null. It doesn't take m_mutex, so
// the caller has to make sure that no transaction is running on another thread.
void WorldStore::Close()
{
    sqlite3_close(m_database);
    // The null pointer is what InTransaction tests to tell a closed store from an open one.
    m_database = nullptr;
}

// Runs a whole script as one transaction, so a failure halfway leaves none of its tables behind. A
// StorageError becomes a one-line `error` that starts with `what`, and the store is closed so that
// it can't be used half prepared.
bool WorldStore::ExecuteAtOpen(const std::string& sql, const std::string& what, std::string* error)
{
    try {
        InTransaction([this, &sql] { Execute(sql.c_str()); });
        return true;
    } catch (const StorageError& failure) {
        *error = what + " could not be made: " + failure.what();
        // By this point InTransaction has rolled back and released the mutex, so no transaction is
        // open on the connection being closed.
        Close();
        return false;
    }
}

// Reads the version over the open connection. A failed read counts as 0, the value of a fresh
// file, so Open then tries the schema, and an error that persists comes out there with its
// message.
int WorldStore::SchemaVersion()
{
    try {
        SqliteStatement statement(m_database, "PRAGMA user_version");
        return statement.Step() ? static_cast<int>(statement.Int(0)) : 0;
    } catch (const StorageError&) {
        return 0;
    }
}

// Runs SQL that has no parameters and whose rows don't matter. Unlike a prepared statement,
// sqlite3_exec goes through all statements of a script, which the table scripts need, and stops at
// the first one that fails.
void WorldStore::Execute(const char* sql)
{
    char* message = nullptr;
    if (sqlite3_exec(m_database, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        // Copied before the buffer is freed, because the exception needs the text afterwards.
        // SQLite allocated the buffer, so it has to go back through sqlite3_free.
        const std::string text = message ? message : "unknown error";
        sqlite3_free(message);
        throw StorageError("sqlite exec: " + text);
    }
}

// Runs `work` as one unit: its changes are committed together, or undone together when it throws.
// The mutex is held the whole time, so threads sharing this store take turns. `work` must not call
// InTransaction again, since std::mutex isn't recursive and SQLite doesn't nest BEGIN. Throws
// StorageError when the store is closed.
void WorldStore::InTransaction(const std::function<void()>& work)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_database)
        throw StorageError("the store is closed");
    // IMMEDIATE takes the write lock at the start, so waiting for another connection happens here
    // and not at the first write, after `work` has already read values that may have become stale.
    // It stands outside the try because there is nothing to roll back if it fails.
    Execute("BEGIN IMMEDIATE");
    try {
        work();
        // Inside the try, so a commit that fails is rolled back as well and doesn't leave the
        // transaction open for the next caller's BEGIN to trip over.
        Execute("COMMIT");
    } catch (...) {
        // Calls sqlite3_exec directly and ignores its result: Execute could throw here and replace
        // the exception that `throw` passes on to the caller.
        sqlite3_exec(m_database, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

// Matches the address exactly, upper and lower case included, as the column has SQLite's default
// collation. The UNIQUE constraint on email means there is at most one row.
std::optional<AccountRecord> WorldStore::FindAccount(const std::string& email)
{
    SqliteStatement statement(m_database, "SELECT seq, email, nickname FROM accounts WHERE email = ?");
    statement.Bind(1, email);
    if (!statement.Step())
        return std::nullopt;
    return AccountRecord{static_cast<int>(statement.Int(0)), statement.Text(1), statement.Text(2)};
}

// LIMIT 1 stops at the first row, so the cost doesn't grow with the number of accounts.
bool WorldStore::HasAccounts()
{
    SqliteStatement statement(m_database, "SELECT 1 FROM accounts LIMIT 1");
    return statement.Step();
}

std::optional<AccountRecord> WorldStore::FindAccount(int seq)
{
    SqliteStatement statement(m_database, "SELECT seq, email, nickname FROM accounts WHERE seq = ?");
    statement.Bind(1, seq);
    if (!statement.Step())
        return std::nullopt;
    return AccountRecord{static_cast<int>(statement.Int(0)), statement.Text(1), statement.Text(2)};
}

// Writes the account row first, because its generated seq is the key of the player, army, skill
// and stage rows that follow. An email already in use breaks the UNIQUE constraint at that first
// insert. Needs a transaction around it: a failure in a later step would otherwise leave an
// account without player values, which LoadPlayer rejects.
AccountRecord WorldStore::CreateAccount(const std::string& email, const std::string& nickname,
                                        const PlayerRecord& player, const std::vector<ArmyRecord>& armies,
                                        const std::vector<SkillRecord>& skills, const std::vector<StageRecord>& stages)
{
    SqliteStatement account(m_database, "INSERT INTO accounts (email, nickname) VALUES (?, ?)");
    account.Bind(1, email).Bind(2, nickname).Run();
    // Has to be read before the next insert: players also has an integer key, so its insert would
    // overwrite the connection's last row number.
    const int seq = static_cast<int>(sqlite3_last_insert_rowid(m_database));
    // The literal "?" is for seq and Placeholders adds one mark for each player column, so the 20
    // columns make 21 parameters.
    SqliteStatement values(m_database, "INSERT INTO players (seq, " + PlayerColumnList("") + ") VALUES (?, " +
                                           Placeholders(std::size(kPlayerColumns)) + ")");
    values.Bind(1, seq);
    // Parameters count from 1 and seq took the first, so the columns go to 2 through 21.
    int parameter = 2;
    for (const PlayerColumn& column : kPlayerColumns)
        values.Bind(parameter++, player.*column.value);
    values.Run();
    ReplaceArmies(seq, armies);
    ReplaceSkills(seq, skills);
    for (const StageRecord& stage : stages)
        PutStage(seq, stage);
    return AccountRecord{seq, email, nickname};
}

// Reads the player values back through kPlayerColumns. CreateAccount writes this row along with
// the account, so its absence is treated as an error and throws, where other lookups return an
// empty optional or a default record.
PlayerRecord WorldStore::LoadPlayer(int seq)
{
    SqliteStatement statement(m_database, "SELECT " + PlayerColumnList("") + " FROM players WHERE seq = ?");
    statement.Bind(1, seq);
    if (!statement.Step())
        throw StorageError("account " + std::to_string(seq) + " has no player values");
    PlayerRecord player;
    // Result columns count from 0, unlike the parameters of Bind, which count from 1.
    int column = 0;
    for (const PlayerColumn& field : kPlayerColumns)
        player.*field.value = statement.Int(column++);
    return player;
}

// Overwrites all player columns with the given record, so a caller that wants to change one value
// loads the player first and saves it within the same transaction. When seq has no row, the UPDATE
// matches nothing and no row is made.
void WorldStore::SavePlayer(int seq, const PlayerRecord& player)
{
    SqliteStatement statement(m_database, "UPDATE players SET " + PlayerColumnList(" = ?") + " WHERE seq = ?");
    int parameter = 1;
    for (const PlayerColumn& column : kPlayerColumns)
        statement.Bind(parameter++, player.*column.value);
    // After the loop `parameter` is one past the last column, 21 for 20 columns, which is the mark
    // in the WHERE clause.
    statement.Bind(parameter, seq).Run();
}

std::vector<ArmyRecord> WorldStore::Armies(int seq)
{
    SqliteStatement statement(m_database,
                              "SELECT army_index, level, awake_level FROM armies WHERE seq = ? ORDER BY army_index");
    statement.Bind(1, seq);
    std::vector<ArmyRecord> armies;
    while (statement.Step())
        armies.push_back({statement.Int(0), statement.Int(1), statement.Int(2)});
    return armies;
}

// Makes the stored armies equal to the list by deleting the old rows and inserting the new ones;
// an empty list leaves the player with none. The same index twice in the list breaks the (seq,
// army_index) key, and just a surrounding transaction brings the deleted rows back then.
void WorldStore::ReplaceArmies(int seq, const std::vector<ArmyRecord>& armies)
{
    SqliteStatement(m_database, "DELETE FROM armies WHERE seq = ?").Bind(1, seq).Run();
    for (const ArmyRecord& army : armies) {
        SqliteStatement statement(m_database,
                                  "INSERT INTO armies (seq, army_index, level, awake_level) VALUES (?, ?, ?, ?)");
        statement.Bind(1, seq).Bind(2, army.index).Bind(3, army.level).Bind(4, army.awakeLevel).Run();
    }
}

std::vector<PetRecord> WorldStore::Pets(int seq)
{
    SqliteStatement statement(m_database, "SELECT pet_type, level, exp FROM pets WHERE seq = ? ORDER BY pet_type");
    statement.Bind(1, seq);
    std::vector<PetRecord> pets;
    while (statement.Step())
        pets.push_back({statement.Int(0), statement.Int(1), statement.Int(2)});
    return pets;
}

// Same delete and insert as ReplaceArmies: the list is the full new state, a pet left out of it is
// gone, and a type may appear once.
void WorldStore::ReplacePets(int seq, const std::vector<PetRecord>& pets)
{
    SqliteStatement(m_database, "DELETE FROM pets WHERE seq = ?").Bind(1, seq).Run();
    for (const PetRecord& pet : pets) {
        SqliteStatement statement(m_database, "INSERT INTO pets (seq, pet_type, level, exp) VALUES (?, ?, ?, ?)");
        statement.Bind(1, seq).Bind(2, pet.type).Bind(3, pet.level).Bind(4, pet.exp).Run();
    }
}

std::vector<SkillRecord> WorldStore::Skills(int seq)
{
    SqliteStatement statement(m_database,
                              "SELECT skill_index, level, use_count FROM skills WHERE seq = ? ORDER BY skill_index");
    statement.Bind(1, seq);
    std::vector<SkillRecord> skills;
    while (statement.Step())
        skills.push_back({statement.Int(0), statement.Int(1), statement.Int(2)});
    return skills;
}

// Same delete and insert as ReplaceArmies, with one row for each skill index; `count` is stored as
// use_count.
void WorldStore::ReplaceSkills(int seq, const std::vector<SkillRecord>& skills)
{
    SqliteStatement(m_database, "DELETE FROM skills WHERE seq = ?").Bind(1, seq).Run();
    for (const SkillRecord& skill : skills) {
        SqliteStatement statement(m_database,
                                  "INSERT INTO skills (seq, skill_index, level, use_count) VALUES (?, ?, ?, ?)");
        statement.Bind(1, seq).Bind(2, skill.index).Bind(3, skill.level).Bind(4, skill.count).Run();
    }
}

std::vector<StageRecord> WorldStore::Stages(int seq)
{
    SqliteStatement statement(m_database, "SELECT world, stage, stars, play_time, clear_count FROM stages"
                                          " WHERE seq = ? ORDER BY world, stage");
    statement.Bind(1, seq);
    std::vector<StageRecord> stages;
    while (statement.Step())
        stages.push_back({statement.Int(0), statement.Int(1), statement.Int(2), statement.Int(3), statement.Int(4)});
    return stages;
}

// An empty result means the player has no record of this stage, which RecordClear takes for a
// first clear.
std::optional<StageRecord> WorldStore::FindStage(int seq, int64_t world, int64_t stage)
{
    SqliteStatement statement(m_database, "SELECT world, stage, stars, play_time, clear_count FROM stages"
                                          " WHERE seq = ? AND world = ? AND stage = ?");
    statement.Bind(1, seq).Bind(2, world).Bind(3, stage);
    if (!statement.Step())
        return std::nullopt;
    return StageRecord{statement.Int(0), statement.Int(1), statement.Int(2), statement.Int(3), statement.Int(4)};
}

// Replaces the whole row for (seq, world, stage) or adds it, without comparing it to what was
// there. Merging a new clear with the earlier best is the work of RecordClear.
void WorldStore::PutStage(int seq, const StageRecord& stage)
{
    SqliteStatement statement(m_database, "INSERT OR REPLACE INTO stages (seq, world, stage, stars, play_time,"
                                          " clear_count) VALUES (?, ?, ?, ?, ?, ?)");
    statement.Bind(1, seq).Bind(2, stage.world).Bind(3, stage.stage).Bind(4, stage.stars);
    statement.Bind(5, stage.playTime).Bind(6, stage.clearCount).Run();
}

// Merges one clear into the stage's record and returns what was stored. Stars and time are kept
// apart, so the best of each may come from different clears: with 2 stars, time 90 and 3 clears
// stored, a clear with 3 stars in 120 gives 3 stars, time 90 and 4 clears.
StageRecord WorldStore::RecordClear(int seq, int64_t world, int64_t stage, int64_t stars, int64_t playTime)
{
    // Stands as it is for a first clear, with a clear count of 1.
    StageRecord record{world, stage, stars, playTime, 1};
    if (std::optional<StageRecord> earlier = FindStage(seq, world, stage)) {
        record.stars = std::max(stars, earlier->stars);
        // The shorter time is the better one, hence min here and max for the stars.
        record.playTime = std::min(playTime, earlier->playTime);
        record.clearCount = earlier->clearCount + 1;
    }
    PutStage(seq, record);
    return record;
}

std::vector<ItemRecord> WorldStore::Items(int seq)
{
    SqliteStatement statement(m_database, std::string("SELECT db_seq, ") + kItemColumns +
                                              " FROM items WHERE seq = ? ORDER BY db_seq");
    statement.Bind(1, seq);
    std::vector<ItemRecord> items;
    while (statement.Step())
        items.push_back(ReadItem(statement));
    return items;
}

// Asks for the owner as well as the item number, so another player's item comes back as not found
// even though db_seq alone identifies the row.
std::optional<ItemRecord> WorldStore::FindItem(int seq, int64_t dbSeq)
{
    SqliteStatement statement(m_database, std::string("SELECT db_seq, ") + kItemColumns +
                                              " FROM items WHERE seq = ? AND db_seq = ?");
    statement.Bind(1, seq).Bind(2, dbSeq);
    if (!statement.Step())
        return std::nullopt;
    return ReadItem(statement);
}

// The owner is part of the condition, so a number that belongs to another player, or to no item,
// deletes nothing and isn't reported.
void WorldStore::RemoveItem(int seq, int64_t dbSeq)
{
    SqliteStatement statement(m_database, "DELETE FROM items WHERE seq = ? AND db_seq = ?");
    statement.Bind(1, seq).Bind(2, dbSeq).Run();
}

// Expects db_seq in column 0 and kItemColumns in 1 to 9, the SELECT list of Items and FindItem,
// and fills the fields of ItemRecord in their declared order.
ItemRecord WorldStore::ReadItem(const SqliteStatement& statement)
{
    return {statement.Int(0), statement.Int(1), statement.Int(2), statement.Int(3), statement.Int(4),
            statement.Int(5), statement.Int(6), statement.Int(7), statement.Int(8), statement.Int(9)};
}

// Stores a new item and returns the db_seq that SQLite gave it. The dbSeq in `item` is ignored, so
// the caller has to take over the returned number to address the item later.
int64_t WorldStore::AddItem(int seq, const ItemRecord& item)
{
    // Ten marks: one for seq and nine for kItemColumns.
    SqliteStatement statement(m_database, std::string("INSERT INTO items (seq, ") + kItemColumns + ") VALUES (" +
                                              Placeholders(10) + ")");
    statement.Bind(1, seq).Bind(2, item.type).Bind(3, item.index).Bind(4, item.grade).Bind(5, item.upgradeCount);
    statement.Bind(6, item.upgradeValue).Bind(7, item.option1).Bind(8, item.option2);
    statement.Bind(9, item.optionValue1).Bind(10, item.optionValue2).Run();
    return sqlite3_last_insert_rowid(m_database);
}

// Updates an item the player already owns, found by item.dbSeq. If the number is unknown or
// belongs to someone else, no row matches and nothing is added.
void WorldStore::PutItem(int seq, const ItemRecord& item)
{
    SqliteStatement statement(m_database, "UPDATE items SET item_type = ?, item_index = ?, grade = ?,"
                                          " upgrade_count = ?, upgrade_value = ?, option_1 = ?, option_2 = ?,"
                                          " option_value_1 = ?, option_value_2 = ? WHERE seq = ? AND db_seq = ?");
    statement.Bind(1, item.type).Bind(2, item.index).Bind(3, item.grade).Bind(4, item.upgradeCount);
    statement.Bind(5, item.upgradeValue).Bind(6, item.option1).Bind(7, item.option2).Bind(8, item.optionValue1);
    statement.Bind(9, item.optionValue2).Bind(10, seq).Bind(11, item.dbSeq).Run();
}

// Returns a page of friends in rising seq order, starting after `afterSeq`. With friends 3, 7 and
// 9 and a limit of 2, afterSeq 0 gives 3 and 7, and afterSeq 7 then gives 9. Paging by the last
// seq instead of an offset keeps friends from being skipped when an earlier one is removed between
// pages. The join drops a friend that has no account row.
std::vector<AccountRecord> WorldStore::Friends(int seq, int afterSeq, int limit)
{
    SqliteStatement statement(m_database, "SELECT accounts.seq, email, nickname FROM friends JOIN accounts"
                                          " ON accounts.seq = friends.friend WHERE friends.seq = ?"
                                          " AND friends.friend > ? ORDER BY friends.friend LIMIT ?");
    statement.Bind(1, seq).Bind(2, afterSeq).Bind(3, limit);
    return ReadAccounts(&statement);
}

// Looks in one direction, from seq to friendSeq; the row for the opposite direction is separate.
bool WorldStore::IsFriend(int seq, int friendSeq)
{
    SqliteStatement statement(m_database, "SELECT 1 FROM friends WHERE seq = ? AND friend = ?");
    statement.Bind(1, seq).Bind(2, friendSeq);
    return statement.Step();
}

// Adds one direction, so a mutual friendship takes a second call with the arguments swapped. OR
// IGNORE makes adding an existing friend a no-op.
void WorldStore::AddFriend(int seq, int friendSeq)
{
    SqliteStatement statement(m_database, "INSERT OR IGNORE INTO friends (seq, friend) VALUES (?, ?)");
    statement.Bind(1, seq).Bind(2, friendSeq).Run();
}

// Removes one direction and leaves the row that the friend may hold for this player.
void WorldStore::RemoveFriend(int seq, int friendSeq)
{
    SqliteStatement statement(m_database, "DELETE FROM friends WHERE seq = ? AND friend = ?");
    statement.Bind(1, seq).Bind(2, friendSeq).Run();
}

// Nicknames aren't unique, so several accounts can match; the newest come first and `limit` caps
// the list.
std::vector<AccountRecord> WorldStore::AccountsNamed(const std::string& nickname, int limit)
{
    SqliteStatement statement(m_database,
                              "SELECT seq, email, nickname FROM accounts WHERE nickname = ? ORDER BY seq DESC LIMIT ?");
    statement.Bind(1, nickname).Bind(2, limit);
    return ReadAccounts(&statement);
}

// Pages downwards through accounts that are neither the player nor in the player's friend list.
// With accounts 1 to 6, player 4, friend 5 and a limit of 2, beforeSeq 7 gives 6 and 3, and
// beforeSeq 3 then gives 2 and 1.
std::vector<AccountRecord> WorldStore::Strangers(int seq, int beforeSeq, int limit)
{
    SqliteStatement statement(m_database, "SELECT seq, email, nickname FROM accounts WHERE seq < ? AND seq != ?"
                                          " AND seq NOT IN (SELECT friend FROM friends WHERE seq = ?)"
                                          " ORDER BY seq DESC LIMIT ?");
    // The player's seq is bound twice: once to leave out the player and once to select whose
    // friends are left out.
    statement.Bind(1, beforeSeq).Bind(2, seq).Bind(3, seq).Bind(4, limit);
    return ReadAccounts(&statement);
}

// `seq` is the player being asked and `asker` the one who asks. Asking again while a request is
// waiting changes nothing.
void WorldStore::AddFriendRequest(int seq, int asker)
{
    SqliteStatement statement(m_database, "INSERT OR IGNORE INTO friend_requests (seq, asker) VALUES (?, ?)");
    statement.Bind(1, seq).Bind(2, asker).Run();
}

// Deletes the request and tells whether there was one, so a request can be answered once: a second
// call for the same pair returns false.
bool WorldStore::TakeFriendRequest(int seq, int asker)
{
    SqliteStatement statement(m_database, "DELETE FROM friend_requests WHERE seq = ? AND asker = ?");
    statement.Bind(1, seq).Bind(2, asker).Run();
    // Counts the rows of the DELETE just run, so no other write may come between the two.
    return sqlite3_changes(m_database) > 0;
}

// A player without a row gets the default record, whose day of -1 and empty bits stand for nothing
// taken yet.
DailyRecord WorldStore::Daily(int seq)
{
    SqliteStatement statement(m_database, "SELECT day, slot_bits, line_bits FROM daily WHERE seq = ?");
    statement.Bind(1, seq);
    if (!statement.Step())
        return DailyRecord();
    return {statement.Int(0), statement.Int(1), statement.Int(2)};
}

// Keeps one row per player, so storing a new day replaces the bits of the day before.
void WorldStore::PutDaily(int seq, const DailyRecord& daily)
{
    SqliteStatement statement(m_database,
                              "INSERT OR REPLACE INTO daily (seq, day, slot_bits, line_bits) VALUES (?, ?, ?, ?)");
    statement.Bind(1, seq).Bind(2, daily.day).Bind(3, daily.slotBits).Bind(4, daily.lineBits).Run();
}

std::vector<PostRecord> WorldStore::Posts(int seq)
{
    SqliteStatement statement(m_database, "SELECT idx, sender, type, message FROM posts WHERE seq = ? ORDER BY idx");
    statement.Bind(1, seq);
    std::vector<PostRecord> posts;
    while (statement.Step())
        posts.push_back({statement.Int(0), statement.Int(1), statement.Int(2), statement.Text(3)});
    return posts;
}

// SQLite assigns the idx, so the one in `post` is ignored. Numbers rise and aren't reused after a
// removal, which lets Posts list them in the order they were added.
void WorldStore::AddPost(int seq, const PostRecord& post)
{
    SqliteStatement statement(m_database, "INSERT INTO posts (seq, sender, type, message) VALUES (?, ?, ?, ?)");
    statement.Bind(1, seq).Bind(2, post.sender).Bind(3, post.type).Bind(4, post.message).Run();
}

// Limited to the player's own box: the idx of a post in another box matches no row.
void WorldStore::RemovePost(int seq, int64_t idx)
{
    SqliteStatement statement(m_database, "DELETE FROM posts WHERE seq = ? AND idx = ?");
    statement.Bind(1, seq).Bind(2, idx).Run();
}

// A player without a row gets the defaults: no invitations sent and soul presents allowed.
SocialRecord WorldStore::Social(int seq)
{
    SqliteStatement statement(m_database, "SELECT invites, soul_receivable FROM social WHERE seq = ?");
    statement.Bind(1, seq);
    if (!statement.Step())
        return SocialRecord();
    return {statement.Int(0), statement.Int(1) != 0};
}

void WorldStore::PutSocial(int seq, const SocialRecord& social)
{
    SqliteStatement statement(m_database,
                              "INSERT OR REPLACE INTO social (seq, invites, soul_receivable) VALUES (?, ?, ?)");
    statement.Bind(1, seq).Bind(2, social.invites).Bind(3, social.soulReceivable ? 1 : 0).Run();
}

// A player without a row has no bits set. The bits are a signed 64-bit value as in the column, so
// with achievement 63 set the number is negative but keeps its bits.
AchievementRecord WorldStore::Achievements(int seq)
{
    SqliteStatement statement(m_database, "SELECT completed_bits, rewarded_bits FROM achievements WHERE seq = ?");
    statement.Bind(1, seq);
    if (!statement.Step())
        return AchievementRecord();
    return {statement.Int(0), statement.Int(1)};
}

void WorldStore::PutAchievements(int seq, const AchievementRecord& achievements)
{
    SqliteStatement statement(m_database, "INSERT OR REPLACE INTO achievements (seq, completed_bits, rewarded_bits)"
                                          " VALUES (?, ?, ?)");
    statement.Bind(1, seq).Bind(2, achievements.completedBits).Bind(3, achievements.rewardedBits).Run();
}

// Holds just the ranks that were drawn at least once; a rank absent from the map has a count of
// zero.
std::map<int64_t, int64_t> WorldStore::LotteryDraws()
{
    SqliteStatement statement(m_database, "SELECT rank, drawn FROM lottery");
    std::map<int64_t, int64_t> draws;
    while (statement.Step())
        draws[statement.Int(0)] = statement.Int(1);
    return draws;
}

// Counts one draw of a rank for the whole world, as the table has no player column. The first draw
// inserts the row with 1; later ones hit the key on rank and add 1 to the stored number.
void WorldStore::AddLotteryDraw(int64_t rank)
{
    SqliteStatement statement(m_database, "INSERT INTO lottery (rank, drawn) VALUES (?, 1)"
                                          " ON CONFLICT (rank) DO UPDATE SET drawn = drawn + 1");
    statement.Bind(1, rank).Run();
}

std::vector<VersusRecord> WorldStore::VersusBattles(int seq)
{
    SqliteStatement statement(m_database, "SELECT friend, state, my_score, friend_score, result FROM versus"
                                          " WHERE seq = ? ORDER BY friend");
    statement.Bind(1, seq);
    std::vector<VersusRecord> battles;
    while (statement.Step())
        battles.push_back(ReadVersus(statement));
    return battles;
}

// Finds the battle as `seq` sees it. The friend's view is a row of its own, with the two numbers
// swapped.
std::optional<VersusRecord> WorldStore::FindVersus(int seq, int friendSeq)
{
    SqliteStatement statement(m_database, "SELECT friend, state, my_score, friend_score, result FROM versus"
                                          " WHERE seq = ? AND friend = ?");
    statement.Bind(1, seq).Bind(2, friendSeq);
    if (!statement.Step())
        return std::nullopt;
    return ReadVersus(statement);
}

// Writes one player's view; the other player's row has to be written by a second call. The key
// (seq, friend) allows one battle per pair and direction, so an earlier one is replaced.
void WorldStore::PutVersus(int seq, const VersusRecord& battle)
{
    SqliteStatement statement(m_database, "INSERT OR REPLACE INTO versus (seq, friend, state, my_score, friend_score,"
                                          " result) VALUES (?, ?, ?, ?, ?, ?)");
    statement.Bind(1, seq).Bind(2, battle.friendSeq).Bind(3, battle.state).Bind(4, battle.myScore);
    statement.Bind(5, battle.friendScore).Bind(6, battle.result).Run();
}

void WorldStore::RemoveVersus(int seq, int friendSeq)
{
    SqliteStatement statement(m_database, "DELETE FROM versus WHERE seq = ? AND friend = ?");
    statement.Bind(1, seq).Bind(2, friendSeq).Run();
}

// Adds one win or one loss to the player's tally for this friend and week. In the conflict branch
// `wins` is the stored value and `excluded.wins` the one just offered, so 2 wins and 1 loss become
// 3 and 1 after a win. The friend's own tally isn't touched.
void WorldStore::AddVersusOutcome(int seq, int friendSeq, int64_t week, bool won)
{
    SqliteStatement statement(m_database,
                              "INSERT INTO versus_outcomes (seq, friend, week, wins, losses)"
                              " VALUES (?, ?, ?, ?, ?) ON CONFLICT (seq, friend, week)"
                              " DO UPDATE SET wins = wins + excluded.wins, losses = losses + excluded.losses");
    statement.Bind(1, seq).Bind(2, friendSeq).Bind(3, week).Bind(4, won ? 1 : 0).Bind(5, won ? 0 : 1).Run();
}

// Adds up the weeks against one friend. SUM over no rows is NULL, which COALESCE turns into 0, so
// two players who never finished a battle get 0 and 0.
VersusTally WorldStore::VersusAgainst(int seq, int friendSeq)
{
    SqliteStatement statement(m_database, "SELECT COALESCE(SUM(wins), 0), COALESCE(SUM(losses), 0) FROM versus_outcomes"
                                          " WHERE seq = ? AND friend = ?");
    // An aggregate without GROUP BY yields exactly one row even when nothing matches, so the
    // result of Step isn't needed to know that there is a row to read.
    statement.Bind(1, seq).Bind(2, friendSeq).Step();
    return {statement.Int(0), statement.Int(1)};
}

// The same sums taken across friends for one week, with the same single row of zeros when there
// were no outcomes.
VersusTally WorldStore::VersusInWeek(int seq, int64_t week)
{
    SqliteStatement statement(m_database, "SELECT COALESCE(SUM(wins), 0), COALESCE(SUM(losses), 0) FROM versus_outcomes"
                                          " WHERE seq = ? AND week = ?");
    statement.Bind(1, seq).Bind(2, week).Step();
    return {statement.Int(0), statement.Int(1)};
}

// Keeps the highest score: with 500 stored, a 300 leaves 500 and a 700 replaces it. MAX with two
// arguments is SQLite's scalar function, which compares the stored score with the offered one.
void WorldStore::RecordStageScore(int seq, int64_t world, int64_t stage, int64_t score)
{
    SqliteStatement statement(m_database,
                              "INSERT INTO stage_scores (seq, world, stage, score) VALUES (?, ?, ?, ?)"
                              " ON CONFLICT (seq, world, stage) DO UPDATE SET score = MAX(score, excluded.score)");
    statement.Bind(1, seq).Bind(2, world).Bind(3, stage).Bind(4, score).Run();
}

std::optional<int64_t> WorldStore::StageScore(int seq, int64_t world, int64_t stage)
{
    SqliteStatement statement(m_database, "SELECT score FROM stage_scores WHERE seq = ? AND world = ? AND stage = ?");
    statement.Bind(1, seq).Bind(2, world).Bind(3, stage);
    if (!statement.Step())
        return std::nullopt;
    return statement.Int(0);
}

// Ranks the player's friends on a stage, best first and equal scores by lower seq, so the order is
// the same on each call. Friends without a score are left out by the join, and the player's own
// score isn't added.
std::vector<StageScoreRecord> WorldStore::FriendStageScores(int seq, int64_t world, int64_t stage)
{
    SqliteStatement statement(m_database, "SELECT stage_scores.seq, score FROM friends JOIN stage_scores"
                                          " ON stage_scores.seq = friends.friend WHERE friends.seq = ?"
                                          " AND world = ? AND stage = ? ORDER BY score DESC, stage_scores.seq");
    statement.Bind(1, seq).Bind(2, world).Bind(3, stage);
    std::vector<StageScoreRecord> scores;
    while (statement.Step())
        scores.push_back({static_cast<int>(statement.Int(0)), statement.Int(1)});
    return scores;
}

bool WorldStore::HasAppReview(int seq)
{
    SqliteStatement statement(m_database, "SELECT 1 FROM app_reviews WHERE seq = ?");
    statement.Bind(1, seq);
    return statement.Step();
}

// A plain INSERT, so a second call for the same player runs into the primary key instead of being
// ignored; HasAppReview tells beforehand whether the row exists.
void WorldStore::AddAppReview(int seq)
{
    SqliteStatement statement(m_database, "INSERT INTO app_reviews (seq) VALUES (?)");
    statement.Bind(1, seq).Run();
}

// Returns the game index SQLite assigned; the gameIndex in `attack` is ignored. hpLeft is stored
// as given and not derived from hpMax, so the caller sets both.
int64_t WorldStore::AddCoopAttack(const CoopAttackRecord& attack)
{
    SqliteStatement statement(m_database,
                              "INSERT INTO coop_attacks (owner, world, stage, hp_max, hp_left) VALUES (?, ?, ?, ?, ?)");
    statement.Bind(1, attack.owner).Bind(2, attack.world).Bind(3, attack.stage).Bind(4, attack.hpMax);
    statement.Bind(5, attack.hpLeft).Run();
    return sqlite3_last_insert_rowid(m_database);
}

std::vector<CoopAttackRecord> WorldStore::CoopAttacks(int64_t world, int64_t stage)
{
    SqliteStatement statement(m_database, std::string("SELECT ") + kCoopAttackColumns +
                                              " FROM coop_attacks WHERE world = ? AND stage = ? ORDER BY game_index");
    statement.Bind(1, world).Bind(2, stage);
    std::vector<CoopAttackRecord> attacks;
    while (statement.Step())
        attacks.push_back(ReadCoopAttack(statement));
    return attacks;
}

std::optional<CoopAttackRecord> WorldStore::FindCoopAttack(int64_t gameIndex)
{
    SqliteStatement statement(m_database,
                              std::string("SELECT ") + kCoopAttackColumns + " FROM coop_attacks WHERE game_index = ?");
    statement.Bind(1, gameIndex);
    if (!statement.Step())
        return std::nullopt;
    return ReadCoopAttack(statement);
}

// Stores the value as given, with no lower limit and no subtraction. A caller that takes damage
// off has to read the attack and write the result in the same transaction, or two hits could
// overwrite each other.
void WorldStore::SetCoopHpLeft(int64_t gameIndex, int64_t hpLeft)
{
    SqliteStatement statement(m_database, "UPDATE coop_attacks SET hp_left = ? WHERE game_index = ?");
    statement.Bind(1, hpLeft).Bind(2, gameIndex).Run();
}

// Lists the members in the order they joined, which PutCoopMember records in the `joined` column.
std::vector<CoopMemberRecord> WorldStore::CoopMembers(int64_t gameIndex)
{
    SqliteStatement statement(m_database, "SELECT seq, damage, rewarded FROM coop_members WHERE game_index = ?"
                                          " ORDER BY joined");
    statement.Bind(1, gameIndex);
    std::vector<CoopMemberRecord> members;
    while (statement.Step())
        members.push_back({static_cast<int>(statement.Int(0)), statement.Int(1), statement.Int(2) != 0});
    return members;
}

// Updates a member or adds a new one. It isn't done with INSERT OR REPLACE because that would make
// a new row and lose the member's place in the joining order; the UPDATE leaves `joined` as it
// was. The damage is a total that replaces the old one, not an amount to add.
void WorldStore::PutCoopMember(int64_t gameIndex, const CoopMemberRecord& member)
{
    SqliteStatement update(m_database,
                           "UPDATE coop_members SET damage = ?, rewarded = ? WHERE game_index = ? AND seq = ?");
    update.Bind(1, member.damage).Bind(2, member.rewarded ? 1 : 0).Bind(3, gameIndex).Bind(4, member.seq).Run();
    // SQLite counts the rows an UPDATE matched even if their values stay the same, so zero means
    // that the player isn't a member yet.
    if (sqlite3_changes(m_database) > 0)
        return;
    // COUNT(*) gives the new member's place: 0 for the first, 1 for the second and so on. As an
    // aggregate it yields one row even for an attack without members, so the first one is inserted
    // too.
    SqliteStatement insert(m_database, "INSERT INTO coop_members (game_index, seq, damage, rewarded, joined)"
                                       " SELECT ?, ?, ?, ?, COUNT(*) FROM coop_members WHERE game_index = ?");
    // The first four parameters are the constant values of the SELECT list; the fifth, bound
    // below, is the game index again for counting.
    insert.Bind(1, gameIndex).Bind(2, member.seq).Bind(3, member.damage).Bind(4, member.rewarded ? 1 : 0);
    insert.Bind(5, gameIndex).Run();
}

// Reads all remaining rows of a statement that selects seq, email and nickname in that order, the
// list shared by Friends, AccountsNamed and Strangers. The parameters have to be bound already.
std::vector<AccountRecord> WorldStore::ReadAccounts(SqliteStatement* statement)
{
    std::vector<AccountRecord> accounts;
    while (statement->Step())
        accounts.push_back({static_cast<int>(statement->Int(0)), statement->Text(1), statement->Text(2)});
    return accounts;
}

// Reads the columns in the order of kCoopAttackColumns from the row the statement stands on, so
// Step must have returned true before.
CoopAttackRecord WorldStore::ReadCoopAttack(const SqliteStatement& statement)
{
    return {statement.Int(0), static_cast<int>(statement.Int(1)), statement.Int(2), statement.Int(3), statement.Int(4),
            statement.Int(5)};
}

// The row itself is the flag: withdrawals has no column besides the seq.
bool WorldStore::IsWithdrawing(int seq)
{
    SqliteStatement statement(m_database, "SELECT 1 FROM withdrawals WHERE seq = ?");
    statement.Bind(1, seq);
    return statement.Step();
}

// Both statements have a single parameter for the seq, so one Bind serves either. Setting the flag
// twice, or clearing one that isn't set, changes nothing.
void WorldStore::SetWithdrawing(int seq, bool withdrawing)
{
    SqliteStatement statement(m_database, withdrawing ? "INSERT OR IGNORE INTO withdrawals (seq) VALUES (?)"
                                                      : "DELETE FROM withdrawals WHERE seq = ?");
    statement.Bind(1, seq).Run();
}

// A player without a stored level is at level 1, so no row is needed before the first change.
int64_t WorldStore::DefenceLevel(int seq)
{
    SqliteStatement statement(m_database, "SELECT level FROM defence_levels WHERE seq = ?");
    statement.Bind(1, seq);
    return statement.Step() ? statement.Int(0) : 1;
}

void WorldStore::PutDefenceLevel(int seq, int64_t level)
{
    SqliteStatement statement(m_database, "INSERT OR REPLACE INTO defence_levels (seq, level) VALUES (?, ?)");
    statement.Bind(1, seq).Bind(2, level).Run();
}

// Expects friend, state, my_score, friend_score and result in this order, as VersusBattles and
// FindVersus select them. The player's own seq isn't among them, as the record doesn't carry it.
VersusRecord WorldStore::ReadVersus(const SqliteStatement& statement)
{
    return {static_cast<int>(statement.Int(0)), statement.Int(1), statement.Int(2), statement.Int(3), statement.Int(4)};
}

} // namespace localworld
