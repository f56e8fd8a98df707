#include "game/store/PendingPurchaseReport.h"

#include "engine/platform/files/VtFile.h"
#include "engine/platform/system/VtDebug.h"
#include "game/foundation/player/ByteRecordBuffer.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/requests/RequestParams.h"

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

bool PendingPurchaseReport::Write(const RequestParams& params, const Sale& sale)
{
    if (Exists()) {
        VtDebug_Log("PendingPurchaseReport : [%s] holds an unanswered report, this one is sent without a copy",
                    kFileName);
        return false;
    }
    const std::string query = QueryText(params);
    if (query.size() >= static_cast<size_t>(kQueryBytes)) {
        VtDebug_Log("PendingPurchaseReport : report of %zu bytes too long for [%s]", query.size(), kFileName);
        return false;
    }
    std::vector<uint8_t> bytes(kFileSize, 0);
    for (int i = 0; i < kQueryBytes; ++i) {
        const uint8_t plain = i < static_cast<int>(query.size()) ? static_cast<uint8_t>(query[i]) : 0;
        bytes[i] = static_cast<uint8_t>(plain ^ (i & 0xff));
    }
    int32_t position = kQueryBytes;
    for (int32_t value : {sale.salesIndex, sale.salesType, sale.price, sale.price, sale.amount, sale.bonus})
        ByteRecordBuffer::WriteInt32(bytes.data(), &position, value);
    if (ByteRecordBuffer::SaveFile(SaveFolder(), kFileName, bytes.data(), kFileSize) != VtFile::kDone) {
        VtDebug_Log("PendingPurchaseReport : [%s] could not be written", kFileName);
        return false;
    }
    return true;
}
