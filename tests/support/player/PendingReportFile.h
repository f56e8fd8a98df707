#pragma once
// The pending purchase-report file "rrrrrr" of the save folder, read and written from its
// layout alone: 10,000 bytes; the query text zero-padded to 5,000 bytes with every byte
// XORed with the low 8 bits of its position; six little-endian int32 (sales index, sales
// type, price, won, amount, bonus); zeros to the end. The project's one fixture
// for this file. No GoogleTest here.

#include <cstdint>
#include <optional>
#include <string>

namespace testsupport {

struct PendingReport {
    std::string query;
    int32_t salesIndex = 0;
    int32_t salesType = 0;
    int32_t price = 0;
    // The store price in won (the recommended-goods popup repeats the price).
    int32_t won = 0;
    int32_t amount = 0;
    int32_t bonus = 0;
    // Every byte after the six values is zero.
    bool zeroTail = true;
};

class PendingReportFile {
  public:
    static constexpr const char* kName = "rrrrrr";
    static constexpr size_t kSize = 10000;
    static constexpr size_t kQueryBytes = 5000;

    // The file's bytes for a report (a query of at most 4,999 characters).
    static std::string Bytes(const PendingReport& report);
    // Null when the file is missing or not 10,000 bytes long.
    static std::optional<PendingReport> Read(const std::string& folder);
    static bool Write(const std::string& folder, const PendingReport& report);
    static bool Exists(const std::string& folder);
};

} // namespace testsupport
