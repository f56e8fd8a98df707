// The player record's local save files, and the binary save of offline progress.
#include "engine/platform/files/FileBytes.h"
#include "engine/platform/files/VtFile.h"
#include "engine/platform/system/VtDebug.h"
#include "engine/platform/system/VtXmlText.h"
#include "game/foundation/managers/SocialManager.h"
#include "game/foundation/player/ItemData.h"
#include "game/foundation/player/SocialUser.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/saves/PlayerDataFile.h"
#include "game/foundation/saves/PlayerSaveRecord.h"
#include "game/foundation/saves/PlayerSaveSnapshot.h"
#include "game/foundation/saves/ProfileBlockFile.h"
#include "game/foundation/tables/CharacterProperty.h"
#include "game/foundation/tables/GameDataTable.h"
#include "game/foundation/ui/TimeManager.h"
#include "port/fs/FileSystem.h"

#include <algorithm>
#include <tinyxml.h>

#include <cstdio>
#include <cstring>

namespace {

// Reads and writes the player's local save files: the decks as XML, and the profile, soft data,
// support cooldowns, equipment, achievements, push id and offline progress as binary data.
// LoadPrivateXml leads the start: it reads the decks, sets an unreadable file aside, loads the
// cooldowns and then the profile, or creates the files if there is no profile. The small binary
// files have no field names, so each load method must read the same types in the same order as its
// save method writes them. Save rewrites the deck XML and the profile together from memory.
constexpr const char* kPrivateXml = "rx_private.xml";
constexpr const char* kPrivateData = "rx_private_data.dat";
constexpr const char* kAsideSuffix = ".bad";
constexpr const char* kSoftData = "rx_softdata.dat";
constexpr const char* kSupportFile = "rx_private_support.dat";
constexpr const char* kDeckInfoFile = "rx_private_deckinfo.dat";
constexpr const char* kAchievementFile = "rx_achievement.dat";
constexpr const char* kPushIdFile = "rx_cvnGCM.dat";

constexpr int kArmyKinds[] = {5, 6};
constexpr int kEntryCheck = 4;
constexpr size_t kSupportEntryBytes = 16;
// One entry is an 8-byte friend id and an 8-byte expiry.
constexpr size_t kAchievementBlockBytes = 244;
// Language options 0 to 7 have texts.
constexpr int32_t kLanguageOptionCount = 8;

// Null as long as there is no own user; the offline save methods then do nothing.
const char* OwnUserId()
{
    const SocialUser* me = SocialManager::GetInstance()->GetMyUser();
    return me ? me->m_szId : nullptr;
}

// Little-endian values appended to a byte buffer.
class ByteWriter {
  public:
    // The type of the argument sets the width in the file. An int16_t takes 2 bytes and an int32_t
    // takes 4, so changing a member's type changes the format.
    template <typename T> void Put(T value)
    {
        const size_t at = m_bytes.size();
        m_bytes.resize(at + sizeof value);
        std::memcpy(m_bytes.data() + at, &value, sizeof value);
    }
    const std::vector<uint8_t>& Bytes() const { return m_bytes; }

  private:
    std::vector<uint8_t> m_bytes;
};

// Little-endian values from a byte buffer; past the end every value reads 0.
class ByteReader {
  public:
    // Keeps a reference, so the buffer must outlive the reader.
    explicit ByteReader(const std::vector<uint8_t>& bytes) : m_bytes(bytes) {}

    template <typename T> T Get()
    {
        T value{};
        if (m_at + sizeof value <= m_bytes.size())
            std::memcpy(&value, m_bytes.data() + m_at, sizeof value);
        // The position moves on even when the value did not fit, so a smaller value read later
        // cannot pick up the leftover bytes. In a 6-byte buffer a second int32_t reads 0, and so
        // does a uint8_t after it.
        m_at += sizeof value;
        return value;
    }

