/*
 * Holds the player's record behind one shared instance and applies the rules for changing it.
 * Level, exp, currencies, soul and hero data live in m_values with a second copy in the profile
 * block, so changes should go through the setters that write both. InitializeRecord must run
 * before the save folder is used, because it builds the path. Level is derived from exp through
 * the threshold table and capped by the hero's maximum level. Some item and pet calls save
 * straight after the change, while the plain setters leave saving to the caller.
 */
#include "game/foundation/player/UserDataManager.h"

#include "engine/platform/device/VtDevice.h"
#include "engine/platform/device/VtKeyChain.h"
#include "engine/platform/files/VtDirectoryManager.h"
#include "engine/platform/files/VtFile.h"
#include "engine/platform/system/VtDebug.h"
#include "game/foundation/managers/OnedayMissionProcess.h"
#include "game/foundation/managers/TutorialManager.h"
#include "game/foundation/player/ItemData.h"
#include "game/foundation/resources/SoundManager.h"
#include "game/foundation/tables/CharacterProperty.h"
#include "game/foundation/tables/GameDataTable.h"
#include "game/foundation/ui/TimeManager.h"

#include <algorithm>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <limits>

namespace {

constexpr const char* kKeyChainService = "Glimmerfolk";
constexpr const char* kKeyChainAccount = "UUID";
constexpr unsigned kCachesFolder = 5;
constexpr const char* kSaveFolderName = "/glimmerfolk";

struct LanguageIndex {
    const char* code;
    int32_t index;
};
// Device language -> language option on first start; anything else is 0.
constexpr LanguageIndex kFirstStartLanguages[] = {{"tr", 0}, {"fr", 5}, {"it", 7}, {"de", 6}};

// Callers add in 64 bits and narrow here, so a sum past the 32-bit maximum stops at 2147483647
// instead of wrapping, and a negative one becomes 0.
int32_t ClampToInt32(int64_t value)
{
    return static_cast<int32_t>(std::min<int64_t>(std::max<int64_t>(value, 0), std::numeric_limits<int32_t>::max()));
}

} // namespace

// The instance is created on the first call and is not deleted here, so it stays usable while
// other objects are destroyed at exit.
UserDataManager* UserDataManager::GetInstance()
{
    static UserDataManager* instance = new UserDataManager();
    return instance;
}

UserDataManager::UserDataManager() = default;
UserDataManager::~UserDataManager() = default;
UserDataManager& UserDataManager::operator=(UserDataManager&&) = default;

void UserDataManager::Initialize()
{
    GetInstance()->InitializeRecord();
}

// Moves a newly constructed record over this one, so the object keeps its address.
// InitializeRecord is not run as part of this.
void UserDataManager::Clear()
{
    *this = UserDataManager();
}

// The order matters: zeroing and defaults come before the two loads, because running them
// afterwards would wipe what was loaded. The attack flag is reset after the private XML and the
// defence fields after the soft data, so they start at 0 whatever the loads left there.
void UserDataManager::InitializeRecord()
{
    CreateSaveFolder();
    m_battleRunning = 1;
    ZeroAccountState();
    m_levelTable.clear();
    m_profile.options.SetDefaults();
    SetDefaultSlots();
    std::fill(std::begin(m_deckOpenPrices), std::end(m_deckOpenPrices), 0);
    std::fill(std::begin(m_inventoryOpenPrices), std::end(m_inventoryOpenPrices), 0);
    m_items.AddPage();
    LoadPrivateXml();
    m_attackGameFlag = 0;
    LoadSoftData();
    m_defenceMode = 0;
    m_defenceStage = 0;
}

// Replacing the whole profile block also replaces the options inside it, which is why
// InitializeRecord calls SetDefaults on them only after this.
void UserDataManager::ZeroAccountState()
{
    m_wordBeforeBattleCounters = 0;
    m_inviteCount = 0;
    std::memset(m_userSeq, 0, sizeof m_userSeq);
    m_profile = ProfileBlock{};
    std::fill(std::begin(m_usageCounters), std::end(m_usageCounters), 0);
    std::fill(std::begin(m_serverSkillValues), std::end(m_serverSkillValues), 0);
    m_blueSpentInBattle = 0;
    m_battle = BattleRecord{};
    m_achievement = AchievementData{};
    std::memset(m_pushDeviceToken, 0, sizeof m_pushDeviceToken);
    m_attendance = AttendanceRecord{};
}

