#pragma once
// The world-events part of the profile: 136 bytes kept as they lie in the save file,
// with accessors for the fields the game names. Bytes without a name are stored and
// restored unchanged.

#include <cstddef>
#include <cstdint>

class WorldEvents {
  public:
    static constexpr size_t kSize = 136;
    static constexpr int kOnceFlagCount = 12;
    // Language indexes that keep a language-archive version.
    static constexpr int kLanguageSlots = 8;

    int32_t GetDefenceWeekAcknowledged() const { return ReadInt(kDefenceWeekAcknowledged); }
    void SetDefenceWeekAcknowledged(int32_t week) { WriteInt(kDefenceWeekAcknowledged, week); }
    int32_t GetDefenceWeekNumber() const { return ReadInt(kDefenceWeekNumber); }
    void SetDefenceWeekNumber(int32_t week) { WriteInt(kDefenceWeekNumber, week); }

    // False for an index outside 0..11; the setter ignores such an index.
    bool GetOnceFlag(int index) const;
    void SetOnceFlag(int index, bool on);

    int32_t GetArmyAwakeEnable() const { return ReadInt(kArmyAwakeEnable); }
    void SetArmyAwakeEnable(int32_t value) { WriteInt(kArmyAwakeEnable, value); }
    // 0xff reads as -1.
    int GetHellWorldEnabled() const { return ReadSwitch(kHellWorldEnabled); }
    void SetHellWorldEnabled(uint8_t value) { m_bytes[kHellWorldEnabled] = value; }
    int GetChaosWorldEnabled() const { return ReadSwitch(kChaosWorldEnabled); }
    void SetChaosWorldEnabled(uint8_t value) { m_bytes[kChaosWorldEnabled] = value; }
    int32_t GetArmySecondAwakeEnable() const { return ReadInt(kArmySecondAwakeEnable); }
    void SetArmySecondAwakeEnable(int32_t value) { WriteInt(kArmySecondAwakeEnable, value); }

    // The patch bookkeeping: the position in the archive list being installed, the
    // versions last installed (language archives per language index, table archives) and
    // the image version of the last decision.
    uint8_t GetPatchArchiveIndex() const { return m_bytes[kPatchArchiveIndex]; }
    void SetPatchArchiveIndex(uint8_t index) { m_bytes[kPatchArchiveIndex] = index; }
    // 0 for a language index outside 0..7; the setter ignores such an index.
    int32_t GetLanguageArchiveVersion(int language) const;
    void SetLanguageArchiveVersion(int language, int32_t version);
    int32_t GetTableArchiveVersion() const { return ReadInt(kTableArchiveVersion); }
    void SetTableArchiveVersion(int32_t version) { WriteInt(kTableArchiveVersion, version); }
    int32_t GetImageVersion() const { return ReadInt(kImageVersion); }
    void SetImageVersion(int32_t version) { WriteInt(kImageVersion, version); }

    // The day of the month the event page was last refused for the rest of that day.
    int32_t GetNotTodayDay() const { return ReadInt(kNotTodayDay); }
    void SetNotTodayDay(int32_t day) { WriteInt(kNotTodayDay, day); }
    // The day of the month the recommended goods of kind 1 (blue) or 3 (soul) last showed;
    // other kinds read 0 and are not stored.
    uint8_t GetRecommendDay(int kind) const;
    void SetRecommendDay(int kind, uint8_t day);

    const uint8_t* Bytes() const { return m_bytes; }
    uint8_t* Bytes() { return m_bytes; }

  private:
    static constexpr size_t kDefenceWeekAcknowledged = 0;
    static constexpr size_t kDefenceWeekNumber = 4;
    static constexpr size_t kOnceFlags = 9;
    static constexpr size_t kPatchArchiveIndex = 21;
    static constexpr size_t kLanguageArchiveVersions = 24;
    static constexpr size_t kTableArchiveVersion = 56;
    static constexpr size_t kImageVersion = 60;
    static constexpr size_t kArmyAwakeEnable = 104;
    static constexpr size_t kHellWorldEnabled = 112;
    static constexpr size_t kChaosWorldEnabled = 120;
    static constexpr size_t kArmySecondAwakeEnable = 124;
    static constexpr size_t kNotTodayDay = 64;
    static constexpr size_t kBlueRecommendDay = 68;
    static constexpr size_t kSoulRecommendDay = 69;

    int32_t ReadInt(size_t offset) const;
    void WriteInt(size_t offset, int32_t value);
    // The day mark's offset of a recommended-goods kind; 0 for other kinds.
    static size_t RecommendDayOffset(int kind);
    int ReadSwitch(size_t offset) const { return m_bytes[offset] == 0xff ? -1 : m_bytes[offset]; }

    uint8_t m_bytes[kSize] = {};
};
