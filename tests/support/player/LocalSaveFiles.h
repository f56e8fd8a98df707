#pragma once
// Builds the bytes of the player's local save files from their layouts, at explicit
// offsets, so tests can plant current, older, short and damaged files.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

class LocalSaveFiles {
  public:
    static constexpr size_t kPrivateDataBytes = 1016;
    static constexpr size_t kSaleOfferTimeOffset = 368;
    static constexpr size_t kOnceFlagsOffset = 389;
    static constexpr size_t kWorldFlagsOffset = 516;
    static constexpr size_t kLanguageOffset = 364;
    // The e-mail text (64 bytes) and the 12 profile words.
    static constexpr size_t kEmailOffset = 4;
    static constexpr size_t kProfileWordsOffset = 216;

    // (index, deck index) pairs; a missing attribute is left out when its value is nullopt.
    using DeckEntry = std::pair<std::optional<int>, std::optional<int>>;
    static std::string PrivateXml(const std::vector<DeckEntry>& army, const std::vector<DeckEntry>& skills);

    // Zero bytes of `length` (default: what the version needs) starting with the version.
    static std::string PrivateData(int32_t version, std::optional<size_t> length = std::nullopt);
    static size_t RequiredBytes(int32_t version);

    static std::string SoftData(float setting, int16_t petType, uint8_t firstFlag, uint8_t secondFlag);
    // (friend id, expiry) entries; `declaredCount` overrides the count word.
    static std::string Support(const std::vector<std::pair<int64_t, uint64_t>>& entries,
                               std::optional<int32_t> declaredCount = std::nullopt);
    // Raw int32 words followed by the int16 check count.
    static std::string DeckInfo(const std::vector<int32_t>& words, int16_t check);

    struct AchievementBlock {
        int32_t counters[14] = {};
        uint8_t itemSold = 0;
        // Done and rewarded bytes of the 64 achievements, in pairs.
        uint8_t marks[128] = {};
        int32_t skillPurchases[11] = {};
        int32_t ownerSeq = 0;
        int64_t ownerId = 0;
    };
    // The 244-byte block and its signed int16 byte sum (or `sum` instead).
    static std::string Achievement(const AchievementBlock& block, std::optional<int16_t> sum = std::nullopt);

    static void PutInt32(std::string* bytes, size_t offset, int32_t value);
    static void PutDouble(std::string* bytes, size_t offset, double value);
    static int32_t GetInt32(const std::string& bytes, size_t offset);
    static double GetDouble(const std::string& bytes, size_t offset);
};

} // namespace testsupport