// The path is stored before anything is checked, so it is set even when the folder cannot be made.
// Start-up goes on in that case, with only a log entry.
void UserDataManager::CreateSaveFolder()
{
    const char* caches = VtFile::GetInstance()->GetPath(kCachesFolder);
    m_saveFolderPath = std::string(caches) + kSaveFolderName;
    const char* folder = m_saveFolderPath.c_str();
    if (VtDirectoryManager::Exist(folder))
        return;
    // The folder manager treats a missing parent as fatal; a vanished Caches folder is only logged.
    if (!VtDirectoryManager::Exist(caches) || VtDirectoryManager::Create(folder) != 0)
        VtDebug_Log("UserDataManager : save folder [%s] could not be created", folder);
}

// Slot i holds unit or skill i. The -1 values must be written after the slot is reset, since 0 is
// a real deck position and -1 means not in the deck.
void UserDataManager::SetDefaultSlots()
{
    for (int i = 0; i < kArmyCount; ++i) {
        m_army[i] = ArmySlot{};
        m_army[i].unitIndex = static_cast<uint8_t>(i);
        m_army[i].deckPosition = -1;
        m_army[i].equipWeapon = -1;
        m_army[i].equipHat = -1;
    }
    for (int i = 0; i < kSkillCount; ++i) {
        m_skills[i] = SkillSlot{};
        m_skills[i].skillIndex = static_cast<uint8_t>(i);
        m_skills[i].deckPosition = -1;
    }
}

// At most 62 characters are copied into a zeroed array, so the text stays terminated as long as
// the array is longer than that. Null leaves the id empty.
void UserDataManager::SetDeviceId(const char* deviceId)
{
    constexpr size_t kLongest = 62;
    std::memset(m_profile.deviceId, 0, sizeof m_profile.deviceId);
    if (deviceId)
        std::strncpy(m_profile.deviceId, deviceId, kLongest);
}

void UserDataManager::SetEmail(const char* email)
{
    constexpr size_t kLongest = 62;
    std::memset(m_profile.email, 0, sizeof m_profile.email);
    if (email)
        std::strncpy(m_profile.email, email, kLongest);
}

void UserDataManager::ClearPassword()
{
    std::memset(m_profile.shortTextA, 0, sizeof m_profile.shortTextA);
}

// The copy stops one byte short of the array, so the last zero from the memset remains as the
// terminator.
void UserDataManager::SetNickname(const char* nickname)
{
    std::memset(m_profile.nickname, 0, sizeof m_profile.nickname);
    if (nickname)
        std::strncpy(m_profile.nickname, nickname, sizeof m_profile.nickname - 1);
}

int32_t UserDataManager::GetServerSkillValue(int index) const
{
    return index >= 0 && index < kServerSkillValueCount ? m_serverSkillValues[index] : 0;
}

// An index outside the table is dropped silently, and reading such an index gives 0.
void UserDataManager::SetServerSkillValue(int index, int32_t value)
{
    if (index >= 0 && index < kServerSkillValueCount)
        m_serverSkillValues[index] = value;
}

// Stores the number lowest byte first whatever the processor's byte order: 0x01020304 becomes 04
// 03 02 01. Shifting the unsigned form lets negative numbers survive the round trip through
// GetUserSeq.
void UserDataManager::SetUserSeq(int32_t seq)
{
    const uint32_t bits = static_cast<uint32_t>(seq);
    for (int i = 0; i < 4; ++i)
        m_userSeq[i] = static_cast<uint8_t>(bits >> (8 * i));
}