  private:
    const std::vector<uint8_t>& m_bytes;
    size_t m_at = 0;
};

// Adds the bytes as signed values, so 0xFF counts as -1. Over the 244 bytes of the achievement
// block the sum stays between -31232 and 30988 and fits in 16 bits.
int SignedByteSum(const uint8_t* bytes, size_t length)
{
    int16_t sum = 0;
    for (size_t i = 0; i < length; ++i)
        sum = static_cast<int16_t>(sum + static_cast<int8_t>(bytes[i]));
    return sum;
}

// The achievement block at its file offsets.
void CopyAchievementBlock(AchievementData* data, uint8_t* block, bool toFile)
{
    // One helper serves both directions, so each offset stands here once and saving and loading
    // cannot drift apart.
    auto copy = [block, toFile](size_t offset, void* field, size_t length) {
        if (toFile)
            std::memcpy(block + offset, field, length);
        else
            std::memcpy(field, block + offset, length);
    };
    copy(0, data->counters, sizeof data->counters);
    copy(56, &data->itemSold, 1);
    for (int i = 0; i < AchievementData::kAchievementCount; ++i) {
        // The two marks alternate byte by byte: achievement 0 uses 57 and 58, achievement 1 uses
        // 59 and 60. The last pair must end before the skill purchases at 188.
        copy(57 + 2 * static_cast<size_t>(i), &data->marks[i].done, 1);
        copy(58 + 2 * static_cast<size_t>(i), &data->marks[i].rewarded, 1);
    }
    copy(188, data->skillPurchases, sizeof data->skillPurchases);
    copy(232, &data->ownerSeq, sizeof data->ownerSeq);
    // From 236 there are 8 bytes left to the end of the 244-byte block.
    copy(236, &data->ownerId, sizeof data->ownerId);
}

// Each mark is saved as 0 or 1, so a larger byte shows that the block is damaged.
bool HasBadMark(const uint8_t* block)
{
    for (int i = 0; i < 2 * AchievementData::kAchievementCount; ++i) {
        if (block[57 + i] > 1)
            return true;
    }
    return false;
}

// Gives the fallback both when the attribute is missing and when its text is no integer.
int AttributeOr(const TiXmlElement* element, const char* name, int fallback)
{
    int value = fallback;
    return element->QueryIntAttribute(name, &value) == TIXML_SUCCESS ? value : fallback;
}

} // namespace

// The buffer is emptied first, so without a save folder the caller gets false and no bytes from an
// earlier read.
bool UserDataManager::ReadSaveFile(const char* name, std::vector<uint8_t>* bytes) const
{
    bytes->clear();
    return !m_saveFolderPath.empty() && FileBytes::Read(GetSaveFolderPath(), name, bytes);
}

bool UserDataManager::WriteSaveFile(const char* name, const void* bytes, size_t length) const
{
    if (m_saveFolderPath.empty())
        return false;
    if (VtFile::GetInstance()->File_Save(GetSaveFolderPath(), name, bytes, static_cast<long>(length)) !=
        VtFile::kDone) {
        VtDebug_Log("UserDataManager : [%s] could not be written", name);
        return false;
    }
    return true;
}

// TinyXML's LinkEndChild takes ownership of the node, so the elements made with new are freed
// along with the document.
std::string UserDataManager::BuildPrivateXml() const
{
    TiXmlDocument document;
    document.LinkEndChild(new TiXmlDeclaration("1.0", "", ""));
    TiXmlElement* root = new TiXmlElement("GAMEDATA");
    TiXmlElement* hero = new TiXmlElement("HERO");
    TiXmlElement* armyDeck = new TiXmlElement("ARMY_DECK");
    for (int i = 0; i < kArmyCount; ++i) {
        TiXmlElement* info = new TiXmlElement("ARMY_DECK_INFO");
        info->SetAttribute("ARMY_INDEX", i);
        info->SetAttribute("ARMY_DECK_INDEX", m_army[i].deckPosition);
        armyDeck->LinkEndChild(info);
    }
    TiXmlElement* skillDeck = new TiXmlElement("SKILL_DECK");
    for (int i = 0; i < kSkillCount; ++i) {
        TiXmlElement* info = new TiXmlElement("SKILL_DECK_INFO");
        // A skill is written with its own index, an army unit with its place in m_army. ReadDecks
        // looks slots up by these numbers, so the order of the entries does not matter.
        info->SetAttribute("SKILL_INDEX", m_skills[i].skillIndex);
        info->SetAttribute("SKILL_DECK_INDEX", m_skills[i].deckPosition);
        skillDeck->LinkEndChild(info);
    }
    hero->LinkEndChild(armyDeck);
    hero->LinkEndChild(skillDeck);
    root->LinkEndChild(hero);
    document.LinkEndChild(root);
    TiXmlPrinter printer;
    document.Accept(&printer);
    return printer.Str();
}

