/*
 * Stores one save record per user id. Locate turns the id into a folder and file name, and Write,
 * Read and Delete each go through it first, so a refused id reaches no file. Write encodes the
 * record and hands the bytes to ByteRecordBuffer; Read loads and decodes them, and drops a file
 * the codec rejects. No state is kept between calls.
 */
#include "game/foundation/saves/PlayerDataFile.h"

#include "engine/platform/files/VtDirectoryManager.h"
#include "engine/platform/files/VtFile.h"
#include "engine/platform/files/VtSafePath.h"
#include "engine/platform/system/VtDebug.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/saves/ByteRecordBuffer.h"
#include "game/foundation/saves/PlayerSaveCodec.h"
#include "game/foundation/saves/PlayerSaveRecord.h"

#include <cstdlib>

namespace {

constexpr const char* kFolderName = "/rxdata";
constexpr const char* kFileSuffix = "_rx_data.sav";

// Read asks only after kDone is ruled out, so whatever is not a check value mismatch counts as
// malformed.
const char* RejectionReason(PlayerSaveCodec::Result result)
{
    return result == PlayerSaveCodec::Result::kBadCheckValue ? "check value mismatch" : "malformed";
}

} // namespace

bool PlayerDataFile::Locate(const char* userId, std::string* folder, std::string* name)
{
    // The id becomes part of a file name, so it is checked before any path is built from it.
    if (!userId || !VtSafePath::IsAcceptable(userId, false)) {
        VtDebug_Log("PlayerDataFile : user id refused");
        return false;
    }
    const std::string saveFolder = UserDataManager::GetInstance()->GetSaveFolderPath();
    // The save folder itself must already exist; only the subfolder below it is created here.
    if (saveFolder.empty() || !VtDirectoryManager::Exist(saveFolder.c_str())) {
        VtDebug_Log("PlayerDataFile : no save folder");
        return false;
    }
    *folder = saveFolder + kFolderName;
    *name = std::string(userId) + kFileSuffix;
    if (!VtDirectoryManager::Exist(folder->c_str()) && VtDirectoryManager::Create(folder->c_str()) != 0) {
        VtDebug_Log("PlayerDataFile : folder could not be created");
        return false;
    }
    return true;
}

bool PlayerDataFile::Write(const char* userId, const PlayerSaveRecord& record)
{
    std::string folder;
    std::string name;
    if (!Locate(userId, &folder, &name))
        return false;
    const std::vector<uint8_t> bytes = PlayerSaveCodec::Encode(record);
    return ByteRecordBuffer::SaveFile(folder.c_str(), name.c_str(), bytes.data(), static_cast<int32_t>(bytes.size())) ==
           VtFile::kDone;
}

bool PlayerDataFile::Read(const char* userId, PlayerSaveRecord* record)
{
    std::string folder;
    std::string name;
    if (!Locate(userId, &folder, &name))
        return false;
    ByteRecordBuffer buffer;
    uint8_t* bytes = buffer.LoadFile(folder.c_str(), name.c_str());
    if (!bytes)
        return false;
    const PlayerSaveCodec::Result result = PlayerSaveCodec::Decode(bytes, buffer.GetSize(), record);
    // Decode copies the values into the record, so the buffer can go before the result is looked
    // at, which frees it on both outcomes.
    std::free(bytes);
    if (result == PlayerSaveCodec::Result::kDone)
        return true;
    VtDebug_Log("PlayerDataFile : save file rejected (%s), deleted", RejectionReason(result));
    VtFile::GetInstance()->File_Delete(folder.c_str(), name.c_str());
    return false;
}

void PlayerDataFile::Delete(const char* userId)
{
    std::string folder;
    std::string name;
    if (Locate(userId, &folder, &name) && VtFile::GetInstance()->File_Exist(folder.c_str(), name.c_str()))
        VtFile::GetInstance()->File_Delete(folder.c_str(), name.c_str());
}