int32_t UserDataManager::GetUserSeq() const
{
    const uint32_t bits = static_cast<uint32_t>(m_userSeq[0]) | static_cast<uint32_t>(m_userSeq[1]) << 8 |
                          static_cast<uint32_t>(m_userSeq[2]) << 16 | static_cast<uint32_t>(m_userSeq[3]) << 24;
    return static_cast<int32_t>(bits);
}

void UserDataManager::SetPushDeviceToken(const char* token)
{
    std::memset(m_pushDeviceToken, 0, sizeof m_pushDeviceToken);
    if (token)
        std::snprintf(m_pushDeviceToken, sizeof m_pushDeviceToken, "%s", token);
}

// Bits are only added here; passing 0 changes nothing and cannot clear a flag.
void UserDataManager::SetFlagBits(int32_t bits)
{
    m_profile.words[ProfileBlock::kFlagBitsWord] |= bits;
}

// Index 0, index 4 and unknown values all fall through to "en", so a first start with an unlisted
// device language shows English.
const char* UserDataManager::GetLanguageCode() const
{
    switch (m_profile.options.languageIndex) {
    case 1:
        return "kr";
    case 2:
        return "jp";
    case 3:
        return "tw";
    case 5:
        return "fr";
    case 6:
        return "de";
    case 7:
        return "it";
    default:
        return "en";
    }
}

// With split, the code goes before the last dot: "ui.png" becomes "ui_fr.png" for French. Without
// split, or when the name has no dot, it goes at the end, giving "ui.png_fr" or "ui_fr".
std::string UserDataManager::GetLocalizedFileName(const char* name, bool split) const
{
    if (!name)
        return std::string();
    const std::string whole(name);
    const std::string suffix = std::string("_") + GetLanguageCode();
    const size_t dot = split ? whole.rfind('.') : std::string::npos;
    if (dot == std::string::npos)
        return whole + suffix;
    return whole.substr(0, dot) + suffix + whole.substr(dot);
}

// Accepts letters, digits, "_", "@" and ".", and wants at least one "@" and one "."; their order
// and number are not checked. Empty text fails because neither sign is found.
bool UserDataManager::IsValidEmail(const char* text)
{
    if (!text)
        return false;
    bool hasAt = false;
    bool hasDot = false;
    for (const char* c = text; *c; ++c) {
        // The unsigned form is needed because isalnum is undefined for negative char values.
        const unsigned char ch = static_cast<unsigned char>(*c);
        if (!std::isalnum(ch) && ch != '_' && ch != '@' && ch != '.')
            return false;
        hasAt = hasAt || ch == '@';
        hasDot = hasDot || ch == '.';
    }
    return hasAt && hasDot;
}

// Takes 4 to 15 characters, letters and digits only.
bool UserDataManager::IsValidPassword(const char* text)
{
    if (!text)
        return false;
    const size_t length = std::strlen(text);
    if (length < 4 || length >= 16)
        return false;
    return std::all_of(text, text + length, [](char c) { return std::isalnum(static_cast<unsigned char>(c)); });
}

// Returns 0 when the hero is not in the table; callers read that as no cap, hence their tests for
// a maximum above 0.
int32_t UserDataManager::HeroMaximumLevel() const
{
    const CharacterProperty* hero = GameDataTable::GetInstance()->FindCharacter(kHeroCharacterId);
    return hero ? hero->baseMaximumLevel : 0;
}

// The level equals the number of thresholds reached, and reaching one exactly counts. With
// thresholds 0, 100 and 250, an exp of 99 gives 1, 100 gives 2 and 250 gives 3. The scan stops at
// the first threshold above exp, so the table must be ascending.
int32_t UserDataManager::CountLevels(uint32_t exp) const
{
    int32_t count = 0;
    for (int32_t threshold : m_levelTable) {
        if (static_cast<uint32_t>(threshold) > exp)
            break;
        ++count;
    }
    return count;
}

int32_t UserDataManager::LevelFromExp(int32_t exp) const
{
    const int32_t count = CountLevels(static_cast<uint32_t>(exp));
    const int32_t maximum = HeroMaximumLevel();
    return maximum > 0 ? std::min(count, maximum) : count;
}