bool UserDataManager::Save()
{
    const std::string xml = BuildPrivateXml();
    uint8_t data[ProfileBlockFile::kFileBytes];
    ProfileBlockFile::Write(m_profile, data);
    const bool xmlWritten = WriteSaveFile(kPrivateXml, xml.data(), xml.size());
    // The write stands before xmlWritten in the condition so that the profile is written even when
    // the XML failed. The result is true only if both succeeded.
    return WriteSaveFile(kPrivateData, data, sizeof data) && xmlWritten;
}

// A missing file parses as empty text, has no root and gives false. On false the document may
// still hold the elements that could be read.
bool UserDataManager::ReadPrivateXml(TiXmlDocument* document) const
{
    std::vector<uint8_t> xml;
    ReadSaveFile(kPrivateXml, &xml);
    VtXmlText_Parse(document, std::string(xml.begin(), xml.end()));
    // A cut file still gives the elements before the cut; it is no readable file all the same.
    const TiXmlElement* root = document->RootElement();
    return !document->Error() && root && root->ValueStr() == "GAMEDATA";
}

// Changes only the slots that the document names; the others keep their deck position. An entry
// without a deck position sets it to -1.
void UserDataManager::ReadDecks(const TiXmlDocument& document)
{
    const TiXmlElement* hero = document.RootElement() ? document.RootElement()->FirstChildElement("HERO") : nullptr;
    if (!hero)
        return;
    const TiXmlElement* armyDeck = hero->FirstChildElement("ARMY_DECK");
    for (const TiXmlElement* info = armyDeck ? armyDeck->FirstChildElement("ARMY_DECK_INFO") : nullptr; info;
         info = info->NextSiblingElement("ARMY_DECK_INFO")) {
        if (ArmySlot* slot = GetArmy(AttributeOr(info, "ARMY_INDEX", -1)))
            slot->deckPosition = static_cast<int8_t>(AttributeOr(info, "ARMY_DECK_INDEX", -1));
    }
    const TiXmlElement* skillDeck = hero->FirstChildElement("SKILL_DECK");
    for (const TiXmlElement* info = skillDeck ? skillDeck->FirstChildElement("SKILL_DECK_INFO") : nullptr; info;
         info = info->NextSiblingElement("SKILL_DECK_INFO")) {
        if (SkillSlot* slot = GetSkill(AttributeOr(info, "SKILL_INDEX", -1)))
            slot->deckPosition = static_cast<int8_t>(AttributeOr(info, "SKILL_DECK_INDEX", -1));
    }
}

// Returns true only if a profile file was there to load. With neither file present it applies the
// device language and writes nothing. With a deck file but no profile it writes both files and
// returns false.
bool UserDataManager::LoadPrivateXml()
{
    TiXmlDocument document;
    if (ReadPrivateXml(&document)) {
        ReadDecks(document);
    } else if (SaveFileExists(kPrivateXml)) {
        // This must come before any Save, which would write over the unreadable file.
        const std::string aside = SetAsideSaveFile(kPrivateXml);
        VtDebug_Log("UserDataManager : %s unreadable, kept as %s; the decks start empty", kPrivateXml,
                    aside.empty() ? "it is" : aside.c_str());
    } else if (SaveFileExists(kPrivateData)) {
        VtDebug_Log("UserDataManager : %s missing; the decks start empty", kPrivateXml);
    } else {
        ApplyDeviceLanguage();
        return false;
    }
    LoadSupportCooldowns();
    if (!SaveFileExists(kPrivateData)) {
        Save();
        return false;
    }
    LoadPrivateData();
    return true;
}

// The version stored in the file decides how many bytes it needs. A required size of 0 marks a
// file that cannot be used, and a longer file than required is accepted.
bool UserDataManager::IsPrivateDataUsable(const std::vector<uint8_t>& file) const
{
    const size_t required = ProfileBlockFile::RequiredBytes(ProfileBlockFile::ReadVersion(file.data(), file.size()));
    return required > 0 && file.size() >= required;
}

std::string UserDataManager::SetAsideSaveFile(const char* name) const
{
    const std::string aside = port::FileSystem::SetAside(m_saveFolderPath + "/" + name, kAsideSuffix);
    // Returns the bare file name for the log. An empty result means that the file was not set
    // aside.
    return aside.empty() ? aside : aside.substr(aside.rfind('/') + 1);
}

