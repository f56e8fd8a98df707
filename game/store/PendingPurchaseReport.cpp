/*
 * Keeps one purchase report on disk as a fixed-size, scrambled record and reads it back. Write
 * turns request parameters into query text, lays it out with the sale's values and saves it; Read
 * undoes the same layout. The two depend on the same XOR pattern and the same order of values, so
 * they must change together. Write refuses while a file exists, so Delete has to run before
 * another report can be kept.
 */
#include "game/store/PendingPurchaseReport.h"

#include "engine/platform/files/VtFile.h"
#include "engine/platform/system/VtDebug.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/requests/RequestParams.h"
#include "game/foundation/saves/ByteRecordBuffer.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

const char* SaveFolder()
{
    return UserDataManager::GetInstance()->GetSaveFolderPath();
}

// The parameters as one percent-encoded query without the leading "?".
std::string QueryText(const RequestParams& params)
{
    const std::string query = params.ToQuery();
    // The empty check has to come first: substr(1) on an empty string throws std::out_of_range.
    return query.empty() ? query : query.substr(1);
}

} // namespace

bool PendingPurchaseReport::Exists()
{
    return VtFile::GetInstance()->File_Exist(SaveFolder(), kFileName) != 0;
}

void PendingPurchaseReport::Delete()
{
    if (Exists())
        VtFile::GetInstance()->File_Delete(SaveFolder(), kFileName);
}

bool PendingPurchaseReport::Read(std::string* query, Sale* sale)
{
    // 5,000 + 24 = 5,024 bytes are enough. The zeros behind them are not loaded, so a file cut
    // inside that tail still reads.
    constexpr long kKeptBytes = kQueryBytes + 6 * 4;
    VtFile* files = VtFile::GetInstance();
    if (files->File_GetSize(SaveFolder(), kFileName) < kKeptBytes) {
        VtDebug_Log("PendingPurchaseReport : [%s] is too short to hold a report", kFileName);
        return false;
    }
    auto* bytes = static_cast<uint8_t*>(files->File_Load(SaveFolder(), kFileName, 0, kKeptBytes));
    if (!bytes) {
        VtDebug_Log("PendingPurchaseReport : [%s] could not be read", kFileName);
        return false;
    }
    std::string plain;
    for (int i = 0; i < kQueryBytes; ++i) {
        // XOR is its own inverse: 'a' (0x61) at position 3 is stored as 0x62 and comes back as
        // 0x61. The mask starts over at position 256.
        const char c = static_cast<char>(bytes[i] ^ (i & 0xff));
        if (c == '\0')
            break;
        plain.push_back(c);
    }
    // A text that fills the whole area has no terminator and is rejected below, after the loaded
    // block has been freed.
    const bool ended = plain.size() < static_cast<size_t>(kQueryBytes);
    // The values start at byte 5,000 however short the text is.
    int32_t position = kQueryBytes;
    int32_t values[6] = {};
    for (int32_t& value : values)
        value = ByteRecordBuffer::ReadInt32(bytes, &position);
    std::free(bytes);
    if (!ended) {
        VtDebug_Log("PendingPurchaseReport : [%s] holds no end of its report", kFileName);
        return false;
    }
    *query = plain;
    *sale = Sale{values[0], values[1], values[2], values[3], values[4], values[5]};
    return true;
}

bool PendingPurchaseReport::Write(const RequestParams& params, const Sale& sale)
{
    if (Exists()) {
        VtDebug_Log("PendingPurchaseReport : [%s] holds an unanswered report, this one is sent without a copy",
                    kFileName);
        return false;
    }
    const std::string query = QueryText(params);
    // The longest text that fits is 4,999 bytes, which leaves one zero for Read to stop at.
    if (query.size() >= static_cast<size_t>(kQueryBytes)) {
        VtDebug_Log("PendingPurchaseReport : report of %zu bytes too long for [%s]", query.size(), kFileName);
        return false;
    }
    std::vector<uint8_t> bytes(kFileSize, 0);
    for (int i = 0; i < kQueryBytes; ++i) {
        const uint8_t plain = i < static_cast<int>(query.size()) ? static_cast<uint8_t>(query[i]) : 0;
        // The padding is scrambled as well: the zero at position 5 is stored as 5.
        bytes[i] = static_cast<uint8_t>(plain ^ (i & 0xff));
    }
    int32_t position = kQueryBytes;
    // Same order as the Sale initializer in Read.
    for (int32_t value : {sale.salesIndex, sale.salesType, sale.price, sale.won, sale.amount, sale.bonus})
        ByteRecordBuffer::WriteInt32(bytes.data(), &position, value);
    if (ByteRecordBuffer::SaveFile(SaveFolder(), kFileName, bytes.data(), kFileSize) != VtFile::kDone) {
        VtDebug_Log("PendingPurchaseReport : [%s] could not be written", kFileName);
        return false;
    }
    return true;
}