// Computed from exp on each call, unlike m_values.level, which keeps the result of the last
// ApplyExp.
int32_t UserDataManager::GetLevel() const
{
    return LevelFromExp(m_values.exp);
}

void UserDataManager::SetExp(int32_t exp)
{
    ApplyExp(exp);
}

// Negative deltas count as 0, so exp cannot be lowered this way; SetExp can do that.
void UserDataManager::AddExp(int32_t delta)
{
    ApplyExp(static_cast<int64_t>(m_values.exp) + std::max(delta, 0));
}

// Exp is cut back along with the level so that nothing piles up beyond the top. With thresholds 0,
// 100 and 250 and a maximum level of 2, an exp of 300 is stored as level 2 with exp 100. With a
// maximum of 3 it reaches the table's end and is stored as level 3 with exp 250. An empty table
// gives level 0 and keeps the exp.
void UserDataManager::ApplyExp(int64_t exp)
{
    int32_t stored = ClampToInt32(exp);
    const int32_t count = CountLevels(static_cast<uint32_t>(stored));
    const int32_t maximum = HeroMaximumLevel();
    const int32_t tableLength = static_cast<int32_t>(m_levelTable.size());
    int32_t level = count;
    if (maximum > 0 && count > maximum) {
        level = maximum;
        // The index is within the table because count, which is above maximum, cannot exceed the
        // table's length.
        stored = m_levelTable[maximum - 1];
    } else if (tableLength > 0 && count == tableLength) {
        stored = m_levelTable.back();
    }
    StoreLevelAndExp(level, stored);
}

void UserDataManager::StoreLevelAndExp(int32_t level, int32_t exp)
{
    m_values.level = m_profile.levelCopy = level;
    m_values.exp = m_profile.expCopy = exp;
}

// Level n runs from threshold n-1 to threshold n. With thresholds 0, 100 and 250, level 2 and exp
// 150 give 50 / 150, about 0.33. The maximum level returns 0, not 1.
float UserDataManager::GetLevelProgress() const
{
    const int32_t level = m_values.level;
    const int32_t maximum = HeroMaximumLevel();
    if (level < 1 || !InTable(level) || (maximum > 0 && level >= maximum))
        return 0.0f;
    const int64_t span = static_cast<int64_t>(m_levelTable[level]) - m_levelTable[level - 1];
    // Two equal neighbouring thresholds would otherwise lead to a division by zero.
    if (span <= 0)
        return 0.0f;
    return static_cast<float>(static_cast<double>(static_cast<int64_t>(m_values.exp) - m_levelTable[level - 1]) / span);
}

int32_t UserDataManager::GetExpToNextLevel() const
{
    const int32_t level = m_values.level;
    const int32_t maximum = HeroMaximumLevel();
    if (!InTable(level) || (maximum > 0 && level >= maximum))
        return 0;
    return m_levelTable[level] - m_values.exp;
}

// The index counts from 0, so entry n is the exp at which level n+1 begins. Entries at or past the
// maximum level read as 0.
int32_t UserDataManager::GetLevelExpThreshold(int index) const
{
    const int32_t maximum = HeroMaximumLevel();
    if (!InTable(index) || (maximum > 0 && index >= maximum))
        return 0;
    return m_levelTable[index];
}

// The stored level and exp are not recomputed, so set the exp again after changing the table. Null
// or a count of 0 leaves it empty.
void UserDataManager::SetLevelExpTable(const int32_t* thresholds, int count)
{
    m_levelTable.clear();
    if (thresholds && count > 0)
        m_levelTable.assign(thresholds, thresholds + count);
}

void UserDataManager::SetBlue(int32_t blue)
{
    m_values.blue = m_profile.blueCopy = std::max(blue, 0);
}

void UserDataManager::SetLeaf(int32_t leaf)
{
    m_values.leaf = m_profile.leafCopy = std::max(leaf, 0);
}

// A negative delta spends, and the balance stops at 0: 5 blue with a delta of -8 leaves 0. Check
// the balance beforehand if the full price must be paid.
void UserDataManager::AddBlue(int32_t delta)
{
    SetBlue(ClampToInt32(static_cast<int64_t>(m_values.blue) + delta));
}

