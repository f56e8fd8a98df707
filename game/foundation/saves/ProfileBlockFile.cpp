/*
 * Converts a ProfileBlock to and from a byte image with fixed offsets, led by a 32-bit version.
 * Write and Read share one list of fields, in CopyBase and CopyByVersion, and the FieldCopier they
 * pass in sets the direction. Later versions add their fields at the end, so an older image is
 * read as far as its version goes and the remaining fields keep their values. Read checks no
 * length, so ReadVersion and RequiredBytes have to be consulted before it; ReadRemains goes by the
 * length alone.
 */
#include "game/foundation/saves/ProfileBlockFile.h"

#include "game/foundation/saves/ProfileBlock.h"

#include <cstring>

namespace {

// Byte offsets from the start of the image, where the version fills bytes 0 to 3. They are the
// file format and need not match the struct in memory: the double at 292 is not on a multiple of
// 8, so fields are moved with memcpy rather than through typed pointers.
constexpr size_t kEmail = 4;
constexpr size_t kShortTextA = 68;
constexpr size_t kDeviceId = 84;
constexpr size_t kNickname = 148;
constexpr size_t kAgreementVersion = 190;
constexpr size_t kTimeValue = 208;
constexpr size_t kWords = 216;
constexpr size_t kLevelCopy = 264;
constexpr size_t kTimeValue2 = 292;
constexpr size_t kNextSoulChargeTime = 300;
constexpr size_t kDeckCount = 308;
constexpr size_t kStoredBytes = 309;
constexpr size_t kSpareByte = 311;
constexpr size_t kHeroSex = 312;
constexpr size_t kHeroUpgrades = 316;
constexpr size_t kMusicOn = 324;
constexpr size_t kEffectSoundsOn = 328;
constexpr size_t kOptionValue = 332;
constexpr size_t kVibrationOn = 336;
constexpr size_t kWorldMapFlag = 337;
constexpr size_t kEffectLevel = 340;
constexpr size_t kCutSceneWord = 344;
constexpr size_t kLastPlayed = 348;
constexpr size_t kSwitches = 356;
constexpr size_t kLanguageIndex = 364;
constexpr size_t kSaleOfferTime = 368;
constexpr size_t kSaleOfferPlays = 376;
constexpr size_t kWorldEvents = 380;
constexpr size_t kWorldFlags = 516;

// Copies between a field and its bytes in the file, in either direction.
class FieldCopier {
  public:
    FieldCopier(uint8_t* file, bool toFile) : m_file(file), m_toFile(toFile) {}

    void Copy(size_t offset, void* field, size_t length) const
    {
        if (m_toFile)
            std::memcpy(m_file + offset, field, length);
        else
            std::memcpy(field, m_file + offset, length);
    }
    // The field's type sets the number of bytes, so giving a member another type changes the
    // format.
    template <typename T> void Value(size_t offset, T* field) const { Copy(offset, field, sizeof *field); }
    // Texts stay terminated inside their arrays when read.
    void Text(size_t offset, char* text, size_t length) const
    {
        Copy(offset, text, length);
        text[length - 1] = 0;
    }