// Replaces an unusable profile with a fresh one, while the old file is kept under another name.
// Only the language option is carried over, and only if it lies within 0 to 7.
void UserDataManager::RecoverUnusablePrivateData()
{
    // Ends a nested call at once, should the reset below lead back here.
    if (m_recoveringPrivateData)
        return;
    std::vector<uint8_t> unusable;
    // Read before the file is set aside, since afterwards it is no longer found under this name.
    ReadSaveFile(kPrivateData, &unusable);
    const std::optional<int32_t> language =
        ProfileBlockFile::ReadRemains(unusable.data(), unusable.size()).languageIndex;
    const bool keepsLanguage = language && *language >= 0 && *language < kLanguageOptionCount;
    const std::string aside = SetAsideSaveFile(kPrivateData);
    VtDebug_Log("UserDataManager : %s unusable, kept as %s%s", kPrivateData, aside.empty() ? "it is" : aside.c_str(),
                keepsLanguage ? "; its language option stays" : "");
    m_recoveringPrivateData = true;
    InitializeRecord();
    // Set after InitializeRecord and before Save, so that the new file carries the language.
    if (keepsLanguage)
        m_profile.options.languageIndex = *language;
    Save();
    m_recoveringPrivateData = false;
}

std::string UserDataManager::ReadSetAsideGuestId() const
{
    std::string guestId;
    const std::string first = std::string(kPrivateData) + kAsideSuffix;
    std::vector<uint8_t> bytes;
    for (int copy = 0; ReadSaveFile((copy == 0 ? first : first + "." + std::to_string(copy)).c_str(), &bytes); ++copy) {
        const ProfileBlockFile::Remains remains = ProfileBlockFile::ReadRemains(bytes.data(), bytes.size());
        if (remains.loginType == kGuestLogin && remains.email && IsGuestAccountId(*remains.email))
            guestId = *remains.email;
    }
    return guestId;
}

// Accepts digits only, so "12345" passes and "-5" does not. The text must be shorter than the
// profile's email field, which leaves room for the terminator.
bool UserDataManager::IsGuestAccountId(const std::string& text)
{
    return !text.empty() && text.size() < sizeof(ProfileBlock::email) &&
           text.find_first_not_of("0123456789") == std::string::npos;
}

void UserDataManager::LoadPrivateData()
{
    std::vector<uint8_t> file;
    if (!ReadSaveFile(kPrivateData, &file))
        return;
    if (!IsPrivateDataUsable(file)) {
        RecoverUnusablePrivateData();
        return;
    }
    // Files of an earlier, shorter layout are filled with zeros up to the current size, so Read
    // finds a full block.
    file.resize(ProfileBlockFile::kFileBytes, 0);
    ProfileBlockFile::Read(file.data(), &m_profile);
    // Brings the file to the current layout. Save also writes the decks from memory into the XML,
    // so they must have been read before, as LoadPrivateXml does.
    Save();
    TiXmlDocument document;
    ReadPrivateXml(&document);
    ReadDecks(document);
}

bool UserDataManager::SaveSoftData()
{
    ByteWriter writer;
    writer.Put(m_gameSpeed);
    writer.Put(m_pets.GetSelectedType());
    writer.Put(m_softFlags[0]);
    writer.Put(m_softFlags[1]);
    return WriteSaveFile(kSoftData, writer.Bytes().data(), writer.Bytes().size());
}

// Reads 4 + 2 + 1 + 1 = 8 bytes. A missing file leaves the values alone, but in a short one the
// missing values become 0; after 6 bytes both flags do.
void UserDataManager::LoadSoftData()
{
    std::vector<uint8_t> file;
    if (!ReadSaveFile(kSoftData, &file))
        return;
    ByteReader reader(file);
    m_gameSpeed = reader.Get<float>();
    m_pets.SetSelectedType(reader.Get<int16_t>());
    m_softFlags[0] = reader.Get<uint8_t>();
    m_softFlags[1] = reader.Get<uint8_t>();
}

// Writes a 4-byte count and then 16 bytes for each friend, so three entries make 52 bytes.
bool UserDataManager::SaveSupportCooldowns()
{
    ByteWriter writer;
    writer.Put(static_cast<int32_t>(m_supportCooldowns.size()));
    for (const auto& entry : m_supportCooldowns) {
        writer.Put(entry.first);
        writer.Put(entry.second);
    }
    return WriteSaveFile(kSupportFile, writer.Bytes().data(), writer.Bytes().size());
}

