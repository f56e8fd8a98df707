/*
 * Serves sprite files out of one pack held in memory. The first Find with the switch on loads the
 * pack and builds a name table; later calls only look names up. Find returns a pointer into the
 * shared bytes, not a copy, so it is valid only until Release.
 */
#include "engine/sprite/VtSpriteNPack.h"

#include "engine/platform/files/FileBytes.h"
#include "engine/platform/files/VtFile.h"
#include "engine/platform/system/VtDebug.h"
#include "engine/sprite/VtSpriteNByteReader.h"
#include "game/foundation/player/UserDataManager.h"

#include <atomic>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr size_t kMaxNameLength = 255;

// Where an entry's data lies in the pack bytes. For a first entry named "a.vt", the data starts at
// 4 (count) + 2 (name length) + 4 (name) + 4 (size) = 14.
struct PackEntry {
    size_t offset = 0;
    size_t size = 0;
};

struct PackState {
    bool read = false;
    std::vector<uint8_t> bytes;
    std::map<std::string, PackEntry> entries;
};

std::atomic<bool> g_packSwitch{false};

PackState& State()
{
    static PackState* state = new PackState();
    return *state;
}

bool ReadBytes(std::vector<uint8_t>* bytes)
{
    VtFile* file = VtFile::GetInstance();
    UserDataManager* user = UserDataManager::GetInstance();
    const std::string name = user->GetLocalizedFileName("Data.dat", true);
    const std::string saved = "vt/" + name;
    const char* folder = nullptr;
    const char* fileName = nullptr;
    // A pack in the save folder replaces the bundled one entirely; the two are not merged.
    if (file->File_Exist(user->GetSaveFolderPath(), saved.c_str())) {
        folder = user->GetSaveFolderPath();
        fileName = saved.c_str();
    } else if (file->File_Exist(file->GetBundlePath(), name.c_str())) {
        folder = file->GetBundlePath();
        fileName = name.c_str();
    } else {
        return false;
    }
    return FileBytes::Read(folder, fileName, bytes) && !bytes->empty();
}

// The entry table, or false when an entry breaks the layout.
bool ReadEntries(PackState& state)
{
    VtSpriteNByteReader reader(state.bytes.data(), state.bytes.size());
    const int32_t count = reader.I32();
    // The smallest entry is 6 bytes: a 2-byte name length and a 4-byte size.
    if (!reader.CanHold(count, 6))
        return false;
    for (int32_t i = 0; i < count; ++i) {
        const uint16_t nameLength = reader.U16();
        if (nameLength > kMaxNameLength || !reader.CanHold(nameLength, 1))
            return false;
        // Built straight from the bytes, which is within range only because CanHold has just
        // passed.
        std::string name(reinterpret_cast<const char*>(state.bytes.data() + reader.Offset()), nameLength);
        reader.Skip(nameLength);
        const int32_t size = reader.I32();
        if (!reader.CanHold(size, 1))
            return false;
        // The offset is taken after the size field, so it marks the data itself. If a name
        // repeats, emplace keeps the first entry.
        state.entries.emplace(name, PackEntry{reader.Offset(), static_cast<size_t>(size)});
        reader.Skip(static_cast<size_t>(size));
    }
    return !reader.Failed();
}

void ReadOnce(PackState& state)
{
    if (state.read)
        return;
    // Set before reading, so a missing or damaged pack is not tried again on each Find, only after
    // Release.
    state.read = true;
    if (!ReadBytes(&state.bytes))
        return;
    if (!ReadEntries(state)) {
        VtDebug_Log("VtSpriteNPack : damaged pack, not used");
        // Entries added before the damage are dropped too, so every later Find misses and callers
        // fall back to single files.
        state.entries.clear();
    }
}

} // namespace

const uint8_t* VtSpriteNPack::Find(const char* name, size_t* size)
{
    if (!name || !g_packSwitch.load())
        return nullptr;
    PackState& state = State();
    ReadOnce(state);
    auto found = state.entries.find(name);
    if (found == state.entries.end())
        return nullptr;
    *size = found->second.size;
    return state.bytes.data() + found->second.offset;
}

void VtSpriteNPack::Release()
{
    PackState& state = State();
    // Lets the next Find read the pack again, for instance after the language or the saved copy
    // has changed.
    state.read = false;
    state.bytes.clear();
    state.bytes.shrink_to_fit();
    state.entries.clear();
}

void VtSpriteNPack::SetSwitch(bool on)
{
    g_packSwitch.store(on);
}

bool VtSpriteNPack::GetSwitch()
{
    return g_packSwitch.load();
}