  private:
    uint8_t* m_file;
    bool m_toFile;
};

void CopyBase(const FieldCopier& file, ProfileBlock* profile, bool writing)
{
    file.Text(kEmail, profile->email, sizeof profile->email);
    file.Text(kShortTextA, profile->shortTextA, sizeof profile->shortTextA);
    file.Text(kDeviceId, profile->deviceId, sizeof profile->deviceId);
    file.Text(kNickname, profile->nickname, sizeof profile->nickname);
    file.Text(kAgreementVersion, profile->agreementVersion, sizeof profile->agreementVersion);
    file.Value(kTimeValue, &profile->timeValue);
    file.Copy(kWords, profile->words, sizeof profile->words);
    // Seven 32-bit values in a row, at 264, 268 and on to 288, ending where kTimeValue2 starts.
    int32_t* copies[] = {&profile->levelCopy, &profile->expCopy,       &profile->blueCopy,   &profile->leafCopy,
                         &profile->soulCopy,  &profile->bonusSoulCopy, &profile->maxSoulCopy};
    for (size_t i = 0; i < sizeof copies / sizeof copies[0]; ++i)
        file.Value(kLevelCopy + 4 * i, copies[i]);
    file.Value(kTimeValue2, &profile->timeValue2);
    file.Value(kNextSoulChargeTime, &profile->nextSoulChargeTimeCopy);
    file.Value(kDeckCount, &profile->deckCountCopy);
    file.Copy(kStoredBytes, profile->storedBytes, sizeof profile->storedBytes);
    file.Value(kHeroSex, &profile->heroSexCopy);
    // These two go to the file but are not read back, so a read leaves the block's own values in
    // place.
    if (writing) {
        file.Value(kSpareByte, &profile->spareByte);
        file.Copy(kHeroUpgrades, profile->heroUpgradeCopies, sizeof profile->heroUpgradeCopies);
    }
    UserOptions& options = profile->options;
    file.Value(kMusicOn, &options.musicOn);
    file.Value(kEffectSoundsOn, &options.effectSoundsOn);
    file.Value(kOptionValue, &options.optionValue);
    file.Value(kVibrationOn, &options.vibrationOn);
    file.Value(kWorldMapFlag, &options.worldMapFlag);
    file.Value(kEffectLevel, &options.effectLevel);
    file.Value(kCutSceneWord, &options.cutSceneWord);
    file.Copy(kLastPlayed, options.lastPlayed, sizeof options.lastPlayed);
    file.Copy(kSwitches, options.switches, sizeof options.switches);
    file.Value(kLanguageIndex, &options.languageIndex);
}

void CopyByVersion(const FieldCopier& file, ProfileBlock* profile, int32_t version, bool writing)
{
    CopyBase(file, profile, writing);
    // The tests add up: version 102 takes the base, the sale offer and the world events, but not
    // the world flags.
    if (version >= 101) {
        file.Value(kSaleOfferTime, &profile->saleOffer.nextOfferTime);
        file.Value(kSaleOfferPlays, &profile->saleOffer.playsCounter);
    }
    if (version >= 102)
        file.Copy(kWorldEvents, profile->worldEvents.Bytes(), WorldEvents::kSize);
    if (version >= 103)
        file.Copy(kWorldFlags, profile->worldFlags.Bytes(), WorldFlags::kSize);
}

} // namespace

void ProfileBlockFile::Write(const ProfileBlock& profile, uint8_t* file)
{
    // Covers the bytes that belong to no field, such as 206 and 207 after the agreement version,
    // which would otherwise keep the buffer's old contents.
    std::memset(file, 0, kFileBytes);
    std::memcpy(file, &kVersion, sizeof kVersion);
    // The copier needs writable fields, and Text sets the last byte of the array even when
    // writing, so it is given a copy of the const block.
    ProfileBlock copy = profile;
    CopyByVersion(FieldCopier(file, true), &copy, kVersion, true);
}

// A version ends where the next one's fields begin: 368 bytes for 100, 380 for 101 and 516 for
// 102. An unknown version gives 0, which is no size to compare a length with.
size_t ProfileBlockFile::RequiredBytes(int32_t version)
{
    switch (version) {
    case 100:
        return kSaleOfferTime;
    case 101:
        return kWorldEvents;
    case 102:
        return kWorldFlags;
    case 103:
        return kFileBytes;
    default:
        return 0;
    }
}

int32_t ProfileBlockFile::ReadVersion(const uint8_t* file, size_t length)
{
    int32_t version = 0;
    // An image too short to hold a version counts as version 0, which RequiredBytes does not know
    // either.
    if (length >= sizeof version)
        std::memcpy(&version, file, sizeof version);
    return version;
}

void ProfileBlockFile::Read(const uint8_t* file, ProfileBlock* profile)
{
    const int32_t version = ReadVersion(file, kFileBytes);
    // With toFile false the copier only reads the image, so the cast leads to no write.
    CopyByVersion(FieldCopier(const_cast<uint8_t*>(file), false), profile, version, false);
}

ProfileBlockFile::Remains ProfileBlockFile::ReadRemains(const uint8_t* file, size_t length)
{
    // The whole word must lie inside the length. The login type at 216 + 4 * 3 = 228 needs 232
    // bytes and the language index 368, so an image cut to 300 bytes yields the e-mail and login
    // type but no language.
    auto word = [file, length](size_t offset) -> std::optional<int32_t> {
        int32_t value = 0;
        if (length < offset + sizeof value)
            return std::nullopt;
        std::memcpy(&value, file + offset, sizeof value);
        return value;
    };
    Remains remains;
    if (length >= kEmail + sizeof(ProfileBlock::email)) {
        const char* email = reinterpret_cast<const char*>(file + kEmail);
        // The stored text may fill its array without a NUL, so the search stops at the array's
        // size.
        remains.email = std::string(email, strnlen(email, sizeof(ProfileBlock::email)));
    }
    remains.loginType = word(kWords + 4 * ProfileBlock::kLoginTypeWord);
    remains.languageIndex = word(kLanguageIndex);
    return remains;
}