bool UserDataManager::LoadSupportCooldowns()
{
    // Cleared before anything can fail, so false always comes with an empty map.
    m_supportCooldowns.clear();
    std::vector<uint8_t> file;
    if (!ReadSaveFile(kSupportFile, &file))
        return false;
    ByteReader reader(file);
    const int32_t count = reader.Get<int32_t>();
    // The size test must stand before the subtraction, which would wrap around below 4 bytes. A
    // file of 36 bytes has room for (36 - 4) / 16 = 2 entries, so a count of 3 is refused before
    // the loop.
    if (count < 0 || file.size() < 4 || static_cast<size_t>(count) > (file.size() - 4) / kSupportEntryBytes) {
        VtDebug_Log("UserDataManager : %s count %d does not fit", kSupportFile, count);
        return false;
    }
    for (int32_t i = 0; i < count; ++i) {
        const int64_t friendId = reader.Get<int64_t>();
        m_supportCooldowns[friendId] = reader.Get<uint64_t>();
    }
    return true;
}

void UserDataManager::SetSupportCooldown(int64_t friendId, double seconds, bool overwrite)
{
    // Stores the end as wall clock time without the fraction: 60 seconds from 1000.7 give 1060. A
    // negative duration counts as 0.
    const uint64_t expiry = static_cast<uint64_t>(TimeManager::GetInstance()->GetWallClock() + std::max(seconds, 0.0));
    const auto found = m_supportCooldowns.find(friendId);
    // Without overwrite an existing entry stays, even if it has run out. The change is in memory
    // until SaveSupportCooldowns is called.
    if (found == m_supportCooldowns.end())
        m_supportCooldowns[friendId] = expiry;
    else if (overwrite)
        found->second = expiry;
}

uint64_t UserDataManager::FindSupportCooldown(int64_t friendId) const
{
    const auto found = m_supportCooldowns.find(friendId);
    return found == m_supportCooldowns.end() ? 0 : found->second;
}

// Writes one sequence number for each hero slot, -1 for an empty one, and then two entries for
// each army unit. A worn army item takes the unit's id and the sequence number, an empty slot only
// -1, so the file length varies.
bool UserDataManager::SaveDeckInfo()
{
    GameDataTable* tables = GameDataTable::GetInstance();
    const CharacterProperty* hero = tables->FindCharacter(kHeroCharacterId);
    ByteWriter writer;
    int16_t check = 0;
    for (int kind = 0; kind < kItemKinds; ++kind) {
        const ItemData* item = hero ? hero->equipment[kind] : nullptr;
        writer.Put<int32_t>(item ? item->databaseSequenceNumber : -1);
        // The check grows by 4 for each entry, whatever it holds, so it stands for the number of
        // entries and not for their content. Two army units add 2 * 2 * 4 = 16.
        check += kEntryCheck;
    }
    for (int id = 0; id < kArmyCount; ++id) {
        const CharacterProperty* unit = tables->FindCharacter(id);
        // Units without a table entry write nothing. LoadDeckInfo skips them in the same way, so
        // both need the same character table.
        if (!unit)
            continue;
        for (int kind : kArmyKinds) {
            const ItemData* item = unit->equipment[kind];
            writer.Put<int32_t>(item ? id : -1);
            if (item)
                writer.Put<int32_t>(item->databaseSequenceNumber);
            check += kEntryCheck;
        }
    }
    writer.Put(check);
    return WriteSaveFile(kDeckInfoFile, writer.Bytes().data(), writer.Bytes().size());
}

// Puts an owned item into the slot of its own kind; the position in the file does not matter. An
// unknown character or sequence number changes nothing, so the items have to be in place before
// the decks are loaded.
void UserDataManager::ApplyDeckEquipment(int characterId, int32_t databaseSequenceNumber, bool setOwner)
{
    CharacterProperty* character = GameDataTable::GetInstance()->FindCharacter(characterId);
    ItemData* item = FindItemBySeq(databaseSequenceNumber);
    // The kind is used as index into the equipment, so it has to be within range.
    if (!character || !item || item->kind < 0 || item->kind >= kItemKinds)
        return;
    if (setOwner)
        item->wornBy = characterId;
    character->equipment[item->kind] = item;
    item->equippedFlag = 1;
}

