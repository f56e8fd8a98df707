#pragma once
// Writes the daily missions' files of a save folder: the mission table "bin/odmi.bin"
// (50-byte records), the line-reward table "bin/odmr.bin" (44-byte records) and the
// 115-byte progress file "rx_private_odmf.dat" with its check sum, with switches that
// damage them the ways a stored copy can be damaged. No GoogleTest here.

#include "tests/support/tables/TableFixtureFile.h"

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

struct DailyMission {
    int16_t id = 0;
    int16_t kind = 0;
    int16_t subKind = 0;
    int16_t rewardType = 1;
    int32_t rewardValue = 10;
    int32_t goal = 1;
};

struct DailyLineReward {
    int16_t id = 0;
    uint8_t linesNeeded = 1;
    uint8_t rewardType = 1;
    uint8_t rewardSubType = 0;
    int32_t rewardValue = 100;
};

struct DailyProgress {
    struct Slot {
        uint8_t state = 0;
        int32_t missionId = -1;
        int32_t progress = 0;
    };
    struct Line {
        uint8_t state = 0;
        int32_t rewardId = -1;
    };

    int32_t dayNumber = 0;
    Slot slots[9];
    Line lines[4];
    int32_t dayStamp = -1;

    // Damage switches.
    bool wrongSum = false;
    // Slot records written (with their count); above 9 the file grows.
    int slotCount = 9;
    // Keeps only the first bytes; 0 keeps all.
    size_t truncateAt = 0;
};

class DailyMissionFiles {
  public:
    static constexpr const char* kProgressName = "rx_private_odmf.dat";
    static constexpr size_t kProgressBytes = 115;

    DailyMissionFiles();

    DailyMissionFiles& Add(const DailyMission& mission);
    DailyMissionFiles& Add(const DailyLineReward& reward);
    // Nine missions (ids 101-109, kinds 0-8 with sub-kind 0, goal 5; the time mission's five
    // minutes) and four line rewards (ids 1-4 needing 1, 3, 5 and 8 lines): the board the
    // sample game serves.
    static DailyMissionFiles StandardBoard();

    // Declares more mission records than the file holds.
    DailyMissionFiles& MissionCount(int32_t declared);
    DailyMissionFiles& LineRewardCount(int32_t declared);

    const TableFixtureFile& Missions() const { return m_missions; }
    const TableFixtureFile& LineRewards() const { return m_lineRewards; }
    // The records added, in order.
    const std::vector<DailyMission>& MissionRecords() const { return m_missionRecords; }
    const std::vector<DailyLineReward>& LineRewardRecords() const { return m_lineRewardRecords; }
    // Both tables below the save folder; on failure `error` says why.
    bool WriteInto(const std::string& saveFolder, std::string* error) const;

    static std::string ProgressBytes(const DailyProgress& progress);
    static bool WriteProgress(const std::string& saveFolder, const DailyProgress& progress);
    // The stored file's bytes ("" when missing).
    static std::string ReadProgressBytes(const std::string& saveFolder);
    // Reads a well-formed 115-byte file back; false for any other file.
    static bool ReadProgress(const std::string& saveFolder, DailyProgress* progress);

  private:
    TableFixtureFile m_missions;
    TableFixtureFile m_lineRewards;
    std::vector<DailyMission> m_missionRecords;
    std::vector<DailyLineReward> m_lineRewardRecords;
};

} // namespace testsupport