void UserDataManager::AddLeaf(int32_t delta)
{
    SetLeaf(ClampToInt32(static_cast<int64_t>(m_values.leaf) + delta));
}

void UserDataManager::SetDeckCount(uint8_t count)
{
    m_values.deckCount = m_profile.deckCountCopy = count;
}

void UserDataManager::SetHeroSex(int32_t sex)
{
    m_values.heroSex = sex;
    m_profile.heroSexCopy = sex;
}

// The profile copy is a single byte, so it matches the main value only for levels 0-255.
void UserDataManager::SetHeroUpgradeLevel(int index, int32_t level)
{
    if (index < 0 || index >= PlayerValues::kHeroUpgradeCount)
        return;
    m_values.heroUpgrades[index] = level;
    m_profile.heroUpgradeCopies[index] = static_cast<uint8_t>(level);
}

// The server's countdown becomes a point on the game clock: 90 seconds at clock time 1000 gives
// 1090. A countdown of -1 updates the amounts and keeps the earlier charge time.
void UserDataManager::SetSoul(int32_t soul, int32_t bonusSoul, int32_t maxSoul, int32_t secondsToNextCharge)
{
    m_values.soul = m_profile.soulCopy = soul;
    m_values.bonusSoul = m_profile.bonusSoulCopy = bonusSoul;
    m_values.maxSoul = m_profile.maxSoulCopy = maxSoul;
    if (secondsToNextCharge == -1)
        return;
    const double next = TimeManager::GetInstance()->GetTotalTime() + secondsToNextCharge;
    m_values.nextSoulChargeTime = m_profile.nextSoulChargeTimeCopy = next;
}

void UserDataManager::SetSocialPoints(int32_t mine, int32_t maximum, int32_t today, int32_t maximumPerDay)
{
    m_values.socialPoints = mine;
    m_values.maxSocialPoints = maximum;
    m_values.todaySocialPoints = today;
    m_values.maxSocialPointsPerDay = maximumPerDay;
}

void UserDataManager::SetSocialPointTable(const int32_t* points, int count)
{
    m_socialPointTable.clear();
    if (points && count > 0)
        m_socialPointTable.assign(points, points + count);
}

// The pointer leads into the record's own array, so writes through it change the player directly
// and are not saved by themselves.
ArmySlot* UserDataManager::GetArmy(int index)
{
    return index >= 0 && index < kArmyCount ? &m_army[index] : nullptr;
}

SkillSlot* UserDataManager::GetSkill(int index)
{
    return index >= 0 && index < kSkillCount ? &m_skills[index] : nullptr;
}

// Bit n stands for stage n. A world without an entry gives 0, the same as one with no stage
// cleared.
uint64_t UserDataManager::GetWorldClearBits(int world) const
{
    for (const WorldClearMask& mask : m_worldClearMasks)
        if (mask.world == world)
            return mask.mask;
    return 0;
}

void UserDataManager::SetWorldClearBit(int world, int stage)
{
    // The world must fit its one-byte field and the stage must fit the 64-bit mask, as a shift of
    // 64 or more is undefined.
    if (world < 0 || world > 0xff || stage < 0 || stage >= 64) {
        VtDebug_Log("UserDataManager : world %d stage %d out of range", world, stage);
        return;
    }
    // Stage 3 gives the value 8. The 64-bit 1 is required, because a plain int could not be
    // shifted to the upper stages.
    const uint64_t bit = uint64_t{1} << stage;
    for (WorldClearMask& mask : m_worldClearMasks) {
        if (mask.world == world) {
            mask.mask |= bit;
            return;
        }
    }
    m_worldClearMasks.push_back(WorldClearMask{static_cast<uint8_t>(world), bit});
}