// Applies the entries while reading and compares the check last. A false result therefore does not
// mean that no item was put on.
bool UserDataManager::LoadDeckInfo()
{
    std::vector<uint8_t> file;
    if (!ReadSaveFile(kDeckInfoFile, &file))
        return false;
    ByteReader reader(file);
    int16_t check = 0;
    for (int kind = 0; kind < kItemKinds; ++kind) {
        const int32_t sequence = reader.Get<int32_t>();
        if (sequence != -1)
            ApplyDeckEquipment(kHeroCharacterId, sequence, false);
        check += kEntryCheck;
    }
    for (int id = 0; id < kArmyCount; ++id) {
        if (!GameDataTable::GetInstance()->FindCharacter(id))
            continue;
        for (size_t k = 0; k < sizeof kArmyKinds / sizeof kArmyKinds[0]; ++k) {
            const int32_t characterId = reader.Get<int32_t>();
            // The sequence number follows only a real id. Reading it after -1 as well would shift
            // the rest of the file.
            if (characterId != -1)
                ApplyDeckEquipment(characterId, reader.Get<int32_t>(), true);
            check += kEntryCheck;
        }
    }
    return reader.Get<int16_t>() == check;
}

bool UserDataManager::SaveAchievementData()
{
    // Zeroed so that bytes between the fields have a fixed value, as the sum covers them too. The
    // file is the 244-byte block and its 2-byte sum.
    uint8_t file[kAchievementBlockBytes + 2] = {};
    CopyAchievementBlock(&m_achievement, file, true);
    const int16_t sum = static_cast<int16_t>(SignedByteSum(file, kAchievementBlockBytes));
    std::memcpy(file + kAchievementBlockBytes, &sum, sizeof sum);
    return WriteSaveFile(kAchievementFile, file, sizeof file);
}

// Needs the profile and the user number beforehand, because the counters are kept only for the
// account that they were saved for. A short or damaged file leaves the default values.
void UserDataManager::LoadAchievementData()
{
    m_achievement = AchievementData{};
    std::vector<uint8_t> file;
    if (!ReadSaveFile(kAchievementFile, &file))
        return;
    if (file.size() < kAchievementBlockBytes + 2) {
        VtDebug_Log("UserDataManager : %s is short (%zu bytes)", kAchievementFile, file.size());
    } else {
        int16_t stored = 0;
        std::memcpy(&stored, file.data() + kAchievementBlockBytes, sizeof stored);
        if (!HasBadMark(file.data()) && SignedByteSum(file.data(), kAchievementBlockBytes) == stored)
            CopyAchievementBlock(&m_achievement, file.data(), false);
    }
    // The done and rewarded marks from the file are dropped, so after loading they are clear until
    // SetAchievementDone or SetAchievementRewarded sets them again.
    for (AchievementData::Marks& marks : m_achievement.marks)
        marks = AchievementData::Marks{};
    const int64_t ownerId = std::atoll(m_profile.email);
    // The block belongs to another account, so it starts anew under the current owner and is
    // written at once.
    if (m_achievement.ownerSeq != GetUserSeq() || m_achievement.ownerId != ownerId) {
        m_achievement = AchievementData{};
        m_achievement.ownerSeq = GetUserSeq();
        m_achievement.ownerId = ownerId;
        SaveAchievementData();
    }
}

bool UserDataManager::SavePushId(const char* text)
{
    // A null or empty text means that there is no id, so the file goes instead of staying behind
    // with an old one.
    if (!text || !*text) {
        DeletePushIdFile();
        return true;
    }
    return WriteSaveFile(kPushIdFile, text, std::strlen(text));
}

std::unique_ptr<char[]> UserDataManager::LoadPushId() const
{
    std::vector<uint8_t> file;
    if (!ReadSaveFile(kPushIdFile, &file) || file.empty())
        return nullptr;
    // The file holds no terminator. make_unique zeroes the array, and the extra byte ends the
    // text.
    auto text = std::make_unique<char[]>(file.size() + 1);
    std::memcpy(text.get(), file.data(), file.size());
    return text;
}

void UserDataManager::DeletePushIdFile()
{
    DeleteSaveFile(kPushIdFile);
}

void UserDataManager::SaveDataFile()
{
    const char* userId = OwnUserId();
    if (!userId)
        return;
    PlayerSaveRecord record;
    // The snapshot separates the live player data from the file format; Write sees only the
    // record.
    PlayerSaveSnapshot::Capture(this, &record);
    PlayerDataFile::Write(userId, record);
}

bool UserDataManager::LoadDataFile()
{
    const char* userId = OwnUserId();
    PlayerSaveRecord record;
    // The id is tested first, so Read is never called with null.
    if (!userId || !PlayerDataFile::Read(userId, &record))
        return false;
    PlayerSaveSnapshot::Restore(record, this);
    return true;
}

void UserDataManager::DeleteDataFile()
{
    if (const char* userId = OwnUserId())
        PlayerDataFile::Delete(userId);
}
