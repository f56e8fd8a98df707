#pragma once
// Writes and reads stage-rank cache files in their layout, independently of the game: the
// saved time (double), the friends' count and records, the own count and records, each
// record user id, stage, score as little-endian 32-bit values. Damage options change
// exactly what they name: a declared friends' count and a cut after some bytes.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

struct StageRankRecord {
    int32_t userId = 0;
    int32_t stage = 0;
    int32_t score = 0;

    bool operator==(const StageRankRecord& other) const
    {
        return userId == other.userId && stage == other.stage && score == other.score;
    }
};

struct StageRankContents {
    double savedTime = 0.0;
    std::vector<StageRankRecord> friends;
    std::vector<StageRankRecord> own;
};

class StageRankFileWriter {
  public:
    StageRankFileWriter& SavedTime(double seconds);
    StageRankFileWriter& Friend(int32_t userId, int32_t stage, int32_t score);
    StageRankFileWriter& Own(int32_t userId, int32_t stage, int32_t score);
    void SetDeclaredFriendCount(int32_t count) { m_declaredFriends = count; }
    void TruncateAt(size_t length) { m_truncateAt = length; }

    std::string Bytes() const;
    // Writes save folder + "/stagerank/sr%02d.dat", creating the folder.
    bool Write(const std::string& saveFolder, int world) const;

    static std::string PathOf(const std::string& saveFolder, int world);
    // False when the file is missing or its size does not match its counts.
    static bool Read(const std::string& path, StageRankContents* contents);

  private:
    StageRankContents m_contents;
    std::optional<int32_t> m_declaredFriends;
    std::optional<size_t> m_truncateAt;
};

} // namespace testsupport