// Clears memory only and saves nothing. The army slots go back to bare values here;
// SetDefaultSlots, reached through Initialize, gives them their unit indexes and -1 positions
// again.
void UserDataManager::Reset()
{
    m_items.ClearIncoming();
    m_items.ClearPages();
    m_pets.Clear();
    m_recommendOffers.clear();
    ClearInventory();
    m_worldClearMasks.clear();
    m_profile.options = UserOptions{};
    m_profile.ClearProgressCopies();
    for (ArmySlot& slot : m_army)
        slot = ArmySlot{};
    m_battle = BattleRecord{};
    m_pending.ClearBattleResults();
    m_pending.ClearItems();
}

// The account files are dealt with before Initialize, so its loads do not meet the deleted ones.
void UserDataManager::ResetLocalData()
{
    DeletePushIdFile();
    TutorialManager::GetInstance()->Reset();
    ResetAccountFiles();
    Reset();
    Initialize();
    SoundManager::GetInstance()->StopBGM();
    // This has to follow Initialize, which replaces the whole profile block including the device
    // id.
    SetDeviceId(VtKeyChain::GetInstance()->Password_Get(kKeyChainService, kKeyChainAccount));
}

// Units and skills leave the deck but keep their other fields. Save comes last so that what it
// writes is the cleared state.
void UserDataManager::ResetAccountFiles()
{
    DeleteSaveFile("rx_private_deckinfo.dat");
    DeleteSaveFile("rx_achievement.dat");
    ClearAccountProfile();
    for (ArmySlot& slot : m_army)
        slot.deckPosition = -1;
    for (SkillSlot& slot : m_skills)
        slot.deckPosition = -1;
    m_stageProgress.clear();
    OnedayMissionProcess::GetInstance()->ResetProgress();
    Save();
}

// Wipes only the account's part of the profile: the words not listed and the other options, such
// as the language, keep their values.
void UserDataManager::ClearAccountProfile()
{
    std::memset(m_profile.email, 0, sizeof m_profile.email);
    std::memset(m_profile.shortTextA, 0, sizeof m_profile.shortTextA);
    std::memset(m_profile.deviceId, 0, sizeof m_profile.deviceId);
    std::memset(m_profile.nickname, 0, sizeof m_profile.nickname);
    m_profile.timeValue = 0.0;
    for (int word : {0, 3, 4, 5, 6, 8})
        m_profile.words[word] = 0;
    m_profile.options.cutSceneWord = 0;
    m_profile.options.lastPlayed[0] = 0;
    m_profile.options.lastPlayed[1] = 0;
}

bool UserDataManager::SaveFileExists(const char* name) const
{
    return VtFile::GetInstance()->File_Exist(GetSaveFolderPath(), name) == 1;
}

// The path is empty until CreateSaveFolder has run, and nothing is deleted then. A file that does
// not exist is skipped quietly.
void UserDataManager::DeleteSaveFile(const char* name) const
{
    if (!m_saveFolderPath.empty() && SaveFileExists(name))
        VtFile::GetInstance()->File_Delete(GetSaveFolderPath(), name);
}

void UserDataManager::ApplyDeviceLanguage()
{
    char language[64] = {};
    VtDevice_GetPreferredLanguage(language, sizeof language);
    VtDebug_Log("Initailize Platform OS Language [ %s ]", language);
    m_profile.options.languageIndex = 0;
    // The whole text must match: "de" selects 6, while "de-AT" would stay at 0.
    for (const LanguageIndex& entry : kFirstStartLanguages)
        if (std::strcmp(language, entry.code) == 0)
            m_profile.options.languageIndex = entry.index;
}

// Ownership passes to the caller, and unlike the two methods below this one does not save.
std::unique_ptr<ItemData> UserDataManager::RemoveItemBySeq(int32_t databaseSequenceNumber)
{
    return m_items.RemoveBySeq(databaseSequenceNumber);
}

// PlayerItems changes memory only, so the save is made here, once the new numbers are in place.
void UserDataManager::RenumberItemSlots()
{
    m_items.RenumberSlots();
    Save();
}

void UserDataManager::PlaceIncomingItems()
{
    m_items.PlaceIncoming();
    Save();
}

// Saves even when no pet was found, because Select records the type in that case too.
bool UserDataManager::SelectPet(int petType)
{
    const bool found = m_pets.Select(petType);
    SaveSoftData();
    return found;
}
