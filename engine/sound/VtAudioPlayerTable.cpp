/*
 * Keeps one entry per file name in lists that live for the whole process, each entry owning the
 * platform player made for it. Load replaces the player of a table 0 entry, GetPlayer reads it
 * back, and Release deletes it but leaves the entry to be filled again. Callers get bare pointers,
 * which die at the next Load or Release of the same name.
 */
#include "engine/sound/VtAudioPlayerTable.h"

#include "engine/platform/files/VtFileLookup.h"
#include "engine/platform/files/VtSafePath.h"
#include "engine/platform/system/VtList.h"
#include "engine/platform/system/VtMemory.h"
#include "engine/sound/VtOpenAL.h"
#include "port/audio/AudioPlayer.h"

#include <cstdlib>
#include <cstring>

namespace {

constexpr int kTableCount = 2;
constexpr int kTableTag = 2;
constexpr int kLocationBundle = 1;

VtList* Tables()
{
    // The flag lets the lists be initialised on the first call and left alone later, so entries
    // survive from call to call.
    static VtList tables[kTableCount];
    static bool made = false;
    if (!made) {
        made = true;
        for (VtList& table : tables)
            VtList_Init(&table, kTableTag);
    }
    return tables;
}

bool ValidTable(int table)
{
    return table >= 0 && table < kTableCount;
}

// A zero-filled copy padded to a multiple of 4 bytes.
char* CopyName(const char* name)
{
    const size_t length = std::strlen(name);
    // Leaves room for at least one zero after the text: length 2 takes 4 bytes, length 3 takes 8.
    // The copy below omits the terminator, so the string ends only because the block is
    // zero-filled.
    auto* copy = static_cast<char*>(VtMemory_Alloc(4 * ((length + 1) / 4 + 1)));
    std::memcpy(copy, name, length);
    return copy;
}

void ReleasePlayer(VtAudioPlayerTableEntry* entry)
{
    delete entry->player;
    entry->player = nullptr;
    entry->loaded = 0;
}

} // namespace

void VtAudioPlayerTable_Initialize()
{
    Tables();
}

void VtAudioPlayerTable_Finalize()
{
    for (int table = 0; table < kTableCount; ++table) {
        VtList* list = &Tables()[table];
        for (VtList_Rewind(list); !VtList_IsEnd(list); VtList_Next(list)) {
            auto* entry = static_cast<VtAudioPlayerTableEntry*>(VtList_Current(list));
            ReleasePlayer(entry);
            // The entry holds a bare pointer to its name, so the name has to be freed before the
            // list is cleared.
            std::free(entry->name);
        }
        VtList_Clear(list);
    }
}

VtAudioPlayerTableEntry* VtAudioPlayerTable_Find(const char* name, int table)
{
    if (!name || !ValidTable(table))
        return nullptr;
    VtList* list = &Tables()[table];
    for (VtList_Rewind(list); !VtList_IsEnd(list); VtList_Next(list)) {
        auto* entry = static_cast<VtAudioPlayerTableEntry*>(VtList_Current(list));
        if (std::strcmp(entry->name, name) == 0)
            return entry;
    }
    return nullptr;
}

VtAudioPlayerTableEntry* VtAudioPlayerTable_FindOrAdd(const char* name, int table)
{
    if (VtAudioPlayerTableEntry* entry = VtAudioPlayerTable_Find(name, table))
        return entry;
    if (!name || !ValidTable(table))
        return nullptr;
    VtList* list = &Tables()[table];
    const VtAudioPlayerTableEntry fresh = {CopyName(name), 0, 0, nullptr};
    // Inserting at the current count appends the entry.
    return static_cast<VtAudioPlayerTableEntry*>(VtList_Insert(list, VtList_GetCount(list), &fresh, sizeof fresh));
}

port::AudioPlayer* VtAudioPlayerTable_Load(const char* name)
{
    // Only a bundle copy that no Documents copy shadows plays; a name that could leave its
    // folder counts as missing.
    if (!name || !VtSafePath::IsAcceptable(name, true) || VtFile_FindLocation(name) != kLocationBundle)
        return nullptr;
    char* path = VtFile_FindFullPath(name);
    if (!path)
        return nullptr;
    VtOpenAL::GetInstance(); // the players share the table's device and context
    VtAudioPlayerTableEntry* entry = VtAudioPlayerTable_FindOrAdd(name, 0);
    // Deletes the player of an earlier Load, so a pointer handed out before is dead from here on.
    ReleasePlayer(entry);
    entry->loaded = 1;
    // The entry takes ownership, and ReleasePlayer deletes it later. If no player could be made,
    // the entry still counts as loaded and GetPlayer returns null.
    entry->player = port::AudioPlayer::Create(path).release();
    std::free(path);
    return entry->player;
}

port::AudioPlayer* VtAudioPlayerTable_LoadFrom(const char* name, int table)
{
    if (table > 1)
        return nullptr;
    return VtAudioPlayerTable_Load(name);
}

port::AudioPlayer* VtAudioPlayerTable_GetPlayer(const char* name)
{
    VtAudioPlayerTableEntry* entry = VtAudioPlayerTable_Find(name, 0);
    return entry && entry->loaded ? entry->player : nullptr;
}

int VtAudioPlayerTable_Release(const char* name, int table, bool force)
{
    VtAudioPlayerTableEntry* entry = VtAudioPlayerTable_Find(name, table);
    if (!entry || (entry->keep && !force))
        return 0;
    // An entry already released, or one in table 1, is left untouched and still gives 1.
    if (table == 0 && entry->loaded)
        ReleasePlayer(entry);
    return 1;
}
