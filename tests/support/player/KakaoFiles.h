#pragma once
// The Kakao bridge's files in the caches folder, written and read back through the data
// packer as the bridge lays them out: "VtKakao/MessageHistory.dat" (version, record count
// and 20-byte records, written as given so a count can lie) and the token files
// "Kakao/Access.dat" and "Kakao/Token.dat" (the text with its zero byte).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

struct KakaoHistoryRecord {
    int64_t receiverId = 0;
    int32_t type = 0;
    double time = 0.0;
};

struct KakaoHistoryImage {
    int32_t version = 0;
    int32_t count = 0;
    std::vector<KakaoHistoryRecord> records;
};

class KakaoFiles {
  public:
    static std::string HistoryPath();
    static std::string TokenPath(const std::string& name);

    static void WriteHistory(const KakaoHistoryImage& image);
    // Packed bytes of anything, at the history's place.
    static void WriteHistoryBytes(const std::string& packed);
    // None when the file is missing or does not unpack.
    static std::optional<KakaoHistoryImage> ReadHistory();

    static void WriteToken(const std::string& name, const std::string& token);
    // The text before the zero byte; none when the file is missing or does not unpack.
    static std::optional<std::string> ReadToken(const std::string& name);

    // The permission bits of a file or folder, -1 when missing.
    static int Mode(const std::string& path);
};

} // namespace testsupport
